/*
 * Collects printed lines into the pages of an open document and hands the finished document to the
 * platform's print sink; FilePrintSink turns it into a numbered text file. Print and NewPage open
 * a document on demand, EndDoc or KillDoc closes it, and the printer's settings carry over to the
 * next one. The free functions work on the platform's PrinterList, which reads its setting on
 * first use, under a mutex. SetBkMode finds a printer by the handle its constructor gave it.
 */
#include "platform/ui/printer.h"

#include "platform/automation/error.h"
#include "platform/platform.h"
#include "platform/system/files.h"

namespace qm::ui {

namespace {

constexpr int32_t kA4ShortTwips = 11906, kA4LongTwips = 16838;
constexpr double kLineSpacing = 1.2;  // line height as a multiple of the font size

// The first handle is 0x1004 and each further one is 4 higher, so a handle plus 1 belongs to no
// other printer.
int32_t nextDeviceContext() {
    static int32_t next = 0x1000;
    next += 4;
    return next;
}

// Splits at a separator, trimming each piece and leaving out empty ones.
std::vector<Text> splitTrimmed(const Text& s, wchar_t separator) {
    std::vector<Text> pieces;
    std::size_t start = 0;
    // "<=" lets the loop run once more for an empty piece at the very end, which is then dropped;
    // the step to end + 1 passes the size and ends the loop.
    while (start <= s.size()) {
        std::size_t end = s.find(separator, start);
        if (end == Text::npos) end = s.size();
        Text piece = trimBlanks(s.substr(start, end - start));
        if (!piece.empty()) pieces.push_back(piece);
        start = end + 1;
    }
    return pieces;
}

}  // namespace

// --- Printer ---------------------------------------------------------------------------------

Printer::Printer(Text deviceName, std::vector<Text> fonts)
    : deviceName_(std::move(deviceName)), fonts_(std::move(fonts)), hdc_(nextDeviceContext()) {
    // fonts_ must not be empty from here on: setFontName falls back on its first entry without
    // checking.
    if (fonts_.empty()) fonts_ = standardPrinterFonts();
    fontName_ = fonts_.front();
}

bool Printer::hasFont(const Text& name) const {
    Text wanted = trimBlanks(name);
    for (const Text& f : fonts_)
        if (equalsNoCase(f, wanted)) return true;
    return false;
}

void Printer::setScaleMode(int mode) {
    if (mode < 0 || mode > 7) raise(err::InvalidPropertyValue);
    scaleMode_ = mode;
}

void Printer::setFontName(const Text& name) {
    // The driver takes a font it has, under its own spelling; for any other it keeps its first.
    Text wanted = trimBlanks(name);
    for (const Text& f : fonts_) {
        if (equalsNoCase(f, wanted)) {
            fontName_ = f;
            return;
        }
    }
    fontName_ = fonts_.front();
}

void Printer::setFontSize(double points) {
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(points > 0 && points <= 2160)) raise(err::InvalidPropertyValue);
    fontSize_ = points;
}

void Printer::setOrientation(int orientation) {
    if (orientation != printer::Portrait && orientation != printer::Landscape) raise(err::InvalidPropertyValue);
    orientation_ = orientation;
}

int32_t Printer::Width() const { return orientation_ == printer::Landscape ? kA4LongTwips : kA4ShortTwips; }
int32_t Printer::Height() const { return orientation_ == printer::Landscape ? kA4ShortTwips : kA4LongTwips; }

// In twips: at 10 points 10 * 20 * 1.2 = 240, so a portrait page of 16838 takes 70 lines.
double Printer::lineHeight() const { return fontSize_ * printer::kTwipsPerPoint * kLineSpacing; }

// Leaves the document with one empty page, which Print relies on when it takes pages.back().
void Printer::ensureOpen() {
    if (open_) return;
    open_ = true;
    document_ = PrintedDocument{};
    document_.deviceName = deviceName_;
    document_.orientation = orientation_;
    document_.pages.emplace_back();
    currentY_ = 0;
}

void Printer::Print(const Text& line) {
    ensureOpen();
    double height = lineHeight();
    // A page without lines takes the line whatever its height. At 2160 points a line is 51840
    // twips, more than any page; without the first test it would leave an empty page before it.
    if (!document_.pages.back().lines.empty() && currentY_ + height > Height()) {
        document_.pages.emplace_back();
        currentY_ = 0;
    }
    // Each line copies the font and modes in effect now, so later changes to the printer leave
    // printed lines as they were.
    document_.pages.back().lines.push_back(
        PrintedLine{line, fontName_, fontSize_, fontBold_, fontTransparent_, backgroundMode_});
    currentY_ += height;
}

void Printer::NewPage() {
    // With no document open this starts one, which then has two pages, the first without lines.
    ensureOpen();
    document_.pages.emplace_back();
    currentY_ = 0;
}

void Printer::EndDoc() {
    if (!open_) return;
    // The document is taken out and the printer closed before the sink is called, so an exception
    // from the sink leaves the printer ready for a new document.
    PrintedDocument ended = std::move(document_);
    document_ = PrintedDocument{};
    open_ = false;
    currentY_ = 0;
    printSink().documentEnded(ended);
}

void Printer::KillDoc() {
    document_ = PrintedDocument{};
    open_ = false;
    currentY_ = 0;
}

// --- The printer list -----------------------------------------------------------------------

const std::vector<Text>& standardPrinterFonts() {
    static const std::vector<Text> fonts = {L"Courier New", L"Courier", L"Arial", L"Times New Roman"};
    return fonts;
}

std::vector<PrinterRef> printersFromSetting(const Text& setting) {
    std::vector<PrinterRef> printers;
    for (const Text& entry : splitTrimmed(setting, L';')) {
        std::size_t colon = entry.find(L':');
        // Without a colon the position is npos and substr takes the whole entry. An entry with
        // fonts but no name, such as ":Arial", is skipped.
        Text name = trimBlanks(entry.substr(0, colon));
        if (name.empty()) continue;
        std::vector<Text> fonts;
        if (colon != Text::npos) fonts = splitTrimmed(entry.substr(colon + 1), L',');
        printers.push_back(std::make_shared<Printer>(name, fonts));
    }
    return printers;
}

PrinterRef defaultPrinter() { return std::make_shared<Printer>(L"Impresora predeterminada", std::vector<Text>{}); }

// --- The printer lists ----------------------------------------------------------------------

PrinterList::PrinterList(std::function<std::optional<Text>()> setting) : setting_(std::move(setting)) {}

// loaded_ starts true, so load() never replaces the given printers.
PrinterList::PrinterList(std::vector<PrinterRef> printers) : loaded_(true), printers_(std::move(printers)) {
    if (!printers_.empty()) current_ = printers_.front();
}

// Callers hold mutex_, which is not recursive: the setting function must not call back into this
// list.
void PrinterList::load() {
    if (loaded_) return;
    std::optional<Text> setting = setting_ ? setting_() : std::nullopt;
    printers_ = setting ? printersFromSetting(*setting) : std::vector<PrinterRef>{defaultPrinter()};
    current_ = printers_.empty() ? nullptr : printers_.front();
    // Set last, so that a setting function that throws is asked again on the next use.
    loaded_ = true;
}

// The reference is used after the lock is released; that works because printers_ does not change
// once loaded.
const std::vector<PrinterRef>& PrinterList::all() {
    std::lock_guard<std::mutex> lock(mutex_);
    load();
    return printers_;
}

PrinterRef PrinterList::current() {
    std::lock_guard<std::mutex> lock(mutex_);
    load();
    return current_;
}

void PrinterList::setCurrent(PrinterRef printer) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Loads first, since a later load would overwrite the choice with the first of the list. The
    // printer chosen need not be in the list.
    load();
    current_ = std::move(printer);
}

const std::vector<PrinterRef>& Printers() { return platform().printers().all(); }

PrinterRef currentPrinterRef() {
    PrinterRef current = platform().printers().current();
    if (!current) raise(err::NoDefaultPrinter);
    return current;
}

// The temporary PrinterRef ends with this call; the reference lasts only while the list or another
// owner holds the printer.
Printer& currentPrinter() { return *currentPrinterRef(); }

void setCurrentPrinter(PrinterRef printer) {
    if (!printer) raise(err::InvalidCall);
    platform().printers().setCurrent(std::move(printer));
}

int SetBkMode(int32_t hdc, int mode) {
    // Both modes are nonzero, so 0 can stand for a refused mode or an unknown handle.
    if (mode != printer::BkTransparent && mode != printer::BkOpaque) return 0;
    PrinterList& list = platform().printers();
    auto set = [&](Printer& p) {
        int previous = p.backgroundMode_;
        p.backgroundMode_ = mode;
        return previous;
    };
    // The current printer is looked at separately because it may have been chosen from outside the
    // list.
    if (PrinterRef current = list.current(); current && current->hDC() == hdc) return set(*current);
    for (const PrinterRef& p : list.all())
        if (p->hDC() == hdc) return set(*p);
    return 0;
}

PrintSink& printSink() { return platform().printSink(); }

// --- The file sink --------------------------------------------------------------------------

void FilePrintSink::documentEnded(const PrintedDocument& document) {
    // The device name may hold any character; the file name keeps letters, digits, "-" and "_".
    Text base;
    // Each other character becomes one "_", so different device names can give the same base; they
    // then share one number sequence.
    for (wchar_t c : document.deviceName) {
        bool plain =
            (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'-' || c == L'_';
        base.push_back(plain ? c : L'_');
    }
    if (base.empty()) base = L"printer";
    const Text folder = sys::printDirectory();
    std::vector<Text> lines;
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
        // The form feed stands on a line of its own between pages: none before the first or after
        // the last.
        if (p > 0) lines.push_back(Text(1, L'\f'));
        for (const PrintedLine& line : document.pages[p].lines) lines.push_back(line.text);
    }
    auto nameOf = [&](uint64_t n) { return sys::joinPath(folder, base + L"_" + std::to_wstring(n) + L".txt"); };
    std::lock_guard<std::mutex> lock(mutex_);
    // The next number of this sink; a number another printer took meanwhile is passed over.
    uint64_t& next = next_[sys::joinPath(folder, base)];
    // A key seen for the first time gets 0 from the map; numbering starts at 1. next refers to the
    // map's entry, so its value is kept for the following document.
    if (next == 0) next = 1;
    lastFile_ = sys::writeNewTextFile(nameOf, next, lines);
}

}  // namespace qm::ui
