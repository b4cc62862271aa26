#pragma once
// Typed values (MEM) to texts: screen (PAN), database (BAS) and record file (FIC).
//
// The older build (QM47_CONVERSIONS_LEGACY) has the shorter forms of str_longMEM_PAN (no
// zero-fill options: a code shorter than the length always gets zeros in front) and
// str_stringMEM_PAN (no code or zero fill), and no strMEM_PAN.

#include <cstdint>

#include "platform/automation/variant.h"
#include "platform/system/text.h"

namespace qm::conv {

#if !QM47_CONVERSIONS_LEGACY
// The screen text of a value under a display format's options; dispatches on the value's kind
// (Long, Currency, String, Boolean). Any other kind shows "Variable de tipo no tratable '<code>'"
// and gives "". Caption "MEM->PAN".
Text strMEM_PAN(const Variant& p_valor, int32_t p_lngLongitud, int32_t p_lngDecimales, bool p_booMostrarcero,
                bool p_booCodigo, bool p_booSeparadoresMiles, const Text& p_strFormatoGenerico,
                bool p_booCerosIzquierda, int32_t p_booCerosDerecha);

// Caption "LNG->PAN (long)".
Text str_longMEM_PAN(int32_t p_lngValor, int32_t p_lngLongitud, bool p_booMostrarcero, bool p_booSeparadoresMiles,
                     bool p_booTipoCodigo, bool p_booCerosDER, bool p_booCerosIZQ);

// Caption "MEM->PAN (string)". A code of digits shorter than the length is zero-filled up to the
// length: after it with zeros after alone, in front otherwise.
Text str_stringMEM_PAN(const Text& p_strValor, int32_t p_lngLongitud, const Text& p_strFormatoGenerico,
                       bool p_booCodigo, bool p_booCerosDER, bool p_booCerosIZQ);
#else
Text str_longMEM_PAN(int32_t p_lngValor, int32_t p_lngLongitud, bool p_booMostrarcero, bool p_booSeparadoresMiles,
                     bool p_booTipoCodigo);
Text str_stringMEM_PAN(const Text& p_strValor, int32_t p_lngLongitud, const Text& p_strFormatoGenerico);
#endif

// Amount rounded half away from zero to 0..4 decimals, "," before the decimals, optionally
// grouped with "."; 0 without show-zero gives "". Caption "MEM->PAN (currency)".
Text str_currencyMEM_PAN(Currency p_curValor, bool p_booSeparadoresMiles, int16_t p_intDecimales,
                         bool p_booMostrarcero);

// "S" or "N". Caption "MEM->PAN (boolean)".
Text str_booleanMEM_PAN(bool p_booValor);

// The database text of a value; `p_lngLongitud_Decimales` is a text's length or an amount's
// decimals. 0 and empty amounts give "". Caption "MEM->BAS".
Text strMEM_BAS(const Variant& p_valor, int32_t p_lngLongitud_Decimales);

// Amount with "." before the decimals, no grouping; 0 gives "". Caption "MEM->BAS (currency)".
Text str_currencyMEM_BAS(Currency p_curValor, int32_t p_lngDecimales);

// The record-file text of an amount (the same as its database text). Caption "MEM->FIC (currency)".
Text str_currencyMEM_FIC(Currency p_curValor, int32_t p_lngDecimales);

// The text without its first "." ("1234.50" gives "123450"); "" when it has none.
Text strQuitarPuntoDecimal(const Text& p_strTexto);

}  // namespace qm::conv
