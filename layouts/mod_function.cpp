/*
 * Fits text and numbers into report and definition file columns by adding blanks, after a text or
 * before a number. The cutting number form builds on the one that never cuts.
 */
#include "layouts/mod_function.h"

#include <string>

#include "common/failure.h"

namespace qm::layouts {

// Its box has no title and no icon, only an OK button: not guard's.
Text strAjustarTexto(int16_t ancho, const Text& texto, bool cortar) {
    try {
        // A negative width counts as 0; converted directly to unsigned it would become a huge one.
        const auto n = static_cast<std::size_t>(ancho < 0 ? 0 : ancho);
        if (texto.size() == n) return texto;
        if (texto.size() > n) return cortar ? texto.substr(0, n) : texto;
        return texto + Text(n - texto.size(), L' ');
    } catch (...) {
        reportCurrentFailureUntitled(ui::mb::OKOnly);
        return Text();
    }
}

Text strAjustarNumeroEntero(int32_t valor, int16_t ancho) {
    Text t = valor == 0 ? Text() : std::to_wstring(valor);
    const auto n = static_cast<std::size_t>(ancho < 0 ? 0 : ancho);
    if (t.size() < n) t.insert(0, n - t.size(), L' ');
    return t;
}

Text strAjustarNumero(int32_t valor, int16_t ancho) {
    Text t = strAjustarNumeroEntero(valor, ancho);
    const auto n = static_cast<std::size_t>(ancho < 0 ? 0 : ancho);
    // Keeps the leading digits: 12345 in a width of 3 gives "123".
    if (t.size() > n) t.resize(n);
    return t;
}

}  // namespace qm::layouts
