/*
 * Converts amounts between text and fixed-point values by way of a sign, integer digits and
 * decimal digits held as separate texts. Reading runs strFormalizarValorBaseDatos,
 * voidTrocearNumero and curCrearCurrency, which rounds; showing goes through that same path again
 * before StrValorPantalla lays out the digits. No state is kept between calls. A failing step
 * shows a box and leaves its function's result as it stood, so the caller goes on with that
 * partial value instead of an exception.
 */
#include "outputs/importes.h"

#include <utility>

#include "common/failure.h"
#include "platform/automation/convert.h"

namespace qm::outputs {

namespace {

// Only "0" to "9" count. Any other character, digits of other scripts included, is a non-digit and
// so can be read as the decimal mark.
constexpr bool esCifra(wchar_t c) noexcept { return c >= L'0' && c <= L'9'; }

// The box title of each procedure.
Text titulo(const wchar_t* procedimiento) {
    return Text(L"Funciones generales de conversión de formatos:") + procedimiento;
}

// The result variable of each caller is declared outside the body passed here, so what was
// assigned before a failure is still returned after the box.
template <class F>
void paso(const wchar_t* procedimiento, F&& f) {
    try {
        std::forward<F>(f)();
    } catch (...) { reportCurrentFailure(titulo(procedimiento)); }
}

// The stored and shown decimals differ for codes other than "E" and "P": with "X", 1234.56 is
// stored as 1235 and shown as "1.235,00".
int16_t decimalesGuardados(const Text& modo) { return modo == L"E" ? int16_t{2} : int16_t{0}; }
int16_t decimalesMostrados(const Text& modo) { return modo == L"P" ? int16_t{0} : int16_t{2}; }

// The platform's plain text of a value (regional decimal mark, no grouping), without blanks.
Text textoPlano(Currency valor) { return trimBlanks(CStr(Variant(valor))); }

}  // namespace

Text strCurrencyBAS_PAN(const Text& p_strValor, const Text& p_strModo) {
    Text resultado;
    paso(L"strCurrencyBAS_PAN", [&] { resultado = strCurrencyVAL_PAN(curBAS_VAL(p_strValor, p_strModo), p_strModo); });
    return resultado;
}

// The text is normalised first, so the split can look for "." whatever mark was typed: "1.234,56"
// becomes "1234.56", then "+", "1234" and "56".
Currency curBAS_VAL(const Text& p_strValor, const Text& p_strModo) {
    Currency valor;
    paso(L"curBAS_VAL", [&] {
        Text signo, entero, decimal;
        voidTrocearNumero(strFormalizarValorBaseDatos(p_strValor), signo, entero, decimal, L".");
        valor = curCrearCurrency(signo, entero, decimal, p_strModo);
    });
    return valor;
}

// StrValorPantalla cuts decimals, so the value must be rounded before it gets there.
// strCurrencyVAL_BAS does that: 1234.5678 in mode "E" becomes "1234.57" and then "1.234,57".
Text strCurrencyVAL_PAN(Currency p_curValor, const Text& p_strModo) {
    Text resultado;
    paso(L"strCurrencyVAL_PAN", [&] {
        Text signo, entero, decimal;
        voidTrocearNumero(strCurrencyVAL_BAS(p_curValor, p_strModo), signo, entero, decimal, L".");
        resultado = StrValorPantalla(signo, entero, decimal, decimalesMostrados(p_strModo), true);
    });
    return resultado;
}

Text strCurrencyVAL_BAS(Currency p_curValor, const Text& p_strModo) {
    Text resultado;
    paso(L"strCurrencyVAL_BAS", [&] {
        // The plain text may carry a decimal comma or point; curBAS_VAL accepts either, so the
        // rounding does not depend on the machine's settings.
        const Currency redondeado = curBAS_VAL(textoPlano(p_curValor), p_strModo);
        resultado = strFormalizarValorBaseDatos(textoPlano(redondeado));
    });
    return resultado;
}

Text strFormalizarValorBaseDatos(const Text& p_strValor) {
    Text resultado;
    paso(L"strFormalizarValorBaseDatos", [&] {
        Text resto = trimBlanks(p_strValor);
        if (resto.empty()) {
            resultado = L"0";
            return;
        }
        Text signo;
        if (resto.front() == L'-') {
            signo = L"-";
            resto.erase(0, 1);
        } else if (resto.front() == L'+') {
            resto.erase(0, 1);
        }
        // Blanks may stand between the sign and the digits, and a sign alone counts as zero.
        resto = trimBlanks(resto);
        if (resto.empty()) {
            resultado = L"0";
            return;
        }
        Text entero = resto, decimal = L"0";
        // Scanning from the end makes the first non-digit met the decimal mark: "1.234.567" splits
        // into "1.234" and "567", giving "1234.567". It also means "1.234" is a little over one,
        // not a thousand. With no non-digit the whole text is the integer part.
        for (std::size_t i = resto.size(); i-- > 0;) {
            if (!esCifra(resto[i])) {
                entero = resto.substr(0, i);
                decimal = resto.substr(i + 1);
                if (entero.empty()) entero = L"0";
                if (decimal.empty()) decimal = L"0";
                break;
            }
        }
        // Non-digits go first because the zero trimming looks only at the ends of the text:
        // "0.071" must become "0071" before it can become "71".
        entero = strEliminarCerosIzquierda(strEliminarCaracteresNoNumericos(entero));
        decimal = strEliminarCerosDerecha(strEliminarCaracteresNoNumericos(decimal));
        // The decimals are tested before the integer part so that "-0.50" keeps its sign as
        // "-0.5", while "-0.00" falls through to an unsigned "0".
        if (decimal != L"0")
            resultado = signo + entero + L"." + decimal;
        else if (entero != L"0")
            resultado = signo + entero;
        else
            resultado = L"0";
    });
    return resultado;
}

void voidTrocearNumero(const Text& p_strValor, Text& p_strSigno, Text& p_strEntero, Text& p_strDecimal,
                       const Text& p_strSeparador) {
    paso(L"voidTrocearNumero", [&] {
        // The outputs get their zero values before p_strValor is read, so a blank text yields "+",
        // "0", "0". For the same reason p_strValor must not be one of the output variables.
        p_strSigno = L"+";
        p_strEntero = L"0";
        p_strDecimal = L"0";
        Text resto = trimBlanks(p_strValor);
        if (resto.empty()) return;
        if (resto.front() == L'+' || resto.front() == L'-') {
            p_strSigno = Text(1, resto.front());
            resto = trimBlanks(TextView(resto).substr(1));
        }
        // Without a separator in the text, all its digits join the integer part: "1,5" split at
        // "." gives "15". Callers must pass the mark the text really uses.
        const std::size_t corte = p_strSeparador.empty() ? Text::npos : resto.rfind(p_strSeparador);
        if (corte != Text::npos) {
            p_strEntero = resto.substr(0, corte);
            p_strDecimal = resto.substr(corte + p_strSeparador.size());
            if (p_strEntero.empty()) p_strEntero = L"0";
            if (p_strDecimal.empty()) p_strDecimal = L"0";
        } else {
            p_strEntero = resto;
        }
        p_strEntero = strEliminarCerosIzquierda(strEliminarCaracteresNoNumericos(p_strEntero));
        p_strDecimal = strEliminarCerosDerecha(strEliminarCaracteresNoNumericos(p_strDecimal));
    });
}

Currency curCrearCurrency(const Text& p_strSigno, const Text& p_strEntero, const Text& p_strDecimal,
                          const Text& p_strModo) {
    Currency valor;
    const int16_t n = decimalesGuardados(p_strModo);
    // Each step on its own: integer digits beyond the currency's range leave the rounded
    // fraction and the sign.
    paso(L"curCrearCurrency", [&] {
        if (!p_strEntero.empty()) valor = CCur(Variant(trimBlanks(p_strEntero)));
    });
    // The rounded fraction can be a whole unit, which the addition carries: "3" and "995" with two
    // decimals give 3 + 1 = 4.
    paso(L"curCrearCurrency", [&] { valor = valor + CCur(Variant(strRedondearDecimales(p_strDecimal, n))); });
    // The sign comes last, so rounding works on the magnitude and -0.125 goes to -0.13, away from
    // zero.
    paso(L"curCrearCurrency", [&] {
        if (p_strSigno == L"-") valor = -valor;
    });
    return valor;
}

Text strRedondearDecimales(const Text& p_strDecimales, int16_t p_intNumDecimales) {
    Text resultado;
    paso(L"strRedondearDecimales", [&] {
        const std::size_t longitud = p_strDecimales.size();
        const int n = p_intNumDecimales;
        double entero = 0;
        // The length is compared as a signed number; against an unsigned one, a negative n would
        // turn into a huge count.
        if (static_cast<long>(longitud) == n) {
            entero = Val(p_strDecimales);
        } else if (static_cast<long>(longitud) < n) {
            // Missing places are filled on the right: "4" with two decimals is 40 hundredths, not
            // 4.
            entero = Val(p_strDecimales + Text(static_cast<std::size_t>(n) - longitud, L'0'));
        } else {
            // "125" with two decimals keeps 12, and the 5 raises it to 13, so 0.13. With n = 0
            // nothing is kept and the first digit alone decides between 0 and 1.
            const std::size_t guardadas = n > 0 ? static_cast<std::size_t>(n) : 0;
            entero = guardadas > 0 ? Val(p_strDecimales.substr(0, guardadas)) : 0;
            // The dropped digits reach half of a unit of the last one kept exactly when the first
            // of them is 5 or more.
            if (p_strDecimales[guardadas] >= L'5') entero += 1;
        }
        const double divisor = lngPotencia(10, p_intNumDecimales);
        // lngPotencia gives 0 for a negative exponent, and a floating-point division by it would
        // yield infinity or NaN rather than fail, hence the explicit raise.
        if (divisor == 0) raise(err::DivisionByZero);
        resultado = CStr(Variant(entero / divisor));
    });
    return resultado;
}

double lngPotencia(int32_t p_lngBase, int16_t p_intExponente) {
    double resultado = 0;
    paso(L"lngPotencia", [&] {
        if (p_intExponente < 0) return;
        resultado = 1;
        for (int16_t i = 0; i < p_intExponente; ++i) resultado *= p_lngBase;
    });
    return resultado;
}

Text StrValorPantalla(const Text& p_strSigno, const Text& p_strEntero, const Text& p_strDecimal, int16_t p_intDecimales,
                      bool p_booMiles) {
    Text resultado;
    paso(L"StrValorPantalla", [&] {
        const Text signo = p_strSigno == L"-" ? Text(L"-") : Text();
        const Text entero = strEliminarCerosIzquierda(strCeroSiVacio(p_strEntero));
        const Text conMiles = p_booMiles ? strIncorporarSeparadoresDeMiles(entero, L".") : entero;
        if (p_intDecimales > 0) {
            Text decimal = strEliminarCerosDerecha(strCeroSiVacio(p_strDecimal));
            // Zero leaves the result empty, before any sign or padding is added.
            if (Val(entero) == 0 && Val(decimal) == 0) return;
            const auto d = static_cast<std::size_t>(p_intDecimales);
            // Decimals are fitted to exactly d digits: with d = 2, "5" becomes "50" and "567"
            // becomes "56".
            if (decimal.size() > d)
                decimal.resize(d);
            else
                decimal.append(d - decimal.size(), L'0');
            resultado = signo + conMiles + L"," + decimal;
        } else {
            if (Val(entero) == 0) return;
            resultado = signo + conMiles;
        }
    });
    return resultado;
}

// Characters are counted from the right without checking that they are digits, so a sign must be
// added afterwards: "-123" would give "-.123".
Text strIncorporarSeparadoresDeMiles(const Text& p_strCifras, const Text& p_strSeparador) {
    Text resultado;
    paso(L"strIncorporarSeparadoresDeMiles", [&] {
        const Text cifras = trimBlanks(p_strCifras);
        int copiadas = 0;
        for (std::size_t i = cifras.size(); i-- > 0;) {
            resultado.insert(0, 1, cifras[i]);
            // The test on i keeps a separator from leading the text: "123456" gives "123.456", not
            // ".123.456".
            if (++copiadas % 3 == 0 && i > 0) resultado.insert(0, p_strSeparador);
        }
    });
    return resultado;
}

// Digits on both sides of a removed character are joined, and a text without digits gives "0", so
// the zero trimming that follows has at least one digit.
Text strEliminarCaracteresNoNumericos(const Text& p_strValor) {
    Text resultado;
    paso(L"strEliminarCaracteresNoNumericos", [&] {
        for (wchar_t c : p_strValor)
            if (esCifra(c)) resultado += c;
        if (resultado.empty()) resultado = L"0";
    });
    return resultado;
}

Text strEliminarCerosIzquierda(const Text& p_strCifras) {
    Text resultado;
    paso(L"strEliminarCerosIzquierda", [&] {
        // The last character is kept even when it is "0", so "000" gives "0"; an empty text stays
        // empty.
        std::size_t i = 0;
        while (p_strCifras.size() - i > 1 && p_strCifras[i] == L'0') ++i;
        resultado = p_strCifras.substr(i);
    });
    return resultado;
}

Text strEliminarCerosDerecha(const Text& p_strCifras) {
    Text resultado;
    paso(L"strEliminarCerosDerecha", [&] {
        // Meant for decimal digits, where dropping final zeros leaves the value alone; on an
        // integer part it would turn "700" into "7".
        std::size_t n = p_strCifras.size();
        while (n > 1 && p_strCifras[n - 1] == L'0') --n;
        resultado = p_strCifras.substr(0, n);
    });
    return resultado;
}

Text strCeroSiVacio(const Text& p_strValor) {
    return quietGuard(Text(L"0"), [&] {
        Text t = trimBlanks(p_strValor);
        return t.empty() ? Text(L"0") : t;
    });
}

}  // namespace qm::outputs
