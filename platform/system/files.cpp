/*
 * Turns the platform's file calls into whole text files and single lines, and its errno results
 * into raised errors. Reading goes through TextLineReader, which keeps a byte buffer with a
 * position in it: next() looks for a line end, fill() adds bytes when there is none, and a line is
 * decoded only once complete. Writing joins the lines into one string and hands it to the platform
 * in a single call.
 */
#include "platform/system/files.h"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/automation/error.h"
#include "platform/platform.h"
#include "platform/system/codepage.h"

namespace qm::sys {

std::string nativePath(const Text& path) { return codepage::toUtf8(path); }

bool fileExists(const Text& path) { return platform().fileExists(path); }

bool directoryExists(const Text& path) { return platform().folderExists(path); }

// Searches the whole length of the Text, so a NUL in the middle is found, where a C string would
// simply end.
bool holdsNul(const Text& path) { return path.find(L'\0') != Text::npos; }

void checkFileName(const Text& path) {
    if (holdsNul(path)) raise(err::BadFileName);
}

namespace {

constexpr std::size_t kReadSize = 1 << 16;
constexpr int32_t kStringSpace = 14;

// Every line gets a CR LF, the last one included: "a" and "b" give the six bytes of "a\r\nb\r\n",
// and no lines give an empty file.
std::string textFileBytes(const std::vector<Text>& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        bytes += codepage::toCp1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace

TextLineReader::TextLineReader(const Text& path, Encoding encoding)
    : encoding_(encoding), longest_(platform().longestLine()) {
    // Comes before stat, whose failure is reported as FileNotFound and would hide the bad name.
    checkFileName(path);
    FileInfo info;
    if (platform().stat(path, info) != 0) raise(err::FileNotFound);
    if (info.kind != FileInfo::Kind::File) raise(err::PathFileAccess);
    if (platform().open(path, OpenMode::Read, file_) != 0) raise(err::PathFileAccess);
}

TextLineReader::~TextLineReader() = default;

// More bytes after those not yet taken; false at the end of the file.
bool TextLineReader::fill() {
    // The file is closed at its end, so later calls must stop here and not read it again.
    if (ended_) return false;
    // Dropping the taken bytes moves all that follows, so offsets from the buffer's start are void
    // after a call; only those relative to position_ still hold.
    buffer_.erase(0, position_);
    position_ = 0;
    // The room a long line took is given back once it is read.
    if (buffer_.capacity() > 16 * kReadSize && buffer_.size() < kReadSize) buffer_.shrink_to_fit();
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + kReadSize);
    std::size_t got = 0;
    if (file_->read(buffer_.data() + kept, kReadSize, got) != 0) raise(err::PathFileAccess);
    buffer_.resize(kept + got);
    if (got == 0) {
        ended_ = true;
        file_->close();  // nothing was written: a failure to close loses nothing
    }
    return got > 0;
}

bool TextLineReader::next(Text& line) {
    line.clear();
    if (!started_) {
        started_ = true;
        // A read may bring fewer than three bytes, so this goes on until the mark can be compared
        // or the file ends.
        while (buffer_.size() < 3 && fill()) {}
        if (encoding_ == Encoding::Utf8WhenMarked && buffer_.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            utf8_ = true;
            position_ = 3;
        }
    }
    // The bytes of the line are gathered first and decoded once it is whole, so a line ending
    // between two reads is decoded as one.
    std::size_t searched = 0;  // bytes of the line from position_ that hold no line end
    for (;;) {
        std::size_t end = buffer_.find_first_of("\r\n", position_ + searched);
        if (end == std::string::npos) {
            searched = buffer_.size() - position_;
            // Checked before more is read, so an endless line cannot grow the buffer much beyond
            // the limit. The limit counts bytes, not characters.
            if (searched > longest_) raise(kStringSpace, L"Espacio de cadenas insuficiente");
            if (fill()) continue;
            // Nothing is left after the last line end, so "a\r\n" is one line; "a" without an end
            // still counts as a line.
            if (searched == 0) return false;
            end = buffer_.size();
        }
        if (end - position_ > longest_) raise(kStringSpace, L"Espacio de cadenas insuficiente");
        const std::string_view bytes = std::string_view(buffer_).substr(position_, end - position_);
        line = utf8_ ? codepage::fromUtf8(bytes) : codepage::fromCp1252(bytes);
        position_ = end;
        if (position_ < buffer_.size()) {
            const char c = buffer_[position_++];
            if (c == '\r') {
                // The LF of a pair may come with the next read. With "a\r" then "\nb", fill()
                // leaves "\nb" at position 0 and the LF is skipped; otherwise it would pass for an
                // empty line. `bytes` is no longer valid after this call.
                if (position_ == buffer_.size()) fill();
                if (position_ < buffer_.size() && buffer_[position_] == '\n') ++position_;
            }
        }
        return true;
    }
}

std::vector<Text> readTextLines(const Text& path) {
    TextLineReader reader(path);
    std::vector<Text> lines;
    // The moved-from `line` can be used again because next() clears it first.
    for (Text line; reader.next(line);) lines.push_back(std::move(line));
    return lines;
}

void writeFileAtomically(const Text& path, const std::string& bytes) { platform().writeWhole(path, bytes); }

void writeTextFile(const Text& path, const std::vector<Text>& lines) {
    writeFileAtomically(path, textFileBytes(lines));
}

Text writeNewTextFile(const std::function<Text(uint64_t)>& nameOf, uint64_t& number, const std::vector<Text>& lines) {
    return platform().writeWholeNew(nameOf, number, textFileBytes(lines));
}

Text windowsDirectory() { return platform().windowsDirectory(); }
Text systemDirectory() { return platform().systemDirectory(); }
Text printDirectory() { return platform().printDirectory(); }
Text tempDirectory() { return platform().tempDirectory(); }

Text currentDirectory() {
    Text path;
    if (platform().currentFolder(path) != 0) raise(err::PathNotFound);
    return path;
}

Text libraryFolderOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname) return Text();
    std::string file = info.dli_fname;
    char resolved[4096];
    // Follows links to the library's real folder; when that fails, the name the loader gave is
    // kept.
    if (::realpath(file.c_str(), resolved)) file = resolved;
    auto slash = file.rfind('/');
    return codepage::fromUtf8(slash == std::string::npos ? "." : file.substr(0, slash));
}

Text joinPath(const Text& folder, const Text& name) {
    // Without this an empty folder would turn a relative name into one under the root: "a" into
    // "/a".
    if (folder.empty()) return name;
    if (folder.back() == L'/') return folder + name;
    return folder + L"/" + name;
}

}  // namespace qm::sys
