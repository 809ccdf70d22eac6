#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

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

FolderStore folder_store = nullptr;

bool Replace(const std::string& name, const std::string& bytes) {
  struct stat target {};
  // A directory (or anything but a plain file) of that name is never replaced.
  if (::stat(name.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) return false;
  const std::string temp = name + ".tmp";
  ::unlink(temp.c_str());  // a leftover of an interrupted save
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), name.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace

void SetFolderStore(FolderStore store) {
  folder_store = store;
}

bool WriteFileReplacing(const std::string& name, const std::string& bytes) {
  if (!folder_store) return Replace(name, bytes);
  const std::optional<std::string> old = ReadFilePrefix(name, std::string::npos);
  if (!Replace(name, bytes)) return false;
  if (folder_store()) return true;
  if (old) {
    Replace(name, *old);
  } else {
    ::unlink(name.c_str());
  }
  return false;
}

bool WriteFileWhole(const std::string& name, const std::string& bytes) {
  // Opened without blocking, so a pipe without a reader cannot hang the program. The old bytes
  // are overwritten in place and the rest cut off afterwards: emptying the file first makes some
  // file systems flush it on close, which costs more than the whole draw.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && WriteAll(fd, bytes) &&
            ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
  ok = (::close(fd) == 0) && ok;
  // The hand-off file is read back at once from memory; a failed store does not undo it.
  if (ok && folder_store) folder_store();
  return ok;
}

std::optional<std::string> ReadFilePrefix(const std::string& name, std::size_t max_bytes) {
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
