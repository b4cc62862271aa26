#pragma once
// The printer list and the current printer. A printed document is kept as pages of lines with
// the font each was printed in; when it ends it goes to the print sink (by default a text file per
// document in the print folder).
//
// The printer list and the print sink belong to the platform (platform/platform.h); the real one
// reads the list from QM47_PRINTERS: printers separated by ";", each a device name
// optionally followed by ":" and the fonts it has, separated by "," ("Laser:Arial,Courier").
// A printer without a font list has the standard fonts. With QM47_PRINTERS not set there is one
// default printer; set but naming none, no printer is installed. The first font of a printer is
// the one in effect when a font it lacks is asked for.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/system/text.h"

namespace qm::ui {

namespace printer {
inline constexpr int ScaleTwips = 1;                   // ScaleMode
inline constexpr int Portrait = 1, Landscape = 2;      // Orientation
inline constexpr int BkTransparent = 1, BkOpaque = 2;  // background modes of a device context
inline constexpr double kTwipsPerPoint = 20.0;
}  // namespace printer

struct PrintedLine {
    Text text = Text();
    Text fontName = Text();  // the font in effect
    double fontSize = 0;
    bool bold = false;
    bool fontTransparent = false;
    int backgroundMode = printer::BkOpaque;
};

struct PrintedPage {
    std::vector<PrintedLine> lines;
};

struct PrintedDocument {
    Text deviceName;
    int orientation = printer::Portrait;
    std::vector<PrintedPage> pages;
};

// Where ended documents go.
class PrintSink {
public:
    virtual ~PrintSink() = default;
    virtual void documentEnded(const PrintedDocument& document) = 0;
};

// Writes each document as a text file in the print folder (qm::sys::printDirectory()), named after
// the printer and a sequence number; pages are separated by a form-feed line. Each document gets
// a name nothing held before, also when printers of other processes write to the same folder;
// the sink goes on from the number it gave last.
class FilePrintSink : public PrintSink {
public:
    void documentEnded(const PrintedDocument& document) override;
    // The file the last document went to ("" before the first).
    const Text& lastFile() const { return lastFile_; }

private:
    std::mutex mutex_;
    std::map<Text, uint64_t> next_;  // by folder and printer: the number to try first
    Text lastFile_;
};

// Keeps every ended document, for tests.
class RecordingPrintSink : public PrintSink {
public:
    void documentEnded(const PrintedDocument& document) override { documents_.push_back(document); }
    const std::vector<PrintedDocument>& documents() const { return documents_; }
    void clear() { documents_.clear(); }

private:
    std::vector<PrintedDocument> documents_;
};

class Printer {
public:
    Printer(Text deviceName, std::vector<Text> fonts);
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    const Text& DeviceName() const { return deviceName_; }
    const std::vector<Text>& fonts() const { return fonts_; }
    bool hasFont(const Text& name) const;

    int ScaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);  // 0..7, else error 380
    bool FontTransparent() const { return fontTransparent_; }
    void setFontTransparent(bool on) { fontTransparent_ = on; }
    // The font in effect: the one asked for when the printer has it, else its first font.
    const Text& FontName() const { return fontName_; }
    void setFontName(const Text& name);
    double FontSize() const { return fontSize_; }
    void setFontSize(double points);  // above 0 and at most 2160, else error 380
    bool FontBold() const { return fontBold_; }
    void setFontBold(bool on) { fontBold_ = on; }
    int Orientation() const { return orientation_; }
    void setOrientation(int orientation);  // 1 or 2, else error 380; a document records it when it opens
    // Page size in twips (A4, turned with the orientation).
    int32_t Width() const;
    int32_t Height() const;
    // The height in twips of a line in the current font: a page holds as many as fit its height.
    double lineHeight() const;

    // The device context handle (never 0) and its background mode.
    int32_t hDC() const { return hdc_; }
    int backgroundMode() const { return backgroundMode_; }

    // Prints one line into the open document (the first line opens it); a page that is full
    // continues on a new page.
    void Print(const Text& line);
    void NewPage();
    // Ends the open document and hands it to the print sink; nothing happens when none is open.
    void EndDoc();
    // Abandons the open document: nothing is printed.
    void KillDoc();
    bool documentOpen() const { return open_; }
    // The document being printed (empty when none is open).
    const PrintedDocument& openDocument() const { return document_; }

private:
    friend int SetBkMode(int32_t hdc, int mode);
    void ensureOpen();

    Text deviceName_;
    std::vector<Text> fonts_;
    int scaleMode_ = printer::ScaleTwips;
    bool fontTransparent_ = true;
    Text fontName_;
    double fontSize_ = 10;
    bool fontBold_ = false;
    int orientation_ = printer::Portrait;
    int32_t hdc_;
    int backgroundMode_ = printer::BkOpaque;
    bool open_ = false;
    double currentY_ = 0;
    PrintedDocument document_;
};
using PrinterRef = std::shared_ptr<Printer>;

// The fonts a printer has when its setting lists none.
const std::vector<Text>& standardPrinterFonts();

// The printers a setting names (the format above), possibly none.
std::vector<PrinterRef> printersFromSetting(const Text& setting);
// The one printer of a process whose setting is not set.
PrinterRef defaultPrinter();

// The printers of one platform and its current printer: the first of the list until another is
// chosen. The list is fixed once known; a test that wants other printers installs another list
// (ForwardingPlatform::setPrinters).
class PrinterList {
public:
    // The printers a setting names (the format above), read on first use; the default printer
    // when the setting is not set (nullopt).
    explicit PrinterList(std::function<std::optional<Text>()> setting);
    // Exactly these printers (none: no printer installed).
    explicit PrinterList(std::vector<PrinterRef> printers);
    PrinterList(const PrinterList&) = delete;
    PrinterList& operator=(const PrinterList&) = delete;

    const std::vector<PrinterRef>& all();
    // nullptr when there is no printer.
    PrinterRef current();
    void setCurrent(PrinterRef printer);

private:
    void load();

    std::mutex mutex_;
    std::function<std::optional<Text>()> setting_;
    bool loaded_ = false;
    std::vector<PrinterRef> printers_;
    PrinterRef current_;
};

// The printers of the platform in effect (qm::platform()).
const std::vector<PrinterRef>& Printers();
// The current printer. Error 482 when there is none.
Printer& currentPrinter();
PrinterRef currentPrinterRef();
// Chooses the current printer (Set Printer = ...).
void setCurrentPrinter(PrinterRef printer);

// Sets the background mode of a device context; returns the previous mode, 0 for an unknown one.
int SetBkMode(int32_t hdc, int mode);

// The print sink of the platform in effect.
PrintSink& printSink();

}  // namespace qm::ui
