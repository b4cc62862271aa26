/*
 * Exercises the platform's file, clock, folder and printer services through platform(), which a
 * ScopedPlatform replaces for the length of its scope with a forwarding one that counts calls and
 * answers chosen errno values. Whole-file writes are judged by what they leave in a scratch
 * folder: the bytes of the target and the exact list of names beside it. Where the system itself
 * must answer, as for locks, killed writers and names holding NUL, the tests call realPlatform()
 * directly. An injected fault could also hit the reads that check the outcome, so the loops over
 * faults clear it first.
 */
#include "platform/platform.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "platform/automation/error.h"
#include "platform/dao/dao.h"
#include "platform/system/clock.h"
#include "platform/system/codepage.h"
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
    // Directory iteration has no specified order; without the sort, comparing with a fixed list
    // would depend on the file system.
    std::sort(names.begin(), names.end());
    return names;
}

// Each test starts with datos.txt holding "antiguo" and a line end. SetUp runs once the members
// are built, so that first write already goes through `p` and is in its counts.
class WriteWhole : public ::testing::Test {
protected:
    void SetUp() override { platform().writeWhole(file, "antiguo\r\n"); }

    testing::ScratchDir dir;
    // Must stay declared after `dir`, whose path its initializer uses: members are built in order
    // of declaration.
    Text file = dir.file(L"datos.txt");
    testing::ScopedPlatform p;
};

TEST_F(WriteWhole, ReplacesTheFileFlushingItAndItsFolder) {
    p->clearFaults();
    // The counts are compared as differences from here, because SetUp has already written through
    // the same platform.
    const int before[] = {p->calls(FileOp::Sync), p->calls(FileOp::Rename), p->calls(FileOp::SyncFolder)};
    platform().writeWhole(file, "nuevo\r\n");
    EXPECT_EQ(platform().readWhole(file), "nuevo\r\n");
    EXPECT_EQ(p->calls(FileOp::Sync), before[0] + 1);
    EXPECT_EQ(p->calls(FileOp::Rename), before[1] + 1);
    EXPECT_EQ(p->calls(FileOp::SyncFolder), before[2] + 1);
    // The exact list, not just the presence of the file, is what shows that no temporary was left.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"datos.txt"});
    // A new file gets the usual permissions of one, not those of a private temporary file.
    mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(sys::nativePath(file).c_str(), &st), 0);
    // With a umask of 022 this expects 0666 & ~022 = 0644. The umask can only be read by setting
    // it, hence the pair of calls above, the second of which puts it back.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(WriteWhole, AFailedStepLeavesTheOldFileAndNoTemporaryOne) {
    struct Case {
        FileOp op;
        int error;
        int32_t expected;
    };
    // The expected error depends on the errno value as well as the step: ENOSPC and EDQUOT mean a
    // full disk wherever they come from, while EACCES on opening keeps an error of its own.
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
        // The fault has to go before the file is read back: readWhole uses the same platform, and
        // a failing Open would stop it too.
        p->clearFaults();
        EXPECT_EQ(platform().readWhole(file), "antiguo\r\n");
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"datos.txt"});
    }
}

TEST_F(WriteWhole, AFullDiskPartWayThroughIsErrorSixtyOne) {
    p->failWritesAfter(10, ENOSPC);
    const int writes = p->calls(FileOp::Write);
    // In Windows-1252 the line takes 34 bytes, and 36 with its CR LF. Ten are accepted, so the
    // writer has to go on after a short write and meets ENOSPC on the rest.
    EXPECT_EQ(errorOf([&] { sys::writeTextFile(file, {L"una línea más larga que diez bytes"}); }), err::DiskFull);
    EXPECT_EQ(p->calls(FileOp::Write), writes + 2);  // ten bytes, then the disk is full
    p->clearFaults();
    // The line end closes the one line and starts no second, empty one, so a single element is
    // expected.
    EXPECT_EQ(sys::readTextLines(file), std::vector<Text>{L"antiguo"});
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"datos.txt"});
    EXPECT_EQ(errorDescription(err::DiskFull), L"Disco lleno");
}

// The folder is flushed after the rename, so this failure comes too late to keep the old bytes: a
// caller that gets this error must not take it that the file is unchanged.
TEST_F(WriteWhole, AFolderThatCannotBeFlushedIsReportedWithTheNewFileInPlace) {
    p->failCalls(FileOp::SyncFolder, EIO);
    EXPECT_EQ(errorOf([&] { platform().writeWhole(file, "nuevo"); }), err::PathFileAccess);
    p->clearFaults();
    EXPECT_EQ(platform().readWhole(file), "nuevo");
}

TEST_F(WriteWhole, TakenTemporaryNamesAreSkippedAndAMissingFolderIs76) {
    // The first two names tried are taken: the third one serves.
    const int opens = p->calls(FileOp::Open);
    p->failCalls(FileOp::Open, EEXIST, 0, 2);
    platform().writeWhole(file, "nuevo");
    // EEXIST on opening moves the writer on to another name instead of ending the write: two
    // refused opens and one that works make three.
    EXPECT_EQ(p->calls(FileOp::Open), opens + 3);
    EXPECT_EQ(platform().readWhole(file), "nuevo");
    // A missing folder is not a taken name: it raises at once as a path error.
    EXPECT_EQ(errorOf([&] { platform().writeWhole(dir.file(L"no/hay.txt"), "x"); }), err::PathNotFound);
}

TEST_F(WriteWhole, AFullDiskIsErrorSixtyOneAtEveryStep) {
    for (FileOp op :
         {FileOp::Open, FileOp::Write, FileOp::Sync, FileOp::Close, FileOp::Link, FileOp::Rename, FileOp::SyncFolder}) {
        for (int error : {ENOSPC, EDQUOT}) {
            SCOPED_TRACE(fileOpName(op) + std::string(" ") + std::to_string(error));
            p->clearFaults();
            p->failCalls(op, error);
            EXPECT_EQ(errorOf([&] { platform().writeWhole(file, "nuevo"); }), err::DiskFull);
            p->clearFaults();
            // After a failed SyncFolder the file already holds "nuevo", so the old content is
            // written again for the next case. This also shows that a failure does not hinder the
            // following write.
            platform().writeWhole(file, "antiguo\r\n");
            EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"datos.txt"});
        }
    }
}

TEST_F(WriteWhole, KeepsTheOldFilesPermissionsAndWritesThroughALink) {
    const std::string native = sys::nativePath(file);
    // Modes narrower and wider than the usual 0644, so a replacement that merely took the default
    // permissions would be noticed.
    for (mode_t mode : {0600, 0640, 0755}) {
        ASSERT_EQ(::chmod(native.c_str(), mode), 0);
        platform().writeWhole(file, "privado");
        struct stat st {};
        ASSERT_EQ(::stat(native.c_str(), &st), 0);
        // The mask 07777 takes in the setuid, setgid and sticky bits too, so none of them may
        // appear on the new file.
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(st.st_uid, ::getuid());
    }
    // A link beside it, and one to that link from another folder: both stay links, and the file
    // they lead to gets the bytes.
    std::filesystem::create_directory(sys::nativePath(dir.file(L"otra")));
    ASSERT_EQ(::symlink("datos.txt", sys::nativePath(dir.file(L"enlace")).c_str()), 0);
    // A relative link is resolved from the folder that holds it: otra/enlace2 leads to enlace, and
    // that one to datos.txt, both in the scratch folder.
    ASSERT_EQ(::symlink("../enlace", sys::nativePath(dir.file(L"otra/enlace2")).c_str()), 0);
    for (const wchar_t* name : {L"enlace", L"otra/enlace2"}) {
        // The content differs for each link, so the second pass cannot succeed on the bytes the
        // first one wrote.
        const std::string content = "por " + sys::nativePath(name);
        platform().writeWhole(dir.file(name), content);
        EXPECT_TRUE(std::filesystem::is_symlink(sys::nativePath(dir.file(name))));
        EXPECT_EQ(platform().readWhole(file), content);
    }
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"datos.txt", "enlace", "otra"}));
    // A link that leads round in a circle is refused.
    ASSERT_EQ(::symlink("ciclo", sys::nativePath(dir.file(L"ciclo")).c_str()), 0);
    // The link names itself, so following it would never reach a file; the write has to give up
    // with an error.
    EXPECT_EQ(errorOf([&] { platform().writeWhole(dir.file(L"ciclo"), "x"); }), err::PathFileAccess);
}

// Writers killed part-way through leave nothing that piles up: an anonymous temporary goes with
// its writer, and the next write removes the named temporaries they left.
TEST_F(WriteWhole, TemporariesOfKilledWritersDoNotPileUp) {
    // Eight MiB make a write long enough for the kill, 30 ms after the fork, to have a good chance
    // of landing in the middle of one.
    const std::string big(8 << 20, 'k');
    for (int kill = 0; kill < 6; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot return into the test framework or run
            // the fixture's destructors, which would act on the parent's scratch folder.
            for (;;) realPlatform().writeWhole(file, big);
        }
        ::usleep(30000);
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it is dead, with its files closed by the system, before
        // another writer starts or the folder is examined.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
    }
    platform().writeWhole(file, "siguiente");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"datos.txt"});
    // Left by killed writers of this file; another file's temporary, a name that is no temporary
    // and one a live writer holds stay.
    for (const char* name :
         {"datos.txt.tmp1a2b", "datos.txt.tmpffffffff", "otro.txt.tmp12", "datos.txt.tmpzz", "datos.txt.tmp77"})
        std::ofstream(sys::nativePath(dir.file(codepage::fromUtf8(name)))) << "resto";
    // Must stay open across the next write: datos.txt.tmp77 has the form of a temporary of this
    // file, and only being in use spares it.
    std::unique_ptr<File> held;
    ASSERT_EQ(realPlatform().open(dir.file(L"datos.txt.tmp77"), OpenMode::Read, held), 0);
    platform().writeWhole(file, "final");
    EXPECT_EQ(platform().readWhole(file), "final");
    // Of the five, tmp1a2b and tmpffffffff are gone. The suffix zz is not hexadecimal,
    // otro.txt.tmp12 belongs to another target and tmp77 is held open.
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"datos.txt", "datos.txt.tmp77", "datos.txt.tmpzz", "otro.txt.tmp12"}));
}

TEST(Files, ANameHoldingNulIsRefusedNeverCutShort) {
    testing::ScratchDir dir;
    testing::ScopedPlatform p;
    const Text cut = dir.file(L"datos.txt");
    // The NUL is added as a one-character Text because a literal would end at it. A C call given
    // this name would stop there and act on datos.txt, which exists, so a cut name would show.
    const Text bad = cut + Text(1, L'\0') + L".bak";
    platform().writeWhole(cut, "antiguo");
    const std::function<void()> raising[] = {
        [&] { platform().readWhole(bad); },
        [&] { platform().writeWhole(bad, "x"); },
        [&] {
            uint64_t n = 1;
            platform().writeWholeNew([&](uint64_t) { return bad; }, n, "x");
        },
        [&] { sys::readTextLines(bad); },
        [&] { sys::TextLineReader reader(bad); },
        [&] { sys::writeTextFile(bad, {L"x"}); },
        [&] { sys::checkFileName(bad); },
    };
    for (const auto& call : raising) EXPECT_EQ(errorOf(call), err::BadFileName);
    // The queries answer false instead of raising. A name cut at the NUL would give true, since
    // datos.txt and the folder both exist.
    EXPECT_FALSE(sys::fileExists(bad));
    EXPECT_FALSE(sys::directoryExists(dir.path() + Text(1, L'\0')));
    // The primitives answer EINVAL.
    Platform& real = realPlatform();
    FileInfo info;
    std::unique_ptr<File> f;
    Text target;
    std::vector<Text> names;
    EXPECT_EQ(real.stat(bad, info), EINVAL);
    for (OpenMode mode : {OpenMode::Read, OpenMode::Write, OpenMode::CreateNew, OpenMode::Exclusive})
        EXPECT_EQ(real.open(bad, mode, f), EINVAL);
    // An anonymous file is opened by its folder, so here the NUL goes into the folder's path.
    EXPECT_EQ(real.open(dir.path() + Text(1, L'\0'), OpenMode::Anonymous, f), EINVAL);
    EXPECT_EQ(real.rename(cut, bad), EINVAL);
    EXPECT_EQ(real.renameNew(cut, bad), EINVAL);
    EXPECT_EQ(real.remove(bad), EINVAL);
    EXPECT_EQ(real.makeFolder(bad), EINVAL);
    EXPECT_EQ(real.syncFolder(dir.path() + Text(1, L'\0')), EINVAL);
    EXPECT_EQ(real.readLink(bad, target), EINVAL);
    EXPECT_EQ(real.listFolder(dir.path() + Text(1, L'\0') + L"x", names), EINVAL);
    ASSERT_EQ(real.open(cut, OpenMode::Read, f), 0);
    EXPECT_EQ(f->link(bad), EINVAL);
    f.reset();
    // Opening for writing, renaming or removing under the cut name would have emptied, moved or
    // deleted this file; its bytes show that none of them reached it.
    EXPECT_EQ(real.readWhole(cut), "antiguo");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"datos.txt"});
    // A database named so is no database cut short at the NUL.
    const Text base = dir.file(L"datos.mdb");
    dao::createDatabaseFromSql("CREATE TABLE T (A TEXT);", base);
    EXPECT_EQ(errorOf([&] { dao::OpenDatabase(base + Text(1, L'\0') + L".bak"); }), err::BadFileName);
    EXPECT_TRUE(dao::OpenDatabase(base));
}

TEST(Files, ANewFileTakesTheFirstFreeNameAtomically) {
    testing::ScratchDir dir;
    testing::ScopedPlatform p;
    auto nameOf = [&](uint64_t n) { return dir.file(L"doc_" + std::to_wstring(n) + L".txt"); };
    std::ofstream(sys::nativePath(nameOf(2))) << "ajeno";
    ASSERT_EQ(::symlink("doc_9.txt", sys::nativePath(nameOf(3)).c_str()), 0);  // dangling: taken all the same
    // `n` is both the first number to try and, afterwards, the one following the number used. From
    // 1 it takes doc_1 and becomes 2; then 2 and 3 are taken, so doc_4 is written and it becomes
    // 5.
    uint64_t n = 1;
    EXPECT_EQ(platform().writeWholeNew(nameOf, n, "uno"), nameOf(1));
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(platform().writeWholeNew(nameOf, n, "cuatro"), nameOf(4));
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(platform().readWhole(nameOf(2)), "ajeno");
    EXPECT_EQ(platform().readWhole(nameOf(4)), "cuatro");
    // Following the dangling link would have created doc_9.txt.
    EXPECT_FALSE(sys::fileExists(dir.file(L"doc_9.txt")));
    p->failCalls(FileOp::Rename, EACCES);
    // Only a taken name leads on to the next number; any other failure is raised, and neither
    // doc_5.txt nor a temporary remains.
    EXPECT_EQ(errorOf([&] { platform().writeWholeNew(nameOf, n, "cinco"); }), err::PathFileAccess);
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"doc_1.txt", "doc_2.txt", "doc_3.txt", "doc_4.txt"}));
}

TEST(Files, ReadWholeOfWhatIsNoFileOrCannotBeRead) {
    testing::ScratchDir dir;
    testing::ScopedPlatform p;
    EXPECT_EQ(errorOf([&] { platform().readWhole(dir.file(L"falta.txt")); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { platform().readWhole(dir.path()); }), err::PathFileAccess);
    platform().writeWhole(dir.file(L"a.txt"), std::string(300000, 'a'));
    EXPECT_EQ(platform().readWhole(dir.file(L"a.txt")).size(), 300000u);
    // An error in the middle of reading must raise, not return the part already read as if it were
    // the whole file.
    p->failCalls(FileOp::Read, EIO, 1);
    EXPECT_EQ(errorOf([&] { platform().readWhole(dir.file(L"a.txt")); }), err::PathFileAccess);
}

TEST(Files, AnExclusiveOpenRefusesEveryOtherUntilClosed) {
    testing::ScratchDir dir;
    const Text path = dir.file(L"único.txt");
    Platform& real = realPlatform();
    std::unique_ptr<File> held, other;
    ASSERT_EQ(real.open(path, OpenMode::Exclusive, held), 0);
    for (OpenMode mode : {OpenMode::Read, OpenMode::Write, OpenMode::Exclusive}) {
        EXPECT_EQ(real.open(path, mode, other), EACCES);
        EXPECT_FALSE(other);
    }
    std::size_t written = 0;
    ASSERT_EQ(held->write("abc", 3, written), 0);
    // Closing is what lets others in again: the same path that was refused above can be read
    // straight after.
    ASSERT_EQ(held->close(), 0);
    EXPECT_EQ(real.readWhole(path), "abc");
    // A file open for reading refuses an exclusive open, which would empty it.
    ASSERT_EQ(real.open(path, OpenMode::Read, other), 0);
    EXPECT_EQ(real.open(path, OpenMode::Exclusive, held), EACCES);
    other.reset();
    // The refused exclusive open must not have emptied the file, so the lock has to be gained
    // before anything is cut.
    EXPECT_EQ(real.readWhole(path), "abc");
    EXPECT_EQ(real.open(path, OpenMode::CreateNew, other), EEXIST);
}

TEST(Forwarding, ServicesForwardUntilReplacedAndScopesNest) {
    // Noon, so that today() has a fraction to drop: with it the text below would carry a time as
    // well.
    const Date fixed{DateSerial(2026, 12, 21).serial + 0.5};
    testing::ScopedPlatform outer;
    outer->setClock(fixed);
    outer->setEnvironment("QM47_PRUEBA", Text(L"fuera"));
    {
        testing::ScopedPlatform inner;
        EXPECT_EQ(CStr(Variant(sys::today())), L"21/12/2026");
        EXPECT_EQ(platform().environment("QM47_PRUEBA"), Text(L"fuera"));
        // Setting nullopt hides the variable, which differs from leaving it alone: an untouched
        // one is still looked up in the outer scope.
        inner->setEnvironment("QM47_PRUEBA", std::nullopt);
        EXPECT_EQ(platform().environment("QM47_PRUEBA"), std::nullopt);
        EXPECT_EQ(&platform(), &inner.platform());
        EXPECT_EQ(&inner->base(), &outer.platform());
    }
    // The inner scope's change went with it; the outer value was hidden, not overwritten.
    EXPECT_EQ(platform().environment("QM47_PRUEBA"), Text(L"fuera"));
    EXPECT_EQ(platform().environment("PATH"), realPlatform().environment("PATH"));
    EXPECT_EQ(&platform(), &outer.platform());
}

TEST(Forwarding, FoldersFollowTheirSettings) {
    testing::ScratchDir dir;
    testing::ScopedPlatform p;
    p->setEnvironment("QM47_PRINT_DIR", dir.file(L"impresión/listados"));
    p->setEnvironment("TMPDIR", dir.path());
    EXPECT_EQ(sys::printDirectory(), dir.file(L"impresión/listados"));
    // Neither level of impresión/listados existed before, so parent folders are made too.
    EXPECT_TRUE(sys::directoryExists(sys::printDirectory()));  // made on first use
    EXPECT_EQ(sys::tempDirectory(), dir.path());
    p->setEnvironment("QM47_WINDOWS_DIR", Text());
    p->setEnvironment("XDG_CONFIG_HOME", dir.file(L"config"));
    EXPECT_EQ(sys::windowsDirectory(), dir.file(L"config/qm47/windows"));
}

TEST(Forwarding, NoPrinterInstalled) {
    testing::ScopedPlatform p;
    p->setPrinters({});
    EXPECT_TRUE(ui::Printers().empty());
    EXPECT_EQ(errorOf([] { ui::currentPrinter(); }), err::NoDefaultPrinter);
    // A drawing call with no printer behind it answers 0, the Windows convention for failure, and
    // does not raise.
    EXPECT_EQ(ui::SetBkMode(0x1234, ui::printer::BkOpaque), 0);
}

}  // namespace
}  // namespace qm
