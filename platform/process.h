// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running another program and waiting for it, without a shell.
#include <string>
#include <vector>

namespace varn {

struct ProcessResult {
  int spawn_error = 0;  // 0 when the program started, otherwise the errno of the attempt
  bool exited = false;  // it ran to its end (not killed, and the wait did not fail)
  int exit_status = 0;  // its exit status when it exited
};

// Runs `program` with `arguments` and waits until it ends. Nothing in the names is interpreted;
// `search_path` looks a name without a slash up in PATH, as a shell would.
ProcessResult RunAndWait(const std::string& program, const std::vector<std::string>& arguments,
                         bool search_path);

}  // namespace varn
