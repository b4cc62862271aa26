// The presentation manager's personal settings: each user's ordering and filter choices of a
// presentation, kept in the private-profile file strFicConfiguracion from one run of the host to
// the next. One section "Gestion de Presentaciones - " + name holds the counts and the ordering;
// one section per field, name + " - Campo " + n, its name and selection value.
#include "common/failure.h"
#include "common/text.h"
#include "outputs/ges_presentacion.h"
#include "outputs/ini_rutas.h"
#include "platform/automation/convert.h"

namespace qm::outputs {

namespace {

Text seccionGeneral(const Text& nombre) { return L"Gestion de Presentaciones - " + nombre; }
Text seccionCampo(const Text& nombre, int32_t n) { return nombre + L" - Campo " + std::to_wstring(n); }
Text claveOrden(int32_t n) { return L"Campo Ordenacion " + std::to_wstring(n); }

// A count as saved: the number its text begins with, rounded to a 16-bit integer.
int16_t cuenta(const Text& texto) { return roundToInteger(Val(texto)); }

}  // namespace

void clsGesPresentacion::GuardarConfiguracionPersonal() {
    step(L"Guardar Configuracion Personal", [&] {
        const Text seccion = seccionGeneral(strNombre);
        const Collection& campos = collectionOf(colCampos);
        EscribirIni(strFicConfiguracion, seccion, L"Numero Campos", std::to_wstring(campos.Count()));
        // Every field is written, with or without a selection.
        for (int32_t n = 1; n <= campos.Count(); ++n) {
            CampoRef campo = campoDe(campos.at(n));
            EscribirIni(strFicConfiguracion, seccionCampo(strNombre, n), L"Nombre", campo->strNombre);
            EscribirIni(strFicConfiguracion, seccionCampo(strNombre, n), L"Valor Seleccion", campo->strValorSeleccion);
        }
        const Collection& orden = collectionOf(colOrden);
        EscribirIni(strFicConfiguracion, seccion, L"Numero Campos Ordenacion", std::to_wstring(orden.Count()));
        for (int32_t n = 1; n <= orden.Count(); ++n)
            EscribirIni(strFicConfiguracion, seccion, claveOrden(n), campoDe(orden.at(n))->strNombre);
    });
}

void clsGesPresentacion::CargarConfiguracionPersonal() {
    configuracionLeida_ = true;
    // A failure (a saved name that no field bears, a name saved twice in the ordering) ends the
    // restore; what was restored before it stays.
    step(L"Cargar Configuracion Personal", [&] {
        const Text seccion = seccionGeneral(strNombre);
        const int16_t k = cuenta(strLeerIni(strFicConfiguracion, seccion, L"Numero Campos Ordenacion", L"0"));
        // Without a saved ordering the initial one stays.
        if (k > 0) {
            collectionOf(colOrden).clear();
            for (int32_t n = 1; n <= k; ++n) {
                Text nombre = strLeerIni(strFicConfiguracion, seccion, claveOrden(n), Text());
                CampoRef campo = campoDe(collectionOf(colCampos).at(nombre));
                collectionOf(colOrden).add(Variant(campo), campo->strNombre);
            }
        }
        const int16_t m = cuenta(strLeerIni(strFicConfiguracion, seccion, L"Numero Campos", L"0"));
        for (int32_t n = 1; n <= m; ++n) {
            Text nombre = strLeerIni(strFicConfiguracion, seccionCampo(strNombre, n), L"Nombre", Text());
            Text valor = strLeerIni(strFicConfiguracion, seccionCampo(strNombre, n), L"Valor Seleccion", Text());
            campoDe(collectionOf(colCampos).at(nombre))->strValorSeleccion = valor;
        }
    });
}

}  // namespace qm::outputs
