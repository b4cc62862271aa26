/*
 * Runs a presentation from its definitions to the user's work in the selection window.
 * booCargarConfiguracion comes first: it fills the fields, combos and ordering and opens the data
 * connection that the later queries use. strSQL_SELECT turns those collections into one statement,
 * and booCargarDeclaraciones runs it and puts the amounts in display form.
 * booMostrarPantallaSeleccion then processes messages until the window ends, and Cerrar saves the
 * settings and releases everything. Most failures are caught step by step and gathered into a
 * boolean result, so later steps often still run after an earlier one has failed.
 */
#include "outputs/ges_presentacion.h"

#include "common/failure.h"
#include "common/sql_text.h"
#include "common/text.h"
#include "outputs/arbol_errores.h"
#include "outputs/combo_consulta.h"
#include "outputs/f_impresora.h"
#include "outputs/f_mostrar.h"
#include "outputs/f_seleccion.h"
#include "outputs/ges_msg.h"
#include "outputs/importes.h"
#include "outputs/ini_rutas.h"
#include "platform/automation/convert.h"
#include "platform/system/files.h"
#include "platform/ui/desktop.h"
#include "platform/ui/event_loop.h"
#include "storage/bfg_bas.h"

namespace qm::outputs {

namespace {

// Puts the display text of an amount in place of its stored text: at the same position and under
// the same key, going through a temporary key as the row's other readers expect.
void mostrarImporte(Collection& fila, const Text& clave) {
    // For a row A, IMP, B the keys go A, TMP_VALOR, IMP, B; then A, TMP_VALOR, B; then A, IMP,
    // TMP_VALOR, B; and last A, IMP, B. The temporary entry holds the place while the old key is
    // free to be used again.
    const Variant claveVieja(clave);
    const Variant temporal(L"TMP_VALOR");
    // Converted before the row is touched, so an amount that cannot be converted leaves its row as
    // it was.
    Variant nuevo(strCurrencyBAS_PAN(CStr(fila.at(clave)), L"E"));
    fila.Add(nuevo, temporal, claveVieja);
    fila.Remove(claveVieja);
    fila.Add(nuevo, claveVieja, temporal);
    fila.Remove(temporal);
}

}  // namespace

RelojDeArena::RelojDeArena() {
    quietStep([] { ui::setScreenMousePointer(kRelojArena); });
}

// Sets the normal pointer and not the one found at the start, so when scopes are nested the
// hourglass goes with the first one to end.
RelojDeArena::~RelojDeArena() {
    quietStep([] { ui::setScreenMousePointer(kPunteroNormal); });
}

// The lock is dropped on return, so the reference holds only while some other owner keeps the
// manager alive; do not store it.
clsGesPresentacion& gestorDe(const WeakRef<clsGesPresentacion>& ref) {
    GestorRef g = ref.lock();
    if (!g) raise(err::ObjectNotSet);
    return *g;
}

// These names are what callers that work by member name use, so renaming a C++ member must leave
// its text here alone. strListaOrdenacion is registered with get, as a value to read, unlike the
// methods around it.
void clsGesPresentacion::describe(Members<clsGesPresentacion>& m) {
    using T = clsGesPresentacion;
    m.field(L"strNombre", &T::strNombre)
        .field(L"strIdioma", &T::strIdioma)
        .field(L"strCaption", &T::strCaption)
        .field(L"strBD", &T::strBD)
        .field(L"dtbW", &T::dtbW)
        .field(L"strConsulta", &T::strConsulta)
        .field(L"booExclusivo", &T::booExclusivo)
        .field(L"strFicConfiguracion", &T::strFicConfiguracion)
        .field(L"objPresentacion", &T::objPresentacion)
        .field(L"booHabilitarFormaPago", &T::booHabilitarFormaPago)
        .field(L"booHabilitarInternet", &T::booHabilitarInternet)
        .field(L"colCampos", &T::colCampos)
        .field(L"colCombos", &T::colCombos)
        .field(L"colDeclaraciones", &T::colDeclaraciones)
        .field(L"colOrden", &T::colOrden)
        .field(L"frmImpresora", &T::frmImpresora)
        .field(L"frmSeleccion", &T::frmSeleccion)
        .field(L"objGestorMensajes", &T::objGestorMensajes)
        .field(L"objArbolErrores", &T::objArbolErrores)
        .method(L"Cerrar", &T::Cerrar)
        .method(L"booCargarConfiguracion", &T::booCargarConfiguracion)
        .method(L"strSQL_SELECT", &T::strSQL_SELECT)
        .method(L"CargarConfiguracionPersonal", &T::CargarConfiguracionPersonal)
        .method(L"GuardarConfiguracionPersonal", &T::GuardarConfiguracionPersonal)
        .method(L"booCargarDeclaraciones", &T::booCargarDeclaraciones)
        .method(L"booMostrarPantallaSeleccion", &T::booMostrarPantallaSeleccion)
        .get(L"strListaOrdenacion", &T::strListaOrdenacion)
        .method(L"booComprobarCampoComun", &T::booComprobarCampoComun)
        .method(L"MostrarFormularioImpresion", &T::MostrarFormularioImpresion)
        .method(L"booLlamarModuloImpresion", &T::booLlamarModuloImpresion)
        .method(L"booMostrarFichero", &T::booMostrarFichero)
        .method(L"booActivarFormularioSeleccion", &T::booActivarFormularioSeleccion)
        .method(L"strNombreFicheroInternet", &T::strNombreFicheroInternet);
}

clsGesPresentacion::clsGesPresentacion() {
    // By default the personal settings live beside the library, in a file named after it.
    quietStep([&] {
        // The address of a function of this library identifies the module whose folder is wanted.
        strFicConfiguracion = strComponerRuta(sys::libraryFolderOf(reinterpret_cast<const void*>(&gestorDe)),
                                              Text(QM47_LIBRARY) + L".INI");
    });
    colCampos = Collection::create();
    colCombos = Collection::create();
    colDeclaraciones = Collection::create();
    colOrden = Collection::create();
    frmImpresora = ui::createForm<F_IMPRESORA>();
    objArbolErrores = std::make_shared<clsArbolErrores>();
    objGestorMensajes = std::make_shared<clsGesMSG>();
}

clsGesPresentacion::~clsGesPresentacion() { Cerrar(); }

// May run twice, once from the host and again from the destructor: the first run empties
// colCampos, so the second saves nothing, and a repeated close of the database fails quietly at
// worst.
void clsGesPresentacion::Cerrar() {
    // Saving comes before the resets, while the fields, combos and ordering still exist.
    quietStep([&] {
        if (colCampos && configuracionLeida_) GuardarConfiguracionPersonal();
    });
    colCampos.reset();
    colCombos.reset();
    colDeclaraciones.reset();
    colOrden.reset();
    objPresentacion.reset();
    frmImpresora.reset();
    frmSeleccion.reset();
    objGestorMensajes.reset();
    objArbolErrores.reset();
    quietStep([&] {
        // A manager that never opened its data database ends here, inside the quiet step, without
        // a message.
        if (!dtbW) raise(err::ObjectNotSet);
        dtbW->Close();
    });
}

// Works in two parts: the definitions database, opened read-only and closed again, then the data
// database. The second part runs even when the first failed, and the result is true only if both
// succeeded.
bool clsGesPresentacion::booCargarConfiguracion(const Text& p_strBDL) {
    constexpr const wchar_t* kTitulo = L"Cargar Configuracion Gestor de Presentacion";
    RelojDeArena reloj;
    bool ok = true;
    dao::DatabaseRef bdl;
    if (step(kTitulo, [&] { bdl = dao::OpenDatabase(p_strBDL, false, true); })) {
        bool cargado = step(kTitulo, [&] {
            // booCargar builds its query from these properties, so they go first. With strNombre
            // "PRESENTACION" the texts come from PRESENTACION_MENSAJES.
            letProperty(objGestorMensajes, L"strIdioma", Variant(strIdioma));
            letProperty(objGestorMensajes, L"strTabla", Variant(strNombre + L"_MENSAJES"));
            letProperty(objGestorMensajes, L"strCampoCas", Variant(L"DES_CAS"));
            letProperty(objGestorMensajes, L"strCampoEus", Variant(L"DES_EUS"));
        });
        // The step stands to the left of && so that it runs in any case and cargado is read after
        // the lambda may have cleared it. The same order is used for ok throughout these methods;
        // reversed, an earlier failure would skip the step.
        cargado = step(kTitulo,
                       [&] {
                           Args a{Variant(bdl)};
                           if (!CBool(CallByName(objGestorMensajes, L"booCargar", CallKind::Method, a)))
                               cargado = false;
                       }) &&
            cargado;
        if (cargado && !CargarCampos(bdl)) cargado = false;
        if (cargado && !CargarCombos(bdl)) cargado = false;
        if (cargado) {
            // The default ordering needs colCampos filled, and it goes before the personal
            // settings so that the user's own choices have the last word.
            CargarOrdenacionInicial();
            CargarConfiguracionPersonal();
        }
        // A failed close is reported by the step but does not change the result.
        step(kTitulo, [&] { bdl->Close(); });
        ok = cargado;
    } else {
        ok = false;
    }
    ok = step(kTitulo,
              [&] {
                  // The manager's own connection: a second load replaces it, so it lets the
                  // old one go first (an exclusive open would otherwise meet it).
                  if (dtbW && dtbW->isOpen()) quietStep([&] { dtbW->Close(); });
                  dtbW = dao::OpenDatabase(strBD, booExclusivo, false);
              }) &&
        ok;
    ok = step(kTitulo,
              [&] {
                  // Runs after the data connection has been replaced. All combos share one step,
                  // so the first that raises leaves those after it without values.
                  for (const Variant& item : collectionOf(colCombos)) comboDe(item)->CargarValores();
              }) &&
        ok;
    return ok;
}

bool clsGesPresentacion::CargarCampos(dao::DatabaseRef& p_Dtb) {
    constexpr const wchar_t* kTitulo = L"Cargar Campos";
    Text sql;
    if (!step(kTitulo,
              [&] { sql = L"SELECT * FROM " + sqlConfiguredName(strNombre + L"_CAMPOS") + L" ORDER BY ORDEN"; }))
        return false;
    CollectionRef filas = Collection::create();
    if (!storage::booBAS_CargarColeccion(p_Dtb, filas, sql, 0)) return false;
    bool ok = true;
    // Each row has its own step: a bad definition is left out and makes the result false, while
    // the rows after it are still loaded.
    for (const Variant& fila : *filas)
        ok = step(kTitulo,
                  [&] {
                      auto campo = std::make_shared<clsCampoConsulta>();
                      // shared_from_this needs the manager to be held by a shared_ptr already; one
                      // built on the stack would raise here.
                      campo->objGesPresentacion = std::static_pointer_cast<clsGesPresentacion>(shared_from_this());
                      CollectionRef valores = asCollection(fila);
                      if (campo->booCargar(valores))
                          collectionOf(colCampos).add(Variant(campo), campo->strNombre);
                      else
                          ok = false;
                  }) &&
            ok;
    return ok;
}

// Follows CargarCampos row by row. The caller runs it only once the fields have loaded without a
// failure.
bool clsGesPresentacion::CargarCombos(dao::DatabaseRef& p_Dtb) {
    constexpr const wchar_t* kTitulo = L"Cargar Combos";
    Text sql;
    if (!step(kTitulo,
              [&] { sql = L"SELECT * FROM " + sqlConfiguredName(strNombre + L"_COMBOS") + L" ORDER BY ORDEN"; }))
        return false;
    CollectionRef filas = Collection::create();
    if (!storage::booBAS_CargarColeccion(p_Dtb, filas, sql, 0)) return false;
    bool ok = true;
    for (const Variant& fila : *filas)
        ok = step(kTitulo,
                  [&] {
                      auto combo = std::make_shared<clsComboConsulta>();
                      combo->objGesPresentacion = std::static_pointer_cast<clsGesPresentacion>(shared_from_this());
                      CollectionRef valores = asCollection(fila);
                      if (combo->booCargar(valores))
                          collectionOf(colCombos).add(Variant(combo), combo->strNombre);
                      else
                          ok = false;
                  }) &&
            ok;
    return ok;
}

// With four fields numbered A=3, B=0, C=1 and D=3 the order becomes C, A: 0 is never asked for,
// and D loses position 3 to A, which comes first in colCampos. Numbers above the count of fields
// are not reached either.
void clsGesPresentacion::CargarOrdenacionInicial() {
    constexpr const wchar_t* kTitulo = L"Cargar Ordenacion Inicial";
    step(kTitulo, [&] { collectionOf(colOrden).clear(); });
    int32_t campos = 0;
    if (!step(kTitulo, [&] { campos = collectionOf(colCampos).Count(); })) return;
    // Position i takes the first field that carries i; numbers no field carries leave no gap.
    for (int32_t i = 1; i <= campos; ++i)
        step(kTitulo, [&] {
            for (const Variant& item : collectionOf(colCampos)) {
                CampoRef campo = campoDe(item);
                if (campo->intOrdenInicial != i) continue;
                collectionOf(colOrden).add(item, campo->strNombre);
                break;
            }
        });
}

Text clsGesPresentacion::strListaCampos(const CollectionRef& p_colCampos, bool* ok) {
    return guard(L"Lista Campos", Text(), ok, [&] {
        Text lista;
        for (const Variant& item : collectionOf(p_colCampos))
            lista += sqlConfiguredName(campoDe(item)->strCampoTabla()) + L",";
        // Each name brings its own comma, so the last one goes: "A,B," becomes "A,B". An empty
        // collection gives "" without counting as a failure.
        if (!lista.empty()) lista.pop_back();
        return lista;
    });
}

Text clsGesPresentacion::strClausulaWhere(bool* ok) {
    return guard(L"Clausula Where", Text(), ok, [&] {
        constexpr TextView kY = L" AND ";
        Text clausula;
        for (const Variant& item : collectionOf(colCampos)) {
            CampoRef campo = campoDe(item);
            Text literal = campo->literalSQL();
            // A field whose literal is NULL sets no condition; compared with "=" it would match no
            // row.
            if (literal == L"NULL") continue;
            clausula += sqlConfiguredName(campo->strCampoTabla()) + L"=" + literal + Text(kY);
        }
        if (clausula.empty()) return clausula;
        // Cuts the last separator, five characters: "A=5 AND B=7 AND " becomes "A=5 AND B=7". The
        // empty case has returned above, so the size cannot go below zero.
        clausula.resize(clausula.size() - kY.size());
        return L" WHERE " + clausula;
    });
}

Text clsGesPresentacion::strSQL_SELECT() {
    // The statement is whole or "": a part that failed leaves nothing to run.
    bool ok = true;
    // The list and clause helpers swallow their own exceptions and return "", so this guard alone
    // would not notice them; the shared flag carries their failure out.
    Text sql = guard(L"strSQL_SELECT", Text(), &ok, [&] {
        Text s = L"SELECT " + strListaCampos(colCampos, &ok) + L" FROM " + sqlConfiguredName(strConsulta) +
            strClausulaWhere(&ok);
        // Without an ordering the clause is left off, since ORDER BY with no columns is not valid
        // SQL.
        if (collectionOf(colOrden).Count() > 0) s += L" ORDER BY " + strListaCampos(colOrden, &ok);
        return s;
    });
    return ok ? sql : Text();
}

bool clsGesPresentacion::booCargarDeclaraciones() {
    constexpr const wchar_t* kTitulo = L"Cargar Declaraciones";
    bool ok = true;
    // Emptied first, so a failed query does not leave the previous rows looking like the current
    // ones.
    ok = step(kTitulo, [&] { collectionOf(colDeclaraciones).clear(); }) && ok;
    Text sql = strSQL_SELECT();
    ok = step(kTitulo,
              [&] {
                  if (!storage::booBAS_CargarColeccion(dtbW, colDeclaraciones, sql, 0)) ok = false;
              }) &&
        ok;
    // The amounts in screen form, each at its column's position: the grid shows values by position.
    std::vector<Text> importes;
    ok = step(kTitulo,
              [&] {
                  for (const Variant& item : collectionOf(colCampos)) {
                      CampoRef campo = campoDe(item);
                      // Collected once, so the fields are not searched again for each row.
                      if (campo->strFormateo == L"IMPORTE") importes.push_back(campo->strCampoTabla());
                  }
              }) &&
        ok;
    if (importes.empty() || !colDeclaraciones) return ok;
    // From here on the rows hold display text in these columns, and code that reads an amount from
    // colDeclaraciones gets that text. Each cell has its own step, so one bad amount does not stop
    // the others.
    for (const Variant& fila : *colDeclaraciones)
        for (const Text& clave : importes)
            ok = step(kTitulo, [&] { mostrarImporte(collectionOf(asCollection(fila)), clave); }) && ok;
    return ok;
}

Text clsGesPresentacion::strListaOrdenacion() {
    return quietGuard(Text(), [&] {
        Text lista;
        // A field that fails is left out and the others are still joined, as in "A, B".
        for (const Variant& item : collectionOf(colOrden))
            quietStep([&] {
                const Text& descripcion = campoDe(item)->strDescripcion;
                lista += lista.empty() ? descripcion : L", " + descripcion;
            });
        return lista;
    });
}

bool clsGesPresentacion::booComprobarCampoComun(const Text& p_strCampo, CollectionRef& p_colDeclaraciones) {
    return guard(L"", false, [&] {
        const Collection& filas = collectionOf(p_colDeclaraciones);
        // With no row or a single one there is nothing to differ, so the answer is true without
        // the field being looked up.
        if (filas.Count() < 2) return true;
        // Case and outer blanks do not count: " m" and "M" are the same value. A row without the
        // field raises, and the guard then answers false.
        auto valor = [&](const Variant& fila) { return UCase(Trim(CStr(asCollection(fila)->at(p_strCampo)))); };
        const Text primero = valor(filas.at(1));
        for (const Variant& fila : filas)
            if (valor(fila) != primero) return false;
        return true;
    });
}

void clsGesPresentacion::MostrarFormularioImpresion() {
    // Show with 1 is modal, against 0 for the selection window.
    quietStep([&] { callMethod(frmImpresora, L"Show", {Variant(int16_t{1})}); });
}

Variant clsGesPresentacion::booLlamarModuloImpresion(const Text& p_strComando) {
    // A failure gives an empty Variant, which by its type can be told apart from a result of
    // false.
    return quietGuard(Variant(), [&] { return Variant(booLanzarProceso(p_strComando, true)); });
}

// Every step is attempted even when one before it failed. The viewer belongs to this call alone
// and is released on return.
void clsGesPresentacion::booMostrarFichero(const Text& p_strFichero) {
    constexpr const wchar_t* kTitulo = L"Mostrar Fichero";
    ObjectRef visor;
    step(kTitulo, [&] { visor = ui::createForm<F_MOSTRAR>(); });
    step(kTitulo, [&] { letProperty(visor, L"strFichero", Variant(p_strFichero)); });
    step(kTitulo, [&] { callMethod(visor, L"EstiloTexto"); });
    step(kTitulo, [&] { callMethod(visor, L"Show", {Variant(int16_t{1})}); });
}

bool clsGesPresentacion::booMostrarPantallaSeleccion() {
    constexpr const wchar_t* kTitulo = L"Mostrar Pantalla Seleccion";
    bool ok = true;
    std::shared_ptr<F_SELECCION> ventana;
    ok = step(kTitulo, [&] { ventana = ui::createForm<F_SELECCION>(); }) && ok;
    ok = step(kTitulo,
              [&] {
                  // Turns a failed creation into a failed step, so the null pointer is not
                  // followed. The back reference is set before the window is shown because its
                  // handlers work through the manager.
                  if (!ventana) raise(err::ObjectNotSet);
                  ventana->objGesPresentacion = std::static_pointer_cast<clsGesPresentacion>(shared_from_this());
              }) &&
        ok;
    // Makes the window reachable for booActivarFormularioSeleccion. The local pointer stays as a
    // second owner, so the wait below can still read the window if a handler runs Cerrar and
    // resets this field.
    ok = step(kTitulo, [&] { frmSeleccion = ventana; }) && ok;
    // Kept apart from ok because the wait depends only on the window having been shown, not on the
    // steps before it.
    bool mostrada = step(kTitulo, [&] {
        if (!ventana) raise(err::ObjectNotSet);
        ventana->Show(0);
    });
    ok = mostrada && ok;
    // The user works in the window from here on: its handlers, the windows they open and the
    // host's callbacks all run from the messages processed in this loop. A window that could not
    // be shown, or that nobody can reach any longer (hidden), ends the wait instead of hanging it.
    if (mostrada)
        ok = step(kTitulo,
                  [&] {
                      while (ventana->booActivo && ventana->isShown()) ui::DoEvents();
                  }) &&
            ok;
    return ok;
}

// Shows the existing window again and does not start another wait. The result is an empty Variant
// whether or not this worked.
Variant clsGesPresentacion::booActivarFormularioSeleccion() {
    quietStep([&] { callMethod(frmSeleccion, L"Show", {Variant(int16_t{0})}); });
    return Variant();
}

}  // namespace qm::outputs
