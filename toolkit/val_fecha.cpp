/*
 * Reads a date text from left to right in three parts, completes the year and checks the ranges,
 * then offers the result through an automation object. The analysis functions keep no state
 * between calls and return a fresh result. The class holds the text, flags and error in base_, the
 * rules in reglas_ and the last analysis in a_. Assigning a text runs the analysis, and changing a
 * rule assigns the held text again so that the results follow the new rule. The getters for parts
 * and forms look at a_ only while base_ says the form is right, since a_ can hold leftovers.
 */
#include "toolkit/val_fecha.h"

#include <optional>

#include "platform/automation/convert.h"

namespace qm::toolkit {

namespace {

// Takes the ten ASCII digits alone, so subtracting L'0' in leerParte gives 0 to 9. Digits of other
// scripts count as ordinary characters.
constexpr bool esCifra(wchar_t c) noexcept { return c >= L'0' && c <= L'9'; }

// How a part may end on a character that is not a digit.
enum class Fin {
    Separador,         // the first part: any accepted separator, which is kept
    SeparadorHallado,  // the middle part: the separator the first part ended with
    Ninguno,           // the last part: none
};

// Ties one part of the date to the fields of the result it fills, so leerParte serves day, month
// and year alike. The pointers lead into an AnalisisFecha that must outlive the reading, and the
// count and text must start empty.
struct Parte {
    std::size_t maxDigitos;
    Text* digitos;
    int16_t* cuenta;
    int16_t* valor;
};

// Reads one part from position p; the position where it stopped, or nothing when it has no
// digit or meets a character not allowed there.
std::optional<std::size_t> leerParte(TextView s, std::size_t p, const Parte& parte, Fin fin, const Text& separadores,
                                     AnalisisFecha& a) {
    // A good separator and a forbidden character both leave the loop by the same break; this flag
    // tells them apart afterwards.
    bool mal = false;
    while (p < s.size()) {
        const wchar_t c = s[p];
        if (esCifra(c)) {
            // A full part stops at the next digit without consuming it, which is how "01022000"
            // splits into 01, 02 and 2000. The limit applies to digits alone, so a full part can
            // still take its separator, as in "01/02/2000".
            if (static_cast<std::size_t>(*parte.cuenta) == parte.maxDigitos) break;  // left for the next part
            *parte.digitos += c;
            ++*parte.cuenta;
            ++p;
            continue;
        }
        // The separator is recorded even if no digit came before it; the count test below then
        // refuses a text such as "/2/2000".
        if (fin == Fin::Separador && (separadores.empty() || separadores.find(c) != Text::npos)) {
            a.booHay_Separador = true;
            a.strSeparador = c;
            // The middle part may only repeat the separator already found. "1-2/2000" therefore
            // fails here, and so does "0102/2000", whose first part ended without one.
            ++p;
        } else if (fin == Fin::SeparadorHallado && a.booHay_Separador && c == a.strSeparador) {
            ++p;
        } else {
            // The last part accepts no separator, so "1/2/2000/" fails here instead of being
            // reported as characters left over.
            mal = true;
        }
        break;
    }
    if (mal || *parte.cuenta == 0) return std::nullopt;
    // The value is set only for an accepted part. With at most four digits it cannot pass 9999,
    // which fits in int16_t.
    int16_t v = 0;
    for (wchar_t c : *parte.digitos) v = static_cast<int16_t>(v * 10 + (c - L'0'));
    *parte.valor = v;
    // The position is already past an accepted separator, or at the digit left for the next part.
    return p;
}

// Chooses the century by the number of digits typed, not by the value: "5" becomes 2005 but "0005"
// stays year 5. Number and text are completed side by side and must agree, because the range
// checks use the number and the date forms use the text.
void asignarSigloAno(AnalisisFecha& a) {
    const int16_t y = a.intAno;
    switch (a.intNum_Digitos_Ano) {
        case 1:
            a.intAno_con_siglo = static_cast<int16_t>(2000 + y);
            a.strAno_con_Siglo = L"200" + a.strAno;
            break;
        case 2:
            // The two-digit years split at 50: 49 gives 2049 and 50 gives 1950.
            a.intAno_con_siglo = static_cast<int16_t>((y >= 50 ? 1900 : 2000) + y);
            a.strAno_con_Siglo = (y >= 50 ? L"19" : L"20") + a.strAno;
            break;
        case 3:
            // Three digits lack only the millennium: 499 gives 2499 and 500 gives 1500, so the
            // completed years run from 1500 to 2499.
            a.intAno_con_siglo = static_cast<int16_t>((y >= 500 ? 1000 : 2000) + y);
            a.strAno_con_Siglo = (y >= 500 ? L"1" : L"2") + a.strAno;
            break;
        default:
            a.intAno_con_siglo = y;
            a.strAno_con_Siglo = a.strAno;
            break;
    }
}

// Gregorian: a year of 0 is not leap.
bool booBisiesto(int y) noexcept {
    if (y == 0) return false;
    if (y % 100 != 0) return y % 4 == 0;
    // A century year is leap when its number of centuries divides by four: 2000 gives 20 and is
    // leap, 1900 gives 19 and is not.
    return (y / 100) % 4 == 0;
}

// The first failing range check's code, or 0.
int16_t codigoRangos(const AnalisisFecha& a, const ReglasFecha& r) noexcept {
    constexpr TextView kMeses31 = L"SNSNSNSSNSNS";  // "S" for the months of 31 days, January first
    if (a.intDia < 1 || a.intDia > 31) return 10;
    // Must come before the lookup in kMeses31, which uses the month minus one as an index and
    // needs it within 0 to 11.
    if (a.intMes < 1 || a.intMes > 12) return 11;
    if (a.intAno_con_siglo > r.intAno_Mayor_Valido) return 12;
    if (a.intAno_con_siglo < r.intAno_Menor_Valido) return 13;
    // Comes before the February tests, so 31 February reports 14 and the next test is left with
    // day 30 alone.
    if (a.intDia == 31 && kMeses31[static_cast<std::size_t>(a.intMes - 1)] != L'S') return 14;
    if (a.intMes == 2 && a.intDia >= 30) return 15;
    if (a.intMes == 2 && a.intDia == 29 && !booBisiesto(a.intAno_con_siglo)) return 16;
    return 0;
}

}  // namespace

// Stops at the first part that fails, leaving the fields read so far filled in. Callers must look
// at booFormato_Correcto before they use the parts.
AnalisisFecha analizarFecha(TextView texto, const ReglasFecha& reglas) {
    AnalisisFecha a;
    const Parte dia{2, &a.strDia, &a.intNum_Digitos_Dia, &a.intDia};
    const Parte mes{2, &a.strMes, &a.intNum_Digitos_Mes, &a.intMes};
    const Parte ano{4, &a.strAno, &a.intNum_Digitos_Ano, &a.intAno};
    const bool anoPrimero = reglas.Formato == tipffAAAAMMDD;
    if (!anoPrimero && reglas.Formato != tipffDDMMAAAA) {
        a.intError = 1;  // no order to read the first part in
        return a;
    }
    const Parte& primera = anoPrimero ? ano : dia;
    const Parte& ultima = anoPrimero ? dia : ano;
    // The codes follow the kind of part, not its place: in year-first order a bad opening part
    // reports 3 and a bad closing part 1.
    const int16_t codigoPrimera = anoPrimero ? 3 : 1, codigoUltima = anoPrimero ? 1 : 3;
    const Text& seps = reglas.strSeparadores_Validos;

    // Each call starts where the previous one stopped. For "1/2/2000" the positions are 2, 4 and
    // 8, the last being the end of the text.
    auto p = leerParte(texto, 0, primera, Fin::Separador, seps, a);
    if (!p) {
        a.intError = codigoPrimera;
        return a;
    }
    p = leerParte(texto, *p, mes, Fin::SeparadorHallado, seps, a);
    if (!p) {
        a.intError = 2;
        return a;
    }
    p = leerParte(texto, *p, ultima, Fin::Ninguno, seps, a);
    if (!p) {
        a.intError = codigoUltima;
        return a;
    }
    // Only a digit beyond a full last part gets here, as the fifth year digit in "1/2/20001";
    // another character has already failed in leerParte.
    if (*p < texto.size()) {
        a.intError = 4;
        return a;
    }
    // Set before the range checks, so 31/4/2000 keeps readable parts although its value is
    // refused.
    a.booFormato_Correcto = true;
    // Must run before codigoRangos, which compares the completed year; that field is still 0 until
    // now.
    asignarSigloAno(a);
    a.intError = codigoRangos(a, reglas);
    a.booValor_Correcto = a.intError == 0;
    return a;
}

bool booFechaValida(TextView texto) { return analizarFecha(texto, ReglasFecha{}).booValor_Correcto; }

// ---------------------------------------------------------------------------------------------

void clsValFecha::describe(Members<clsValFecha>& m) {
    using F = clsValFecha;
    // Stands for a separator that was not given; conSeparador recognises it with isMissing.
    const std::vector<Variant> sinSeparador{Variant::missing()};
    // Getter and setter share a name for the rules and strValor, so the casts choose which
    // overload is registered.
    m.get(L"intDia", &F::intDia)
        .get(L"strFechaS_ddmmaa", &F::strFechaS_ddmmaa, sinSeparador)
        .get(L"strFechaS_ddmmaaaa", &F::strFechaS_ddmmaaaa, sinSeparador)
        .get(L"strFechaS_aammdd", &F::strFechaS_aammdd, sinSeparador)
        .get(L"strFechaS_aaaammdd", &F::strFechaS_aaaammdd, sinSeparador)
        .get(L"strFecha_ddmmaa", &F::strFecha_ddmmaa)
        .get(L"strFecha_ddmmaaaa", &F::strFecha_ddmmaaaa)
        .get(L"strFecha", &F::strFecha)
        .get(L"strFechaS", &F::strFechaS)
        .get(L"strFecha_aammdd", &F::strFecha_aammdd)
        .get(L"strFecha_aaaammdd", &F::strFecha_aaaammdd)
        .get(L"intNum_Digitos_Dia", &F::intNum_Digitos_Dia)
        .get(L"intNum_Digitos_Mes", &F::intNum_Digitos_Mes)
        .get(L"intNum_Digitos_Ano", &F::intNum_Digitos_Ano)
        .get(L"intMes", &F::intMes)
        .get(L"intAno", &F::intAno)
        .get(L"intAno_con_siglo", &F::intAno_con_siglo)
        .let(L"strSeparadores_Validos", static_cast<void (F::*)(const Text&)>(&F::strSeparadores_Validos))
        .let(L"Formato", static_cast<void (F::*)(int32_t)>(&F::Formato))
        .get(L"strSeparadores_Validos", static_cast<const Text& (F::*)() const noexcept>(&F::strSeparadores_Validos))
        .get(L"Formato", static_cast<int32_t (F::*)() const noexcept>(&F::Formato))
        .get(L"intAno_Menor_Valido", static_cast<int16_t (F::*)() const noexcept>(&F::intAno_Menor_Valido))
        .get(L"intAno_Mayor_Valido", static_cast<int16_t (F::*)() const noexcept>(&F::intAno_Mayor_Valido))
        .let(L"intAno_Mayor_Valido", static_cast<void (F::*)(int16_t)>(&F::intAno_Mayor_Valido))
        .let(L"intAno_Menor_Valido", static_cast<void (F::*)(int16_t)>(&F::intAno_Menor_Valido))
        .get(L"strDia", &F::strDia)
        .get(L"booFmt_Correcto", &F::booFmt_Correcto)
        .get(L"booVal_Correcto", &F::booVal_Correcto)
        .get(L"booHay_Separador", &F::booHay_Separador)
        .get(L"strMes", &F::strMes)
        .get(L"strSeparador", &F::strSeparador)
        .get(L"strAno", &F::strAno)
        .get(L"strMes_mm", &F::strMes_mm)
        .get(L"strDia_dd", &F::strDia_dd)
        .get(L"strAno_aaaa", &F::strAno_aaaa)
        .get(L"strAno_aa", &F::strAno_aa)
        .get(L"strAno_con_Siglo", &F::strAno_con_Siglo)
        .let(L"strValor", static_cast<void (F::*)(const Text&)>(&F::strValor))
        .get(L"strValor", static_cast<const Text& (F::*)() const noexcept>(&F::strValor))
        .get(L"intError", &F::intError);
}

// Shared body of the getters with a separator. If the argument cannot be turned into text,
// pasoValidador shows a box titled titulo, records code 100 and the result is "".
Text clsValFecha::conSeparador(const wchar_t* titulo, const Variant& separador, bool anoPrimero, bool dosCifrasAno) {
    return pasoValidador(base_, titulo, 100, Text(), [&] {
        if (!fmt()) return Text();
        // The flag has to be tested because strSeparador holds L'0' when none was typed; using
        // that would turn 01022000 into 0100202000.
        wchar_t s = a_.booHay_Separador ? a_.strSeparador : L'/';
        if (!separador.isMissing()) {
            const Text dado = CStr(separador);
            if (!dado.empty() && dado[0] != L' ') s = dado[0];
        }
        const Text ano = dosCifrasAno ? strAno_aa() : strAno_aaaa();
        return anoPrimero ? ano + s + strMes_mm() + s + strDia_dd() : strDia_dd() + s + strMes_mm() + s + ano;
    });
}

// The two flags mean year first and two-digit year; the four getters cover their combinations.
Text clsValFecha::strFechaS_ddmmaa(const Variant& p_strSeparador) {
    return conSeparador(L"Get_strFechaS_ddmmaa", p_strSeparador, false, true);
}
Text clsValFecha::strFechaS_ddmmaaaa(const Variant& p_strSeparador) {
    return conSeparador(L"Get_strFechaS_ddmmaaaa", p_strSeparador, false, false);
}
Text clsValFecha::strFechaS_aammdd(const Variant& p_strSeparador) {
    return conSeparador(L"Get_strFechaS_aammdd", p_strSeparador, true, true);
}
Text clsValFecha::strFechaS_aaaammdd(const Variant& p_strSeparador) {
    return conSeparador(L"Get_strFechaS_aaaammdd", p_strSeparador, true, false);
}

Text clsValFecha::strFecha_ddmmaa() const { return fmt() ? strDia_dd() + strMes_mm() + strAno_aa() : Text(); }
Text clsValFecha::strFecha_ddmmaaaa() const { return fmt() ? strDia_dd() + strMes_mm() + strAno_aaaa() : Text(); }
Text clsValFecha::strFecha_aaaammdd() const { return fmt() ? strAno_aaaa() + strMes_mm() + strDia_dd() : Text(); }

// A wrong form gives an empty Variant here, not the "" of its sibling forms, so callers can test
// it with isEmpty.
Variant clsValFecha::strFecha_aammdd() const {
    if (!fmt()) return Variant();
    return Variant(strAno_aa() + strMes_mm() + strDia_dd());
}

Text clsValFecha::strFecha() const {
    return reglas_.Formato == tipffAAAAMMDD ? strFecha_aaaammdd() : strFecha_ddmmaaaa();
}

Text clsValFecha::strFechaS() {
    const Variant sinSeparador = Variant::missing();
    return reglas_.Formato == tipffAAAAMMDD ? conSeparador(L"Get_strFechaS", sinSeparador, true, false)
                                            : conSeparador(L"Get_strFechaS", sinSeparador, false, false);
}

// The flags are only raised here, never lowered, so a refused text relies on base_ clearing the
// earlier result when it takes the new text. An empty text is not analysed: its error stays 0 and
// a_ keeps the old parts, hidden by fmt().
void clsValFecha::strValor(const Text& p_strValor) {
    pasoValidador(base_, L"Let_strValor", 100, false, [&] {
        base_.strValor(p_strValor);
        if (base_.booValor_Cambiado() && base_.booValor_Iniciado()) {
            a_ = analizarFecha(base_.strValor(), reglas_);
            if (a_.booFormato_Correcto) {
                base_.booFormato_Correcto(true);
                base_.booValor_Correcto(a_.booValor_Correcto);
            }
            if (!a_.booValor_Correcto) base_.intError(a_.intError);
            base_.booValor_Cambiado(false);
        }
        return true;
    });
}

// Sends the held text through strValor again after marking it, since an unmarked equal text would
// be skipped. It is passed as a copy because strValor writes to the very string that base_ returns
// by reference. The setters must store their new rule before calling this.
void clsValFecha::revisar() {
    if (base_.marcarParaRevisar()) strValor(Text(base_.strValor()));
}

void clsValFecha::strSeparadores_Validos(const Text& p_strSeparadores) {
    pasoValidador(base_, L"Let_strSeparadores_Validos", 100, false, [&] {
        if (p_strSeparadores == reglas_.strSeparadores_Validos) return false;
        reglas_.strSeparadores_Validos = p_strSeparadores;
        revisar();
        return true;
    });
}

void clsValFecha::Formato(int32_t p_Formato) {
    pasoValidador(base_, L"Let_Formato", 100, false, [&] {
        // The argument is a plain number, so it is compared with both orders before the cast; 7 or
        // -1 leaves the rule and the result untouched.
        if (p_Formato == reglas_.Formato || (p_Formato != tipffDDMMAAAA && p_Formato != tipffAAAAMMDD)) return false;
        reglas_.Formato = static_cast<tipFormatoFecha>(p_Formato);
        revisar();
        return true;
    });
}

void clsValFecha::intAno_Mayor_Valido(int16_t p_intAno) {
    pasoValidador(base_, L"Let_intAno_Mayor_Valido", 100, false, [&] {
        if (p_intAno < 1500 || p_intAno > 2500 || p_intAno == reglas_.intAno_Mayor_Valido ||
            p_intAno <= reglas_.intAno_Menor_Valido)
            return false;
        reglas_.intAno_Mayor_Valido = p_intAno;
        revisar();
        return true;
    });
}

// The bounds must stay strictly apart, so the order of calls matters when both move. Going from
// 1500..1600 to 1700..1800 needs the latest year set first, as 1700 is refused while the latest is
// 1600.
void clsValFecha::intAno_Menor_Valido(int16_t p_intAno) {
    pasoValidador(base_, L"Let_intAno_Menor_Valido", 100, false, [&] {
        if (p_intAno < 1500 || p_intAno > 2500 || p_intAno == reglas_.intAno_Menor_Valido ||
            p_intAno >= reglas_.intAno_Mayor_Valido)
            return false;
        reglas_.intAno_Menor_Valido = p_intAno;
        revisar();
        return true;
    });
}

}  // namespace qm::toolkit
