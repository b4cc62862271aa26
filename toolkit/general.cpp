/*
 * Publishes the module's free procedures to a host by member name. The host's arguments arrive
 * converted to the parameter types of the lambda registered under that name, which calls the
 * procedure and hands back its result. Where a procedure fills an array, the lambda collects it in
 * a local vector and then replaces the caller's argument with an array object. The exceptions a
 * procedure may throw are dealt with here one by one, by quietStep or quietGuard, or left to reach
 * the host.
 */
#include "toolkit/general.h"

#include <memory>
#include <utility>
#include <vector>

#include "common/failure.h"
#include "toolkit/matriz_texto.h"

namespace qm::toolkit {

namespace {

// An array filled by a procedure, written back into the caller's argument.
void devolverMatriz(Variant& argumento, std::vector<Text> elementos) noexcept {
    // The new array object is built in full before the assignment, so a failed allocation leaves
    // the argument as it was. The function is noexcept, hence quietStep: an exception that got out
    // would end the process.
    quietStep([&] { argumento = Variant(std::make_shared<MatrizTexto>(std::move(elementos))); });
}

}  // namespace

// The order of registration is the order memberNames() reports, and the test compares it name by
// name; a member put in the middle shifts those after it. The G& parameter goes unused because the
// class has no state. Values in braces are the defaults of the last parameters.
void General::describe(Members<General>& m) {
    using G = General;
    m.function(L"Parar", [](G&, int32_t ms) { Parar(ms); })
        .function(L"strGetTempPath", [](G&) { return strGetTempPath(); })
        .function(L"strGetShortFileName", [](G&, const Text& nombre) { return strGetShortFileName(nombre); })
        .function(L"booStrVacio", [](G&, const Text& s) { return booStrVacio(s); })
        .function(L"strAddBS", [](G&, const Text& ruta) { return quietGuard(Text(), [&] { return strAddBS(ruta); }); })
        .function(L"strAlinNumeroDer",
                  [](G&, const Text& n, int16_t w, const Text& r) { return strAlinNumeroDer(n, w, r); },
                  {Variant(L"0")})
        .function(L"strAlinNumeroIzq",
                  [](G&, const Text& n, int16_t w, const Text& r) { return strAlinNumeroIzq(n, w, r); },
                  {Variant(L"0")})
        .function(L"strAlinCadenaIzq",
                  [](G&, const Text& c, int16_t w, const Text& r) { return strAlinCadenaIzq(c, w, r); },
                  {Variant(L" ")})
        .function(L"strAlinCadenaCen",
                  [](G&, const Text& c, int16_t w, const Text& r) { return strAlinCadenaCen(c, w, r); },
                  {Variant(L" ")})
        .function(L"strAlinCadenaDer",
                  [](G&, const Text& c, int16_t w, const Text& r) { return strAlinCadenaDer(c, w, r); },
                  {Variant(L" ")})
        .function(L"dblMax", [](G&, double a, double b) { return dblMax(a, b); })
        .function(L"dblMin", [](G&, double a, double b) { return dblMin(a, b); })
        .function(L"dblRound", [](G&, double x, int16_t d) { return dblRound(x, d); }, {Variant(int16_t{0})})
        .function(L"booExisteFile", [](G&, const Text& f) { return booExisteFile(f); })
        .function(L"INI_intLeerSeccion",
                  [](G&, const Text& fichero, const Text& seccion, Variant& p_strEntradas) -> int16_t {
                      // The procedure needs a vector, while the host's argument is a Variant of
                      // whatever type, so the names pass through this local.
                      std::vector<Text> entradas;
                      const int16_t n = INI_intLeerSeccion(fichero, seccion, entradas);
                      // Done even when the count is 0, so the caller gets an array back for a
                      // missing section too.
                      devolverMatriz(p_strEntradas, std::move(entradas));
                      return n;
                  })
        .function(L"INI_strLeerString",
                  [](G&, const Text& f, const Text& s, const Text& e, const Text& d) {
                      return INI_strLeerString(f, s, e, d);
                  })
        .function(L"INI_intEscribirString",
                  [](G&, const Text& f, const Text& s, const Text& e, const Text& v) {
                      return INI_intEscribirString(f, s, e, v);
                  })
        .function(L"intTrocear",
                  [](G&, const Text& linea, const Text& separador, Variant& p_strDestino) -> int16_t {
                      std::vector<Text> piezas;
                      // Set only if intTrocear returns: a split cut short by an exception counts 0
                      // pieces.
                      int16_t n = 0;
                      quietStep([&] { n = intTrocear(linea, separador, piezas); });
                      devolverMatriz(p_strDestino, std::move(piezas));
                      return n;
                  })
        .function(L"strGetWindowsDirectory", [](G&) { return strGetWindowsDirectory(); })
        .function(L"strGetSystemDirectory", [](G&) { return strGetSystemDirectory(); })
        .function(L"lngBorrarColeccion", [](G&, CollectionRef& col) { return lngBorrarColeccion(col); })
        .function(L"lngClearColeccion", [](G&, const CollectionRef& col) { return lngClearColeccion(col); })
        .function(L"strOemToAnsi", [](G&, const Text& s) { return strOemToAnsi(s); })
        .function(L"strAnsiToOem", [](G&, const Text& s) { return strAnsiToOem(s); })
        .function(L"strGetComputerName", [](G&) { return strGetComputerName(); })
        .function(L"booIsAppRunning", [](G&, int32_t proceso) { return booIsAppRunning(proceso); })
        .function(L"lngGetWinHandle", [](G&, int32_t proceso) { return lngGetWinHandle(proceso); })
        .function(L"strSustituirString",
                  [](G&, const Text& donde, const Text& origen, const Text& destino, bool exacto, int16_t veces) {
                      // Left without a quiet wrapper, so that the overflow error raised by the
                      // replacement reaches the host.
                      return strSustituirString(donde, origen, destino, exacto, veces);
                  },
                  {Variant(true), Variant(int16_t{1})})
        .method(L"booBetween", &G::booBetween);
}

}  // namespace qm::toolkit
