/*
 * Builds file paths, reads and writes INI values, looks for files and starts programs. There are
 * two INI routes: strLeerValorIni and EscribirValorIni work out the path through strRutaFicheroIni
 * and report under a title, while strLeerIni and EscribirIni use the path exactly as given and
 * report without one. Failures end in a box or a quiet fallback value, so callers must judge by
 * the result. Nothing is remembered between calls.
 */
#include "outputs/ini_rutas.h"

#include "common/failure.h"
#include "platform/platform.h"
#include "platform/system/files.h"
#include "platform/system/ini.h"
#include "platform/system/processes.h"

namespace qm::outputs {

namespace {
constexpr int32_t kBufferValorIni = 1024;  // the print options' reads
constexpr int32_t kBufferIni = 256;        // the personal configuration's reads
constexpr const wchar_t* kTituloLeerIni = L"Leer INI";

// Only "/" counts as a separator; a folder ending in anything else gets one added.
bool terminaEnSeparador(const Text& carpeta) { return !carpeta.empty() && carpeta.back() == L'/'; }

// The box of strLeerIni and EscribirIni: the description, OK, no icon, no title of its own.
void avisarSinTitulo() { reportCurrentFailureUntitled(ui::mb::OKOnly); }
}  // namespace

// Joins the parts with a single separator where they meet: "/datos/" and "/a.ini" give
// "/datos/a.ini". An empty file name gives the folder with its final "/".
Text strComponerRuta(const Text& p_strDirectorio, const Text& p_strFichero) {
    Text ruta;
    step(L"Funciones generales de ficheros:strComponerRuta", [&] {
        Text carpeta = trimBlanks(p_strDirectorio);
        Text fichero = trimBlanks(p_strFichero);
        // Without a folder the file name is returned with any leading "/" still in place, so an
        // absolute path stays absolute.
        if (carpeta.empty()) {
            ruta = fichero;
            return;
        }
        if (!terminaEnSeparador(carpeta)) carpeta += L'/';
        if (!fichero.empty() && fichero.front() == L'/') fichero = trimBlanks(TextView(fichero).substr(1));
        ruta = carpeta + fichero;
    });
    return ruta;
}

// A folder of that name gives false, as do a blank name and any failure, none of them with a box.
bool booExisteFichero(const Text& p_strFichero) {
    return quietGuard(false, [&] {
        const Text ruta = trimBlanks(p_strFichero);
        FileInfo info;
        return !ruta.empty() && platform().stat(ruta, info) == 0 && info.kind == FileInfo::Kind::File;
    });
}

// Each step is guarded on its own, so one that fails leaves the folder as the step before had it
// and the path is still built.
Text strRutaFicheroIni(const Text& p_strDirectorio, const Text& p_strFichero) {
    Text carpeta = p_strDirectorio;
    quietStep([&] {
        if (toUpper(trimBlanks(p_strDirectorio)) == kDirectorioWindows) carpeta = strObtenerDirectorioWindows();
    });
    // This must follow the Windows folder lookup: when that gives "", the current directory takes
    // its place.
    quietStep([&] {
        if (carpeta.empty()) carpeta = sys::currentDirectory();
    });
    // The folder is trimmed before its end is looked at, so a folder written with blanks after it
    // still ends in the separator rather than in the blanks.
    quietStep([&] {
        carpeta = trimBlanks(carpeta);
        if (!carpeta.empty() && !terminaEnSeparador(carpeta)) carpeta += L'/';
    });
    Text ruta;
    quietStep([&] { ruta = trimBlanks(carpeta + trimBlanks(p_strFichero)); });
    return ruta;
}

Text strObtenerDirectorioWindows() {
    return quietGuard(Text(), [] {
        Text buffer = sys::windowsDirectory();
        // A folder of 1024 characters or more gives "", which makes strRutaFicheroIni fall back to
        // the current directory.
        int32_t longitud = static_cast<int32_t>(buffer.size());
        // The call's buffer holds 1024 characters; a longer folder does not come back.
        if (longitud >= kBufferValorIni) return Text();
        return strRecortarBuffer(buffer, longitud);
    });
}

// A length of zero or less gives "", and one beyond the end of the text gives the whole text. Both
// parameters are non-const references, so callers need named variables although neither is changed
// here.
Text strRecortarBuffer(Text& p_strBuffer, int32_t& p_lngLongitud) {
    return quietGuard(Text(), [&] {
        if (p_lngLongitud <= 0) return Text();
        return p_strBuffer.substr(0, static_cast<std::size_t>(p_lngLongitud));
    });
}

Text strLeerValorIni(const Text& p_strDirectorio, const Text& p_strFichero, const Text& p_strSeccion,
                     const Text& p_strClave, const Text& p_strDefecto) {
    Text buffer(static_cast<std::size_t>(kBufferValorIni), L' ');
    // Stays 0 if the read fails, so the result is then "" and not p_strDefecto. Unlike in
    // strLeerIni, the value read is not trimmed.
    int32_t leidos = 0;
    Text ruta = strRutaFicheroIni(p_strDirectorio, p_strFichero);
    step(kTituloLeerIni,
         [&] { leidos = sys::iniReadString(ruta, p_strSeccion, p_strClave, p_strDefecto, kBufferValorIni, buffer); });
    return strRecortarBuffer(buffer, leidos);
}

void EscribirValorIni(const Text& p_strDirectorio, const Text& p_strFichero, const Text& p_strSeccion,
                      const Text& p_strClave, const Text& p_strValor) {
    // Writing shares the title of the reads, so a box titled "Leer INI" may come from either.
    step(kTituloLeerIni, [&] {
        sys::iniWriteString(strRutaFicheroIni(p_strDirectorio, p_strFichero), p_strSeccion, p_strClave, p_strValor);
    });
}

Text strLeerIni(const Text& p_strFichero, const Text& p_strSeccion, const Text& p_strClave, const Text& p_strDefecto) {
    Text resultado;
    try {
        Text buffer(static_cast<std::size_t>(kBufferIni), L' ');
        const int32_t leidos =
            sys::iniReadString(p_strFichero, p_strSeccion, p_strClave, p_strDefecto, kBufferIni, buffer);
        // Nothing read gives "". A failed read does too, after its box, so p_strDefecto does not
        // cover failures.
        if (leidos <= 0) return resultado;
        // The count bounds the value within the buffer; once it reaches the buffer's size there is
        // nothing to cut off. Surrounding blanks are lost in both cases.
        if (leidos < kBufferIni)
            resultado = trimBlanks(TextView(buffer).substr(0, static_cast<std::size_t>(leidos)));
        else
            resultado = trimBlanks(buffer);
    } catch (...) { avisarSinTitulo(); }
    return resultado;
}

void EscribirIni(const Text& p_strFichero, const Text& p_strSeccion, const Text& p_strClave, const Text& p_strValor) {
    try {
        sys::iniWriteString(p_strFichero, p_strSeccion, p_strClave, p_strValor);
    } catch (...) { avisarSinTitulo(); }
}

// True means the program was started and, if asked for, the wait raised no failure; the program's
// own exit code is not looked at.
bool booLanzarProceso(const Text& p_strComando, bool p_booEsperar) {
    bool fallo = false;
    const Text comando = trimBlanks(p_strComando);
    // A blank command has nothing to start and counts as success.
    if (comando.empty()) return true;
    int32_t proceso = 0;
    if (!step(L"booLanzarProceso", [&] { proceso = sys::startProgram(comando); })) fallo = true;
    // The number is also still 0 when the start failed, so waitForProcess is not called without a
    // process.
    if (proceso == 0) {
        fallo = true;
    } else if (p_booEsperar) {
        // A process that can no longer be waited on has ended: no wait and no failure.
        if (!step(L"booLanzarProceso", [&] { sys::waitForProcess(proceso); })) fallo = true;
    }
    return !fallo;
}

}  // namespace qm::outputs
