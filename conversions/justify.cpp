/*
 * Trims a text, cuts it to the width when it is too long, then fills it up to the width, with
 * zeros for numbers and blanks otherwise. The failing parts run inside steps, so the function
 * still returns a text after a reported failure.
 */
#include "conversions/justify.h"

#include "common/failure.h"

namespace qm::conv {

Text strJustificar(const Text& p_strTexto, int16_t p_intTipo, int16_t p_intJustificacion, int32_t p_lngAncho) {
    const Text caption = L"Funciones generales de cadenas de caracteres:strJustificar";
    const bool number = p_intTipo == kTipoNumero;
    Text text = trimBlanks(p_strTexto);
    if (number && !text.empty() && (text[0] == L'+' || text[0] == L'-')) text = trimBlanks(text.substr(1));
    step(caption, [&] {
        if (p_lngAncho < 0) raise(err::InvalidCall);
        auto width = static_cast<std::size_t>(p_lngAncho);
        // Trimming again removes a blank the cut has laid bare: the number "12 3" at width 2 is
        // cut to " 3", becomes "3" and ends as "03".
        if (width < text.size()) text = trimBlanks(number ? text.substr(text.size() - width) : text.substr(0, width));
    });
    // A negative width, already reported above, must leave here, since the cast below would turn
    // it into a huge fill.
    if (p_lngAncho < 0 || text.size() >= static_cast<std::size_t>(p_lngAncho)) return text;
    std::size_t fill = static_cast<std::size_t>(p_lngAncho) - text.size();
    wchar_t filler = number ? L'0' : L' ';
    Text result = text;
    // A fill beyond the memory at hand is reported like any other failing step.
    step(caption, [&] {
        switch (p_intJustificacion) {
            case kJustificarDerecha: result = Text(fill, filler) + text; break;
            case kJustificarIzquierda: result = text + Text(fill, filler); break;
            case kJustificarCentro: result = Text(fill / 2, filler) + text + Text(fill - fill / 2, filler); break;
            default: break;
        }
    });
    return result;
}

}  // namespace qm::conv
