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
Text texto(const Variant& v) { return v.isText() ? v.text() : CStr(v); }
const Text kPlaceholder = L"CPO_KKK";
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

// ---------------------------------------------------------------------------------------------
// Record verification

bool ClsFormato::booVerificarRegistro(TextView registro, Collection& errores) const {
    bool ok = true;
    try {
        for (const Variant& v : *items_) {
            bool paso = elemento(v).esTabla() ? comoTabla(v).booVerificarRegistro(registro, errores)
                                              : comoCampo(v).booVerificarRegistro(registro, 0, errores);
            if (!paso) ok = false;
        }
    } catch (...) {
        reportCurrentFailure(L"Verificar Registro");
        ok = false;
    }
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Editing

bool ClsFormato::booExiste_Si_No_Tabla(Collection& datos) const {
    if (items_->empty()) return false;
    try {
        bool hayTabla = false;
        for (const Variant& v : *items_) {
            if (elemento(v).esTabla()) {
                hayTabla = true;
                break;
            }
        }
        auto entrada = Collection::create();
        datos.add(Variant(entrada), nombre_);
        entrada->add(Variant(nombre_), nombre_);
        entrada->add(Variant(hayTabla ? L"TAB" : L""), L"TAB");
        return true;
    } catch (...) {
        reportCurrentFailure(L"Formato-Tabla");
        return false;
    }
}

bool ClsFormato::booGridCampos(Collection& lista) const {
    bool ok = true;
    try {
        for (const Variant& v : *items_) {
            if (elemento(v).esTabla()) {
                box(L"Esta intentando cargar una Tabla en un Grid Campos", kInfo, L"Carga de Campos");
                ok = false;
                continue;
            }
            comoCampo(v).PropiedadesGrid(lista);
        }
    } catch (...) {
        reportCurrentFailure(L"Grid Campos");
        return false;
    }
    return ok;
}

CampoRef ClsFormato::campoDeEdicion(const Collection& datos, const wchar_t* titulo) const {
    auto campo = std::make_shared<ClsCampo>();
    // An item the field cannot take has shown its box.
    if (!campo->AsignarPropiedades(datos, true)) return nullptr;
    // The field passes over a counter or length that is no number, keeping none or the old one;
    // an edit refuses them, as the loader does, and a type it could not format.
    const Text con = toUpper(trimBlanks(texto(datos.at(Text(L"CPO_CON")))));
    const Text lon = trimBlanks(texto(datos.at(Text(L"CPO_LON"))));
    Text fallo;
    if (!con.empty() && con != L"-" && con != L"TAB" && !ClsCampo::booSoloDigitos(con))
        fallo = L"CPO_CON - Dato No Numérico, Ni Guión";
    else if (lon.empty() || !ClsCampo::booSoloDigitos(lon))
        fallo = L"CPO_LON - Dato no Numérico";
    else if (!campo->tipoListado())
        fallo = L"CPO_TIP - No se encuentra el tipo del campo '" + campo->strTipoCampo() + L"'";
    if (!fallo.empty()) {
        box(fallo, kInfo, titulo);
        return nullptr;
    }
    return campo;
}

bool ClsFormato::agregarCampoEditado(const Collection& datos, const Text* posterior, const wchar_t* titulo) {
    CampoRef campo = campoDeEdicion(datos, titulo);
    if (!campo) return false;
    try {
        if (posterior)
            items_->Add(Variant(campo), Variant(campo->strNombreCampo()), Variant(*posterior));
        else
            items_->add(Variant(campo), campo->strNombreCampo());
    } catch (...) {
        reportCurrentFailure(L"Agregar Campo");
        return false;
    }
    recolocar();
    return true;
}

bool ClsFormato::booBorrarCampo(const Text& nombre) {
    const Text n = nombre.empty() && intCamposVacios > 0 ? kPlaceholder : nombre;
    if (!items_->contains(n)) {
        box(L"No existe ' " + n + L"' en la Colección de Formato", kInfo, L"Error del Campo");
        return false;
    }
    if (!step(L"Error del Campo", [&] { items_->Remove(Variant(n)); })) return false;
    recolocar();
    return true;
}

void ClsFormato::AgregarCampoVacio(const Text& posterior) {
    // Counts the insertions attempted, failed ones included: it only tells whether an empty
    // name may mean the placeholder.
    if (intCamposVacios < std::numeric_limits<int16_t>::max()) ++intCamposVacios;
    const bool puesto = !posterior.empty() && !items_->contains(kPlaceholder) && quietStep([&] {
        items_->Add(Variant(std::make_shared<ClsCampo>()), Variant(kPlaceholder), Variant(posterior));
    });
    if (!puesto) {
        box(L"No puede insertar dos Campos vacíos a la vez", kInfo, L"Agregar Vacío");
        return;
    }
    recolocar();
}

bool ClsFormato::booModificarCampo(const Text& campo, const Collection& datos) {
    try {
        const Variant& v = items_->at(campo);
        if (elemento(v).esTabla()) raise(err::TypeMismatch);
        const Text nuevo = toUpper(trimBlanks(texto(datos.at(Text(L"CPO_NOM")))));
        if (nuevo != toUpper(trimBlanks(campo))) {
            // The new field goes just before the old one, which then leaves: it takes its place.
            if (!agregarCampoEditado(datos, &campo, L"Modificar Campo")) return false;
            return booBorrarCampo(campo);
        }
        CampoRef nuevoCampo = campoDeEdicion(datos, L"Modificar Campo");
        if (!nuevoCampo) return false;
        static_cast<ClsCampo&>(objeto(v)).copiarDefinicion(*nuevoCampo);
        recolocar();
        return true;
    } catch (...) {
        reportCurrentFailure(L"Modificar Campo");
        return false;
    }
}

void ClsFormato::recolocar() {
    int32_t posicion = 1;
    for (const Variant& v : *items_) {
        if (elemento(v).esTabla()) {
            auto& t = static_cast<clsTabla&>(objeto(v));
            // A table without fields takes no room (the load has said so once).
            if (t.lngCampos() == 0) continue;
            if (!t.booAgregar_LngIni_Campos(posicion)) return;
        } else if (!static_cast<ClsCampo&>(objeto(v)).booAgregar_LngIni_Campos(false, posicion, 0)) {
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Reports

void ClsFormato::CabeceraInforme(Collection& lista) const {
    quietStep([&] {
        const Text raya(100, L'-');
        lista.add(Variant(raya));
        lista.add(Variant(L"    Formato: " + nombre_));
        lista.add(Variant(raya));
    });
}

void ClsFormato::PieInforme(Collection& lista) const {
    quietStep([&] {
        lista.add(Variant(Text()));
        lista.add(
            Variant(L"    Formato: " + nombre_ + L"  tiene longitud de Registro " + std::to_wstring(lnglongitud())));
    });
}

bool ClsFormato::ObtenerInforme(Collection& lista) const {
    CabeceraInforme(lista);
    bool ok = true;
    try {
        int16_t numero = 0;
        for (const Variant& v : *items_) {
            if (elemento(v).esTabla()) {
                // A table that fails has numbered what it could: nothing after it can be.
                if (!comoTabla(v).ObtenerInforme(lista, numero)) {
                    ok = false;
                    break;
                }
                continue;
            }
            if (numero == std::numeric_limits<int16_t>::max()) raise(err::Overflow);
            ++numero;
            comoCampo(v).ObtenerInforme(0, lista, numero);
        }
    } catch (...) {
        reportCurrentFailure(L"Obtener Informe");
        ok = false;
    }
    PieInforme(lista);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Members by name, in the order of the class's contract.

Entrada entradaDeTexto(const Text& tipo) {
    if (tipo == L"MAO") return Entrada::MAO;
    if (tipo == L"MAC") return Entrada::MAC;
    if (tipo == L"COL") return Entrada::COL;
    raise(err::InvalidCall);
}

const ClassInfo* ClsFormato::classInfo() const { return &Dispatchable<ClsFormato>::info(); }

void ClsFormato::describe(Members<ClsFormato>& m) {
    using F = ClsFormato;
    using Ref = CollectionRef;
    m.let(L"strNombre", static_cast<void (F::*)(const Text&)>(&F::strNombre))
        .function(L"strExtraerCampo",
                  [](F& f, const Text& registro, const Text& campo, const Text& tabla, int16_t fila) {
                      return f.strExtraerCampo(registro, campo, tabla, fila);
                  })
        .method(L"BooAsignarValor", &F::BooAsignarValor)
        .function(L"booExiste_Si_No_Tabla", [](F& f, Ref datos) { return f.booExiste_Si_No_Tabla(coleccion(datos)); })
        .get(L"strNombre", static_cast<const Text& (F::*)() const noexcept>(&F::strNombre))
        .method(L"lnglongitud", &F::lnglongitud)
        .method(L"lngLongitudCampo", &F::lngLongitudCampo)
        .method(L"lngContadorCampo", &F::lngContadorCampo)
        .method(L"lngNumFilasTabla", &F::lngNumFilasTabla)
        .function(L"booGridCampos", [](F& f, Ref lista) { return f.booGridCampos(coleccion(lista)); })
        .function(
            L"booLstbox_Maestro_For",
            [](F& f, Ref maestro, Ref lista) { return f.booLstbox_Maestro_For(coleccion(maestro), coleccion(lista)); })
        .function(L"booCargar_Maestro",
                  [](F& f, const Text& registro, Ref maestro, const Text& tipo) {
                      Maestro t = Maestro::MAO;
                      if (!step(L"Cargar Maestro", [&] { t = maestroDeTexto(tipo); })) return false;
                      return f.booCargar_Maestro(registro, coleccion(maestro), t);
                  })
        .function(L"booObtenerValorCampoTabla",
                  [](F& f, const Text& registro, Ref datos) {
                      return f.booObtenerValorCampoTabla(registro, coleccion(datos));
                  })
        .function(
            L"booFTO_CamposValoresCOL",
            [](F& f, const Text& registro, Ref datos) { return f.booFTO_CamposValoresCOL(registro, coleccion(datos)); })
        .function(L"strConstruirRegistro",
                  [](F& f, Ref datos, const Text& tipo) {
                      Entrada e = Entrada::MAC;
                      if (!step(L"Construir Registro", [&] { e = entradaDeTexto(tipo); })) return Text();
                      Generacion g;
                      return f.strConstruirRegistro(coleccion(datos), e, g);
                  })
        .function(L"booValidarCampo",
                  [](F& f, Ref datos, Ref errores, const Text& campo) {
                      return f.booValidarCampo(coleccion(datos), coleccion(errores), campo);
                  })
        .method(L"booAgregar_LngIni_Campos", &F::booAgregar_LngIni_Campos)
        .function(L"AgregarCampoTabla",
                  [](F& f, const Text& tabla, Ref datos, int16_t& restantes) {
                      f.AgregarCampoTabla(tabla, coleccion(datos), restantes);
                  })
        .method(L"booBorrarCampo", &F::booBorrarCampo)
        .method(L"AgregarCampoVacio", &F::AgregarCampoVacio)
        .function(L"booAgregarCampo",
                  [](F& f, Ref datos, bool conClave, const Variant& posterior) {
                      if (posterior.isEmpty()) return f.booAgregarCampo(coleccion(datos), conClave);
                      const Text antes = CStr(posterior);
                      return f.booAgregarCampo(coleccion(datos), conClave, &antes);
                  },
                  {Variant()})
        .function(L"booModificarCampo",
                  [](F& f, const Text& campo, Ref datos) { return f.booModificarCampo(campo, coleccion(datos)); })
        .function(L"AgregarTabla", [](F& f, TablaRef tabla) { f.AgregarTabla(tabla); })
        .function(L"ObtenerInforme", [](F& f, Ref lista) { f.ObtenerInforme(coleccion(lista)); })
        .function(L"ObtenerDatosFormato", [](F& f, Ref datos) { f.ObtenerDatosFormato(coleccion(datos)); })
        .function(L"booVerificarRegistro",
                  [](F& f, const Text& registro, Ref errores) {
                      return f.booVerificarRegistro(registro, coleccion(errores));
                  })
        .function(L"booIdentificarRegistro",
                  [](F& f, const Text& registro) { return f.booIdentificarRegistro(registro); })
        .function(L"booFicheroFormato", [](F& f, const Text& separador, Ref lineas) {
            return f.booFicheroFormato(separador, coleccion(lineas));
        });
}

}  // namespace qm::layouts
