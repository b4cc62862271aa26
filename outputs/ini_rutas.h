#pragma once
// The library's procedures for paths, files, INI files and the outside program: joining a folder
// and a file name, telling whether a file exists, reading and writing INI values through the
// platform's private-profile calls, and starting a program with an optional wait for its end.
//
// Two INI families live side by side: strLeerValorIni / EscribirValorIni name the file by a
// directory token and a file name and return what they read as it stands (the print options);
// strLeerIni / EscribirIni take the file's full path and trim what they read (the personal
// configuration file and the grid's column widths).

#include <cstdint>

#include "platform/system/text.h"

namespace qm::outputs {

// The token that stands for the Windows folder.
inline constexpr const wchar_t* kDirectorioWindows = L"($WINDIR)";

// The folder and the file name, both trimmed, joined with one "/" (a folder that ends in one
// gets no other; one "/" that begins the file name is dropped with the blanks after it). An empty
// folder gives the file name alone.
Text strComponerRuta(const Text& p_strDirectorio, const Text& p_strFichero);

// True when the length of the file at the trimmed path can be read; False for anything else (no
// such file, a folder, an empty path), without a message.
bool booExisteFichero(const Text& p_strFichero);

// The path of an INI file named by a directory token: "($WINDIR)" (in any case, with blanks
// around it) for the Windows folder, "" for the current folder, any other text as a folder.
Text strRutaFicheroIni(const Text& p_strDirectorio, const Text& p_strFichero);

// The Windows folder as the system gives it; "" when it cannot be had.
Text strObtenerDirectorioWindows();

// The first p_lngLongitud characters of the buffer; "" when p_lngLongitud is 0 or less.
Text strRecortarBuffer(Text& p_strBuffer, int32_t& p_lngLongitud);

// The value of a key of an INI file named by a directory token, as stored (not trimmed, at most
// 1023 characters), or the default when the key or the file is missing.
Text strLeerValorIni(const Text& p_strDirectorio, const Text& p_strFichero, const Text& p_strSeccion,
                     const Text& p_strClave, const Text& p_strDefecto);
void EscribirValorIni(const Text& p_strDirectorio, const Text& p_strFichero, const Text& p_strSeccion,
                      const Text& p_strClave, const Text& p_strValor);

// The value of a key of the INI file at that path, trimmed and at most 255 characters, or the
// default trimmed when the key or the file is missing.
Text strLeerIni(const Text& p_strFichero, const Text& p_strSeccion, const Text& p_strClave, const Text& p_strDefecto);
void EscribirIni(const Text& p_strFichero, const Text& p_strSeccion, const Text& p_strClave, const Text& p_strValor);

// Starts the program of a command line (trimmed; blank starts nothing and gives True), directly
// and never through a command interpreter, and with p_booEsperar waits until it ends. False when
// it cannot be started (a box titled "booLanzarProceso" says why).
bool booLanzarProceso(const Text& p_strComando, bool p_booEsperar);

}  // namespace qm::outputs
