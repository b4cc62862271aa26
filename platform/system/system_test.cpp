/*
 * Exercises case folding and hashing, the code page and UTF-8 conversions, text file reading and
 * writing, and the clock. The decoder is checked sequence by sequence, and then through the
 * functions that turn whole byte strings into text. File tests build their input from exact bytes,
 * because line ends, marks and malformed bytes are what is being checked. Tests that need a line
 * limit or a fixed time set it through a local ScopedPlatform.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <utility>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "platform/automation/error.h"
#include "platform/system/clock.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/system/text.h"

namespace qm {
namespace {

TEST(Text, LatinFoldingIgnoresLocale) {
    EXPECT_EQ(toUpper(L"año ñandú çà üœšž ÿ"), L"AÑO ÑANDÚ ÇÀ ÜŒŠŽ Ÿ");
    // Ľ (U+013D) and Ł (U+0141) lie in the range where the upper case is odd, so each lower case
    // is one above.
    EXPECT_EQ(toLower(L"AÑO ÇÜ ĽŁ"), L"año çü ľł");
    EXPECT_TRUE(equalsNoCase(L"Año", L"AÑO"));
    EXPECT_FALSE(equalsNoCase(L"año", L"ano"));
    EXPECT_EQ(NoCaseHash{}(L"ñu"), NoCaseHash{}(L"ÑU"));
    // Unfolded, 'a' (97) against 'A' (65) would give a positive result; folded, C against D
    // decides.
    EXPECT_LT(compareNoCase(L"abc", L"ABD"), 0);
    // ÷ (0xF7) sits among the lower-case letters; subtracting 32 like its neighbours would turn it
    // into × (0xD7).
    EXPECT_EQ(toUpper(L"ß×÷"), L"ß×÷");
    // The tab is not a blank, so trimming from the right stops at it.
    EXPECT_EQ(trimBlanks(L"  a b \t "), L"a b \t");
}

TEST(Codepage, Windows1252RoundTripAndUndefinedBytes) {
    Text all;
    for (int b = 1; b < 256; ++b) all.push_back(codepage::fromCp1252(std::string(1, static_cast<char>(b)))[0]);
    std::string back = codepage::toCp1252(all);
    // Asserted, not expected: the loop below indexes `back` up to 254.
    ASSERT_EQ(back.size(), 255u);
    for (int b = 1; b < 256; ++b) EXPECT_EQ(static_cast<unsigned char>(back[b - 1]), b);
    // 0x81, 0x8D and 0x9D have no Windows-1252 character and become the control character of the
    // same number, which keeps the round trip lossless.
    EXPECT_EQ(codepage::fromCp1252("\x80\x81\x8D\x9D\xF1"), L"€\u0081\u008D\u009Dñ");
    EXPECT_EQ(codepage::toCp1252(L"a☃ł"), "a??");
}

TEST(Codepage, Cp850AndUtf8) {
    EXPECT_EQ(codepage::toCp850(L"ñÑ€"), "\xA4\xA5?");
    EXPECT_EQ(codepage::fromCp850("\xA4\x82"), L"ñé");
    Text s = L"año € 😀";
    EXPECT_EQ(codepage::fromUtf8(codepage::toUtf8(s)), s);
    // The invalid byte gives one U+FFFD, and the two bytes of the cut sequence give one together.
    // The literal is split because `b` would otherwise extend the hex escape.
    EXPECT_EQ(codepage::fromUtf8("a\xFF"
                                 "b\xE2\x82"),
              L"a\uFFFDb\uFFFD");
}

// The one decoder: what each malformed sequence skips decides how many U+FFFD a text gets.
TEST(Codepage, Utf8DecoderSkipsMalformedSequencesByTheirValidPart) {
    struct Case {
        std::string bytes;
        char32_t codePoint;
        std::size_t length;
        bool valid;
    } cases[] = {
        {"A", U'A', 1, true},
        {"\xC3\xB1", U'ñ', 2, true},
        {"\xE2\x82\xAC", U'€', 3, true},
        {"\xF0\x9F\x98\x80", U'😀', 4, true},
        {"\x80", 0, 1, false},
        {"\xE2\x82", 0, 2, false},
        {"\xE2\x41", 0, 1, false},
        {"\xC0\x80", 0, 1, false},
        {"\xED\xA0\x80", 0, 1, false},
        {"\xF4\x90\x80\x80", 0, 1, false},
    };
    for (const auto& c : cases) {
        auto d = codepage::decodeUtf8Char(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(d.valid, c.valid) << c.bytes;
        // The length of an invalid sequence is how far to skip: E2 82 is a good start and goes
        // whole (2), while in E2 41 only the lead goes (1), so the 'A' is still decoded.
        EXPECT_EQ(d.length, c.length) << c.bytes;
        if (c.valid) { EXPECT_EQ(d.codePoint, c.codePoint) << c.bytes; }
    }
    Text out = L"x";
    codepage::appendFromUtf8(out, "\xE2\x82\xC3\xB1\xC0\x80");
    // E2 82 gives one mark, C3 B1 gives ñ, then C0 and 80 give one mark each; the x already there
    // stays.
    EXPECT_EQ(out, L"x\uFFFDñ\uFFFD\uFFFD");
}

class TextFiles : public ::testing::Test {
protected:
    Text dir = sys::tempDirectory();
};

TEST_F(TextFiles, ReadsAnyLineEndAndWritesCrLfCp1252Whole) {
    Text path = sys::joinPath(dir, L"líneas.txt");
    {
        // The inner block closes the stream, so the bytes are on disk before they are read back.
        std::ofstream out(sys::nativePath(path), std::ios::binary);
        out << "uno\r\ndos\rtres\n\xD1"
               "and\xFA\n\nfin";
    }
    auto lines = sys::readTextLines(path);
    // The double LF yields the empty line, and "fin" counts although no line end follows it.
    std::vector<Text> expected{L"uno", L"dos", L"tres", L"Ñandú", L"", L"fin"};
    EXPECT_EQ(lines, expected);
    sys::writeTextFile(path, {L"Año", L"€"});
    std::ifstream in(sys::nativePath(path), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "A\xF1o\r\n\x80\r\n");
}

TEST_F(TextFiles, FailuresRaiseAndLeaveTheOldFile) {
    try {
        sys::readTextLines(sys::joinPath(dir, L"no-existe.txt"));
        // Reached only when the call returns without raising, which must fail the test too.
        ADD_FAILURE();
    } catch (const AutomationError& e) { EXPECT_EQ(e.number(), err::FileNotFound); }
    try {
        sys::writeTextFile(sys::joinPath(dir, L"no-hay-carpeta/x.txt"), {L"a"});
        ADD_FAILURE();
    } catch (const AutomationError& e) { EXPECT_EQ(e.number(), err::PathNotFound); }
}

TEST_F(TextFiles, LinesAreReadOneAtATimeAcrossReadsAndTheLongestIsBounded) {
    testing::ScopedPlatform p;
    const Text path = sys::joinPath(dir, L"largas.txt");
    // Lines whose ends (a CR LF among them) fall across the reads of the reader.
    const std::string a(65535, 'a'), b(70000, 'b');
    {
        std::ofstream out(sys::nativePath(path), std::ios::binary);
        out << a << "\r\n" << b << "\r\r\n\xF1";
    }
    // After `b` the first CR ends its line and the CR LF ends an empty one, hence four lines.
    EXPECT_EQ(sys::readTextLines(path), (std::vector<Text>{widen(a), widen(b), L"", L"ñ"}));
    p->setLongestLine(70000);
    EXPECT_EQ(sys::readTextLines(path).size(), 4u);
    // The limit is inclusive: 70000 characters pass at 70000 and raise at 69999.
    p->setLongestLine(69999);
    sys::TextLineReader reader(path);
    Text line;
    // The first line, 65535 long, is still delivered; the error comes only on reaching the second.
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ(line.size(), a.size());
    EXPECT_EQ(testing::errorOf([&] { reader.next(line); }), 14);
    EXPECT_EQ(testing::errorOf([&] { sys::readTextLines(path); }), 14);
    // A last line without its end is bounded too.
    p->setLongestLine(3);
    sys::writeFileAtomically(path, "abcd");
    EXPECT_EQ(testing::errorOf([&] { sys::readTextLines(path); }), 14);
}

TEST_F(TextFiles, TheUtf8MarkIsSkippedWhereItIsHonoured) {
    const Text path = sys::joinPath(dir, L"marcada.txt");
    sys::writeFileAtomically(path,
                             "\xEF\xBB\xBF"
                             "A\xC3\xB1o\nfin");
    using E = sys::TextLineReader::Encoding;
    const std::pair<E, std::vector<Text>> cases[] = {
        {E::Utf8WhenMarked, {L"Año", L"fin"}},
        {E::Windows1252, {L"\u00EF\u00BB\u00BFA\u00C3\u00B1o", L"fin"}},
    };
    for (const auto& [encoding, expected] : cases) {
        sys::TextLineReader reader(path, encoding);
        std::vector<Text> lines;
        for (Text line; reader.next(line);) lines.push_back(line);
        EXPECT_EQ(lines, expected);
    }
    // Without the mark the file is Windows-1252 either way; a mark-only file has no line.
    sys::writeFileAtomically(path, "A\xF1o");
    sys::TextLineReader plain(path, E::Utf8WhenMarked);
    Text line;
    ASSERT_TRUE(plain.next(line));
    // F1 followed by `o` is not valid UTF-8, so ñ can only come from the Windows-1252 reading.
    EXPECT_EQ(line, L"Año");
    sys::writeFileAtomically(path, "\xEF\xBB\xBF");
    sys::TextLineReader empty(path, E::Utf8WhenMarked);
    EXPECT_FALSE(empty.next(line));
}

TEST(Clock, CanBeFixed) {
    {
        testing::ScopedPlatform p;
        // Half a day added to the date serial is noon; today() must drop it and now() must keep
        // it.
        p->setClock(Date{DateSerial(2026, 12, 21).serial + 0.5});
        EXPECT_EQ(CStr(Variant(sys::today())), L"21/12/2026");
        EXPECT_EQ(CStr(Variant(sys::now())), L"21/12/2026 12:00:00");
    }
    EXPECT_GT(sys::today().serial, DateSerial(2020, 1, 1).serial);
}

}  // namespace
}  // namespace qm
