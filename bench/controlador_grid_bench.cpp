// Loading 100,000 instances into a grid through the grid controller (CargarGrid by name: the
// SQL manager's query run by the storage object on SQLite, each row an instance again through
// booBAS_MEM, each instance formatted by its screen interface and added to the grid), against a
// plain sqlite3_step loop that reads the same rows, converts each value with the same conversions
// (database text to memory value to screen text) and fills a grid's cells with the same texts, in
// one run. Every object of the system is created by name from its shared library. The run
// prints the ratio of the two and fails when a message box appears, a call fails or the two
// grids differ.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/bench_support.h"
#include "common/collection.h"
#include "common/text.h"
#include "conversions/from_text.h"
#include "conversions/to_text.h"
#include "platform/automation/registry.h"
#include "platform/dao/dao.h"
#include "platform/platform.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"

namespace {

using qm::Text;
using qm::Variant;
namespace ui = qm::ui;
namespace conv = qm::conv;

// Used by the SQL that makes the rows, by the checks after each load and by the item counts, so
// these change together.
constexpr int kFilas = 100000;

// The list's entity (six properties, one of each kind), its connection, its display formats and
// its screen interface in property order, and the rows, made by SQLite itself.
std::string esquema() {
    // The text is split in two around the row count, which ends the recursive counter. Row 1 comes
    // out as NIF 00000007Z, amount 7919 / 100 - 5000 = -4920.81, date 2024-01-02 and CONJUNTA 'N';
    // multiples of 3 get 'S'. The amounts run from -5,000 to just under 15,000, so negative and
    // four-figure or longer values both pass through the conversions.
    return R"(
CREATE TABLE OBJETOS (OBJETO TEXT COLLATE NOCASE, ORDEN INTEGER, CAMPO TEXT COLLATE NOCASE, DES_CAS TEXT, DES_EUS TEXT,
  TIPO TEXT, OBLIGATORIO TEXT, VAL_DEF TEXT, NUM INTEGER, TAG TEXT, CONTADOR INTEGER, PARTIDA INTEGER, SUBPARTIDA TEXT,
  TIPO_DATO TEXT, DECIMALES INTEGER, TIPO_EXT TEXT, LON_EXT INTEGER, TIPO_SAL TEXT, LON_SAL INTEGER, ADMITE_NEG TEXT,
  CONTADOR_ALTERNATIVO INTEGER);
INSERT INTO OBJETOS VALUES
 ('LISTA', 1, 'ID', 'Número', 'Zenbakia', 'LNG', 'S', '0', 9, '', 1, NULL, '', 'ENTERO', 0, 'N', 9, 'N', 9, 'N', 0),
 ('LISTA', 2, 'NIF', 'NIF', 'IFZ', 'STR', 'N', '', 9, '', 2, NULL, '', 'TEXTO', 0, 'A', 9, 'A', 9, 'N', 0),
 ('LISTA', 3, 'NOMBRE', 'Nombre', 'Izena', 'STR', 'N', '', 30, '', 3, NULL, '', 'TEXTO', 0, 'A', 30, 'A', 30, 'N', 0),
 ('LISTA', 4, 'IMPORTE', 'Importe', 'Zenbatekoa', 'CUR', 'N', '0', 2, '', 4, NULL, '', 'IMPORTE', 2, 'N', 13, 'N', 13, 'S', 0),
 ('LISTA', 5, 'FECHA', 'Fecha', 'Data', 'STR', 'N', '', 10, '', 5, NULL, '', 'FECHA', 0, 'N', 8, 'N', 8, 'N', 0),
 ('LISTA', 6, 'CONJUNTA', 'Conjunta', 'Baterakoa', 'BOO', 'N', 'N', 1, '', 6, NULL, '', 'LOGICO', 0, 'N', 1, 'N', 1, 'N', 0);
CREATE TABLE INTERFACES_BAS (CONEXION TEXT COLLATE NOCASE, TABLA TEXT COLLATE NOCASE, CAMPO TEXT COLLATE NOCASE,
  CLAVE TEXT, OBJETO TEXT, PROPIEDAD TEXT, TIPO_BAS TEXT);
INSERT INTO INTERFACES_BAS VALUES
 ('LISTA', 'LISTA', 'ID', 'S', 'LISTA', 'ID', 'NUM'), ('LISTA', 'LISTA', 'NIF', 'N', 'LISTA', 'NIF', 'TXT'),
 ('LISTA', 'LISTA', 'NOMBRE', 'N', 'LISTA', 'NOMBRE', 'TXT'), ('LISTA', 'LISTA', 'IMPORTE', 'N', 'LISTA', 'IMPORTE', 'NUM'),
 ('LISTA', 'LISTA', 'FECHA', 'N', 'LISTA', 'FECHA', 'FEC'), ('LISTA', 'LISTA', 'CONJUNTA', 'N', 'LISTA', 'CONJUNTA', 'TXT');
CREATE TABLE INTERFACES_PAN_FORMATOS (FORMATO TEXT COLLATE NOCASE, FORMATO_GENERICO TEXT, SEPARADORES_MILES TEXT,
  SIGNO TEXT, LONGITUD INTEGER, DECIMALES INTEGER, CEROS_IZQUIERDA TEXT, CEROS_DERECHA TEXT, MAYUSCULAS TEXT,
  MOSTRAR_CERO TEXT, PUNTO_COMA TEXT, CUALQUIER_CARACTER TEXT, ALFABETICOS TEXT, DIGITOS TEXT, ESPACIOS TEXT,
  OTROS_CARACTERES TEXT, PROHIBIDOS TEXT);
INSERT INTO INTERFACES_PAN_FORMATOS VALUES
 ('ENTERO', 'NUMERO', 'N', 'N', NULL, 0, 'N', 'N', 'N', 'S', 'N', 'S', 'N', 'N', 'N', '', ''),
 ('FECHA', 'FECHA', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 ('IMPORTE', 'IMPORTE', 'S', 'S', NULL, NULL, 'N', 'N', 'N', 'N', 'N', 'S', 'N', 'N', 'N', '', ''),
 ('TEXTO', 'TEXTO', 'N', 'N', NULL, NULL, 'N', 'N', 'N', 'N', 'N', 'S', 'N', 'N', 'N', '', '');
CREATE TABLE INTERFACES_PAN (PANTALLA TEXT COLLATE NOCASE, OBJETO TEXT, PROPIEDAD TEXT, CONTROL TEXT COLLATE NOCASE,
  INDICE INTEGER, TIPOCONTROL TEXT, FORMATO TEXT, ALINEACION TEXT);
INSERT INTO INTERFACES_PAN VALUES
 ('LISTA', 'LISTA', 'ID', 'grd', 0, 'TEXTBOX', 'ENTERO', 'DER'), ('LISTA', 'LISTA', 'NIF', 'grd', 1, 'TEXTBOX', 'TEXTO', ''),
 ('LISTA', 'LISTA', 'NOMBRE', 'grd', 2, 'TEXTBOX', 'TEXTO', ''), ('LISTA', 'LISTA', 'IMPORTE', 'grd', 3, 'TEXTBOX', 'IMPORTE', 'DER'),
 ('LISTA', 'LISTA', 'FECHA', 'grd', 4, 'TEXTBOX', 'FECHA', 'CEN'), ('LISTA', 'LISTA', 'CONJUNTA', 'grd', 5, 'TEXTBOX', '', '');
CREATE TABLE DEFINICIONES_PAN (PANTALLA TEXT COLLATE NOCASE, CONTROL TEXT COLLATE NOCASE, INDICE INTEGER, DES_CAS TEXT,
  DES_EUS TEXT, TIPOCONTROL TEXT);
CREATE TABLE LISTA (ID INTEGER PRIMARY KEY, NIF TEXT COLLATE NOCASE, NOMBRE TEXT COLLATE NOCASE, IMPORTE NUMERIC,
  FECHA TEXT, CONJUNTA TEXT COLLATE NOCASE);
WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < )" +
        std::to_string(kFilas) + R"()
INSERT INTO LISTA SELECT I, printf('%08dZ', I * 7 % 100000000), 'Declarante número ' || I,
  round((I * 7919 % 2000000) / 100.0 - 5000, 2), date('2024-01-01', '+' || (I % 365) || ' days'),
  CASE WHEN I % 3 = 0 THEN 'S' ELSE 'N' END FROM N;
)";
}

// The fixture both benchmarks share: the temporary database, the system's objects, and two forms
// with one grid each, one filled by the controller and the other by the direct loop. guard is the
// first member, so it is in place before the objects are created and is destroyed after them.
struct Bench {
    qm::bench::Guard guard;
    std::string carpeta, baseDatos;
    qm::ObjectRef almacen, gestor, sql, pantallas, controlador;
    std::shared_ptr<ui::Form> form, formDirecto;
    std::shared_ptr<ui::Grid> grid, gridDirecto;

    static void fail(const std::string& why) { qm::bench::fail(why); }
    // Calls a method by name on an object created by name, which is how this file drives the
    // system throughout.
    static Variant llamar(const qm::ObjectRef& o, const Text& miembro, qm::Args args) {
        return qm::CallByName(o, miembro, qm::CallKind::Method, args);
    }

    Bench() {
        carpeta = qm::sys::nativePath(qm::sys::tempDirectory()) + "/qm47-bench-grid-XXXXXX";
        // mkdtemp writes the real name over the X's, so carpeta must be the writable string itself
        // and holds the folder's path afterwards. On failure the constructor stops with the
        // objects and grids still null; the recorded failure keeps the benchmarks from using them.
        if (!::mkdtemp(carpeta.data())) {
            fail("no temporary folder");
            return;
        }
        baseDatos = carpeta + "/lista.mdb";
        // Despite its extension the file is an SQLite database, which the direct loop opens with
        // sqlite3 itself.
        qm::dao::createDatabaseFromSql(esquema(), qm::codepage::fromUtf8(baseDatos));

        almacen = qm::CreateObject(L"QM47_Storage.clsInterfazAlmacDAO36");
        gestor = qm::CreateObject(L"QM47_Entities.clsgestorObjetos");
        sql = qm::CreateObject(L"QM47_Statements.clsGestorConexSQL");
        pantallas = qm::CreateObject(L"QM47_Screens.clsGestorPantallas");
        controlador = qm::CreateObject(L"QM47_Screens.clsControladorGrid");
        // These methods report failure through their answer, so it is compared with True; an
        // exception is not the only way they can fail.
        if (llamar(almacen, L"booConectar",
                   {Variant(qm::codepage::fromUtf8(baseDatos)), Variant(false), Variant(true)}) != Variant(true))
            fail("booConectar");
        // The three loads read their definitions through the storage object, so they have to
        // follow the connection. A failed one is recorded under its method's name and the others
        // are still tried.
        for (auto [o, carga] : {std::pair{gestor, L"booCargarGestorObjetos"},
                                {sql, L"booCargarConexiones"},
                                {pantallas, L"booCargarGestorPantallas"}})
            if (llamar(o, carga, {Variant(almacen)}) != Variant(true)) fail(qm::codepage::toUtf8(carga));

        // One declaration makes both forms, so the two grids start with the same size and layout
        // and any difference found at the end comes from how they were filled.
        ui::FormDecl d(L"F_LISTA_BANCO");
        d.add(ui::ControlType::Grid, L"grdLista").cells(2, 6, 1, 0).place(0, 0, 12000, 8000);
        form = ui::createForm<ui::Form>(d);
        formDirecto = ui::createForm<ui::Form>(d);
        form->Load();
        formDirecto->Load();
        grid = form->controlAs<ui::Grid>(L"grdLista");
        gridDirecto = formDirecto->controlAs<ui::Grid>(L"grdLista");
        // Ties the controller to its managers, the form and the first grid. It is done once in the
        // fixture, so the benchmark times CargarGrid and not this preparation.
        llamar(controlador, L"Inicializar",
               {Variant(pantallas), Variant(sql), Variant(almacen), Variant(gestor), Variant(form), Variant(L"LISTA"),
                Variant(L"LISTA"), Variant(L"C"), Variant(grid)});
    }
    // Closes the database and removes it with its folder (from main, before the process ends).
    void cerrar() {
        // almacen is null when the constructor gave up early. The database is closed before its
        // folder is deleted.
        if (almacen) llamar(almacen, L"CerrarBD", {});
        ui::unloadAllForms();
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not turn a good run into a failed one.
        if (!carpeta.empty()) std::filesystem::remove_all(carpeta, ec);
    }
};

// Built by whichever benchmark runs first, outside its timed loop, and kept so that main can
// compare the two grids afterwards.
Bench& bench() {
    static Bench b;
    return b;
}

void BM_ControladorGrid(benchmark::State& state) {
    Bench& b = bench();
    // A fixture that failed may have null grids and objects, so the benchmark stops before
    // touching them.
    if (!qm::bench::check(state)) return;
    for (auto _ : state) {
        try {
            auto orden = qm::Collection::create();
            // The load is ordered by ID, matching the ORDER BY of the direct query; without the
            // same order the cell by cell comparison would fail.
            orden->add(Variant(L"ID"));
            Bench::llamar(b.controlador, L"CargarGrid", {Variant(orden)});
            // The grid must have one row more than the instances, for the headings: 100,001 rows
            // for 100,000 instances.
            if (qm::getProperty(b.controlador, L"lngFilas") != Variant(int32_t{kFilas}) || b.grid->Rows() != kFilas + 1)
                b.fail("the controller did not load every row");
        } catch (const qm::AutomationError& e) { b.fail(e.what()); }
        // Marking the state as failed does not leave the loop by itself, so the benchmark returns
        // here.
        if (!qm::bench::check(state)) return;
    }
    // Lets the library print rows per second beside the time.
    state.SetItemsProcessed(state.iterations() * kFilas);
}

// The same rows, values and texts without the system: sqlite3 directly, the conversions called
// directly with the options the screen's formats give, the grid's own AddItem.
void BM_SQLiteDirecto(benchmark::State& state) {
    Bench& b = bench();
    if (!qm::bench::check(state)) return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(b.baseDatos.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        b.fail("sqlite3_open_v2");
        // sqlite3_open_v2 can hand back a handle even when it fails, and that handle still has to
        // be closed; closing a null one does nothing.
        sqlite3_close(db);
        qm::bench::check(state);
        return;
    }
    const char* consulta = "SELECT ID, NIF, NOMBRE, IMPORTE, FECHA, CONJUNTA FROM LISTA ORDER BY ID";
    // The same texts as the Spanish descriptions in OBJETOS, in the same order, since the heading
    // row is compared as well.
    const Text cabeceras[] = {L"Número", L"NIF", L"Nombre", L"Importe", L"Fecha", L"Conjunta"};
    ui::Grid& g = *b.gridDirecto;
    for (auto _ : state) {
        try {
            // Empties what an earlier repetition left, from the last row upwards so that the
            // indexes still to be visited do not shift. It stops above the first row after the
            // fixed ones, so one data row remains: with one fixed row, rows 100,000 down to 2 go.
            // On a new grid of two rows it does nothing.
            for (int32_t r = g.Rows() - 1; r > g.FixedRows(); --r) g.RemoveItem(r);
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, consulta, -1, &st, nullptr) != SQLITE_OK) {
                b.fail("sqlite3_prepare_v2");
                break;
            }
            // Reads a column of the current row as trimmed text, with NULL taken as an empty text.
            // It captures st by reference and so must be used between a successful step and the
            // finalize.
            auto columna = [&](int c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                return qm::trimBlanks(qm::codepage::fromUtf8(t ? reinterpret_cast<const char*>(t) : ""));
            };
            int32_t fila = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                // The arguments repeat what the definitions in esquema give the system: 9, 9, 30,
                // 2, 10 and 1 are the NUM values of the six properties, TXT and FEC their
                // TIPO_BAS, and NUMERO, TEXTO, IMPORTE and FECHA the generic formats. A change to
                // a definition there needs the same change here, or the grids will differ.
                Text linea = conv::strMEM_PAN(Variant(conv::longBAS_MEM(columna(0), 9)), 9, 0, true, false, false,
                                              L"NUMERO", false, 0);
                // A tab ends one cell and starts the next, so the six texts are joined by five
                // tabs.
                linea += L'\t';
                linea += conv::strMEM_PAN(Variant(conv::stringBAS_MEM(columna(1), 9, L"TXT")), 9, 0, false, false,
                                          false, L"TEXTO", false, 0);
                linea += L'\t';
                linea += conv::strMEM_PAN(Variant(conv::stringBAS_MEM(columna(2), 30, L"TXT")), 30, 0, false, false,
                                          false, L"TEXTO", false, 0);
                linea += L'\t';
                linea += conv::strMEM_PAN(Variant(conv::currencyBAS_MEM(columna(3), 2)), 2, 2, false, false, true,
                                          L"IMPORTE", false, 0);
                linea += L'\t';
                linea += conv::strMEM_PAN(Variant(conv::stringBAS_MEM(columna(4), 10, L"FEC")), 10, 0, false, false,
                                          false, L"FECHA", false, 0);
                linea += L'\t';
                linea += conv::strMEM_PAN(Variant(conv::booleanBAS_MEM(columna(5))), 1, 0, false, false, false, L"",
                                          false, 0);
                // Rows go in at 1, 2, 3 and so on, which pushes the data row that was already
                // there down to the end; it is removed after the loop. fila doubles as the count
                // of rows read.
                g.AddItem(linea, Variant(++fila));
            }
            sqlite3_finalize(st);
            g.setRow(0);
            // The headings are written through the grid's current cell, so row 0 is selected first
            // and the column is moved for each text.
            for (int32_t c = 0; c < 6; ++c) {
                g.setCol(c);
                g.setText(cabeceras[c]);
            }
            // Drops the leftover row: 100,002 rows become 100,001. With no rows read it stays, so
            // the grid keeps one row below the fixed ones.
            if (g.Rows() > g.FixedRows() + 1) g.RemoveItem(g.Rows() - 1);
            // Leaves the first data row selected across its six columns; diferencia compares the
            // selected row too.
            g.setCol(0);
            g.setRow(1);
            g.setColSel(5);
            g.setRowSel(1);
            // The step loop ends on an error just as it does at the end of the rows, so the count
            // is what tells a complete read from a broken one.
            if (fila != kFilas) b.fail("the direct loop did not read every row");
        } catch (const qm::AutomationError& e) { b.fail(e.what()); }
        // Leaves with break rather than return, so that the connection is still closed below.
        if (!qm::bench::check(state)) break;
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kFilas);
}

// Each way runs three times; the ratio compares the fastest run of each, in processor time.
BENCHMARK(BM_ControladorGrid)->Apply(qm::bench::repeated);
// Registered without arguments, so the names main looks up are the bare function names with no
// size behind them.
BENCHMARK(BM_SQLiteDirecto)->Apply(qm::bench::repeated);

// The first cell where the two grids differ, or "" when they hold the same texts.
std::string diferencia(const ui::Grid& a, const ui::Grid& b) {
    // Equal sizes are settled first, so that each index used below exists in both grids.
    if (a.Rows() != b.Rows() || a.Cols() != b.Cols()) return "the grids have different sizes";
    // Starts at row 0, so headings are compared too. The first mismatch ends the search, with a
    // message such as: row 3, column 1: "00000021Z" against "00000014Z".
    for (int32_t r = 0; r < a.Rows(); ++r)
        for (int32_t c = 0; c < a.Cols(); ++c)
            if (a.cell(r, c) != b.cell(r, c))
                return "row " + std::to_string(r) + ", column " + std::to_string(c) + ": \"" +
                    qm::codepage::toUtf8(Text(a.cell(r, c))) + "\" against \"" +
                    qm::codepage::toUtf8(Text(b.cell(r, c))) + "\"";
    if (a.RowSel() != b.RowSel()) return "the grids select different rows";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::run(argc, argv, [](qm::bench::Reporter& r) {
        // This runs only when some benchmark was selected, so the fixture is not built just to be
        // compared.
        Bench& b = bench();
        // Both grids hold what their way left only when both ran.
        if (!qm::bench::failed() && r.seconds("BM_ControladorGrid") && r.seconds("BM_SQLiteDirecto")) {
            const std::string d = diferencia(*b.grid, *b.gridDirecto);
            // A difference fails the run, and the test that follows then leaves out the ratio: a
            // time is not compared when the two ways did different work.
            qm::bench::expect(d.empty(), "the two grids differ: " + d);
        }
        if (!qm::bench::failed())
            r.ratio("CargarGrid of " + std::to_string(kFilas) +
                        " instances / a plain SQLite loop filling the same grid texts",
                    "BM_ControladorGrid", "BM_SQLiteDirecto");
        // Reached after failed checks as well, since those are recorded rather than thrown, so the
        // temporary folder is cleared in that case too.
        b.cerrar();
    });
}
