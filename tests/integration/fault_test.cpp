// Files the system writes whole, under the faults a user's disk can give: a rename that fails,
// a flush that fails, a disk that fills up part-way. Each write goes through the platform of the
// test, which makes the one call fail; the deliverables are created by name as a host does.
// Whatever the fault, the file that was there before stays whole, no temporary file is left
// beside it, and the failure is reported in a box with the platform's description.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "common/collection.h"
#include "common/failure.h"
#include "common/testing.h"
#include "platform/automation/registry.h"
#include "platform/dao/dao.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/ui/printer.h"

namespace qm {
namespace {

Variant call(const ObjectRef& o, const Text& name, Args&& args) { return CallByName(o, name, CallKind::Method, args); }

std::string bytesOf(const Text& path) {
    std::ifstream in(sys::nativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> namesIn(const Text& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(sys::nativePath(folder)))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

enum class Target { LayoutFile, DataFile, ValueListing, PrintFile };
enum class Fault { None, Rename, Fsync, DiskFull };

const char* nameOf(Target t) {
    switch (t) {
        case Target::LayoutFile: return "LayoutFile";
        case Target::DataFile: return "DataFile";
        case Target::ValueListing: return "ValueListing";
        case Target::PrintFile: return "PrintFile";
    }
    return "?";
}

const char* nameOf(Fault f) {
    switch (f) {
        case Fault::None: return "NoFault";
        case Fault::Rename: return "RenameFails";
        case Fault::Fsync: return "FsyncFails";
        case Fault::DiskFull: return "DiskFull";
    }
    return "?";
}

void PrintTo(Target t, std::ostream* os) { *os << nameOf(t); }
void PrintTo(Fault f, std::ostream* os) { *os << nameOf(f); }

const std::string kOld = "CONTENIDO ANTERIOR\r\nQUE DEBE QUEDAR ENTERO\r\n";

class WholeFileWrites : public ::testing::TestWithParam<std::tuple<Target, Fault>> {
protected:
    void SetUp() override {
        folder = scratch.file(L"salida");
        std::filesystem::create_directories(sys::nativePath(folder));
        scope->setEnvironment("QM47_PRINT_DIR", folder);
        scope->setPrintSink(std::make_shared<ui::FilePrintSink>());
        scope->setPrinters({std::make_shared<ui::Printer>(L"Laser", std::vector<Text>{})});

        procesador = CreateObject(L"QM47_Layouts.clsProcesadorFicheros");
        const Text formatos = scratch.file(L"formatos.txt");
        sys::writeTextFile(formatos,
                           {L"DCL|-|TIPO|TXT|3|DCL|S|Tipo de registro|S|||",
                            L"DCL|1|EJERCICIO|NUM|4||N|Ejercicio|S|DECLARACION|EJERCICIO|",
                            L"DCL|2|NIF|TXT|9||N|NIF del declarante|S|DECLARACION|NIF|"});
        ASSERT_EQ(call(procesador, L"booFormatos_Cargar", {Variant(formatos)}), Variant(true));
        if (target() == Target::ValueListing) {
            const Text baseDatos = scratch.file(L"muestra.mdb");
            dao::createDatabaseFromSqlFile(L"" QM47_SOURCE_DIR L"/examples/data/muestra.sql", baseDatos);
            ObjectRef almacen = CreateObject(L"QM47_Storage.clsInterfazAlmacDAO36");
            gestor = CreateObject(L"QM47_Entities.clsgestorObjetos");
            ASSERT_EQ(call(almacen, L"booConectar", {Variant(baseDatos), Variant(false), Variant(true)}),
                      Variant(true));
            ASSERT_EQ(call(gestor, L"booCargarGestorObjetos", {Variant(almacen)}), Variant(true));
            call(almacen, L"CerrarBD", {});
            instancia = Collection::create();
            ASSERT_EQ(call(gestor, L"booCrearObjeto", {Variant(L"DECLARACION"), Variant(instancia)}), Variant(true));
        }
        // The file that is there before: the one the write replaces, or (for printing) the
        // document printed before.
        std::ofstream(sys::nativePath(oldFile()), std::ios::binary) << kOld;
        ASSERT_TRUE(scope.desktop().boxes().empty());
    }

    Target target() const { return std::get<0>(GetParam()); }
    Fault fault() const { return std::get<1>(GetParam()); }

    Text oldFile() const {
        switch (target()) {
            case Target::LayoutFile: return sys::joinPath(folder, L"formatos_guardados.txt");
            case Target::DataFile: return sys::joinPath(folder, L"declaraciones.txt");
            case Target::ValueListing: return sys::joinPath(folder, L"QZR_DECLARACION.TXT");
            case Target::PrintFile: return sys::joinPath(folder, L"Laser_1.txt");
        }
        return Text();
    }
    // The file the write makes: the old one again, or the next print file.
    Text newFile() const { return target() == Target::PrintFile ? sys::joinPath(folder, L"Laser_2.txt") : oldFile(); }

    // Runs the operation; false when it reported a failure.
    bool write() {
        switch (target()) {
            case Target::LayoutFile:
                return call(procesador, L"booFicheroFor_Guardar", {Variant(oldFile())}) == Variant(true);
            case Target::DataFile: {
                auto registros = Collection::create();
                for (const wchar_t* r : {L"DCL2024B12345678", L"DCL2025C87654321"}) registros->add(Variant(r));
                return call(procesador, L"booGenerarFichero", {Variant(oldFile()), Variant(registros)}) ==
                    Variant(true);
            }
            case Target::ValueListing: {
                const std::size_t before = scope.desktop().boxes().size();
                call(gestor, L"MostrarValoresObjeto", {Variant(folder), Variant(instancia), Variant(L"DECLARACION")});
                return scope.desktop().boxes().size() == before;
            }
            case Target::PrintFile:
                // The document goes to the sink when it ends; its caller reports what the sink
                // raises, as every operation does, with the step helper.
                return step(L"Imprimir", [] {
                    ui::Printer& p = ui::currentPrinter();
                    p.Print(L"LISTADO DE DECLARACIONES");
                    p.Print(L"   1. AÑO 2024");
                    p.EndDoc();
                });
        }
        return false;
    }

    // The box title the target's operation reports under.
    Text caption() const {
        switch (target()) {
            case Target::LayoutFile:
            case Target::DataFile: return L"COL_FXT";
            case Target::ValueListing: return L"Mostrar Valores Objeto";
            case Target::PrintFile: return L"Imprimir";
        }
        return Text();
    }

    testing::ScratchDir scratch;
    testing::ScopedPlatform scope;
    Text folder;
    ObjectRef procesador, gestor;
    CollectionRef instancia;
};

TEST_P(WholeFileWrites, TheOldFileStaysWholeAndTheFailureIsReported) {
    const std::vector<std::string> before = namesIn(folder);
    int32_t expected = 0;
    switch (fault()) {
        case Fault::None: break;
        case Fault::Rename:
            scope->failCalls(FileOp::Rename, EACCES);
            expected = err::PathFileAccess;
            break;
        case Fault::Fsync:
            scope->failCalls(FileOp::Sync, EIO);
            expected = err::PathFileAccess;
            break;
        case Fault::DiskFull:
            scope->failWritesAfter(16, ENOSPC);
            expected = err::DiskFull;
            break;
    }

    const bool ok = write();
    scope->clearFaults();
    const auto& boxes = scope.desktop().boxes();

    if (fault() == Fault::None) {
        // The operation writes where the faulty cases look.
        EXPECT_TRUE(ok);
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(sys::fileExists(newFile()));
        EXPECT_NE(bytesOf(newFile()), kOld);
        return;
    }
    EXPECT_FALSE(ok);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, errorDescription(expected));
    EXPECT_EQ(boxes[0].shownTitle, caption());
    EXPECT_EQ(bytesOf(oldFile()), kOld);
    EXPECT_EQ(namesIn(folder), before);  // no temporary file, no half-written new one
}

INSTANTIATE_TEST_SUITE_P(
    EveryWriteAndFault, WholeFileWrites,
    ::testing::Combine(::testing::Values(Target::LayoutFile, Target::DataFile, Target::ValueListing, Target::PrintFile),
                       ::testing::Values(Fault::None, Fault::Rename, Fault::Fsync, Fault::DiskFull)),
    [](const auto& info) {
        return std::string(nameOf(std::get<0>(info.param))) + "_" + nameOf(std::get<1>(info.param));
    });

}  // namespace
}  // namespace qm
