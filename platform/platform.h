#pragma once
// The seam between the system and what runs it: every call that leaves the process for the
// operating system or the desktop goes through one qm::Platform.
//
// What it holds: the desktop service (message boxes; windows, modal runs and the event loop join
// that same service), the printers and the print sink, the clock, files, environment settings
// and the folders derived from them, the current folder, the computer's name, sleeping, and
// starting programs and waiting for their end.
//
// qm::platform() is the platform in effect. The platform layer's free functions (ui::MsgBox,
// ui::currentPrinter, sys::now, sys::readTextLines, sys::writeTextFile, sys::windowsDirectory, ...)
// are written over it, so no deliverable knows or cares which platform runs it.
//
// Where a new operating-system service goes:
//   1. A primitive: one virtual member below for the smallest call that can fail on its own,
//      answering 0 or an errno value (or the service object, for a desktop-like service). Keep
//      policy out of it.
//   2. RealPlatform (platform.cpp) makes the system call; ForwardingPlatform forwards it, and
//      gives it a FileOp when a test should be able to make it fail.
//   3. Anything built of several calls (a retry, a temporary file renamed into place, a folder
//      made from a setting) is a non-virtual member here over the primitives: a fault injected
//      into any one primitive then reaches it, and every platform shares one implementation.
//   4. The free function the libraries call (in platform/system, platform/ui) turns the answer
//      into the platform's error number and calls qm::platform().
// Faking it in a test: qm::testing::ScopedPlatform (common/testing.h) installs a
// ForwardingPlatform over the current one for a scope; replace the service there or make one of
// its calls fail (failCalls, failWritesAfter). Nothing else in the process needs to change.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/variant.h"
#include "platform/system/text.h"

namespace qm {

namespace ui {
class DesktopService;
class PrinterList;
class PrintSink;
class Printer;
}  // namespace ui

// What a path names.
struct FileInfo {
    enum class Kind : uint8_t { File, Folder, Other };
    Kind kind = Kind::Other;
    uint64_t size = 0;
    bool readOnly = false;  // nobody may write it
    uint32_t mode = 0;      // permission bits (07777)
    uint32_t owner = 0, group = 0;
};

enum class OpenMode : uint8_t {
    Read,       // an existing file, for reading
    Write,      // created or emptied, for writing
    CreateNew,  // created for writing; EEXIST when the name is taken
    // Created or emptied for writing, and held so that every other open of it, for reading or
    // writing, in this process or another, is refused (EACCES) until this one is closed. What is
    // held is the file the name leads to once the lock is taken, never one deleted meanwhile.
    Exclusive,
    // A file without a name, in the folder the path names, for writing: File::link gives it one
    // once it is whole, so a writer killed before that leaves nothing behind. An errno value
    // (EOPNOTSUPP, EISDIR ...) where the file system has no such files.
    Anonymous,
};

// An open file. Every call answers 0 or an errno value.
class File {
public:
    virtual ~File() = default;  // closes the file when still open; call close() to learn of a failure

    // `got` is 0 at the end of the file.
    virtual int read(char* buffer, std::size_t size, std::size_t& got) = 0;
    // May write fewer bytes than asked (`written` says how many); call again for the rest.
    virtual int write(const char* data, std::size_t size, std::size_t& written) = 0;
    // Flushes the file's data to the disk (fsync).
    virtual int sync() = 0;
    virtual int close() = 0;
    // The file's permission bits (07777) and its owner and group.
    virtual int setMode(uint32_t mode) = 0;
    virtual int setOwner(uint32_t owner, uint32_t group) = 0;
    // Gives the open file one more name (an anonymous file its first); EEXIST when it is taken.
    virtual int link(const Text& path) = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // --- Desktop: every window and box the user sees ----------------------------------------
    virtual ui::DesktopService& desktop() = 0;

    // --- Printers ---------------------------------------------------------------------------
    // The installed printers and the current one.
    virtual ui::PrinterList& printers() = 0;
    // Where ended documents go.
    virtual ui::PrintSink& printSink() = 0;

    // --- Clock ------------------------------------------------------------------------------
    // Now, local time (days since 1899-12-30 with the time as fraction).
    virtual Date now() = 0;

    // --- Environment settings ---------------------------------------------------------------
    // A setting's value (UTF-8 decoded); nullopt when it is not set.
    virtual std::optional<Text> environment(std::string_view name) = 0;

    // --- Files: primitives (0 or an errno value) ---------------------------------------------
    virtual int stat(const Text& path, FileInfo& info) = 0;
    virtual int open(const Text& path, OpenMode mode, std::unique_ptr<File>& file) = 0;
    virtual int rename(const Text& from, const Text& to) = 0;
    // The same, unless `to` names something already: then EEXIST and nothing moves.
    virtual int renameNew(const Text& from, const Text& to) = 0;
    // What a symbolic link holds; EINVAL when the path is no link.
    virtual int readLink(const Text& path, Text& target) = 0;
    // The names in a folder, "." and ".." left out.
    virtual int listFolder(const Text& path, std::vector<Text>& names) = 0;
    virtual int remove(const Text& path) = 0;
    // One folder whose parent exists.
    virtual int makeFolder(const Text& path) = 0;
    // Flushes a folder's entries to the disk, so a file renamed into it stays there.
    virtual int syncFolder(const Text& path) = 0;

    // The longest line of a text file the system takes, in characters: the longest text a
    // position of a record reaches.
    virtual std::size_t longestLine();

    // --- Processes --------------------------------------------------------------------------
    // The computer's name (its host name); 0 or an errno value.
    virtual int computerName(Text& name) = 0;
    // Suspends the calling thread for that many milliseconds.
    virtual void sleep(uint32_t milliseconds) = 0;
    // The process's current folder; 0 or an errno value.
    virtual int currentFolder(Text& path) = 0;
    // Starts a program directly, never through a command interpreter: `arguments`[0] names it
    // (looked for in the folders of PATH when it holds no "/"), the rest are its arguments.
    // `process` gets its number. 0 or an errno value (ENOENT: no such program). A child nobody
    // waits for is still reaped when it ends, so none is left a zombie.
    virtual int startProcess(const std::vector<Text>& arguments, int32_t& process) = 0;
    // Blocks the calling thread, without processing window messages, until a process this
    // platform started has ended; 0, or ESRCH when it cannot be waited on (it has already ended
    // and been reaped, or it was never started here).
    virtual int waitProcess(int32_t process) = 0;

    // --- Built on the primitives ------------------------------------------------------------
    // A file name holding NUL is never used cut short there: the primitives answer EINVAL, the
    // members below that raise raise 52, and fileExists and folderExists answer false.
    bool fileExists(const Text& path);
    bool folderExists(const Text& path);
    // The bytes of a file. Raises 53 when it is missing, 75 when it cannot be read.
    std::string readWhole(const Text& path);
    // Replaces a file with `bytes`: written to a new temporary file beside it (an anonymous one
    // where the file system has them), flushed, renamed over the old one, then the folder flushed,
    // so a failure leaves the old file whole. The new file keeps the old one's permissions (and
    // owner, where that is allowed); a symbolic link is written through to the file it leads to.
    // The temporaries of earlier writes of the same file that nobody holds any longer (their
    // writer was killed while the temporary had a name) are removed first. Raises 76 when the folder is
    // missing, 70 when it refuses the new file, 61 when the disk is full, 75 for any other
    // failure (also when only flushing the folder failed: the new file is then in place, but
    // whether it survives a crash is unknown).
    void writeWhole(const Text& path, std::string_view bytes);
    // Writes `bytes` as a new file under the first of the names `nameOf(number)`,
    // `nameOf(number + 1)` ... that nothing holds yet, taken in one step so that no other writer,
    // in this process or another, takes the same name; gives the name and leaves `number` at the
    // one after it. The names share a folder. Raises as writeWhole does.
    Text writeWholeNew(const std::function<Text(uint64_t)>& nameOf, uint64_t& number, std::string_view bytes);
    // Creates a new file named `stem` + a hexadecimal number + `suffix`, open for writing, and
    // gives its name; 0 or an errno value (EEXIST when no free name was found).
    int createUniqueFile(const Text& stem, const Text& suffix, Text& name, std::unique_ptr<File>& file);
    // Makes a folder and any missing parents; failures are left for the use of the folder to meet.
    void makeFolders(const Text& path);
    // A temporary file name in `folder`: the first three characters of `prefix`, 1 to 4 upper-case
    // hexadecimal digits and ".tmp". With `unique` 0 a number is chosen so that the name is new and
    // the file is created empty; otherwise the name carries that number and nothing is created.
    // 0 or an errno value (EINVAL for a prefix that would name another folder, EEXIST when every
    // number is taken).
    int temporaryFileName(const Text& folder, const Text& prefix, uint16_t unique, Text& name);

    // Folders: QM47_WINDOWS_DIR, QM47_SYSTEM_DIR and QM47_PRINT_DIR, by default under the user's
    // configuration folder (made on first use); the temporary folder is TMPDIR or /tmp.
    Text windowsDirectory();
    Text systemDirectory();
    Text printDirectory();
    Text tempDirectory();

private:
    Text configuredFolder(std::string_view setting, const wchar_t* fallback);
    // A flushed, closed temporary file beside `target` holding `bytes`, with the permissions
    // and owner of `like` when given; raises as writeWhole does.
    Text writeTemporary(const Text& target, std::string_view bytes, const FileInfo* like);
    void removeStaleTemporaries(const Text& target);
};

// The platform in effect: the one installed last, else the real one.
Platform& platform();
// The operating system and desktop of this process.
Platform& realPlatform();
// Makes `p` the platform in effect and returns the one it replaces; nullptr returns to the real
// one. The caller keeps `p` alive while it is installed; installations nest (restore in reverse).
Platform* installPlatform(Platform* p);

// Installs a platform for the life of a scope (a host's main, a benchmark's fixture) and puts
// the previous one back afterwards.
class PlatformInstallation {
public:
    explicit PlatformInstallation(Platform& p) : previous_(installPlatform(&p)) {}
    ~PlatformInstallation() { installPlatform(previous_); }
    PlatformInstallation(const PlatformInstallation&) = delete;
    PlatformInstallation& operator=(const PlatformInstallation&) = delete;

private:
    Platform* previous_;
};

// The calls a ForwardingPlatform can make fail.
// Rename counts renameNew too; Attributes is setMode and setOwner.
enum class FileOp : uint8_t {
    Stat,
    Open,
    Read,
    Write,
    Sync,
    Close,
    Rename,
    Remove,
    MakeFolder,
    SyncFolder,
    Link,
    Attributes,
    ReadLink,
    List
};
inline constexpr std::size_t kFileOpCount = 14;
// "stat", "open", "read", "write", "fsync", "close", "rename", "remove", "mkdir", "fsync folder",
// "link", "chmod", "readlink", "readdir".
const char* fileOpName(FileOp op);

// Forwards every call to another platform, unless a test replaced the service or made the call
// fail. Not for concurrent use: a test sets it up, then runs the code under test.
class ForwardingPlatform : public Platform {
public:
    explicit ForwardingPlatform(Platform& base);
    ~ForwardingPlatform() override;
    ForwardingPlatform(const ForwardingPlatform&) = delete;
    ForwardingPlatform& operator=(const ForwardingPlatform&) = delete;

    Platform& base() const { return base_; }

    // --- Replacing one service (nullptr / nullopt forwards it again) -------------------------
    void setDesktop(std::shared_ptr<ui::DesktopService> desktop);
    // Exactly these printers (none: no printer installed); the first is the current one.
    void setPrinters(std::vector<std::shared_ptr<ui::Printer>> printers);
    void setPrintSink(std::shared_ptr<ui::PrintSink> sink);
    // Fixes the clock at a moment.
    void setClock(std::optional<Date> fixed);
    // Sets a setting here (nullopt: not set here); the base's settings are not touched.
    void setEnvironment(const std::string& name, std::optional<Text> value);
    // The computer's name given here, or its call failing with `error` (an errno value).
    void setComputerName(std::optional<Text> name, int error = 0);
    // Sleeping handed to `sleeper` instead of the base (a test records it and goes on at once).
    void setSleep(std::function<void(uint32_t)> sleeper);
    // The current folder given here, or its call failing with `error` (an errno value).
    void setCurrentFolder(std::optional<Text> path, int error = 0);
    // Programs handed to `starter` instead of the base (a test records the arguments and answers
    // a process number or an errno value), and waits to `waiter`.
    void setProcessStarter(std::function<int(const std::vector<Text>&, int32_t&)> starter);
    void setProcessWaiter(std::function<int(int32_t)> waiter);
    // The longest line given here (nullopt: the base's).
    void setLongestLine(std::optional<std::size_t> characters);

    // --- Making calls fail -------------------------------------------------------------------
    // Calls of `op` fail with `error` (an errno value): the first `skip` go through, then `count`
    // fail (0: every later one). A failed call never reaches the base.
    void failCalls(FileOp op, int error, int skip = 0, int count = 0);
    // Writes go through for `bytes` bytes in all, then fail with `error` (ENOSPC: the disk is
    // full); the write that reaches the limit writes only what fits.
    void failWritesAfter(std::size_t bytes, int error);
    void clearFaults();
    // How many calls of `op` were made here, failed ones included.
    int calls(FileOp op) const;

    ui::DesktopService& desktop() override;
    ui::PrinterList& printers() override;
    ui::PrintSink& printSink() override;
    Date now() override;
    std::optional<Text> environment(std::string_view name) override;
    int stat(const Text& path, FileInfo& info) override;
    int open(const Text& path, OpenMode mode, std::unique_ptr<File>& file) override;
    int rename(const Text& from, const Text& to) override;
    int renameNew(const Text& from, const Text& to) override;
    int readLink(const Text& path, Text& target) override;
    int listFolder(const Text& path, std::vector<Text>& names) override;
    std::size_t longestLine() override;
    int remove(const Text& path) override;
    int makeFolder(const Text& path) override;
    int syncFolder(const Text& path) override;
    int computerName(Text& name) override;
    void sleep(uint32_t milliseconds) override;
    int currentFolder(Text& path) override;
    int startProcess(const std::vector<Text>& arguments, int32_t& process) override;
    int waitProcess(int32_t process) override;

private:
    class ForwardedFile;
    struct Faults;

    Platform& base_;
    std::shared_ptr<ui::DesktopService> desktop_;
    std::shared_ptr<ui::PrinterList> printers_;
    std::shared_ptr<ui::PrintSink> sink_;
    std::optional<Date> clock_;
    std::map<std::string, std::optional<Text>, std::less<>> environment_;
    std::optional<Text> computerName_;
    int computerNameError_ = 0;
    std::function<void(uint32_t)> sleeper_;
    std::optional<Text> currentFolder_;
    int currentFolderError_ = 0;
    std::function<int(const std::vector<Text>&, int32_t&)> starter_;
    std::function<int(int32_t)> waiter_;
    std::optional<std::size_t> longestLine_;
    std::shared_ptr<Faults> faults_;
};

}  // namespace qm
