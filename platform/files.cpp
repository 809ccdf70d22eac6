// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace varn {
namespace {

bool WriteAll(int fd, const std::string& bytes) {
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

bool Replace(const std::string& name, const std::string& bytes, Durability durability) {
  const bool flushed = durability == Durability::kFlushed;
  const std::optional<Inherited> inherited = InheritedFrom(name);
  if (!inherited) return false;
  const std::string directory = DirectoryOf(name);
  // mkstemp picks a name no file has, so no file of the user's is ever taken or removed.
  std::string pattern = name + ".XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // Only a privileged process can hand the file to another owner; without that it stays ours.
  if (inherited->has_owner) {
    [[maybe_unused]] const int chowned = ::fchown(fd, inherited->uid, inherited->gid);
  }
  bool ok =
      ::fchmod(fd, inherited->mode) == 0 && WriteAll(fd, bytes) && (!flushed || ::fsync(fd) == 0);
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = MoveOver(temp.data(), name, flushed);
  if (!ok) {
    ::unlink(temp.data());
    return false;
  }
  if (flushed) SyncDirectory(directory);
  return true;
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
  if (failing_writes > 0) {
    --failing_writes;
    return false;
  }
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
