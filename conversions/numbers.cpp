/*
 * Takes number texts apart, forms and rounds currency amounts, and writes amounts and grouped
 * digits back as text. Amounts are signed 64-bit counts of ten-thousandths, so the arithmetic
 * works on an unsigned magnitude and puts the sign back at the end through one range check, which
 * raises overflow. The public functions that can fail turn such failures into a message box and a
 * fallback result, and the currency ones also clear an optional success flag. Both screen
 * separators derive from one shared decimal separator, which the thousands grouping uses
 * indirectly.
 */
#include "conversions/numbers.h"

#include <limits>

#include "common/failure.h"
#include "platform/automation/convert.h"
#include "platform/automation/error.h"

namespace qm::conv {

namespace {

// Largest magnitude of a positive amount. The negative side reaches one unit further, which
// signedUnits allows for.
constexpr uint64_t kMaxUnits = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
constexpr uint64_t kMaxWhole = kMaxUnits / Currency::kScale;  // 922337203685477

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool allDigits(const Text& s) {
    // An empty text passes, so callers that need at least one digit must test for emptiness
    // themselves.
    for (wchar_t c : s)
        if (!isDigit(c)) return false;
    return true;
}

// The whole number that a text of digits spells, or overflow beyond the amount range.
uint64_t wholeOfDigits(const Text& digits) {
    uint64_t v = 0;
    for (wchar_t c : digits) {
        v = v * 10 + static_cast<uint64_t>(c - L'0');
        // Testing after every digit keeps v from wrapping: it is at most kMaxWhole before the next
        // multiplication by 10, which still fits 64 bits.
        if (v > kMaxWhole) raise(err::Overflow);
    }
    return v;
}

// The amount a signed magnitude of ten-thousandths makes, or overflow.
Currency signedUnits(bool negative, unsigned __int128 magnitude) {
    if (negative) {
        // The extra unit admits the smallest amount, -922337203685477.5808. Negating in 128 bits
        // is needed because its magnitude does not fit a signed 64-bit number.
        if (magnitude > kMaxUnits + 1) raise(err::Overflow);
        return Currency::fromUnits(static_cast<int64_t>(-static_cast<__int128>(magnitude)));
    }
    if (magnitude > kMaxUnits) raise(err::Overflow);
    return Currency::fromUnits(static_cast<int64_t>(magnitude));
}

uint64_t magnitudeOf(Currency c) {
    // Subtracting from an unsigned zero gives the right magnitude even for the smallest amount,
    // where negating the signed value would overflow.
    return c.units < 0 ? static_cast<uint64_t>(0) - static_cast<uint64_t>(c.units) : static_cast<uint64_t>(c.units);
}

// Ten-thousandths of 0.<digits>: exact up to four digits; further digits round to the nearest
// ten-thousandth, halves to even. Digits that spell a number beyond the amount range overflow.
uint64_t fractionUnits(const Text& digits) {
    uint64_t n = 0;
    std::size_t len = digits.size();
    for (wchar_t c : digits) {
        n = n * 10 + static_cast<uint64_t>(c - L'0');
        if (n > kMaxWhole) raise(err::Overflow);
    }
    if (len <= 4) {
        // Missing places are filled with zeros: "05" is n = 5 with two digits, so it is multiplied
        // by 10 twice and gives 500 units.
        for (std::size_t i = len; i < 4; ++i) n *= 10;
        return n;
    }
    unsigned __int128 scaled = static_cast<unsigned __int128>(n) * Currency::kScale;
    unsigned __int128 div = 1;
    for (std::size_t i = 0; i < len; ++i) {
        // Leading zeros add to the length but not to n, so a long run of them could overflow div.
        // Once div exceeds twice the scaled value the result rounds to 0 anyway.
        if (div > scaled * 2) return 0;  // far below half a unit
        div *= 10;
    }
    unsigned __int128 q = scaled / div, r = scaled % div;
    // For "00015" scaled is 150000 and div 100000, so q = 1 and r = 50000, an exact half; q is odd
    // and goes up to 2. "99999" gives 10000, a whole unit that carries into the integer part when
    // the caller adds it.
    if (r * 2 > div || (r * 2 == div && (q & 1))) ++q;
    return static_cast<uint64_t>(q);
}

}  // namespace

void voidSepararNumeroEnPartes(const Text& p_strNumero, const Text& p_strSeparadorDecimales, Text& p_strSigno,
                               Text& p_strEnteros, Text& p_strDecimales, int16_t p_intNumMaxDecimales) {
    step(L"Separar Numero en Partes", [&] {
        p_strSigno.clear();
        p_strEnteros.clear();
        p_strDecimales.clear();
        Text number = trimBlanks(p_strNumero);
        std::size_t start = 0;
        if (!number.empty() && (number[0] == L'-' || number[0] == L'+')) {
            p_strSigno = Text(1, number[0]);
            start = 1;
        }
        bool separatorMet = false;
        // A separator text that is not exactly one character matches nothing, and all digits then
        // go to the integer part.
        for (std::size_t i = start; i < number.size(); ++i) {
            wchar_t c = number[i];
            if (isDigit(c)) {
                (separatorMet ? p_strDecimales : p_strEnteros).push_back(c);
            } else if (p_strSeparadorDecimales.size() == 1 && c == p_strSeparadorDecimales[0]) {
                // Further separators change nothing, so "12,34,56" gives "12" and "3456".
                separatorMet = true;
            }
        }
        if (p_strSigno == L"+") p_strSigno.clear();
        if (p_strEnteros.empty()) p_strEnteros = L"0";
        if (p_strDecimales.empty()) p_strDecimales = L"0";
        if (p_intNumMaxDecimales > 0 && p_strDecimales.size() > static_cast<std::size_t>(p_intNumMaxDecimales))
            p_strDecimales.resize(static_cast<std::size_t>(p_intNumMaxDecimales));
    });
}

Currency curFormarCurrency(const Text& p_strSigno, const Text& p_strEnteros, const Text& p_strDecimales,
                           bool* p_booCorrecto) {
    if (p_booCorrecto) *p_booCorrecto = true;
    try {
        Text sign = trimBlanks(p_strSigno), whole = trimBlanks(p_strEnteros), decimals = trimBlanks(p_strDecimales);
        // 128 bits hold the integer part plus the fraction without wrapping, so the range is
        // judged once, on the full sum, in signedUnits.
        unsigned __int128 magnitude = 0;
        if (!whole.empty()) {
            if (allDigits(whole)) {
                magnitude = static_cast<unsigned __int128>(wholeOfDigits(whole)) * Currency::kScale;
            } else {
                // Not digits alone: read as the platform reads a number (13 when it is none).
                Currency c = CCur(Variant(whole));
                magnitude = magnitudeOf(c);
                // A minus inside the integer text combines with the sign given: "-" with "-5"
                // makes a positive 5. The magnitude itself stays unsigned.
                if (c.units < 0) sign = sign == L"-" ? Text() : Text(L"-");
            }
        }
        if (!decimals.empty()) {
            if (!allDigits(decimals)) raise(err::TypeMismatch);
            magnitude += fractionUnits(decimals);
        }
        return signedUnits(sign == L"-", magnitude);
    } catch (...) {
        // The amount is not formed: a part of it would be a wrong amount, so the result is 0 and
        // the caller is told.
        if (p_booCorrecto) *p_booCorrecto = false;
        FailureInfo f = describeCurrentException();
#if QM47_CONVERSIONS_LEGACY
        box(f.description, ui::mb::Information, L"Formar Currency");
#else
        if (f.number == err::Overflow)
            box(L"Importe demasiado grande", ui::mb::Information, L"");
        else
            box(f.description, ui::mb::Information, L"Formar Currency");
#endif
        return Currency{};
    }
}

Currency curRedondear(Currency p_curNumero, int16_t p_intDecimales, bool* p_booCorrecto) {
    if (p_booCorrecto) *p_booCorrecto = true;
    if (p_curNumero.units == 0) return Currency{};
    return guard(L"Redondear", p_curNumero, p_booCorrecto, [&]() -> Currency {
        int decimals = p_intDecimales < 0 ? 0 : (p_intDecimales > 4 ? 4 : p_intDecimales);
        // The magnitude is taken without negating the amount, so the smallest amount is no overflow.
        uint64_t magnitude = magnitudeOf(p_curNumero);
        if (decimals < 4) {
            uint64_t unit = 1;
            for (int i = decimals; i < 4; ++i) unit *= 10;
            uint64_t kept = magnitude / unit * unit;
            // With 2 decimals unit is 100: 2.345 is 23450 units, kept is 23400 and next is 50 / 10
            // = 5, so the result is 23500, or 2.35. Only this one digit decides; 2.3449 has a 4
            // here and stays 2.34.
            uint64_t next = magnitude % unit / (unit / 10);  // the digit after the kept ones
            magnitude = kept;
            if (next >= 5) {
                unsigned __int128 up = static_cast<unsigned __int128>(kept) + unit;
                // Rounding up can leave the currency range, and signedUnits then raises the
                // overflow that guard reports.
                return signedUnits(p_curNumero.units < 0, up);
            }
        }
        return signedUnits(p_curNumero.units < 0, magnitude);
    });
}

Text strPonerSeparadoresMiles(const Text& p_strNumero) {
    Text result;
    step(L"Poner Separadores Miles", [&] {
        Text number = trimBlanks(p_strNumero);
        bool negative = false;
        if (!number.empty() && number[0] == L'+') {
            number.erase(0, 1);
        } else if (!number.empty() && number[0] == L'-') {
            negative = true;
            number.erase(0, 1);
        }
        number = trimBlanks(number);
        Text separator = strSeparadorMilesPantalla();
        std::size_t n = number.size();
        result.reserve(n + n / 3 + 1);
        for (std::size_t i = 0; i < n; ++i) {
            // Counts the characters still to come, so groups form from the right: "1234567" gets
            // separators before positions 1 and 4. The test on i keeps "123" from starting with
            // one. Every character counts, so the text should hold integer digits only.
            if (i > 0 && (n - i) % 3 == 0) result += separator;
            result.push_back(number[i]);
        }
        // A lone "-" has no digits to follow and gives an empty text.
        if (!result.empty() && negative) result.push_back(L'-');
    });
    return result;
}

namespace {
// The library-wide screen decimal separator; nothing sets it but its first reading.
Text& screenDecimalSeparator() {
    static Text separator;
    return separator;
}
}  // namespace

Text strSeparadorDecimalesPantalla() {
    Text& separator = screenDecimalSeparator();
    if (trimBlanks(separator).empty()) separator = L",";
    return separator;
}

// Derived from the decimal separator so that the two can never be the same character.
Text strSeparadorMilesPantalla() { return strSeparadorDecimalesPantalla() == L"." ? L"," : L"."; }

Text strConversionPuntoSeparadorDecimal(const Text& p_strNumero) {
    Text result;
    if (!step(L"", [&] {
            result = p_strNumero;
            if (result.find(L',') != Text::npos) return;
            std::size_t first = result.find(L'.');
            // First and last point coincide only when there is just one. A single point is taken
            // as decimal even before three digits, so "1.234" becomes "1,234".
            if (first != Text::npos && first == result.rfind(L'.')) result[first] = L',';
        }))
        return p_strNumero;
    return result;
}

bool booTodoNumeros(const Text& p_strTexto) { return allDigits(p_strTexto); }

Text strCuatroDecimales(Currency p_curNumero) {
    uint64_t magnitude = magnitudeOf(p_curNumero);
    std::wstring decimals = std::to_wstring(magnitude % Currency::kScale);
    // The sign comes from the units, since the integer part of -0.25 is 0 and would lose it.
    Text result = p_curNumero.units < 0 ? L"-" : L"";
    result += std::to_wstring(magnitude / Currency::kScale);
    result += L',';
    // The remainder is below 10000 and so has at most four digits, which keeps the padding count
    // from going below zero. A remainder of 5 becomes "0005".
    result += Text(4 - decimals.size(), L'0') + decimals;
    return result;
}

}  // namespace qm::conv
