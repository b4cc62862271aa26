#pragma once
// Paths, folders and text files as the system uses them, over the files and settings of the
// platform in effect (platform/platform.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/text.h"

namespace qm {
class File;
}

namespace qm::sys {

// Whether a file name holds NUL, which no file name can: the name would be cut short there.
bool holdsNul(const Text& path);
// Raises 52 for a file name holding NUL.
void checkFileName(const Text& path);

// The file-system form of a path (UTF-8).
std::string nativePath(const Text& path);

bool fileExists(const Text& path);
bool directoryExists(const Text& path);

// Reads a text file in Windows-1252, lines ending at CR LF, CR or LF (no empty line after a final
// line break). Raises 52 for a name holding NUL, 53 when the file is missing, 75 when it cannot be
// read, 14 for a line longer than the platform takes (Platform::longestLine).
std::vector<Text> readTextLines(const Text& path);

// A text file read one line at a time (the lines as readTextLines gives them), so only the line
// at hand is held. A line longer than the platform takes (Platform::longestLine) raises 14.
class TextLineReader {
public:
    enum class Encoding : uint8_t {
        Windows1252,
        // Windows-1252, or UTF-8 when the file starts with the UTF-8 byte-order mark, which is
        // then no part of the first line.
        Utf8WhenMarked,
    };
    // Raises 52 for a name holding NUL, 53 when the file is missing, 75 when it cannot be read.
    explicit TextLineReader(const Text& path, Encoding encoding = Encoding::Windows1252);
    ~TextLineReader();
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    // The next line; false at the end of the file. Raises 75 when the file cannot be read.
    bool next(Text& line);

private:
    bool fill();

    std::unique_ptr<File> file_;
    Encoding encoding_;
    bool utf8_ = false, started_ = false, ended_ = false;
    std::size_t longest_;
    std::string buffer_;
    std::size_t position_ = 0;
};

// Writes a text file whole in Windows-1252, each line ended by CR LF, through a temporary file
// beside it renamed over the old one, so a failure never leaves half a file. Raises 75 on failure
// (76 when the folder is missing, 70 when it refuses the file, 61 when the disk is full).
void writeTextFile(const Text& path, const std::vector<Text>& lines);
// The same for bytes already encoded.
void writeFileAtomically(const Text& path, const std::string& bytes);
// Writes a text file as writeTextFile does, as a new file under the first free name of
// `nameOf(number)`, `nameOf(number + 1)` ... (see Platform::writeWholeNew); gives that name.
Text writeNewTextFile(const std::function<Text(uint64_t)>& nameOf, uint64_t& number, const std::vector<Text>& lines);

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
