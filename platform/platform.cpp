/*
 * Puts files, processes, the clock, the environment and the devices behind the virtual calls of
 * Platform, and builds whole-file reading and writing on top of them. The file primitives return 0
 * or an errno value, while the functions that read and write whole files turn those into raised
 * errors. A file is written as a temporary in the target's folder, flushed, renamed into place,
 * and then the folder is flushed too. Callers reach all this through platform(), which gives the
 * installed platform or, without one, the real one. ForwardingPlatform wraps another platform,
 * counts its file calls, and can make them fail or replace its answers.
 */
#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

#include "platform/automation/convert.h"
#include "platform/automation/error.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/ui/desktop.h"
#include "platform/ui/printer.h"

namespace qm {

namespace {

// A used-up quota is the same to the user as a full disk.
bool diskFull(int error) { return error == ENOSPC || error == EDQUOT; }

// The folder a path names its file in: "." for a bare name, "/" for a file at the root.
Text folderOf(const Text& path) {
    auto slash = path.rfind(L'/');
    if (slash == Text::npos) return L".";
    // For /b the part before the slash would be empty, so the root is named outright; /a/b gives
    // /a.
    return slash == 0 ? Text(L"/") : path.substr(0, slash);
}

// Numbers for unique names: different in every process and for every call.
uint64_t nextUniqueNumber() {
    // The process number fills the high half and the clock is mixed in, so two processes start
    // apart. The atomic step gives each thread a value of its own.
    static std::atomic<uint64_t> counter{
        static_cast<uint64_t>(::getpid()) << 32 ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    // fetch_add returns the value before the step, so the step is added again here. The mixing
    // below can be undone, so different counters give different results; callers that keep only
    // some of the bits must still expect a name to be taken.
    uint64_t z = counter.fetch_add(0x9E3779B97F4A7C15ull) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Text hex(uint64_t n, const wchar_t* digits = L"0123456789abcdef") {
    Text s;
    // The body runs at least once, so 0 gives "0" and not an empty text. Digits are put in front,
    // lowest first: 26 adds a, then 1, and gives 1a.
    do {
        s.insert(s.begin(), digits[n & 15]);
        n >>= 4;
    } while (n);
    return s;
}

}  // namespace

// --- Built on the primitives -----------------------------------------------------------------

bool Platform::fileExists(const Text& path) {
    FileInfo info;
    // Any failure of stat counts as "no", including a folder on the way that may not be searched.
    return stat(path, info) == 0 && info.kind == FileInfo::Kind::File;
}

bool Platform::folderExists(const Text& path) {
    FileInfo info;
    return stat(path, info) == 0 && info.kind == FileInfo::Kind::Folder;
}

std::string Platform::readWhole(const Text& path) {
    sys::checkFileName(path);
    FileInfo info;
    // Whatever makes stat fail is reported as a missing file; a folder or a device that does exist
    // is an access error instead.
    if (stat(path, info) != 0) raise(err::FileNotFound);
    if (info.kind != FileInfo::Kind::File) raise(err::PathFileAccess);
    std::unique_ptr<File> file;
    if (open(path, OpenMode::Read, file) != 0) raise(err::PathFileAccess);
    // Read into the text itself, with room for the size the file had plus one byte, so the end
    // of an unchanged file is met without growing it.
    std::string bytes;
    // Halving the limit leaves room for the extra byte. A file of 100 bytes gets 101: one read
    // fills 100, and the next finds the end in the spare byte.
    bytes.resize(static_cast<std::size_t>(std::min<uint64_t>(info.size, bytes.max_size() / 2)) + 1);
    std::size_t used = 0;
    for (;;) {
        // Only a file that grew, or one that reports size 0 yet has content, gets here; the buffer
        // then goes 1, 2, 4 and so on.
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        std::size_t got = 0;
        if (file->read(bytes.data() + used, bytes.size() - used, got) != 0) raise(err::PathFileAccess);
        // A read may give less than was asked for, so only zero bytes mean the end.
        if (got == 0) break;
        used += got;
    }
    bytes.resize(used);
    file->close();  // nothing was written: a failure to close loses nothing
    return bytes;
}

namespace {

// The error of a failed step of a write.
[[noreturn]] void raiseWriteError(int e) { raise(diskFull(e) ? err::DiskFull : err::PathFileAccess); }

// Repeats short writes until all the bytes are out and returns the first error. An empty text
// succeeds without a single write.
int writeAll(File& file, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        std::size_t written = 0;
        if (int e = file.write(bytes.data() + done, bytes.size() - done, written)) return e;
        // Zero bytes without an error would otherwise keep this loop going for ever.
        if (written == 0) return EIO;  // no progress
        done += written;
    }
    return 0;
}

// The name of a file without its folder.
Text nameOf(const Text& path) {
    auto slash = path.rfind(L'/');
    return slash == Text::npos ? path : path.substr(slash + 1);
}

// Accepts just what hex() makes with its default digits, at most 16 in lower case, so a user's
// file such as a.txt.tmp.bak is not taken for a temporary.
bool isHexNumber(TextView s) {
    if (s.empty() || s.size() > 16) return false;
    for (wchar_t c : s)
        if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'))) return false;
    return true;
}

// The file a path leads to through symbolic links; the path itself when it is none (or missing).
Text throughLinks(Platform& p, const Text& path) {
    // writeWhole() needs the end of the chain because a rename over a link would replace the link
    // itself and leave the file behind it unchanged.
    Text current = path;
    for (int hops = 0; hops < 40; ++hops) {
        Text target;
        // Reading a link fails on a plain file and on a missing one, which is how the chain ends.
        if (p.readLink(current, target) != 0) return current;
        // A relative target counts from the link's own folder: /a/l leading to b gives /a/b.
        current = !target.empty() && target[0] == L'/' ? target : folderOf(current) + L"/" + target;
    }
    raise(err::PathFileAccess);  // links that lead round in a circle
}

}  // namespace

void Platform::removeStaleTemporaries(const Text& target) {
    std::vector<Text> names;
    // Clearing up is a courtesy: when the folder cannot be listed, the write goes on without it.
    if (listFolder(folderOf(target), names) != 0) return;
    // For /d/a.txt the prefix is a.txt.tmp, and at least one digit must follow, so a.txt.tmp
    // itself is left alone.
    const Text prefix = nameOf(target) + L".tmp";
    for (const Text& name : names) {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            !isHexNumber(TextView(name).substr(prefix.size())))
            continue;
        // A writer holds its temporary open until it is renamed into place: one nobody holds is
        // left from a writer that was killed.
        const Text path = folderOf(target) + L"/" + name;
        std::unique_ptr<File> held;
        // The exclusive open is refused while another open holds its lock on the file, and that
        // file is passed over. The file is removed before the handle closes, so the lock covers
        // the removal.
        if (open(path, OpenMode::Exclusive, held) != 0) continue;
        remove(path);
        held->close();
    }
}

// Leaves the bytes, flushed, under a new name in the target's folder and returns that name, which
// the caller must rename or remove. The temporary has to be in the same folder because a rename
// cannot cross file systems. With like given, it takes over that file's owner and mode.
Text Platform::writeTemporary(const Text& target, std::string_view bytes, const FileInfo* like) {
    const Text folder = folderOf(target);
    const Text stem = target + L".tmp";
    // The first round writes a file without a name, which vanishes by itself if the process dies
    // before it is linked. The second, with a named file, runs only when the first cannot be
    // opened or linked.
    for (bool anonymous : {true, false}) {
        std::unique_ptr<File> file;
        Text name;
        if (anonymous) {
            // The folder itself is opened here, and any refusal just leads to the named round.
            if (open(folder, OpenMode::Anonymous, file) != 0) continue;
        } else {
            if (int e = createUniqueFile(stem, Text(), name, file); e != 0)
                raise(e == EACCES ? err::PermissionDenied : diskFull(e) ? err::DiskFull : err::PathFileAccess);
        }
        // Carries the first error through the steps below; each one runs only while it is still 0.
        int e = 0;
        if (like) {
            // The owner first: changing it may clear the mode's set-id bits. Only a privileged
            // writer may give the file another's owner; the others keep theirs.
            if (int o = file->setOwner(like->owner, like->group); o != 0 && o != EPERM) e = o;
            if (e == 0) e = file->setMode(like->mode);
        }
        if (e == 0) e = writeAll(*file, bytes);
        // The content must be on the disk before the file gets its final name, or a crash could
        // leave that name on a file with missing data.
        if (e == 0) e = file->sync();
        bool unnamed = false;
        if (e == 0 && anonymous) {
            for (int attempt = 0; attempt < 100; ++attempt) {
                // 32 bits make up to eight digits, so a name can be taken already; then another is
                // tried, up to 100 times.
                Text candidate = stem + hex(nextUniqueNumber() & 0xFFFFFFFFull);
                e = file->link(candidate);
                if (e == 0) name = std::move(candidate);
                if (e != EEXIST) break;
            }
            // A file system that cannot name the anonymous file gets a named temporary instead.
            unnamed = e != 0 && !diskFull(e);
        }
        // The file is closed whatever happened, but an error from closing counts only if no
        // earlier step failed.
        if (int closed = file->close(); e == 0) e = closed;
        file.reset();
        // An anonymous file that was never linked is gone once closed; one that has a name must be
        // deleted.
        if (e != 0 && !name.empty()) remove(name);
        // Only the anonymous round can set this, so the second round ends by raising or returning.
        if (unnamed) continue;
        if (e != 0) raiseWriteError(e);
        return name;
    }
    raise(err::PathFileAccess);  // not reached: the named temporary raises or serves
}

void Platform::writeWhole(const Text& path, std::string_view bytes) {
    sys::checkFileName(path);
    const Text target = throughLinks(*this, path);
    const Text folder = folderOf(target);
    // Checked first so that a missing folder gets its own error and not a general access error
    // from the temporary.
    if (!folderExists(folder)) raise(err::PathNotFound);
    FileInfo old;
    // Owner and mode are carried over only from a regular file; a new file keeps what it gets on
    // creation.
    const bool replaces = stat(target, old) == 0 && old.kind == FileInfo::Kind::File;
    // Even an anonymous temporary has a name between its link and the rename over the file.
    removeStaleTemporaries(target);
    const Text temporary = writeTemporary(target, bytes, replaces ? &old : nullptr);
    // The rename swaps the whole file in one step: a reader opening the name finds the old content
    // or the new, not a mixture.
    if (int e = rename(temporary, target)) {
        remove(temporary);
        raiseWriteError(e);
    }
    // The new name is an entry of the folder, so it survives a crash only once the folder is
    // flushed as well. If this fails the error is raised although the new content is already in
    // place.
    if (int e = syncFolder(folder)) raiseWriteError(e);
}

// Writes the bytes under the first free name counting from number. The parameter nameOf hides the
// helper of that name and must give names in one folder, since the temporary is made beside the
// first. If 3 and 4 are taken, the file gets the name for 5 and number ends at 6.
Text Platform::writeWholeNew(const std::function<Text(uint64_t)>& nameOf, uint64_t& number, std::string_view bytes) {
    const Text first = nameOf(number);
    sys::checkFileName(first);
    const Text folder = folderOf(first);
    if (!folderExists(folder)) raise(err::PathNotFound);
    // Written once and then offered to one name after another, so taken names cost no further
    // writing.
    const Text temporary = writeTemporary(first, bytes, nullptr);
    for (;; ++number) {
        Text name = nameOf(number);
        // The call refuses a taken name itself, so two writers cannot both win the same number, as
        // they could with a check followed by a rename.
        int e = renameNew(temporary, name);
        if (e == EEXIST) continue;
        if (e != 0) {
            remove(temporary);
            raiseWriteError(e);
        }
        // Moved on before the flush, so that number is already past the used name if the flush
        // raises.
        ++number;
        if (int s = syncFolder(folder)) raiseWriteError(s);
        return name;
    }
}

std::size_t Platform::longestLine() { return static_cast<std::size_t>(std::numeric_limits<int32_t>::max()); }

// Creating the file is the test for a free name, so nobody can slip in between. The name is set
// only on success, and the file comes back open.
int Platform::createUniqueFile(const Text& stem, const Text& suffix, Text& name, std::unique_ptr<File>& file) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        Text candidate = stem + hex(nextUniqueNumber() & 0xFFFFFFFFull) + suffix;
        int e = open(candidate, OpenMode::CreateNew, file);
        if (e == 0) {
            name = std::move(candidate);
            return 0;
        }
        if (e != EEXIST) return e;
    }
    return EEXIST;
}

int Platform::temporaryFileName(const Text& folder, const Text& prefix, uint16_t unique, Text& name) {
    name.clear();
    Text stem = prefix.substr(0, 3);
    // The length 2 makes the NUL part of the set; without it the literal would end at the slash.
    if (stem.find_first_of(Text(L"/\0", 2)) != Text::npos || sys::holdsNul(folder)) return EINVAL;
    stem.insert(0, folder.empty() || folder.back() == L'/' ? folder : folder + L"/");
    // A number given by the caller only builds the name; no file is made or looked for. Folder
    // /tmp, prefix abcd and 31 give /tmp/abc1F.tmp.
    if (unique != 0) {
        name = stem + hex(unique, L"0123456789ABCDEF") + L".tmp";
        return 0;
    }
    // Each number once, from a start that differs between processes; 0 is never a number.
    uint16_t number = static_cast<uint16_t>(nextUniqueNumber());
    // 65535 attempts cover 1 to 65535 from any start: after 65535 the 16-bit number wraps to 0,
    // which the next line turns into 1.
    for (int attempt = 0; attempt < 0xFFFF; ++attempt, ++number) {
        if (number == 0) ++number;
        Text candidate = stem + hex(number, L"0123456789ABCDEF") + L".tmp";
        std::unique_ptr<File> file;
        int e = open(candidate, OpenMode::CreateNew, file);
        if (e == EEXIST) continue;
        if (e != 0) return e;
        // The empty file is left in place to keep the name reserved for the caller.
        e = file->close();
        if (e != 0) {
            remove(candidate);
            return e;
        }
        name = std::move(candidate);
        return 0;
    }
    return EEXIST;
}

void Platform::makeFolders(const Text& path) {
    // Starting at 1 skips the slash of the root: /a/b makes /a, then /a/b. Results are ignored
    // because a level that exists already answers with an error. The break has to come before the
    // step, since npos + 1 is 0 and the search would start over.
    for (std::size_t pos = path.find(L'/', 1);; pos = path.find(L'/', pos + 1)) {
        Text partial = path.substr(0, pos);
        if (!partial.empty()) makeFolder(partial);
        if (pos == Text::npos) break;
    }
}

// A variable that is set names the folder as it stands. Otherwise it lies under XDG_CONFIG_HOME,
// then HOME, then /tmp: with HOME=/h the print folder is /h/.config/qm47/print. An empty variable
// counts as unset. The folder is created on the way, so asking for it has a side effect.
Text Platform::configuredFolder(std::string_view setting, const wchar_t* fallback) {
    Text dir;
    if (auto v = environment(setting); v && !v->empty()) {
        dir = *v;
    } else {
        Text base = L"/tmp/qm47";
        if (auto x = environment("XDG_CONFIG_HOME"); x && !x->empty())
            base = *x + L"/qm47";
        else if (auto h = environment("HOME"); h && !h->empty())
            base = *h + L"/.config/qm47";
        dir = base + L"/" + fallback;
    }
    makeFolders(dir);
    return dir;
}

Text Platform::windowsDirectory() { return configuredFolder("QM47_WINDOWS_DIR", L"windows"); }
Text Platform::systemDirectory() { return configuredFolder("QM47_SYSTEM_DIR", L"system"); }
Text Platform::printDirectory() { return configuredFolder("QM47_PRINT_DIR", L"print"); }

Text Platform::tempDirectory() {
    // Unlike the configured folders, this one is not created.
    if (auto t = environment("TMPDIR"); t && !t->empty()) return *t;
    return L"/tmp";
}

// --- The real platform -----------------------------------------------------------------------

namespace {

// Owns one descriptor, and with it the lock that open() took: closing the file releases both.
class RealFile : public File {
public:
    explicit RealFile(int fd) : fd_(fd) {}
    ~RealFile() override {
        if (fd_ >= 0) ::close(fd_);
    }

    // Success with got at 0 is the end of the file. A read broken off by a signal is repeated, so
    // callers do not see EINTR.
    int read(char* buffer, std::size_t size, std::size_t& got) override {
        got = 0;
        for (;;) {
            ssize_t r = ::read(fd_, buffer, size);
            if (r >= 0) {
                got = static_cast<std::size_t>(r);
                return 0;
            }
            if (errno != EINTR) return errno;
        }
    }

    int write(const char* data, std::size_t size, std::size_t& written) override {
        written = 0;
        for (;;) {
            ssize_t w = ::write(fd_, data, size);
            if (w >= 0) {
                written = static_cast<std::size_t>(w);
                return 0;
            }
            if (errno != EINTR) return errno;
        }
    }

    int sync() override { return ::fsync(fd_) == 0 ? 0 : errno; }

    // The mask keeps the permission, set-id and sticky bits and drops the file type.
    int setMode(uint32_t mode) override { return ::fchmod(fd_, static_cast<mode_t>(mode & 07777)) == 0 ? 0 : errno; }

    int setOwner(uint32_t owner, uint32_t group) override {
        return ::fchown(fd_, static_cast<uid_t>(owner), static_cast<gid_t>(group)) == 0 ? 0 : errno;
    }

    int link(const Text& path) override {
        if (sys::holdsNul(path)) return EINVAL;
        // The file's entry in /proc names it even without a name of its own.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        // Following the link is essential: the /proc entry is itself a symbolic link, and without
        // the flag the call would try to link that entry and not the open file.
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, codepage::toUtf8(path).c_str(), AT_SYMLINK_FOLLOW) == 0
            ? 0
            : errno;
    }

    int close() override {
        // A second close reports an error and touches nothing, since the number may belong to
        // another file by then.
        if (fd_ < 0) return EBADF;
        // Linux frees the descriptor even when close fails, so it is never closed twice.
        int r = ::close(fd_);
        fd_ = -1;
        return r == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Whether `path` still names the file open as `fd`.
bool leadsTo(const std::string& path, int fd) {
    struct stat opened {
    }, named{};
    // Device and inode together identify a file, whatever name it was reached by.
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino;
}

// The children this process started and that have not ended yet. Each has a thread of its own
// that reaps it when it ends, so a child nobody waits for leaves no zombie, and a wait only
// watches for that thread to see it go.
class Children {
public:
    // Never destroyed: a reaper may still be running while the process ends.
    static Children& instance() {
        static Children* children = new Children;
        return *children;
    }

    void started(pid_t pid) {
        {
            // Entered before its thread starts: a child that ends at once could otherwise be
            // erased first and inserted afterwards, and a wait on it would never finish.
            std::lock_guard<std::mutex> lock(mutex_);
            running_.insert(pid);
        }
        try {
            std::thread([this, pid] {
                int status = 0;
                while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
                std::lock_guard<std::mutex> lock(mutex_);
                // Erased under the lock that wait() holds while it checks, so the notice cannot
                // fall between a waiter's check and its sleep.
                running_.erase(pid);
                ended_.notify_all();
            }).detach();
        } catch (...) {
            // No thread to reap it: it cannot be waited on either.
            std::lock_guard<std::mutex> lock(mutex_);
            // The child keeps running, but wait() now answers ESRCH for it.
            running_.erase(pid);
        }
    }

    int wait(pid_t pid) {
        std::unique_lock<std::mutex> lock(mutex_);
        // A child that has already ended is no longer in the set, so it gets the same answer as a
        // number that was never started. The exit status is not kept.
        if (!running_.count(pid)) return ESRCH;
        ended_.wait(lock, [&] { return !running_.count(pid); });
        return 0;
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    std::set<pid_t> running_;
};

class RealPlatform : public Platform {
public:
    RealPlatform() : printers_([this] { return environment("QM47_PRINTERS"); }) {}

    ui::DesktopService& desktop() override { return desktop_; }
    ui::PrinterList& printers() override { return printers_; }
    ui::PrintSink& printSink() override { return sink_; }

    Date now() override {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        // The C library counts years from 1900 and months from 0, hence the two additions.
        Date d = DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        return Date{d.serial + TimeSerial(local.tm_hour, local.tm_min, local.tm_sec).serial};
    }

    std::optional<Text> environment(std::string_view name) override {
        // The copy supplies the closing NUL that a view need not have. An unset variable gives no
        // value, an empty one an empty text.
        const char* v = std::getenv(std::string(name).c_str());
        if (!v) return std::nullopt;
        return codepage::fromUtf8(v);
    }

    int stat(const Text& path, FileInfo& info) override {
        // The system would read the path only up to a NUL and so reach a different file; the other
        // calls that take a path refuse it for the same reason.
        if (sys::holdsNul(path)) return EINVAL;
        struct stat st {};
        // Links are followed, so a link to a file reports that file, and one that leads nowhere
        // fails.
        if (::stat(codepage::toUtf8(path).c_str(), &st) != 0) return errno;
        info.mode = static_cast<uint32_t>(st.st_mode & 07777);
        info.owner = static_cast<uint32_t>(st.st_uid);
        info.group = static_cast<uint32_t>(st.st_gid);
        info.kind = S_ISREG(st.st_mode) ? FileInfo::Kind::File
            : S_ISDIR(st.st_mode)       ? FileInfo::Kind::Folder
                                        : FileInfo::Kind::Other;
        info.size = static_cast<uint64_t>(st.st_size);
        // True only when nobody has a write bit: mode 0444 is read-only, 0464 is not. Whether this
        // process may write is not asked.
        info.readOnly = (st.st_mode & 0222) == 0;
        return 0;
    }

    int open(const Text& path, OpenMode mode, std::unique_ptr<File>& file) override {
        file.reset();
        if (sys::holdsNul(path)) return EINVAL;
        // The close-on-exec flag keeps started programs from inheriting the descriptor, which
        // would hold the lock for as long as they run.
        int flags = O_CLOEXEC, lock = LOCK_SH;
        // Stands in for O_TRUNC, which would empty the file during the open, before the lock is
        // known to be free.
        bool empty = false;
        switch (mode) {
            case OpenMode::Read: flags |= O_RDONLY; break;
            case OpenMode::Write:
                flags |= O_WRONLY | O_CREAT;
                empty = true;
                break;
            case OpenMode::CreateNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
            case OpenMode::Exclusive:
                flags |= O_WRONLY | O_CREAT;
                empty = true;
                lock = LOCK_EX;
                break;
            // The path is a folder here. Leaving out O_EXCL matters, because with it the file
            // could not be linked to a name later.
            case OpenMode::Anonymous: flags |= O_WRONLY | O_TMPFILE; break;
        }
        const std::string native = codepage::toUtf8(path);
        int fd;
        for (int attempt = 1;; ++attempt) {
            do { fd = ::open(native.c_str(), flags, 0666); } while (fd < 0 && errno == EINTR);
            if (fd < 0) return errno;
            // Every open through the platform holds a lock on the file, shared or (for an exclusive
            // open) sole, so the two refuse each other. A file is emptied only once the lock is held.
            if (::flock(fd, lock | LOCK_NB) != 0) {
                int e = errno;
                // A lock held elsewhere is refused for every mode and reported as EACCES. Any
                // other failure to lock stops only an exclusive open, which would mean nothing
                // without its lock.
                if (e == EWOULDBLOCK || mode == OpenMode::Exclusive) {
                    ::close(fd);
                    return e == EWOULDBLOCK ? EACCES : e;
                }
                // A file system without locks still serves plain opens.
            }
            // The name may have been deleted or replaced between the open and the lock (its last
            // holder deleting it on release): a lock on a file the name no longer leads to holds
            // nothing, so open the name again.
            if (mode != OpenMode::Exclusive || leadsTo(native, fd)) break;
            ::close(fd);
            // Gives up after eight rounds in which the name kept changing under the open.
            if (attempt == 8) return EACCES;
        }
        if (empty && ::ftruncate(fd, 0) != 0) {
            int e = errno;
            ::close(fd);
            return e;
        }
        file = std::make_unique<RealFile>(fd);
        return 0;
    }

    int rename(const Text& from, const Text& to) override {
        if (sys::holdsNul(from) || sys::holdsNul(to)) return EINVAL;
        return ::rename(codepage::toUtf8(from).c_str(), codepage::toUtf8(to).c_str()) == 0 ? 0 : errno;
    }

    int renameNew(const Text& from, const Text& to) override {
        if (sys::holdsNul(from) || sys::holdsNul(to)) return EINVAL;
        const std::string source = codepage::toUtf8(from), destination = codepage::toUtf8(to);
        if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) return 0;
        // These three mean that the flag is not supported. Anything else, a taken name (EEXIST)
        // above all, is the real answer.
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
        // A file system without it: a second name, which is refused when taken, then the first
        // one removed.
        if (::link(source.c_str(), destination.c_str()) != 0) return errno;
        ::unlink(source.c_str());
        return 0;
    }

    int readLink(const Text& path, Text& target) override {
        target.clear();
        if (sys::holdsNul(path)) return EINVAL;
        const std::string native = codepage::toUtf8(path);
        std::vector<char> buffer(256);
        for (;;) {
            ssize_t n = ::readlink(native.c_str(), buffer.data(), buffer.size());
            if (n < 0) return errno;
            // readlink cuts a long target without saying so, so a full buffer may hold only part
            // of it. Only a result with room to spare is accepted; otherwise 256 grows to 512 and
            // the link is read again.
            if (static_cast<std::size_t>(n) < buffer.size()) {
                target = codepage::fromUtf8(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
                return 0;
            }
            buffer.resize(buffer.size() * 2);
        }
    }

    int listFolder(const Text& path, std::vector<Text>& names) override {
        names.clear();
        if (sys::holdsNul(path)) return EINVAL;
        DIR* folder = ::opendir(codepage::toUtf8(path).c_str());
        if (!folder) return errno;
        // readdir returns null both at the end and on failure, and only errno tells the two apart,
        // so it must start at 0.
        errno = 0;
        while (const dirent* entry = ::readdir(folder)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") names.push_back(codepage::fromUtf8(name));
        }
        // Saved before closedir, which may change it.
        int e = errno;
        ::closedir(folder);
        return e;
    }

    int remove(const Text& path) override {
        if (sys::holdsNul(path)) return EINVAL;
        // Removes a link itself, not the file it leads to, and does not remove folders.
        return ::unlink(codepage::toUtf8(path).c_str()) == 0 ? 0 : errno;
    }

    int makeFolder(const Text& path) override {
        if (sys::holdsNul(path)) return EINVAL;
        return ::mkdir(codepage::toUtf8(path).c_str(), 0755) == 0 ? 0 : errno;
    }

    int computerName(Text& name) override {
        char buffer[256] = {};
        // One byte is held back so that the buffer ends in a NUL even if a long name is cut.
        if (::gethostname(buffer, sizeof buffer - 1) != 0) return errno;
        name = codepage::fromUtf8(buffer);
        return 0;
    }

    void sleep(uint32_t milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

    int currentFolder(Text& path) override {
        std::vector<char> buffer(4096);
        while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
            // ERANGE means only that the buffer is too small; other errors are final.
            if (errno != ERANGE) return errno;
            buffer.resize(buffer.size() * 2);
        }
        path = codepage::fromUtf8(buffer.data());
        return 0;
    }

    int startProcess(const std::vector<Text>& arguments, int32_t& process) override {
        process = 0;
        if (arguments.empty() || arguments[0].empty()) return ENOENT;
        std::vector<std::string> native;
        for (const Text& a : arguments) native.push_back(codepage::toUtf8(a));
        std::vector<char*> argv;
        // The pointers lead into the strings of native, so that vector must be complete before the
        // first is taken: growing it would move the strings.
        for (std::string& a : native) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        // The children of a program keep the signals it ignores; a started program gets the
        // default handling.
        posix_spawnattr_t attributes;
        if (int e = posix_spawnattr_init(&attributes)) return e;
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        // Searches PATH when the program's name has no slash. The error is the return value, not
        // errno.
        int e = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        if (e != 0) return e;
        // Registers the child so that it is reaped and waitProcess() can find it.
        Children::instance().started(pid);
        process = static_cast<int32_t>(pid);
        return 0;
    }

    int waitProcess(int32_t process) override { return Children::instance().wait(static_cast<pid_t>(process)); }

    // Flushes the entries of a folder, which flushing a file in it does not cover; a rename or a
    // new name needs this to last.
    int syncFolder(const Text& path) override {
        if (sys::holdsNul(path)) return EINVAL;
        int fd = ::open(codepage::toUtf8(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno;
        int e = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        // A file system that cannot flush a folder says so; there is nothing more to do there.
        return e == EINVAL || e == ENOTSUP ? 0 : e;
    }

private:
    ui::HeadlessDesktop desktop_;
    ui::PrinterList printers_;
    ui::FilePrintSink sink_;
};

// Null stands for the real platform. The pointer owns nothing: whoever installs a platform must
// keep it alive while it is in use.
std::atomic<Platform*> g_installed{nullptr};

}  // namespace

Platform& realPlatform() {
    // Never destroyed: a box or a file written while the process ends still has its platform.
    static Platform* real = new RealPlatform;
    return *real;
}

Platform& platform() {
    // Pairs with the release in installPlatform(), so a thread that sees the pointer also sees the
    // finished object behind it.
    Platform* p = g_installed.load(std::memory_order_acquire);
    return p ? *p : realPlatform();
}

// Returns the platform installed before, or null, so the caller can put it back afterwards.
Platform* installPlatform(Platform* p) { return g_installed.exchange(p, std::memory_order_acq_rel); }

// --- The forwarding platform -----------------------------------------------------------------

const char* fileOpName(FileOp op) {
    static constexpr const char* kNames[kFileOpCount] = {"stat",  "open",   "read",     "write",  "fsync",
                                                         "close", "rename", "remove",   "mkdir",  "fsync folder",
                                                         "link",  "chmod",  "readlink", "readdir"};
    auto i = static_cast<std::size_t>(op);
    return i < kFileOpCount ? kNames[i] : "?";
}

// The faults and counts of one forwarding platform, shared with the files it opened, so a file
// kept open past the platform's end stays safe to use.
struct ForwardingPlatform::Faults {
    // An error of 0 means that there is no rule for the operation.
    struct Rule {
        int error = 0;
        int skip = 0;
        int remaining = 0;  // < 0: every later call
    };
    Rule rules[kFileOpCount];
    int counts[kFileOpCount] = {};
    std::optional<std::size_t> writeBudget;
    int writeBudgetError = 0;

    // Counts every call, failed ones too, and then decides its fate. With skip 2 and remaining 1
    // the first two calls pass, the third fails and later ones pass again.
    int enter(FileOp op) {
        auto i = static_cast<std::size_t>(op);
        ++counts[i];
        Rule& r = rules[i];
        if (r.error == 0) return 0;
        if (r.skip > 0) {
            --r.skip;
            return 0;
        }
        if (r.remaining == 0) return 0;
        if (r.remaining > 0) --r.remaining;
        return r.error;
    }
};

class ForwardingPlatform::ForwardedFile : public File {
public:
    ForwardedFile(std::shared_ptr<Faults> faults, std::unique_ptr<File> inner)
        : faults_(std::move(faults)), inner_(std::move(inner)) {}

    int read(char* buffer, std::size_t size, std::size_t& got) override {
        got = 0;
        if (int e = faults_->enter(FileOp::Read)) return e;
        return inner_->read(buffer, size, got);
    }

    int write(const char* data, std::size_t size, std::size_t& written) override {
        written = 0;
        if (int e = faults_->enter(FileOp::Write)) return e;
        auto& budget = faults_->writeBudget;
        if (budget) {
            // An empty write passes even when the budget is used up.
            if (*budget == 0 && size > 0) return faults_->writeBudgetError;
            // Cutting the write short imitates a disk that fills up midway: with 10 bytes left, a
            // write of 16 puts out 10, and the call for the other 6 gets the error.
            size = std::min(size, *budget);
        }
        int e = inner_->write(data, size, written);
        // The minimum keeps the unsigned budget from wrapping below zero.
        if (budget) *budget -= std::min(written, *budget);
        return e;
    }

    int sync() override {
        if (int e = faults_->enter(FileOp::Sync)) return e;
        return inner_->sync();
    }

    int setMode(uint32_t mode) override {
        if (int e = faults_->enter(FileOp::Attributes)) return e;
        return inner_->setMode(mode);
    }

    int setOwner(uint32_t owner, uint32_t group) override {
        if (int e = faults_->enter(FileOp::Attributes)) return e;
        return inner_->setOwner(owner, group);
    }

    int link(const Text& path) override {
        if (int e = faults_->enter(FileOp::Link)) return e;
        return inner_->link(path);
    }

    int close() override {
        // A failed close still lets the file go.
        int e = faults_->enter(FileOp::Close);
        int closed = inner_->close();
        return e ? e : closed;
    }

private:
    // Shared with the platform, so faults set or cleared later also reach files that are already
    // open.
    std::shared_ptr<Faults> faults_;
    std::unique_ptr<File> inner_;
};

ForwardingPlatform::ForwardingPlatform(Platform& base) : base_(base), faults_(std::make_shared<Faults>()) {}

ForwardingPlatform::~ForwardingPlatform() = default;

void ForwardingPlatform::setDesktop(std::shared_ptr<ui::DesktopService> desktop) { desktop_ = std::move(desktop); }

void ForwardingPlatform::setPrinters(std::vector<std::shared_ptr<ui::Printer>> printers) {
    // Even an empty vector replaces the base's list, which gives a platform without printers.
    printers_ = std::make_shared<ui::PrinterList>(std::move(printers));
}

void ForwardingPlatform::setPrintSink(std::shared_ptr<ui::PrintSink> sink) { sink_ = std::move(sink); }

void ForwardingPlatform::setClock(std::optional<Date> fixed) { clock_ = fixed; }

void ForwardingPlatform::setEnvironment(const std::string& name, std::optional<Text> value) {
    // A value of nullopt is stored as well: it hides a variable that the base does have.
    environment_[name] = std::move(value);
}

void ForwardingPlatform::failCalls(FileOp op, int error, int skip, int count) {
    // Replaces any earlier rule for the operation; a count of 0 or less makes the failure
    // permanent. The number of calls made so far is kept.
    faults_->rules[static_cast<std::size_t>(op)] = Faults::Rule{error, skip, count > 0 ? count : -1};
}

void ForwardingPlatform::failWritesAfter(std::size_t bytes, int error) {
    faults_->writeBudget = bytes;
    faults_->writeBudgetError = error;
}

void ForwardingPlatform::clearFaults() {
    // Takes back the rules and the write budget but leaves the counts as they are.
    for (auto& r : faults_->rules) r = Faults::Rule{};
    faults_->writeBudget.reset();
}

void ForwardingPlatform::setComputerName(std::optional<Text> name, int error) {
    computerName_ = std::move(name);
    computerNameError_ = error;
}

void ForwardingPlatform::setSleep(std::function<void(uint32_t)> sleeper) { sleeper_ = std::move(sleeper); }

void ForwardingPlatform::setCurrentFolder(std::optional<Text> path, int error) {
    currentFolder_ = std::move(path);
    currentFolderError_ = error;
}

void ForwardingPlatform::setProcessStarter(std::function<int(const std::vector<Text>&, int32_t&)> starter) {
    starter_ = std::move(starter);
}

void ForwardingPlatform::setProcessWaiter(std::function<int(int32_t)> waiter) { waiter_ = std::move(waiter); }

int ForwardingPlatform::calls(FileOp op) const { return faults_->counts[static_cast<std::size_t>(op)]; }

// Each of these falls back to the base while no replacement is set, and passing a null pointer to
// setDesktop() or setPrintSink() returns to it.
ui::DesktopService& ForwardingPlatform::desktop() { return desktop_ ? *desktop_ : base_.desktop(); }
ui::PrinterList& ForwardingPlatform::printers() { return printers_ ? *printers_ : base_.printers(); }
ui::PrintSink& ForwardingPlatform::printSink() { return sink_ ? *sink_ : base_.printSink(); }
Date ForwardingPlatform::now() { return clock_ ? *clock_ : base_.now(); }

std::optional<Text> ForwardingPlatform::environment(std::string_view name) {
    if (auto it = environment_.find(name); it != environment_.end()) return it->second;
    return base_.environment(name);
}

int ForwardingPlatform::stat(const Text& path, FileInfo& info) {
    // The fault comes before the base is asked, so a call made to fail has no effect on the real
    // file system. The other file operations work the same way, except close().
    if (int e = faults_->enter(FileOp::Stat)) return e;
    return base_.stat(path, info);
}

int ForwardingPlatform::open(const Text& path, OpenMode mode, std::unique_ptr<File>& file) {
    file.reset();
    if (int e = faults_->enter(FileOp::Open)) return e;
    std::unique_ptr<File> inner;
    if (int e = base_.open(path, mode, inner)) return e;
    // The wrapper is what lets later reads, writes and closes of this file be counted and made to
    // fail.
    file = std::make_unique<ForwardedFile>(faults_, std::move(inner));
    return 0;
}

int ForwardingPlatform::rename(const Text& from, const Text& to) {
    if (int e = faults_->enter(FileOp::Rename)) return e;
    return base_.rename(from, to);
}

int ForwardingPlatform::renameNew(const Text& from, const Text& to) {
    // Shares its rule and count with rename(), so a test sees both as one operation.
    if (int e = faults_->enter(FileOp::Rename)) return e;
    return base_.renameNew(from, to);
}

int ForwardingPlatform::readLink(const Text& path, Text& target) {
    // Emptied first, so that a fault does not leave an earlier result behind.
    target.clear();
    if (int e = faults_->enter(FileOp::ReadLink)) return e;
    return base_.readLink(path, target);
}

int ForwardingPlatform::listFolder(const Text& path, std::vector<Text>& names) {
    names.clear();
    if (int e = faults_->enter(FileOp::List)) return e;
    return base_.listFolder(path, names);
}

void ForwardingPlatform::setLongestLine(std::optional<std::size_t> characters) { longestLine_ = characters; }

std::size_t ForwardingPlatform::longestLine() { return longestLine_ ? *longestLine_ : base_.longestLine(); }

int ForwardingPlatform::remove(const Text& path) {
    if (int e = faults_->enter(FileOp::Remove)) return e;
    return base_.remove(path);
}

int ForwardingPlatform::makeFolder(const Text& path) {
    if (int e = faults_->enter(FileOp::MakeFolder)) return e;
    return base_.makeFolder(path);
}

int ForwardingPlatform::syncFolder(const Text& path) {
    if (int e = faults_->enter(FileOp::SyncFolder)) return e;
    return base_.syncFolder(path);
}

int ForwardingPlatform::computerName(Text& name) {
    // A set error wins over a set name; with neither, the base answers.
    if (computerNameError_ != 0) return computerNameError_;
    if (computerName_) {
        name = *computerName_;
        return 0;
    }
    return base_.computerName(name);
}

void ForwardingPlatform::sleep(uint32_t milliseconds) {
    if (sleeper_)
        sleeper_(milliseconds);
    else
        base_.sleep(milliseconds);
}

int ForwardingPlatform::currentFolder(Text& path) {
    if (currentFolderError_ != 0) return currentFolderError_;
    if (currentFolder_) {
        path = *currentFolder_;
        return 0;
    }
    return base_.currentFolder(path);
}

int ForwardingPlatform::startProcess(const std::vector<Text>& arguments, int32_t& process) {
    // A replaced starter bypasses the base, so the real platform has no record of the process and
    // its wait would answer ESRCH; setProcessWaiter() supplies the matching half.
    if (starter_) return starter_(arguments, process);
    return base_.startProcess(arguments, process);
}

int ForwardingPlatform::waitProcess(int32_t process) {
    if (waiter_) return waiter_(process);
    return base_.waitProcess(process);
}

}  // namespace qm
