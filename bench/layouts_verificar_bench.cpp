// Verifying 100,000 records of a 300-character, 40-field layout with booFTO_Validar, against a
// plain loop doing the same slices and character tests, in one run. One record in a hundred has a
// fault; both sides must report the same entries. Prints the ratio of the two (target: within 5x)
// and fails when a box appears or a call answers otherwise than expected.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "layouts/procesador_ficheros.h"
#include "platform/platform.h"
#include "platform/system/files.h"
#include "platform/ui/desktop.h"

namespace {

using qm::Text;
using qm::TextView;
// Times record verification by the layout processor against a hand-written verifier, alternating
// the two within each pass so that both meet similar machine conditions. Setup loads a generated
// layout, builds a thousand distinct records through the processor, damages a few, and derives the
// plain verifier's field table from the loaded layout. Each pass runs both sides over the same
// records and compares how many failed and how many entries were reported. The ratios of the
// passes are then sorted for a minimum and a median, and failures reach the exit code through a
// global flag.
constexpr int kRegistros = 100000;
constexpr int kDistintos = 1000;  // records verified in turn
// Of the 1000 distinct records, 99, 199 and so on up to 999 are faulty, ten in all. They are gone
// through 100 times per pass, giving 1000 failures, which is kRegistros / kCadaFallo. That
// equality needs kDistintos to be a multiple of kCadaFallo, and kRegistros a multiple of
// kDistintos.
constexpr int kCadaFallo = 100;   // one record in a hundred has a fault
// Carries a failure found inside the benchmark to main, which turns it into the exit status.
bool gFallo = false;

// For setup failures, after which no time would mean anything. It is called from the constructor
// of Entorno, and std::exit does not unwind, so the half-built object is not destroyed.
[[noreturn]] void abortar(const char* que) {
    std::fprintf(stderr, "layouts_verificar_bench: %s\n", que);
    std::exit(1);
}

struct Campo {
    const wchar_t* tipo;
    int longitud;
};

// 40 fields: a type-defining text, then the other types in turn, every third one mandatory;
// 300 characters in all.
std::vector<Campo> disenoCampos() {
    const std::vector<Campo> ciclo = {{L"TXT", 10}, {L"NUM", 6},    {L"NUM+-", 7}, {L"DEC3+-", 9},
                                      {L"CENT", 6}, {L"CENT+-", 7}, {L"NE+", 4},   {L"NNE+-", 4}};
    std::vector<Campo> c{{L"TXT", 3}};
    int total = 3;
    for (int i = 0; i < 38; ++i) {
        Campo f = ciclo[static_cast<std::size_t>(i) % ciclo.size()];
        c.push_back(f);
        const Text t = f.tipo;
        // NE+ and NNE+- occupy more than their stated length because of their markers. The 38
        // cycled fields come to 285, so with the first 3 the last text gets 12.
        total += f.longitud + (t == L"NE+" ? 4 : t == L"NNE+-" ? 3 : 0);
    }
    c.push_back({L"TXT", 300 - total});
    return c;
}

// The value of field k in record i, as a host would give it.
Text valor(const Text& tipo, std::size_t k, int i) {
    // A fixed formula, so every run verifies the same records. It stays within 0 to 999: record 0,
    // field 4 gives 44 and the DEC3+- value "44.2".
    const int n = (i * 37 + static_cast<int>(k) * 11) % 1000;
    if (tipo == L"TXT") return L"Texto " + std::to_wstring(n);
    if (tipo == L"DEC3+-") return (n % 2 ? L"-" : L"") + std::to_wstring(n % 100) + L"." + std::to_wstring(n % 7);
    if (tipo == L"CENT") return std::to_wstring(n) + L".5";
    if (tipo == L"CENT+-") return L"-" + std::to_wstring(n % 1000) + L".25";
    // At most two digits, which fit the three places NNE+- has left after its sign.
    if (tipo == L"NUM+-" || tipo == L"NNE+-") return (n % 2 ? L"-" : L"+") + std::to_wstring(n % 100);
    return std::to_wstring(n % 1000);
}

// --- The plain loop: the same slices and tests written directly -----------------------------

enum class Clase { Txt, Num, Signo, Dec3, Cent, CentSigno };

// Positions are zero-based. ancho covers the field with its markers, l only the value between
// them. prefijo and sufijo are views, so the texts behind them must outlive this table.
struct Plano {
    Clase clase;
    std::size_t inicio, ancho, l;
    TextView prefijo, sufijo;
    Text nombre;
    bool obligatorio;
};

// True for an empty text, so a digits-only field missing from a short record gives no content
// error.
bool digitos(TextView s) {
    for (wchar_t c : s)
        if (c < L'0' || c > L'9') return false;
    return true;
}
// Unlike digitos, refuses an empty text, and also a sign with no digit after it.
bool conSigno(TextView s) { return s.size() > 1 && (s[0] == L'+' || s[0] == L'-') && digitos(s.substr(1)); }
bool decimal3(TextView s) {
    if (s.empty()) return true;
    // The size test must come first, since it makes the index s.size() - 4 valid. In "+0012.500"
    // that index is 5, the point, leaving "0012" and "500" to be tested. The shortest text
    // accepted is like "+.500".
    if (s.size() < 5 || (s[0] != L'+' && s[0] != L'-') || s[s.size() - 4] != L'.') return false;
    return digitos(s.substr(1, s.size() - 5)) && digitos(s.substr(s.size() - 3));
}

void planoVerificar(const std::vector<Plano>& campos, TextView r, std::vector<Text>& errores) {
    // The type is compared without its trailing blanks. A record of another type gets a single
    // entry and its fields are not looked at.
    TextView tipo = r.substr(0, 3);
    while (!tipo.empty() && tipo.back() == L' ') tipo.remove_suffix(1);
    if (tipo != L"BEN") {
        errores.emplace_back(L"El registro no pertenece a ninguno de los formatos posibles.");
        return;
    }
    for (const Plano& c : campos) {
        // substr throws when the start lies beyond the end, so a field outside a short record
        // becomes an empty view instead.
        const TextView t = c.inicio < r.size() ? r.substr(c.inicio, c.ancho) : TextView();
        // blanco says whether a blank separates the message from the field name. The position is
        // reported counting from 1.
        auto anotar = [&](const wchar_t* texto, bool blanco) {
            errores.push_back(texto + Text(blanco ? L" " : L"") + c.nombre + L" " + std::to_wstring(c.inicio + 1));
        };
        // Only a field the record does not reach counts as having no value; one filled with blanks
        // passes.
        if (c.obligatorio && t.empty()) errores.push_back(L"El campo " + c.nombre + L"es obligatorio. No tiene valor.");
        if (t.substr(0, c.prefijo.size()) != c.prefijo) anotar(L"El prefijo de campo no es correcto", true);
        // A piece no longer than the suffix is compared whole, which avoids a negative start. An
        // empty suffix matches any piece.
        if ((t.size() > c.sufijo.size() ? t.substr(t.size() - c.sufijo.size()) : t) != c.sufijo)
            anotar(L"El sufijo de campo no es correcto", true);
        // Skips the prefix and takes l characters, which leaves the suffix out: "*&-003#" with
        // prefix "*&" and l 4 gives "-003".
        const TextView v = t.size() > c.prefijo.size() ? t.substr(c.prefijo.size(), c.l) : TextView();
        switch (c.clase) {
            case Clase::Num:
                if (!digitos(v)) anotar(L"Contenido Alfanumerico en un Campo numérico", true);
                break;
            case Clase::Signo:
                if (!conSigno(v)) anotar(L"Contenido Erroneo en un Campo numérico con signo", false);
                break;
            case Clase::Dec3:
                if (!decimal3(v)) anotar(L"Contenido Erroneo en un Campo numérico con 3 decimales", false);
                break;
            case Clase::Cent:
                if (!digitos(v)) anotar(L"Contenido Alfanumerico en un Campo numérico con 2 decimales", true);
                break;
            case Clase::CentSigno:
                if (!conSigno(v)) anotar(L"Contenido Erroneo en un Campo numérico con signo y 2 decimales", true);
                break;
            case Clase::Txt: break;
        }
    }
}

// --- The run ----------------------------------------------------------------------------------

struct Entorno {
    qm::layouts::clsProcesadorFicheros p;
    std::shared_ptr<qm::ui::ScriptedDesktop> cajas = std::make_shared<qm::ui::ScriptedDesktop>();
    qm::ForwardingPlatform plataforma{qm::platform()};
    qm::PlatformInstallation instalada{plataforma};
    std::vector<Text> registros;
    std::vector<Plano> planos;

    Entorno() {
        // Comes before the layout is loaded, so that a box shown during setup is recorded and
        // found by the check at the end.
        plataforma.setDesktop(cajas);
        const std::vector<Campo> campos = disenoCampos();
        std::vector<Text> lineas;
        for (std::size_t i = 0; i < campos.size(); ++i) {
            // Every line has nine columns, the last one saying whether the field is mandatory:
            // field 1 gives "BEN|1|C1|TXT|10||||N", field 3 ends in "S".
            lineas.push_back(L"BEN|" + (i == 0 ? Text(L"-") : std::to_wstring(i)) + L"|C" + std::to_wstring(i) + L"|" +
                             campos[i].tipo + L"|" + std::to_wstring(campos[i].longitud) + L"|" +
                             (i == 0 ? L"BEN|S" : L"|") + L"||" + (i % 3 == 0 ? L"S" : L"N"));
        }
        const Text fichero = qm::sys::joinPath(qm::sys::tempDirectory(), L"qm47_bench_verificar.txt");
        qm::sys::writeTextFile(fichero, lineas);
        if (!p.booFormatos_Cargar(fichero)) abortar("the layout did not load");
        const qm::layouts::ClsFormato* f = p.formato(L"BEN");
        if (f->lnglongitud() != 300 || f->colCamposFormato().Count() != 40) abortar("the layout is not 300 x 40");

        for (int i = 0; i < kDistintos; ++i) {
            auto mac = qm::Collection::create();
            for (std::size_t k = 1; k < campos.size(); ++k)
                mac->add(qm::Variant(valor(campos[k].tipo, k, i)), L"K_" + std::to_wstring(k));
            Text r = p.strMAC_FTO(L"BEN", mac);
            if (r.size() != 300) abortar("a record did not build");
            // A fault in a numeric field: a letter in C2 (NUM, positions 14-19).
            if (i % kCadaFallo == kCadaFallo - 1) r[15] = L'x';
            registros.push_back(std::move(r));
        }
        // Positions, widths and markers are read from the loaded layout, not computed again, so
        // both verifiers work on the same slices.
        for (const qm::Variant& v : f->colCamposFormato()) {
            const auto& c = static_cast<const qm::layouts::ClsCampo&>(qm::layouts::objeto(v));
            const qm::layouts::TipoCampo* t = qm::layouts::buscarTipo(c.strTipoCampo());
            using qm::layouts::ClaseFormato;
            const Clase clase = t->clase == ClaseFormato::Txt ? Clase::Txt
                : t->clase == ClaseFormato::Num               ? Clase::Num
                : t->clase == ClaseFormato::NumSigno          ? Clase::Signo
                : t->clase == ClaseFormato::Dec3              ? Clase::Dec3
                : t->clase == ClaseFormato::Cent              ? Clase::Cent
                                                              : Clase::CentSigno;
            // The layout counts positions from 1 and the slices from 0, hence the subtraction.
            planos.push_back({clase, static_cast<std::size_t>(c.lngPosicionInicial(0) - 1),
                              static_cast<std::size_t>(c.lngLongRealCampo()),
                              static_cast<std::size_t>(c.intLongCampo()), t->prefijo, t->sufijo, c.strNombreCampo(),
                              c.booObligatorio()});
        }
        if (!cajas->boxes().empty()) abortar("a box appeared while setting up");
    }
};

void BM_Verificar_FTO_Validar_frente_a_bucle_plano(benchmark::State& state) {
    // Built before the timed loop starts, so setup is not part of the figures.
    static Entorno e;
    auto errores = qm::Collection::create();
    std::vector<Text> planoErrores;
    std::vector<double> ratios;
    double proyectoMs = 0, planoMs = 0;
    for (auto _ : state) {
        using Reloj = std::chrono::steady_clock;
        int falsos = 0, entradas = 0;
        const auto t0 = Reloj::now();
        for (int i = 0; i < kRegistros; ++i) {
            if (!e.p.booFTO_Validar(e.registros[static_cast<std::size_t>(i % kDistintos)], errores)) ++falsos;
            // The collection is reused, so it is emptied after counting; otherwise entries could
            // be counted again with the next failing record.
            if (!errores->empty()) {
                entradas += errores->Count();
                errores->clear();
            }
        }
        const auto t1 = Reloj::now();
        int planoFalsos = 0, planoEntradas = 0;
        for (int i = 0; i < kRegistros; ++i) {
            planoVerificar(e.planos, e.registros[static_cast<std::size_t>(i % kDistintos)], planoErrores);
            if (!planoErrores.empty()) {
                ++planoFalsos;
                planoEntradas += static_cast<int>(planoErrores.size());
                planoErrores.clear();
            }
        }
        const auto t2 = Reloj::now();
        // Three counts must agree: failed records with the expected 1000, failed records between
        // the sides, and total entries between the sides.
        if (falsos != kRegistros / kCadaFallo || planoFalsos != falsos || planoEntradas != entradas) {
            state.SkipWithError("the verification and the plain loop found different faults");
            gFallo = true;
            return;
        }
        const double a = std::chrono::duration<double, std::milli>(t1 - t0).count();
        const double b = std::chrono::duration<double, std::milli>(t2 - t1).count();
        proyectoMs += a;
        planoMs += b;
        ratios.push_back(a / b);
    }
    if (!e.cajas->boxes().empty()) {
        state.SkipWithError("a box appeared during the loop");
        gFallo = true;
        return;
    }
    std::sort(ratios.begin(), ratios.end());
    // With seven passes the median is the fourth ratio. Both values need at least one completed
    // pass.
    const double minimo = ratios.front(), mediana = ratios[ratios.size() / 2];
    const auto n = static_cast<double>(state.iterations());
    // The library's own time covers both sides together, so the mean milliseconds per pass of each
    // side are given as counters.
    state.counters["booFTO_Validar_ms"] = proyectoMs / n;
    state.counters["plano_ms"] = planoMs / n;
    state.counters["ratio_min"] = minimo;
    state.counters["ratio_mediana"] = mediana;
    // The target is judged on the median and only changes the printed line, not the exit status.
    std::printf("booFTO_Validar / plain loop over %d records: %.2fx min, %.2fx median (target within 5x)%s\n",
                kRegistros, minimo, mediana, mediana <= 5.0 ? "" : "  ** OVER TARGET **");
}

BENCHMARK(BM_Verificar_FTO_Validar_frente_a_bucle_plano)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gFallo ? 1 : 0;
}
