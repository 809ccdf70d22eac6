// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file operations in the current directory. Every file is opened, read or written
// completely and closed inside one call.
#include <optional>
#include <string>

namespace varn {

// Where the folder lives in memory and is kept elsewhere (the browser's storage), the backend
// sets a store: every write then ends by storing the folder. A replacing write whose store fails
// puts the old file back and fails, so what the program reads is what was kept. nullptr: none.
// Returns the store set before.
using FolderStore = bool (*)();
FolderStore SetFolderStore(FolderStore store);

// Where the folder is read in from elsewhere while the program already runs (the browser's
// storage), the backend sets a gate: every file operation below first passes it, and it returns
// once the folder is there, so that nothing is read from or written into a folder half read in.
// nullptr: none.
using FolderGate = void (*)();
void SetFolderGate(FolderGate gate);

// Replaces `name` with a file holding exactly `bytes`. The bytes go to a fresh temporary file of
// a unique name in the same directory, which is flushed to disk and then renamed over `name`;
// the directory is flushed after that. So a failed write (full disk, no permission) leaves the
// old file as it was, or no file where there was none, never an empty or partial one. The new
// file keeps the old one's permission bits (and its owner, where the process may give it); a
// file made anew gets 0666 less the umask. A symbolic link of that name is replaced, never
// followed. Anything else that is not a plain file (a directory, a device, a pipe) is left alone
// and counts as a failure. False on failure.
//
// kCached skips the two flushes: for a file that is read back at once and rewritten at every
// use, where the flushes would cost more than the work they guard. The replacement is still
// whole or nothing for the running system; only a power cut may lose the newest bytes. Such a
// write also stands when the folder store fails: it is read back from memory at once.
enum class Durability { kFlushed, kCached };
bool WriteFileReplacing(const std::string& name, const std::string& bytes,
                        Durability durability = Durability::kFlushed);

// Test seam: the next `count` replacing writes fail, as on a full disk, and touch no file.
void FailNextWritesForTest(int count);

// The first `max_bytes` bytes of `name`, or nothing when it cannot be opened or read (missing,
// a directory, no permission).
std::optional<std::string> ReadFilePrefix(const std::string& name, std::size_t max_bytes);

}  // namespace varn
