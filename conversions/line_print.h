#pragma once
// Printing one text line in a fixed-pitch font on the current printer.

#include <cstdint>

#include "platform/system/text.h"

namespace qm::conv {

// Prints the text as one line on the current printer in "Courier new" (or "Courier" when the
// printer lacks it) of the size and boldness given, with a transparent background. The first line
// opens the printer's document; the caller ends it. Reports nothing: a failing step is skipped.
void ImprimirCadena(bool p_booFontBold, const Text& p_strRegImp, int32_t p_lngTamaLetra);

}  // namespace qm::conv
