// The error tree with 100,000 errors: 100 top-level groups, each with ten child groups holding 100
// errors apiece and one child group left empty. The groups are added (parents first), the errors
// added one by one with their texts to be trimmed and their group keys in mixed case, then the
// tree is walked: each top-level group's errors counted through its subtree, the empty groups
// removed with their links, and every group and entry read as the error-tree window reads them.
// The same work is done by direct C++ calls, by member name (as the host calls the tree), and by
// a plain baseline of vectors and a hash index in the same run. The run prints both ratios and
// fails when a message box appears, a call fails, or a way ends with another tree than the others.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/bench_support.h"
#include "outputs/arbol_errores.h"
#include "outputs/grupo_errores.h"
#include "platform/automation/convert.h"
#include "platform/platform.h"
#include "platform/system/codepage.h"
#include "platform/ui/desktop.h"

namespace {

using qm::Text;
using qm::Variant;

// Builds, counts, prunes and reads the same error tree in three ways: through direct calls,
// through calls by member name, and with plain vectors and a hash index. One shared data set feeds
// them, and each leaves a small summary of its final tree under its own name. A custom reporter
// keeps the measured times, from which main prints two ratios after checking that the summaries
// agree. Tree positions are computed from the order in which groups are generated, so generation
// and counting have to change together.
constexpr int kRaices = 100, kHijos = 10, kErroresPorHijo = 100;
constexpr int kErrores = kRaices * kHijos * kErroresPorHijo;  // 100,000

struct Grupo {
    Text texto, clave, padre, tipo;
};
struct Error {
    Text grupo, mensaje, campo, valor;
};

// What a walk ends with: the errors counted, the groups left and what their texts add up to.
struct Resultado {
    // contados comes from the tree's own counting before pruning, entradas from reading the
    // entries left after it. longitud serves as a checksum of the texts.
    int64_t contados = 0, grupos = 0, entradas = 0, longitud = 0;
    // The defaulted comparison covers every field, so one added here becomes part of the check
    // between the ways.
    bool operator==(const Resultado&) const = default;
};

struct Datos {
    std::vector<Grupo> grupos;
    std::vector<Error> errores;
    Datos() {
        // Each root is followed by its ten children and one empty group, twelve in a row and 1,200
        // in all. Parents come before their children because the baseline links a child only to a
        // parent it already knows.
        for (int r = 0; r < kRaices; ++r) {
            const Text raiz = L"raiz" + std::to_wstring(r);
            // The root's key has blanks around it while its children name it without them, so the
            // links depend on keys being trimmed.
            grupos.push_back({L"Declaración " + std::to_wstring(r), L" " + raiz + L" ", L"", L"grupo"});
            for (int h = 0; h < kHijos; ++h)
                grupos.push_back({L"Apartado " + std::to_wstring(h), raiz + L"_" + std::to_wstring(h), raiz, L"ERROR"});
            grupos.push_back({L"Sin errores", raiz + L"_vacio", raiz, L"informativo"});
        }
        // Error keys are upper case, "RAIZ0_3" for the group "raiz0_3", so finding the group must
        // ignore case. One value in three is empty; the others have blanks to trim, as in "
        // 12345671Z ".
        for (int r = 0; r < kRaices; ++r)
            for (int h = 0; h < kHijos; ++h)
                for (int e = 0; e < kErroresPorHijo; ++e)
                    errores.push_back({L"RAIZ" + std::to_wstring(r) + L"_" + std::to_wstring(h),
                                       L"  El campo no puede estar vacío ", L" NIF_" + std::to_wstring(e),
                                       e % 3 ? L" 1234567" + std::to_wstring(e) + L"Z " : L""});
    }
};

struct Bench {
    qm::bench::Guard guard;
    Datos datos;
    std::map<std::string, Resultado> resultados;
};

Bench& bench() {
    // Created by the first benchmark ahead of its timed loop, so generating the data is not
    // measured. The same object collects the results that main reads.
    static Bench b;
    return b;
}

// Reads what the window reads of every group and entry left in the tree.
void recorrer(const qm::outputs::clsArbolErrores& arbol, Resultado& r) {
    for (const Variant& v : *arbol.colErrores) {
        auto g = qm::objectAs<qm::outputs::clsGrupoErrores>(v);
        ++r.grupos;
        // Description, key and image number all go into the sum, so a key left untrimmed or a
        // wrong image makes this way differ from the others.
        r.longitud += static_cast<int64_t>(g->strDescripcion.size() + g->strClave.size()) + g->intImagen();
        for (const Variant& e : *g->colErrores) {
            const qm::Collection& entrada = *qm::asCollection(e);
            ++r.entradas;
            // The three texts of an entry are message, field and value, numbered from 1.
            for (int32_t i = 1; i <= 3; ++i) r.longitud += static_cast<int64_t>(entrada.at(i).text().size());
        }
    }
}

void terminar(benchmark::State& state, const char* forma, const Resultado& r) {
    Bench& b = bench();
    qm::bench::expect(r.contados == kErrores && r.entradas == kErrores,
                      std::string(forma) + ": the errors counted or read are not those added");
    qm::bench::check(state);
    b.resultados[forma] = r;
}

void BM_ArbolDirecto(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        Resultado r;
        qm::outputs::clsArbolErrores arbol;
        arbol.lngNumeroMaximoErrores = kErrores;
        for (const Grupo& g : b.datos.grupos) arbol.AgregarGrupo(g.texto, g.clave, g.padre, false, g.tipo);
        for (const Error& e : b.datos.errores)
            if (!arbol.booAgregarError(e.grupo, e.mensaje, e.campo, e.valor))
                qm::bench::fail("booAgregarError refused an error");
        for (int i = 1; i <= kRaices; ++i)
            r.contados +=
                qm::objectAs<qm::outputs::clsGrupoErrores>(arbol.colErrores->at(i * (kHijos + 2) - kHijos - 1))
                    ->lngNumeroErrores(arbol.colErrores);
        arbol.EliminarNodosVacios();
        recorrer(arbol, r);
        terminar(state, "directo", r);
    }
    state.SetItemsProcessed(state.iterations() * kErrores);
}

void BM_ArbolPorNombre(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        Resultado r;
        auto arbol = std::make_shared<qm::outputs::clsArbolErrores>();
        const qm::ObjectRef objeto = arbol;
        try {
            qm::letProperty(objeto, L"lngNumeroMaximoErrores", Variant(int32_t{kErrores}));
            for (const Grupo& g : b.datos.grupos)
                qm::callMethod(objeto, L"AgregarGrupo",
                               {Variant(g.texto), Variant(g.clave), Variant(g.padre), Variant(false), Variant(g.tipo)});
            for (const Error& e : b.datos.errores)
                if (qm::callMethod(objeto, L"booAgregarError",
                                   {Variant(e.grupo), Variant(e.mensaje), Variant(e.campo), Variant(e.valor)}) !=
                    Variant(true))
                    qm::bench::fail("booAgregarError refused an error");
            const Variant grupos = qm::getProperty(objeto, L"colErrores");
            for (int i = 0; i < kRaices; ++i) {
                const Variant g = qm::callMethod(grupos.object(), L"Item", {Variant(int32_t{i * (kHijos + 2) + 1})});
                r.contados += qm::CLng(qm::getProperty(g.object(), L"lngNumeroErrores", {grupos}));
            }
            qm::callMethod(objeto, L"EliminarNodosVacios");
        } catch (const qm::AutomationError& e) {
            qm::bench::fail(std::string("a call failed: ") + e.what());
            qm::bench::check(state);
            return;
        }
        recorrer(*arbol, r);
        terminar(state, "por nombre", r);
    }
    state.SetItemsProcessed(state.iterations() * kErrores);
}

// The baseline: the same groups and entries in vectors, keys in a hash index.
void BM_Plano(benchmark::State& state) {
    Bench& b = bench();
    struct G {
        Text clave, padre, descripcion, tipo;
        std::vector<Text> hijos;
        std::vector<std::array<Text, 3>> errores;
        bool quitado = false;
    };
    auto normal = [](const Text& t) { return qm::toUpper(qm::trimBlanks(t)); };
    auto imagen = [&](const Text& tipo) {
        const Text t = normal(tipo);
        return t == L"ERROR" ? 1 : t == L"GRUPO" ? 2 : t == L"INFORMATIVO" ? 3 : 0;
    };
    for (auto _ : state) {
        Resultado r;
        std::vector<G> grupos;
        std::unordered_map<Text, std::size_t, qm::NoCaseHash, qm::NoCaseEqual> indice;
        for (const Grupo& g : b.datos.grupos) {
            G n{normal(g.clave), normal(g.padre), g.texto, g.tipo, {}, {}};
            if (!indice.emplace(n.clave, grupos.size()).second) continue;
            if (!n.padre.empty() && n.padre != n.clave)
                if (auto p = indice.find(n.padre); p != indice.end()) grupos[p->second].hijos.push_back(n.clave);
            grupos.push_back(std::move(n));
        }
        int64_t numErrores = 0;
        for (const Error& e : b.datos.errores) {
            if (numErrores >= kErrores) continue;
            auto g = indice.find(e.grupo);
            if (g == indice.end()) {
                qm::bench::fail("the plain baseline found no group " + qm::codepage::toUtf8(e.grupo));
                continue;
            }
            grupos[g->second].errores.push_back(
                {qm::trimBlanks(e.mensaje), qm::trimBlanks(e.campo), qm::trimBlanks(e.valor)});
            ++numErrores;
        }
        std::function<int64_t(const G&)> contar = [&](const G& g) {
            int64_t n = static_cast<int64_t>(g.errores.size());
            for (const Text& h : g.hijos) n += contar(grupos[indice.at(h)]);
            return n;
        };
        for (const G& g : grupos)
            if (g.padre.empty()) r.contados += contar(g);
        std::vector<Text> vacios;
        for (const G& g : grupos)
            if (contar(g) == 0) vacios.push_back(g.clave);
        for (const Text& clave : vacios) {
            grupos[indice.at(clave)].quitado = true;
            indice.erase(clave);
            for (G& g : grupos) {
                if (g.quitado) continue;
                for (std::size_t i = g.hijos.size(); i-- > 0;)
                    if (normal(g.hijos[i]) == normal(clave))
                        g.hijos.erase(g.hijos.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        for (const G& g : grupos) {
            if (g.quitado) continue;
            ++r.grupos;
            r.longitud += static_cast<int64_t>(g.descripcion.size() + g.clave.size()) + imagen(g.tipo);
            for (const auto& e : g.errores) {
                ++r.entradas;
                for (const Text& t : e) r.longitud += static_cast<int64_t>(t.size());
            }
        }
        terminar(state, "plano", r);
    }
    state.SetItemsProcessed(state.iterations() * kErrores);
}

BENCHMARK(BM_ArbolDirecto)->Apply(qm::bench::repeated);
BENCHMARK(BM_ArbolPorNombre)->Apply(qm::bench::repeated);
BENCHMARK(BM_Plano)->Apply(qm::bench::repeated);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::run(argc, argv, [](qm::bench::Reporter& r) {
        // Every way must end with the same tree.
        const Bench& b = bench();
        for (const auto& [forma, resultado] : b.resultados)
            qm::bench::expect(resultado == b.resultados.begin()->second,
                              "the tree walked " + forma + " differs from the others");
        r.ratio("error tree, 100,000 errors added and walked by direct C++ calls / plain vectors", "BM_ArbolDirecto",
                "BM_Plano");
        r.ratio("error tree, 100,000 errors added and walked by member name / plain vectors", "BM_ArbolPorNombre",
                "BM_Plano");
    });
}
