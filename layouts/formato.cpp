/*
 * Keeps a record layout as an ordered, keyed collection of fields and tables, and reads, builds,
 * checks, reports and edits records by walking it in order. Each step tells the two kinds apart
 * and hands the work to the item. Start positions are stored in the items, so they must be
 * assigned after loading and again after an edit, before values are read or written. Edits build
 * and check a separate field first, then change the collection and recompute the positions.
 * Failures raised inside guard or step become a titled box and a fallback result; the quiet
 * variants show none.
 */
#include "layouts/formato.h"

#include <limits>

#include "common/failure.h"
#include "common/text.h"
#include "platform/automation/convert.h"

namespace qm::layouts {

namespace {
constexpr int kInfo = ui::mb::Information;

// The cast is unchecked, so callers test esTabla() first. The same holds for comoTabla.
const ClsCampo& comoCampo(const Variant& v) { return static_cast<const ClsCampo&>(objeto(v)); }
const clsTabla& comoTabla(const Variant& v) { return static_cast<const clsTabla&>(objeto(v)); }
// Key of the empty field inserted while editing. Keys are unique within the collection, so a
// layout can hold one at a time.
const Text kPlaceholder = L"CPO_KKK";
}  // namespace

// Gives each item its start position and stops at the first that fails, leaving the later ones as
// they were. Unlike recolocar, it reports the result and does not pass over tables without fields.
bool ClsFormato::booAgregar_LngIni_Campos() {
    return guard(L"Longitud Inicial Campo", false, [&] {
        // Positions count from 1 and the variable is handed from item to item, each moving it past
        // its own room: items taking 3, 4 and 9 characters start at 1, 4 and 8.
        int32_t posicion = 1;
        for (const Variant& v : *items_) {
            bool ok = elemento(v).esTabla()
                ? static_cast<clsTabla&>(objeto(v)).booAgregar_LngIni_Campos(posicion)
                : static_cast<ClsCampo&>(objeto(v)).booAgregar_LngIni_Campos(false, posicion, 0);
            if (!ok) return false;
        }
        return true;
    });
}

// Adds up in 64 bits and caps the result, since a noexcept method cannot raise an overflow: items
// adding up to 3,000,000,000 give 2,147,483,647 and not a negative number.
int32_t ClsFormato::lnglongitud() const noexcept {
    int64_t suma = 0;
    for (const Variant& v : *items_)
        suma += elemento(v).esTabla() ? comoTabla(v).lngLongRealTabla() : comoCampo(v).lngLongRealCampo();
    if (suma > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(suma);
}

// An empty table name means a field outside tables. A missing name or an item of the wrong kind
// shows a box and gives 0, so 0 does not prove a field of no length.
int32_t ClsFormato::lngLongitudCampo(const Text& tabla, const Text& campo) const {
    return guard(L"Longitud Campo", int32_t{0}, [&]() -> int32_t {
        if (!tabla.empty()) {
            const Variant& t = items_->at(tabla);
            // The key may belong to a field, and the cast on the next line would not notice.
            if (!elemento(t).esTabla()) raise(err::TypeMismatch);
            return comoTabla(t).lngLongitudCampo(campo);
        }
        const Variant& c = items_->at(campo);
        if (elemento(c).esTabla()) raise(err::TypeMismatch);
        return comoCampo(c).intLongCampo();
    });
}

int32_t ClsFormato::lngContadorCampo(const Text& campo) const {
    return guard(L"Contador Campo", int32_t{0}, [&]() -> int32_t {
        const Variant& c = items_->at(campo);
        // Counters are looked up among the layout's own items; naming a table raises a type
        // mismatch, which ends as a box and 0.
        if (elemento(c).esTabla()) raise(err::TypeMismatch);
        return comoCampo(c).lngContador();
    });
}

int32_t ClsFormato::lngNumFilasTabla(const Text& tabla) const {
    // Handled ahead of the lookup so that an empty name gets its own message instead of the
    // general one for a missing key.
    if (tabla.empty()) {
        box(L"Nombre de Tabla vácio", kInfo, L"Número de Filas Tabla");
        return 0;
    }
    return guard(L"Número filas Tabla", int32_t{0}, [&] {
        const Variant& t = items_->at(tabla);
        if (!elemento(t).esTabla()) raise(err::TypeMismatch);
        return comoTabla(t).lngFilas();
    });
}

// The record belongs to the layout when each field that defines the type matches it. A layout
// without such fields accepts any record, since nothing in the loop can then refuse it.
bool ClsFormato::booIdentificarRegistro(TextView registro) const {
    return guard(L"Identificar Registro", false, [&] {
        for (const Variant& v : *items_) {
            if (elemento(v).esTabla()) continue;
            const ClsCampo& c = comoCampo(v);
            if (c.booDefineTipo() && !c.coincideTipo(registro)) return false;
        }
        return true;
    });
}

// Returns the field or null, not a bool. The pointer refers to an item owned by the collection, so
// it must not be kept across an edit that may remove that item. All ways of not finding it end in
// the same box.
const ClsCampo* ClsFormato::booIdentificarCampo(const Text& campo, const Text& tabla) const {
    const ClsCampo* encontrado = nullptr;
    // A table name made of blanks counts as none, and the callers apply the same test when they
    // choose the row.
    if (trimBlanks(tabla).empty()) {
        const Variant* v = items_->find(campo);
        if (v && !elemento(*v).esTabla()) encontrado = &comoCampo(*v);
    } else if (const Variant* t = items_->find(tabla); t && elemento(*t).esTabla()) {
        // No kind test is made here: the cast relies on a table's collection holding nothing but
        // fields.
        if (const Variant* v = comoTabla(*t).colCamposTabla().find(campo)) encontrado = &comoCampo(*v);
    }
    if (!encontrado)
        box(L"El Nombre del Campo " + campo + L" no existe en el Formato " + nombre_, kInfo, L"Identificar Campo");
    return encontrado;
}

// Gives an empty text for an unnamed or unknown field, for a record too short and on failure, so
// an empty result alone does not tell these from an empty value.
Text ClsFormato::strExtraerCampo(TextView registro, const Text& campo, const Text& tabla, int16_t fila) const {
    return guard(L"Extraer Campo", Text(), [&]() -> Text {
        if (campo.empty()) {
            box(L"Nombre de Campo vacío", kInfo, L"Extraer Campo");
            return Text();
        }
        const ClsCampo* c = booIdentificarCampo(campo, tabla);
        if (!c) return Text();
        // The final position is one more than the characters needed: with a final position of 9, a
        // record of 8 is read and one of 7 gives an empty text. Widening to 64 bits keeps the
        // subtraction from overflowing.
        if (trimBlanks(tabla).empty()) {
            // A field outside tables is read only when the record holds all of it.
            if (static_cast<int64_t>(c->lngPosicionFinal(0)) - 1 > static_cast<int64_t>(registro.size())) return Text();
            return c->StrExtraerValor(registro, 0);
        }
        // Fields inside a table skip the length test above and leave a short record to the field's
        // own extraction.
        return c->StrExtraerValor(registro, fila);
    });
}

bool ClsFormato::BooAsignarValor(Text& registro, const Text& valor, const Text& campo, const Text& tabla,
                                 int16_t fila) const {
    return guard(L"Asignar Valor", false, [&] {
        if (campo.empty()) {
            box(L"Nombre de Campo vacío", kInfo, L"Asignar Valor");
            return false;
        }
        const ClsCampo* c = booIdentificarCampo(campo, tabla);
        if (!c) return false;
        // Outside tables the row is forced to 0, whatever the caller passed, because a row would
        // not mean anything there.
        return c->BooAsignarValor(registro, valor, trimBlanks(tabla).empty() ? int16_t{0} : fila);
    });
}

bool ClsFormato::booCargar_Maestro(TextView registro, Collection& maestro, Maestro tipo) const {
    return guard(L"Cargar Maestro", false, [&] {
        for (const Variant& v : *items_) {
            if (elemento(v).esTabla()) {
                // Tables take part in MAO alone; for other kinds they are passed over without
                // counting as a failure. A real failure stops the load and leaves in maestro what
                // earlier items put there.
                if (tipo == Maestro::MAO && !comoTabla(v).booCargar_Maestro(registro, maestro)) return false;
            } else if (!comoCampo(v).booCargar_Maestro(registro, 0, maestro, tipo)) {
                return false;
            }
        }
        return true;
    });
}

bool ClsFormato::booObtenerValorCampoTabla(TextView registro, Collection& datos) const {
    return guard(L"Llenar_Campo_Tabla ", false, [&] {
        // A failing item spoils the result but not the walk, so the remaining items still deliver
        // their values.
        bool ok = true;
        // Whatever the caller had in the list is dropped. booFTO_CamposValoresCOL does not do this
        // and adds to what is there.
        datos.clear();
        for (const Variant& v : *items_) {
            bool paso = elemento(v).esTabla() ? comoTabla(v).booObtenerValorCampo(registro, datos)
                                              : comoCampo(v).booLlenarColeccion(registro, 0, datos);
            if (!paso) ok = false;
        }
        return ok;
    });
}

bool ClsFormato::booFTO_CamposValoresCOL(TextView registro, Collection& datos) const {
    return guard(L"FTO_Campos ValoresCOL ", false, [&] {
        bool ok = true;
        for (const Variant& v : *items_) {
            bool paso = elemento(v).esTabla() ? comoTabla(v).booFTO_CamposValoresCOL(registro, datos)
                                              : comoCampo(v).booFTO_CamposValoresCOL(registro, 0, datos);
            if (!paso) ok = false;
        }
        return ok;
    });
}

bool ClsFormato::booLstbox_Maestro_For(Collection& maestro, Collection& lista) const {
    return guard(L"Listbox Maestro", false, [&] {
        bool ok = true;
        // The list is started afresh, so the three heading lines are its first items even when an
        // item fails later.
        lista.clear();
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
        return ok;
    });
}

// Builds the record by appending the items in order. Each item runs in a step of its own, so one
// call can show the failures of several, but a single failure makes the whole result empty and a
// partial record is not returned.
Text ClsFormato::strConstruirRegistro(const Collection& datos, Entrada tipo, Generacion& g) const {
    Text registro;
    bool fallo = false;
    int32_t i = 0;
    for (const Variant& v : *items_) {
        // Counts tables as well and moves before the item is tried. For COL, a field that comes
        // third is therefore number 3 even if the second item is a table or has failed.
        ++i;
        const bool hecho = step(L"Construir Registro", [&] {
            if (elemento(v).esTabla()) {
                registro += comoTabla(v).strValorFichero(datos, g);
            } else {
                const ClsCampo& c = comoCampo(v);
                // Tables return their text, while fields append to the record themselves. The kind
                // of input changes how fields find their values; tables are built the same way for
                // all three.
                switch (tipo) {
                    case Entrada::MAC: c.strValorFichero_PorContador(datos, g, registro); break;
                    case Entrada::COL: c.strValorFichero_Col(datos, i, g, registro); break;
                    case Entrada::MAO: c.strValorFichero_PorObjetoyPropiedad(datos, g, registro); break;
                }
            }
        });
        if (!hecho) fallo = true;
    }
    return fallo ? Text() : registro;
}

bool ClsFormato::booValidarCampo(const Collection& datos, Collection& errores, const Text& campo) const {
    return quietGuard(false, [&] {
        const Variant* v = items_->find(campo);
        if (v && !elemento(*v).esTabla()) return comoCampo(*v).booValidarCampo(datos, errores);
        // An unknown name, or one that belongs to a table, is validated by a blank field instead
        // of being refused here.
        return ClsCampo().booValidarCampo(datos, errores);
    });
}

bool ClsFormato::booAgregarCampo(const Collection& datos, bool conClave, const Text* posterior, bool* completo) {
    return guard(L"Agregar Campo", false, [&] {
        auto campo = std::make_shared<ClsCampo>();
        // The field is added even when some property could not be set; completo tells the caller
        // so. Edits go through campoDeEdicion instead, which refuses such a field. No positions
        // are assigned here, so that pass has to follow.
        bool todo = campo->AsignarPropiedades(datos, conClave);
        if (completo) *completo = todo;
        anexar(campo, posterior);
        return true;
    });
}

// Adds under the field's own name, before the item named by posterior or at the end when it is
// null. A name already in use raises, as does an anchor that is not there, so callers wrap this in
// guard or step.
void ClsFormato::anexar(const CampoRef& campo, const Text* posterior) {
    if (posterior)
        items_->Add(Variant(campo), Variant(campo->strNombreCampo()), Variant(*posterior));
    else
        items_->add(Variant(campo), campo->strNombreCampo());
}

bool ClsFormato::AgregarTabla(const TablaRef& tabla) {
    // A null or nameless table is passed over and still counts as success; without a name it would
    // have no key to be found by.
    if (!tabla || tabla->strNombre().empty()) return true;
    return step(L"Agregar Tabla", [&] { items_->add(Variant(tabla), tabla->strNombre()); });
}

bool ClsFormato::AgregarCampoTabla(const Text& tabla, const Collection& datos, int16_t& restantes, bool* completo) {
    return guard(L"Agregar Tabla_Campo ", false, [&] {
        const Variant& t = items_->at(tabla);
        if (!elemento(t).esTabla()) raise(err::TypeMismatch);
        auto& tab = static_cast<clsTabla&>(objeto(t));
        bool agregado = tab.AgregarCampo(datos, false, completo);
        // The count is checked after the field has been handed to the table. If it does not fit,
        // say 40000, the call fails and restantes keeps its old value, but the table is not rolled
        // back.
        if (tab.intCamposEsperados > std::numeric_limits<int16_t>::max() ||
            tab.intCamposEsperados < std::numeric_limits<int16_t>::min())
            raise(err::Overflow);
        restantes = static_cast<int16_t>(tab.intCamposEsperados);
        return agregado;
    });
}

void ClsFormato::ObtenerDatosFormato(Collection& datos) const {
    // Numbers the rows from 0 across the whole layout and is passed to tables too, so the
    // numbering runs on through them.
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
                // The row is already in the list at this point. The test keeps the counter from
                // going past 32767, and the box it causes does not stop the later items.
                if (contador == std::numeric_limits<int16_t>::max()) raise(err::Overflow);
                ++contador;
            }
        });
    }
}

bool ClsFormato::booFicheroFormato(const Text& separador, Collection& lineas) const {
    return guard(L"Fichero Formato", false, [&] {
        // A line with one blank comes before each layout's own lines.
        lineas.add(Variant(L" "));
        for (const Variant& v : *items_) {
            bool ok = elemento(v).esTabla() ? comoTabla(v).booFicheroFormato(nombre_, separador, lineas)
                                            : comoCampo(v).booFicheroFormato(nombre_, separador, lineas);
            // Stops at the first item that cannot be written, a placeholder for instance, with the
            // earlier lines left in the list. The list is whole only when the result is true.
            if (!ok) return false;
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Record verification

bool ClsFormato::booVerificarRegistro(TextView registro, Collection& errores) const {
    return guard(L"Verificar Registro", false, [&] {
        // All items are checked even after one fails, so that errores collects the errors of the
        // whole record in one pass.
        bool ok = true;
        for (const Variant& v : *items_) {
            bool paso = elemento(v).esTabla() ? comoTabla(v).booVerificarRegistro(registro, errores)
                                              : comoCampo(v).booVerificarRegistro(registro, 0, errores);
            if (!paso) ok = false;
        }
        return ok;
    });
}

// ---------------------------------------------------------------------------------------------
// Editing

bool ClsFormato::booExiste_Si_No_Tabla(Collection& datos) const {
    // Without items there is no entry and no box, just false.
    if (items_->empty()) return false;
    return step(L"Formato-Tabla", [&] {
        bool hayTabla = false;
        for (const Variant& v : *items_) {
            if (elemento(v).esTabla()) {
                hayTabla = true;
                break;
            }
        }
        auto entrada = Collection::create();
        // The entry goes into the list before it is filled. If a later add fails, it stays there
        // with what it has so far.
        datos.add(Variant(entrada), nombre_);
        entrada->add(Variant(nombre_), nombre_);
        // In a layout itself named TAB this key is taken by the line above, so the add raises and
        // the entry keeps its name alone.
        entrada->add(Variant(hayTabla ? L"TAB" : L""), L"TAB");
    });
}

bool ClsFormato::booGridCampos(Collection& lista) const {
    return guard(L"Grid Campos", false, [&] {
        bool ok = true;
        for (const Variant& v : *items_) {
            if (elemento(v).esTabla()) {
                box(L"Esta intentando cargar una Tabla en un Grid Campos", kInfo, L"Carga de Campos");
                ok = false;
                // The table costs the result, not the rest of the grid: the fields after it still
                // get their rows, and nothing already in the list is cleared.
                continue;
            }
            comoCampo(v).PropiedadesGrid(lista);
        }
        return ok;
    });
}

// Makes a field apart from the layout, so a refusal leaves the collection untouched. Null means
// that a box has already been shown; callers add none.
CampoRef ClsFormato::campoDeEdicion(const Collection& datos, const wchar_t* titulo) const {
    auto campo = std::make_shared<ClsCampo>();
    // An item the field cannot take has shown its box.
    if (!campo->AsignarPropiedades(datos, true)) return nullptr;
    // The field passes over a counter or length that is no number, keeping none or the old one;
    // an edit refuses them, as the loader does, and a type it could not format.
    const Text con = toUpper(trimBlanks(CStr(datos.at(Text(L"CPO_CON")))));
    // A length must be present and all digits: "5x" is refused here, while one like 40000 has
    // already failed above by not fitting the property.
    const Text lon = trimBlanks(CStr(datos.at(Text(L"CPO_LON"))));
    // The first fault found is the one shown, in the order counter, length, type. An empty
    // counter, "-", "TAB" in either case and digits all pass.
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
    // The title is fixed here, so a rename onto a name in use shows "Agregar Campo"; titulo serves
    // the checks on the definition. Positions are recomputed after a successful insertion.
    if (!step(L"Agregar Campo", [&] { anexar(campo, posterior); })) return false;
    recolocar();
    return true;
}

bool ClsFormato::booBorrarCampo(const Text& nombre) {
    // An empty name turns into the placeholder's key once an insertion has been attempted. Before
    // that it stays empty, and the message below shows a blank between the quotes. Other names are
    // used as given, untrimmed.
    const Text n = nombre.empty() && intCamposVacios > 0 ? kPlaceholder : nombre;
    // Asking first gives this plain box with the name in it, where removing a missing key would
    // raise a general failure.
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
    // An empty anchor, a placeholder already present and an anchor that does not exist all lead to
    // the one box below; the last is why the insertion is quiet. The blank field has no name to
    // serve as key, so anexar cannot be used.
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
    return guard(L"Modificar Campo", false, [&] {
        // The reference is used again in the in-place branch alone, where the collection is
        // neither added to nor reduced.
        const Variant& v = items_->at(campo);
        if (elemento(v).esTabla()) raise(err::TypeMismatch);
        const Text nuevo = toUpper(trimBlanks(CStr(datos.at(Text(L"CPO_NOM")))));
        // Trimming and upper case make " Base " the same name as "base", which is a change in
        // place. Taking the rename path there would fail, because the old field still holds the
        // key.
        if (nuevo != toUpper(trimBlanks(campo))) {
            // The new field goes just before the old one, which then leaves: it takes its place.
            if (!agregarCampoEditado(datos, &campo, L"Modificar Campo")) return false;
            // The old field leaves after the new one is in: it is the anchor for the insertion,
            // and if that is refused it must still be there. This removal also recomputes the
            // positions, which counted both fields until now.
            return booBorrarCampo(campo);
        }
        CampoRef nuevoCampo = campoDeEdicion(datos, L"Modificar Campo");
        if (!nuevoCampo) return false;
        // Copying into the existing object keeps its place and its key. The positions still have
        // to be redone, as the length may have changed.
        static_cast<ClsCampo&>(objeto(v)).copiarDefinicion(*nuevoCampo);
        recolocar();
        return true;
    });
}

// Recomputes the start positions from 1 after an edit. It returns nothing: at the first item that
// fails it stops, and the items after that one keep the positions they had.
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
    // A failure while writing the heading is passed over without a box, so the report goes on to
    // its body. The footer works the same way.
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
    const bool ok = guard(L"Obtener Informe", false, [&] {
        // One number runs through fields and tables; a table receives it and numbers its own lines
        // from there.
        int16_t numero = 0;
        for (const Variant& v : *items_) {
            if (elemento(v).esTabla()) {
                // A table that fails has numbered what it could: nothing after it can be.
                if (!comoTabla(v).ObtenerInforme(lista, numero)) return false;
                continue;
            }
            // Tested before the line is written, so a field that would need number 32768 ends the
            // body with an overflow box.
            if (numero == std::numeric_limits<int16_t>::max()) raise(err::Overflow);
            ++numero;
            comoCampo(v).ObtenerInforme(0, lista, numero);
        }
        return true;
    });
    // Outside the guard, so the footer with the record length is written even when the body was
    // cut short.
    PieInforme(lista);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Members by name, in the order of the class's contract.

Entrada entradaDeTexto(const Text& tipo) {
    // The spelling has to match exactly; anything else raises, so callers convert inside a step.
    if (tipo == L"MAO") return Entrada::MAO;
    if (tipo == L"MAC") return Entrada::MAC;
    if (tipo == L"COL") return Entrada::COL;
    raise(err::InvalidCall);
}

const ClassInfo* ClsFormato::classInfo() const { return &Dispatchable<ClsFormato>::info(); }

void ClsFormato::describe(Members<ClsFormato>& m) {
    using F = ClsFormato;
    using Ref = CollectionRef;
    // strNombre is overloaded as setter and getter, and the casts here and in the get entry pick
    // which one is meant. The lambdas adapt arguments: collection references become collections
    // and texts become enum values.
    m.let(L"strNombre", static_cast<void (F::*)(const Text&)>(&F::strNombre))
        .function(L"strExtraerCampo",
                  [](F& f, const Text& registro, const Text& campo, const Text& tabla, int16_t fila) {
                      return f.strExtraerCampo(registro, campo, tabla, fila);
                  })
        .method(L"BooAsignarValor", &F::BooAsignarValor)
        .function(L"booExiste_Si_No_Tabla",
                  [](F& f, Ref datos) { return f.booExiste_Si_No_Tabla(collectionOf(datos)); })
        .get(L"strNombre", static_cast<const Text& (F::*)() const noexcept>(&F::strNombre))
        .method(L"lnglongitud", &F::lnglongitud)
        .method(L"lngLongitudCampo", &F::lngLongitudCampo)
        .method(L"lngContadorCampo", &F::lngContadorCampo)
        .method(L"lngNumFilasTabla", &F::lngNumFilasTabla)
        .function(L"booGridCampos", [](F& f, Ref lista) { return f.booGridCampos(collectionOf(lista)); })
        .function(L"booLstbox_Maestro_For",
                  [](F& f, Ref maestro, Ref lista) {
                      return f.booLstbox_Maestro_For(collectionOf(maestro), collectionOf(lista));
                  })
        .function(L"booCargar_Maestro",
                  [](F& f, const Text& registro, Ref maestro, const Text& tipo) {
                      Maestro t = Maestro::MAO;
                      // The conversion has a step of its own, so an unknown kind shows a box and
                      // returns false before the record is touched. The initial value is
                      // overwritten on success.
                      if (!step(L"Cargar Maestro", [&] { t = maestroDeTexto(tipo); })) return false;
                      return f.booCargar_Maestro(registro, collectionOf(maestro), t);
                  })
        .function(L"booObtenerValorCampoTabla",
                  [](F& f, const Text& registro, Ref datos) {
                      return f.booObtenerValorCampoTabla(registro, collectionOf(datos));
                  })
        .function(L"booFTO_CamposValoresCOL",
                  [](F& f, const Text& registro, Ref datos) {
                      return f.booFTO_CamposValoresCOL(registro, collectionOf(datos));
                  })
        .function(L"strConstruirRegistro",
                  [](F& f, Ref datos, const Text& tipo) {
                      Entrada e = Entrada::MAC;
                      // A kind that is not recognised gives an empty text, the same result as a
                      // record that could not be built.
                      if (!step(L"Construir Registro", [&] { e = entradaDeTexto(tipo); })) return Text();
                      // Each call by name starts with a fresh object, so nothing in it carries
                      // over from one record to the next.
                      Generacion g;
                      return f.strConstruirRegistro(collectionOf(datos), e, g);
                  })
        .function(L"booValidarCampo",
                  [](F& f, Ref datos, Ref errores, const Text& campo) {
                      return f.booValidarCampo(collectionOf(datos), collectionOf(errores), campo);
                  })
        .method(L"booAgregar_LngIni_Campos", &F::booAgregar_LngIni_Campos)
        .function(L"AgregarCampoTabla",
                  [](F& f, const Text& tabla, Ref datos, int16_t& restantes) {
                      // The result is dropped: a caller by name learns of a failure from the box,
                      // and restantes may then hold its old value.
                      f.AgregarCampoTabla(tabla, collectionOf(datos), restantes);
                  })
        .method(L"booBorrarCampo", &F::booBorrarCampo)
        .method(L"AgregarCampoVacio", &F::AgregarCampoVacio)
        .function(L"booAgregarCampo",
                  [](F& f, Ref datos, bool conClave, const Variant& posterior) {
                      // The default is an empty Variant, which appends the field. Any other value
                      // is turned into the key of the item to go before.
                      if (posterior.isEmpty()) return f.booAgregarCampo(collectionOf(datos), conClave);
                      // The call takes a pointer to this text, so it needs a local that lives
                      // until the call returns.
                      const Text antes = CStr(posterior);
                      return f.booAgregarCampo(collectionOf(datos), conClave, &antes);
                  },
                  {Variant()})
        .function(L"booModificarCampo",
                  [](F& f, const Text& campo, Ref datos) { return f.booModificarCampo(campo, collectionOf(datos)); })
        .function(L"AgregarTabla", [](F& f, TablaRef tabla) { f.AgregarTabla(tabla); })
        .function(L"ObtenerInforme", [](F& f, Ref lista) { f.ObtenerInforme(collectionOf(lista)); })
        .function(L"ObtenerDatosFormato", [](F& f, Ref datos) { f.ObtenerDatosFormato(collectionOf(datos)); })
        .function(L"booVerificarRegistro",
                  [](F& f, const Text& registro, Ref errores) {
                      return f.booVerificarRegistro(registro, collectionOf(errores));
                  })
        .function(L"booIdentificarRegistro",
                  [](F& f, const Text& registro) { return f.booIdentificarRegistro(registro); })
        .function(L"booFicheroFormato", [](F& f, const Text& separador, Ref lineas) {
            return f.booFicheroFormato(separador, collectionOf(lineas));
        });
}

}  // namespace qm::layouts
