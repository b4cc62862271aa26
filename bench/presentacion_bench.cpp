// 100,000 declarations of 25 columns, two of them amounts, loaded by the presentation manager's
// booCargarDeclaraciones (the list statement with its ordering, the keyed rows, the amounts put
// in screen form in their place) and shown in the grid of a shown selection window (CargarGrid),
// against a plain sqlite3_step loop that runs the same statement, turns every value into a text,
// the amounts into the same screen form, and keeps the texts in one vector, in the same run.
// The run prints the ratio and fails when a message box appears, a call fails, the grid shows
// other texts than the plain loop read, or the ratio is over its target.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "outputs/f_seleccion.h"
#include "outputs/ges_presentacion.h"
#include "outputs/grid_helpers.h"
#include "platform/dao/dao.h"
#include "platform/platform.h"
#include "platform/system/codepage.h"
#include "platform/ui/desktop.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"

namespace {

using qm::Text;
namespace ui = qm::ui;

// Generates the SQL for two scratch databases, one with the screen definitions and one with the
// data, and times two ways of turning that data into display texts. A single static Bench, built
// on the first call of bench(), holds the databases, the manager, the window and its grid, and
// both benchmarks work on it. The manager supplies the list statement that the SQLite loop runs,
// so both ways ask for the same rows in the same order. One way leaves its last result in the grid
// and the other in leidos, and main compares the two once the benchmarks have run.
constexpr int kFilas = 100000;
constexpr int kColumnas = 25;
// The two amount columns (0-based), shown in screen form.
constexpr int kImporteA = 6, kImporteB = 14;
constexpr double kTargetRatio = 6.0;

// The table names start with the text that Bench gives to strNombre, so the two change together.
// BENCH_COMBOS is created but gets no rows.
std::string definicionesSql() {
    std::string sql =
        "CREATE TABLE BENCH_CAMPOS (ORDEN INTEGER, CAMPO TEXT, TIPO TEXT, LONGITUD INTEGER, ALINEACION TEXT, "
        "DES_CAS TEXT, DES_EUS TEXT, VISIBLE TEXT, ORDENABLE TEXT, ORDEN_INICIAL INTEGER, CAMPO_TABLA_CAS TEXT, "
        "CAMPO_TABLA_EUS TEXT, TIT_CAS TEXT, TIT_EUS TEXT, FORMATEO TEXT);\n"
        "CREATE TABLE BENCH_COMBOS (ORDEN INTEGER, NOMBRE TEXT, DES_CAS TEXT, DES_EUS TEXT, CAMPO_CODIGO TEXT, "
        "CAMPO_DESCRIPCION TEXT, OPCION_TODOS TEXT, ANCHURA INTEGER);\n"
        "CREATE TABLE BENCH_MENSAJES (CODIGO TEXT, DES_CAS TEXT, DES_EUS TEXT);\n";
    for (int c = 1; c <= kColumnas; ++c) {
        const std::string n = (c < 10 ? "C0" : "C") + std::to_string(c);
        // c counts from 1 and the amount constants from 0, so c = 7 and c = 15 are the amounts,
        // named C07 and C15.
        const bool importe = c - 1 == kImporteA || c - 1 == kImporteB;
        // ORDEN_INICIAL is 1 for C02 alone. Its generated values differ in every row, so an
        // ordering on it leaves no ties.
        sql += "INSERT INTO BENCH_CAMPOS VALUES (" + std::to_string(c) + ", '" + n + "', '" +
            (importe ? "CUR" : "STR") + "', 12, '" + (importe ? "D" : "I") + "', 'Campo " + n + "', 'Eremua " + n +
            "', 'S', 'S', " + (c == 2 ? "1" : "0") + ", NULL, NULL, 'Título " + n + "', 'Izenburua " + n + "', " +
            (importe ? "'IMPORTE'" : "NULL") + ");\n";
    }
    for (const char* codigo :
         {"M_ORDENAR", "M_IMPRIMIR", "M_INTERNET", "M_FORMA_PAGO", "M_SALIR", "M_SEL_TODAS", "M_LISTA",
          "M_IMPRIMIR_LISTA", "M_SELECCIONAR_TODAS", "(TODOS)", "M_IMPRESO_TITULO", "M_IMPRESO_NUMERO"})
        sql += std::string("INSERT INTO BENCH_MENSAJES VALUES ('") + codigo + "', 'Texto', 'Testua');\n";
    return sql;
}

std::string declaracionesSql() {
    std::string sql = "CREATE TABLE DECLARACIONES (";
    for (int c = 1; c <= kColumnas; ++c)
        sql += std::string(c > 1 ? ", " : "") + (c < 10 ? "C0" : "C") + std::to_string(c) + " " +
            (c - 1 == kImporteA || c - 1 == kImporteB ? "REAL"
                 : c % 4 == 1                         ? "INTEGER"
                                                      : "TEXT COLLATE NOCASE");
    // The WHERE tests the previous I: 99999 still yields 100000, and 100000 yields nothing more,
    // which gives exactly kFilas rows.
    sql += ");\nWITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " + std::to_string(kFilas) +
        ")\nINSERT INTO DECLARACIONES SELECT ";
    // The values are computed from I, so every run loads the same data. For I = 1 the second
    // column is 00000037Z, the first amount (7919 - 5000000) / 100.0 = -49920.81 and the second
    // 1047.29. Every tenth row has a zero second amount, which brings in the empty screen form.
    for (int c = 1; c <= kColumnas; ++c) {
        std::string e;
        if (c == 1)
            e = "2000 + I % 25";
        else if (c == 2)
            e = "printf('%08dZ', I * 37 % 100000000)";
        else if (c == 3)
            e = "'Etxeberria Goñi ' || (I % 997) || ', Iñaki ' || I";
        else if (c - 1 == kImporteA)
            e = "(I * 7919 % 20000000 - 5000000) / 100.0";
        else if (c - 1 == kImporteB)
            e = "CASE WHEN I % 10 = 0 THEN 0 ELSE (I * 104729 % 9000000) / 100.0 END";
        else if (c % 4 == 1)
            e = "I % " + std::to_string(97 + c);
        else
            e = "'Dato " + std::to_string(c) + " de ' || (I % " + std::to_string(1000 + c) + ")";
        sql += (c > 1 ? ", " : "") + e;
    }
    return sql + " FROM N;\n";
}

// An amount as the engine writes it ("-1234.5") in screen form: halves away from zero at two
// decimals, "." between thousands, "," before the decimals, "" for zero.
Text importePantalla(std::string_view s) {
    // The sign is taken off first, so the rounding below works on the magnitude and halves move
    // away from zero on both sides.
    bool negativo = !s.empty() && s.front() == '-';
    if (negativo) s.remove_prefix(1);
    // Without a "." punto is npos: substr(0, npos) takes the whole text and the decimals are
    // empty.
    std::size_t punto = s.find('.');
    std::string_view enteros = s.substr(0, punto), decimales = punto == s.npos ? "" : s.substr(punto + 1);
    int64_t centimos = 0;
    // Takes plain digits, with no handling of an exponent. The generated amounts are hundredths
    // between -50000.00 and 149999.99, which SQLite writes without one.
    for (char d : enteros) centimos = centimos * 10 + (d - '0');
    // Missing decimals count as 0 and the third one rounds: "49920.81" gives 4992081, "1234.5"
    // gives 123450 and "0.125" gives 13.
    centimos = centimos * 100 + (decimales.size() > 0 ? decimales[0] - '0' : 0) * 10 +
        (decimales.size() > 1 ? decimales[1] - '0' : 0) + (decimales.size() > 2 && decimales[2] >= '5');
    // Tested after the rounding, so "0.0", an empty text from a NULL and "-0.004" all become "",
    // with no stray sign.
    if (centimos == 0) return Text();
    std::string cifras = std::to_string(centimos / 100), agrupadas;
    for (std::size_t i = 0; i < cifras.size(); ++i) {
        // A separator goes before a digit when the digits left are a multiple of three: "49920"
        // gets it at i = 2 and becomes "49.920". The i > 0 test keeps "123" from starting with
        // one.
        if (i > 0 && (cifras.size() - i) % 3 == 0) agrupadas += '.';
        agrupadas += cifras[i];
    }
    // Room for two digits and the terminator. The zero padding keeps 5 hundredths as "05".
    char resto[4];
    std::snprintf(resto, sizeof resto, "%02d", static_cast<int>(centimos % 100));
    return qm::codepage::fromUtf8((negativo ? "-" : "") + agrupadas + "," + resto);
}

struct Bench {
    // Declared first, so it is built before the manager and the window and destroyed after them.
    qm::bench::Guard guard;
    std::string carpeta;
    qm::outputs::GestorRef gestor;
    std::shared_ptr<qm::outputs::F_SELECCION> ventana;
    // Borrowed from the window and not owned, so it is usable only while ventana keeps the
    // control.
    ui::Grid* grid = nullptr;
    std::string sql;           // the list statement, for the plain loop
    std::vector<Text> leidos;  // what the plain loop read, row by row

    Bench() {
        // mkdtemp writes the final name over the six X in place, so it needs the string's own
        // writable buffer.
        carpeta = std::string(P_tmpdir) + "/qm47_bench_presentacion_XXXXXX";
        if (!::mkdtemp(carpeta.data())) throw std::runtime_error("no scratch folder");
        const Text base = qm::codepage::fromUtf8(carpeta);
        qm::dao::createDatabaseFromSql(definicionesSql(), base + L"/definiciones.mdb");
        qm::dao::createDatabaseFromSql(declaracionesSql(), base + L"/declaraciones.mdb");
        gestor = std::make_shared<qm::outputs::clsGesPresentacion>();
        gestor->strNombre = L"BENCH";
        gestor->strBD = base + L"/declaraciones.mdb";
        gestor->strConsulta = L"DECLARACIONES";
        gestor->strFicConfiguracion = base + L"/QM47_Outputs.INI";
        qm::bench::expect(gestor->booCargarConfiguracion(base + L"/definiciones.mdb"), "booCargarConfiguracion failed");
        // Asked for after the configuration is loaded, and run unchanged by the plain loop, so
        // that the cells can be compared by position.
        sql = qm::codepage::toUtf8(gestor->strSQL_SELECT());
        // The selection window, shown: its load fills the grid a first time.
        ventana = ui::createForm<qm::outputs::F_SELECCION>();
        // Must be set before Show, since the load that Show sets off already fills the grid from
        // this manager.
        ventana->objGesPresentacion = gestor;
        ventana->Show(0);
        grid = ventana->controlAs<ui::Grid>(L"grdPresentacion").get();
        // Space for 2,500,000 texts. clear() keeps the capacity, so no pass of the plain loop pays
        // for growing the vector.
        leidos.reserve(static_cast<std::size_t>(kFilas) * kColumnas);
    }
    ~Bench() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(carpeta, ec);
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

void BM_DeclaracionesEnLaSeleccion(benchmark::State& state) {
    Bench& b = bench();
    if (!qm::bench::check(state)) return;
    for (auto _ : state) {
        if (!b.gestor->booCargarDeclaraciones()) {
            qm::bench::fail("booCargarDeclaraciones failed");
            qm::bench::check(state);
            return;
        }
        // Fetched again in every pass, after the load, so the grid is filled from the rows just
        // read.
        qm::CollectionRef declaraciones = b.gestor->colDeclaraciones;
        qm::outputs::CargarGrid(*b.grid, declaraciones);
        // The extra row is the one above the data: declaration f stands in grid row f + 1.
        qm::bench::expect(b.grid->Rows() == kFilas + 1, "the grid does not show every declaration");
        if (!qm::bench::check(state)) return;
    }
    state.SetItemsProcessed(state.iterations() * kFilas);
}

void BM_BucleSqlite(benchmark::State& state) {
    Bench& b = bench();
    if (!qm::bench::check(state)) return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((b.carpeta + "/declaraciones.mdb").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        qm::bench::fail(std::string("sqlite3_open_v2: ") + sqlite3_errmsg(db));
        // SQLite can hand back a handle even when the open fails, so it is closed here too, after
        // its message has been read.
        sqlite3_close(db);
        qm::bench::check(state);
        return;
    }
    // Collations belong to a connection and must be there before a statement using them is
    // prepared. A different text order here would shift the rows and break the comparison with the
    // grid.
    qm::dao::registerCollations(db);
    for (auto _ : state) {
        // Emptied per pass, so that leidos ends up with the rows of the last pass alone.
        b.leidos.clear();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, b.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            qm::bench::fail(std::string("sqlite3_prepare_v2: ") + sqlite3_errmsg(db));
            qm::bench::check(state);
            // Leaves by break and not by return, so that the connection is closed below.
            break;
        }
        // Stops at any result other than a row, an error included; the count check after the loop
        // catches a read cut short.
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < kColumnas; ++c) {
                // The text is asked for before its length, because sqlite3_column_bytes then gives
                // the size of that converted text. The pointer lasts until the next step, so the
                // value is turned into a Text at once.
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                std::string_view v = t ? std::string_view(t, sqlite3_column_bytes(st, c)) : std::string_view();
                b.leidos.push_back(c == kImporteA || c == kImporteB ? importePantalla(v) : qm::codepage::fromUtf8(v));
            }
        // Finalized in every pass, since sqlite3_close refuses to close a connection that still
        // has open statements.
        sqlite3_finalize(st);
        qm::bench::expect(b.leidos.size() == static_cast<std::size_t>(kFilas) * kColumnas,
                          "the loop did not read every row");
        if (!qm::bench::check(state)) break;
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kFilas);
}

BENCHMARK(BM_DeclaracionesEnLaSeleccion)->Apply(qm::bench::repeated);
BENCHMARK(BM_BucleSqlite)->Apply(qm::bench::repeated);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::run(argc, argv, [](qm::bench::Reporter& r) {
        Bench& b = bench();
        // If the plain loop did not run, leidos is empty and the indexing below would go past its
        // end.
        if (!qm::bench::failed() && r.seconds("BM_DeclaracionesEnLaSeleccion") && r.seconds("BM_BucleSqlite")) {
            // The grid shows, cell by cell, what the plain loop read.
            std::size_t distintas = 0;
            // Row 2, column 6 of the data is cell (3, 6) of the grid and element 2 * 25 + 6 = 56
            // of leidos.
            for (int f = 0; f < kFilas; ++f)
                for (int c = 0; c < kColumnas; ++c)
                    if (b.grid->cell(f + 1, c) != b.leidos[static_cast<std::size_t>(f) * kColumnas + c]) ++distintas;
            qm::bench::expect(distintas == 0,
                              std::to_string(distintas) + " cells of the grid differ from what the plain loop read");
        }
        r.ratio(
            "100,000 declarations loaded and shown in the selection grid / plain SQLite loop into a vector of "
            "texts",
            "BM_DeclaracionesEnLaSeleccion", "BM_BucleSqlite", qm::bench::Target{kTargetRatio, true});
        // Comes after the comparison, which still reads the grid, and while the static Bench is
        // alive.
        b.ventana->Unload();
    });
}
