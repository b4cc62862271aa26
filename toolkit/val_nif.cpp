/*
 * Checks a tax identifier in two steps, form and then control character, and records which class
 * it belongs to. Each assignment goes through Asignar_Valor, which normalises the text, hands it
 * to base_ and, if that reports a change, runs Analizar and then Validar. Analizar tries the
 * person reading before the entity reading and stores the expected control characters; Validar
 * compares them with the last character. The class getters read one shared bit mask, which has
 * meaning only together with booPF_ or booPJ_, so the analysis has to come before any class
 * question.
 */
#include "toolkit/val_nif.h"

#include "common/failure.h"
#include "toolkit/funciones_basicas.h"

namespace qm::toolkit {

namespace {

// A letter's position here is its bit number in mascaraClase_, so both lists must stay within 16
// entries. The 0 stands for any leading digit. W is in both lists, and the kind assigned decides
// which one applies.
constexpr TextView kClasesPF = L"0KLXTMW";
constexpr TextView kClasesPJ = L"ABCDEFGHNPQSW";
constexpr TextView kLetrasNif = L"TRWAGMYFPDXBNJZSQVHLCKE";  // by the number modulo 23
constexpr TextView kLetrasCif = L"JABCDEFGHI";               // by the control digit

// An unknown kind yields an empty list, in which no letter is found, so callers need no separate
// check.
TextView strLetrasClase(const wchar_t* tipo) noexcept {
    const TextView t = tipo;
    return t == L"PF" ? kClasesPF : t == L"PJ" ? kClasesPJ : TextView();
}

// Short entries completed with zeros: digits alone to 8 characters, digits and a final letter to
// 9, and a leading letter followed by zeros and the rest to 9.
Text completar(const Text& t) {
    // Needs a non-empty text of at most 8 characters: front and back would be undefined on an
    // empty one, and the unsigned subtractions would wrap on a longer one. X123L has 5 characters,
    // so 4 zeros go after the X, giving X0000123L.
    const bool primero = esDigito(t.front()), ultimo = esDigito(t.back());
    if (primero && ultimo) return Text(8 - t.size(), L'0') + t;
    if (primero) return Text(9 - t.size(), L'0') + t;
    return t.substr(0, 1) + Text(9 - t.size(), L'0') + t.substr(1);
}

bool todoDigitos(TextView s) noexcept {
    for (wchar_t c : s)
        if (!esDigito(c)) return false;
    return true;
}

}  // namespace

void clsValNIF::describe(Members<clsValNIF>& m) {
    using V = clsValNIF;
    using Lectura = bool (V::*)() const noexcept;
    // The casts pick one overload where getter and setter share a name.
    m.get(L"booPFNormal", &V::booPFNormal)
        .get(L"booPFMenorDeEdad", &V::booPFMenorDeEdad)
        .get(L"booPFResidenteEnExtranjero", &V::booPFResidenteEnExtranjero)
        .get(L"booPFExtranjeroConNie", &V::booPFExtranjeroConNie)
        .get(L"booPFExtranjeroConNieNoResidente", &V::booPFExtranjeroConNieNoResidente)
        .get(L"booPFExtranjeroSinNie", &V::booPFExtranjeroSinNie)
        .get(L"booPFProvisionalQzr", &V::booPFProvisionalQzr)
        .get(L"booPJSociedadAnonima", &V::booPJSociedadAnonima)
        .get(L"booPJSociedadLimitada", &V::booPJSociedadLimitada)
        .get(L"booPJSociedadColectiva", &V::booPJSociedadColectiva)
        .get(L"booPJSociedadComanditaria", &V::booPJSociedadComanditaria)
        .get(L"booPJComunidadDeBienes", &V::booPJComunidadDeBienes)
        .get(L"booPJSociedadCooperativa", &V::booPJSociedadCooperativa)
        .get(L"booPJAsociacion", &V::booPJAsociacion)
        .get(L"booPJComunidadDePropietarios", &V::booPJComunidadDePropietarios)
        .get(L"booPJEntidadNoResidente", &V::booPJEntidadNoResidente)
        .get(L"booPJCorporacionLocal", &V::booPJCorporacionLocal)
        .get(L"booPJOrganismoAutonomo", &V::booPJOrganismoAutonomo)
        .get(L"booPJOrganoDeLaAdministracion", &V::booPJOrganoDeLaAdministracion)
        .get(L"booPJOrganismoEstatalLocal", &V::booPJOrganismoEstatalLocal)
        .get(L"booPJProvisionalQzr", &V::booPJProvisionalQzr)
        .property(L"booDesconocido", static_cast<Lectura>(&V::booDesconocido),
                  static_cast<void (V::*)(bool)>(&V::booDesconocido))
        .get(L"intError", &V::intError)
        .get(L"strValor", static_cast<const Text& (V::*)() const noexcept>(&V::strValor))
        .get(L"booVal_Correcto", &V::booVal_Correcto)
        .property(L"booAutoFormato", static_cast<Lectura>(&V::booAutoFormato),
                  static_cast<void (V::*)(bool) noexcept>(&V::booAutoFormato))
        .get(L"booFmt_Correcto", &V::booFmt_Correcto)
        .get(L"booPJ", &V::booPJ)
        .get(L"strLetra_Control", &V::strLetra_Control)
        .get(L"strDigito_Control", &V::strDigito_Control)
        .get(L"booPF", &V::booPF)
        .let(L"strValor", static_cast<void (V::*)(const Text&)>(&V::strValor))
        .let(L"strValorNIF", &V::strValorNIF)
        .let(L"strValorCIF", &V::strValorCIF);
}

void clsValNIF::Asignar_Valor(const Text& texto, Tipo tipo) {
    pasoValidador(base_, L"[ValNif] Asignar_Valor", kNumeroDelFallo, false, [&] {
        // Trimmed and upper-cased into a buffer kept between assignments.
        Text& t = preparado_;
        // A text of spaces alone finds no start and becomes empty; otherwise the search for the
        // last non-space is sure to succeed.
        const std::size_t desde = texto.find_first_not_of(L' ');
        t.assign(desde == Text::npos ? TextView()
                                     : TextView(texto).substr(desde, texto.find_last_not_of(L' ') - desde + 1));
        for (wchar_t& c : t) c = foldUpper(c);
        // The empty and length tests are the preconditions of completar. With the unknown switch
        // on, the entry is kept as typed.
        if (!booDesconocido_ && booAutoFormato_ && !t.empty() && t.size() <= 8) t = completar(t);
        // The held text assigned as another kind than it was analysed as is analysed again.
        if (base_.booValor_Iniciado() && tipo != tipoAnalizado_ && t == base_.strValor()) base_.booValor_Cambiado(true);
        base_.strValor(t);
        if (base_.booValor_Cambiado() && base_.booValor_Iniciado()) {
            // Results of the previous text must go first, because a failed analysis returns
            // without writing them.
            Iniciar_Propiedades();
            tipoAnalizado_ = tipo;
            if (Analizar(tipo)) Validar(tipo);
            base_.booValor_Cambiado(false);
        }
        return true;
    });
}

// The class mask is left alone: booEsClase also asks booPF() or booPJ(), which are false once
// these flags are cleared.
void clsValNIF::Iniciar_Propiedades() noexcept {
    booPF_ = false;
    booPJ_ = false;
    strLetra_Control_.clear();
    strDigito_Control_.clear();
}

bool clsValNIF::Analizar(Tipo tipo) {
    return pasoValidador(base_, L"[ValNif] Analizar", kNumeroDelFallo, false, [&] {
        if (!base_.booValor_Iniciado()) return false;
        // With kind 0 the person reading wins, so W1234567D is taken as a person's identifier and
        // its entity reading is not tried.
        if (tipo != kCif && AnalizarComoNif()) {
            base_.booFormato_Correcto(true);
            booPF_ = true;
        } else if (tipo != kNif && AnalizarComoCif()) {
            base_.booFormato_Correcto(true);
            booPJ_ = true;
            // The person analysis tried first must not leave its code on a well-formed entity.
            base_.intError(0);
        }
        // Runs after both readings, so a recognisable text still gets its kind and control
        // characters, while any other is accepted with neither kind set.
        if (booDesconocido_) base_.booFormato_Correcto(true);
        return base_.booFormato_Correcto();
    });
}

bool clsValNIF::AnalizarComoNif() {
    return pasoValidador(base_, L"[ValNif] AnalizarComoNif", kNumeroDelFallo, false, [&] {
        const Text& s = base_.strValor();
        // The fixed length comes first because the indexing and slices below, and the position of
        // the control character, rely on it.
        if (s.size() != 9) {
            base_.intError(s.size() > 9 ? 1 : 2);
            return false;
        }
        const wchar_t c = esDigito(s[0]) ? L'0' : s[0];
        intMarcarClase(L"PF", c);
        if (kClasesPF.find(c) == TextView::npos) {
            base_.intError(4);
            return false;
        }
        // A leading digit is part of the number, giving eight digits; a class letter is skipped,
        // leaving seven. The last character is not looked at here, so a wrong one fails in Validar
        // and not as a form error.
        const std::size_t desde = c == L'0' ? 0 : 1;
        const TextView numero = TextView(s).substr(desde, 8 - desde);
        if (!todoDigitos(numero)) {
            base_.intError(5);
            return false;
        }
        int32_t n = 0;
        for (wchar_t d : numero) n = n * 10 + (d - L'0');
        // 12345678 modulo 23 is 14, which gives Z. Eight digits fit easily in 32 bits.
        strLetra_Control_.assign(1, kLetrasNif[static_cast<std::size_t>(n % 23)]);
        return true;
    });
}

bool clsValNIF::AnalizarComoCif() {
    return pasoValidador(base_, L"[ValNif] AnalizarComoCif", kNumeroDelFallo, false, [&] {
        const Text& s = base_.strValor();
        if (s.size() != 9) {
            base_.intError(s.size() > 9 ? 1 : 2);
            return false;
        }
        // Tested before the class list so that a digit gives 3 instead of 4. With kind 0 this code
        // replaces the one left by the person reading.
        if (esDigito(s[0])) {
            base_.intError(3);
            return false;
        }
        intMarcarClase(L"PJ", s[0]);
        if (kClasesPJ.find(s[0]) == TextView::npos) {
            base_.intError(4);
            return false;
        }
        const TextView digitos = TextView(s).substr(1, 7);
        if (!todoDigitos(digitos)) {
            base_.intError(5);
            return false;
        }
        // Digits in odd places doubled (adding the digits of the product), the others as they are.
        int suma = 0;
        for (std::size_t k = 0; k < 7; ++k) {
            const int d = digitos[k] - L'0';
            // Index 0 is the first place, so even indexes are the odd places. A 7 doubles to 14
            // and adds 1 + 4 = 5.
            suma += k % 2 == 0 ? (2 * d) / 10 + (2 * d) % 10 : d;
        }
        // For 1234567 the odd places add 2 + 6 + 1 + 5 = 14 and the others 12; 26 gives control 4,
        // letter D. The outer modulo turns 10 into 0 when the sum ends in 0.
        const int control = (10 - suma % 10) % 10;
        // For N the digit stays empty, so it can't match in Validar and only the letter is
        // accepted.
        if (s[0] != L'N') strDigito_Control_.assign(1, static_cast<wchar_t>(L'0' + control));
        strLetra_Control_.assign(1, kLetrasCif[static_cast<std::size_t>(control)]);
        return true;
    });
}

void clsValNIF::Validar(Tipo tipo) {
    pasoValidador(base_, L"[ValNif] Validar", kNumeroDelFallo, false, [&] {
        if (!base_.booValor_Iniciado() || !fmt()) return false;
        const Text ultimo(1, base_.strValor().back());
        if (tipo != kCif && booPF_ && strLetra_Control_ == ultimo) base_.booValor_Correcto(true);
        if (tipo != kNif && booPJ_) {
            // Classes P, Q and S fall through to the letter comparison even when the digit
            // matches, which refuses P12345674 and accepts P1234567D.
            if (strDigito_Control_ == ultimo && !booPJOrganismoEstatalLocal())
                base_.booValor_Correcto(true);
            else if (strLetra_Control_ == ultimo)
                base_.booValor_Correcto(true);
        }
        if (booDesconocido_) base_.booValor_Correcto(true);
        return true;
    });
}

void clsValNIF::intMarcarClase(const wchar_t* tipo, wchar_t letra) noexcept {
    mascaraClase_ = 0;
    // B is at position 1 of the entity list, so its mask is 2; a letter not listed leaves 0.
    const std::size_t pos = strLetrasClase(tipo).find(letra);
    if (pos != TextView::npos) mascaraClase_ = static_cast<uint16_t>(1u << pos);
}

bool clsValNIF::booEsClase(const wchar_t* tipo, wchar_t letra) const noexcept {
    const std::size_t pos = strLetrasClase(tipo).find(letra);
    if (pos == TextView::npos || (mascaraClase_ & (1u << pos)) == 0) return false;
    // The same bit serves both lists, K for persons and B for entities at position 1, so the kind
    // has to settle which is meant.
    return TextView(tipo) == L"PF" ? booPF() : booPJ();
}

void clsValNIF::booDesconocido(bool p_booDesconocido) {
    quietStep([&] {
        if (p_booDesconocido == booDesconocido_) return;
        // Set before the re-check, which reads it. That re-check uses kind 0, so a W text assigned
        // as an entity's comes back as a person's.
        booDesconocido_ = p_booDesconocido;
        if (base_.marcarParaRevisar()) Asignar_Valor(Text(base_.strValor()), kNifOCif);
    });
}

}  // namespace qm::toolkit
