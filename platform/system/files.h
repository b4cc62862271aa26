#pragma once
// Paths, folders and text files as the system uses them, over the files and settings of the
// platform in effect (platform/platform.h).

#include <string>
#include <vector>

#include "platform/system/text.h"

namespace qm::sys {

// The file-system form of a path (UTF-8).
std::string nativePath(const Text& path);

bool fileExists(const Text& path);
bool directoryExists(const Text& path);

// Reads a text file in Windows-1252, lines ending at CR LF, CR or LF (no empty line after a final
// line break). Raises 53 when the file is missing, 75 when it cannot be read.
std::vector<Text> readTextLines(const Text& path);

// Writes a text file whole in Windows-1252, each line ended by CR LF, through a temporary file
// beside it renamed over the old one, so a failure never leaves half a file. Raises 75 on failure
// (76 when the folder is missing, 70 when it refuses the file, 61 when the disk is full).
void writeTextFile(const Text& path, const std::vector<Text>& lines);
// The same for bytes already encoded.
void writeFileAtomically(const Text& path, const std::string& bytes);

// Folders: QM47_WINDOWS_DIR, QM47_SYSTEM_DIR, QM47_PRINT_DIR, with defaults under the user's
// configuration folder (created on first use); the temporary folder is TMPDIR or /tmp.
Text windowsDirectory();
Text systemDirectory();
Text printDirectory();
Text tempDirectory();
// The process's current folder. Raises 76 when it cannot be read (it was deleted).
Text currentDirectory();

// The folder of the shared library (or executable) that holds the given address.
Text libraryFolderOf(const void* address);

// Joins a folder and a name with "/".
Text joinPath(const Text& folder, const Text& name);

}  // namespace qm::sys
