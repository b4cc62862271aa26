/*
 * Prints lines on made-up printers with chosen font lists and inspects what reached the page, the
 * sink and the desktop. Lines can be read from the open document before it is ended; after EndDoc
 * they are found in the sink. The cases cover the preferred font, the fallback font, output to a
 * real file and a refused setting.
 */
#include "conversions/line_print.h"

#include <gtest/gtest.h>

#include "conversions/test_util.h"
#include "platform/system/files.h"
#include "platform/ui/printer.h"

namespace qm::conv {
namespace {

class ImprimirCadenaTest : public ::testing::Test {
protected:
    void SetUp() override { desktop_.platform().setPrintSink(recording_); }
    // Some tests leave their document open on purpose. It is discarded here, while desktop_ still
    // exists, because members are destroyed only after TearDown.
    void TearDown() override { ui::currentPrinter().KillDoc(); }
    void setPrinters(std::vector<ui::PrinterRef> printers) { desktop_.platform().setPrinters(std::move(printers)); }
    // The fixture keeps its own reference so that tests can read the finished documents the sink
    // has received.
    std::shared_ptr<ui::RecordingPrintSink> recording_ = std::make_shared<ui::RecordingPrintSink>();
    testing::ScopedDesktop desktop_;
};

TEST_F(ImprimirCadenaTest, PrintsInCourierNewWithATransparentBackground) {
    setPrinters({std::make_shared<ui::Printer>(L"Laser", std::vector<Text>{L"Arial", L"Courier New"})});
    ui::Printer& printer = ui::currentPrinter();
    ImprimirCadena(true, L"TITULO", 12);
    // A second call with other settings shows that each line carries the font size and boldness of
    // its own call.
    ImprimirCadena(false, L"", 10);
    EXPECT_EQ(printer.ScaleMode(), ui::printer::ScaleTwips);
    EXPECT_EQ(printer.backgroundMode(), ui::printer::BkTransparent);
    ASSERT_TRUE(printer.documentOpen());
    const auto& lines = printer.openDocument().pages.at(0).lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, L"TITULO");
    // The code asks for "Courier new"; the line bears the name as spelled in the printer's font
    // list.
    EXPECT_EQ(lines[0].fontName, L"Courier New");
    EXPECT_EQ(lines[0].fontSize, 12);
    EXPECT_TRUE(lines[0].bold);
    EXPECT_TRUE(lines[0].fontTransparent);
    EXPECT_EQ(lines[0].backgroundMode, ui::printer::BkTransparent);
    EXPECT_EQ(lines[1].text, L"");  // an empty text is an empty line
    EXPECT_FALSE(lines[1].bold);
    EXPECT_EQ(lines[1].fontSize, 10);
    EXPECT_TRUE(recording_->documents().empty());  // the caller ends the document
    EXPECT_TRUE(desktop_->boxes().empty());
}

TEST_F(ImprimirCadenaTest, FallsBackToCourierWhenThePrinterLacksCourierNew) {
    setPrinters({std::make_shared<ui::Printer>(L"Matricial", std::vector<Text>{L"Roman", L"Courier"})});
    ImprimirCadena(false, L"LINEA 1", 9);
    ImprimirCadena(true, L"LINEA 2", 9);
    ui::currentPrinter().EndDoc();
    ASSERT_EQ(recording_->documents().size(), 1u);
    const auto& lines = recording_->documents()[0].pages.at(0).lines;
    ASSERT_EQ(lines.size(), 2u);
    // Both lines are checked because each call asks for "Courier new" again and has to fall back
    // again. The size must survive the change of font name.
    for (const auto& line : lines) {
        EXPECT_EQ(line.fontName, L"Courier");
        EXPECT_EQ(line.fontSize, 9);
    }
    EXPECT_TRUE(lines[1].bold);
}

TEST_F(ImprimirCadenaTest, AnEndedDocumentGoesToItsFileInThePrintFolder) {
    // Replaces the recording sink from SetUp; it has to be in place before EndDoc hands the
    // document over.
    desktop_.platform().setPrintSink(std::make_shared<ui::FilePrintSink>());
    setPrinters({std::make_shared<ui::Printer>(L"Sin Courier New", std::vector<Text>{L"Arial", L"Courier"})});
    ImprimirCadena(true, L"LISTADO DE DECLARACIONES", 10);
    ImprimirCadena(false, L"   1. AÑO 2023", 10);
    ui::Printer& printer = ui::currentPrinter();
    EXPECT_EQ(printer.openDocument().pages.at(0).lines.at(0).fontName, L"Courier");
    printer.EndDoc();
    EXPECT_FALSE(printer.documentOpen());
    // The cast holds because this test installed a FilePrintSink itself.
    auto& sink = static_cast<ui::FilePrintSink&>(ui::printSink());
    ASSERT_FALSE(sink.lastFile().empty());
    // Searching backwards from position 0 can match only at the start, so this tests that the path
    // begins with the print folder.
    EXPECT_EQ(sink.lastFile().rfind(sys::printDirectory(), 0), 0u);
    // The leading blanks and the "Ñ" must come through writing and reading unchanged.
    EXPECT_EQ(sys::readTextLines(sink.lastFile()), (std::vector<Text>{L"LISTADO DE DECLARACIONES", L"   1. AÑO 2023"}));
}

TEST_F(ImprimirCadenaTest, AStepThePrinterRefusesIsPassedOver) {
    setPrinters({std::make_shared<ui::Printer>(L"Laser", std::vector<Text>{})});
    ui::Printer& printer = ui::currentPrinter();
    ImprimirCadena(false, L"X", 0);  // a size the printer refuses is passed over
    ASSERT_TRUE(printer.documentOpen());
    // Only the text is checked, not the font or size: the point is that the line is printed at
    // all.
    EXPECT_EQ(printer.openDocument().pages.at(0).lines.at(0).text, L"X");
    EXPECT_TRUE(desktop_->boxes().empty());
}

}  // namespace
}  // namespace qm::conv
