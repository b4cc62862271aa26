#pragma once
// The toolkit's plain text and collection helpers, shared by its classes (and by the global
// utility class that offers them to the host).

#include <cstdint>

#include "common/collection.h"

namespace qm::toolkit {

// True when the text without leading and trailing blanks is empty.
bool booStrVacio(TextView p_strString) noexcept;

// A number right-aligned to a width: a leading "+" or "-" is set aside and the rest aligned to
// one character less; a shorter rest gets the first character of the fill in front, a longer one
// keeps its last characters. When the fill or the cut cannot be done (empty fill, negative width)
// the text comes back as given.
Text strAlinNumeroDer(const Text& p_strNumero, int16_t p_intLong, const Text& p_strCarRelleno = L"0");
// The same left-aligned: the fill goes after the digits, a longer rest keeps its first characters.
Text strAlinNumeroIzq(const Text& p_strNumero, int16_t p_intLong, const Text& p_strCarRelleno = L"0");

// Empties the collection by removing its first item as many times as it had items (a failed
// removal is passed over); returns that count, 0 for no collection.
int32_t lngClearColeccion(const CollectionRef& p_col) noexcept;
// The same, then lets go of the caller's reference.
int32_t lngBorrarColeccion(CollectionRef& p_col) noexcept;

// "0" to "9" only.
constexpr bool esDigito(wchar_t c) noexcept { return c >= L'0' && c <= L'9'; }

}  // namespace qm::toolkit
