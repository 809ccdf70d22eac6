#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/platform.h"

extern char** environ;

namespace varn {

void EndProgram() {
  throw ProgramEnd{};
}

void RunProgramAndWait(const char* path) {
  // Started directly, without a shell, so nothing in the name is interpreted.
  char* argv[] = {const_cast<char*>(path), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, path, nullptr, nullptr, argv, environ) != 0) return;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace varn
