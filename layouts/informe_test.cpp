// Layout reports: the lines of a layout, printed on the current printer in the report's font as
// documents of their own, or written to a text file.
#include <gtest/gtest.h>

#include "layouts/formatos_fixture.h"
#include "platform/ui/printer.h"

namespace qm::layouts {
namespace {

// The dashes above and below a layout's name in a report.
const Text kRaya(100, L'-');

// Pads an expected field line to the 85 characters the report gives it. The text must not be
// longer than that, as the unsigned subtraction would wrap round.
Text a85(const Text& t) { return t + Text(85 - t.size(), L' '); }

class Informe : public prueba::ConFormatos {
protected:
    void SetUp() override {
        ConFormatos::SetUp();
        desk.platform().setPrintSink(impresos);
        desk.platform().setPrinters({impresora});
    }
    // The lines of a report written to a file.
    std::vector<Text> enFichero(const Text& formato) {
        // The same file name serves every call, so a second report in one test replaces the first.
        const Text f = dir.file(L"informe.txt");
        EXPECT_TRUE(p.booFormato_A_Fichero(formato, f)) << desk->lastBox().prompt;
        return sys::readTextLines(f);
    }
    // Joins the lines of all the pages, so a page break leaves no trace in the result.
    static Text textos(const ui::PrintedDocument& d) {
        Text r;
        for (const auto& pagina : d.pages)
            for (const auto& l : pagina.lines) r += l.text + L"\n";
        return r;
    }

    // Shared with the platform, so a test can read the finished documents and clear them between
    // calls.
    std::shared_ptr<ui::RecordingPrintSink> impresos = std::make_shared<ui::RecordingPrintSink>();
    // With an empty font list this printer keeps the font name it is asked for; the Matricial test
    // passes a list to get the other case.
    std::shared_ptr<ui::Printer> impresora = std::make_shared<ui::Printer>(L"Laser", std::vector<Text>{});
};

TEST_F(Informe, FieldLinesHoldTheirColumns) {
    const Text f = dir.file(L"r.txt");
    prueba::escribir(f,
                     "R1|-|TIPO|NUM|1|1|S\nR1|3|NIF|TXT|9\n"
                     "R2|-|A|TXT|9\nR2|-|B|TXT|10\nR2|-|C|NE+|5\nR2|TAB|T|2|2\nR2|-|T1|DEC3+-|6\nR2|-|T2|TXT|2\n");
    ASSERT_TRUE(p.booFormatos_Cargar(f));
    // The name is matched trimmed and in upper case. The columns are number, start, end and
    // length: TIPO takes position 1 and NIF the nine from 2 to 10, which gives the record length
    // 10.
    EXPECT_EQ(enFichero(L" r1 "),
              (std::vector<Text>{
                  kRaya,
                  L"    Formato: R1",
                  kRaya,
                  a85(L"    1     1     1     1       NUM  1         TIPO"),
                  a85(L"    2     2    10     9     3 TXT            NIF"),
                  L"",
                  L"    Formato: R1  tiene longitud de Registro 10",
              }));
    // A table's fields once per row, numbered on; the type cut to 5, the class default shown.
    EXPECT_EQ(enFichero(L"R2"),
              (std::vector<Text>{
                  kRaya,
                  L"    Formato: R2",
                  kRaya,
                  a85(L"    1     1     9     9       TXT            A"),
                  a85(L"    2    10    19    10       TXT            B"),
                  a85(L"    3    20    28     5       NE+  0         C"),
                  a85(L"    4    29    34     6       DEC3++0.000    T1"),
                  a85(L"    5    35    36     2       TXT            T2"),
                  a85(L"    6    37    42     6       DEC3++0.000    T1"),
                  a85(L"    7    43    44     2       TXT            T2"),
                  L"",
                  L"    Formato: R2  tiene longitud de Registro 44",
              }));
    // An unknown name is no failure: the call answers true and writes a file without lines.
    EXPECT_TRUE(enFichero(L"NADA").empty());
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});
}

// The text form of every layout: Windows-1252, CR LF, as the fixture holds it.
TEST_F(Informe, TheTextFormOfEveryLayout) {
    const Text f = dir.file(L"todos.txt");
    ASSERT_TRUE(p.booFormato_A_Fichero(L"", f));
    EXPECT_EQ(prueba::leerBytes(f), prueba::leerBytes(QM47_TESTDATA_DIR L"/informe.txt"));
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});
}

TEST_F(Informe, EachLayoutPrintsAsADocumentOfItsOwn) {
    EXPECT_TRUE(p.booFormato_A_Impresora(L""));
    // The layouts come in the order of the fixture's file, so index 1 is DEC and index 2 is FIR.
    ASSERT_EQ(impresos->documents().size(), 3u);
    const auto& dec = impresos->documents()[1];
    EXPECT_EQ(dec.deviceName, L"Laser");
    ASSERT_EQ(dec.pages.size(), 1u);
    Text escritas;
    // The printed lines must equal those of the text file, as both come from the same report.
    for (const Text& t : enFichero(L"DEC")) escritas += t + L"\n";
    EXPECT_EQ(textos(dec), escritas);
    for (const auto& d : impresos->documents()) {
        for (const auto& l : d.pages[0].lines) {
            EXPECT_EQ(l.fontName, L"Courier New");
            EXPECT_EQ(l.fontSize, 8);
        }
    }
    EXPECT_EQ(impresos->documents()[2].pages[0].lines[1].text, L"    Formato: FIR");
    // A name no layout has prints nothing.
    impresos->clear();
    EXPECT_TRUE(p.booFormato_A_Impresora(L"NADA"));
    EXPECT_TRUE(impresos->documents().empty());
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});
}

// One field and a table of 120 rows with one field of two characters: 1 + 120 x 2 gives the length
// 241. The report has 3 heading lines, 121 field lines and 2 closing lines, 126 in all.
TEST_F(Informe, AReportLongerThanAPageGoesOnOnTheNext) {
    const Text f = dir.file(L"larga.txt");
    prueba::escribir(f, "L|-|A|TXT|1\nL|TAB|T|120|1\nL|-|T1|NUM|2\n");
    ASSERT_TRUE(p.booFormatos_Cargar(f));
    EXPECT_TRUE(p.booFormato_A_Impresora(L"L"));
    ASSERT_EQ(impresos->documents().size(), 1u);
    const auto& d = impresos->documents()[0];
    const auto porPagina = static_cast<std::size_t>(impresora->Height() / impresora->lineHeight());
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_EQ(d.pages[0].lines.size(), porPagina);
    EXPECT_EQ(d.pages[0].lines.size() + d.pages[1].lines.size(), 3u + 121u + 2u);
    EXPECT_EQ(d.pages[1].lines.back().text, L"    Formato: L  tiene longitud de Registro 241");
    // Three heading lines come first, so the last line of the page shows field porPagina - 3.
    // Three blanks before a two-digit number fill the five characters compared; another page size
    // could need another count.
    EXPECT_EQ(d.pages[0].lines[porPagina - 1].text.substr(0, 5), std::to_wstring(porPagina - 3).insert(0, 3, L' '));
}

// Courier New is not in this printer's list, and the lines come out in the first font it has,
// Roman.
TEST_F(Informe, ThePrinterGivesItsOwnFontWhenItLacksTheReportsOne) {
    desk.platform().setPrinters({std::make_shared<ui::Printer>(L"Matricial", std::vector<Text>{L"Roman", L"Courier"})});
    EXPECT_TRUE(p.booFormato_A_Impresora(L"fir"));
    ASSERT_EQ(impresos->documents().size(), 1u);
    for (const auto& l : impresos->documents()[0].pages[0].lines) EXPECT_EQ(l.fontName, L"Roman");
}

TEST_F(Informe, ADocumentStaysOpenUntilACallEndsIt) {
    EXPECT_TRUE(p.booCOL_IMP(prueba::textos({L"uno", L"dos"}), false));
    // booGenerarImpreso and booCOL_IMP add to the same open document, and the sink receives
    // nothing until a call passes true.
    EXPECT_TRUE(p.booGenerarImpreso(prueba::textos({L"tres"}), false));
    EXPECT_TRUE(impresos->documents().empty());
    EXPECT_TRUE(impresora->documentOpen());
    EXPECT_TRUE(p.booCOL_IMP(prueba::textos({L"cuatro"}), true));
    ASSERT_EQ(impresos->documents().size(), 1u);
    EXPECT_EQ(textos(impresos->documents()[0]), L"uno\ndos\ntres\ncuatro\n");

    // A report ends the document the host left open, with its own lines after the host's.
    impresos->clear();
    EXPECT_TRUE(p.booCOL_IMP(prueba::textos({L"cabecera"}), false));
    EXPECT_TRUE(p.booFormato_A_Impresora(L"INI"));
    ASSERT_EQ(impresos->documents().size(), 1u);
    // One line from the host, then INI's report: 3 heading lines, 4 field lines and 2 closing
    // lines.
    EXPECT_EQ(impresos->documents()[0].pages[0].lines.size(), 1u + 3u + 4u + 2u);
    EXPECT_FALSE(impresora->documentOpen());
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{});

    // A line that is no text is reported; the others print.
    impresos->clear();
    auto l = prueba::textos({L"a"});
    // A collection has no text form, so CStr raises a type mismatch for this item. The failure is
    // caught per line, which is why "b" still prints and the document still ends, though the call
    // answers false.
    l->add(Variant(Collection::create()));
    l->add(Variant(L"b"));
    EXPECT_FALSE(p.booCOL_IMP(l, true));
    EXPECT_EQ(textos(impresos->documents().at(0)), L"a\nb\n");
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"COL_IMP"}));
    EXPECT_EQ(desk->boxTexts(), (std::vector<Text>{L"No coinciden los tipos"}));
}

}  // namespace
}  // namespace qm::layouts
