// The message manager on the test fixture's database: a message of the global table, a message
// of another table kept in the cache, and a message read from the database each time (a code
// the database lacks, so nothing is cached).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "notices/gestor_mensajes.h"
#include "platform/dao/dao.h"
#include "platform/platform.h"
#include "platform/system/files.h"
#include "platform/ui/desktop.h"

namespace {

using qm::Text;
using qm::notices::clsGestorMensajes;

class Silencio : public qm::ui::DesktopService {
public:
    int messageBox(const qm::ui::MessageBox& b) override { return b.defaultResult(); }
};

struct Fixture {
    Text bd = qm::sys::joinPath(qm::sys::tempDirectory(), L"qm47_bench_notices.mdb");
    qm::ForwardingPlatform plataforma{qm::platform()};
    qm::PlatformInstallation instalada{plataforma};
    clsGestorMensajes g;
    Fixture() {
        plataforma.setDesktop(std::make_shared<Silencio>());
        qm::dao::createDatabaseFromSqlFile(qm::widen(QM47_SOURCE_DIR "/notices/testdata/mensajes.sql"), bd);
        g.booInicializar(bd, L"GLOBAL", L"LOCAL");
        for (int32_t c = 1; c <= 500; ++c) g.strMensaje(L"TERCERA", c, L"C");
    }
    ~Fixture() {
        std::remove(qm::sys::nativePath(bd).c_str());
        std::remove(qm::sys::nativePath(bd + L".lck").c_str());
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_TablaGlobal(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(f.g.strMensaje(L"global", 7, L"e"));
}
BENCHMARK(BM_TablaGlobal);

void BM_Cache(benchmark::State& state) {
    auto& f = fixture();
    int32_t c = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.g.strMensaje(L"tercera", c, L"c"));
        c = c % 500 + 1;
    }
}
BENCHMARK(BM_Cache);

void BM_LecturaBaseDatos(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(f.g.strMensaje(L"tercera", 4000, L"c"));
}
BENCHMARK(BM_LecturaBaseDatos);

}  // namespace

BENCHMARK_MAIN();
