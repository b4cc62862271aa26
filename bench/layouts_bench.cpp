// Generating 100,000 records of a 300-character, 40-field layout with strMAC_FTO and taking
// them apart again with booFTO_MAC, against plain loops that format the same values into the
// same record and slice it into a vector of texts. Prints the ratio of the two; a box, a record
// of another length or a plain record unlike the project's fails the run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "layouts/procesador_ficheros.h"
#include "platform/platform.h"
#include "platform/system/files.h"
#include "platform/ui/desktop.h"

namespace {

using qm::Text;
constexpr int kRegistros = 100000;

// One field of the layout with the value it gets. longitud counts the value alone: the marks
// around NE and NNE values come on top, so an NE+ of 4 takes 8 characters of the record.
struct Campo {
    const wchar_t* tipo;
    int longitud;
    Text valor;
};

// 40 fields: a type-defining text, then the other types in turn; 300 characters in all.
std::vector<Campo> disenoCampos() {
    const std::vector<Campo> ciclo = {
        {L"TXT", 10, L"Muñoz Ibáñez"}, {L"NUM", 6, L"1234"},    {L"NUM+-", 7, L"-56"}, {L"DEC3+-", 9, L"12.5"},
        {L"CENT", 6, L"12.34"},        {L"CENT+-", 7, L"-9.5"}, {L"NE+", 4, L"77"},    {L"NNE+-", 4, L"-3"},
    };
    std::vector<Campo> c;
    c.push_back({L"TXT", 3, L"BEN"});
    int total = 3;
    // Four full turns of the eight types take 60 characters each and the six fields after them 45,
    // so total ends at 3 + 240 + 45 = 288.
    for (int i = 0; i < 38; ++i) {
        Campo f = ciclo[static_cast<std::size_t>(i) % ciclo.size()];
        c.push_back(f);
        // Copied into a Text so that the comparisons below go by content; tipo is a pointer, and
        // == on it would compare addresses.
        const Text t = f.tipo;
        total += f.longitud + (t == L"NE+" || t == L"NNE+" ? 4 : t == L"NE+-" || t == L"NNE+-" ? 3 : 0);
    }
    // Takes what is left of the record, here 300 - 288 = 12 characters, so ciclo can change only
    // while total stays below 300.
    c.push_back({L"TXT", 300 - total, L"fin"});
    return c;
}

struct Entorno {
    qm::layouts::clsProcesadorFicheros p;
    std::vector<Campo> campos = disenoCampos();
    qm::CollectionRef mac = qm::Collection::create();
    qm::bench::Guard guardia;

    Entorno() {
        std::vector<Text> lineas;
        for (std::size_t i = 0; i < campos.size(); ++i) {
            Text contador = i == 0 ? L"-" : std::to_wstring(i);
            // Field 0 gives BEN|-|C0|TXT|3|BEN|S and field 1 gives BEN|1|C1|TXT|10||, so only the
            // type-defining field carries a literal and a dash for its counter.
            lineas.push_back(L"BEN|" + contador + L"|C" + std::to_wstring(i) + L"|" + campos[i].tipo + L"|" +
                             std::to_wstring(campos[i].longitud) + L"|" + (i == 0 ? L"BEN|S" : L"|"));
            // The keys run from K_1 to K_39, each with the counter written in its field's line.
            // Field 0 gets no value, its text being fixed in the layout.
            if (i > 0) mac->add(qm::Variant(campos[i].valor), L"K_" + std::to_wstring(i));
        }
        const Text fichero = qm::sys::joinPath(qm::sys::tempDirectory(), L"qm47_bench_layouts.txt");
        qm::sys::writeTextFile(fichero, lineas);
        qm::bench::expect(p.booFormatos_Cargar(fichero) && p.formato(L"BEN")->lnglongitud() == 300,
                          "the layout did not load as written");
    }
};

Entorno& entorno() {
    // Built on the first call and shared afterwards, so the layout is written and loaded once. The
    // benchmarks call this ahead of their loops, which keeps the loading out of the measured time.
    static Entorno e;
    return e;
}

void BM_Procesador_MAC_FTO_y_FTO_MAC(benchmark::State& state) {
    Entorno& e = entorno();
    if (!qm::bench::check(state)) return;
    // One collection serves all the calls. The total below relies on it holding just the current
    // record's 39 values after each booFTO_MAC.
    auto datos = qm::Collection::create();
    for (auto _ : state) {
        std::size_t total = 0;
        for (int i = 0; i < kRegistros; ++i) {
            Text registro = e.p.strMAC_FTO(L"BEN", e.mac);
            Text formato;
            e.p.booFTO_MAC(registro, datos, formato);
            total += registro.size() + static_cast<std::size_t>(datos->Count());
        }
        // A record adds 300 characters and 39 values, one for each field after the type-defining
        // one.
        qm::bench::expect(total == static_cast<std::size_t>(kRegistros) * 339,
                          "the records generated or taken apart have other sizes");
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRegistros);
    qm::bench::check(state);
}

// The two halves apart, to see where the time goes.
void BM_Procesador_MAC_FTO(benchmark::State& state) {
    Entorno& e = entorno();
    if (!qm::bench::check(state)) return;
    for (auto _ : state)
        for (int i = 0; i < kRegistros; ++i) benchmark::DoNotOptimize(e.p.strMAC_FTO(L"BEN", e.mac));
    state.SetItemsProcessed(state.iterations() * kRegistros);
    qm::bench::check(state);
}

void BM_Procesador_FTO_MAC(benchmark::State& state) {
    Entorno& e = entorno();
    if (!qm::bench::check(state)) return;
    // Generated once, ahead of the loop, so that only the taking apart is timed.
    const Text registro = e.p.strMAC_FTO(L"BEN", e.mac);
    auto datos = qm::Collection::create();
    for (auto _ : state) {
        for (int i = 0; i < kRegistros; ++i) {
            Text formato;
            benchmark::DoNotOptimize(e.p.booFTO_MAC(registro, datos, formato));
        }
    }
    state.SetItemsProcessed(state.iterations() * kRegistros);
    qm::bench::check(state);
}

// The same formatting written plainly: pad texts, zero-fill digits after the sign, place the
// decimals, appending to the record; then the record sliced into a vector of texts.
enum class Clase { Txt, Num, NumSigno, Ne, Nne, Dec3, Cent, CentSigno };

// A field made ready for the plain loops, with its type already turned into a class so that no
// type name is compared while timing. l is the length of the value and ancho the width with its
// marks: 4 and 8 for NE+, 4 and 7 for NNE+-.
struct Plano {
    Clase clase;
    std::size_t l, ancho;
    Text valor;
};

std::vector<Plano> planos(const std::vector<Campo>& campos) {
    std::vector<Plano> r;
    // Starts at 1 because the caller writes the type-defining field itself, as BEN.
    for (std::size_t k = 1; k < campos.size(); ++k) {
        const Text t = campos[k].tipo;
        const auto l = static_cast<std::size_t>(campos[k].longitud);
        // A type that matches no name here ends as CentSigno, so one added to disenoCampos needs
        // its own branch here, its marks in the width below and its case in plano.
        Clase c = t == L"TXT" ? Clase::Txt
            : t == L"NUM"     ? Clase::Num
            : t == L"NUM+-"   ? Clase::NumSigno
            : t == L"NE+"     ? Clase::Ne
            : t == L"NNE+-"   ? Clase::Nne
            : t == L"DEC3+-"  ? Clase::Dec3
            : t == L"CENT"    ? Clase::Cent
                              : Clase::CentSigno;
        r.push_back({c, l, l + (c == Clase::Ne ? 4 : c == Clase::Nne ? 3 : 0), campos[k].valor});
    }
    return r;
}

void plano(const Plano& c, Text& out) {
    const qm::TextView v = c.valor;
    auto ceros = [&](std::size_t n, qm::TextView d) {
        // The sizes are unsigned, so without this test the subtraction would wrap to a huge count
        // when d is longer than n. Such digits are appended whole and widen the field.
        if (n > d.size()) out.append(n - d.size(), L'0');
        out.append(d);
    };
    if (c.clase == Clase::Txt) {
        // Long text is cut and short text padded on the right: Muñoz Ibáñez in 10 becomes Muñoz
        // Ibáñ, and fin in 12 gets nine blanks.
        const qm::TextView t = v.substr(0, c.l);
        out.append(t);
        out.append(c.l - t.size(), L' ');
        return;
    }
    wchar_t signo = L'+';
    qm::TextView digitos = v;
    if (!v.empty() && (v[0] == L'-' || v[0] == L'+')) {
        signo = v[0];
        digitos = v.substr(1);
    }
    const auto punto = digitos.find(L'.');
    // Without a point, punto is npos and this takes all the digits, leaving decimales empty.
    const qm::TextView enteros = digitos.substr(0, punto);
    const qm::TextView decimales = punto == qm::TextView::npos ? qm::TextView() : digitos.substr(punto + 1);
    // Decimals are cut, not rounded, and filled with zeros on the right: .5 gives 500 for three
    // places and 50 for two.
    auto dec = [&](std::size_t n) {
        out.append(decimales.substr(0, n));
        if (decimales.size() < n) out.append(n - decimales.size(), L'0');
    };
    switch (c.clase) {
        case Clase::Num: ceros(c.l, digitos); break;
        case Clase::NumSigno:
            out += signo;
            ceros(c.l - 1, digitos);
            break;
        case Clase::Ne:
            // 77 in 4 places becomes *@+0077#. The plus belongs to the fixed marks and does not
            // come from signo.
            out += L"*@+";
            ceros(c.l, digitos);
            out += L'#';
            break;
        case Clase::Nne:
            out += L"*&";
            out += signo;
            // The sign uses one of the l places, so -3 in 4 becomes *&-003#, 7 characters.
            ceros(c.l - 1, digitos);
            out += L'#';
            break;
        case Clase::Dec3:
            out += signo;
            // Sign, point and three decimals use 5 of the l places: 12.5 in 9 becomes +0012.500.
            ceros(c.l - 5, enteros);
            out += L'.';
            dec(3);
            break;
        case Clase::Cent:
            // The point is not written, so 12.34 in 6 becomes 001234.
            ceros(c.l - 2, enteros);
            dec(2);
            break;
        default:
            out += signo;
            // Sign and two decimals use 3 places: -9.5 in 7 becomes -000950.
            ceros(c.l - 3, enteros);
            dec(2);
            break;
    }
}

void BM_Bucles_Planos(benchmark::State& state) {
    Entorno& e = entorno();
    if (!qm::bench::check(state)) return;
    const std::vector<Plano> campos = planos(e.campos);
    std::vector<Text> trozos;
    Text ultimo;
    for (auto _ : state) {
        std::size_t total = 0;
        for (int i = 0; i < kRegistros; ++i) {
            Text registro = L"BEN";
            for (const Plano& c : campos) plano(c, registro);
            trozos.clear();
            trozos.push_back(registro.substr(0, 3));
            std::size_t desde = 3;
            for (const Plano& c : campos) {
                trozos.push_back(registro.substr(desde, c.ancho));
                desde += c.ancho;
            }
            total += registro.size() + trozos.size();
            if (i == 0) ultimo = registro;
        }
        // One more than the 339 of the project's side, because the slice with the record type is
        // kept here too: 300 characters and 40 slices.
        qm::bench::expect(total == static_cast<std::size_t>(kRegistros) * 340,
                          "the plain records or their slices have other sizes");
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRegistros);
    // Matching sizes would not show a wrong digit or sign, so one whole record is compared,
    // outside the timed loop.
    qm::bench::expect(ultimo == e.p.strMAC_FTO(L"BEN", e.mac), "the plain loops build another record");
    qm::bench::check(state);
}

BENCHMARK(BM_Procesador_MAC_FTO_y_FTO_MAC)->Apply(qm::bench::repeated);
BENCHMARK(BM_Bucles_Planos)->Apply(qm::bench::repeated);
BENCHMARK(BM_Procesador_MAC_FTO)->Apply(qm::bench::repeated);
BENCHMARK(BM_Procesador_FTO_MAC)->Apply(qm::bench::repeated);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::run(argc, argv, [](qm::bench::Reporter& r) {
        r.ratio("strMAC_FTO + booFTO_MAC of 100,000 records / plain loops", "BM_Procesador_MAC_FTO_y_FTO_MAC",
                "BM_Bucles_Planos");
    });
}
