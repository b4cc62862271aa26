/*
 * Splits a typed number into sign, integer digits, separator and decimal digits in one
 * left-to-right pass, and computes its value from them. Assigning a text hands it to the base,
 * which decides whether it is new; if so, the old results are reset, the text is analysed and the
 * changed mark is cleared. Changing the accepted separators sends a held text down the same path.
 * The results stay in members that the getters hide until the base's form flag is set, which
 * happens at the end of a successful analysis. Assignment, analysis and grouping run inside
 * pasoValidador, so an exception becomes an error box and code 100.
 */
#include "toolkit/val_numero.h"

#include <cmath>

#include "platform/automation/convert.h"
#include "toolkit/funciones_basicas.h"

namespace qm::toolkit {

namespace {

// One more in a 16-bit count; 6 past its range.
void contar(int16_t& n) {
    // Tested before the increment, because a count already at 32767 would no longer fit its type.
    // The failure surfaces through the analysis step as code 100.
    if (n == INT16_MAX) raise(err::Overflow);
    ++n;
}

// Digits read as a number; 0 for none, 6 beyond a double's range.
double leerDigitos(const Text& digitos) { return digitos.empty() ? 0.0 : CDbl(Variant(digitos)); }

}  // namespace

// The casts pick one overload: strValor and strSeparadores_Decimales_Validos are each both a
// reader and a writer, so their bare names would be ambiguous here.
void clsValNumero::describe(Members<clsValNumero>& m) {
    using N = clsValNumero;
    using Lectura = const Text& (N::*)() const noexcept;
    // A member pointer does not carry default arguments, so the "." of the declaration is repeated
    // here and the two must stay equal.
    m.method(L"strEntero_con_miles", &N::strEntero_con_miles, {Variant(L".")})
        .get(L"intError", &N::intError)
        .get(L"booVal_Correcto", &N::booVal_Correcto)
        .get(L"booFmt_Correcto", &N::booFmt_Correcto)
        .get(L"strValor", static_cast<Lectura>(&N::strValor))
        .get(L"booEs_Cero", &N::booEs_Cero)
        .get(L"booEs_Decimal", &N::booEs_Decimal)
        .get(L"strSeparador_Decimal", &N::strSeparador_Decimal)
        .get(L"dblValor_Entero", &N::dblValor_Entero)
        .get(L"dblValor_Numerico", &N::dblValor_Numerico)
        .get(L"dblValor_Decimal", &N::dblValor_Decimal)
        .get(L"strValor_Entero", &N::strValor_Entero)
        .get(L"strValor_Decimal", &N::strValor_Decimal)
        .get(L"intNum_Enteros", &N::intNum_Enteros)
        .get(L"intNum_Decimales", &N::intNum_Decimales)
        .get(L"strSigno", &N::strSigno)
        .get(L"booNegativo", &N::booNegativo)
        .get(L"booPositivo", &N::booPositivo)
        .get(L"intNum_Ceros_Izquierda", &N::intNum_Ceros_Izquierda)
        .get(L"booTiene_Signo", &N::booTiene_Signo)
        .let(L"strValor", static_cast<void (N::*)(const Text&)>(&N::strValor))
        .let(L"strSeparadores_Decimales_Validos",
             static_cast<void (N::*)(const Text&)>(&N::strSeparadores_Decimales_Validos))
        .get(L"strSeparadores_Decimales_Validos", static_cast<Lectura>(&N::strSeparadores_Decimales_Validos));
}

// Must run before each analysis, which adds to the counts and appends to the strings: without it,
// "12" followed by "345" would read as "12345".
void clsValNumero::Iniciar_Propiedades() noexcept {
    booTiene_Signo_ = false;
    signo_ = L' ';
    booPositivo_ = false;
    booNegativo_ = false;
    intNum_Ceros_Izquierda_ = 0;
    intNum_Enteros_ = 0;
    dblValor_Entero_ = 0;
    strValor_Entero_.clear();
    booEs_Decimal_ = false;
    separadorDecimal_ = L' ';
    intNum_Decimales_ = 0;
    dblValor_Decimal_ = 0;
    strValor_Decimal_.clear();
    booEs_Cero_ = false;
    dblValor_Numerico_ = 0;
}

// Needs a non-empty text, since it reads the first character at once; strValor ensures that by
// testing booValor_Iniciado. A return of false leaves the parts half filled, but the form flag is
// still off, so the getters do not show them.
bool clsValNumero::Analizar() {
    return pasoValidador(base_, L"Analizar", 100, false, [&] {
        const Text& s = base_.strValor();
        booPositivo_ = true;
        booNegativo_ = false;
        std::size_t i = 0;
        // A leading blank is taken as a sign character, so " 12" is accepted with sign ' ' and
        // counts as positive. No digit has to follow: "-" alone passes with value 0.
        if (!esDigito(s[0])) {
            if (s[0] != L'+' && s[0] != L'-' && s[0] != L' ') {
                base_.intError(1);
                return false;
            }
            if (s[0] == L'-') {
                booPositivo_ = false;
                booNegativo_ = true;
            }
            booTiene_Signo_ = true;
            signo_ = s[0];
            i = 1;
        }
        for (; i < s.size(); ++i) {
            const wchar_t c = s[i];
            if (!esDigito(c)) {
                // An empty list skips the search, so the first non-digit becomes the separator:
                // "12x5" reads as 12.5.
                if (!separadores_.empty() && separadores_.find(c) == Text::npos) {
                    base_.intError(2);
                    return false;
                }
                booEs_Decimal_ = true;
                separadorDecimal_ = c;
                // Steps over the separator; otherwise the decimal loop would meet it and fail with
                // code 3.
                ++i;
                break;
            }
            // Zeros count as leading only until another digit has been kept: "0012" gives two
            // zeros and "12", while "1005" keeps its inner zeros.
            if (c == L'0' && intNum_Enteros_ == 0) {
                contar(intNum_Ceros_Izquierda_);
            } else {
                contar(intNum_Enteros_);
                strValor_Entero_ += c;
            }
        }
        // With zeros alone, one of them becomes the integer part: "000" gives "0", one integer
        // digit and two leading zeros.
        if (intNum_Ceros_Izquierda_ > 0 && intNum_Enteros_ == 0) {
            strValor_Entero_ = L"0";
            intNum_Enteros_ = 1;
            --intNum_Ceros_Izquierda_;
        }
        dblValor_Entero_ = leerDigitos(strValor_Entero_);
        for (; i < s.size(); ++i) {
            if (!esDigito(s[i])) {
                base_.intError(3);
                return false;
            }
            // Zeros are kept here, because the number of decimals sets the scale below.
            contar(intNum_Decimales_);
            strValor_Decimal_ += s[i];
        }
        dblValor_Decimal_ = leerDigitos(strValor_Decimal_);
        booEs_Cero_ = dblValor_Entero_ == 0 && dblValor_Decimal_ == 0;
        // "0,05" has two decimals, so 5 is divided by 100. From 309 decimals on the power is
        // infinite, and dividing by it would quietly give 0, hence the explicit failure.
        const double escala = std::pow(10.0, intNum_Decimales_);
        if (!std::isfinite(escala)) raise(err::Overflow);
        dblValor_Numerico_ = dblValor_Entero_ + dblValor_Decimal_ / escala;
        if (booNegativo_ && dblValor_Numerico_ != 0) dblValor_Numerico_ = -dblValor_Numerico_;  // no negative zero
        // Set last, so a failure in any earlier step leaves the results hidden.
        base_.booFormato_Correcto(true);
        base_.booValor_Correcto(true);
        return true;
    });
}

void clsValNumero::strValor(const Text& p_strValor) {
    pasoValidador(base_, L"Let_strValor", 100, false, [&] {
        base_.strValor(p_strValor);
        if (base_.booValor_Cambiado() && base_.booValor_Iniciado()) {
            Iniciar_Propiedades();
            Analizar();
            // Reached after a failed analysis too, since Analizar handles its own exceptions; the
            // same text assigned again is then passed over without a second box.
            base_.booValor_Cambiado(false);
        }
        return true;
    });
}

void clsValNumero::strSeparadores_Decimales_Validos(const Text& p_strSeparadores) {
    pasoValidador(base_, L"Let_strSeparadores_Decimales_Validos", 100, false, [&] {
        if (p_strSeparadores == separadores_) return true;
        separadores_ = p_strSeparadores;
        // The new list must already be stored, as the analysis reads it. Marking the text is what
        // makes the base accept the same text again.
        if (base_.marcarParaRevisar()) strValor(Text(base_.strValor()));
        return true;
    });
}

Text clsValNumero::strEntero_con_miles(const Text& p_strSeparador_de_miles) {
    return pasoValidador(base_, L"[ValNumero]strEntero_con_miles", 100, Text(), [&] {
        if (!fmt()) return Text();
        if (p_strSeparador_de_miles.empty()) return strValor_Entero_;
        const wchar_t sep = p_strSeparador_de_miles[0];
        const Text& d = strValor_Entero_;
        Text r;
        r.reserve(d.size() + d.size() / 3);
        for (std::size_t k = 0; k < d.size(); ++k) {
            // A separator goes before a digit when the digits left are a multiple of three: for
            // "1234567" at k=1 (six left) and k=4 (three left), giving "1.234.567". The k > 0 test
            // keeps "123" from starting with one.
            if (k > 0 && (d.size() - k) % 3 == 0) r += sep;
            r += d[k];
        }
        return r;
    });
}

}  // namespace qm::toolkit
