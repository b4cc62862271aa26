#include <gtest/gtest.h>

#include "platform/system/codepage.h"
#include "platform/ui/desktop.h"
#include "platform/ui/printer.h"
#include "screens/controlador_grid.h"
#include "screens/testdata/controlador_prueba.h"

namespace qm::screens {
namespace {

Text blancos(int n) { return Text(static_cast<std::size_t>(n), L' '); }

// Keeps each document with the mouse pointer as it was when the document ended.
class Impresos : public ui::RecordingPrintSink {
public:
    void documentEnded(const ui::PrintedDocument& d) override {
        punteros.push_back(ui::screenMousePointer());
        RecordingPrintSink::documentEnded(d);
    }
    std::vector<int> punteros;
};

class ImpresionTest : public prueba::ControladorTest {
protected:
    void SetUp() override {
        ControladorTest::SetUp();
        desk.platform().setPrinters({std::make_shared<ui::Printer>(L"Laser", std::vector<Text>{})});
        desk.platform().setPrintSink(impresos);
        // The grid prints as it shows: the year centred, the amount right, the remarks hidden.
        for (auto [columna, ancho, alineacion] :
             {std::tuple{1, 700, 4}, {2, 1200, 9}, {3, 1500, 1}, {4, 1000, 7}, {5, 400, 3}, {6, 0, 0}})
            llamar(L"AddColumna", {Variant(int32_t{columna}), Variant(int32_t{ancho}), Variant(int32_t{alineacion})});
        inicializar();
        cargar();
        ASSERT_EQ(controlador->Datos->Count(), 3);
    }

    void imprimir(const Text& titulo, const Text& subtitulo, const CollectionRef& datos, std::vector<Text> totales,
                  bool horizontal = true, Variant tama = Variant::missing()) {
        llamar(L"ImprimirFlexGrid",
               {Variant(titulo), Variant(subtitulo), Variant(grid), Variant(datos), Variant(gestor), Variant(L"DECL"),
                Variant(L"C"), Variant(testing::texts(totales)), Variant(horizontal), tama});
    }
    std::vector<Text> lineas(std::size_t documento = 0) const {
        std::vector<Text> v;
        for (const auto& pagina : impresos->documents().at(documento).pages)
            for (const auto& l : pagina.lines) v.push_back(l.text);
        return v;
    }

    std::shared_ptr<Impresos> impresos = std::make_shared<Impresos>();
};

// Columns: the year centred in 4, the NIF left in 9 (the general alignment prints left), the
// name left in 12 (its number), the amount right in 8 (its widest value, wider than its
// number 2), the flag centred in 1 (its header cut to "C").
const Text kCabecera = L" Ejer NIF       Nombre          Cuota C";
const Text kGuiones = Text(kCabecera.size() + 10, L'-');

TEST_F(ImpresionTest, TheListPrintsAsTheGridShowsIt) {
    imprimir(L" declaraciones presentadas ", L"Ejercicios 2022 y 2023", controlador->Datos, {L" cuota", L"CUOTA"});
    ASSERT_EQ(impresos->documents().size(), 1u);
    const ui::PrintedDocument& d = impresos->documents()[0];
    EXPECT_EQ(d.orientation, ui::printer::Landscape);
    const std::vector<Text> esperadas = {
        kGuiones,
        L"",
        blancos(12) + L"DECLARACIONES PRESENTADAS" + blancos(12),
        L"",
        blancos(13) + L"EJERCICIOS 2022 Y 2023" + blancos(14),
        L"",
        blancos(5) + kCabecera,
        kGuiones,
        L"",
        L"   1. 2023 12345678Z ETXEBERRIA    -845,30 N",
        L"   2. 2023 87654321X O'DONNELL    1.212,89 S",
        L"   3. 2022 12345678Z ETXEBERRIA" + blancos(12) + L"N",
        L"",
        kGuiones,
        // Totals right-justified; a property named twice is totalled once.
        blancos(5) + L" " + blancos(4) + L" " + blancos(9) + L" " + blancos(12) + L"   367,59" + L"  ",
        kGuiones,
    };
    EXPECT_EQ(lineas(), esperadas);
    // The header block and the totals bold, the numbered lines not; every line in the size given.
    std::vector<bool> negritas;
    for (const auto& l : d.pages.at(0).lines) {
        negritas.push_back(l.bold);
        EXPECT_EQ(l.fontSize, 7);
    }
    std::vector<bool> esperado(esperadas.size(), true);
    esperado[9] = esperado[10] = esperado[11] = false;
    EXPECT_EQ(negritas, esperado);
    EXPECT_EQ(impresos->punteros, std::vector<int>{11});  // the hourglass while it prints
    EXPECT_EQ(ui::screenMousePointer(), 0);
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(ImpresionTest, TitlesTotalsAndEmptyLists) {
    // No title: the subtitle is not printed either; portrait; a size of its own.
    imprimir(L"", L"Subtítulo", controlador->Datos, {}, false, Variant(int32_t{9}));
    EXPECT_EQ(impresos->documents().at(0).orientation, ui::printer::Portrait);
    EXPECT_EQ(impresos->documents().at(0).pages.at(0).lines.at(0).fontSize, 9);
    std::vector<Text> v = lineas(0);
    ASSERT_EQ(v.size(), 7u);  // no totals line without totals
    EXPECT_EQ(v[0], kGuiones);
    EXPECT_EQ(v[1], blancos(5) + kCabecera);

    // An empty list prints the header block alone, though totals are asked for; no value widens
    // the amount's column beyond its number (2).
    imprimir(L"Vacía", L"", Collection::create(), {L"CUOTA"});
    const Text estrecha = L" Ejer NIF       Nombre       Cu C";
    const Text guiones(estrecha.size() + 10, L'-');
    EXPECT_EQ(lineas(1),
              (std::vector<Text>{guiones, L"", blancos(19) + L"VACÍA" + blancos(19), L"", blancos(5) + estrecha,
                                 guiones, L""}));

    // A total of 0 prints blanks; a total wider than its column widens the column on every line.
    imprimir(L"", L"", controlador->Datos, {L"ejercicio", L"CONJUNTA"});
    v = lineas(2);
    ASSERT_EQ(v.size(), 11u);
    const Text cabecera = L" Ejercici NIF       Nombre          Cuota C";
    EXPECT_EQ(v[1], blancos(5) + cabecera);
    EXPECT_EQ(v[4], L"   1.   2023   12345678Z ETXEBERRIA    -845,30 N");
    EXPECT_EQ(v[8], Text(cabecera.size() + 10, L'-'));
    EXPECT_EQ(v[9], blancos(5) + L" 6.068,00" + blancos(1 + 9 + 1 + 12 + 1 + 8) + L"  ");
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(ImpresionTest, WithoutAPrinterTheFailuresAreShownAndThePointerComesBack) {
    desk.platform().setPrinters({});
    imprimir(L"Lista", L"", controlador->Datos, {});
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Cargar Grid", L"Cargar Grid"}));  // orientation, end
    EXPECT_TRUE(impresos->documents().empty());
    EXPECT_EQ(ui::screenMousePointer(), 0);
}

// A grid that cannot tell its columns prints every property left-justified, each failure
// shown once; instances the screen cannot format print empty texts, shown once.
TEST_F(ImpresionTest, FailuresAreShownOnceAndThePrintoutGoesOn) {
    Variant sinGrid(Collection::create());
    pantallas->Interfaces = Collection::create();
    llamar(L"ImprimirFlexGrid",
           {Variant(L""), Variant(L""), sinGrid, Variant(controlador->Datos), Variant(gestor), Variant(L"DECL"),
            Variant(L"C"), Variant(testing::texts({})), Variant(false)});
    // The interface (once), the rows that cannot be formatted and their texts that cannot be read
    // (once each for all rows), then the width and the alignment of each of the six columns.
    EXPECT_EQ(desk->countBoxes(L"Cargar Grid"), 3u + 12u);
    std::vector<Text> v = lineas();
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[1], blancos(5) + L" Ejer NIF       Nombre       Cu C Observaciones       ");
    EXPECT_EQ(v[4], L"   1." + blancos(6 + 4 + 9 + 12 + 2 + 1 + 20));
}

}  // namespace
}  // namespace qm::screens
