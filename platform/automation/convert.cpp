/*
 * Converts Variant values between numbers, texts, booleans and dates, with a comma for decimals
 * and day-month-year order in texts. A number text is first split by parseDecimal into sign,
 * digits and power of ten, from which come either a double or an exact currency amount. CDbl is
 * the common route for the numeric conversions that have no case of their own for a type. The
 * parsers report bad text by returning false, and the public conversions turn that into a raised
 * error. Dates are serials whose whole part counts days and whose fraction is the time. Val keeps
 * its own reader with different rules.
 */
#include "platform/automation/convert.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qm {

namespace {

// A number read from a text: sign, significant digits and a power of ten.
struct Decimal {
    // The text "-1.234,50" gives true here, digits "123450" and exp10 -2.
    bool negative = false;
    std::string digits;  // without leading zeros; empty means zero
    int64_t exp10 = 0;   // value = digits * 10^exp10
};

// 0xA0 is the non-breaking space.
bool isBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0xA0; }

// Reads a whole text as a number under the regional settings ("," decimals, "." groups).
bool parseDecimal(TextView s, Decimal& out) {
    // out is written only when the whole text has been accepted, so a caller's Decimal is
    // unchanged on failure.
    std::size_t i = 0, n = s.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(s[i])) ++i;
    };
    skipBlanks();
    bool neg = false, signSeen = false, paren = false;
    if (i < n && (s[i] == L'+' || s[i] == L'-')) {
        neg = s[i] == L'-';
        signSeen = true;
        ++i;
        skipBlanks();
    } else if (i < n && s[i] == L'(') {
        // Parentheses mean a negative amount, as in accounting: "(5)" is -5. The closing one is
        // required further down.
        paren = true;
        neg = true;
        ++i;
        skipBlanks();
    }
    std::string digits;
    int64_t exp10 = 0;
    bool anyDigit = false, decimalSeen = false;
    while (i < n) {
        wchar_t c = s[i];
        if (c >= L'0' && c <= L'9') {
            anyDigit = true;
            // Leading zeros are not stored, but after the decimal mark they still move the
            // exponent: "0,05" gives digits "5" and exp10 -2.
            if (digits.empty() && c == L'0') {
                if (decimalSeen) --exp10;
            } else if (digits.size() < 60) {
                digits.push_back(static_cast<char>(c));
                if (decimalSeen) --exp10;
            } else if (!decimalSeen) {
                ++exp10;  // digits past what a double holds still scale the value
            }
            ++i;
        } else if (c == L'.' && !decimalSeen) {
            // Group sizes are not checked, so "1.2" reads as 12. After the comma a point ends the
            // number, and the text is then refused.
            ++i;  // thousands separator: skipped
        } else if (c == L',' && !decimalSeen) {
            decimalSeen = true;
            ++i;
        } else {
            break;
        }
    }
    // A sign, a point or a comma with no digit is not a number.
    if (!anyDigit) return false;
    if (i < n && (s[i] == L'E' || s[i] == L'e' || s[i] == L'D' || s[i] == L'd')) {
        std::size_t j = i + 1;
        bool eneg = false;
        if (j < n && (s[j] == L'+' || s[j] == L'-')) eneg = s[j++] == L'-';
        // An exponent letter must be followed by a digit, so "12E" is refused here, whereas Val
        // reads it as 12.
        if (j >= n || s[j] < L'0' || s[j] > L'9') return false;
        int64_t e = 0;
        while (j < n && s[j] >= L'0' && s[j] <= L'9') {
            // Stops growing once past 100000, so a long exponent cannot overflow e and is still
            // far outside the range of a double.
            if (e < 100000) e = e * 10 + (s[j] - L'0');
            ++j;
        }
        exp10 += eneg ? -e : e;
        i = j;
    }
    skipBlanks();
    if (paren) {
        if (i >= n || s[i] != L')') return false;
        ++i;
        // A sign may follow the number if none came before it: "5-" is -5, while "-5-" is refused
        // by the end check below.
        skipBlanks();
    } else if (!signSeen && i < n && (s[i] == L'+' || s[i] == L'-')) {
        neg = s[i] == L'-';
        ++i;
        skipBlanks();
    }
    // Anything left over refuses the text: "12 euros" is not read as 12.
    if (i != n) return false;
    out.negative = neg;
    out.digits = std::move(digits);
    // Zero gets a single form, whatever exponent the text spelled.
    out.exp10 = out.digits.empty() ? 0 : exp10;
    return true;
}

double decimalToDouble(const Decimal& d) {
    if (d.digits.empty()) return 0.0;
    // digits starts with a nonzero digit, so a power above 400 is beyond any double. With at most
    // 60 digits, a power below -450 is under the smallest one and counts as 0.
    if (d.exp10 > 400) raise(err::Overflow);
    if (d.exp10 < -450) return 0.0;
    std::string t = d.digits + "e" + std::to_string(d.exp10);
    double v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves v at 0 when the result is out of range, so the sign of exp10 decides:
        // 60 digits or fewer can overflow only with a positive power, and be too small only with a
        // negative one.
        if (std::fabs(v) > 1.0 || d.exp10 > 0) raise(err::Overflow);
        v = 0.0;
    }
    if (!std::isfinite(v)) raise(err::Overflow);
    return d.negative ? -v : v;
}

// Exact decimal to currency, rounding halves to even at four decimals.
Currency decimalToCurrency(const Decimal& d) {
    // Works on the digits themselves, without passing through a double, so an amount with more
    // digits than a double holds keeps them.
    if (d.digits.empty()) return Currency{0};
    int64_t shift = d.exp10 + 4;  // value * 10^4 = digits * 10^shift
    std::string keep = d.digits;
    bool roundUp = false;
    if (shift < 0) {
        int64_t drop = -shift;
        // More digits to drop than there are leaves less than a tenth of a unit, which rounds to
        // zero: "0,000009" is 0.09 units.
        if (drop > static_cast<int64_t>(keep.size())) { return Currency{0}; }
        std::string dropped = keep.substr(keep.size() - static_cast<std::size_t>(drop));
        keep.resize(keep.size() - static_cast<std::size_t>(drop));
        char first = dropped[0];
        bool restZero = dropped.find_first_not_of('0', 1) == std::string::npos;
        int lastKept = keep.empty() ? 0 : keep.back() - '0';
        // Exactly half goes to the even neighbour: "1,00005" keeps 10000 and stays 1, while
        // "1,00015" keeps 10001, which is odd, and becomes 1,0002. Any nonzero digit after the 5
        // rounds up.
        roundUp = first > '5' || (first == '5' && (!restZero || (lastKept % 2 == 1)));
        shift = 0;
    }
    // The first digit is nonzero, so more than 20 further zeros is already past 64 bits.
    if (shift > 20) raise(err::Overflow);
    unsigned __int128 v = 0;
    for (char c : keep) {
        v = v * 10 + static_cast<unsigned>(c - '0');
        // Checking at each step keeps v near 2^64, so the next multiplication by ten fits in 128
        // bits.
        if (v > (static_cast<unsigned __int128>(1) << 64)) raise(err::Overflow);
    }
    for (int64_t k = 0; k < shift; ++k) {
        v *= 10;
        if (v > (static_cast<unsigned __int128>(1) << 64)) raise(err::Overflow);
    }
    // Rounding comes before the limit test because the added unit may be the one that passes the
    // limit.
    if (roundUp) v += 1;
    unsigned __int128 limit =
        d.negative ? (static_cast<unsigned __int128>(1) << 63) : (static_cast<unsigned __int128>(1) << 63) - 1;
    // The negative side reaches one unit further, to 2^63. That value has no positive int64_t,
    // hence the negation in 128 bits below.
    if (v > limit) raise(err::Overflow);
    int64_t units = d.negative ? static_cast<int64_t>(-static_cast<__int128>(v)) : static_cast<int64_t>(v);
    return Currency{units};
}

// Takes the Spanish and the English words in any case; numbers are left to the callers, which try
// parseDecimal as well.
bool parseBoolText(TextView s, bool& out) {
    Text t = trimBlanks(s);
    if (equalsNoCase(t, L"Verdadero") || equalsNoCase(t, L"True")) {
        out = true;
        return true;
    }
    if (equalsNoCase(t, L"Falso") || equalsNoCase(t, L"False")) {
        out = false;
        return true;
    }
    return false;
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Counting years from March puts the leap day last, so month lengths follow one formula. Eras
    // of 400 years have 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01. For
    // 1899-12-30 the era is 4 and the day within it 109511, giving -25569.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    // The inverse of daysFromCivil: mp counts months from March, so January and February (10 and
    // 11) belong to the next calendar year, which the last line adds.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Serial 0 is 30 December 1899, so this is -25569; it is subtracted to make a serial and added to
// read one.
const int64_t kEpochOffset = daysFromCivil(1899, 12, 30);

// Takes "D/M/Y", optionally followed by blanks and an hour with or without minutes and seconds:
// "5-3-99 7:30" is 5 March 1999 at 07:30. A time alone is refused.
bool parseDateText(TextView s, Date& out) {
    Text t = trimBlanks(s);
    int parts[6] = {0, 0, 0, 0, 0, 0};
    std::size_t i = 0, n = t.size();
    int count = 0;
    auto readInt = [&](int& v) -> bool {
        std::size_t start = i;
        long long x = 0;
        while (i < n && t[i] >= L'0' && t[i] <= L'9') {
            x = x * 10 + (t[i] - L'0');
            // Refusing large values here keeps x small however many digits the text has.
            if (x > 100000) return false;
            ++i;
        }
        v = static_cast<int>(x);
        return i > start;
    };
    // date part: D sep M sep Y
    for (int k = 0; k < 3; ++k) {
        if (!readInt(parts[k])) return false;
        ++count;
        if (k < 2) {
            // The two separators need not be the same.
            if (i >= n || (t[i] != L'/' && t[i] != L'-' && t[i] != L'.')) return false;
            ++i;
        }
    }
    if (i < n) {
        if (t[i] != L' ') return false;
        while (i < n && t[i] == L' ') ++i;
        for (int k = 3; k < 6; ++k) {
            if (!readInt(parts[k])) return false;
            if (i < n && t[i] == L':' && k < 5) {
                // Having passed a colon, the next turn must find a number, so "7:" is refused.
                ++i;
            } else {
                break;
            }
        }
        if (i != n) return false;
    }
    int day = parts[0], month = parts[1], year = parts[2];
    // Two-digit years 00 to 29 are taken as 2000 to 2029, and 30 to 99 as 1930 to 1999. This must
    // come before isValidDate, which refuses years below 100.
    if (year < 100) year += year <= 29 ? 2000 : 1900;
    if (!isValidDate(year, month, day)) return false;
    if (parts[3] > 23 || parts[4] > 59 || parts[5] > 59) return false;
    out = Date{DateSerial(year, month, day).serial + TimeSerial(parts[3], parts[4], parts[5]).serial};
    return true;
}

Text twoDigits(int v) {
    wchar_t buf[8];
    std::swprintf(buf, 8, L"%02d", v);
    return buf;
}

Text doubleToText(double d, int precision) {
    // Also keeps negative zero from showing as "-0".
    if (d == 0.0) return L"0";
    char buf[64];
    // The general form drops trailing zeros and turns to an exponent for very large or small
    // values: with 15 digits, 1e20 becomes "1E+20".
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, precision);
    std::string s(buf, r.ptr);
    Text out;
    out.reserve(s.size() + 2);
    for (char c : s) {
        if (c == '.')
            out.push_back(L',');
        else if (c == 'e')
            out.push_back(L'E');
        else
            out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

}  // namespace

// Gives no value both for a text that is not a number and for one too large for a double, so
// callers need not catch the overflow. The words for true and false are not numbers here.
std::optional<double> parseNumber(TextView s) {
    Decimal d;
    if (!parseDecimal(s, d)) return std::nullopt;
    try {
        return decimalToDouble(d);
    } catch (const AutomationError&) { return std::nullopt; }
}

Text CStr(const Variant& v) {
    switch (v.vt()) {
        case VarType::Empty: return Text();
        case VarType::Null: raise(err::InvalidUseOfNull);
        case VarType::Integer: return std::to_wstring(*v.getIf<int16_t>());
        case VarType::Long: return std::to_wstring(*v.getIf<int32_t>());
        case VarType::Byte: return std::to_wstring(*v.getIf<uint8_t>());
        case VarType::Single: return doubleToText(*v.getIf<float>(), 7);
        case VarType::Double: return doubleToText(*v.getIf<double>(), 15);
        case VarType::Currency: {
            int64_t u = v.getIf<Currency>()->units;
            bool neg = u < 0;
            // Negating as unsigned also works for the lowest int64_t, which has no positive
            // counterpart.
            unsigned long long a = neg ? 0ull - static_cast<unsigned long long>(u) : static_cast<unsigned long long>(u);
            Text out = neg ? L"-" : L"";
            out += std::to_wstring(a / 10000);
            unsigned long long frac = a % 10000;
            if (frac) {
                wchar_t buf[8];
                // Four places keep the zeros after the comma before trailing ones go: -500 units
                // gives frac 500, "0500", then "05", so the text is "-0,05".
                std::swprintf(buf, 8, L"%04llu", frac);
                Text f(buf);
                while (!f.empty() && f.back() == L'0') f.pop_back();
                out += L",";
                out += f;
            }
            return out;
        }
        case VarType::Date: {
            DateParts p = splitDate(*v.getIf<Date>());
            double serial = v.getIf<Date>()->serial;
            bool hasTime = p.hour || p.minute || p.second;
            Text time = twoDigits(p.hour) + L":" + twoDigits(p.minute) + L":" + twoDigits(p.second);
            // Day 0 with a time is taken as a time alone and shows no date. Serial 0 with no time
            // shows as "30/12/1899".
            if (std::trunc(serial) == 0.0 && hasTime) return time;
            wchar_t buf[32];
            std::swprintf(buf, 32, L"%02d/%02d/%04d", p.day, p.month, p.year);
            Text out(buf);
            if (hasTime) out += L" " + time;
            return out;
        }
        case VarType::String: return *v.getIf<Text>();
        case VarType::Boolean: return *v.getIf<bool>() ? L"Verdadero" : L"Falso";
        case VarType::Error: return L"Error " + std::to_wstring(v.getIf<ErrorValue>()->code);
        // An object is not converted through any member of its own; the error tells an empty
        // reference from a real object.
        case VarType::Object: raise(v.isNothing() ? err::ObjectNotSet : err::TypeMismatch);
    }
    raise(err::TypeMismatch);
}

double CDbl(const Variant& v) {
    switch (v.vt()) {
        case VarType::Empty: return 0.0;
        case VarType::Null: raise(err::InvalidUseOfNull);
        case VarType::Integer: return *v.getIf<int16_t>();
        case VarType::Long: return *v.getIf<int32_t>();
        case VarType::Byte: return *v.getIf<uint8_t>();
        case VarType::Single: return *v.getIf<float>();
        case VarType::Double: return *v.getIf<double>();
        case VarType::Currency: return v.getIf<Currency>()->toDouble();
        case VarType::Date: return v.getIf<Date>()->serial;
        // True is -1 in the numeric conversions, not 1.
        case VarType::Boolean: return *v.getIf<bool>() ? -1.0 : 0.0;
        case VarType::String: {
            const Text& s = *v.getIf<Text>();
            Decimal d;
            // Numbers are tried before the words, so "Verdadero" gives -1 and a text that is
            // neither raises a type mismatch.
            if (parseDecimal(s, d)) return decimalToDouble(d);
            bool b;
            if (parseBoolText(s, b)) return b ? -1.0 : 0.0;
            raise(err::TypeMismatch);
        }
        case VarType::Object: raise(v.isNothing() ? err::ObjectNotSet : err::TypeMismatch);
        case VarType::Error: raise(err::TypeMismatch);
    }
    raise(err::TypeMismatch);
}

float CSng(const Variant& v) {
    double d = CDbl(v);
    if (std::fabs(d) > std::numeric_limits<float>::max()) raise(err::Overflow);
    return static_cast<float>(d);
}

int32_t roundToLong(double d) {
    // Excludes NaN first, because the range comparisons below are false for it and the cast would
    // then be undefined.
    if (!std::isfinite(d)) raise(err::Overflow);
    // Halves go to even under the default rounding mode: 2.5 gives 2 and 3.5 gives 4. The range is
    // checked after rounding, so 2147483647.5 overflows.
    double r = std::nearbyint(d);
    if (r < -2147483648.0 || r > 2147483647.0) raise(err::Overflow);
    return static_cast<int32_t>(r);
}

int16_t roundToInteger(double d) {
    if (!std::isfinite(d)) raise(err::Overflow);
    double r = std::nearbyint(d);
    if (r < -32768.0 || r > 32767.0) raise(err::Overflow);
    return static_cast<int16_t>(r);
}

namespace {
// Currency to a whole number, halves to even.
int64_t roundCurrency(Currency c) {
    // Division truncates towards zero and the remainder keeps the sign, hence the two mirrored
    // tests: 2.5 has q 2 and rem 5000 and stays 2, while -3.5 has q -3 and rem -5000 and becomes
    // -4.
    int64_t q = c.units / 10000, rem = c.units % 10000;
    if (rem > 5000 || (rem == 5000 && (q % 2 != 0)))
        ++q;
    else if (rem < -5000 || (rem == -5000 && (q % 2 != 0)))
        --q;
    return q;
}
}  // namespace

int32_t CLng(const Variant& v) {
    switch (v.vt()) {
        case VarType::Integer: return *v.getIf<int16_t>();
        case VarType::Long: return *v.getIf<int32_t>();
        case VarType::Byte: return *v.getIf<uint8_t>();
        case VarType::Boolean: return *v.getIf<bool>() ? -1 : 0;
        case VarType::Currency: {
            // Currency is rounded in whole units rather than through a double, so large amounts
            // lose nothing before the range check.
            int64_t q = roundCurrency(*v.getIf<Currency>());
            if (q < std::numeric_limits<int32_t>::min() || q > std::numeric_limits<int32_t>::max())
                raise(err::Overflow);
            return static_cast<int32_t>(q);
        }
        default: return roundToLong(CDbl(v));
    }
}

int16_t CInt(const Variant& v) {
    switch (v.vt()) {
        case VarType::Integer: return *v.getIf<int16_t>();
        case VarType::Byte: return *v.getIf<uint8_t>();
        case VarType::Boolean: return *v.getIf<bool>() ? -1 : 0;
        case VarType::Currency: {
            int64_t q = roundCurrency(*v.getIf<Currency>());
            if (q < -32768 || q > 32767) raise(err::Overflow);
            return static_cast<int16_t>(q);
        }
        // A Long also comes this way; a double holds it exactly, so only the 16-bit range can
        // refuse it.
        default: return roundToInteger(CDbl(v));
    }
}

uint8_t CByte(const Variant& v) {
    // Rounding comes before the range check: 254.5 gives 254, while 255.5 becomes 256 and
    // overflows.
    int32_t l = CLng(v);
    if (l < 0 || l > 255) raise(err::Overflow);
    return static_cast<uint8_t>(l);
}

Currency CCur(const Variant& v) {
    switch (v.vt()) {
        case VarType::Currency: return *v.getIf<Currency>();
        case VarType::Integer: return Currency::fromWhole(*v.getIf<int16_t>());
        case VarType::Long: return Currency::fromWhole(*v.getIf<int32_t>());
        case VarType::Byte: return Currency::fromWhole(*v.getIf<uint8_t>());
        case VarType::Boolean: return Currency::fromWhole(*v.getIf<bool>() ? -1 : 0);
        case VarType::String: {
            Decimal d;
            // Goes from digits to units directly, whereas the default case passes through a
            // double.
            if (parseDecimal(*v.getIf<Text>(), d)) return decimalToCurrency(d);
            bool b;
            if (parseBoolText(*v.getIf<Text>(), b)) return Currency::fromWhole(b ? -1 : 0);
            raise(err::TypeMismatch);
        }
        default: return Currency::fromDouble(CDbl(v));
    }
}

bool CBool(const Variant& v) {
    switch (v.vt()) {
        case VarType::Boolean: return *v.getIf<bool>();
        case VarType::String: {
            bool b;
            if (parseBoolText(*v.getIf<Text>(), b)) return b;
            Decimal d;
            // digits is empty just for zero, so no conversion is needed, and "1E999" is true here
            // although CDbl raises an overflow for it.
            if (parseDecimal(*v.getIf<Text>(), d)) return !d.digits.empty();
            raise(err::TypeMismatch);
        }
        case VarType::Currency: return v.getIf<Currency>()->units != 0;
        default: return CDbl(v) != 0.0;
    }
}

Date CDate(const Variant& v) {
    switch (v.vt()) {
        case VarType::Date: return *v.getIf<Date>();
        case VarType::String: {
            Date d;
            // A text must have the form of a date: "36526" is refused, while the number 36526 is 1
            // January 2000.
            if (parseDateText(*v.getIf<Text>(), d)) return d;
            raise(err::TypeMismatch);
        }
        case VarType::Null: raise(err::InvalidUseOfNull);
        default: {
            double serial = CDbl(v);
            // The limits are the serials of 1 January 100 and the end of 31 December 9999. The
            // test is written negated so that NaN, which fails every comparison, is refused as
            // well.
            if (!(serial >= -657434.0 && serial <= 2958465.99999)) raise(err::Overflow);  // NaN too
            return Date{serial};
        }
    }
}

// Tells the form, not the range: "1E999" is numeric yet CDbl overflows on it. Dates and the texts
// for true and false give false, although CDbl converts them.
bool IsNumeric(const Variant& v) {
    switch (v.vt()) {
        case VarType::Empty:
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Byte:
        case VarType::Boolean: return true;
        case VarType::String: {
            Decimal d;
            return parseDecimal(*v.getIf<Text>(), d);
        }
        default: return false;
    }
}

bool IsDate(const Variant& v) {
    if (v.vt() == VarType::Date) return true;
    // Numbers are not dates here, even those CDate would accept.
    if (!v.isText()) return false;
    Date d;
    return parseDateText(v.text(), d);
}

// Reads as much of the start of the text as makes a number and ignores the rest. Blanks are
// skipped even between digits, and the decimal mark is the point: "1 234.5abc" is 1234.5, "1,5" is
// 1, and a text with no leading number is 0.
double Val(TextView s) {
    std::string t;
    std::size_t i = 0, n = s.size();
    auto skip = [&] {
        while (i < n && isBlank(s[i])) ++i;
    };
    skip();
    // "&H" hexadecimal and "&O" octal, as the platform reads them (16 or 32 bits, signed).
    if (i + 1 < n && s[i] == L'&' && (s[i + 1] == L'H' || s[i + 1] == L'h' || s[i + 1] == L'O' || s[i + 1] == L'o')) {
        int base = (s[i + 1] == L'H' || s[i + 1] == L'h') ? 16 : 8;
        i += 2;
        uint64_t x = 0;
        int digits = 0;
        for (; i < n; ++i) {
            if (isBlank(s[i])) continue;
            int dv = -1;
            wchar_t c = s[i];
            if (c >= L'0' && c <= L'9')
                dv = c - L'0';
            else if (base == 16 && c >= L'a' && c <= L'f')
                dv = c - L'a' + 10;
            else if (base == 16 && c >= L'A' && c <= L'F')
                dv = c - L'A' + 10;
            if (dv < 0 || dv >= base) break;
            x = x * static_cast<uint64_t>(base) + static_cast<uint64_t>(dv);
            // Stops after twelve digits, at most 48 bits in hexadecimal, so x cannot overflow.
            if (++digits > 11) break;
        }
        // Up to 16 bits the value is read as a signed 16-bit number, so "&HFFFF" is -1 while
        // "&H10000" is 65536. Beyond that the low 32 bits are read as signed.
        if (x <= 0xFFFF) return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(x)));
        return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(x)));
    }
    if (i < n && (s[i] == L'+' || s[i] == L'-')) {
        t.push_back(s[i] == L'-' ? '-' : '+');
        ++i;
    }
    bool dot = false, any = false;
    for (; i < n; ++i) {
        wchar_t c = s[i];
        if (isBlank(c)) continue;
        if (c >= L'0' && c <= L'9') {
            t.push_back(static_cast<char>(c));
            any = true;
        } else if (c == L'.' && !dot) {
            t.push_back('.');
            dot = true;
        } else {
            break;
        }
    }
    if (!any) return 0.0;
    if (i < n && (s[i] == L'E' || s[i] == L'e' || s[i] == L'D' || s[i] == L'd')) {
        // The exponent is gathered apart and joined only if it has a digit, so "12E+" is still 12.
        std::string e = "e";
        std::size_t j = i + 1;
        while (j < n && isBlank(s[j])) ++j;
        if (j < n && (s[j] == L'+' || s[j] == L'-')) e.push_back(s[j++] == L'-' ? '-' : '+');
        bool expDigit = false;
        for (; j < n; ++j) {
            if (isBlank(s[j])) continue;
            if (s[j] < L'0' || s[j] > L'9') break;
            e.push_back(static_cast<char>(s[j]));
            expDigit = true;
        }
        if (expDigit) t += e;
    }
    const char* b = t.data();
    // from_chars accepts a leading minus but not a plus.
    if (*b == '+') ++b;
    double v = 0.0;
    auto r = std::from_chars(b, t.data() + t.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone: decide from the magnitude the text spells, the
        // count of whole digits plus the exponent. Too large overflows; too small is 0.
        std::size_t e = t.find('e');
        std::string mantissa = t.substr(0, e);
        long long exponent = e == std::string::npos ? 0 : std::atoll(t.c_str() + e + 1);
        std::size_t point = mantissa.find('.');
        std::string whole = mantissa.substr(0, point);
        std::size_t firstDigit = whole.find_first_not_of("+-0");
        // The sign and leading zeros are not counted: "123E400" gives 3 + 400, an overflow, and
        // "1E-400" gives 1 - 400, so 0.
        long long magnitude = firstDigit == std::string::npos ? 0 : static_cast<long long>(whole.size() - firstDigit);
        if (magnitude + exponent > 0) raise(err::Overflow);
        return 0.0;
    }
    return v;
}

bool isValidDate(int year, int month, int day) noexcept {
    // Years below 100 are refused rather than expanded; parseDateText expands them beforehand.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int dim = kDays[month - 1];
    // The Gregorian rule: 2000 is a leap year, 1900 is not.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) dim = 29;
    return day <= dim;
}

Date DateSerial(int year, int month, int day) {
    // A day or month out of range is an error and does not roll over: month 13 is not January of
    // the next year.
    if (!isValidDate(year, month, day)) raise(err::InvalidCall);
    return Date{static_cast<double>(daysFromCivil(year, month, day) - kEpochOffset)};
}

// A fraction of a day, so 6:00 gives 0.25. The parts are not checked here; parseDateText checks
// them before calling.
Date TimeSerial(int hour, int minute, int second) { return Date{(hour * 3600.0 + minute * 60.0 + second) / 86400.0}; }

DateParts splitDate(Date d) {
    // The serials of the years 100 to 9999, as CDate takes them; any other (or NaN) has no
    // calendar date of four digits.
    if (!(d.serial >= -657434.0 && d.serial <= 2958465.99999)) raise(err::Overflow);
    double days = std::trunc(d.serial);
    // The fraction counts forward from the day whatever the sign of the serial: -1.25 is 29
    // December 1899 at 06:00.
    double frac = std::fabs(d.serial - days);
    auto secs = static_cast<int64_t>(std::llround(frac * 86400.0));
    // Rounding to whole seconds can fill the day: 0.999999 gives 86400, which would otherwise read
    // as hour 24.
    if (secs >= 86400) {
        secs -= 86400;
        days += d.serial < 0 ? -1 : 1;
    }
    DateParts p{};
    civilFromDays(static_cast<int64_t>(days) + kEpochOffset, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>((secs / 60) % 60);
    p.second = static_cast<int>(secs % 60);
    return p;
}

}  // namespace qm
