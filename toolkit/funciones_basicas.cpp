/*
 * Free functions for text alignment, splitting and replacing, rounding, INI entries, folders,
 * names and collections. What is asked of the platform runs inside quietGuard or quietStep, so a
 * fault turns into a fallback such as "", 0, an empty Variant or the input itself. The public
 * alignment functions only choose a side for two shared helpers, one for numbers, which keeps a
 * sign in front, and one for plain text. strSustituirString is different in that it raises an
 * overflow error to its caller.
 */
#include "toolkit/funciones_basicas.h"

#include <cmath>

#include "common/failure.h"
#include "platform/automation/error.h"
#include "platform/system/file_services.h"
#include "platform/system/files.h"
#include "platform/system/ini.h"
#include "platform/system/oem_ansi.h"
#include "platform/system/processes.h"

namespace qm::toolkit {

namespace {

// A folder as the platform's folder calls give it into a buffer of `size` characters: "" when it
// does not fit.
Text carpeta(const Text& ruta, std::size_t size) { return ruta.size() < size ? ruta : Text(); }

}  // namespace

void Parar(int32_t p_lngMilliseconds) noexcept {
    quietStep([&] { sys::sleepMilliseconds(p_lngMilliseconds); });
}

Text strGetTempPath() noexcept {
    return quietGuard(Text(), [] {
        Text ruta = sys::tempDirectory();
        // The "/" is added before the size check, so it counts towards the limit: a path of 1023
        // characters passes, one of 1024 gives "".
        if (ruta.empty() || ruta.back() != L'/') ruta += L'/';
        return carpeta(ruta, 1024);
    });
}

Variant strGetShortFileName(const Text& p_strFileName) noexcept {
    return quietGuard(Variant(), [&] {
        if (booStrVacio(p_strFileName)) return Variant();
        auto corto = sys::shortPathName(p_strFileName);
        // The name given comes back unchanged when there is no short form or it has 512 characters
        // or more.
        return Variant(corto && corto->size() < 512 ? *corto : p_strFileName);
    });
}

// True for an empty text and for one made of spaces alone; a tab or any other character counts as
// content.
bool booStrVacio(TextView p_strString) noexcept {
    for (wchar_t c : p_strString)
        if (c != L' ') return false;
    return true;
}

Text strAddBS(const Text& p_strPath) {
    // Extra slashes at the end are reduced to one, so "/a//" gives "/a/". A blank text gives "/",
    // so callers that mean "no folder" must test for blank first.
    Text ruta = trimBlanks(p_strPath);
    while (ruta.size() > 1 && ruta.back() == L'/' && ruta[ruta.size() - 2] == L'/') ruta.pop_back();
    if (ruta.empty() || ruta.back() != L'/') ruta += L'/';
    return ruta;
}

namespace {

// Brings a number to `ancho` characters, its sign included. The sign is set aside and put back
// first: "-5" to width 4 with "0" on the left gives "-005". Only the first character of `relleno`
// is used.
Text alinearNumero(const Text& numero, int16_t ancho, const Text& relleno, bool derecha) {
    const bool conSigno = !numero.empty() && (numero[0] == L'+' || numero[0] == L'-');
    const std::size_t desde = conSigno ? 1 : 0;
    const int32_t w = conSigno ? ancho - 1 : ancho;
    // Must come before the cast below, which would turn a negative width into a huge one. It
    // covers a negative width, and a width of 0 for a number with a sign.
    if (w < 0) return numero;
    const std::size_t largo = numero.size() - desde;
    const auto anchura = static_cast<std::size_t>(w);
    Text r;
    r.reserve(desde + anchura);
    r.append(numero, 0, desde);
    if (largo < anchura) {
        if (relleno.empty()) return numero;
        if (derecha) r.append(anchura - largo, relleno[0]);
        r.append(numero, desde, largo);
        if (!derecha) r.append(anchura - largo, relleno[0]);
    } else {
        // A number that is too long is cut: "1234" to width 2 keeps "34" when aligned right and
        // "12" when aligned left.
        r.append(numero, derecha ? numero.size() - anchura : desde, anchura);
    }
    return r;
}

enum class Lado : uint8_t { Izquierda, Centro, Derecha };

Text alinearCadena(const Text& cadena, int16_t ancho, const Text& relleno, Lado lado) {
    if (ancho < 0) return cadena;
    const auto w = static_cast<std::size_t>(ancho);
    const std::size_t largo = cadena.size();
    // Text that is too long keeps its end when aligned right and its beginning otherwise, centred
    // text included.
    if (largo >= w) return lado == Lado::Derecha ? cadena.substr(largo - w) : cadena.substr(0, w);
    if (relleno.empty()) return cadena;
    const std::size_t falta = w - largo;
    std::size_t derecha = 0;
    switch (lado) {
        case Lado::Izquierda: derecha = falta; break;
        case Lado::Derecha: derecha = 0; break;
        case Lado::Centro:
            // Half of what is missing, an exact half rounded to even, goes on the right.
            derecha = falta / 2 + ((falta % 2 == 1 && (falta / 2) % 2 == 1) ? 1 : 0);
            break;
    }
    // Centring "ab" in 5 leaves 3 to fill: half is 1.5, so 2 go right and 1 left. With 1 to fill,
    // half is 0.5, which rounds to 0, and the fill goes left.
    Text r(falta - derecha, relleno[0]);
    r += cadena;
    r.append(derecha, relleno[0]);
    return r;
}

}  // namespace

Text strAlinNumeroDer(const Text& p_strNumero, int16_t p_intLong, const Text& p_strCarRelleno) {
    return alinearNumero(p_strNumero, p_intLong, p_strCarRelleno, true);
}

Text strAlinNumeroIzq(const Text& p_strNumero, int16_t p_intLong, const Text& p_strCarRelleno) {
    return alinearNumero(p_strNumero, p_intLong, p_strCarRelleno, false);
}

Text strAlinCadenaIzq(const Text& p_strCadena, int16_t p_longitud, const Text& p_strCarRelleno) {
    return alinearCadena(p_strCadena, p_longitud, p_strCarRelleno, Lado::Izquierda);
}

Text strAlinCadenaCen(const Text& p_strCadena, int16_t p_longitud, const Text& p_strCarRelleno) {
    return alinearCadena(p_strCadena, p_longitud, p_strCarRelleno, Lado::Centro);
}

Text strAlinCadenaDer(const Text& p_strCadena, int16_t p_longitud, const Text& p_strCarRelleno) {
    return alinearCadena(p_strCadena, p_longitud, p_strCarRelleno, Lado::Derecha);
}

// When either number is NaN the comparison is false and the first one is returned; dblMin does the
// same.
double dblMax(double p_dblNumero1, double p_dblNumero2) noexcept {
    return p_dblNumero1 < p_dblNumero2 ? p_dblNumero2 : p_dblNumero1;
}

double dblMin(double p_dblNumero1, double p_dblNumero2) noexcept {
    return p_dblNumero1 > p_dblNumero2 ? p_dblNumero2 : p_dblNumero1;
}

Variant dblRound(double p_dblNumero, int16_t p_intDecimales) noexcept {
    const double x = p_dblNumero;
    if (!std::isfinite(x)) return Variant();
    // A whole number has nothing to round unless the decimals are negative, and returning it here
    // avoids overflow in the scaling.
    if (x == std::floor(x) && p_intDecimales >= 0) return Variant(x);
    const double escala = std::pow(10.0, p_intDecimales);
    const double y = x * escala;
    // Very large decimals overflow the product and very negative ones make the scale 0, which
    // would be a division by zero below; both give an empty Variant.
    if (!std::isfinite(y) || escala == 0.0) return Variant();
    double f = std::floor(y);
    const double fraccion = y - f;
    // An exact half goes towards zero. For 2.5 the floor is 2 and the fraction 0.5 is not above
    // 0.5, so 2 stays; for -2.5 the floor is -3 and 0.5 is enough to step up to -2.
    if (x > 0 ? fraccion > 0.5 : fraccion >= 0.5) f += 1;
    const double r = f / escala;
    return std::isfinite(r) ? Variant(r) : Variant();
}

bool booExisteFile(const Text& p_strFile) noexcept {
    return quietGuard(false, [&] { return !booStrVacio(p_strFile) && sys::pathExists(p_strFile); });
}

int16_t INI_intLeerSeccion(const Text& p_strFichero, const Text& p_strSeccion, std::vector<Text>& p_strEntradas) {
    int16_t n = 0;
    const bool leida = quietStep([&] {
        Text nombres;
        const int32_t largo = sys::iniReadKeyNames(p_strFichero, p_strSeccion, 4096, nombres);
        // The key names are separated by null characters. The separator is built with an explicit
        // length, because a literal holding just a null would be read as an empty text.
        n = intTrocear(nombres.substr(0, static_cast<std::size_t>(largo)), Text(1, L'\0'), p_strEntradas);
    });
    if (leida) return n;
    // A failure still hands back an array of one empty element.
    if (p_strEntradas.empty()) p_strEntradas.assign(1, Text());
    return 0;
}

Text INI_strLeerString(const Text& p_strFichero, const Text& p_strSeccion, const Text& p_strEntrada,
                       const Text& p_strDefecto) noexcept {
    // The default is passed on to the read; a fault gives "" and not the default.
    return quietGuard(Text(), [&] {
        Text valor;
        sys::iniReadString(p_strFichero, p_strSeccion, p_strEntrada, p_strDefecto, 255, valor);
        return valor;
    });
}

int16_t INI_intEscribirString(const Text& p_strFichero, const Text& p_strSeccion, const Text& p_strEntrada,
                              const Text& p_strValor) noexcept {
    return quietGuard(int16_t{0}, [&]() -> int16_t {
        return sys::iniWriteString(p_strFichero, p_strSeccion, p_strEntrada, p_strValor) ? 1 : 0;
    });
}

// Splits a line into `p_strDestino`, replacing what it held, and returns the number of pieces. An
// empty line returns 0 yet leaves one empty element, so the result and the size of the array
// differ there.
int16_t intTrocear(const Text& p_strLinea, const Text& p_strSeparador, std::vector<Text>& p_strDestino) {
    p_strDestino.assign(1, Text());
    const std::size_t n = p_strLinea.size();
    if (n == 0) return 0;
    if (p_strSeparador.empty()) {
        p_strDestino[0] = p_strLinea;
        return 1;
    }
    p_strDestino.clear();
    std::size_t p = 0;
    while (p < n) {
        // The count is returned in 16 bits, so splitting stops at 32767 pieces and the rest of the
        // line is dropped.
        if (p_strDestino.size() == 32767) break;
        std::size_t q = p_strLinea.find(p_strSeparador, p);
        if (q == Text::npos) q = n;
        p_strDestino.push_back(p_strLinea.substr(p, q - p));
        // A separator at the end takes p to n and ends the loop, so "a;b;" gives 2 pieces, while
        // "a;;b" gives 3 with an empty one in the middle.
        p = q + p_strSeparador.size();
    }
    return static_cast<int16_t>(p_strDestino.size());
}

Text strGetWindowsDirectory() noexcept {
    return quietGuard(Text(), [] { return carpeta(sys::windowsDirectory(), 1024); });
}

Text strGetSystemDirectory() noexcept {
    return quietGuard(Text(), [] { return carpeta(sys::systemDirectory(), 256); });
}

int32_t lngClearColeccion(const CollectionRef& p_col) noexcept {
    if (!p_col) return 0;
    const int32_t n = p_col->Count();
    for (int32_t i = 0; i < n; ++i) {
        // Item 1 is removed each time, as those behind it move up. A failed removal is passed
        // over, and the result is still the count from before.
        quietStep([&] { p_col->Remove(Variant(int32_t{1})); });
    }
    return n;
}

int32_t lngBorrarColeccion(CollectionRef& p_col) noexcept {
    const int32_t n = lngClearColeccion(p_col);
    // Drops the caller's own reference, after the collection has been emptied for anyone else who
    // shares it.
    p_col.reset();
    return n;
}

Text strOemToAnsi(const Text& p_strOEM) noexcept {
    Text ansi;
    // When the conversion fails the text comes back as it was given; strAnsiToOem does the same.
    if (quietStep([&] { ansi = codepage::oemToAnsi(p_strOEM); })) return ansi;
    return p_strOEM;
}

Text strAnsiToOem(const Text& p_strANSI) noexcept {
    Text oem;
    if (quietStep([&] { oem = codepage::ansiToOem(p_strANSI); })) return oem;
    return p_strANSI;
}

Text strGetComputerName() noexcept {
    return quietGuard(Text(), [] {
        auto nombre = sys::computerName();
        return nombre && nombre->size() < 256 ? *nombre : Text();
    });
}

int32_t lngGetWinHandle(int32_t p_hInstanceShell) noexcept {
    return quietGuard(int32_t{0}, [&]() -> int32_t { return sys::mainWindowOf(p_hInstanceShell); });
}

// Judged by the window: a program for which no main window is found counts as not running.
bool booIsAppRunning(int32_t p_hInstanceShell) noexcept { return lngGetWinHandle(p_hInstanceShell) != 0; }

namespace {

// The 0-based place of `buscado` in `texto` at or after `desde`, without regard to case when
// asked; npos when it is not there.
std::size_t buscar(const Text& texto, const Text& buscado, std::size_t desde, bool exacto) {
    if (exacto) return texto.find(buscado, desde);
    if (buscado.size() > texto.size()) return Text::npos;
    // Adding to i, instead of subtracting the sizes, keeps the unsigned test right when `desde`
    // lies near or past the end.
    for (std::size_t i = desde; i + buscado.size() <= texto.size(); ++i) {
        std::size_t k = 0;
        while (k < buscado.size() && foldUpper(texto[i + k]) == foldUpper(buscado[k])) ++k;
        if (k == buscado.size()) return i;
    }
    return Text::npos;
}

}  // namespace

// Replaces up to `p_intVeces` occurrences, or with a negative count as many as are found. Not
// noexcept: the overflow errors raised below reach the caller.
Text strSustituirString(const Text& p_strDonde, const Text& p_strOrigen, const Text& p_strDestino,
                        bool p_booCaseSensitive, int16_t p_intVeces) {
    if (p_strDonde.empty()) return Text();
    if (p_strOrigen.empty() || p_intVeces == 0) return p_strDonde;
    Text w = p_strDonde;
    int32_t veces = p_intVeces;  // a 16-bit count in the platform: below -32768 it overflows
    std::size_t desde = 0;
    for (;;) {
        const std::size_t p = buscar(w, p_strOrigen, desde, p_booCaseSensitive);
        if (p != Text::npos) {
            // Positions counted from 1 have to fit in 16 bits, so a match that starts after
            // character 32767 is an error.
            if (p + 1 > 32767) raise(err::Overflow);
            w.replace(p, p_strOrigen.size(), p_strDestino);
            // The search resumes at the start of the inserted text, not after it. Replacing "aa"
            // by "a" in "aaaa" with count -1 therefore goes through "aaa" and "aa" down to "a".
            desde = p;
        }
        // A negative count moves away from 0 and ends only when nothing more is found. From -1
        // this allows 32767 passes, the last search without a match included; the next one raises.
        if (veces == -32768) raise(err::Overflow);
        --veces;
        if (veces == 0 || p == Text::npos) break;
    }
    return w;
}

}  // namespace qm::toolkit
