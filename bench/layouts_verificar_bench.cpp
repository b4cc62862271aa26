// Verifying 100,000 records of a 300-character, 40-field layout with booFTO_Validar, against a
// plain loop doing the same slices and character tests, in one run. One record in a hundred has a
// fault; both sides must report the same entries. Prints the ratio of the two (target: within 5x)
// and fails when a box appears, a call answers otherwise than expected or the two find different
// faults.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "layouts/procesador_ficheros.h"
#include "platform/platform.h"
#include "platform/system/files.h"
#include "platform/ui/desktop.h"

namespace {

using qm::Text;
using qm::TextView;
constexpr int kRegistros = 100000;
// Must be a multiple of kCadaFallo and divide kRegistros: these 1000 records hold 10 faulty ones
// and are gone through 100 times, which gives the 1000 refusals expected below.
constexpr int kDistintos = 1000;  // records verified in turn
constexpr int kCadaFallo = 100;   // one record in a hundred has a fault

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
        total += f.longitud + (t == L"NE+" ? 4 : t == L"NNE+-" ? 3 : 0);
    }
    // The fields so far take 288 characters with their marks, which leaves 12 here.
    c.push_back({L"TXT", 300 - total});
    return c;
}

// The value of field k in record i, as a host would give it.
Text valor(const Text& tipo, std::size_t k, int i) {
    // Plain arithmetic from i and k, so each run verifies the same records. n stays within 0 to
    // 999: record 0, field 4 gives 44 and, being DEC3+-, the value 44.2.
    const int n = (i * 37 + static_cast<int>(k) * 11) % 1000;
    if (tipo == L"TXT") return L"Texto " + std::to_wstring(n);
    if (tipo == L"DEC3+-") return (n % 2 ? L"-" : L"") + std::to_wstring(n % 100) + L"." + std::to_wstring(n % 7);
    if (tipo == L"CENT") return std::to_wstring(n) + L".5";
    if (tipo == L"CENT+-") return L"-" + std::to_wstring(n % 1000) + L".25";
    // Two digits at most, because an NNE+- of 4 has to hold the sign as well.
    if (tipo == L"NUM+-" || tipo == L"NNE+-") return (n % 2 ? L"-" : L"+") + std::to_wstring(n % 100);
    return std::to_wstring(n % 1000);
}

// --- The plain loop: the same slices and tests written directly -----------------------------

enum class Clase { Txt, Num, Signo, Dec3, Cent, CentSigno };

// One field as the plain loop checks it. inicio counts from 0, ancho is the width with the marks
// and l the length of the value between them. prefijo and sufijo are views, so the texts they
// point to must outlive this.
struct Plano {
    Clase clase;
    std::size_t inicio, ancho, l;
    TextView prefijo, sufijo;
    Text nombre;
    bool obligatorio;
};

// An empty text passes, so a Num or Cent field beyond the end of a short record gets no entry for
// its content.
bool digitos(TextView s) {
    for (wchar_t c : s)
        if (c < L'0' || c > L'9') return false;
    return true;
}
// Unlike digitos, this refuses an empty text, and a lone sign too.
bool conSigno(TextView s) { return s.size() > 1 && (s[0] == L'+' || s[0] == L'-') && digitos(s.substr(1)); }
bool decimal3(TextView s) {
    if (s.empty()) return true;
    // Five characters are the least that hold a sign, the point and three decimals. The size is
    // tested first because s.size() - 4 would wrap on a shorter text.
    if (s.size() < 5 || (s[0] != L'+' && s[0] != L'-') || s[s.size() - 4] != L'.') return false;
    // In +0012.500 these are 0012 and 500. With exactly five characters the first part is empty
    // and passes.
    return digitos(s.substr(1, s.size() - 5)) && digitos(s.substr(s.size() - 3));
}

// Adds its entries to errores without emptying it, which is left to the caller. A record of
// another type gets a single entry and no field tests.
void planoVerificar(const std::vector<Plano>& campos, TextView r, std::vector<Text>& errores) {
    TextView tipo = r.substr(0, 3);
    while (!tipo.empty() && tipo.back() == L' ') tipo.remove_suffix(1);
    if (tipo != L"BEN") {
        errores.emplace_back(L"El registro no pertenece a ninguno de los formatos posibles.");
        return;
    }
    for (const Plano& c : campos) {
        // substr throws when it starts beyond the end, so a field that a short record does not
        // reach is taken as empty.
        const TextView t = c.inicio < r.size() ? r.substr(c.inicio, c.ancho) : TextView();
        // Positions are reported from 1: the field C2 starts at index 13 and is reported at 14.
        // blanco says whether a blank goes between the message and the field's name.
        auto anotar = [&](const wchar_t* texto, bool blanco) {
            errores.push_back(texto + Text(blanco ? L" " : L"") + c.nombre + L" " + std::to_wstring(c.inicio + 1));
        };
        // Empty means that the record ends before the field; a field filled with blanks has
        // characters and is not reported here.
        if (c.obligatorio && t.empty()) errores.push_back(L"El campo " + c.nombre + L"es obligatorio. No tiene valor.");
        if (t.substr(0, c.prefijo.size()) != c.prefijo) anotar(L"El prefijo de campo no es correcto", true);
        // A slice no longer than the suffix is compared whole, which also avoids a negative start.
        // Types without a suffix compare two empty texts and pass.
        if ((t.size() > c.sufijo.size() ? t.substr(t.size() - c.sufijo.size()) : t) != c.sufijo)
            anotar(L"El sufijo de campo no es correcto", true);
        // Skips the prefix and takes at most l characters, so the suffix stays out of the content
        // tests.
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
    qm::bench::Guard guardia;
    std::vector<Text> registros;
    std::vector<Plano> planos;
    // What each way found in its last run: the records refused and the entries reported.
    struct Hallado {
        // -1 cannot be a real count, so it marks a way that has not run yet.
        int falsos = -1, entradas = -1;
    } proyecto, plano;

    Entorno() {
        const std::vector<Campo> campos = disenoCampos();
        std::vector<Text> lineas;
        for (std::size_t i = 0; i < campos.size(); ++i) {
            // Field 1 gives BEN|1|C1|TXT|10||||N and field 3 gives BEN|3|C3|NUM+-|7||||S. Fields
            // whose number divides by 3 get the S, the type-defining one included.
            lineas.push_back(L"BEN|" + (i == 0 ? Text(L"-") : std::to_wstring(i)) + L"|C" + std::to_wstring(i) + L"|" +
                             campos[i].tipo + L"|" + std::to_wstring(campos[i].longitud) + L"|" +
                             (i == 0 ? L"BEN|S" : L"|") + L"||" + (i % 3 == 0 ? L"S" : L"N"));
        }
        const Text fichero = qm::sys::joinPath(qm::sys::tempDirectory(), L"qm47_bench_verificar.txt");
        qm::sys::writeTextFile(fichero, lineas);
        // Leaving here keeps registros and planos empty, so the benchmarks must check the state
        // before they index registros.
        if (!qm::bench::expect(p.booFormatos_Cargar(fichero), "the layout did not load")) return;
        const qm::layouts::ClsFormato* f = p.formato(L"BEN");
        if (!qm::bench::expect(f && f->lnglongitud() == 300 && f->colCamposFormato().Count() == 40,
                               "the layout is not 300 x 40"))
            return;

        for (int i = 0; i < kDistintos; ++i) {
            auto mac = qm::Collection::create();
            for (std::size_t k = 1; k < campos.size(); ++k)
                mac->add(qm::Variant(valor(campos[k].tipo, k, i)), L"K_" + std::to_wstring(k));
            Text r = p.strMAC_FTO(L"BEN", mac);
            // Also makes sure that index 15, written below, lies inside the record.
            if (!qm::bench::expect(r.size() == 300, "a record did not build")) return;
            // A fault in a numeric field: a letter in C2 (NUM, positions 14-19).
            if (i % kCadaFallo == kCadaFallo - 1) r[15] = L'x';
            // The faulty ones are records 99, 199 and so on up to 999. In record 99 the field C2
            // changes from 000685 to 00x685.
            registros.push_back(std::move(r));
        }
        // Read from the loaded layout and not from campos, so both sides check the same positions,
        // widths and marks. The type-defining field is among them.
        for (const qm::Variant& v : f->colCamposFormato()) {
            const auto& c = static_cast<const qm::layouts::ClsCampo&>(qm::layouts::objeto(v));
            const qm::layouts::TipoCampo* t = qm::layouts::buscarTipo(c.strTipoCampo());
            using qm::layouts::ClaseFormato;
            // NE+ and NNE+- have no class of their own in Clase: their marks are checked through
            // prefijo and sufijo, their content by the class chosen here.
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
    }
};

Entorno& entorno() {
    static Entorno e;
    return e;
}

void BM_FTO_Validar(benchmark::State& state) {
    Entorno& e = entorno();
    if (!qm::bench::check(state)) return;
    auto errores = qm::Collection::create();
    for (auto _ : state) {
        int falsos = 0, entradas = 0;
        for (int i = 0; i < kRegistros; ++i) {
            if (!e.p.booFTO_Validar(e.registros[static_cast<std::size_t>(i % kDistintos)], errores)) ++falsos;
            // Emptied after each record with entries, so that the next Count covers one record
            // only.
            if (!errores->empty()) {
                entradas += errores->Count();
                errores->clear();
            }
        }
        // Each pass goes over the same records, so keeping the last pass is enough for the
        // comparison in main.
        e.proyecto = {falsos, entradas};
    }
    qm::bench::expect(e.proyecto.falsos == kRegistros / kCadaFallo,
                      "booFTO_Validar refused " + std::to_string(e.proyecto.falsos) + " records, not " +
                          std::to_string(kRegistros / kCadaFallo));
    qm::bench::check(state);
}

void BM_BuclePlano(benchmark::State& state) {
    Entorno& e = entorno();
    if (!qm::bench::check(state)) return;
    std::vector<Text> planoErrores;
    for (auto _ : state) {
        int planoFalsos = 0, planoEntradas = 0;
        for (int i = 0; i < kRegistros; ++i) {
            planoVerificar(e.planos, e.registros[static_cast<std::size_t>(i % kDistintos)], planoErrores);
            if (!planoErrores.empty()) {
                ++planoFalsos;
                planoEntradas += static_cast<int>(planoErrores.size());
                planoErrores.clear();
            }
        }
        e.plano = {planoFalsos, planoEntradas};
    }
    qm::bench::check(state);
}

// Repetitions comes after Apply, so 7 replaces a number of repetitions set by repeated.
BENCHMARK(BM_FTO_Validar)->Apply(qm::bench::repeated)->Repetitions(7);
BENCHMARK(BM_BuclePlano)->Apply(qm::bench::repeated)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::run(argc, argv, [](qm::bench::Reporter& r) {
        const Entorno& e = entorno();
        // Compared only when both have a time; if one was left out of the run, its counts would
        // still be -1. The numbers of refusals and entries are compared, not the texts.
        if (r.seconds("BM_FTO_Validar") && r.seconds("BM_BuclePlano"))
            qm::bench::expect(e.proyecto.falsos == e.plano.falsos && e.proyecto.entradas == e.plano.entradas,
                              "the verification and the plain loop found different faults");
        r.ratio("booFTO_Validar / plain loop over " + std::to_string(kRegistros) + " records", "BM_FTO_Validar",
                "BM_BuclePlano", qm::bench::Target{5.0});
    });
}
