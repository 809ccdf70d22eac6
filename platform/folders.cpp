// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace varn {

std::optional<std::string> MenuFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    const passwd* entry = ::getpwuid(::getuid());
    home = entry != nullptr ? entry->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] != '/') return std::nullopt;
  std::string folder = home;
  if (folder.back() != '/') folder += '/';
  return folder + "VARN";
}

bool EnterFolder(const std::string& path, std::string& why) {
  if (path.empty()) {
    why = "empty folder name";
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error && !std::filesystem::is_directory(path)) {
    why = error.message();
    return false;
  }
  if (::chdir(path.c_str()) != 0) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace varn
