/*
 * Estimates the width and height of a text from fixed tables, without asking any font system. A
 * text is cut into lines, each character's width is scaled to the font size and rounded to whole
 * pixels, and the widest line or the number of lines gives the result in twips.
 */
#include "platform/ui/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/event_loop.h"

namespace qm::ui {

namespace {

// Advance widths of the printable ASCII characters in thousandths of the em, of a common
// sans-serif design; other Latin letters take the width of their base letter.
constexpr int16_t kAscii[95] = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // space .. /
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0 .. ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @ .. O
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P .. _
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // ` .. o
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,       // p .. ~
};

// Accented letters go through kBase, indexed from 0xC0: é (0xE9) is entry 41, 'e', so 556. A zero
// entry has no base letter and falls to the switch. Accented i is set to 278, wider than the plain
// i at 222.
int perMille(wchar_t c) {
    if (c >= 0x20 && c < 0x7F) return kAscii[c - 0x20];
    // Latin-1 letters with accents: the base letter's width.
    static constexpr const wchar_t* kBase = L"AAAAAA\0CEEEEIIIIDNOOOOO\0OUUUUY\0\0aaaaaa\0ceeeeiiii\0nooooo\0ouuuuy\0y";
    if (c >= 0xC0 && c <= 0xFF) {
        wchar_t b = kBase[c - 0xC0];
        if (b) return c >= 0xEC && c <= 0xEF ? 278 : kAscii[b - 0x20];
        switch (c) {
            case 0xC6: return 1000;  // Æ
            case 0xE6: return 889;   // æ
            case 0xDF: return 611;   // ß
            case 0xD7:
            case 0xF7: return 584;  // × ÷
            default: return 556;
        }
    }
    switch (c) {
        case 0xA1: return 333;  // ¡
        case 0xBF: return 611;  // ¿
        case 0xAA: return 370;  // ª
        case 0xBA: return 365;  // º
        default: return 556;
    }
}

double emPixels(const FontDecl& f) { return f.size * 96.0 / 72.0; }

// The loop runs one step past the end to push the last line, so an empty text is one empty line
// and a final line break adds another. The views point into the caller's text.
std::vector<TextView> linesOf(TextView text) {
    std::vector<TextView> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == L'\r' || text[i] == L'\n') {
            lines.push_back(text.substr(start, i - start));
            if (i + 1 < text.size() && text[i] == L'\r' && text[i + 1] == L'\n') ++i;
            start = i + 1;
        }
    }
    return lines;
}

}  // namespace

bool isFixedPitch(const Text& fontName) {
    static const wchar_t* const kFixed[] = {L"Courier New", L"Courier",  L"Lucida Console",
                                            L"Fixedsys",    L"Terminal", L"Consolas"};
    Text name = trimBlanks(fontName);
    return std::any_of(std::begin(kFixed), std::end(kFixed), [&](const wchar_t* f) { return equalsNoCase(name, f); });
}

int32_t textWidthTwips(const FontDecl& font, TextView text) {
    const double em = emPixels(font);
    const bool fixed = isFixedPitch(font.name);
    const double bold = font.bold ? 1.08 : 1.0;
    int64_t widest = 0;
    for (TextView line : linesOf(text)) {
        int64_t px = 0;
        // Rounds per character, not per line. At 12 points an 'A' is 667 * 16 / 1000 = 10.67, so
        // 11 pixels, and "AA" is 22; in bold each is 12.
        for (wchar_t c : line) px += std::lround((fixed ? 600 : perMille(c)) * em * bold / 1000.0);
        widest = std::max(widest, px);
    }
    return static_cast<int32_t>(widest * kTwipsPerPixel);
}

int32_t textHeightTwips(const FontDecl& font, TextView text) {
    // At 12 points a line is 16 * 1.15 = 18.4, so 18 pixels, and two lines are 36.
    const int64_t line = std::lround(emPixels(font) * 1.15);
    return static_cast<int32_t>(line * static_cast<int64_t>(linesOf(text).size()) * kTwipsPerPixel);
}

}  // namespace qm::ui
