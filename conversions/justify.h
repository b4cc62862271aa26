#pragma once
// Fixed-width justification of texts for printed lists.

#include <cstdint>

#include "platform/system/text.h"

namespace qm::conv {

inline constexpr int16_t kTipoNumero = 33;  // type code of a number: "0" fill, sign dropped, cut on the left
inline constexpr int16_t kTipoTexto = 31;   // the callers' type code for text
inline constexpr int16_t kJustificarDerecha = 10, kJustificarIzquierda = 11, kJustificarCentro = 12;

// Fits a text into `width` characters: cut (numbers keep their rightmost characters, texts their
// leftmost), then filled ("0" for numbers, blanks otherwise) in front (10), after (11) or on both
// sides (12, the smaller half in front). A negative width shows the failure under
// "Funciones generales de cadenas de caracteres:strJustificar" and gives the trimmed text.
Text strJustificar(const Text& p_strTexto, int16_t p_intTipo, int16_t p_intJustificacion, int32_t p_lngAncho);

}  // namespace qm::conv
