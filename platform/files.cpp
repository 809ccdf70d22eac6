// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <utility>
#include <vector>

namespace varn {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The directory part of `name`, "." when it has none.
std::string DirectoryOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

// The name without its directory part.
std::string BaseOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// `entry` of the directory `directory` as a path.
std::string InDirectory(const std::string& directory, const std::string& entry) {
  return directory == "/" ? "/" + entry : directory + "/" + entry;
}

// The temporary files of `name` have a form of their own: a dot (so that a listing passes them
// over), the name, ".varn-" and the six letters mkstemp fills in.
std::string TemporaryPrefix(const std::string& name) {
  return "." + BaseOf(name) + ".varn-";
}
constexpr std::size_t kTemporaryLetters = 6;

bool IsTemporaryLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Whether `entry` is `prefix` and six of mkstemp's letters.
bool HasTemporaryForm(const std::string& entry, const std::string& prefix) {
  return entry.size() == prefix.size() + kTemporaryLetters && entry.starts_with(prefix) &&
         std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                     IsTemporaryLetter);
}

// Calls `visit` with the name and the path of every entry of `directory` but "." and "..",
// until it returns true; true then.
template <class Visit>
bool AnyEntry(const std::string& directory, const Visit& visit) {
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return false;
  bool found = false;
  while (!found) {
    const dirent* entry = ::readdir(dir);
    if (!entry) break;
    const std::string entry_name = entry->d_name;
    if (entry_name == "." || entry_name == "..") continue;
    found = visit(entry_name, InDirectory(directory, entry_name));
  }
  ::closedir(dir);
  return found;
}

// Removes the temporary files of `name`'s own form that a killed program left: plain files of
// the user's, untouched for more than a minute, so that no write still under way loses its file.
void RemoveLeftovers(const std::string& name) {
  constexpr std::time_t kLeftoverAge = 60;
  const std::string prefix = TemporaryPrefix(name);
  const std::time_t now = std::time(nullptr);
  AnyEntry(DirectoryOf(name), [&](const std::string& entry, const std::string& path) {
    struct stat info {};
    if (HasTemporaryForm(entry, prefix) && ::lstat(path.c_str(), &info) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && now - info.st_mtime > kLeftoverAge) {
      ::unlink(path.c_str());
    }
    return false;
  });
}

// Renames `from` to `to` unless something stands under `to`.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // Only a file system that lacks the flag is asked the other way.
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
#endif
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0 || errno != ENOENT) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// A fresh temporary file beside `name`, open for writing; its path in `path`, -1 on failure.
// mkstemp picks a name no file has, so no file of the user's is ever taken or removed.
int CreateTemporary(const std::string& name, std::string& path) {
  const std::string directory = DirectoryOf(name);
  std::string pattern = TemporaryPrefix(name) + std::string(kTemporaryLetters, 'X');
  if (name.find('/') != std::string::npos) pattern = InDirectory(directory, pattern);
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd >= 0) path = temp.data();
  return fd;
}

// The process's umask, read without leaving it changed.
mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// What the new file takes over from the old one: its permission bits and, where the process may
// give it, its owner.
struct Inherited {
  mode_t mode = 0;
  bool has_owner = false;
  uid_t uid = 0;
  gid_t gid = 0;
};

// What the new file gets, or nothing when `name` is something that must not be replaced (a
// directory, a device, a pipe). The status of the name itself is looked at, so a link counts as
// no file and is never followed.
std::optional<Inherited> InheritedFrom(const std::string& name) {
  struct stat old {};
  const bool exists = ::lstat(name.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return std::nullopt;
  if (!exists || S_ISLNK(old.st_mode)) {
    return Inherited{static_cast<mode_t>(0666 & ~CurrentUmask()), false, 0, 0};
  }
  if (!S_ISREG(old.st_mode)) return std::nullopt;
  return Inherited{static_cast<mode_t>(old.st_mode & 0777), true, old.st_uid, old.st_gid};
}

// Flushes the directory entry of a rename. Some file systems cannot sync a directory; the
// rename has happened all the same, so that is no failure of the write.
void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

FolderStore folder_store = nullptr;
int failing_writes = 0;
FolderGate folder_gate = nullptr;

// Puts `temp` in the place of `name`, in one step. Renaming over an old file makes ext4 start
// writing the new one out at once, a guard for programs that skip the flush; for a cached write
// that costs more than the whole draw, so the two files swap places instead (just as atomic)
// and the old one, now under the temporary name, is removed.
bool MoveOver(const char* temp, const std::string& name, bool flushed) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (!flushed && ::renameat2(AT_FDCWD, temp, AT_FDCWD, name.c_str(), RENAME_EXCHANGE) == 0) {
    ::unlink(temp);
    return true;
  }
#else
  (void)flushed;
#endif
  return ::rename(temp, name.c_str()) == 0;
}

// Gives the new file at `fd` what it takes over. Only a privileged process can hand the file to
// another owner; without that it stays ours.
bool Inherit(int fd, const Inherited& inherited) {
  if (inherited.has_owner) {
    [[maybe_unused]] const int chowned = ::fchown(fd, inherited.uid, inherited.gid);
  }
  return ::fchmod(fd, inherited.mode) == 0;
}

bool Replace(const std::string& name, const std::string& bytes, Durability durability) {
  const bool flushed = durability == Durability::kFlushed;
  const std::optional<Inherited> inherited = InheritedFrom(name);
  if (!inherited) return false;
  std::string temp;
  const int fd = CreateTemporary(name, temp);
  if (fd < 0) return false;
  bool ok = Inherit(fd, *inherited) && WriteAll(fd, bytes) && (!flushed || ::fsync(fd) == 0);
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = MoveOver(temp.c_str(), name, flushed);
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  if (flushed) SyncDirectory(DirectoryOf(name));
  RemoveLeftovers(name);
  return true;
}

// Whether a write fails by the test seam; it then counts as done.
bool FailsForTest() {
  if (failing_writes <= 0) return false;
  --failing_writes;
  return true;
}

// Adds the file that `fill` writes as the newest backup of `chain` (see AddBackup).
template <class Fill>
ChainOutcome AddToChain(const std::vector<std::string>& chain, const Fill& fill,
                        const Inherited& inherited) {
  if (folder_gate) folder_gate();
  if (chain.empty() || FailsForTest()) return ChainOutcome::kFailed;
  // The first free name; a name that cannot even be looked at counts as taken.
  std::size_t first_free = 0;
  for (; first_free < chain.size(); ++first_free) {
    struct stat info {};
    if (::lstat(chain[first_free].c_str(), &info) != 0 && errno == ENOENT) break;
  }
  if (first_free == chain.size()) return ChainOutcome::kFull;

  std::string temp;
  const int fd = CreateTemporary(chain[0], temp);
  if (fd < 0) return ChainOutcome::kFailed;
  bool ok = Inherit(fd, inherited) && fill(fd) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  // The backups move one name on, the oldest first; each rename goes to a free name only, so a
  // failure half way leaves every backup under some name, and the moves are taken back.
  std::vector<std::size_t> moved;
  for (std::size_t k = first_free; ok && k > 0; --k) {
    ok = RenameNoReplace(chain[k - 1], chain[k]);
    if (ok) moved.push_back(k - 1);
  }
  if (ok) ok = RenameNoReplace(temp, chain[0]);
  if (ok) {
    SyncDirectory(DirectoryOf(chain[0]));
    RemoveLeftovers(chain[0]);
    // Where the folder is kept elsewhere (the browser's storage) and that fails, the chain goes
    // back to what was kept.
    if (!folder_store || folder_store()) return ChainOutcome::kKept;
    ::unlink(chain[0].c_str());
  }
  ::unlink(temp.c_str());
  for (auto k = moved.rbegin(); k != moved.rend(); ++k) {
    if (!RenameNoReplace(chain[*k + 1], chain[*k])) break;
  }
  return ChainOutcome::kFailed;
}

}  // namespace

FolderStore SetFolderStore(FolderStore store) {
  const FolderStore before = folder_store;
  folder_store = store;
  return before;
}

void SetFolderGate(FolderGate gate) {
  folder_gate = gate;
}

void FailNextWritesForTest(int count) {
  failing_writes = count;
}

bool WriteFileReplacing(const std::string& name, const std::string& bytes, Durability durability) {
  if (folder_gate) folder_gate();
  if (FailsForTest()) return false;
  if (!folder_store) return Replace(name, bytes, durability);
  const bool cached = durability == Durability::kCached;
  const std::optional<std::string> old =
      cached ? std::nullopt : ReadFilePrefix(name, std::string::npos);
  if (!Replace(name, bytes, durability)) return false;
  if (folder_store() || cached) return true;
  // What was kept is the old file, so the program must read that one back, not the new bytes.
  if (old) {
    Replace(name, *old, durability);
  } else {
    ::unlink(name.c_str());
  }
  return false;
}

bool OldStyleTemporaryFilesExist(const std::string& name) {
  if (folder_gate) folder_gate();
  const std::string prefix = BaseOf(name) + ".";
  return AnyEntry(DirectoryOf(name), [&](const std::string& entry, const std::string& path) {
    struct stat info {};
    return HasTemporaryForm(entry, prefix) && ::lstat(path.c_str(), &info) == 0 &&
           S_ISREG(info.st_mode);
  });
}

bool IsWriteProtected(const std::string& name) {
  if (folder_gate) folder_gate();
  struct stat info {};
  return ::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         (info.st_mode & S_IWUSR) == 0;
}

OpenFile::OpenFile(int fd, std::uint64_t size, mode_t permissions, uid_t owner, gid_t group)
    : fd_(fd), size_(size), permissions_(permissions), owner_(owner), group_(group) {}

OpenFile::OpenFile(OpenFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      permissions_(other.permissions_),
      owner_(other.owner_),
      group_(other.group_) {}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    permissions_ = other.permissions_;
    owner_ = other.owner_;
    group_ = other.group_;
  }
  return *this;
}

OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::variant<OpenFile, FileFault> OpenFile::Open(const std::string& name) {
  if (folder_gate) folder_gate();
  // The name is looked at first, so that nothing but a plain file is ever opened (opening a
  // device may act on it); the open itself then refuses a link put there meanwhile, and the
  // descriptor's own status decides.
  struct stat info {};
  if (::lstat(name.c_str(), &info) != 0) {
    return errno == ENOENT ? FileFault::kMissing : FileFault::kUnreadable;
  }
  if (S_ISLNK(info.st_mode)) return FileFault::kLink;
  if (!S_ISREG(info.st_mode)) return FileFault::kNotRegular;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return FileFault::kMissing;
    if (errno == ELOOP) return FileFault::kLink;
    return FileFault::kUnreadable;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return S_ISREG(info.st_mode) ? FileFault::kUnreadable : FileFault::kNotRegular;
  }
  return OpenFile(fd, static_cast<std::uint64_t>(info.st_size),
                  static_cast<mode_t>(info.st_mode & 0777), info.st_uid, info.st_gid);
}

std::optional<std::string> OpenFile::Prefix(std::size_t max_bytes) const {
  std::string bytes;
  char buffer[4096];
  while (bytes.size() < max_bytes) {
    const std::size_t want = std::min(sizeof buffer, max_bytes - bytes.size());
    const ssize_t n = ::pread(fd_, buffer, want, static_cast<off_t>(bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

FileRead ReadFolderFile(const std::string& name, std::size_t max_bytes) {
  std::variant<OpenFile, FileFault> opened = OpenFile::Open(name);
  if (const FileFault* fault = std::get_if<FileFault>(&opened)) return *fault;
  std::optional<std::string> bytes = std::get<OpenFile>(opened).Prefix(max_bytes);
  if (!bytes) return FileFault::kUnreadable;
  return std::move(*bytes);
}

ChainOutcome AddBackup(const std::vector<std::string>& chain, const OpenFile& source,
                       std::size_t max_bytes) {
  const Inherited inherited{source.permissions(), true, source.owner(), source.group()};
  // In pieces of a fixed size from the start, never the whole file at once.
  const auto copy = [&source, max_bytes](int fd) {
    char buffer[16384];
    std::uint64_t done = 0;
    for (;;) {
      const ssize_t n = ::pread(source.fd_, buffer, sizeof buffer, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) return true;
      done += static_cast<std::uint64_t>(n);
      if (done > max_bytes ||
          !WriteAll(fd, std::string_view(buffer, static_cast<std::size_t>(n)))) {
        return false;
      }
    }
  };
  return AddToChain(chain, copy, inherited);
}

ChainOutcome AddBackup(const std::vector<std::string>& chain, const std::string& bytes,
                       const OpenFile* like) {
  const Inherited inherited =
      like ? Inherited{like->permissions(), true, like->owner(), like->group()}
           : Inherited{static_cast<mode_t>(0666 & ~CurrentUmask()), false, 0, 0};
  return AddToChain(
      chain, [&bytes](int fd) { return WriteAll(fd, bytes); }, inherited);
}

std::optional<std::string> ReadFilePrefix(const std::string& name, std::size_t max_bytes) {
  if (folder_gate) folder_gate();
  // Opened without blocking, so a named pipe of that name cannot hang the program; anything but
  // a plain file is then refused.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[4096];
  bool ok = true;
  while (bytes.size() < max_bytes) {
    const std::size_t want = std::min(sizeof buffer, max_bytes - bytes.size());
    const ssize_t n = ::read(fd, buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return bytes;
}

}  // namespace varn
