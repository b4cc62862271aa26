/*
 * Turns typed values into the texts shown on screen, stored in the database or written to a record
 * file. Two dispatchers look at a value's kind and hand it to the conversion for that kind; the
 * database one reuses the screen conversions with their options off. Amounts have a single writer,
 * the screen form, and their database and file texts are made from it by swapping the decimal
 * separator. Apart from the plain Boolean conversion, the entry points run under a caption, so an
 * error raised inside ends in a message box instead of reaching the caller.
 */
#include "conversions/to_text.h"

#include "common/failure.h"
#include "conversions/dates.h"
#include "conversions/numbers.h"

namespace qm::conv {

namespace {

// Takes 64 bits so that a caller's number is limited before it is narrowed: 40000 gives 4, whereas
// narrowing it to 16 bits first would give -25536 and so 0.
int16_t clampDecimals(int64_t decimals) {
    return static_cast<int16_t>(decimals < 0 ? 0 : (decimals > 4 ? 4 : decimals));
}

// Shows the box without a caption of its own and returns normally, so the caller still has to
// return the empty text itself.
void reportUnconvertible(const Variant& value) {
    box(L"Variable de tipo no tratable '" + std::to_wstring(static_cast<int>(value.vt())) + L"'", ui::mb::Information);
}

// The digits of a whole number without its sign.
Text absoluteDigits(int32_t value) {
    // Widened first, because the lowest 32-bit value has no positive counterpart in 32 bits; here
    // it gives "2147483648".
    int64_t v = value;
    return std::to_wstring(v < 0 ? -v : v);
}

Text upperTrim(const Text& s) { return toUpper(trimBlanks(s)); }

// Shared by both forms: the code handling of a whole number with the zero fill chosen.
Text longText(int32_t value, int32_t length, bool showZero, bool thousands, bool code, bool zerosAfter,
              bool zerosInFront) {
    // From here on a length of 0 means "no length": the code branch is skipped, and the cast to an
    // unsigned width sees positive numbers only.
    if (length < 0) length = 0;
    // Comes before the code handling, so a zero code without show-zero is "" and not a row of
    // zeros.
    if (value == 0 && !showZero) return Text();
    Text text = std::to_wstring(value);
    if (code && length > 0) {
        // A code has no sign, so -42 with length 4 and zeros in front becomes "0042".
        text = absoluteDigits(value);
        auto width = static_cast<std::size_t>(length);
        if (text.size() > width) {
            // A code that is too long keeps its leading digits: 123456 with length 3 gives "123".
            text.resize(width);
        } else if (text.size() < width) {
            // Zeros in front win when both options are set; with neither, a short code stays
            // short.
            if (zerosInFront)
                text.insert(0, width - text.size(), L'0');
            else if (zerosAfter)
                text.append(width - text.size(), L'0');
        }
    }
    // Grouping comes last and so takes in the filled zeros: 1234 with length 6 becomes "001234"
    // and then "001.234". A negative number comes out of it with its sign behind, "1.234-".
    if (thousands) text = strPonerSeparadoresMiles(text);
    return text;
}

// The date, time or cut of a text (both forms); `cut` tells whether one of them applied.
Text stringText(const Text& value, int32_t length, const Text& genericFormat, bool& cut) {
    cut = false;
    Text text = trimBlanks(value);
    // Without a length the generic format is not looked at either: "170523" with FECHA and length
    // 0 stays "170523".
    if (length <= 0) return text;
    Text generic = upperTrim(genericFormat);
    // Set ahead of the three returns below, so that a date that comes back empty also counts as
    // handled and gets no zero fill.
    cut = true;
    if (generic == L"FECHA") return strFechaFormateada(text);
    if (generic == L"HORA") return strHoraFormateada(text);
    // The cut can end on a blank, hence the second trim: "A BCD" cut to 2 is "A " and is returned
    // as "A".
    if (text.size() > static_cast<std::size_t>(length))
        return trimBlanks(text.substr(0, static_cast<std::size_t>(length)));
    cut = false;
    return text;
}

}  // namespace

#if !QM47_CONVERSIONS_LEGACY
// Mind the order of the zero options: this function takes front before after, while the
// conversions it calls take after before front. Any non-zero p_booCerosDerecha counts as set, -1
// included.
Text strMEM_PAN(const Variant& p_valor, int32_t p_lngLongitud, int32_t p_lngDecimales, bool p_booMostrarcero,
                bool p_booCodigo, bool p_booSeparadoresMiles, const Text& p_strFormatoGenerico,
                bool p_booCerosIzquierda, int32_t p_booCerosDerecha) {
    return guard(L"MEM->PAN", Text(), [&]() -> Text {
        switch (p_valor.vt()) {
            case VarType::Long:
                return str_longMEM_PAN(*p_valor.getIf<int32_t>(), p_lngLongitud, p_booMostrarcero,
                                       p_booSeparadoresMiles, p_booCodigo, p_booCerosDerecha != 0, p_booCerosIzquierda);
            case VarType::Currency:
                // Checked before the cast, which would otherwise turn 40000 into a negative
                // number. The database path has no such check and limits the decimals to 4
                // instead.
                if (p_lngDecimales < INT16_MIN || p_lngDecimales > INT16_MAX) raise(err::Overflow);
                return str_currencyMEM_PAN(*p_valor.getIf<Currency>(), p_booSeparadoresMiles,
                                           static_cast<int16_t>(p_lngDecimales), p_booMostrarcero);
            case VarType::String:
                return str_stringMEM_PAN(p_valor.text(), p_lngLongitud, p_strFormatoGenerico, p_booCodigo,
                                         p_booCerosDerecha != 0, p_booCerosIzquierda);
            case VarType::Boolean: return str_booleanMEM_PAN(*p_valor.getIf<bool>());
            default: reportUnconvertible(p_valor); return Text();
        }
    });
}

Text str_longMEM_PAN(int32_t p_lngValor, int32_t p_lngLongitud, bool p_booMostrarcero, bool p_booSeparadoresMiles,
                     bool p_booTipoCodigo, bool p_booCerosDER, bool p_booCerosIZQ) {
    return guard(L"LNG->PAN (long)", Text(), [&]() -> Text {
        return longText(p_lngValor, p_lngLongitud, p_booMostrarcero, p_booSeparadoresMiles, p_booTipoCodigo,
                        p_booCerosDER, p_booCerosIZQ);
    });
}

Text str_stringMEM_PAN(const Text& p_strValor, int32_t p_lngLongitud, const Text& p_strFormatoGenerico,
                       bool p_booCodigo, bool p_booCerosDER, bool p_booCerosIZQ) {
    return guard(L"MEM->PAN (string)", Text(), [&]() -> Text {
        bool handled = false;
        Text text = stringText(p_strValor, p_lngLongitud, p_strFormatoGenerico, handled);
        if (handled || p_lngLongitud <= 0) return text;
        auto width = static_cast<std::size_t>(p_lngLongitud);
        // Only texts made of digits are filled, so "12A" stays as it is, and an empty code does
        // not turn into all zeros.
        if (p_booCodigo && !text.empty() && text.size() < width && booTodoNumeros(text)) {
            // The fill is reckoned once and goes on one side only: in front unless only zeros
            // after are asked for, so the code keeps its length.
            if (p_booCerosIZQ)
                text.insert(0, width - text.size(), L'0');
            else if (p_booCerosDER)
                text.append(width - text.size(), L'0');
        }
        return text;
    });
}
#else
Text str_longMEM_PAN(int32_t p_lngValor, int32_t p_lngLongitud, bool p_booMostrarcero, bool p_booSeparadoresMiles,
                     bool p_booTipoCodigo) {
    return guard(L"LNG->PAN (long)", Text(), [&]() -> Text {
        return longText(p_lngValor, p_lngLongitud, p_booMostrarcero, p_booSeparadoresMiles, p_booTipoCodigo, false,
                        true);
    });
}

Text str_stringMEM_PAN(const Text& p_strValor, int32_t p_lngLongitud, const Text& p_strFormatoGenerico) {
    return guard(L"MEM->PAN (string)", Text(), [&]() -> Text {
        bool handled = false;
        return stringText(p_strValor, p_lngLongitud, p_strFormatoGenerico, handled);
    });
}
#endif

Text str_currencyMEM_PAN(Currency p_curValor, bool p_booSeparadoresMiles, int16_t p_intDecimales,
                         bool p_booMostrarcero) {
    Text result;
    step(L"MEM->PAN (currency)", [&] {
        int16_t decimals = clampDecimals(p_intDecimales);
        // Tests the amount before rounding: 0.4 with 0 decimals is not zero here and is written as
        // "0", while a true 0 leaves the result empty.
        if (p_curValor.units == 0 && !p_booMostrarcero) return;
        // The four-decimal text of the rounded amount, taken apart into sign, integer digits and
        // decimal digits, written here directly.
        Currency rounded = curRedondear(p_curValor, decimals);
        // Negated as unsigned, since the lowest 64-bit amount cannot be negated as signed; this is
        // what lets -922337203685477.5808 be written.
        uint64_t magnitude =
            rounded.units < 0 ? 0 - static_cast<uint64_t>(rounded.units) : static_cast<uint64_t>(rounded.units);
        Text whole = std::to_wstring(magnitude / Currency::kScale);
        if (p_booSeparadoresMiles) whole = strPonerSeparadoresMiles(whole);
        // The sign comes from the rounded amount, so -0.004 with 2 decimals gives "0,00" without a
        // minus. It is added after grouping, which therefore sees digits only.
        if (rounded.units < 0) result = L"-";
        result += whole;
        if (decimals > 0) {
            wchar_t fraction[4];
            uint64_t f = magnitude % Currency::kScale;
            // Fills all four places from the right so that inner zeros survive: 1.05 leaves 500,
            // written "0500", of which two decimals keep "05". The digits dropped are already 0
            // after rounding.
            for (int i = 3; i >= 0; --i, f /= 10) fraction[i] = static_cast<wchar_t>(L'0' + f % 10);
            result += strSeparadorDecimalesPantalla();
            result.append(fraction, static_cast<std::size_t>(decimals));
        }
    });
    return result;
}

Text str_booleanMEM_PAN(bool p_booValor) { return p_booValor ? L"S" : L"N"; }

Text strMEM_BAS(const Variant& p_valor, int32_t p_lngLongitud_Decimales) {
    return guard(L"MEM->BAS", Text(), [&]() -> Text {
        Text text;
        switch (p_valor.vt()) {
            case VarType::Long:
#if QM47_CONVERSIONS_LEGACY
                text = str_longMEM_PAN(*p_valor.getIf<int32_t>(), p_lngLongitud_Decimales, false, false, false);
#else
                // With the code option off the length has no effect: -1234 with 2 stays "-1234".
                text = str_longMEM_PAN(*p_valor.getIf<int32_t>(), p_lngLongitud_Decimales, false, false, false, false,
                                       false);
#endif
                break;
            case VarType::Currency:
                text = str_currencyMEM_BAS(*p_valor.getIf<Currency>(), p_lngLongitud_Decimales);
                break;
            case VarType::String:
#if QM47_CONVERSIONS_LEGACY
                text = str_stringMEM_PAN(p_valor.text(), p_lngLongitud_Decimales, Text());
#else
                text = str_stringMEM_PAN(p_valor.text(), p_lngLongitud_Decimales, Text(), false, false, false);
#endif
                break;
            case VarType::Boolean: text = str_booleanMEM_PAN(*p_valor.getIf<bool>()); break;
            default: reportUnconvertible(p_valor); return Text();
        }
        return trimBlanks(text);
    });
}

namespace {
// Grouping is off, so the decimal separator is the only one in the text: -0.005 with 2 decimals
// goes from "-0,01" to "-0.01".
Text databaseAmount(Currency amount, int32_t decimals) {
    Text text = str_currencyMEM_PAN(amount, false, clampDecimals(decimals), false);
    Text separator = strSeparadorDecimalesPantalla();
    for (std::size_t at = text.find(separator); at != Text::npos; at = text.find(separator, at + 1))
        text.replace(at, separator.size(), L".");
    return text;
}
}  // namespace

Text str_currencyMEM_BAS(Currency p_curValor, int32_t p_lngDecimales) {
    return guard(L"MEM->BAS (currency)", Text(), [&]() -> Text { return databaseAmount(p_curValor, p_lngDecimales); });
}

Text str_currencyMEM_FIC(Currency p_curValor, int32_t p_lngDecimales) {
    return guard(L"MEM->FIC (currency)", Text(), [&]() -> Text { return databaseAmount(p_curValor, p_lngDecimales); });
}

Text strQuitarPuntoDecimal(const Text& p_strTexto) {
    return guard(L"strQuitarPuntoDecimal", Text(), [&]() -> Text {
        // Later points stay, so "1.2.3" gives "12.3". An amount written with 0 decimals has no
        // point and comes back as "".
        std::size_t at = p_strTexto.find(L'.');
        if (at == Text::npos) return Text();
        return p_strTexto.substr(0, at) + p_strTexto.substr(at + 1);
    });
}

}  // namespace qm::conv
