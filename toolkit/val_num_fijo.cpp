/*
 * Checks a number of seven digits and a control letter, with an optional type letter in front.
 * Assigning a text normalises it, and when base_ reports a change Analizar checks the form and
 * computes the expected letter, which Validar then compares with the last character. The type
 * letter is kept apart and takes no part in the sums.
 */
#include "toolkit/val_num_fijo.h"

#include "common/failure.h"
#include "common/text.h"
#include "platform/automation/convert.h"
#include "toolkit/funciones_basicas.h"

namespace qm::toolkit {

void clsValNumFijo::describe(Members<clsValNumFijo>& m) {
    using V = clsValNumFijo;
    m.get(L"intError", &V::intError)
        .get(L"strValor", static_cast<const Text& (V::*)() const noexcept>(&V::strValor))
        .get(L"booValCorrecto", &V::booValCorrecto)
        .property(L"booAutoFormato", static_cast<bool (V::*)() const noexcept>(&V::booAutoFormato),
                  static_cast<void (V::*)(bool) noexcept>(&V::booAutoFormato))
        .get(L"booFmtCorrecto", &V::booFmtCorrecto)
        .get(L"strLetraControl", &V::strLetraControl)
        .let(L"strValor", static_cast<void (V::*)(const Text&) noexcept>(&V::strValor))
        .get(L"strTipo", &V::strTipo);
}

void clsValNumFijo::strValor(const Text& p_strValor) noexcept {
    quietStep([&] {
        Text t = UCase(Trim(p_strValor));
        // The length limit keeps the unsigned subtractions from wrapping. Digits alone are filled
        // only to 7, so they still lack a control letter and fail with code 2, while 123A becomes
        // 0000123A.
        if (booAutoFormato_ && !t.empty() && t.size() <= 7) {
            const bool primero = esDigito(t.front()), ultimo = esDigito(t.back());
            if (primero && ultimo)
                t.insert(0, 7 - t.size(), L'0');
            else if (primero)
                t.insert(0, 8 - t.size(), L'0');
            else
                t.insert(1, 9 - t.size(), L'0');
        }
        base_.strValor(t);
        if (base_.booValor_Cambiado() && base_.booValor_Iniciado()) {
            // Cleared before the analysis because its early returns write neither field, and
            // strTipo() would otherwise show the previous text's letter.
            strLetraControl_.clear();
            strTipo_.clear();
            if (Analizar()) Validar();
            base_.booValor_Cambiado(false);
        }
    });
}

bool clsValNumFijo::Analizar() {
    return quietGuard(false, [&] {
        constexpr TextView kLetras = L"ABCDEFGHYJKLMNXPQRSTUVW";
        const Text& s = base_.strValor();
        const std::size_t desde = esDigito(s[0]) ? 0 : 1;
        const std::size_t resto = s.size() - desde;
        if (resto != 8) {
            base_.intError(resto > 8 ? 1 : 2);
            return false;
        }
        // The fixed prefix adds 5 to the first sum and 8 to the second. For 1234567 the sums are 5
        // + 1 + 3 + 5 + 7 = 21 and 8 + 2 + 4 + 6 = 20.
        const Text p = L"1048" + s.substr(desde, 7);
        int s1 = 0, s2 = 0;
        for (std::size_t k = 0; k < p.size(); ++k) {
            if (!esDigito(p[k])) {
                base_.intError(5);
                return false;
            }
            (k % 2 == 0 ? s1 : s2) += p[k] - L'0';
        }
        // The two sums as two-digit texts, joined and read as one number.
        const Text v = strAlinNumeroDer(std::to_wstring(s1), 2) + strAlinNumeroDer(std::to_wstring(s2), 2);
        // Sums 21 and 20 read as 2120, whose remainder by 23 is 4, letter E. The sums reach at
        // most 41 and 35, so two places hold them.
        strLetraControl_.assign(1, kLetras[static_cast<std::size_t>(CLng(Variant(v)) % 23)]);
        strTipo_ = desde == 0 ? Text() : s.substr(0, 1);
        base_.booFormato_Correcto(true);
        return true;
    });
}

void clsValNumFijo::Validar() noexcept {
    // The size test guards the index, as the letter is empty until an analysis succeeds.
    if (base_.booFormato_Correcto() && strLetraControl_.size() == 1 && strLetraControl_[0] == base_.strValor().back())
        base_.booValor_Correcto(true);
}

}  // namespace qm::toolkit
