/*
 * Keeps a set of named record layouts and applies them to lines of text: it loads and saves their
 * definition file, finds the layout a record belongs to, takes records apart, builds, verifies,
 * edits and prints. The layouts sit in formatos_, keyed by their trimmed upper-case name, and
 * their order matters because the first one that recognises a record is used. Loading comes first,
 * since the other operations look up or walk that set. Public calls run their work inside guard or
 * step, which turn a failure into a message box and a plain result such as false, 0 or an empty
 * text.
 */
#include "layouts/procesador_ficheros.h"

#include <limits>

#include "common/failure.h"
#include "common/text.h"
#include "platform/automation/convert.h"
#include "platform/system/files.h"
#include "platform/ui/printer.h"

namespace qm::layouts {

namespace {

constexpr int kInfo = ui::mb::Information;

Text noCargada(const Text& tabla) { return L"La tabla" + tabla + L"no ha sido cargado correctamente"; }

// Goes into the caller's error collection, not into a box. It is used when no layout recognises a
// record and also as the closing entry of booFTO_VerificarRegistro after a failure.
const wchar_t* const kNoPertenece = L"El registro no pertenece a ninguno de los formatos posibles.";

}  // namespace

// Binds the names callers use to the member functions. A member that is not in this chain, such as
// booInformeFormatos, stays internal to the C++ code.
void clsProcesadorFicheros::describe(Members<clsProcesadorFicheros>& m) {
    using P = clsProcesadorFicheros;
    // Stands in for the trailing layout name when a caller leaves it out. The two methods that
    // take it read an empty name as "find the layout from the record itself".
    const Variant sinFormato{Text()};
    m.field(L"strSeparador", &P::strSeparador)
        .get(L"strNombreFormato", &P::strNombreFormato)
        .method(L"lngLongitudCampo", &P::lngLongitudCampo)
        .method(L"lngContadorCampo", &P::lngContadorCampo)
        .method(L"strCUR_FIC", &P::strCUR_FIC)
        .method(L"strLNG_FIC", &P::strLNG_FIC)
        .method(L"strBOO_FIC_SN", &P::strBOO_FIC_SN)
        .method(L"strBOO_FIC_X", &P::strBOO_FIC_X)
        .method(L"booFormat_Con_Sin_Tabla", &P::booFormat_Con_Sin_Tabla)
        .method(L"booGridCampos_Formato", &P::booGridCampos_Formato)
        .method(L"ResumenFormatos", &P::ResumenFormatos)
        .method(L"InsertarCampoVacio", &P::InsertarCampoVacio)
        .method(L"booABM_Campo", &P::booABM_Campo)
        .method(L"booFormatos_Cargar", &P::booFormatos_Cargar)
        .method(L"booTratarFicheroFor", &P::booTratarFicheroFor)
        .method(L"booFicheroFor_GuardarCambios", &P::booFicheroFor_GuardarCambios)
        .method(L"booFicheroFor_Guardar", &P::booFicheroFor_Guardar)
        .method(L"booFormatos_Guardar", &P::booFormatos_Guardar)
        .method(L"booAgregarFormato", &P::booAgregarFormato)
        .method(L"booBorrarFormato", &P::booBorrarFormato)
        .method(L"booModificarFormato", &P::booModificarFormato)
        .method(L"ColeccionFormato", &P::ColeccionFormato)
        .method(L"TratarFicheroDatos", &P::TratarFicheroDatos)
        .method(L"booDescomponerRegistroDatos", &P::booDescomponerRegistroDatos)
        .method(L"booFTO_COL", &P::booFTO_COL)
        .method(L"booFTO_CamposValoresCOL", &P::booFTO_CamposValoresCOL, {sinFormato})
        .method(L"booLstbox_Maestro_For", &P::booLstbox_Maestro_For)
        .method(L"booFTO_MAO", &P::booFTO_MAO)
        .method(L"booFTO_MAC", &P::booFTO_MAC)
        .method(L"booFTO_MAP", &P::booFTO_MAP)
        .method(L"booVerificarRegistro", &P::booVerificarRegistro)
        .method(L"booVerificarRegistro_Extendida", &P::booVerificarRegistro_Extendida)
        .method(L"strFTO_ExtraerCampo", &P::strFTO_ExtraerCampo, {sinFormato})
        .method(L"booFTO_AsignarValor", &P::booFTO_AsignarValor)
        .method(L"lngNumFilasTabla", &P::lngNumFilasTabla)
        .method(L"lngFTO_ExtraerCampo", &P::lngFTO_ExtraerCampo)
        .method(L"booFTO_ExtraerCampo", &P::booFTO_ExtraerCampo)
        .method(L"curFTO_ExtraerCampo", &P::curFTO_ExtraerCampo)
        .method(L"curFTO_ExtraerCampoDecimal", &P::curFTO_ExtraerCampoDecimal)
        .method(L"booFTO_Validar", &P::booFTO_Validar)
        .method(L"booFTO_Validar_Extendida", &P::booFTO_Validar_Extendida)
        .method(L"booFTO_VerificarRegistro", &P::booFTO_VerificarRegistro)
        .method(L"strGenerarRegistro", &P::strGenerarRegistro)
        .method(L"strMAO_FTO", &P::strMAO_FTO)
        .method(L"strMAC_FTO", &P::strMAC_FTO)
        .method(L"strCOL_FTO", &P::strCOL_FTO)
        .method(L"booDescomponerRegistro", &P::booDescomponerRegistro)
        .method(L"booFSP_COL", &P::booFSP_COL)
        .method(L"booFormato_A_Impresora", &P::booFormato_A_Impresora)
        .method(L"booFormato_A_Fichero", &P::booFormato_A_Fichero)
        .method(L"booGenerarImpreso", &P::booGenerarImpreso)
        .method(L"booCOL_IMP", &P::booCOL_IMP)
        .method(L"booGenerarFichero", &P::booGenerarFichero)
        .method(L"booCOL_FTX", &P::booCOL_FTX)
        .method(L"ListaTiposDeCampo", &P::ListaTiposDeCampo)
        .method(L"booValidarCampo", &P::booValidarCampo)
        .method(L"ObtenerDatosFormato", &P::ObtenerDatosFormato);
}

clsProcesadorFicheros::clsProcesadorFicheros() : formatos_(Collection::create()) {}

// ---------------------------------------------------------------------------------------------
// The set of layouts

const ClsFormato* clsProcesadorFicheros::formato(const Text& nombre) const {
    // A missing name is an ordinary answer here, given as nullptr without a box, so callers can
    // choose their own message.
    const Variant* v = formatos_->find(nombre);
    return v ? &static_cast<const ClsFormato&>(objeto(*v)) : nullptr;
}

// For callers that treat a missing name as a failure: the lookup then raises, so the call belongs
// inside a guard or step. The cast holds because only ClsFormato objects are put into formatos_.
const ClsFormato& clsProcesadorFicheros::formatoExistente(const Text& nombre) const {
    return static_cast<const ClsFormato&>(*formatos_->at(nombre).object());
}

ClsFormato& clsProcesadorFicheros::formatoExistente(const Text& nombre) {
    return static_cast<ClsFormato&>(*formatos_->at(nombre).object());
}

// Positions start at 1, so Count() is the last item. The set must not be empty; cargarLineas tests
// that before it calls this.
ClsFormato& clsProcesadorFicheros::ultimoFormato() {
    return static_cast<ClsFormato&>(*formatos_->at(formatos_->Count()).object());
}

// When two layouts recognise the same record, the earlier one wins, so the order of the definition
// file decides. The pointer refers to an object held by formatos_ and must not be kept across a
// load or a deletion.
const ClsFormato* clsProcesadorFicheros::identificar(TextView registro) const {
    for (const Variant& v : *formatos_) {
        const auto& f = static_cast<const ClsFormato&>(objeto(v));
        if (f.booIdentificarRegistro(registro)) return &f;
    }
    return nullptr;
}

Variant clsProcesadorFicheros::strNombreFormato(int16_t p_intFormato) {
    // Positions run from 1 to Count(). Outside that range the caller gets an empty Variant and no
    // box, so it can count upwards until nothing comes back.
    if (p_intFormato < 1 || p_intFormato > formatos_->Count()) return Variant();
    return Variant(static_cast<const ClsFormato&>(*formatos_->at(p_intFormato).object()).strNombre());
}

int32_t clsProcesadorFicheros::lngLongitudCampo(const Text& p_strFormato, const Text& p_strTabla,
                                                const Text& p_strCampo) {
    const ClsFormato* f = nullptr;
    // Only the lookup is wrapped: an unknown layout ends here with 0 after its box, and what the
    // layout itself finds wrong with the table or field is left to its own handling.
    if (!step(L"Longitud Campo", [&] { f = &formatoExistente(p_strFormato); })) return 0;
    return f->lngLongitudCampo(p_strTabla, p_strCampo);
}

int32_t clsProcesadorFicheros::lngContadorCampo(const Text& p_strFormato, const Text& p_strCampo) {
    const ClsFormato* f = nullptr;
    if (!step(L"Contador Campo", [&] { f = &formatoExistente(p_strFormato); })) return 0;
    return f->lngContadorCampo(p_strCampo);
}

bool clsProcesadorFicheros::booAgregarFormato(const Text& p_strFormato) {
    // A name of blanks only would be stored as "", which the definition file cannot carry.
    if (trimBlanks(p_strFormato).empty()) return false;
    return guard(L"Error del Formato", false, [&] {
        auto f = std::make_shared<ClsFormato>();
        // The name is set before the duplicate test because the setter trims and capitalises it.
        // Test and key then use the same form, so " ini " collides with an existing "INI".
        f->strNombre(p_strFormato);
        if (formatos_->contains(f->strNombre())) {
            box(L"Ya hay un formato con el mismo código", kInfo, L"Error del Formato");
            return false;
        }
        formatos_->add(Variant(f), f->strNombre());
        return true;
    });
}

bool clsProcesadorFicheros::booBorrarFormato(const Text& p_strFormato) {
    if (!formatos_->contains(p_strFormato)) {
        box(L"No existe " + p_strFormato + L"' en la Colección de Formatos", kInfo, L"Error del Formato");
        return false;
    }
    return step(L"Error del Formato", [&] { formatos_->Remove(Variant(p_strFormato)); });
}

bool clsProcesadorFicheros::booModificarFormato(const Text& p_strViejo, const Text& p_strNuevo) {
    const bool hecho = step(L"Modificar Formato", [&] {
        // This copy of the Variant keeps hold of the layout while its entry is taken out of the
        // collection under the old key.
        const Variant f = formatos_->at(p_strViejo);
        const Text nuevo = toUpper(trimBlanks(p_strNuevo));
        // A blank name is refused for the same reason as when adding: the definition file has no
        // way to carry it.
        if (nuevo.empty()) raise(err::InvalidCall);
        // Inserting before the old entry and removing that one afterwards keeps the layout at its
        // place, which matters because records are matched in order. If the insertion fails,
        // nothing has changed yet; the layout learns its new name last, once the collection has
        // accepted it.
        formatos_->Add(f, Variant(nuevo), Variant(p_strViejo));
        formatos_->Remove(Variant(p_strViejo));
        static_cast<ClsFormato&>(objeto(f)).strNombre(nuevo);
    });
    // Follows the box step has already shown, whichever part of the renaming failed.
    if (!hecho) box(L"El Formato " + p_strNuevo + L" definido existe", kInfo, L"Error del Formato");
    return hecho;
}

void clsProcesadorFicheros::ColeccionFormato(CollectionRef p_Datos) {
    step(L"Formatos", [&] {
        Collection& d = collectionOf(p_Datos);
        // The names replace whatever the caller's collection held, in the order of the set.
        d.clear();
        for (const Variant& v : *formatos_) d.add(Variant(static_cast<const ClsFormato&>(objeto(v)).strNombre()));
    });
}

Variant clsProcesadorFicheros::ObtenerDatosFormato(const Text& p_strFormato, CollectionRef p_Datos) {
    step(L"Obtener Datos Formato", [&] { formatoExistente(p_strFormato).ObtenerDatosFormato(collectionOf(p_Datos)); });
    // The returned Variant is empty in both outcomes; the data travel through p_Datos.
    return Variant();
}

bool clsProcesadorFicheros::booValidarCampo(CollectionRef p_Datos, CollectionRef p_Errores, const Text& p_strCampo) {
    return quietGuard(false, [&] {
        // The definition itself names its layout under FOR_NOM. Without that item, or with an
        // unknown layout, the answer is false and no entry is added to p_Errores, so a caller
        // cannot count on finding a reason there.
        const Variant* nombre = collectionOf(p_Datos).find(L"FOR_NOM");
        if (!nombre) return false;
        const ClsFormato* f = formato(CStr(*nombre));
        if (!f) return false;
        return f->booValidarCampo(*p_Datos, collectionOf(p_Errores), p_strCampo);
    });
}

void clsProcesadorFicheros::ListaTiposDeCampo(CollectionRef p_Col) {
    quietStep([&] { ClsCampo::ObtenerListaTipos(collectionOf(p_Col)); });
}

// ---------------------------------------------------------------------------------------------
// Encoders

Text clsProcesadorFicheros::strCUR_FIC(Currency p_curValor, int16_t p_intDecimal, const Text& p_strSeparadorDecimales,
                                       bool) {
    return guard(L"strCUR_FIC", Text(), [&]() -> Text {
        if (p_intDecimal < 0) raise(err::InvalidCall);
        // Amounts are whole ten-thousandths, so 1234.5 is 12345000. The magnitude is formed in
        // unsigned arithmetic because the lowest 64-bit value has no positive counterpart, and
        // negating it as signed would overflow.
        const bool negativo = p_curValor.units < 0;
        const uint64_t a =
            negativo ? 0ull - static_cast<uint64_t>(p_curValor.units) : static_cast<uint64_t>(p_curValor.units);
        Text enteros, decimales;
        // With four decimals or more nothing needs rounding. 1.5 with five decimals is 15000
        // units: "1", then "5000", then one added zero, which gives "1,50000".
        if (p_intDecimal >= 4) {
            enteros = std::to_wstring(a / 10000);
            Text d = std::to_wstring(a % 10000);
            // Zeros lost in the conversion are put back on the left: 0.0025 leaves 25, which has
            // to read "0025".
            decimales = Text(4 - d.size(), L'0') + d + Text(static_cast<std::size_t>(p_intDecimal - 4), L'0');
        } else {
            // `div` removes the decimals not wanted and `escala` splits what is left. For 3.455
            // with two decimals both are 100: 34550 gives 345 plus a half, rounded to 346, which
            // splits into "3" and "46".
            uint64_t div = 1, escala = 1;
            for (int i = 0; i < 4 - p_intDecimal; ++i) div *= 10;
            for (int i = 0; i < p_intDecimal; ++i) escala *= 10;
            const uint64_t q = a / div + ((a % div) * 2 >= div ? 1 : 0);  // halves away from zero
            enteros = std::to_wstring(q / escala);
            if (p_intDecimal > 0) {
                Text d = std::to_wstring(q % escala);
                // The same padding as above: 1.05 gives 105, whose remainder 5 must be written
                // "05".
                decimales = Text(static_cast<std::size_t>(p_intDecimal) - d.size(), L'0') + d;
            }
        }
        // The regional decimal mark, replaced by the separator asked for.
        Text t = enteros + L"," + decimales;
        // The mark sits right after the whole digits, so it is replaced before the minus sign
        // moves everything by one. Only the first character of the separator counts, and the mark
        // stays even without decimals: 7.25 becomes "7.".
        if (!p_strSeparadorDecimales.empty()) t[enteros.size()] = p_strSeparadorDecimales[0];
        // A negative amount keeps its sign also when it rounds to zero ("-0.00").
        if (negativo) t.insert(t.begin(), L'-');
        return t;
    });
}

Text clsProcesadorFicheros::strLNG_FIC(int32_t p_lngValor) { return std::to_wstring(p_lngValor); }
// These marks and those of strBOO_FIC_X are the ones booFTO_ExtraerCampo reads back: "S" and "X"
// are true, "N" and a blank are false.
Text clsProcesadorFicheros::strBOO_FIC_SN(bool p_booValor) { return p_booValor ? L"S" : L"N"; }
Text clsProcesadorFicheros::strBOO_FIC_X(bool p_booValor) { return p_booValor ? L"X" : L" "; }

// ---------------------------------------------------------------------------------------------
// The layout definition file

bool clsProcesadorFicheros::booFormatos_Cargar(const Text& p_strFichero) {
    // Both are emptied before the file is opened, so a failed load does not leave the previous
    // layouts in use. With ficheroCargado_ empty, booFicheroFor_GuardarCambios then refuses to
    // write.
    ficheroCargado_.clear();
    formatos_->clear();
    std::vector<Text> lineas;
    // A definition file saved with the UTF-8 byte-order mark is read as UTF-8, without the mark.
    if (!step(L"Carga Formatos", [&] {
            sys::TextLineReader lector(p_strFichero, sys::TextLineReader::Encoding::Utf8WhenMarked);
            for (Text linea; lector.next(linea);) lineas.push_back(std::move(linea));
        }))
        return false;
    // The lines are interpreted only after the whole file has been read. When this fails, the
    // layouts built up to the bad line remain in the set, but the file name is not recorded, so
    // they cannot be saved over it by accident.
    if (!cargarLineas(lineas)) return false;
    ficheroCargado_ = p_strFichero;
    return true;
}

// Builds the layouts from the lines of a definition file. Every line that cannot be taken
// whole (a repeated name, a length that is no number, a field a table does not expect, a table
// left short) fails the load: the layouts would otherwise have later positions shifted.
bool clsProcesadorFicheros::cargarLineas(const std::vector<Text>& lineas) {
    // One collection serves all lines, since the splitter empties it at the start of each.
    // `tablaAbierta` names the table that still expects fields and is empty when there is none.
    // `numero` also counts blank lines, so it matches the line of the file.
    auto items = Collection::create();
    Text tablaAbierta;
    bool fallo = false;
    int32_t numero = 0;
    for (const Text& linea : lineas) {
        ++numero;
        // Each line says whether the load goes on.
        const bool seguir = guard(L"Carga Formatos", false, [&] {
            if (trimBlanks(linea).empty()) return true;
            // Padding to 14 items lets the code below read positions 2, 4 and 5 even on a short
            // line: one with three items gets eleven empty ones.
            if (!booDescomponerRegistro(linea, items, strSeparador, 14)) return false;
            const Text item1 = CStr(items->at(1));
            if (item1.empty()) return true;
            // A name different from the last layout's starts a new layout, so the lines of one
            // layout must stand together. If INI came back after DEC, booAgregarFormato would find
            // it already present and the load would stop. The emptiness test has to come first
            // because ultimoFormato needs an item.
            if (formatos_->empty() || toUpper(trimBlanks(item1)) != ultimoFormato().strNombre()) {
                if (!tablaAbierta.empty()) {
                    box(noCargada(tablaAbierta), kInfo, L"Preocesador Ficheros");
                    tablaAbierta.clear();
                    return false;
                }
                if (!booAgregarFormato(item1)) return false;
            }
            ClsFormato& f = ultimoFormato();
            // "TAB" in the second item, in capitals or not, opens a table; otherwise the line
            // describes a field.
            if (toUpper(trimBlanks(CStr(items->at(2)))) == L"TAB") {
                // A table cannot start inside another one that is still waiting for its fields.
                if (!tablaAbierta.empty()) {
                    box(noCargada(tablaAbierta), kInfo, L"Procesador Ficheros");
                    return false;
                }
                auto t = std::make_shared<clsTabla>();
                if (!t->AsignarPropiedades(*items)) return false;
                const Text filas = CStr(items->at(4));
                // The text is judged along with the converted number. A value such as "-3" would
                // pass the upper bound, but it fails the digits test.
                if (!ClsCampo::booSoloDigitos(filas) || filas.size() > 5 || t->lngFilas() > clsTabla::kMaxFilas) {
                    box(L"El número de filas '" + filas + L"' de la tabla '" + t->strNombre() + L"' no es válido",
                        kInfo, L"Carga Formatos");
                    return false;
                }
                // AgregarTabla ignores a nameless table and still answers true. Without this test
                // tablaAbierta would stay empty and the table's fields would be taken as plain
                // fields of the layout.
                if (t->strNombre().empty()) {
                    box(L"Falta el nombre de la tabla en la línea " + std::to_wstring(numero), kInfo,
                        L"Carga Formatos");
                    return false;
                }
                if (!f.AgregarTabla(t)) return false;
                // From here on field lines go to this table, until it has received as many as it
                // expects.
                tablaAbierta = t->strNombre();
                return true;
            }
            const Text longitud = CStr(items->at(5));
            // Checked on the text before the field is created. An empty or signed length is
            // refused here, as the positions of the later fields are worked out from these
            // lengths.
            if (longitud.empty() || !ClsCampo::booSoloDigitos(longitud)) {
                box(L"CPO_LON - Dato no Numérico", kInfo, L"Carga Formatos");
                return false;
            }
            // A field can be added and still lack an item that did not convert, so both the result
            // and this flag must be good. The false passed below means the items are read by
            // position, as a file line has no keys.
            bool completo = true;
            if (tablaAbierta.empty()) {
                if (!f.booAgregarCampo(*items, false, nullptr, &completo) || !completo) return false;
            } else {
                // Receives how many fields the table still expects. For a table of two it is 1
                // after the first and 0 after the second, which closes the table so that the next
                // field line belongs to the layout again.
                int16_t restantes = 1;
                if (!f.AgregarCampoTabla(tablaAbierta, *items, restantes, &completo) || !completo) return false;
                if (restantes == 0) tablaAbierta.clear();
            }
            return true;
        });
        if (!seguir) {
            fallo = true;
            break;
        }
    }
    // A table left short at the end of the file has no following line to reveal it, so it is
    // caught here.
    if (!fallo && !tablaAbierta.empty()) {
        box(noCargada(tablaAbierta), kInfo, L"Procesador Ficheros");
        fallo = true;
    }
    // Start positions are worked out only now, when the items are all in place, because each
    // depends on the lengths before it. A layout that cannot be placed fails the load.
    if (!fallo) {
        for (const Variant& v : *formatos_) {
            if (!static_cast<ClsFormato&>(objeto(v)).booAgregar_LngIni_Campos()) {
                fallo = true;
                break;
            }
        }
    }
    return !fallo;
}

bool clsProcesadorFicheros::booTratarFicheroFor(const Text& p_strFichero) {
    // Refused before the loader runs, because booFormatos_Cargar would first empty the layouts now
    // in use.
    if (p_strFichero.empty()) {
        box(L"No se pueden abrir el fichero '" + p_strFichero + L" ' nombre Vacío", kInfo, L"Guardar Cambios");
        return false;
    }
    return booFormatos_Cargar(p_strFichero);
}

bool clsProcesadorFicheros::booFicheroFor_GuardarCambios() {
    // The name is set only by a load that succeeded, so after a failed one there is no file to
    // save to.
    if (ficheroCargado_.empty()) {
        box(L"No se pueden guardar los cambios si no se ha cargado previamente el formato", kInfo, L"Guardar Cambios");
        return false;
    }
    return booFicheroFor_Guardar(ficheroCargado_);
}

bool clsProcesadorFicheros::booFicheroFor_Guardar(const Text& p_strFichero) {
    if (p_strFichero.empty()) {
        box(L"No se pueden abrir el fichero '" + p_strFichero + L" ' nombre Vacío", kInfo, L"Guardar Cambios");
        return false;
    }
    // Saving under another name does not change ficheroCargado_: a later
    // booFicheroFor_GuardarCambios still writes to the file that was loaded.
    return booFormatos_Guardar(p_strFichero);
}

bool clsProcesadorFicheros::booFormatos_Guardar(const Text& p_strFichero) {
    return guard(L"Guardar Formatos", false, [&] {
        // The reader splits at one character and trims blanks around items: any other
        // separator would write a file that does not read back.
        const Text& sep = strSeparador;
        if (sep.size() != 1 || sep[0] == L' ' || sep[0] == 9 || sep[0] == 10 || sep[0] == 13) {
            box(L"El separador '" + sep + L"' no permite guardar los formatos", kInfo, L"Guardar Formatos");
            return false;
        }
        // The lines of all layouts are collected first, so a layout that cannot be written ends
        // the save before the file on disk is touched.
        auto lineas = Collection::create();
        for (const Variant& v : *formatos_)
            if (!static_cast<const ClsFormato&>(objeto(v)).booFicheroFormato(sep, *lineas)) return false;
        return booGenerarFichero(p_strFichero, lineas);
    });
}

// Splits a line into trimmed items. "INI; A ;;B" at ";" with five fields gives "INI", "A", "", "B"
// and a filler "". Fillers only bring the count up to p_intCampos; further items are kept, and 0
// asks for no filling. A separator at the very end adds no item of its own.
bool clsProcesadorFicheros::booFSP_COL(const Text& p_strRegistro, CollectionRef p_Datos, const Text& p_strSeparador,
                                       int16_t p_intCampos) {
    Collection* d = nullptr;
    // Done on its own because the later steps use `d`: when the caller's collection cannot be had,
    // there is nothing to fill.
    const bool vaciada = step(L"FSP_COL", [&] {
        d = &collectionOf(p_Datos);
        d->clear();
    });
    if (!vaciada) return false;
    // Each part reports its own failure; the items split before one stay.
    Text actual;
    const bool partida = step(L"FSP_COL", [&] {
        // A text of up to 32767 characters is split whole. On a longer one the failure ends this
        // step only; the next one still adds the text gathered so far and the fillers, and the
        // result is false.
        for (std::size_t i = 0; i < p_strRegistro.size(); ++i) {
            // Character positions are 16-bit.
            if (i >= static_cast<std::size_t>(std::numeric_limits<int16_t>::max())) raise(err::Overflow);
            const wchar_t c = p_strRegistro[i];
            const bool control = c == 9 || c == 10 || c == 13;
            // A dropped character reads as "", which an empty separator matches.
            const bool separa =
                control ? p_strSeparador.empty() : (p_strSeparador.size() == 1 && c == p_strSeparador[0]);
            // With an ordinary separator tabs and line ends vanish, so "a\tb" becomes "ab". A
            // separator of two or more characters matches nothing, and the whole text becomes a
            // single item.
            if (separa) {
                d->add(Variant(trimBlanks(actual)));
                actual.clear();
            } else if (!control) {
                actual.push_back(c);
            }
        }
    });
    const bool completada = step(L"FSP_COL", [&] {
        if (!actual.empty()) d->add(Variant(trimBlanks(actual)));
        while (p_intCampos > 0 && d->Count() < p_intCampos) d->add(Variant(Text()));
    });
    return partida && completada;
}

bool clsProcesadorFicheros::booDescomponerRegistro(const Text& p_strRegistro, CollectionRef p_Datos,
                                                   const Text& p_strSeparador, int16_t p_intCampos) {
    return booFSP_COL(p_strRegistro, std::move(p_Datos), p_strSeparador, p_intCampos);
}

// Its boxes carry the Abort, Retry and Ignore buttons, so its catch blocks are its own.
bool clsProcesadorFicheros::booCOL_FTX(const Text& p_strFichero, CollectionRef p_Datos) {
    constexpr int kEstilo = ui::mb::AbortRetryIgnore;
    bool ok = true;
    std::vector<Text> lineas;
    try {
        const Collection& d = collectionOf(p_Datos);
        lineas.reserve(static_cast<std::size_t>(d.Count()));
        int32_t n = 0;
        // Each item has its own try, so the loop continues past a bad one and the user gets a box
        // for every line that cannot be written. `n` lets the message name the line.
        for (const Variant& v : d) {
            ++n;
            try {
                Text t = CStr(v);
                // A line break inside an item would read back as two lines.
                if (t.find_first_of(L"\r\n") != Text::npos)
                    raise(err::InvalidCall, L"La línea " + std::to_wstring(n) + L" contiene un salto de línea");
                lineas.push_back(std::move(t));
            } catch (...) {
                reportCurrentFailure(L"COL_FXT", kEstilo);
                ok = false;
            }
        }
        // Nothing is written unless every line is: the file on disk stays whole.
        if (ok) sys::writeTextFile(p_strFichero, lineas);
    } catch (...) {
        // Catches what lies outside the single items: a collection that cannot be used and a
        // failure while writing the file.
        reportCurrentFailure(L"COL_FXT", kEstilo);
        ok = false;
    }
    return ok;
}

bool clsProcesadorFicheros::booGenerarFichero(const Text& p_strFichero, CollectionRef p_Datos) {
    return booCOL_FTX(p_strFichero, std::move(p_Datos));
}

// ---------------------------------------------------------------------------------------------
// Field access

Text clsProcesadorFicheros::strFTO_ExtraerCampo(const Text& p_strRegistro, const Text& p_strNombre,
                                                const Text& p_strTabla, int16_t p_intNumFila, Text& p_strFormato) {
    return guard(L"FTO_ExtraerCampo", Text(), [&]() -> Text {
        // An empty name asks for the layout that recognises the record. A given name is taken at
        // its word: the record is not matched against it, and an unknown name ends in guard with
        // an empty result.
        const ClsFormato* f = p_strFormato.empty() ? identificar(p_strRegistro) : &formatoExistente(p_strFormato);
        if (!f) return Text();
        return f->strExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila);
    });
}

bool clsProcesadorFicheros::booFTO_AsignarValor(Text& p_strRegistro, const Text& p_strValor,
                                                const Text& p_strNombreCampo, const Text& p_strTabla,
                                                int16_t p_intNumFila) {
    return guard(L"FTO_AsignarValor", false, [&] {
        // The layout is found from the record as it stands before the change. The new value is
        // then written into the caller's own text, so p_strRegistro is both input and result.
        const ClsFormato* f = identificar(p_strRegistro);
        if (!f) return false;
        return f->BooAsignarValor(p_strRegistro, p_strValor, p_strNombreCampo, p_strTabla, p_intNumFila);
    });
}

int32_t clsProcesadorFicheros::lngNumFilasTabla(const Text& p_strFormato, const Text& p_strTabla) {
    // An empty name gets its own message instead of the general failure of a lookup.
    if (p_strFormato.empty()) {
        box(L"Nombre de Formato vácio", kInfo, L"Número Filas Tabla");
        return 0;
    }
    const ClsFormato* f = nullptr;
    if (!step(L"Número Filas Tabla ", [&] { f = &formatoExistente(p_strFormato); })) return 0;
    return f->lngNumFilasTabla(p_strTabla);
}

int32_t clsProcesadorFicheros::lngFTO_ExtraerCampo(const Text& p_strRegistro, const Text& p_strNombre,
                                                   const Text& p_strTabla, int16_t p_intNumFila) {
    return guard(L"FTO_ExtraerCampo", int32_t{0}, [&]() -> int32_t {
        // The extraction takes the layout name by reference, so a named variable is needed. Left
        // empty, it makes the layout be found from the record.
        Text sinFormato;
        Text t = trimBlanks(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila, sinFormato));
        // A blank field counts as 0, and so does a record no layout recognises, because the
        // extraction returns an empty text for both.
        if (t.empty()) return 0;
        return CLng(Variant(t));
    });
}

bool clsProcesadorFicheros::booFTO_ExtraerCampo(const Text& p_strRegistro, const Text& p_strNombre,
                                                const Text& p_strTabla, int16_t p_intNumFila) {
    return guard(L"FTO_ExtraerCampo", false, [&] {
        Text sinFormato;
        Text t =
            toUpper(trimBlanks(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila, sinFormato)));
        // Only these two marks mean true. A blank, "N" or another text, as well as a record that
        // was not recognised, gives false.
        return t == L"X" || t == L"S";
    });
}

Currency clsProcesadorFicheros::curFTO_ExtraerCampo(const Text& p_strRegistro, const Text& p_strNombre,
                                                    const Text& p_strTabla, int16_t p_intNumFila,
                                                    Currency p_booImporte) {
    return guard(L"FTO_ExtraerCampo", Currency{}, [&]() -> Currency {
        Text sinFormato;
        Text t = trimBlanks(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila, sinFormato));
        if (t.empty()) t = L"0";
        Currency c = CCur(Variant(t));
        // p_booImporte works as a switch: a value other than zero says the field holds hundredths.
        // The text "001250" then reads as 1250 and comes back as 12.50, while with zero it stays
        // 1250.
        if (p_booImporte.units != 0 && c.units != 0) c = Currency::fromDouble(c.toDouble() / 100.0);
        return c;
    });
}

// The field holds a signed decimal with "." as its point (the text of a DEC3+- field); up to
// four decimals are kept exactly, a text with more, or that is no such number, is refused.
Currency clsProcesadorFicheros::curFTO_ExtraerCampoDecimal(const Text& p_strRegistro, const Text& p_strNombre,
                                                           const Text& p_strTabla, int16_t p_intNumFila) {
    return guard(L"FTO_ExtraerCampo", Currency{}, [&]() -> Currency {
        Text sinFormato;
        Text t = trimBlanks(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila, sinFormato));
        if (t.empty()) return Currency{};
        Text signo, enteros, decimales;
        // The split uses "." whatever the regional settings are, and hands back the parts without
        // padding zeros. "1.50000" therefore has one decimal and passes the limit of four below.
        if (!ClsCampo::booDescomponerNumero(t, L'.', signo, enteros, decimales)) raise(err::TypeMismatch);
        // A sign or a point with no digits at all is not a number. An empty field was already
        // answered with zero above.
        if (enteros.empty() && decimales.empty()) raise(err::TypeMismatch);
        if (decimales.size() > 4) raise(err::TypeMismatch);
        int64_t unidades = 0;
        for (wchar_t c : enteros) {
            if (unidades > (std::numeric_limits<int64_t>::max() / 10 - 9) / Currency::kScale) raise(err::Overflow);
            unidades = unidades * 10 + (c - L'0');
        }
        unidades *= Currency::kScale;
        // Each decimal weighs a tenth of the one before: 1000, 100, 10 and 1 units. "-12.345"
        // makes 120000 + 3000 + 400 + 50 = 123450, and the sign is applied at the end.
        int64_t escala = Currency::kScale;
        for (wchar_t c : decimales) {
            escala /= 10;
            unidades += (c - L'0') * escala;
        }
        return Currency::fromUnits(signo == L"-" ? -unidades : unidades);
    });
}

// ---------------------------------------------------------------------------------------------
// Taking records apart

bool clsProcesadorFicheros::booFTO_COL(const Text& p_strRegistro, CollectionRef p_Datos) {
    return guard(L"FTO_COL", false, [&] {
        Collection& d = collectionOf(p_Datos);
        // Emptied before the layout is looked for, so a record that is not recognised leaves no
        // values from an earlier call.
        d.clear();
        const ClsFormato* f = identificar(p_strRegistro);
        if (!f) return false;
        return f->booObtenerValorCampoTabla(p_strRegistro, d);
    });
}

bool clsProcesadorFicheros::booDescomponerRegistroDatos(const Text& p_strRegistro, CollectionRef p_Datos) {
    return booFTO_COL(p_strRegistro, std::move(p_Datos));
}

bool clsProcesadorFicheros::booFTO_CamposValoresCOL(const Text& p_strRegistro, CollectionRef p_Datos,
                                                    Text& p_strFormato) {
    return guard(L"FTO_Campos ValoresCOL", false, [&] {
        Collection& d = collectionOf(p_Datos);
        // The choice is the same as in strFTO_ExtraerCampo. Unlike the neighbouring methods, this
        // one does not empty p_Datos itself before handing it on.
        const ClsFormato* f = p_strFormato.empty() ? identificar(p_strRegistro) : &formatoExistente(p_strFormato);
        if (!f) return false;
        return f->booFTO_CamposValoresCOL(p_strRegistro, d);
    });
}

bool clsProcesadorFicheros::booLstbox_Maestro_For(const Text& p_strFor, CollectionRef p_Maestro,
                                                  CollectionRef p_colList) {
    return guard(L"Listbox_MAO", false, [&] {
        // There is no record to recognise here, so the layout must be given by name, and an
        // unknown one is a failure.
        const ClsFormato& f = formatoExistente(p_strFor);
        return f.booLstbox_Maestro_For(collectionOf(p_Maestro), collectionOf(p_colList));
    });
}

bool clsProcesadorFicheros::booFTO_MAO(const Text& p_strRegistro, CollectionRef p_Datos, Text& p_strFormato) {
    // The name is purely a result here: what the caller passes in is discarded, and it stays empty
    // when no layout recognises the record. Once one does, the name is set even if loading the
    // values then fails.
    p_strFormato.clear();
    return guard(L"FTO_MAO", false, [&] {
        Collection& d = collectionOf(p_Datos);
        d.clear();
        const ClsFormato* f = identificar(p_strRegistro);
        if (!f) return false;
        p_strFormato = f->strNombre();
        return f->booCargar_Maestro(p_strRegistro, d, Maestro::MAO);
    });
}

bool clsProcesadorFicheros::booFTO_MAC(const Text& p_strRegistro, CollectionRef p_Datos, Text& p_strFormato) {
    return guard(L"FTO_MAC", false, [&] {
        Collection& d = collectionOf(p_Datos);
        d.clear();
        const ClsFormato* f;
        // Here the name goes both ways. An empty one is filled with the layout found; a given one
        // is used without matching the record. A caller that passes the same variable for several
        // records must empty it in between, or the layout of the first applies to all of them.
        if (p_strFormato.empty()) {
            f = identificar(p_strRegistro);
            if (!f) return false;
            p_strFormato = f->strNombre();
        } else {
            f = &formatoExistente(p_strFormato);
        }
        return f->booCargar_Maestro(p_strRegistro, d, Maestro::MAC);
    });
}

bool clsProcesadorFicheros::booFTO_MAP(const Text& p_strRegistro, CollectionRef p_Datos) {
    return guard(L"FTO_MAO", false, [&] {
        Collection& d = collectionOf(p_Datos);
        d.clear();
        const ClsFormato* f = identificar(p_strRegistro);
        if (!f) return false;
        return f->booCargar_Maestro(p_strRegistro, d, Maestro::MAP);
    });
}

namespace {
// The sequence a data-file listing keeps: "INI", one record of another type, then "INI" or "FIR".
bool booSecuenciaRegistro(const Text& tipo, wchar_t& estado) {
    // The state is ' ' outside a group, 'I' after INI and 'D' after the record that follows it.
    // INI, DEC, INI, DEC, FIR is accepted throughout. In INI, DEC, DEC, FIR the second DEC is
    // refused, and as a refusal leaves the state alone, FIR still fits.
    switch (estado) {
        case L' ':
            if (tipo == L"INI") {
                estado = L'I';
                return true;
            }
            return false;
        case L'I':
            if (tipo == L"INI" || tipo == L"FIR") return false;
            estado = L'D';
            return true;
        default:
            if (tipo == L"INI") {
                estado = L'I';
                return true;
            }
            if (tipo == L"FIR") {
                estado = L' ';
                return true;
            }
            return false;
    }
}
}  // namespace

void clsProcesadorFicheros::TratarFicheroDatos(const Text& p_strFichero, CollectionRef p_Contenedor) {
    step(L"Tratamiento Datos", [&] {
        Collection& contenedor = collectionOf(p_Contenedor);
        contenedor.clear();
        wchar_t estado = L' ';
        // Line by line: a data file may be far larger than its listing.
        sys::TextLineReader lector(p_strFichero);
        int32_t numero = 0;
        const Text raya(100, L'-');
        for (Text linea; lector.next(linea);) {
            // Counted before blank lines are skipped, so the number in the messages is that of the
            // line in the file.
            ++numero;
            if (trimBlanks(linea).empty()) continue;
            auto col = Collection::create();
            if (!booDescomponerRegistroDatos(linea, col)) {
                // The rest of the file is not taken apart; say where it stopped.
                box(identificar(linea)
                        ? L"El registro de la línea " + std::to_wstring(numero) + L" no se ha podido descomponer."
                        : L"El registro de la línea " + std::to_wstring(numero) + L" no corresponde a ningún formato.",
                    kInfo, L"Tratamiento Datos");
                // What was listed before the bad line stays in the caller's collection.
                return;
            }
            if (col->empty()) continue;
            // The first value taken from the record serves as its type, so a layout has to begin
            // with that field for the listing to work.
            const Text tipo = CStr(col->at(1));
            // A record out of sequence is left out without a message and the reading goes on,
            // unlike a line that cannot be taken apart.
            if (!booSecuenciaRegistro(tipo, estado)) continue;
            // Every listed record adds four entries: rule, title, rule, and the collection of its
            // values. A reader of the listing must expect texts and a nested collection side by
            // side.
            contenedor.add(Variant(raya));
            contenedor.add(Variant(L"    Formato: " + tipo));
            contenedor.add(Variant(raya));
            contenedor.add(Variant(col));
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Building records

Text clsProcesadorFicheros::generar(const Text& tipo, const CollectionRef& datos, Entrada entrada,
                                    const wchar_t* titulo) {
    return guard(titulo, Text(), [&] {
        // Layout names are stored trimmed and in capitals, so the type is brought to that form
        // before it is looked up.
        const Text nombre = toUpper(trimBlanks(tipo));
        const Collection& d = collectionOf(datos);
        if (d.empty()) {
            box(L"Intenta generar un registro del tipo '" + nombre + L"' sin datos.", kInfo, L"Generar Registro");
            return Text();
        }
        const ClsFormato* f = formato(nombre);
        // formato gives nullptr instead of raising, so both boxes are shown from here: the general
        // error text first, then the one naming the layout.
        if (!f) {
            box(errorDescription(err::InvalidCall), kInfo, titulo);
            box(L"No se encuentra el formato '" + nombre + L"'.", kInfo, L"Generar registro");
            return Text();
        }
        // Collects the outcome while the fields are written. The record text alone does not tell
        // whether a value was refused, because a refused one is still filled to its width.
        Generacion g;
        Text registro = f->strConstruirRegistro(d, entrada, g);
        // A record with a rejected value or a mandatory field without one is not handed out.
        if (!g.correcto) return Text();
        // A record of another length than its layout would have fields at the wrong positions, so
        // the caller gets an empty text instead.
        if (static_cast<int64_t>(registro.size()) != f->lnglongitud()) return Text();
        return registro;
    });
}

// The three builders that follow differ in the shape of the data they accept, passed on as
// Entrada. An empty text is their common sign of failure.
Text clsProcesadorFicheros::strMAO_FTO(const Text& p_strTipo, CollectionRef p_Datos) {
    return generar(p_strTipo, p_Datos, Entrada::MAO, L"MAC_FTO");
}
Text clsProcesadorFicheros::strMAC_FTO(const Text& p_strTipo, CollectionRef p_Datos) {
    return generar(p_strTipo, p_Datos, Entrada::MAC, L"MAC_FTO");
}
Text clsProcesadorFicheros::strCOL_FTO(const Text& p_strTipo, CollectionRef p_Datos) {
    return generar(p_strTipo, p_Datos, Entrada::COL, L"strCOL_FTO");
}
Text clsProcesadorFicheros::strGenerarRegistro(const Text& p_strRegistro, CollectionRef p_Datos) {
    return strMAC_FTO(p_strRegistro, std::move(p_Datos));
}

// ---------------------------------------------------------------------------------------------
// Record verification

bool clsProcesadorFicheros::booFTO_Validar_Extendida(const Text& p_strRegistro, CollectionRef p_Errores,
                                                     Text& p_strFormato) {
    // Cleared first, so the name stays empty when the record belongs to no layout, and a caller
    // can tell that case from a record with faulty fields.
    p_strFormato.clear();
    return guard(L"FTO_Validar", false, [&] {
        // New findings are added behind what the collection already holds; it is not emptied here,
        // so one collection can gather the errors of several records.
        Collection& errores = collectionOf(p_Errores);
        const ClsFormato* f = identificar(p_strRegistro);
        if (!f) {
            errores.add(Variant(kNoPertenece));
            return false;
        }
        p_strFormato = f->strNombre();
        return f->booVerificarRegistro(p_strRegistro, errores);
    });
}

bool clsProcesadorFicheros::booFTO_Validar(const Text& p_strRegistro, CollectionRef p_Errores) {
    // For callers that do not need the layout name; the extended version requires a variable to
    // write it to.
    Text descartado;
    return booFTO_Validar_Extendida(p_strRegistro, std::move(p_Errores), descartado);
}

bool clsProcesadorFicheros::booVerificarRegistro(const Text& p_strRegistro, CollectionRef p_Errores) {
    return booFTO_Validar(p_strRegistro, std::move(p_Errores));
}

bool clsProcesadorFicheros::booVerificarRegistro_Extendida(const Text& p_strRegistro, CollectionRef p_Errores,
                                                           Text& p_strFormato) {
    return booFTO_Validar_Extendida(p_strRegistro, std::move(p_Errores), p_strFormato);
}

bool clsProcesadorFicheros::booFTO_VerificarRegistro(const Text& p_strRegistro, CollectionRef p_Errores,
                                                     const Text& p_strFormato) {
    return guard(L"FTO_VerificarRegistro", false, [&] {
        Collection& errores = collectionOf(p_Errores);
        const ClsFormato* f = nullptr;
        // The lookup has a step of its own inside the guard. If the layout is unknown, control
        // still reaches the lines below, and the caller finds an entry in the collection as well
        // as the box.
        step(L"FTO_VerificarRegistro", [&] { f = &formatoExistente(p_strFormato); });
        const bool ok = f && f->booVerificarRegistro(p_strRegistro, errores);
        // Added after any failure, so when fields were found faulty this general entry stands
        // behind their own messages.
        if (!ok) errores.add(Variant(kNoPertenece));
        return ok;
    });
}

// ---------------------------------------------------------------------------------------------
// Layout editing

ClsFormato* clsProcesadorFicheros::formatoDeEdicion(const Text& nombre, const wchar_t* titulo) {
    // Common entry of the edits: an unknown layout gives the box from step, then one naming the
    // layout, and nullptr. Callers only have to test the pointer and need no message of their own.
    ClsFormato* f = nullptr;
    if (step(titulo, [&] { f = &formatoExistente(nombre); })) return f;
    box(L"No se encuentra el formato '" + nombre + L"'", ui::mb::OKOnly);
    return nullptr;
}

bool clsProcesadorFicheros::booFormat_Con_Sin_Tabla(CollectionRef p_Datos) {
    return guard(L"Formatos", false, [&] {
        Collection& d = collectionOf(p_Datos);
        d.clear();
        // One layout that answers false does not end the loop: the rest still add their entries,
        // and the result tells that at least one did not.
        bool ok = true;
        for (const Variant& v : *formatos_)
            if (!static_cast<const ClsFormato&>(objeto(v)).booExiste_Si_No_Tabla(d)) ok = false;
        return ok;
    });
}

bool clsProcesadorFicheros::booGridCampos_Formato(const Text& p_strFormato, CollectionRef p_Lista) {
    return guard(L"Grid Campos", false,
                 [&] { return formatoExistente(p_strFormato).booGridCampos(collectionOf(p_Lista)); });
}

void clsProcesadorFicheros::ResumenFormatos(CollectionRef p_Lista) {
    quietStep([&] {
        Collection& l = collectionOf(p_Lista);
        l.clear();
        // The results are ignored on purpose of the listing: a table makes booGridCampos answer
        // false, yet the rows of the remaining fields and layouts still belong in the summary.
        for (const Variant& v : *formatos_) static_cast<const ClsFormato&>(objeto(v)).booGridCampos(l);
    });
}

void clsProcesadorFicheros::InsertarCampoVacio(const Text& p_strFormato, const Text& p_strCampo) {
    if (ClsFormato* f = formatoDeEdicion(p_strFormato, L"Insertar Campo Vacio")) f->AgregarCampoVacio(p_strCampo);
}

bool clsProcesadorFicheros::booABM_Campo(const Text& p_strFormato, const Text& p_strCampo, CollectionRef p_Datos,
                                         bool p_booBorrar) {
    ClsFormato* f = formatoDeEdicion(p_strFormato, L"ABM Campo");
    if (!f) return false;
    return guard(L"ABM Campo", false, [&] {
        // The order of the tests picks the edit. Deletion comes first and does not look at
        // p_Datos, so none need be supplied. Otherwise a field name means change that field, and
        // an empty one means add a new field at the end.
        if (p_booBorrar) return f->booBorrarCampo(p_strCampo);
        const Collection& datos = collectionOf(p_Datos);
        if (!p_strCampo.empty()) return f->booModificarCampo(p_strCampo, datos);
        return f->agregarCampoEditado(datos, nullptr, L"Agregar Campo");
    });
}

// ---------------------------------------------------------------------------------------------
// Layout reports

bool clsProcesadorFicheros::booInformeFormatos(const Text& nombre, Collection& lineas) const {
    return guard(L"Obtener informe", false, [&] {
        // A blank name selects all layouts. A name that matches none leaves the collection empty
        // and the result true, since no report failed. One failing report does not keep the others
        // from being added.
        const Text buscado = toUpper(trimBlanks(nombre));
        lineas.clear();
        bool ok = true;
        for (const Variant& v : *formatos_) {
            const auto& f = static_cast<const ClsFormato&>(objeto(v));
            if ((buscado.empty() || buscado == toUpper(trimBlanks(f.strNombre()))) && !f.ObtenerInforme(lineas))
                ok = false;
        }
        return ok;
    });
}

bool clsProcesadorFicheros::booFormato_A_Impresora(const Text& p_strFormato) {
    return guard(L"Impresión de Formatos", false, [&] {
        // A given name prints one document and closes it. Without a name, the method calls itself
        // once for each layout; stored names are never blank, so those calls take this branch and
        // cannot recurse further.
        if (!p_strFormato.empty()) {
            auto lineas = Collection::create();
            if (!booInformeFormatos(p_strFormato, *lineas)) return false;
            return booGenerarImpreso(lineas, true);
        }
        // Each layout is a print document of its own.
        std::vector<Text> nombres;
        for (const Variant& v : *formatos_) nombres.push_back(static_cast<const ClsFormato&>(objeto(v)).strNombre());
        bool ok = true;
        for (const Text& n : nombres)
            if (!booFormato_A_Impresora(n)) ok = false;
        return ok;
    });
}

bool clsProcesadorFicheros::booFormato_A_Fichero(const Text& p_strFormato, const Text& p_strFichero) {
    return guard(L"Fichero de Formatos", false, [&] {
        auto lineas = Collection::create();
        // Without a layout name the reports of all layouts go into this one file, one after
        // another, whereas the printer gets a document for each.
        if (!booInformeFormatos(p_strFormato, *lineas)) return false;
        return booGenerarFichero(p_strFichero, lineas);
    });
}

bool clsProcesadorFicheros::booGenerarImpreso(CollectionRef p_Datos, bool p_booFinalizarImpreso) {
    return booCOL_IMP(std::move(p_Datos), p_booFinalizarImpreso);
}

bool clsProcesadorFicheros::booCOL_IMP(CollectionRef p_Datos, bool p_booFinalizarImpreso) {
    return guard(L"COL_IMP", false, [&] {
        const Collection& d = collectionOf(p_Datos);
        // Without a printer no line can print: one box, not one per line.
        ui::Printer& impresora = ui::currentPrinter();
        bool ok = true;
        for (const Variant& v : d) {
            // Every line has its own step, so a line that fails is reported and the next ones are
            // still sent.
            const bool impresa = step(L"COL_IMP", [&] {
                // The report columns are aligned with blanks, which only line up in a fixed-width
                // font such as this one.
                impresora.setFontName(L"Courier New");
                impresora.setFontSize(8);
                impresora.Print(CStr(v));
            });
            if (!impresa) ok = false;
        }
        // Reached even when some lines failed, so the document is closed and does not stay
        // pending. With false it remains open, and a later call can add more lines to it.
        if (p_booFinalizarImpreso) impresora.EndDoc();
        return ok;
    });
}

}  // namespace qm::layouts
