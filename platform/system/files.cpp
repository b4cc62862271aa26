/*
 * Provides path, folder and text-file calls over the platform in effect. Text files pass through
 * memory whole, with lines split or joined here and converted by codepage. libraryFolderOf is the
 * exception: it asks the dynamic loader and the file system directly.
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

std::vector<Text> readTextLines(const Text& path) {
    std::string bytes = platform().readWhole(path);
    std::vector<Text> lines;
    std::size_t start = 0, i = 0, n = bytes.size();
    while (i < n) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(codepage::fromCp1252(std::string_view(bytes).substr(start, i - start)));
            // CR LF counts as one break, so "a", CR LF, CR LF, "b" gives three lines, the middle
            // one empty.
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Reached with start < n when the last line has no break; otherwise nothing is added.
    if (start < n) lines.push_back(codepage::fromCp1252(std::string_view(bytes).substr(start)));
    return lines;
}

void writeFileAtomically(const Text& path, const std::string& bytes) { platform().writeWhole(path, bytes); }

void writeTextFile(const Text& path, const std::vector<Text>& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        bytes += codepage::toCp1252(line);
        bytes += "\r\n";
    }
    writeFileAtomically(path, bytes);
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
    // Follows symbolic links to the real file; if that fails, the loader's own path is kept.
    if (::realpath(file.c_str(), resolved)) file = resolved;
    auto slash = file.rfind('/');
    return codepage::fromUtf8(slash == std::string::npos ? "." : file.substr(0, slash));
}

Text joinPath(const Text& folder, const Text& name) {
    if (folder.empty()) return name;
    // Keeps the root folder right: "/" and "a" give "/a", not "//a".
    if (folder.back() == L'/') return folder + name;
    return folder + L"/" + name;
}

}  // namespace qm::sys
