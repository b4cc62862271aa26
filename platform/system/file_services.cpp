/*
 * Passes file requests to the platform in effect, reducing its error codes to a bool or nullopt
 * where the caller gets no reason and returning them unchanged elsewhere.
 */
#include "platform/system/file_services.h"

namespace qm::sys {

bool pathExists(const Text& path) {
    FileInfo info;
    return platform().stat(path, info) == 0;
}

std::optional<Text> shortPathName(const Text& path) {
    if (!pathExists(path)) return std::nullopt;
    return path;
}

std::optional<Text> temporaryFileName(const Text& folder, const Text& prefix, uint16_t unique) {
    Text name;
    if (platform().temporaryFileName(folder, prefix, unique, name) != 0) return std::nullopt;
    return name;
}

int emptyFile(const Text& path) {
    std::unique_ptr<File> file;
    if (int e = platform().open(path, OpenMode::Write, file)) return e;
    // Closing can fail after a successful open, so its code is the result.
    return file->close();
}

int removeFile(const Text& path) { return platform().remove(path); }

int openExclusive(const Text& path, std::unique_ptr<File>& file) {
    return platform().open(path, OpenMode::Exclusive, file);
}

}  // namespace qm::sys
