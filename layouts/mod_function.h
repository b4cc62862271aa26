#pragma once
// Column alignment for the layout definition file and the layout reports.

#include <cstdint>

#include "platform/system/text.h"

namespace qm::layouts {

// The text followed by blanks up to the width; a longer text is cut to the width only when
// `cortar` is set, else given whole.
Text strAjustarTexto(int16_t ancho, const Text& texto, bool cortar);
// The decimal text of the value ("" for 0) preceded by blanks up to the width; a longer one
// is cut to its first `ancho` characters.
Text strAjustarNumero(int32_t valor, int16_t ancho);
// The same, but a number wider than its column is written whole: the definition file must
// read back what was written.
Text strAjustarNumeroEntero(int32_t valor, int16_t ancho);

}  // namespace qm::layouts
