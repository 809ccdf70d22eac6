// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/platform.h"

extern char** environ;

namespace varn {

ProcessResult RunAndWait(const std::string& program, const std::vector<std::string>& arguments,
                         bool search_path) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  ProcessResult result;
  result.spawn_error =
      search_path ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                  : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (result.spawn_error != 0) return result;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return result;
  }
  result.exited = WIFEXITED(status);
  if (result.exited) result.exit_status = WEXITSTATUS(status);
  return result;
}

void RunProgramAndWait(const char* path) {
  // A missing or unstartable program is passed over; its result is not examined.
  RunAndWait(path, {}, false);
}

}  // namespace varn
