/*
 * Checks the printer settings, the choice of the current printer, the building of documents and
 * the files FilePrintSink writes. Tests of documents print through a Printer and look at what
 * reached the recording sink the fixture installs, or at the document still open. Tests of the
 * file sink call a FilePrintSink of their own directly, so the recording sink plays no part there.
 * One of them forks processes that compete for the same file names.
 */
#include "platform/ui/printer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/testing.h"
#include "platform/automation/error.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"

namespace qm::ui {
namespace {

// platform_ is declared after recording_ and so is destroyed first, while the recording sink still
// exists.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override { platform_->setPrintSink(recording_); }
    std::shared_ptr<RecordingPrintSink> recording_ = std::make_shared<RecordingPrintSink>();
    qm::testing::ScopedPlatform platform_;
};

TEST_F(PrinterTest, TheSettingNamesThePrintersAndTheirFonts) {
    // Blanks around names and fonts are trimmed, and the blank entry between the two semicolons
    // gives no printer: two remain of three entries.
    auto printers = printersFromSetting(L" Laser : Arial , Courier ; ; Matricial ");
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_EQ(printers[0]->DeviceName(), L"Laser");
    EXPECT_EQ(printers[0]->fonts(), (std::vector<Text>{L"Arial", L"Courier"}));
    EXPECT_EQ(printers[1]->DeviceName(), L"Matricial");
    EXPECT_EQ(printers[1]->fonts(), standardPrinterFonts());
    EXPECT_NE(printers[0]->hDC(), printers[1]->hDC());

    EXPECT_TRUE(printersFromSetting(L" ; ").empty());
}

TEST_F(PrinterTest, NoPrinterInstalled) {
    // A setting not set: one default printer; set but naming none: no printer at all.
    PrinterList unset([] { return std::optional<Text>(); });
    ASSERT_EQ(unset.all().size(), 1u);
    EXPECT_FALSE(unset.current()->DeviceName().empty());
    PrinterList none([] { return std::optional<Text>(L" ; "); });
    EXPECT_TRUE(none.all().empty());
    EXPECT_EQ(none.current(), nullptr);

    platform_->setPrinters({});
    EXPECT_TRUE(Printers().empty());
    EXPECT_EQ(qm::testing::errorOf([] { currentPrinter(); }), err::NoDefaultPrinter);
    // One may still be chosen.
    auto p = std::make_shared<Printer>(L"P", std::vector<Text>{});
    // The list stays empty; only the current printer changes.
    setCurrentPrinter(p);
    EXPECT_EQ(&currentPrinter(), p.get());
}

TEST_F(PrinterTest, TheCurrentPrinterIsTheFirstUntilAnotherIsChosen) {
    auto a = std::make_shared<Printer>(L"A", std::vector<Text>{});
    auto b = std::make_shared<Printer>(L"B", std::vector<Text>{});
    platform_->setPrinters({a, b});
    EXPECT_EQ(Printers().size(), 2u);
    EXPECT_EQ(&currentPrinter(), a.get());
    setCurrentPrinter(b);
    EXPECT_EQ(&currentPrinter(), b.get());
    // A null printer is refused before it reaches the list, so b stays current.
    EXPECT_THROW(setCurrentPrinter(nullptr), AutomationError);
}

TEST_F(PrinterTest, AFontThePrinterLacksGivesItsFirstFont) {
    Printer p(L"P", {L"Arial", L"Courier New"});
    // The match ignores case but FontName gives the printer's own spelling.
    p.setFontName(L"courier new");
    EXPECT_EQ(p.FontName(), L"Courier New");
    // Names match as a whole: "Courier" is not taken for "Courier New", and the font falls back to
    // Arial, the first.
    p.setFontName(L"Courier");
    EXPECT_EQ(p.FontName(), L"Arial");
    EXPECT_TRUE(p.hasFont(L"ARIAL"));
    EXPECT_FALSE(p.hasFont(L"Courier"));
}

TEST_F(PrinterTest, RefusedPropertyValues) {
    Printer p(L"P", {});
    // 0 and -1 miss the lower bound, which is exclusive; 5000 is above the upper one of 2160.
    for (double size : {0.0, -1.0, 5000.0}) {
        try {
            p.setFontSize(size);
            ADD_FAILURE() << size;
        } catch (const AutomationError& e) { EXPECT_EQ(e.number(), err::InvalidPropertyValue); }
    }
    EXPECT_THROW(p.setOrientation(3), AutomationError);
    EXPECT_THROW(p.setScaleMode(9), AutomationError);
    // The refused sizes left the initial 10 in place.
    EXPECT_EQ(p.FontSize(), 10);
    p.setOrientation(printer::Landscape);
    EXPECT_GT(p.Width(), p.Height());
}

TEST_F(PrinterTest, ADocumentStaysOpenUntilEndedAndKeepsItsPages) {
    auto p = std::make_shared<Printer>(L"P", std::vector<Text>{});
    // Bold is switched between two lines of one page to show that it is recorded with each line
    // and not with the page or the document.
    p->setFontBold(true);
    p->Print(L"uno");
    p->setFontBold(false);
    p->Print(L"dos");
    p->NewPage();
    p->Print(L"tres");
    EXPECT_TRUE(p->documentOpen());
    // The sink hears nothing until EndDoc, not even when a page is finished.
    EXPECT_TRUE(recording_->documents().empty());
    p->EndDoc();
    EXPECT_FALSE(p->documentOpen());
    p->EndDoc();  // nothing open: nothing more is printed
    ASSERT_EQ(recording_->documents().size(), 1u);
    const PrintedDocument& doc = recording_->documents()[0];
    EXPECT_EQ(doc.deviceName, L"P");
    ASSERT_EQ(doc.pages.size(), 2u);
    ASSERT_EQ(doc.pages[0].lines.size(), 2u);
    EXPECT_TRUE(doc.pages[0].lines[0].bold);
    EXPECT_FALSE(doc.pages[0].lines[1].bold);
    EXPECT_EQ(doc.pages[1].lines.at(0).text, L"tres");
}

TEST_F(PrinterTest, AFullPageContinuesOnTheNext) {
    Printer p(L"P", {});
    p.setFontSize(72);  // lines of 72 pt with their spacing: an A4 page holds 9 of them
    // A line takes 72 * 20 * 1.2 = 1728 twips. Nine take 15552 of the 16838; a tenth would reach
    // 17280, so "linea 9", counted from 0, opens the second page.
    for (int i = 0; i < 10; ++i) p.Print(L"linea " + std::to_wstring(i));
    ASSERT_EQ(p.openDocument().pages.size(), 2u);
    EXPECT_EQ(p.openDocument().pages[0].lines.size(), 9u);
    EXPECT_EQ(p.openDocument().pages[1].lines.at(0).text, L"linea 9");
    p.KillDoc();
}

TEST_F(PrinterTest, AnAbortedDocumentPrintsNothing) {
    Printer p(L"P", {});
    p.Print(L"x");
    p.KillDoc();
    EXPECT_FALSE(p.documentOpen());
    // Printing after KillDoc opens a new document. That "y" is the first line of its first page
    // shows that nothing of "x" was carried over.
    p.Print(L"y");
    p.EndDoc();
    ASSERT_EQ(recording_->documents().size(), 1u);
    EXPECT_EQ(recording_->documents()[0].pages.at(0).lines.at(0).text, L"y");
}

TEST_F(PrinterTest, BackgroundModeOfADeviceContext) {
    auto p = std::make_shared<Printer>(L"P", std::vector<Text>{});
    platform_->setPrinters({p});
    EXPECT_EQ(p->backgroundMode(), printer::BkOpaque);
    EXPECT_EQ(SetBkMode(p->hDC(), printer::BkTransparent), printer::BkOpaque);
    EXPECT_EQ(p->backgroundMode(), printer::BkTransparent);
    // Handles are 4 apart, so the next number belongs to no printer and the call returns 0.
    EXPECT_EQ(SetBkMode(p->hDC() + 1, printer::BkOpaque), 0);
    // Here the handle is right and the mode is not; the last check shows that neither refused call
    // changed the mode.
    EXPECT_EQ(SetBkMode(p->hDC(), 7), 0);
    EXPECT_EQ(p->backgroundMode(), printer::BkTransparent);
}

TEST_F(PrinterTest, TheFileSinkWritesOneFilePerDocument) {
    FilePrintSink sink;
    PrintedDocument doc;
    doc.deviceName = L"\\\\servidor\\láser 1";
    doc.pages = {PrintedPage{{PrintedLine{L"página 1"}}}, PrintedPage{{PrintedLine{L"página 2"}}}};
    sink.documentEnded(doc);
    // Copied, since lastFile() returns a reference to a text the next document replaces.
    Text first = sink.lastFile();
    sink.documentEnded(doc);
    Text second = sink.lastFile();
    EXPECT_NE(first, second);
    // Backslashes, the blank and the accented letter each become "_"; the final 1 is the first
    // number of a new sink.
    EXPECT_EQ(first, sys::joinPath(sys::printDirectory(), L"__servidor_l_ser_1_1.txt"));
    // Two pages of one line each make three lines, with the form feed between them.
    EXPECT_EQ(sys::readTextLines(second), (std::vector<Text>{L"página 1", L"\f", L"página 2"}));
}

// Printers of several processes write to one print folder at once: every document is kept.
TEST_F(PrinterTest, PrintersOfSeveralProcessesKeepEveryDocument) {
    qm::testing::ScratchDir dir;
    // Set before the fork, so that all the children write to the same scratch folder.
    platform_->setEnvironment("QM47_PRINT_DIR", dir.path());
    constexpr int kProcesses = 4, kDocuments = 60;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each child has its own sink, which starts at number 1 and knows nothing of the
            // others: all four try Laser_1.txt first, and only the creation of the file decides
            // who gets a number.
            FilePrintSink sink;
            bool ok = true;
            for (int d = 0; d < kDocuments && ok; ++d) {
                PrintedDocument doc;
                doc.deviceName = L"Laser";
                doc.pages = {
                    PrintedPage{{PrintedLine{L"proceso " + std::to_wstring(p) + L" documento " + std::to_wstring(d)}}}};
                // An exception must not leave this block: the child would unwind into the test
                // runner it copied from the parent. It is turned into exit status 1, which the
                // parent checks.
                try {
                    sink.documentEnded(doc);
                } catch (...) { ok = false; }
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    // Every child must have ended before the folder is counted.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Each document has one line, different from all others. 4 * 60 = 240 files show that no name
    // was given twice, and 240 different lines that no document was lost or overwritten.
    std::set<Text> documents;
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(sys::nativePath(dir.path()))) {
        ++files;
        for (const Text& line : sys::readTextLines(codepage::fromUtf8(e.path().string()))) documents.insert(line);
    }
    EXPECT_EQ(files, static_cast<std::size_t>(kProcesses * kDocuments));
    EXPECT_EQ(documents.size(), static_cast<std::size_t>(kProcesses * kDocuments));
}

// The sink goes on from its last number instead of looking again from 1.
TEST_F(PrinterTest, TheFileSinkGoesOnFromItsLastNumber) {
    qm::testing::ScratchDir dir;
    platform_->setEnvironment("QM47_PRINT_DIR", dir.path());
    FilePrintSink sink;
    PrintedDocument doc;
    doc.deviceName = L"Laser";
    doc.pages = {PrintedPage{{PrintedLine{L"línea"}}}};
    // Counts the file operations of all kinds that writing one document takes, as the difference
    // of the platform's counters before and after.
    auto callsOfOne = [&] {
        int before = 0, after = 0;
        for (std::size_t op = 0; op < kFileOpCount; ++op) before += platform_->calls(static_cast<FileOp>(op));
        sink.documentEnded(doc);
        for (std::size_t op = 0; op < kFileOpCount; ++op) after += platform_->calls(static_cast<FileOp>(op));
        return after - before;
    };
    // The comma operator drops the first count, taken while the sink had no number yet, and keeps
    // the second as the measure.
    const int second = (callsOfOne(), callsOfOne());
    for (int i = 0; i < 40; ++i) sink.documentEnded(doc);
    // With 42 files in the folder the cost is still that of the second document; a search from 1
    // would have to pass over all of them.
    EXPECT_EQ(callsOfOne(), second);
    // 2 documents measured, 40 in the loop and 1 more measured make 43.
    EXPECT_EQ(sink.lastFile(), sys::joinPath(dir.path(), L"Laser_43.txt"));
}

}  // namespace
}  // namespace qm::ui
