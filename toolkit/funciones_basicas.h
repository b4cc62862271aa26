#pragma once
// The toolkit's module of general procedures: text, number, path, INI, folder, code-page, process
// and collection helpers, shared by its classes and offered to the host by the global class
// General. None shows a message box: each ends quietly with the result its rule gives.

#include <cstdint>
#include <vector>

#include "common/collection.h"

namespace qm::toolkit {

// Suspends the calling thread for that many milliseconds (none for 0 or less).
void Parar(int32_t p_lngMilliseconds) noexcept;

// The temporary folder, ending in "/"; "" when it cannot be told.
Text strGetTempPath() noexcept;

// The short form of a path: the path itself when it exists, the name unchanged when it does not;
// Empty for a blank name.
Variant strGetShortFileName(const Text& p_strFileName) noexcept;

// True when the text without leading and trailing blanks is empty.
bool booStrVacio(TextView p_strString) noexcept;

// A folder as the files under it are named: trimmed, its case kept, ending in one "/" ("/" for
// a blank path).
Text strAddBS(const Text& p_strPath);

// A number right-aligned to a width: a leading "+" or "-" is set aside and the rest aligned to
// one character less; a shorter rest gets the first character of the fill in front, a longer one
// keeps its last characters. When the fill or the cut cannot be done (empty fill, negative width)
// the text comes back as given.
Text strAlinNumeroDer(const Text& p_strNumero, int16_t p_intLong, const Text& p_strCarRelleno = L"0");
// The same left-aligned: the fill goes after the digits, a longer rest keeps its first characters.
Text strAlinNumeroIzq(const Text& p_strNumero, int16_t p_intLong, const Text& p_strCarRelleno = L"0");

// A text aligned to a width with the first character of the fill: on the left it is followed by
// the fill, on the right preceded by it, centred between them (the half on the right rounded to
// even). A longer text keeps its first characters (its last when right-aligned). When the fill or
// the cut cannot be done (empty fill, negative width) the text comes back as given.
Text strAlinCadenaIzq(const Text& p_strCadena, int16_t p_longitud, const Text& p_strCarRelleno = L" ");
Text strAlinCadenaCen(const Text& p_strCadena, int16_t p_longitud, const Text& p_strCarRelleno = L" ");
Text strAlinCadenaDer(const Text& p_strCadena, int16_t p_longitud, const Text& p_strCarRelleno = L" ");

double dblMax(double p_dblNumero1, double p_dblNumero2) noexcept;
double dblMin(double p_dblNumero1, double p_dblNumero2) noexcept;

// Rounds to a number of decimals (negative: to tens, hundreds...); an exact half goes toward
// zero. A Double, or Empty when the arithmetic overflows.
Variant dblRound(double p_dblNumero, int16_t p_intDecimales = 0) noexcept;

// False for a blank name; otherwise whether the path is an existing file or folder.
bool booExisteFile(const Text& p_strFile) noexcept;

// The entry names of an INI section, in p_strEntradas (element 1 first); their count. A missing
// file or section gives 0.
int16_t INI_intLeerSeccion(const Text& p_strFichero, const Text& p_strSeccion, std::vector<Text>& p_strEntradas);
// One INI value, at most 254 characters; the default (cut to 254) when there is none.
Text INI_strLeerString(const Text& p_strFichero, const Text& p_strSeccion, const Text& p_strEntrada,
                       const Text& p_strDefecto) noexcept;
// Writes one INI value (an empty value writes an empty entry); 1 when written, 0 when not.
int16_t INI_intEscribirString(const Text& p_strFichero, const Text& p_strSeccion, const Text& p_strEntrada,
                              const Text& p_strValor) noexcept;

// Splits a line at each occurrence of the separator into p_strDestino (element 1 first); returns
// the count of pieces. Separators in a row give empty pieces; one at the end adds none; an empty
// line gives 0 and the single element "". An empty separator gives the whole line as one piece.
// At most 32767 pieces.
int16_t intTrocear(const Text& p_strLinea, const Text& p_strSeparador, std::vector<Text>& p_strDestino);

// The Windows and system folders; "" when they cannot be told.
Text strGetWindowsDirectory() noexcept;
Text strGetSystemDirectory() noexcept;

// Empties the collection by removing its first item as many times as it had items (a failed
// removal is passed over); returns that count, 0 for no collection.
int32_t lngClearColeccion(const CollectionRef& p_col) noexcept;
// The same, then lets go of the caller's reference.
int32_t lngBorrarColeccion(CollectionRef& p_col) noexcept;

// The platform's OEM (850) to ANSI (Windows-1252) conversion and back; the text unchanged when
// it fails.
Text strOemToAnsi(const Text& p_strOEM) noexcept;
Text strAnsiToOem(const Text& p_strANSI) noexcept;

// The computer's name; "" when it cannot be read.
Text strGetComputerName() noexcept;

// The main window of a process (the first top-level window without a parent that it owns); 0
// when there is none.
int32_t lngGetWinHandle(int32_t p_hInstanceShell) noexcept;
bool booIsAppRunning(int32_t p_hInstanceShell) noexcept;

// Replaces the origin by the destination in the text, at most p_intVeces times (all for a
// negative count), each search starting at the text just put in. Raises 6 (overflow) when the
// count would pass -32768 or an occurrence lies beyond position 32767.
Text strSustituirString(const Text& p_strDonde, const Text& p_strOrigen, const Text& p_strDestino,
                        bool p_booCaseSensitive = true, int16_t p_intVeces = 1);

// "0" to "9" only.
constexpr bool esDigito(wchar_t c) noexcept { return c >= L'0' && c <= L'9'; }

}  // namespace qm::toolkit
