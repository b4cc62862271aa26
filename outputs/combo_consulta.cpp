#include "outputs/combo_consulta.h"

#include "common/failure.h"
#include "common/sql_text.h"
#include "common/text.h"
#include "outputs/ges_presentacion.h"
#include "platform/automation/convert.h"
#include "storage/bfg_bas.h"

namespace qm::outputs {

namespace {

constexpr const wchar_t* kTituloCarga = L"Cargar Valores de Combo";

Text columna(const CollectionRef& fila, const wchar_t* nombre) { return CStr(collectionOf(fila).at(Text(nombre))); }

// A field the filter refers to (91 when it has none).
clsCampoConsulta& campo(const CampoRef& c) {
    if (!c) raise(err::ObjectNotSet);
    return *c;
}

// The field of the manager's colCampos under a name taken as it stands (5 when there is none).
CampoRef campoDelGestor(clsGesPresentacion& gestor, const Text& nombre) {
    return campoDe(collectionOf(gestor.colCampos).at(nombre));
}

}  // namespace

// The cast shares ownership with the item, so the filter stays alive for the caller even after it
// leaves its collection.
ComboRef comboDe(const Variant& item) {
    const ObjectRef& o = item.object();
    if (!o) raise(err::ObjectNotSet);
    auto combo = std::dynamic_pointer_cast<clsComboConsulta>(o);
    if (!combo) raise(err::TypeMismatch);
    return combo;
}

void clsComboConsulta::describe(Members<clsComboConsulta>& m) {
    using T = clsComboConsulta;
    m.field(L"strNombre", &T::strNombre)
        .field(L"strDescripcion", &T::strDescripcion)
        .field(L"booOpcionTodos", &T::booOpcionTodos)
        .field(L"lngAnchura", &T::lngAnchura)
        .field(L"objCampoCodigo", &T::objCampoCodigo)
        .field(L"objCampoDescripcion", &T::objCampoDescripcion)
        .field(L"objGesPresentacion", &T::objGesPresentacion)
        .field(L"colValores", &T::colValores)
        .method(L"booCargar", &T::booCargar)
        .method(L"CargarValores", &T::CargarValores)
        .method(L"CargarComboBox", &T::CargarComboBox)
        .let(L"lngValorSeleccionado", &T::lngValorSeleccionado);
}

clsComboConsulta::clsComboConsulta() : colValores(Collection::create()) {}

bool clsComboConsulta::booCargar(CollectionRef& p_Valores) {
    bool ok = true;
    // The step stands to the left of && so that it runs even when ok is already false: each column
    // is tried, and one failure is enough for a False result.
    auto leer = [&](auto&& paso) { ok = step(kTituloCarga, paso) && ok; };
    leer([&] { strNombre = UCase(Trim(columna(p_Valores, L"NOMBRE"))); });
    leer([&] {
        // Only "C" picks the DES_CAS text; another language value, an empty one included, picks
        // DES_EUS.
        bool castellano = gestorDe(objGesPresentacion).strIdioma == L"C";
        strDescripcion = columna(p_Valores, castellano ? L"DES_CAS" : L"DES_EUS");
    });
    leer([&] { objCampoCodigo = campoDelGestor(gestorDe(objGesPresentacion), columna(p_Valores, L"CAMPO_CODIGO")); });
    leer([&] {
        objCampoDescripcion = campoDelGestor(gestorDe(objGesPresentacion), columna(p_Valores, L"CAMPO_DESCRIPCION"));
    });
    leer([&] { booOpcionTodos = UCase(Trim(columna(p_Valores, L"OPCION_TODOS"))) == L"S"; });
    // Val takes the number the text begins with, so a blank column gives 0, which keeps the design
    // width.
    leer([&] { lngAnchura = roundToLong(Val(columna(p_Valores, L"ANCHURA"))); });
    return ok;
}

void clsComboConsulta::CargarValores() {
    constexpr const wchar_t* kTitulo = L"Cargar";
    clsGesPresentacion* gestor = nullptr;
    Text sql;
    bool preparada = step(kTitulo, [&] {
        gestor = &gestorDe(objGesPresentacion);
        Text codigo = sqlConfiguredName(campo(objCampoCodigo).strCampoTabla());
        Text descripcion = sqlConfiguredName(campo(objCampoDescripcion).strCampoTabla());
        // No WHERE clause: the entries do not depend on the other filters.
        sql = L"SELECT DISTINCT " + codigo + L"," + descripcion + L" FROM " + sqlConfiguredName(gestor->strConsulta) +
            L" ORDER BY " + codigo;
    });
    step(kTitulo, [&] {
        while (collectionOf(colValores).Count() > 0) colValores->Remove(Variant(int32_t{1}));
    });
    if (preparada) step(kTitulo, [&] { storage::booBAS_CargarColeccion(gestor->dtbW, colValores, sql, 0); });
    step(kTitulo, [&] {
        if (!booOpcionTodos) return;
        Collection& valores = collectionOf(colValores);
        if (valores.Count() == 0)
            valores.add(Variant(Collection::create()));
        else
            valores.Add(Variant(Collection::create()), Variant(), Variant(int32_t{1}));
    });
}

void clsComboConsulta::CargarComboBox(ObjectRef& p_Cbo) {
    constexpr const wchar_t* kTitulo = L"Cargar Combo Box";
    Text codigo, descripcion, seleccion;
    ObjectRef gestorMensajes;
    step(kTitulo, [&] { letProperty(p_Cbo, L"ToolTipText", Variant(campo(objCampoDescripcion).strDescripcion)); });
    step(kTitulo, [&] { callMethod(p_Cbo, L"Clear"); });
    // The code column is only compared and the description column is only shown. The selection is
    // trimmed and upper-cased here once, as each code is below: " a1 " matches "A1".
    step(kTitulo, [&] {
        codigo = campo(objCampoCodigo).strCampoTabla();
        descripcion = campo(objCampoDescripcion).strCampoTabla();
        seleccion = UCase(Trim(campo(objCampoCodigo).strValorSeleccion));
    });
    step(kTitulo, [&] { gestorMensajes = gestorDe(objGesPresentacion).objGestorMensajes; });
    CollectionRef valores = colValores;
    if (!valores) return;
    for (const Variant& entrada : *valores) {
        bool coincide = false;
        step(kTitulo, [&] {
            CollectionRef fila = asCollection(entrada);
            if (fila->Count() > 0) {
                callMethod(p_Cbo, L"AddItem", {Variant(CStr(fila->at(descripcion)))});
                // A failing match test counts as matching.
                coincide = true;
                coincide = UCase(Trim(CStr(fila->at(codigo)))) == seleccion;
            } else {
                // An empty row stands for the "all" entry: its text comes from the message
                // manager, and it matches only when the code field has no selection.
                Text todos = CStr(callMethod(gestorMensajes, L"strMensaje", {Variant(L"(TODOS)")}));
                callMethod(p_Cbo, L"AddItem", {Variant(todos)});
                coincide = seleccion.empty();
            }
        });
        if (coincide)
            step(kTitulo, [&] {
                // The entry just added is taken as the last one: with three entries listed,
                // ListIndex becomes 2. A later match overwrites an earlier one.
                int32_t ultimo = CLng(getProperty(p_Cbo, L"ListCount")) - 1;
                letProperty(p_Cbo, L"ListIndex", Variant(int16_t(ultimo)));
            });
    }
}

void clsComboConsulta::lngValorSeleccionado(int32_t p_lngValor) {
    Text valor;
    step(L"Property let Valor Seleccionado", [&] {
        if (p_lngValor < 0) return;
        // The list counts from 0 and the collection from 1, so position 0 reads entry 1.
        CollectionRef entrada = asCollection(collectionOf(colValores).at(p_lngValor + 1));
        // The "all" entry selects everything.
        if (entrada->Count() > 0) valor = CStr(entrada->at(campo(objCampoCodigo).strCampoTabla()));
    });
    // Outside the step above, so the selection is assigned in every case: position -1, the "all"
    // entry or a failed lookup all leave valor empty and clear the filter.
    quietStep([&] { campo(objCampoCodigo).strValorSeleccion = valor; });
}

}  // namespace qm::outputs
