#pragma once
// Texts from the database (BAS) or a screen (PAN) to typed values (MEM) of the memory types
// "LNG", "CUR", "STR" and "BOO".

#include <cstdint>

#include "platform/automation/variant.h"
#include "platform/system/text.h"

namespace qm::conv {

// Trimmed text, cut to the length (when above 0); a "FEC" column gives the memory date or "".
// Caption "(string) BAS -> MEM".
Text stringBAS_MEM(const Text& p_strBas, int32_t p_lngLongitud, const Text& p_strTipoBAS);

// The database text of a whole number ("." is its decimal point), cut to the length first; ""
// gives 0; beyond 32 bits shows the overflow and gives 0. Caption "(long) BAS -> MEM".
int32_t longBAS_MEM(const Text& p_strBas, int32_t p_lngLongitud);

// True when the text is "S" (any case, blanks around). Caption "(boolean) BAS -> MEM".
bool booleanBAS_MEM(const Text& p_strBas);

// A database amount ("." before the decimals) rounded to the decimals; "" gives 0. An amount
// beyond the range gives 0 with `*p_booCorrecto` false. Caption "(currency) BAS -> MEM".
Currency currencyBAS_MEM(const Text& p_strBas, int32_t p_lngDecimales, bool* p_booCorrecto = nullptr);

// A screen text to the value of memory type `p_strTipo`. The text comes back trimmed (and, for
// "CUR" with `p_booPuntoComa`, with a lone decimal point turned into ","). A memory type other
// than the four shows "Variable de tipo no tratable '<type>'" and gives the text.
// When the text holds a number the type cannot hold (an amount or an integer beyond its range),
// the box says so and the result is Empty: the caller keeps the value it had.
// Caption "PAN->MEM".
Variant varPAN_MEM(Text& p_strValor, const Text& p_strTipo, int32_t p_lngLongitud, int32_t p_lngDecimales,
                   const Text& p_strFormatoGenerico, bool p_booPuntoComa, bool p_booSigno);

// A screen amount ("," before the decimals, "." skipped) rounded to the decimals; "" gives 0. An
// amount beyond the range gives 0 with `*p_booCorrecto` false. Caption "PAN->MEM (currency)".
Currency curPAN_MEM(const Text& p_strValor, int32_t p_lngDecimales, bool* p_booCorrecto = nullptr);

// A screen whole number: blanks and thousands points are skipped, a sign may lead, or a minus end
// the text ("1.234-" gives -1234), an exponent may follow the digits, reading stops at "," or a
// letter; halves round to even; no number gives 0. Beyond 32 bits shows the overflow and gives 0
// with `*p_booCorrecto` false. Caption "PAN->MEM (long)".
int32_t lngPAN_MEM(const Text& p_strValor, bool* p_booCorrecto = nullptr);

// Trimmed text; with a length above 0, "FECHA" gives the memory date, "HORA" the memory time,
// otherwise the text is cut to the length. Caption "PAN->MEM (string)".
Text strPAN_MEM(const Text& p_strValor, int32_t p_lngLongitud, const Text& p_strFormatoGenerico);

// True when the text is "S" (any case, blanks around). Caption "PAN->MEM (boolean)".
bool booPAN_MEM(const Text& p_strValor);

}  // namespace qm::conv
