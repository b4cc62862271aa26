/*
 * Pins down the names strNombreFicheroInternet builds: year, type letter and two-digit period,
 * then either "i" with the start of the NIF or "cE" with a sequence number, and the model as
 * extension. Each test gets a fixed clock, a captured desktop and a scratch folder. The search for
 * a free number looks at the files in that folder, so the tests create real ones, and the notices
 * shown are read back from the desktop.
 */
#include <gtest/gtest.h>

#include "common/testing.h"
#include "outputs/ges_presentacion.h"
#include "platform/automation/convert.h"
#include "platform/platform.h"
#include "platform/system/file_services.h"
#include "platform/system/files.h"

namespace qm::outputs {
namespace {

class FicheroInternet : public ::testing::Test {
protected:
    // The year of this clock replaces an ejercicio out of range, hence the 2026 in some expected
    // names.
    void SetUp() override { p->setClock(DateSerial(2026, 3, 15)); }
    Text nombre(int16_t ejercicio, const Text& tipo, int16_t periodo, int32_t declaraciones, const Text& nif,
                const Text& modelo, const Text& ruta) {
        return g.strNombreFicheroInternet(ejercicio, tipo, periodo, declaraciones, nif, modelo, ruta);
    }
    void crear(const Text& fichero) { ASSERT_EQ(sys::emptyFile(dir.file(fichero)), 0); }

    // Declared before g, whose constructor creates a form, so the platform is there first and goes
    // last.
    testing::ScopedPlatform p;
    testing::ScratchDir dir;
    clsGesPresentacion g;
};

TEST_F(FicheroInternet, NamesOneDeclarationAndCorrectsWhatIsOutOfRange) {
    struct Caso {
        int16_t ejercicio;
        const wchar_t* tipo;
        int16_t periodo;
        const wchar_t* nif;
        const wchar_t* modelo;
        const wchar_t* nombre;
        std::vector<Text> avisos;
    };
    // The first case reads 2003 + T + 02 + i + B1234567 + .110: the NIF is trimmed, upper-cased
    // and cut to eight characters. Years 0 and 9999 pass unchanged, and type A turns period 7 into
    // 00 without a notice.
    const Caso casos[] = {
        {2003, L"T", 2, L"b12345674", L" 110 ", L"2003T02iB1234567.110", {}},
        {2003, L" t ", 2, L" B12345674", L"110", L"2003T02iB1234567.110", {}},
        {0, L"M", 12, L"X", L"130", L"0000M12iX.130", {}},
        {9999, L"S", 1, L"", L"ab", L"9999S01i.AB", {}},
        {2003, L"A", 7, L"B", L"", L"2003A00iB.", {}},
        {10000 - 20000, L"M", 1, L"B", L"1", L"2026M01iB.1", {L"Ejercicio incorrecto '-10000' se asume '2026'"}},
        {2003,
         L"q",
         7,
         L"B",
         L"1",
         L"2003X07iB.1",
         {L"Periodicidad para el nombre del fichero de internet incorrecta: 'Q'"}},
        {2003,
         L"T",
         5,
         L"B",
         L"1",
         L"2003T00iB.1",
         {L"Número de periodo erróneo '5' para una periodicidad 'T'.(Se asume 0)."}},
        {2003,
         L"M",
         0,
         L"B",
         L"1",
         L"2003M00iB.1",
         {L"Número de periodo erróneo '0' para una periodicidad 'M'.(Se asume 0)."}},
        {2003, L"S", 13, L"B", L"1", L"2003S00iB.1", {L"Número de periodo erróneo '13' se asume 0"}},
        {-1,
         L"Z",
         -1,
         L"B",
         L"1",
         L"2026X00iB.1",
         {L"Ejercicio incorrecto '-1' se asume '2026'",
          L"Periodicidad para el nombre del fichero de internet incorrecta: 'Z'",
          L"Número de periodo erróneo '-1' se asume 0"}},
    };
    for (const Caso& k : casos) {
        // Each case must be compared with its own notices only, in the order they were shown.
        p.desktop().clear();
        EXPECT_EQ(nombre(k.ejercicio, k.tipo, k.periodo, 1, k.nif, k.modelo, L" " + dir.path() + L" "),
                  dir.path() + L"/" + k.nombre)
            << k.nombre;
        EXPECT_EQ(p.desktop().boxTexts(), k.avisos) << k.nombre;
        for (const auto& b : p.desktop().boxes()) {
            EXPECT_EQ(b.style, ui::mb::OKOnly);
            EXPECT_FALSE(b.title.has_value());
        }
    }
    // Without a folder, the name alone.
    EXPECT_EQ(nombre(2024, L"A", 0, 1, L"11111111H", L"100", L""), L"2024A00i11111111.100");
}

TEST_F(FicheroInternet, SeveralDeclarationsTakeTheFirstFreeSequenceNumber) {
    EXPECT_EQ(nombre(2003, L"T", 2, 2, L"B12345674", L"110", dir.path() + L"/"), dir.file(L"2003T02cE000001.110"));
    crear(L"2003T02cE000001.110");
    crear(L"2003T02cE000002.110");
    crear(L"2003T02cE000004.110");
    // Numbers 1, 2 and 4 are taken, so the gap at 3 is filled. A count of 0 or below is numbered
    // just as 2 is.
    EXPECT_EQ(nombre(2003, L"T", 2, 0, L"", L"110", dir.path()), dir.file(L"2003T02cE000003.110"));
    // Only a file takes a number: a folder of that name does not.
    platform().makeFolder(dir.file(L"2003T02cE000003.110"));
    EXPECT_EQ(nombre(2003, L"T", 2, -5, L"", L"110", dir.path()), dir.file(L"2003T02cE000003.110"));
    EXPECT_TRUE(p.desktop().boxes().empty());
}

TEST_F(FicheroInternet, WhenEveryNumberIsTakenNoNameIsGivenRatherThanThatOfAFileThatExists) {
    // Fills 000001 to 004999, after which the search gives up: the result is "" with one notice.
    for (int n = 1; n <= 4999; ++n) {
        wchar_t f[32];
        std::swprintf(f, 32, L"2024M01cE%06d.303", n);
        crear(f);
    }
    EXPECT_EQ(nombre(2024, L"M", 1, 3, L"", L"303", dir.path()), L"");
    EXPECT_EQ(p.desktop().boxTexts(),
              (std::vector<Text>{L"No queda ningún número libre para el nombre del fichero de internet en '" +
                                 dir.path() + L"'"}));
}

}  // namespace
}  // namespace qm::outputs
