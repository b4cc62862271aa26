/*
 * Pins down how date and time texts are read and written back, mostly through tables of an input
 * and its expected text, where "" stands for a rejected input. The split functions are also called
 * directly, to show the parts before any calendar or range check.
 */
#include "conversions/dates.h"

#include <gtest/gtest.h>

#include "conversions/test_util.h"

namespace qm::conv {
namespace {

TEST(FechaFormateada, AcceptedFormsPivotAndCalendar) {
    testing::ScopedDesktop desktop;
    // The year pivot lies between 50 and 51, and year 150 is kept as written. Six or eight bare
    // digits are cut as day, month, year; seven are not, so "1705203" is one huge day. A blank is
    // no separator, so "17 05 2023" also runs together into the day.
    const std::pair<Text, Text> cases[] = {
        {L"17/5/23", L"17-05-2023"},
        {L"170523", L"17-05-2023"},
        {L"17052023", L"17-05-2023"},
        {L"1.2.51", L"01-02-1951"},
        {L"1.2.50", L"01-02-2050"},
        {L"1-2-99", L"01-02-1999"},
        {L"1-2-0", L"01-02-2000"},
        {L"17-05", L"17-05-2000"},
        {L"17-05-150", L"17-05-0150"},
        {L"29-02-2024", L"29-02-2024"},
        {L"29-02-2023", L""},
        {L"29-02-2000", L"29-02-2000"},
        {L"29-02-1900", L""},
        {L"31-04-2023", L""},
        {L"30-04-2023", L"30-04-2023"},
        {L"0-5-2023", L""},
        {L"2023-05-17", L""},
        {L"17 05 2023", L""},
        {L"", L""},
        {L"   ", L""},
        {L" 17/05/2023 ", L"17-05-2023"},
        {L"17-13-2023", L""},
        {L"17/05/2023/8", L""},  // a fourth part joins the year
        {L"1705203", L""},
        {L"99999999999-1-2000", L""},
        {L"1-1-99999999999", L""},  // a year beyond 32 bits is no year 2000
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(strFechaFormateada(in), out) << in;
    EXPECT_TRUE(desktop->boxes().empty());
}

TEST(SepararFecha, PartsAndPivot) {
    int32_t d = -1, m = -1, y = -1;
    SepararFecha(L"170523", d, m, y);
    EXPECT_EQ((std::tuple{d, m, y}), (std::tuple{17, 5, 2023}));
    SepararFecha(L"a5b/x7/123", d, m, y);
    // Letters are passed over without ending a part, and year 123 lies outside both pivot ranges.
    EXPECT_EQ((std::tuple{d, m, y}), (std::tuple{5, 7, 123}));
    SepararFecha(L"", d, m, y);
    EXPECT_EQ((std::tuple{d, m, y}), (std::tuple{0, 0, 2000}));
    // The short forms count every character, so a text with a blank before it is no short form.
    SepararFecha(L" 170523", d, m, y);
    EXPECT_EQ((std::tuple{d, m, y}), (std::tuple{170523, 0, 2000}));
}

TEST(FechaBasMem, DatabaseAndMemoryForms) {
    // The form is cut by position and needs ten characters after trimming. "17-05-2023" has ten,
    // but its pieces join as "23--2-17-0", which reads as month 0 and is refused.
    const std::pair<Text, Text> toMemory[] = {
        {L"2023-05-17", L"17-05-2023"}, {L"2023/05/17", L"17-05-2023"},   {L"2023-5-17", L""},
        {L"17-05-2023", L""},           {L" 2023-05-17 ", L"17-05-2023"}, {L"2023-02-30", L""},
    };
    for (const auto& [in, out] : toMemory) EXPECT_EQ(strFechaBAS_MEM(in), out) << in;
    const std::pair<Text, Text> toDatabase[] = {
        {L"17-05-2023", L"2023-05-17"},
        {L"1/2/3", L"2003-02-01"},
        {L"31-02-2023", L""},
        {L"", L""},
    };
    for (const auto& [in, out] : toDatabase) EXPECT_EQ(strFechaMEM_BAS(in), out) << in;
}

TEST(CDate, TextsThatNameADate) {
    EXPECT_EQ(strCDate(L"17/05/2023"), L"17-05-2023");
    EXPECT_EQ(strCDate(L"01/02/0150"), L"01-02-0150");
    EXPECT_EQ(strCDate(L"31/04/2023"), L"");
    EXPECT_EQ(strCDate(L"abc"), L"");
}

TEST(HoraFormateada, Times) {
    const std::pair<Text, Text> cases[] = {
        {L"9:5", L"09:05:00"},      {L"23:59:59", L"23:59:59"}, {L"24:00:00", L""}, {L"12:60", L""},
        {L"12:30:60", L""},         {L"12:30:45:10", L""},      {L"", L""},         {L"0", L"00:00:00"},
        {L" 7h:30m ", L"07:30:00"}, {L"12:99999999999", L""},  // a part beyond 32 bits is no 0
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(strHoraFormateada(in), out) << in;
    int32_t h = -1, m = -1, s = -1;
    SepararHora(L"12:30:45:10", h, m, s);
    // The third colon cannot open a fourth part, so 10 runs on after 45 and gives 4510, which
    // strHoraFormateada refuses as seconds.
    EXPECT_EQ((std::tuple{h, m, s}), (std::tuple{12, 30, 4510}));
}

}  // namespace
}  // namespace qm::conv
