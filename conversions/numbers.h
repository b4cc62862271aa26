#pragma once
// Number primitives of the conversion unit: taking a number text apart, forming and rounding
// amounts, thousands grouping, the screen separators and the all-digits test.

#include <cstdint>

#include "platform/automation/variant.h"
#include "platform/system/text.h"

namespace qm::conv {

// Splits a number text into sign ("" or "-"), integer digits and decimal digits ("0" when none).
// A sign counts only as the first character; every character but digits and the separator is
// skipped. More decimal digits than `p_intNumMaxDecimales` (when above 0) are dropped, not rounded.
// Caption "Separar Numero en Partes".
void voidSepararNumeroEnPartes(const Text& p_strNumero, const Text& p_strSeparadorDecimales, Text& p_strSigno,
                               Text& p_strEnteros, Text& p_strDecimales, int16_t p_intNumMaxDecimales);

// The amount that sign, integer digits and decimal digits spell ("-" negates; any other sign is
// positive). An amount beyond the currency range shows "Importe demasiado grande" (or, in the
// older build, the failure's description under "Formar Currency") and gives 0 with `*p_booCorrecto`
// set to false; other failures show their description under "Formar Currency" the same way.
// `p_booCorrecto`, when given, is set to whether the amount was formed.
Currency curFormarCurrency(const Text& p_strSigno, const Text& p_strEnteros, const Text& p_strDecimales,
                           bool* p_booCorrecto = nullptr);

// Rounds half away from zero to 0..4 decimals (out-of-range counts clamp). A result beyond the
// currency range shows the overflow under "Redondear" and gives the amount unrounded, with
// `*p_booCorrecto` false.
Currency curRedondear(Currency p_curNumero, int16_t p_intDecimales, bool* p_booCorrecto = nullptr);

// Groups integer digits in thousands with the screen thousands separator; a leading "-" goes
// after the digits ("-1234" gives "1.234-"), a leading "+" is dropped. Caption "Poner Separadores Miles".
Text strPonerSeparadoresMiles(const Text& p_strNumero);

// The screen decimal separator (",") and thousands separator (".").
Text strSeparadorDecimalesPantalla();
Text strSeparadorMilesPantalla();

// A text typed with one decimal point gets the screen's decimal comma ("1.5" gives "1,5"); texts
// with a comma, without a point or with several points come back unchanged.
Text strConversionPuntoSeparadorDecimal(const Text& p_strNumero);

// True when every character is a decimal digit (the empty text included).
bool booTodoNumeros(const Text& p_strTexto);

// The four-decimal text of an amount: "-" when negative, the integer digits, "," and exactly four
// decimal digits (1234.5 gives "1234,5000"). Never fails.
Text strCuatroDecimales(Currency p_curNumero);

}  // namespace qm::conv
