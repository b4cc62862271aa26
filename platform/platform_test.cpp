/*
 * Drives the platform layer from outside: whole-file writes and reads, exclusive opens, nested
 * replacement of services, folder settings and a system without printers. Most tests put a
 * ScopedPlatform in effect, which counts file operations and can make them fail, then call
 * platform() or the sys functions and compare the error number with what is left in a ScratchDir.
 * The exclusive-open test goes straight to realPlatform() instead. A fault that would also hit the
 * checks is cleared before the disk is looked at.
 */
#include "platform/platform.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "platform/automation/error.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/ui/printer.h"

namespace qm {
namespace {

using testing::errorOf;

// The names in a folder, sorted.
std::vector<std::string> namesIn(const Text& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(sys::nativePath(folder)))
        names.push_back(e.path().filename().string());
    // directory_iterator promises no order, so the names are sorted to make comparisons
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// Each test starts with the old contents already on disk, written by SetUp through the same
// platform whose counters the tests read.
class WriteWhole : public ::testing::Test {
protected:
    void SetUp() override { platform().writeWhole(file, "antiguo\r\n"); }

    // The order of these members matters: file is built from dir, and p, declared last, is
    // destroyed first, so the replaced platform ends before the folder it worked in.
    testing::ScratchDir dir;
    Text file = dir.file(L"datos.txt");
    testing::ScopedPlatform p;
};

TEST_F(WriteWhole, ReplacesTheFileFlushingItAndItsFolder) {
    p->clearFaults();
    // SetUp has already written once, so the counters are compared by their increase, not by their
    // value.
    const int before[] = {p->calls(FileOp::Sync), p->calls(FileOp::Rename), p->calls(FileOp::SyncFolder)};
    platform().writeWhole(file, "nuevo\r\n");
    EXPECT_EQ(platform().readWhole(file), "nuevo\r\n");
    EXPECT_EQ(p->calls(FileOp::Sync), before[0] + 1);
    EXPECT_EQ(p->calls(FileOp::Rename), before[1] + 1);
    EXPECT_EQ(p->calls(FileOp::SyncFolder), before[2] + 1);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"datos.txt"});
    // A new file gets the usual permissions of one, not those of a private temporary file.
    mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(sys::nativePath(file).c_str(), &st), 0);
    // With a umask of 022 this expects 0666 & ~022, that is 0644. The umask can be read only by
    // setting it, hence the second call that puts it back.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(WriteWhole, AFailedStepLeavesTheOldFileAndNoTemporaryOne) {
    struct Case {
        FileOp op;
        int error;
        int32_t expected;
    };
    // A full disk and an exceeded quota give DiskFull at whichever step they appear; EACCES on
    // open gives PermissionDenied, and the other errors here give PathFileAccess.
    const Case cases[] = {
        {FileOp::Open, EACCES, err::PermissionDenied}, {FileOp::Open, ENOSPC, err::DiskFull},
        {FileOp::Write, EIO, err::PathFileAccess},     {FileOp::Write, EDQUOT, err::DiskFull},
        {FileOp::Sync, EIO, err::PathFileAccess},      {FileOp::Sync, ENOSPC, err::DiskFull},
        {FileOp::Close, EIO, err::PathFileAccess},     {FileOp::Rename, EXDEV, err::PathFileAccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fileOpName(c.op) + std::string(" ") + std::to_string(c.error));
        p->clearFaults();
        p->failCalls(c.op, c.error);
        EXPECT_EQ(errorOf([&] { platform().writeWhole(file, std::string(100000, 'x')); }), c.expected);
        // Reading back goes through the same platform, so an armed fault could fail the check
        // itself.
        p->clearFaults();
        EXPECT_EQ(platform().readWhole(file), "antiguo\r\n");
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"datos.txt"});
    }
}

TEST_F(WriteWhole, AFullDiskPartWayThroughIsErrorSixtyOne) {
    p->failWritesAfter(10, ENOSPC);
    const int writes = p->calls(FileOp::Write);
    // The line is 34 bytes in Windows-1252 and 36 with CR LF. The first write takes 10, so the
    // writer must go on with the other 26 and meets ENOSPC there.
    EXPECT_EQ(errorOf([&] { sys::writeTextFile(file, {L"una línea más larga que diez bytes"}); }), err::DiskFull);
    EXPECT_EQ(p->calls(FileOp::Write), writes + 2);  // ten bytes, then the disk is full
    p->clearFaults();
    EXPECT_EQ(sys::readTextLines(file), std::vector<Text>{L"antiguo"});
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"datos.txt"});
    EXPECT_EQ(errorDescription(err::DiskFull), L"Disco lleno");
}

TEST_F(WriteWhole, AFolderThatCannotBeFlushedIsReportedWithTheNewFileInPlace) {
    // The folder is flushed after the rename, too late to keep the old contents. A caller that
    // gets this error must not assume the file is unchanged.
    p->failCalls(FileOp::SyncFolder, EIO);
    EXPECT_EQ(errorOf([&] { platform().writeWhole(file, "nuevo"); }), err::PathFileAccess);
    p->clearFaults();
    EXPECT_EQ(platform().readWhole(file), "nuevo");
}

TEST_F(WriteWhole, TakenTemporaryNamesAreSkippedAndAMissingFolderIs76) {
    // The first two names tried are taken: the third one serves.
    const int opens = p->calls(FileOp::Open);
    // The last two arguments let 0 calls through and then fail 2. EEXIST makes the writer try
    // another name instead of reporting an error, and the two failures are used up before the file
    // is read back.
    p->failCalls(FileOp::Open, EEXIST, 0, 2);
    platform().writeWhole(file, "nuevo");
    EXPECT_EQ(p->calls(FileOp::Open), opens + 3);
    EXPECT_EQ(platform().readWhole(file), "nuevo");
    EXPECT_EQ(errorOf([&] { platform().writeWhole(dir.file(L"no/hay.txt"), "x"); }), err::PathNotFound);
}

TEST(Files, ReadWholeOfWhatIsNoFileOrCannotBeRead) {
    testing::ScratchDir dir;
    testing::ScopedPlatform p;
    EXPECT_EQ(errorOf([&] { platform().readWhole(dir.file(L"falta.txt")); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { platform().readWhole(dir.path()); }), err::PathFileAccess);
    platform().writeWhole(dir.file(L"a.txt"), std::string(300000, 'a'));
    EXPECT_EQ(platform().readWhole(dir.file(L"a.txt")).size(), 300000u);
    // One read passes and the next fails, so an error part way must raise instead of returning the
    // bytes read so far.
    p->failCalls(FileOp::Read, EIO, 1);
    EXPECT_EQ(errorOf([&] { platform().readWhole(dir.file(L"a.txt")); }), err::PathFileAccess);
}

TEST(Files, AnExclusiveOpenRefusesEveryOtherUntilClosed) {
    testing::ScratchDir dir;
    const Text path = dir.file(L"único.txt");
    // The refusals must come from the real files, so no ScopedPlatform stands in between.
    Platform& real = realPlatform();
    std::unique_ptr<File> held, other;
    ASSERT_EQ(real.open(path, OpenMode::Exclusive, held), 0);
    for (OpenMode mode : {OpenMode::Read, OpenMode::Write, OpenMode::Exclusive}) {
        // Both openers are in this one process, so the refusal must hold within a process too, and
        // a refused open must leave its output pointer empty.
        EXPECT_EQ(real.open(path, mode, other), EACCES);
        EXPECT_FALSE(other);
    }
    std::size_t written = 0;
    ASSERT_EQ(held->write("abc", 3, written), 0);
    // Closing is enough to release the file: it is read next while held still owns the File
    // object.
    ASSERT_EQ(held->close(), 0);
    EXPECT_EQ(real.readWhole(path), "abc");
    // A file open for reading refuses an exclusive open, which would empty it.
    ASSERT_EQ(real.open(path, OpenMode::Read, other), 0);
    EXPECT_EQ(real.open(path, OpenMode::Exclusive, held), EACCES);
    other.reset();
    // The contents survive, so the refused exclusive open did not empty the file before finding it
    // in use.
    EXPECT_EQ(real.readWhole(path), "abc");
    EXPECT_EQ(real.open(path, OpenMode::CreateNew, other), EEXIST);
}

TEST(Forwarding, ServicesForwardUntilReplacedAndScopesNest) {
    // The half day sets the clock to noon, so today() has a fraction to drop before the date is
    // turned into text.
    const Date fixed{DateSerial(2026, 12, 21).serial + 0.5};
    testing::ScopedPlatform outer;
    outer->setClock(fixed);
    outer->setEnvironment("QM47_PRUEBA", Text(L"fuera"));
    {
        testing::ScopedPlatform inner;
        // The inner scope has no clock or variable of its own yet, so both answers come from the
        // outer one.
        EXPECT_EQ(CStr(Variant(sys::today())), L"21/12/2026");
        EXPECT_EQ(platform().environment("QM47_PRUEBA"), Text(L"fuera"));
        // Setting nullopt hides the outer value, so the variable reads as unset here instead of
        // being looked up further out.
        inner->setEnvironment("QM47_PRUEBA", std::nullopt);
        EXPECT_EQ(platform().environment("QM47_PRUEBA"), std::nullopt);
        EXPECT_EQ(&platform(), &inner.platform());
        EXPECT_EQ(&inner->base(), &outer.platform());
    }
    EXPECT_EQ(platform().environment("QM47_PRUEBA"), Text(L"fuera"));
    EXPECT_EQ(platform().environment("PATH"), realPlatform().environment("PATH"));
    EXPECT_EQ(&platform(), &outer.platform());
}

TEST(Forwarding, FoldersFollowTheirSettings) {
    testing::ScratchDir dir;
    testing::ScopedPlatform p;
    // Neither level of this path exists yet, so printDirectory has to create both.
    p->setEnvironment("QM47_PRINT_DIR", dir.file(L"impresión/listados"));
    p->setEnvironment("TMPDIR", dir.path());
    EXPECT_EQ(sys::printDirectory(), dir.file(L"impresión/listados"));
    EXPECT_TRUE(sys::directoryExists(sys::printDirectory()));  // made on first use
    EXPECT_EQ(sys::tempDirectory(), dir.path());
    p->setEnvironment("QM47_WINDOWS_DIR", Text());
    p->setEnvironment("XDG_CONFIG_HOME", dir.file(L"config"));
    EXPECT_EQ(sys::windowsDirectory(), dir.file(L"config/qm47/windows"));
}

TEST(Forwarding, NoPrinterInstalled) {
    testing::ScopedPlatform p;
    // With an empty list, listing the printers is no error, but asking for the current one raises.
    p->setPrinters({});
    EXPECT_TRUE(ui::Printers().empty());
    EXPECT_EQ(errorOf([] { ui::currentPrinter(); }), err::NoDefaultPrinter);
    EXPECT_EQ(ui::SetBkMode(0x1234, ui::printer::BkOpaque), 0);
}

}  // namespace
}  // namespace qm
