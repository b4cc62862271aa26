/*
 * Keeps the texts in a collection keyed by language code, which the first Add creates. Until then
 * the member is null, so both readers test it and answer 0 or an empty text.
 */
#include "toolkit/texto_idioma.h"

#include "common/failure.h"
#include "common/text.h"

namespace qm::toolkit {

void clsTextoIdioma::describe(Members<clsTextoIdioma>& m) {
    using T = clsTextoIdioma;
    m.method(L"Add", &T::Add).get(L"intCount", &T::intCount).get(L"strTexto", &T::strTexto);
}

void clsTextoIdioma::Add(const Text& p_strIdioma, const Text& p_strTexto) {
    quietStep([&] {
        if (!colTextos_) colTextos_ = Collection::create();
        if (!colTextos_->contains(p_strIdioma)) colTextos_->add(Variant(Trim(p_strTexto)), p_strIdioma);
    });
}

int16_t clsTextoIdioma::intCount() const noexcept {
    const int32_t n = colTextos_ ? colTextos_->Count() : 0;
    // A plain cast would wrap: 40000 codes would come out as -25536.
    return n > INT16_MAX ? int16_t{0} : static_cast<int16_t>(n);
}

Text clsTextoIdioma::strTexto(const Text& p_strIdioma) const {
    if (!colTextos_) return Text();
    const Variant* v = colTextos_->find(p_strIdioma);
    return v ? v->text() : Text();
}

}  // namespace qm::toolkit
