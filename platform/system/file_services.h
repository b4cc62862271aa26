#pragma once
// Files as the toolkit's classes and utilities use them, over the files service of the platform in
// effect (platform/platform.h): attributes, short names, temporary names, emptying, deleting and
// the exclusive open held across calls.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/platform.h"
#include "platform/system/text.h"

namespace qm::sys {

// Whether the path's attributes can be read: an existing file or folder.
bool pathExists(const Text& path);

// The short (8.3) form of an existing path. This platform has no short names, so it is the path
// itself; nullopt when the path does not exist.
std::optional<Text> shortPathName(const Text& path);

// A new temporary file name in `folder` (see Platform::temporaryFileName): with `unique` 0 the
// file is created empty; nullopt when no name can be made (a missing folder, no right to write).
std::optional<Text> temporaryFileName(const Text& folder, const Text& prefix, uint16_t unique);

// Opens the file for output, which creates it or cuts it to empty, and closes it; 0 or an errno
// value.
int emptyFile(const Text& path);

// Deletes a file; 0 or an errno value.
int removeFile(const Text& path);

// Opens the file for output (created or emptied) so that every other open of it, in this process
// or another, is refused until `file` is closed; 0 or an errno value (EACCES when another opener
// holds it).
int openExclusive(const Text& path, std::unique_ptr<File>& file);

}  // namespace qm::sys
