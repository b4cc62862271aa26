/*
 * Reads texts from the database (BAS) and from the screen (PAN) into memory values. Each public
 * function runs its body in a guard, so a failure shows a box and gives the empty result; where
 * there is a p_booCorrecto flag, it tells a real 0 from a failed reading. The database number
 * readers try a plain form first and fall back on a slower, more general reading, which for
 * amounts is the screen reader itself. varPAN_MEM chooses a screen reader by type name.
 */
#include "conversions/from_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/failure.h"
#include "conversions/dates.h"
#include "conversions/numbers.h"
#include "platform/automation/convert.h"

namespace qm::conv {

namespace {

Text upperTrim(const Text& s) { return toUpper(trimBlanks(s)); }

// Keeps the decimals within the four a Currency holds: -1 becomes 0 and 9 becomes 4.
int16_t clampDecimals(int32_t decimals) {
    return static_cast<int16_t>(decimals < 0 ? 0 : (decimals > 4 ? 4 : decimals));
}

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A screen whole number: blanks and thousands points are skipped wherever they stand, a sign leads
// or a minus follows the digits, an exponent may follow; reading stops at anything else.
// Raises 6 beyond 32 bits.
int32_t readScreenWhole(const Text& text) {
    // Collects only the digits, so "1.234" becomes "1234". A point is never a decimal mark here:
    // "1.5" reads as 15, while "12,5" stops at the comma and reads as 12.
    std::string number;
    std::size_t i = 0, n = text.size();
    auto skip = [&] {
        while (i < n && (isBlank(text[i]) || text[i] == L'.')) ++i;
    };
    skip();
    bool negative = false, signed_ = false;
    if (i < n && (text[i] == L'-' || text[i] == L'+')) {
        negative = text[i] == L'-';
        signed_ = true;
        ++i;
    }
    for (skip(); i < n && isDigit(text[i]); skip()) number.push_back(static_cast<char>(text[i++]));
    // A text with no digits, such as "-" or "abc", is 0 and not a failure.
    if (number.empty()) return 0;
    if (i < n && (text[i] == L'E' || text[i] == L'e')) {
        // The place of the "E" is kept in case no exponent digits follow. Going back to it ends
        // the reading there, so "12e+-" is 12; otherwise its last "-" would pass for a trailing
        // minus.
        std::size_t mark = i++;
        std::string exponent = "e";
        skip();
        if (i < n && (text[i] == L'-' || text[i] == L'+')) exponent.push_back(static_cast<char>(text[i++]));
        bool digits = false;
        for (skip(); i < n && isDigit(text[i]); skip()) {
            exponent.push_back(static_cast<char>(text[i++]));
            digits = true;
        }
        if (digits)
            number += exponent;
        else
            i = mark;
    }
    // The minus a grouped negative number shows after its digits ("1.234-"), when nothing follows it.
    if (!signed_ && i < n && text[i] == L'-') {
        std::size_t j = i + 1;
        while (j < n && isBlank(text[j])) ++j;
        if (j == n) negative = true;
    }
    // Only digits, "e" and a sign: no decimal point, so the locale plays no part. Out of range,
    // strtod gives infinity (overflow) or a value below 1 (rounds to 0).
    errno = 0;
    // strtod sets errno only on an error, so it has to be cleared first or an old ERANGE would be
    // taken for this call's.
    double value = std::strtod(number.c_str(), nullptr);
    // "1E400" raises the overflow error here, while "1E-400" goes on to the next line and becomes
    // 0.
    if (errno == ERANGE && !(std::fabs(value) < 1.0)) raise(err::Overflow);
    if (errno == ERANGE) value = 0;
    // The sign is applied while the value is still a double: 2147483648 does not fit in an
    // int32_t, but its negative does.
    return roundToLong(negative ? -value : value);
}

// Whether a database type, trimmed and upper-cased, is "FEC".
bool isDateType(TextView type) {
    TextView t = blanksTrimmed(type);
    return t.size() == 3 && (t[0] == L'F' || t[0] == L'f') && (t[1] == L'E' || t[1] == L'e') &&
        (t[2] == L'C' || t[2] == L'c');
}

// The database text cut to a length, as stringBAS_MEM cuts a text that is not a date.
TextView cutView(TextView text, int32_t length) {
    // A length of 0 or less means no limit. Blanks are trimmed again after the cut, so "AB CD" cut
    // to 3 gives "AB". The result is a view, valid only while the caller's text lives.
    if (length > 0 && static_cast<std::size_t>(length) < text.size())
        return blanksTrimmed(text.substr(0, static_cast<std::size_t>(length)));
    return text;
}

// An optional "-" and at most nine digits: the whole number itself, with no rounding to do.
bool plainWhole(TextView t, int32_t& value) {
    std::size_t i = t.size() > 0 && t[0] == L'-' ? 1 : 0;
    // Nine digits reach at most 999999999, so the sum below cannot overflow; a longer number is
    // left to the general reading.
    if (t.size() == i || t.size() - i > 9) return false;
    int32_t v = 0;
    for (std::size_t k = i; k < t.size(); ++k) {
        if (!isDigit(t[k])) return false;
        v = v * 10 + (t[k] - L'0');
    }
    value = i ? -v : v;
    return true;
}

// An optional "-", one to fourteen digits and optionally "." with one to four digits: the amount
// itself (before rounding), which cannot overflow.
bool plainAmount(TextView t, int64_t& units) {
    // The result is in Currency units: with a scale of 10000, "-12.5" gives whole 12 and fraction
    // 5000, then -125000. On false, units is left untouched.
    std::size_t i = t.size() > 0 && t[0] == L'-' ? 1 : 0;
    const bool negative = i == 1;
    int64_t whole = 0, fraction = 0, scale = Currency::kScale;
    std::size_t start = i;
    while (i < t.size() && isDigit(t[i]) && i - start < 15) whole = whole * 10 + (t[i++] - L'0');
    // The loop above reads up to a fifteenth digit so that a number that is too long is noticed
    // here.
    if (i == start || i - start > 14) return false;
    if (i < t.size()) {
        if (t[i] != L'.') return false;
        std::size_t first = ++i;
        while (i < t.size() && isDigit(t[i]) && i - first < 4) fraction += (t[i++] - L'0') * (scale /= 10);
        // Refuses a point with nothing after it and a fifth decimal or other leftover character;
        // the caller then takes the general reading.
        if (i == first || i != t.size()) return false;
    }
    units = whole * Currency::kScale + fraction;
    if (negative) units = -units;
    return true;
}

}  // namespace

Text stringBAS_MEM(const Text& p_strBas, int32_t p_lngLongitud, const Text& p_strTipoBAS) {
    return guard(L"(string) BAS -> MEM", Text(), [&]() -> Text {
        TextView text = blanksTrimmed(p_strBas);
        // A date is converted whole, so the length does not apply to it.
        if (isDateType(p_strTipoBAS)) return strFechaBAS_MEM(Text(text));
        return Text(cutView(text, p_lngLongitud));
    });
}

int32_t longBAS_MEM(const Text& p_strBas, int32_t p_lngLongitud) {
    return guard(L"(long) BAS -> MEM", int32_t{0}, [&]() -> int32_t {
        // The cut comes before the reading, and a sign counts towards the length: "-1234" with
        // length 3 is -12.
        TextView text = cutView(blanksTrimmed(p_strBas), p_lngLongitud);
        if (text.empty()) return 0;
        int32_t whole = 0;
        if (plainWhole(text, whole)) return whole;
        // A database number has "." as its decimal point.
        return roundToLong(Val(text));
    });
}

bool booleanBAS_MEM(const Text& p_strBas) {
    return guard(L"(boolean) BAS -> MEM", false, [&]() -> bool {
        TextView text = blanksTrimmed(p_strBas);
        // Only the single letter S, in either case, is true; "SI" is false.
        if (text.size() != 1) return false;
        return text[0] == L'S' || text[0] == L's' || toUpper(text) == L"S";
    });
}

Currency currencyBAS_MEM(const Text& p_strBas, int32_t p_lngDecimales, bool* p_booCorrecto) {
    if (p_booCorrecto) *p_booCorrecto = true;
    return guard(L"(currency) BAS -> MEM", Currency{}, p_booCorrecto, [&]() -> Currency {
        // The amounts a database holds are read without the screen reading's copies.
        int64_t units = 0;
        if (plainAmount(blanksTrimmed(p_strBas), units))
            return curRedondear(Currency::fromUnits(units), clampDecimals(p_lngDecimales), p_booCorrecto);
        Text text = upperTrim(p_strBas);
        if (text.empty()) return Currency{};
        std::size_t last = text.rfind(L'.');
        // The screen reader expects the screen's decimal separator, so the last point is changed
        // to it. With a comma on screen, "1.5E3" is passed on as "1,5E3".
        if (last != Text::npos) text.replace(last, 1, strSeparadorDecimalesPantalla());
        return curPAN_MEM(text, p_lngDecimales, p_booCorrecto);
    });
}

Variant varPAN_MEM(Text& p_strValor, const Text& p_strTipo, int32_t p_lngLongitud, int32_t p_lngDecimales,
                   const Text& p_strFormatoGenerico, bool p_booPuntoComa, bool p_booSigno) {
    return guard(L"PAN->MEM", Variant(), [&]() -> Variant {
        // The caller's text is changed in place: it is trimmed here and, for CUR with
        // p_booPuntoComa, has its separator converted too, even if the reading then fails.
        p_strValor = trimBlanks(p_strValor);
        Text type = upperTrim(p_strTipo);
        bool ok = true;
        if (type == L"CUR") {
            if (p_booPuntoComa) p_strValor = strConversionPuntoSeparadorDecimal(p_strValor);
            Currency amount = curPAN_MEM(p_strValor, p_lngDecimales, &ok);
            // The reader has already caught its own failure, so an empty Variant is returned
            // without raising anything more.
            if (!ok) return Variant();
            // Where no sign is allowed, a negative amount becomes 0 without a message; LNG does
            // the same below.
            if (!p_booSigno && amount.units < 0) amount = Currency{};
            return Variant(amount);
        }
        if (type == L"LNG") {
            int32_t number = lngPAN_MEM(p_strValor, &ok);
            if (!ok) return Variant();
            if (!p_booSigno && number < 0) number = 0;
            return Variant(number);
        }
        if (type == L"STR") return Variant(strPAN_MEM(p_strValor, p_lngLongitud, p_strFormatoGenerico));
        if (type == L"BOO") return Variant(booPAN_MEM(p_strValor));
        // An unknown type is not a failure: after the box the trimmed text is returned as it
        // stands.
        box(L"Variable de tipo no tratable '" + p_strTipo + L"'", ui::mb::Information);
        return Variant(p_strValor);
    });
}

Currency curPAN_MEM(const Text& p_strValor, int32_t p_lngDecimales, bool* p_booCorrecto) {
    if (p_booCorrecto) *p_booCorrecto = true;
    return guard(L"PAN->MEM (currency)", Currency{}, p_booCorrecto, [&]() -> Currency {
        Text text = trimBlanks(p_strValor);
        if (text.empty()) return Currency{};
        Text sign, whole, fraction;
        voidSepararNumeroEnPartes(text, strSeparadorDecimalesPantalla(), sign, whole, fraction, 4);
        // A local flag is used because p_booCorrecto may be null, and rounding must be skipped
        // when the parts form no amount.
        bool ok = true;
        Currency amount = curFormarCurrency(sign, whole, fraction, &ok);
        if (ok) amount = curRedondear(amount, clampDecimals(p_lngDecimales), &ok);
        if (!ok) {
            if (p_booCorrecto) *p_booCorrecto = false;
            return Currency{};
        }
        return amount;
    });
}

int32_t lngPAN_MEM(const Text& p_strValor, bool* p_booCorrecto) {
    if (p_booCorrecto) *p_booCorrecto = true;
    // A number beyond 32 bits raises inside readScreenWhole; the guard then clears the flag, shows
    // the box and returns 0.
    return guard(L"PAN->MEM (long)", int32_t{0}, p_booCorrecto,
                 [&]() -> int32_t { return readScreenWhole(p_strValor); });
}

Text strPAN_MEM(const Text& p_strValor, int32_t p_lngLongitud, const Text& p_strFormatoGenerico) {
    return guard(L"PAN->MEM (string)", Text(), [&]() -> Text {
        Text text = trimBlanks(p_strValor);
        // This comes before the format check, so with a length of 0 or less even a "FECHA" text is
        // returned only trimmed, not checked as a date.
        if (p_lngLongitud <= 0) return text;
        Text generic = upperTrim(p_strFormatoGenerico);
        // Dates and times come back in their full memory form whatever the length, or as "" when
        // they are not valid.
        if (generic == L"FECHA") return strFechaFormateada(text);
        if (generic == L"HORA") return strHoraFormateada(text);
        if (text.size() > static_cast<std::size_t>(p_lngLongitud))
            return trimBlanks(text.substr(0, static_cast<std::size_t>(p_lngLongitud)));
        return text;
    });
}

bool booPAN_MEM(const Text& p_strValor) {
    // Blanks around the letter and its case do not matter: " s " is true, and an empty text is
    // false.
    return guard(L"PAN->MEM (boolean)", false, [&]() -> bool { return upperTrim(p_strValor) == L"S"; });
}

}  // namespace qm::conv
