#include "conversions/dates.h"

#include "common/failure.h"
#include "platform/automation/convert.h"

namespace qm::conv {

namespace {

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Splits into three parts of digits; `isSeparator` moves to the next part, up to the third. A part
// is read as a whole number; empty or beyond 32 bits gives 0. Returns whether a part was beyond 32 bits.
template <class IsSeparator>
bool splitThree(const Text& text, IsSeparator isSeparator, int32_t& a, int32_t& b, int32_t& c) {
    int64_t parts[3] = {0, 0, 0};
    bool tooLarge[3] = {false, false, false};
    int current = 0;
    for (wchar_t ch : text) {
        if (isDigit(ch)) {
            if (!tooLarge[current]) {
                parts[current] = parts[current] * 10 + (ch - L'0');
                if (parts[current] > INT32_MAX) tooLarge[current] = true;
            }
        } else if (isSeparator(ch)) {
            if (current < 2) ++current;
        }
    }
    a = tooLarge[0] ? 0 : static_cast<int32_t>(parts[0]);
    b = tooLarge[1] ? 0 : static_cast<int32_t>(parts[1]);
    c = tooLarge[2] ? 0 : static_cast<int32_t>(parts[2]);
    return tooLarge[0] || tooLarge[1] || tooLarge[2];
}

bool isDateSeparator(wchar_t c) { return c == L'-' || c == L'/' || c == L'.'; }

// SepararFecha; returns whether a part was beyond 32 bits (it then reads as 0).
bool splitDateText(const Text& p_strFecha, int32_t& day, int32_t& month, int32_t& year) {
    Text text = p_strFecha;
    if ((text.size() == 6 || text.size() == 8) && text.find_first_not_of(L"0123456789") == Text::npos) {
        text.insert(4, 1, L'-');
        text.insert(2, 1, L'-');
    }
    bool tooLarge = splitThree(text, isDateSeparator, day, month, year);
    if (year >= 0 && year <= 50)
        year += 2000;
    else if (year >= 51 && year <= 99)
        year += 1900;
    return tooLarge;
}

bool splitTimeText(const Text& text, int32_t& hour, int32_t& minute, int32_t& second) {
    return splitThree(
        text, [](wchar_t c) { return c == L':'; }, hour, minute, second);
}

// Writes a non-negative number of at most `width` digits, zero-filled, at `out`.
void putDigits(wchar_t* out, int32_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    }
}

Text memoryDate(int32_t day, int32_t month, int32_t year) {
    Text text(10, L'-');
    putDigits(&text[0], day, 2);
    putDigits(&text[3], month, 2);
    putDigits(&text[6], year, 4);
    return text;
}

Text memoryTime(int32_t hour, int32_t minute, int32_t second) {
    Text text(8, L':');
    putDigits(&text[0], hour, 2);
    putDigits(&text[3], minute, 2);
    putDigits(&text[6], second, 2);
    return text;
}

}  // namespace

void SepararFecha(const Text& p_strFecha, int32_t& p_lngDia, int32_t& p_lngMes, int32_t& p_lngAño) {
    splitDateText(p_strFecha, p_lngDia, p_lngMes, p_lngAño);
}

Text strFechaFormateada(const Text& p_strFecha) {
    Text text = trimBlanks(p_strFecha);
    if (text.empty()) return Text();
    int32_t day = 0, month = 0, year = 0;
    // A part beyond 32 bits names no date (its 0 would pass for the year 2000).
    if (splitDateText(text, day, month, year)) return Text();
    if (!isValidDate(year, month, day)) return Text();
    return memoryDate(day, month, year);
}

Text strCDate(const Text& p_strFecha) {
    return quietGuard(Text(), [&] {
        DateParts parts = splitDate(CDate(Variant(p_strFecha)));
        return memoryDate(parts.day, parts.month, parts.year);
    });
}

Text strFechaBAS_MEM(const Text& p_strFecha) {
    Text text = trimBlanks(p_strFecha);
    if (text.size() != 10) return Text();
    return strFechaFormateada(text.substr(8, 2) + L"-" + text.substr(5, 2) + L"-" + text.substr(0, 4));
}

Text strFechaMEM_BAS(const Text& p_strFecha) {
    Text date = strFechaFormateada(p_strFecha);
    if (date.empty()) return Text();
    return date.substr(6, 4) + L"-" + date.substr(3, 2) + L"-" + date.substr(0, 2);
}

void SepararHora(const Text& p_strHora, int32_t& p_lngHora, int32_t& p_lngMinuto, int32_t& p_lngSegundo) {
    splitTimeText(p_strHora, p_lngHora, p_lngMinuto, p_lngSegundo);
}

Text strHoraFormateada(const Text& p_strHora) {
    Text text = trimBlanks(p_strHora);
    if (text.empty()) return Text();
    int32_t hour = 0, minute = 0, second = 0;
    // A part beyond 32 bits names no time (its 0 would pass for a valid part).
    if (splitTimeText(text, hour, minute, second)) return Text();
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return Text();
    return memoryTime(hour, minute, second);
}

}  // namespace qm::conv
