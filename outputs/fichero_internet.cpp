// The name of the file a presentation files through the internet: year, period kind and number,
// a mark for one declaration ("i") or several ("c"), the tax identifier or a sequence number, and
// the form model as extension, joined to the target folder.
#include <cstdio>

#include "common/failure.h"
#include "common/text.h"
#include "outputs/ges_presentacion.h"
#include "outputs/ini_rutas.h"
#include "platform/automation/convert.h"
#include "platform/system/clock.h"

namespace qm::outputs {

namespace {

// Sequence numbers of a file of several declarations run from 1 to 4999.
constexpr int32_t kPrimeraSecuencia = 1, kUltimaSecuencia = 4999;

Text conCeros(int32_t numero, int cifras) {
    wchar_t texto[16];
    std::swprintf(texto, 16, L"%0*d", cifras, numero);
    return texto;
}

// A correction the user cannot refuse: OK only, no icon, no title of its own.
void avisar(const Text& texto) { box(texto, ui::mb::OKOnly); }

}  // namespace

Text clsGesPresentacion::strNombreFicheroInternet(int16_t p_intEjercicio, const Text& p_strPeriodicidad,
                                                  int16_t p_intNumeroPeriodo, int32_t p_lngNumDeclaraciones,
                                                  const Text& p_strNif, const Text& p_strModelo,
                                                  const Text& p_strRuta) {
    Text resultado;
    Text tipo = UCase(Trim(p_strPeriodicidad));
    int32_t ejercicio = p_intEjercicio;
    quietStep([&] {
        if (ejercicio >= 0 && ejercicio <= 9999) return;
        int32_t actual = splitDate(sys::today()).year;
        avisar(L"Ejercicio incorrecto '" + std::to_wstring(p_intEjercicio) + L"' se asume '" + std::to_wstring(actual) +
               L"'");
        ejercicio = actual;
    });
    const bool una = p_lngNumDeclaraciones == 1;
    Text marca = una ? L"i" : L"c";
    Text nif;
    quietStep([&] {
        if (una) nif = Left(UCase(Trim(p_strNif)), 8);
    });
    Text modelo = UCase(Trim(p_strModelo));
    quietStep([&] {
        if (tipo == L"M" || tipo == L"T" || tipo == L"S" || tipo == L"A") return;
        avisar(L"Periodicidad para el nombre del fichero de internet incorrecta: '" + tipo + L"'");
        tipo = L"X";
    });
    int32_t periodo = p_intNumeroPeriodo;
    quietStep([&] {
        if (periodo < 0 || periodo > 12) {
            avisar(L"Número de periodo erróneo '" + std::to_wstring(p_intNumeroPeriodo) + L"' se asume 0");
            periodo = 0;
            return;
        }
        int32_t maximo = tipo == L"M" ? 12 : tipo == L"T" ? 4 : tipo == L"S" ? 2 : 12;
        if (tipo == L"A") {
            periodo = 0;
        } else if (tipo != L"X" && (periodo < 1 || periodo > maximo)) {
            avisar(L"Número de periodo erróneo '" + std::to_wstring(p_intNumeroPeriodo) + L"' para una periodicidad '" +
                   tipo + L"'.(Se asume 0).");
            periodo = 0;
        }
    });
    const Text raiz = conCeros(ejercicio, 4) + tipo + conCeros(periodo, 2) + marca;
    if (una) return strComponerRuta(p_strRuta, raiz + nif + L"." + modelo);

    // The first sequence number whose file does not exist yet.
    for (int32_t n = kPrimeraSecuencia; n <= kUltimaSecuencia; ++n) {
        Text ruta = strComponerRuta(p_strRuta, raiz + L"E" + conCeros(n, 6) + L"." + modelo);
        if (!booExisteFichero(ruta)) return ruta;
    }
    // Every number taken: no name is given rather than that of a file that exists, which the
    // caller would write over.
    avisar(L"No queda ningún número libre para el nombre del fichero de internet en '" + Trim(p_strRuta) + L"'");
    return resultado;
}

}  // namespace qm::outputs
