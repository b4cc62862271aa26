#pragma once
// Amounts between the database's text (BAS), the fixed-point value (VAL) and the screen's text
// (PAN): any non-digit read as the decimal mark, rounding by a mode code, "." for thousands and
// "," for decimals whatever the machine's settings.
//
// The mode (compared exactly): "E" keeps and shows two decimals; "P" keeps and shows none; any
// other code rounds to units and shows two zero decimals. Zero shows as "".

#include <cstdint>

#include "platform/automation/variant.h"

namespace qm::outputs {

// The PAN text of a BAS text: strCurrencyVAL_PAN(curBAS_VAL(text, mode), mode).
Text strCurrencyBAS_PAN(const Text& p_strValor, const Text& p_strModo);
Currency curBAS_VAL(const Text& p_strValor, const Text& p_strModo);
Text strCurrencyVAL_PAN(Currency p_curValor, const Text& p_strModo);
Text strCurrencyVAL_BAS(Currency p_curValor, const Text& p_strModo);

// Any number text as a BAS text: the last non-digit is the decimal mark, earlier ones are
// dropped; "0" for zero (never "-0").
Text strFormalizarValorBaseDatos(const Text& p_strValor);
// Splits a text at the last separator into sign ("+" or "-"), integer digits and decimal digits,
// each "0" at least, without leading (integer) or trailing (decimal) zeros.
void voidTrocearNumero(const Text& p_strValor, Text& p_strSigno, Text& p_strEntero, Text& p_strDecimal,
                       const Text& p_strSeparador);
// The value of the parts, rounded to the mode's decimals, halves away from zero.
Currency curCrearCurrency(const Text& p_strSigno, const Text& p_strEntero, const Text& p_strDecimal,
                          const Text& p_strModo);
// The fraction the decimal digits round to with n decimals, as the platform's text of a number.
Text strRedondearDecimales(const Text& p_strDecimales, int16_t p_intNumDecimales);
double lngPotencia(int32_t p_lngBase, int16_t p_intExponente);
// The PAN text of the parts with d decimals shown (cut, not rounded), "" for zero.
Text StrValorPantalla(const Text& p_strSigno, const Text& p_strEntero, const Text& p_strDecimal, int16_t p_intDecimales,
                      bool p_booMiles);
Text strIncorporarSeparadoresDeMiles(const Text& p_strCifras, const Text& p_strSeparador);
Text strEliminarCaracteresNoNumericos(const Text& p_strValor);
Text strEliminarCerosIzquierda(const Text& p_strCifras);
Text strEliminarCerosDerecha(const Text& p_strCifras);
// The text without surrounding blanks; "0" when that is "".
Text strCeroSiVacio(const Text& p_strValor);

}  // namespace qm::outputs
