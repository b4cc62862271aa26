#include "platform/system/files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/automation/error.h"
#include "platform/system/codepage.h"

namespace qm::sys {

std::string nativePath(const Text& path) { return codepage::toUtf8(path); }

bool fileExists(const Text& path) {
    struct stat st {};
    return ::stat(nativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directoryExists(const Text& path) {
    struct stat st {};
    return ::stat(nativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<Text> readTextLines(const Text& path) {
    std::string native = nativePath(path);
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0) raise(err::FileNotFound);
    if (!S_ISREG(st.st_mode)) raise(err::PathFileAccess);
    std::ifstream in(native, std::ios::binary);
    if (!in) raise(err::PathFileAccess);
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) raise(err::PathFileAccess);
    std::string bytes = buf.str();
    std::vector<Text> lines;
    std::size_t start = 0, i = 0, n = bytes.size();
    while (i < n) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(codepage::fromCp1252(std::string_view(bytes).substr(start, i - start)));
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < n) lines.push_back(codepage::fromCp1252(std::string_view(bytes).substr(start)));
    return lines;
}

void writeFileAtomically(const Text& path, const std::string& bytes) {
    std::string target = nativePath(path);
    std::string folder = ".";
    if (auto slash = target.rfind('/'); slash != std::string::npos) folder = slash == 0 ? "/" : target.substr(0, slash);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) raise(err::PathNotFound);
    std::string tmp = target + ".tmpXXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) raise(errno == EACCES ? err::PermissionDenied : err::PathFileAccess);
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(w);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    // mkstemp creates the file 0600; give it the usual permissions of a new file.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (::close(fd) != 0) ok = false;
    if (!ok || ::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        raise(err::PathFileAccess);
    }
}

void writeTextFile(const Text& path, const std::vector<Text>& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        bytes += codepage::toCp1252(line);
        bytes += "\r\n";
    }
    writeFileAtomically(path, bytes);
}

namespace {
Text configBase() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return codepage::fromUtf8(x) + L"/qm47";
    if (const char* h = std::getenv("HOME"); h && *h) return codepage::fromUtf8(h) + L"/.config/qm47";
    return L"/tmp/qm47";
}

void makeDirs(const std::string& path) {
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (!partial.empty()) ::mkdir(partial.c_str(), 0755);
    }
}

Text folderFromEnv(const char* var, const wchar_t* fallback) {
    Text dir;
    if (const char* v = std::getenv(var); v && *v)
        dir = codepage::fromUtf8(v);
    else
        dir = configBase() + L"/" + fallback;
    makeDirs(nativePath(dir));
    return dir;
}
}  // namespace

Text windowsDirectory() { return folderFromEnv("QM47_WINDOWS_DIR", L"windows"); }
Text systemDirectory() { return folderFromEnv("QM47_SYSTEM_DIR", L"system"); }
Text printDirectory() { return folderFromEnv("QM47_PRINT_DIR", L"print"); }

Text tempDirectory() {
    if (const char* t = std::getenv("TMPDIR"); t && *t) return codepage::fromUtf8(t);
    return L"/tmp";
}

Text libraryFolderOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname) return Text();
    std::string file = info.dli_fname;
    char resolved[4096];
    if (::realpath(file.c_str(), resolved)) file = resolved;
    auto slash = file.rfind('/');
    return codepage::fromUtf8(slash == std::string::npos ? "." : file.substr(0, slash));
}

Text joinPath(const Text& folder, const Text& name) {
    if (folder.empty()) return name;
    if (folder.back() == L'/') return folder + name;
    return folder + L"/" + name;
}

}  // namespace qm::sys
