// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder a program works in: the current directory, one named on the command line, or the
// menu folder ~/VARN that the desktop entry starts the programs in.
#include <optional>
#include <string>

namespace varn {

// "$HOME/VARN" (the password database's home when HOME is unset or relative); nothing when no
// home directory is known.
std::optional<std::string> MenuFolder();

// Makes `path` the current directory, creating it (and missing parents) first. On failure the
// current directory is unchanged and `why` says what went wrong, for a message.
bool EnterFolder(const std::string& path, std::string& why);

}  // namespace varn
