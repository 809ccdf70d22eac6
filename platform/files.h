#pragma once
// Whole-file operations in the current directory. Every file is opened, read or written
// completely and closed inside one call.
#include <optional>
#include <string>

namespace varn {

// Where the folder lives in memory and is kept elsewhere (the browser's storage), the backend
// sets a store: every write then ends by storing the folder. A replacing write whose store fails
// puts the old file back and fails, so what the program reads is what was kept. nullptr: none.
using FolderStore = bool (*)();
void SetFolderStore(FolderStore store);

// Replaces `name` with `bytes`: written to a temporary file beside it and renamed over it only
// when every byte is on disk, so a failed write leaves the old file as it was. False on failure.
bool WriteFileReplacing(const std::string& name, const std::string& bytes);

// Creates or rewrites `name` to hold exactly `bytes`. False when it could not be written whole;
// anything but a plain file of that name (a directory, a device, a pipe) counts as a failure
// and is left alone.
bool WriteFileWhole(const std::string& name, const std::string& bytes);

// The first `max_bytes` bytes of `name`, or nothing when it cannot be opened or read (missing,
// a directory, no permission).
std::optional<std::string> ReadFilePrefix(const std::string& name, std::size_t max_bytes);

}  // namespace varn
