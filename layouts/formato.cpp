#include "layouts/formato.h"

#include <limits>

#include "common/failure.h"
#include "common/text.h"
#include "platform/automation/convert.h"

namespace qm::layouts {

namespace {
constexpr int kInfo = ui::mb::Information;

const ClsCampo& comoCampo(const Variant& v) { return static_cast<const ClsCampo&>(objeto(v)); }
const clsTabla& comoTabla(const Variant& v) { return static_cast<const clsTabla&>(objeto(v)); }
}  // namespace

bool ClsFormato::booAgregar_LngIni_Campos() {
    try {
        int32_t posicion = 1;
        for (const Variant& v : *items_) {
            bool ok = elemento(v).esTabla()
                ? static_cast<clsTabla&>(objeto(v)).booAgregar_LngIni_Campos(posicion)
                : static_cast<ClsCampo&>(objeto(v)).booAgregar_LngIni_Campos(false, posicion, 0);
            if (!ok) return false;
        }
        return true;
    } catch (...) {
        reportCurrentFailure(L"Longitud Inicial Campo");
        return false;
    }
}

int32_t ClsFormato::lnglongitud() const noexcept {
    int64_t suma = 0;
    for (const Variant& v : *items_)
        suma += elemento(v).esTabla() ? comoTabla(v).lngLongRealTabla() : comoCampo(v).lngLongRealCampo();
    if (suma > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(suma);
}

int32_t ClsFormato::lngLongitudCampo(const Text& tabla, const Text& campo) const {
    try {
        if (!tabla.empty()) {
            const Variant& t = items_->at(tabla);
            if (!elemento(t).esTabla()) raise(err::TypeMismatch);
            return comoTabla(t).lngLongitudCampo(campo);
        }
        const Variant& c = items_->at(campo);
        if (elemento(c).esTabla()) raise(err::TypeMismatch);
        return comoCampo(c).intLongCampo();
    } catch (...) {
        reportCurrentFailure(L"Longitud Campo");
        return 0;
    }
}

int32_t ClsFormato::lngContadorCampo(const Text& campo) const {
    try {
        const Variant& c = items_->at(campo);
        if (elemento(c).esTabla()) raise(err::TypeMismatch);
        return comoCampo(c).lngContador();
    } catch (...) {
        reportCurrentFailure(L"Contador Campo");
        return 0;
    }
}

int32_t ClsFormato::lngNumFilasTabla(const Text& tabla) const {
    if (tabla.empty()) {
        box(L"Nombre de Tabla vácio", kInfo, L"Número de Filas Tabla");
        return 0;
    }
    try {
        const Variant& t = items_->at(tabla);
        if (!elemento(t).esTabla()) raise(err::TypeMismatch);
        return comoTabla(t).lngFilas();
    } catch (...) {
        reportCurrentFailure(L"Número filas Tabla");
        return 0;
    }
}

bool ClsFormato::booIdentificarRegistro(TextView registro) const {
    try {
        for (const Variant& v : *items_) {
            if (elemento(v).esTabla()) continue;
            const ClsCampo& c = comoCampo(v);
            if (c.booDefineTipo() && !c.coincideTipo(registro)) return false;
        }
        return true;
    } catch (...) {
        reportCurrentFailure(L"Identificar Registro");
        return false;
    }
}

const ClsCampo* ClsFormato::booIdentificarCampo(const Text& campo, const Text& tabla) const {
    const ClsCampo* encontrado = nullptr;
    if (trimBlanks(tabla).empty()) {
        const Variant* v = items_->find(campo);
        if (v && !elemento(*v).esTabla()) encontrado = &comoCampo(*v);
    } else if (const Variant* t = items_->find(tabla); t && elemento(*t).esTabla()) {
        if (const Variant* v = comoTabla(*t).colCamposTabla().find(campo)) encontrado = &comoCampo(*v);
    }
    if (!encontrado)
        box(L"El Nombre del Campo " + campo + L" no existe en el Formato " + nombre_, kInfo, L"Identificar Campo");
    return encontrado;
}

Text ClsFormato::strExtraerCampo(TextView registro, const Text& campo, const Text& tabla, int16_t fila) const {
    try {
        if (campo.empty()) {
            box(L"Nombre de Campo vacío", kInfo, L"Extraer Campo");
            return Text();
        }
        const ClsCampo* c = booIdentificarCampo(campo, tabla);
        if (!c) return Text();
        if (trimBlanks(tabla).empty()) {
            // A field outside tables is read only when the record holds all of it.
            if (static_cast<int64_t>(c->lngPosicionFinal(0)) - 1 > static_cast<int64_t>(registro.size())) return Text();
            return c->StrExtraerValor(registro, 0);
        }
        return c->StrExtraerValor(registro, fila);
    } catch (...) {
        reportCurrentFailure(L"Extraer Campo");
        return Text();
    }
}

bool ClsFormato::BooAsignarValor(Text& registro, const Text& valor, const Text& campo, const Text& tabla,
                                 int16_t fila) const {
    try {
        if (campo.empty()) {
            box(L"Nombre de Campo vacío", kInfo, L"Asignar Valor");
            return false;
        }
        const ClsCampo* c = booIdentificarCampo(campo, tabla);
        if (!c) return false;
        return c->BooAsignarValor(registro, valor, trimBlanks(tabla).empty() ? int16_t{0} : fila);
    } catch (...) {
        reportCurrentFailure(L"Asignar Valor");
        return false;
    }
}

bool ClsFormato::booCargar_Maestro(TextView registro, Collection& maestro, Maestro tipo) const {
    try {
        for (const Variant& v : *items_) {
            if (elemento(v).esTabla()) {
                if (tipo == Maestro::MAO && !comoTabla(v).booCargar_Maestro(registro, maestro)) return false;
            } else if (!comoCampo(v).booCargar_Maestro(registro, 0, maestro, tipo)) {
                return false;
            }
        }
        return true;
    } catch (...) {
        reportCurrentFailure(L"Cargar Maestro");
        return false;
    }
}

bool ClsFormato::booObtenerValorCampoTabla(TextView registro, Collection& datos) const {
    bool ok = true;
    try {
        vaciar(datos);
        for (const Variant& v : *items_) {
            bool paso = elemento(v).esTabla() ? comoTabla(v).booObtenerValorCampo(registro, datos)
                                              : comoCampo(v).booLlenarColeccion(registro, 0, datos);
            if (!paso) ok = false;
        }
    } catch (...) {
        reportCurrentFailure(L"Llenar_Campo_Tabla ");
        ok = false;
    }
    return ok;
}

bool ClsFormato::booFTO_CamposValoresCOL(TextView registro, Collection& datos) const {
    bool ok = true;
    try {
        for (const Variant& v : *items_) {
            bool paso = elemento(v).esTabla() ? comoTabla(v).booFTO_CamposValoresCOL(registro, datos)
                                              : comoCampo(v).booFTO_CamposValoresCOL(registro, 0, datos);
            if (!paso) ok = false;
        }
    } catch (...) {
        reportCurrentFailure(L"FTO_Campos ValoresCOL ");
        ok = false;
    }
    return ok;
}

bool ClsFormato::booLstbox_Maestro_For(Collection& maestro, Collection& lista) const {
    bool ok = true;
    try {
        vaciar(lista);
        const Text raya(100, L'-');
        lista.add(Variant(raya));
        lista.add(Variant(L"    Formato: " + nombre_));
        lista.add(Variant(raya));
        Text ultimo;
        for (const Variant& v : *items_) {
            bool paso = elemento(v).esTabla() ? comoTabla(v).booLstbox_Maestro(maestro, lista, ultimo)
                                              : comoCampo(v).booLstbox_Maestro(maestro, lista, ultimo);
            if (!paso) ok = false;
        }
    } catch (...) {
        reportCurrentFailure(L"Listbox Maestro");
        ok = false;
    }
    return ok;
}

Text ClsFormato::strConstruirRegistro(const Collection& datos, Entrada tipo, Generacion& g) const {
    Text registro;
    bool fallo = false;
    int32_t i = 0;
    for (const Variant& v : *items_) {
        ++i;
        try {
            if (elemento(v).esTabla()) {
                registro += comoTabla(v).strValorFichero(datos, g);
            } else {
                const ClsCampo& c = comoCampo(v);
                switch (tipo) {
                    case Entrada::MAC: c.strValorFichero_PorContador(datos, g, registro); break;
                    case Entrada::COL: c.strValorFichero_Col(datos, i, g, registro); break;
                    case Entrada::MAO: c.strValorFichero_PorObjetoyPropiedad(datos, g, registro); break;
                }
            }
        } catch (...) {
            reportCurrentFailure(L"Construir Registro");
            fallo = true;
        }
    }
    return fallo ? Text() : registro;
}

bool ClsFormato::booValidarCampo(const Collection& datos, Collection& errores, const Text& campo) const {
    try {
        const Variant* v = items_->find(campo);
        if (v && !elemento(*v).esTabla()) return comoCampo(*v).booValidarCampo(datos, errores);
        return ClsCampo().booValidarCampo(datos, errores);
    } catch (...) { return false; }
}

bool ClsFormato::booAgregarCampo(const Collection& datos, bool conClave, const Text* posterior, bool* completo) {
    try {
        auto campo = std::make_shared<ClsCampo>();
        bool todo = campo->AsignarPropiedades(datos, conClave);
        if (completo) *completo = todo;
        if (posterior)
            items_->Add(Variant(campo), Variant(campo->strNombreCampo()), Variant(*posterior));
        else
            items_->add(Variant(campo), campo->strNombreCampo());
        return true;
    } catch (...) {
        reportCurrentFailure(L"Agregar Campo");
        return false;
    }
}

bool ClsFormato::AgregarTabla(const TablaRef& tabla) {
    if (!tabla || tabla->strNombre().empty()) return true;
    try {
        items_->add(Variant(tabla), tabla->strNombre());
        return true;
    } catch (...) {
        reportCurrentFailure(L"Agregar Tabla");
        return false;
    }
}

bool ClsFormato::AgregarCampoTabla(const Text& tabla, const Collection& datos, int16_t& restantes, bool* completo) {
    try {
        const Variant& t = items_->at(tabla);
        if (!elemento(t).esTabla()) raise(err::TypeMismatch);
        auto& tab = static_cast<clsTabla&>(objeto(t));
        bool agregado = tab.AgregarCampo(datos, false, completo);
        if (tab.intCamposEsperados > std::numeric_limits<int16_t>::max() ||
            tab.intCamposEsperados < std::numeric_limits<int16_t>::min())
            raise(err::Overflow);
        restantes = static_cast<int16_t>(tab.intCamposEsperados);
        return agregado;
    } catch (...) {
        reportCurrentFailure(L"Agregar Tabla_Campo ");
        return false;
    }
}

void ClsFormato::ObtenerDatosFormato(Collection& datos) const {
    int16_t contador = 0;
    for (const Variant& v : *items_) {
        step(L"Obtener Informe", [&] {
            if (elemento(v).esTabla()) {
                comoTabla(v).ObtenerDatosTabla(datos, contador, nombre_);
            } else {
                auto fila = Collection::create();
                fila->add(Variant(nombre_));
                comoCampo(v).ObtenerDatosCampo(contador, 0, *fila);
                datos.add(Variant(fila));
                if (contador == std::numeric_limits<int16_t>::max()) raise(err::Overflow);
                ++contador;
            }
        });
    }
}

bool ClsFormato::booFicheroFormato(const Text& separador, Collection& lineas) const {
    try {
        lineas.add(Variant(L" "));
        for (const Variant& v : *items_) {
            bool ok = elemento(v).esTabla() ? comoTabla(v).booFicheroFormato(nombre_, separador, lineas)
                                            : comoCampo(v).booFicheroFormato(nombre_, separador, lineas);
            if (!ok) return false;
        }
        return true;
    } catch (...) {
        reportCurrentFailure(L"Fichero Formato");
        return false;
    }
}

}  // namespace qm::layouts
