/*
 * Loads the instances of one entity through the host's SQL and storage managers and shows them as
 * rows of a grid, late-bound by member name. Columns, conditions, dependent controls and selection
 * fields are collected first; Inicializar then stores the host's objects, gives the conditions
 * their column names and lays out the columns. CargarGrid reads the rows into Datos, has
 * CargarFlexGrid draw them, looks for the row to select again and enables the dependent controls.
 * Conditions must be added before Inicializar, since that is where they get their column. Work is
 * cut into small steps, so a failure costs one piece and not the whole load.
 */
#include "screens/controlador_grid.h"

#include "common/failure.h"
#include "common/text.h"
#include "entities/igestor_objetos.h"
#include "platform/automation/convert.h"
#include "screens/avisos_filas.h"
#include "screens/interfaz_pantalla.h"

namespace qm::screens {

namespace {

// Titles of the failure boxes, which tell the phase that failed: setting up, laying out the
// columns, showing the data or reading the list.
constexpr const wchar_t* kTituloInicializar = L"Inicialización del Grid ...";
constexpr const wchar_t* kTituloColumnas = L"Columnas del grid";
constexpr const wchar_t* kTituloCargar = L"Cargar Grid";
constexpr const wchar_t* kTituloLista = L"Carga de una lista";

// For the answers of late-bound calls: an Empty answer counts as false, and a value that is not a
// Boolean is converted.
bool esVerdadero(const Variant& v) {
    if (const bool* b = v.getIf<bool>()) return *b;
    return !v.isEmpty() && CBool(v);
}

Text comoTexto(const Variant& v) { return v.isText() ? v.text() : CStr(v); }

// The argument list is a named variable because CallByName takes it by reference and may write
// into it.
int32_t leerEntero(const Variant& objeto, const wchar_t* miembro) {
    Args sinArgumentos;
    return CLng(CallByName(objeto, miembro, CallKind::PropertyGet, sinArgumentos));
}

void asignar(const Variant& objeto, const wchar_t* miembro, Variant valor) {
    Args a{std::move(valor)};
    CallByName(objeto, miembro, CallKind::PropertyLet, a);
}

// For a member with an index, such as ColWidth: the index goes first and the new value last.
void asignar(const Variant& objeto, const wchar_t* miembro, int32_t indice, Variant valor) {
    Args a{Variant(indice), std::move(valor)};
    CallByName(objeto, miembro, CallKind::PropertyLet, a);
}

// A value as a number, for the pre-selection's comparison: exact (in ten-thousandths) for the
// whole and currency kinds, as a double for the others.
struct Numero {
    // unidades means something only when exacto is true and is 0 otherwise; valor is filled in
    // both cases.
    bool exacto;
    int64_t unidades;
    double valor;
};

std::optional<Numero> comoNumero(const Variant& v) {
    // A whole 12 becomes 120000 units, the same as a currency amount of 12. The kinds passed in
    // have at most 32 bits, so the product fits into 64.
    auto entero = [](int64_t n) { return Numero{true, n * Currency::kScale, static_cast<double>(n)}; };
    if (const auto* i = v.getIf<int16_t>()) return entero(*i);
    if (const auto* l = v.getIf<int32_t>()) return entero(*l);
    if (const auto* b = v.getIf<uint8_t>()) return entero(*b);
    // True counts as -1, so it equals a numeric -1 and not 1.
    if (const auto* o = v.getIf<bool>()) return entero(*o ? -1 : 0);
    if (const auto* c = v.getIf<Currency>()) return Numero{true, c->units, c->toDouble()};
    if (const auto* f = v.getIf<float>()) return Numero{false, 0, *f};
    if (const auto* d = v.getIf<double>()) return Numero{false, 0, *d};
    if (const auto* t = v.getIf<Date>()) return Numero{false, 0, t->serial};
    // Texts, objects and other kinds have no number, and the callers treat that as not equal.
    return std::nullopt;
}

// What an Empty value equals: another Empty, an empty text, or a number that is zero, which takes
// in False and a date with serial 0.
bool igualAVacio(const Variant& v) {
    if (v.isEmpty()) return true;
    if (v.isText()) return v.text().empty();
    std::optional<Numero> n = comoNumero(v);
    return n && (n->exacto ? n->unidades == 0 : n->valor == 0);
}

}  // namespace

bool valoresIguales(const Variant& a, const Variant& b) {
    if (a.isEmpty()) return igualAVacio(b);
    if (b.isEmpty()) return igualAVacio(a);
    // A text equals only the same text, case included: L"5" and the number 5 differ. Empty has to
    // be dealt with before this, or it would not match an empty text.
    if (a.isText() || b.isText()) return a.isText() && b.isText() && a.text() == b.text();
    std::optional<Numero> x = comoNumero(a), y = comoNumero(b);
    if (!x || !y) return false;
    if (x->exacto && y->exacto) return x->unidades == y->unidades;
    // With a float, double or date on either side the doubles are compared without tolerance. A
    // currency 2.5 equals a double 2.5, but a float 0.1 differs from a double 0.1 because it was
    // rounded to fewer bits.
    return x->valor == y->valor;
}

// The names given here are those that callers by member name use, so they must stay the same when
// a C++ method is renamed.
void clsControladorGrid::describe(Members<clsControladorGrid>& m) {
    m.field(L"Datos", &clsControladorGrid::Datos)
        .field(L"strIdioma", &clsControladorGrid::strIdioma)
        .method(L"ValoresSeleccion_ADD", &clsControladorGrid::ValoresSeleccion_ADD)
        .method(L"ValoresSeleccion_RESET", &clsControladorGrid::ValoresSeleccion_RESET)
        .method(L"AddColumna", &clsControladorGrid::AddColumna)
        .method(L"Inicializar", &clsControladorGrid::Inicializar)
        .get(L"lngFilas", &clsControladorGrid::lngFilas)
        .get(L"lngFilaSeleccionada", &clsControladorGrid::lngFilaSeleccionada)
        .method(L"AddCondicionConsulta", &clsControladorGrid::AddCondicionConsulta)
        .method(L"AddControlDependiente", &clsControladorGrid::AddControlDependiente)
        .method(L"AddCampoSeleccion", &clsControladorGrid::AddCampoSeleccion)
        .method(L"CargarGrid", &clsControladorGrid::CargarGrid)
        .method(L"CargarFlexGrid", &clsControladorGrid::CargarFlexGrid)
        .method(L"ImprimirFlexGrid", &clsControladorGrid::ImprimirFlexGrid, {Variant(int32_t{7})})
        .method(L"SeleccionarFilaGrid", &clsControladorGrid::SeleccionarFilaGrid);
}

// Both collections exist from the start, so conditions can be added and lngFilas read before the
// first load.
clsControladorGrid::clsControladorGrid() : Datos(Collection::create()), Condiciones(Collection::create()) {}

// --- Configuration ----------------------------------------------------------------------------

void clsControladorGrid::ValoresSeleccion_ADD(Variant& p_varValor) {
    // Values pair up by position with the numbers given to AddCampoSeleccion, the first value with
    // the first field. If the two counts differ, no row is looked for.
    quietStep([&] { ValoresSeleccion.push_back(p_varValor); });
}

// The fields of AddCampoSeleccion stay, so the next set of values is compared with the same ones.
void clsControladorGrid::ValoresSeleccion_RESET() { ValoresSeleccion.clear(); }

void clsControladorGrid::AddColumna(int32_t p_lngColumna, int32_t p_lngAncho, int32_t p_lngAlineacion) {
    // Columns are numbered from 1 here; Redibujar takes one off for the grid, which counts from 0.
    quietStep([&] { Columnas.push_back({p_lngColumna, p_lngAncho, p_lngAlineacion}); });
}

void clsControladorGrid::AddCondicionConsulta(const Text& p_strCampoItem, const Text& p_strOperando,
                                              const Variant& p_varValor) {
    quietStep([&] {
        // A condition is a small collection with keys. It still lacks the key CAMPO, which
        // Inicializar adds.
        auto condicion = Collection::create();
        condicion->add(Variant(p_strCampoItem), Text(L"PROPIEDAD"));
        condicion->add(Variant(p_strOperando), Text(L"OPERADOR"));
        condicion->add(p_varValor, Text(L"VALOR"));
        Condiciones->add(Variant(condicion));
    });
}

void clsControladorGrid::AddControlDependiente(const Text& p_strNombre, int16_t p_intIndex) {
    quietStep([&] { ControlesDependientes.push_back({p_strNombre, p_intIndex}); });
}

void clsControladorGrid::AddCampoSeleccion(int16_t p_intNumero) {
    // The number is the position of a value inside an instance, which lngLineaSeleccion reads.
    quietStep([&] { CamposSeleccion.push_back(p_intNumero); });
}

void clsControladorGrid::Inicializar(Variant& p_GestorPantallas, Variant& p_GestorConexionesSQL,
                                     Variant& p_GestorAlmacenamiento, Variant& p_GestorObjetos, Variant& p_Form,
                                     const Text& p_strConexion, const Text& p_strItem, const Text& p_strIdioma,
                                     Variant& p_Grid) {
    // The members have to be set before the conditions are bound, which uses the connection, the
    // item and the SQL manager.
    step(kTituloInicializar, [&] {
        gestorPantallas_ = p_GestorPantallas;
        gestorConexionesSQL_ = p_GestorConexionesSQL;
        gestorAlmacenamiento_ = p_GestorAlmacenamiento;
        gestorObjetos_ = p_GestorObjetos;
        form_ = p_Form;
        grid_ = p_Grid;
        strConexion_ = p_strConexion;
        strItem_ = p_strItem;
        strIdioma = p_strIdioma;
    });
    // A condition bound by an earlier Inicializar keeps its column: adding "CAMPO" again fails.
    for (const Variant& entrada : *Condiciones) {
        step(kTituloInicializar, [&] {
            CollectionRef condicion = asCollection(entrada);
            // The SQL manager's answer for this connection, item and property becomes the
            // condition's CAMPO. Each condition has its own step, so one that fails does not keep
            // the others from being bound.
            Args a{Variant(strConexion_), Variant(strItem_), condicion->at(Text(L"PROPIEDAD"))};
            Variant campo = CallByName(gestorConexionesSQL_, L"strNombreCampoBas", CallKind::PropertyGet, a);
            condicion->add(Variant(comoTexto(campo)), Text(L"CAMPO"));
        });
    }
    // Comes last because it writes to grid_, which was set above.
    Redibujar();
}

void clsControladorGrid::Redibujar() {
    for (const Columna& c : Columnas) {
        // Width and alignment are separate steps, so a width the grid refuses does not cost the
        // column its alignment. Column 1 of the configuration is grid column 0.
        step(kTituloColumnas, [&] { asignar(grid_, L"ColWidth", c.columna - 1, Variant(c.ancho)); });
        step(kTituloColumnas, [&] { asignar(grid_, L"ColAlignment", c.columna - 1, Variant(c.alineacion)); });
    }
}

// --- Reading ----------------------------------------------------------------------------------

int32_t clsControladorGrid::lngFilas() const {
    return quietGuard(int32_t{0}, [&] { return collectionOf(Datos).Count(); });
}

int32_t clsControladorGrid::lngFilaSeleccionada() const {
    // This is the grid's own row number, with the fixed rows counted: under one header row the
    // first item is row 1. A grid that cannot be read gives 0.
    return quietGuard(int32_t{0}, [&] { return leerEntero(grid_, L"RowSel"); });
}

// Wraps an instance in a collection under the item's name, the form in which strMEM_GRID is given
// a row.
CollectionRef clsControladorGrid::colObjetosDe(const Variant& p_Instancia) const {
    auto c = Collection::create();
    c->add(p_Instancia, strItem_);
    return c;
}

// --- The load ---------------------------------------------------------------------------------

Variant clsControladorGrid::CargarGrid(Variant& p_CamposOrden) {
    // A new collection is made instead of emptying the old one, so whoever still holds the earlier
    // Datos keeps its rows.
    step(kTituloCargar, [&] { Datos = Collection::create(); });
    // A failed load leaves Datos empty or partly filled; the grid shows what it holds.
    step(kTituloCargar, [&] {
        booCargarLista(gestorObjetos_, gestorConexionesSQL_, gestorAlmacenamiento_, strItem_, strConexion_, Datos,
                       Condiciones, p_CamposOrden);
    });
    step(kTituloCargar, [&] {
        Variant datos(Datos);
        // CargarFlexGrid takes both texts by reference; with copies they stay the same during the
        // drawing even if a call made meanwhile sets strIdioma.
        const Text objeto = strItem_, idioma = strIdioma;
        CargarFlexGrid(grid_, datos, gestorObjetos_, objeto, idioma);
    });
    bool conFilas = false;
    step(kTituloCargar, [&] {
        conFilas = collectionOf(Datos).Count() > 0;
        if (!conFilas) return;
        // CargarFlexGrid has already selected the first row, so a result of -1 simply leaves that
        // selection. This also has to come after the drawing, which would otherwise undo it.
        int32_t n = lngLineaSeleccion(ValoresSeleccion);
        if (n > 0) SeleccionarFilaGrid(grid_, n);
    });
    // Runs even after failed steps. conFilas starts as false, so if the count cannot be read the
    // dependent controls are disabled.
    HabilitarControles(conFilas);
    return Variant();
}

bool clsControladorGrid::booCargarLista(const Variant& p_GestorObjetos, const Variant& p_GestorConexionesSQL,
                                        const Variant& p_GestorAlmacenamiento, const Text& p_strItem,
                                        const Text& p_strConexion, const CollectionRef& p_Datos,
                                        const CollectionRef& p_Condiciones, Variant& p_CamposOrden) {
    bool correcto = true;
    // correcto stays false once a step has failed. Later steps still run, so the result can be
    // false although rows were added to p_Datos.
    auto paso = [&](auto&& cuerpo) {
        if (!step(kTituloLista, cuerpo)) correcto = false;
        return correcto;
    };
    Collection* destino = nullptr;
    paso([&] {
        destino = &collectionOf(p_Datos);
        destino->clear();
    });
    auto instancia = Collection::create();
    auto consulta = Collection::create();
    std::shared_ptr<entities::IGestorObjetos> gestor;
    bool creada = false;
    paso([&] {
        gestor = gestorObjetosDe(p_GestorObjetos);
        // An entity the manager does not know gives nothing to query, and every row would be
        // reported again: the load ends here (the manager has said why).
        creada = gestor->booCrearObjeto(p_strItem, instancia) || !instancia->empty();
    });
    // creada can only be true after gestor has been called, so the steps from here on may use
    // gestor without a test.
    if (!creada || !destino) return false;
    for (const Variant& entrada : collectionOf(p_Condiciones)) {
        paso([&] {
            CollectionRef condicion = asCollection(entrada);
            // The condition's value is put into the instance that the query is generated from,
            // under the property it names.
            gestor->AsignarValor(p_strItem, comoTexto(condicion->at(Text(L"PROPIEDAD"))), condicion->at(Text(L"VALOR")),
                                 instancia);
        });
    }
    paso([&] { consulta->add(Variant(instancia), p_strItem); });

    Text sql;
    bool generada = false;
    paso([&] {
        // Arguments 2 and 5 also carry results: after the call the order fields and the SQL text
        // are read back from those positions, so the order of this list must not change.
        Args a{Variant(p_strConexion), Variant(consulta), p_CamposOrden,
               Variant(p_Condiciones), p_GestorObjetos,   Variant(Text())};
        generada = esVerdadero(CallByName(p_GestorConexionesSQL, L"booGenerarCONSULTA", CallKind::Method, a));
        p_CamposOrden = a[2];
        sql = comoTexto(a[5]);
    });
    // A query that could not be made or run is the callee's to report.
    if (!generada) return false;
    CollectionRef filas = Collection::create();
    bool leidas = false;
    paso([&] {
        Args a{Variant(sql), Variant(filas)};
        leidas = esVerdadero(CallByName(p_GestorAlmacenamiento, L"booRecuperarDatosSQL", CallKind::Method, a));
        // The rows are taken from the argument again, in case the call put another collection in
        // its place.
        filas = asCollection(a[1]);
    });
    if (!leidas) return false;

    // Each row becomes a fresh instance, appended even when its conversion reported a problem.
    // A conversion call that fails (an SQL manager without it) would fail for every row: it is
    // reported once and the load ends.
    paso([&] {
        const Variant conexion(p_strConexion);
        // Rows are taken from the front, which keeps their order, and dropped from filas as
        // destino grows, so the two full lists are not held at once.
        while (!filas->empty()) {
            Variant fila = filas->at(1);
            filas->Remove(Variant(int32_t{1}));
            // A new instance for each row: with a shared one, all entries of Datos would be the
            // same object.
            auto nueva = Collection::create();
            gestor->booCrearObjeto(p_strItem, nueva);
            auto col = Collection::create();
            col->add(Variant(nueva), p_strItem);
            Args a{conexion, std::move(fila), Variant(col), p_GestorObjetos};
            CallByName(p_GestorConexionesSQL, L"boobas_mem", CallKind::Method, a);
            // Read back through col and not from nueva, so an instance that the call put in its
            // place is the one kept.
            destino->add(col->at(p_strItem));
        }
    });
    return correcto;
}

Variant clsControladorGrid::CargarFlexGrid(Variant& p_Grid, Variant& p_Datos, Variant& p_GestorObjetos,
                                           const Text& p_strObjeto, const Text& p_strIdioma) {
    // One old data row is left (the grid keeps at least one below the fixed rows). Rows go from
    // the end, which costs nothing per row; the one left is blanked or removed below.
    step(kTituloCargar, [&] {
        // With 6 rows, one of them fixed, rows 5, 4, 3 and 2 are removed; the header 0 and the old
        // row 1 stay.
        const int32_t filas = leerEntero(p_Grid, L"Rows"), fijas = leerEntero(p_Grid, L"FixedRows");
        for (int32_t r = filas - 1; r > fijas; --r) {
            Args a{Variant(r)};
            CallByName(p_Grid, L"RemoveItem", CallKind::Method, a);
        }
    });

    CollectionRef propiedades;
    std::shared_ptr<entities::IGestorObjetos> gestor;
    step(kTituloCargar, [&] {
        gestor = gestorObjetosDe(p_GestorObjetos);
        auto lista = Collection::create();
        gestor->ObtenerListaPropiedades(p_strObjeto, lista);
        // Handed over only once the list has been filled, so a failure leaves propiedades null. It
        // is then replaced by an empty list, and the headers stay as they were.
        propiedades = std::move(lista);
    });
    if (!propiedades) propiedades = Collection::create();
    Variant interfaz;
    step(kTituloCargar, [&] {
        Args sinArgumentos;
        // Looked up once for all rows. If it fails, interfaz stays Empty and the rows are added
        // without text.
        interfaz = asCollection(CallByName(gestorPantallas_, L"Interfaces", CallKind::PropertyGet, sinArgumentos))
                       ->at(strItem_);
    });

    // Item i becomes grid row i, above the old data row, which moves down to the end.
    int32_t cuantos = 0;
    step(kTituloCargar, [&] {
        const Collection& datos = *asCollection(p_Datos);
        AvisosDeFilas avisos(kTituloCargar);
        const Variant idioma(p_strIdioma);
        for (const Variant& item : datos) {
            // Counted before the text is made. A row whose text fails is still added, as an empty
            // one, so grid row i goes on matching item i of the data, which the selection depends
            // on.
            ++cuantos;
            Text texto;
            avisos.paso([&] {
                Args a{Variant(colObjetosDe(item)), gestorObjetos_, gestorPantallas_, idioma};
                texto = comoTexto(CallByName(interfaz, L"strMEM_GRID", CallKind::Method, a));
            });
            avisos.paso([&] {
                Args a{Variant(std::move(texto)), Variant(cuantos)};
                CallByName(p_Grid, L"AddItem", CallKind::Method, a);
            });
        }
    });

    // The headers: the properties' descriptions in the language asked for.
    step(kTituloCargar, [&] { asignar(p_Grid, L"Row", Variant(int32_t{0})); });
    Variant definicion;
    if (!propiedades->empty())
        step(kTituloCargar, [&] {
            if (!gestor) raise(err::ObjectNotSet);
            definicion = collectionOf(gestor->Objetos()).at(p_strObjeto);
        });
    int32_t j = 0;
    for (const Variant& propiedad : *propiedades) {
        // Raised outside the step, so a header that fails does not shift the later ones: property
        // j belongs to grid column j - 1.
        ++j;
        // A column the grid lacks takes no header, so no other header is written over.
        step(kTituloCargar, [&] {
            asignar(p_Grid, L"Col", Variant(j - 1));
            Args a{propiedad, Variant(p_strIdioma)};
            asignar(p_Grid, L"Text",
                    Variant(comoTexto(CallByName(definicion, L"strDescripcion", CallKind::PropertyGet, a))));
        });
    }

    step(kTituloCargar, [&] {
        // With one fixed row and 3 items the grid now has 5 rows, more than 2, and the old row 4
        // goes. With no items it has 2, and the old row has to stay.
        const int32_t filas = leerEntero(p_Grid, L"Rows");
        if (filas > leerEntero(p_Grid, L"FixedRows") + 1) {
            Args a{Variant(filas - 1)};
            CallByName(p_Grid, L"RemoveItem", CallKind::Method, a);
        }
    });
    step(kTituloCargar, [&] {
        // Without data the old row that had to stay is blanked cell by cell. Col and Row come
        // before Text, which writes to the cell they point at.
        if (!asCollection(p_Datos)->empty()) return;
        const int32_t columnas = leerEntero(p_Grid, L"Cols");
        for (int32_t c = 1; c <= columnas; ++c) {
            step(kTituloCargar, [&] { asignar(p_Grid, L"Col", Variant(c - 1)); });
            step(kTituloCargar, [&] { asignar(p_Grid, L"Row", Variant(int32_t{1})); });
            step(kTituloCargar, [&] { asignar(p_Grid, L"Text", Variant(Text())); });
        }
    });
    // A variable because SeleccionarFilaGrid takes its number by reference. With no data this
    // selects the blank row.
    int32_t primera = 1;
    SeleccionarFilaGrid(p_Grid, primera);
    return Variant();
}

void clsControladorGrid::SeleccionarFilaGrid(Variant& p_Grid, int32_t& p_lngNum) {
    int32_t fijas = 0;
    quietStep([&] { fijas = leerEntero(p_Grid, L"FixedRows"); });
    // p_lngNum counts items from 1 and the grid counts rows from 0 with the fixed ones first: item
    // 3 under one fixed row is row 3, under two it is row 4.
    const int32_t fila = p_lngNum + fijas - 1;
    // Setting Row or Col collapses the selection onto the current cell: its end comes last.
    quietStep([&] { asignar(p_Grid, L"Col", Variant(int32_t{0})); });
    quietStep([&] { asignar(p_Grid, L"Row", Variant(fila)); });
    // From column 0 to the last one, Cols - 1, so that the whole row is marked.
    quietStep([&] { asignar(p_Grid, L"ColSel", Variant(leerEntero(p_Grid, L"Cols") - 1)); });
    quietStep([&] { asignar(p_Grid, L"RowSel", Variant(fila)); });
}

int32_t clsControladorGrid::lngLineaSeleccion(const std::vector<Variant>& p_Valores) const {
    // Without selection fields, or with a number of values that does not match them, nothing is
    // compared; otherwise an empty set of values would match the first row.
    if (CamposSeleccion.empty() || p_Valores.size() != CamposSeleccion.size()) return -1;
    int32_t i = 0;
    for (const Variant& v : collectionOf(Datos)) {
        // Counted from 1, as SeleccionarFilaGrid expects, and the first row whose values all match
        // wins.
        ++i;
        // A value that cannot be read is a difference.
        const bool coincide = quietGuard(false, [&] {
            const Collection& instancia = *asCollection(v);
            for (std::size_t k = 0; k < p_Valores.size(); ++k)
                if (!valoresIguales(p_Valores[k], instancia.at(CamposSeleccion[k]))) return false;
            return true;
        });
        if (coincide) return i;
    }
    return -1;
}

// CargarGrid passes whether Datos holds any row, so controls that need a row to work on are
// disabled over an empty list.
void clsControladorGrid::HabilitarControles(bool p_boovalor) {
    for (const ControlDependiente& c : ControlesDependientes) {
        // A control the form lacks is passed over.
        quietStep([&] {
            Args a{Variant(c.nombre), Variant(c.indice)};
            asignar(CallByName(form_, L"Controls", CallKind::Method, a), L"Enabled", Variant(p_boovalor));
        });
    }
}

}  // namespace qm::screens
