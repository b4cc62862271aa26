/*
 * Shows the text viewer with scripted users and checks the lines on screen, the printed document
 * and the layout. Files are written byte by byte into a scratch folder, and print jobs go to a
 * recording sink, so both can be compared exactly. Each script is queued before Show(1), which
 * returns once the script has closed the window.
 */
#include "outputs/f_mostrar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing.h"
#include "platform/system/files.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/printer.h"
#include "platform/ui/scripted_user.h"

namespace qm::outputs {
namespace {

// Reads the entries while the window is open, so it is meant for use inside a script's check.
std::vector<Text> lista(ui::Form& f) {
    auto l = f.controlAs<ui::ListBox>(L"lstMensajes");
    std::vector<Text> v;
    for (int16_t i = 0; i < l->ListCount(); ++i) v.push_back(l->entry(i));
    return v;
}

class MostrarTest : public ::testing::Test {
protected:
    MostrarTest() {
        // Printed pages are recorded in memory, where the tests can read back their text, font and
        // device.
        p->setPrintSink(impresos);
        // Laser is first and so is the current printer when a test starts.
        p->setPrinters({laser, matricial});
    }
    ~MostrarTest() override { ui::unloadAllForms(); }

    ui::WindowScript& guion() { return p.desktop().user().script(L"F_MOSTRAR"); }
    // A file written as bytes, so its line ends are exactly these.
    Text fichero(const std::string& bytes) {
        const Text ruta = dir.file(L"listado.txt");
        sys::writeFileAtomically(ruta, bytes);
        return ruta;
    }

    testing::ScopedPlatform p;
    testing::ScratchDir dir;
    std::shared_ptr<ui::RecordingPrintSink> impresos = std::make_shared<ui::RecordingPrintSink>();
    ui::PrinterRef laser = std::make_shared<ui::Printer>(L"Laser", std::vector<Text>{});
    ui::PrinterRef matricial = std::make_shared<ui::Printer>(L"Matricial", std::vector<Text>{});
    // Created before the printers are set in the constructor body, which works because the viewer
    // lists them at load.
    std::shared_ptr<F_MOSTRAR> ventana = ui::createForm<F_MOSTRAR>();
};

TEST_F(MostrarTest, TheLinesOfAFileAfterThoseAddedAsOneText) {
    // Mixes the three line ends and leaves the last line without one: CR LF, CR and LF all split,
    // which gives four lines. With "antes" in front the collection holds five.
    ventana->strFichero = fichero("uno\r\ndos\rtres\nal final sin fin");
    ventana->AddMensaje(L"antes");
    ventana->EstiloTexto();
    Text texto, titulo = L"?";
    // The starting values are the opposite of the expected ones, so a check that did not run would
    // make the test fail.
    bool textoVisible = false, listaVisible = true;
    guion()
        .check([&](ui::Form& f) {
            auto t = f.controlAs<ui::TextBox>(L"txtMensajes");
            texto = t->text();
            textoVisible = t->Visible();
            listaVisible = f.control(L"lstMensajes")->Visible();
            titulo = f.Caption();
        })
        .close();
    ventana->Show(1);
    EXPECT_EQ(texto, L"antes\r\nuno\r\ndos\r\ntres\r\nal final sin fin\r\n");
    EXPECT_TRUE(textoVisible);
    EXPECT_FALSE(listaVisible);
    EXPECT_EQ(titulo, L"");
    EXPECT_EQ(ventana->colMensajes->Count(), 5);
    EXPECT_TRUE(p.desktop().boxes().empty());
}

TEST_F(MostrarTest, AsAListWithATitle) {
    // The line end after "c" closes that line and does not start an empty fourth one.
    ventana->strFichero = fichero("a\r\nb\r\nc\r\n");
    ventana->strTitulo = L"Errores del fichero";
    ventana->EstiloLista();
    std::vector<Text> entradas;
    Text titulo;
    guion()
        .check([&](ui::Form& f) {
            entradas = lista(f);
            titulo = f.Caption();
            EXPECT_FALSE(f.control(L"txtMensajes")->Visible());
        })
        .close();
    ventana->Show(1);
    EXPECT_EQ(entradas, (std::vector<Text>{L"a", L"b", L"c"}));
    EXPECT_EQ(titulo, L"Errores del fichero");
    // Each load adds the file's lines again; only Clear empties them.
    guion().close();
    ventana->Show(1);
    EXPECT_EQ(ventana->colMensajes->Count(), 6);
    ventana->Clear();
    EXPECT_EQ(ventana->colMensajes->Count(), 0);
}

// An empty name, a missing file and a folder given as a file all end the same way: an empty window
// and no message box. Clicking print with no lines must not start a document.
TEST_F(MostrarTest, NothingToShowAndNothingToPrint) {
    for (const Text& ruta : {Text(), dir.file(L"no_existe.txt"), dir.path()}) {
        // A new viewer for each path, so no lines carry over from the one before.
        auto v = ui::createForm<F_MOSTRAR>();
        v->strFichero = ruta;
        Text texto = L"?";
        guion()
            .check([&](ui::Form& f) { texto = f.controlAs<ui::TextBox>(L"txtMensajes")->text(); })
            .click(L"cmd")
            .close();
        v->Show(1);
        EXPECT_EQ(texto, L"");
        EXPECT_EQ(v->colMensajes->Count(), 0);
    }
    // Checked after the loop, so it covers the print clicks of all three windows.
    EXPECT_TRUE(impresos->documents().empty());
    EXPECT_FALSE(laser->documentOpen());
    EXPECT_TRUE(p.desktop().boxes().empty());
}

// The lines are shown as text, yet they are printed in the list's font, because printing takes the
// font from lstMensajes whatever the style.
TEST_F(MostrarTest, PrintedOnThePrinterChosenInCourierNew) {
    ventana->AddMensaje(L"línea 1");
    ventana->AddMensaje(L"línea 2");
    Text elegida;
    guion()
        .check([&](ui::Form& f) { elegida = f.controlAs<ui::ComboBox>(L"cboImpresoras")->text(); })
        .choose(L"cboImpresoras", -1, L"Matricial")
        .click(L"cmd")
        .close();
    ventana->Show(1);
    // The current printer was preselected when the window opened, before the script chose another.
    EXPECT_EQ(elegida, L"Laser");
    ASSERT_EQ(impresos->documents().size(), 1u);
    // One click gives one document holding both lines, sent to the printer chosen in the window
    // and not to the one that was current.
    const ui::PrintedDocument& doc = impresos->documents()[0];
    EXPECT_EQ(doc.deviceName, L"Matricial");
    std::vector<Text> lineas;
    for (const auto& page : doc.pages)
        for (const auto& l : page.lines) {
            lineas.push_back(l.text);
            EXPECT_EQ(l.fontName, L"Courier New");
            EXPECT_FLOAT_EQ(static_cast<float>(l.fontSize), 8.25f);
        }
    EXPECT_EQ(lineas, (std::vector<Text>{L"línea 1", L"línea 2"}));
    EXPECT_EQ(ui::currentPrinter().DeviceName(), L"Matricial");  // stays current
    EXPECT_EQ(ui::screenMousePointer(), 0);
}

TEST_F(MostrarTest, WithoutPrintersThePrintingControlsAreDisabled) {
    // Removed after the viewer was created but before it loads, which is when the controls are
    // disabled.
    p->setPrinters({});
    ventana->AddMensaje(L"x");
    bool lista = true, boton = true;
    guion()
        .check([&](ui::Form& f) {
            lista = f.control(L"cboImpresoras")->Enabled();
            boton = f.control(L"cmd")->Enabled();
        })
        .close();
    ventana->Show(1);
    EXPECT_FALSE(lista);
    EXPECT_FALSE(boton);
    EXPECT_TRUE(p.desktop().boxes().empty());
}

// Measures the controls once maximised and once after a resize. The widths, the heights and the
// button's left edge have to change by exactly as much as the window does.
TEST_F(MostrarTest, ShownMaximisedTheControlsKeepTheirMargins) {
    std::vector<int32_t> medidas, tras;
    auto medir = [](ui::Form& f) {
        return std::vector<int32_t>{f.Width(),
                                    f.control(L"fra")->Width(),
                                    f.control(L"fra")->Height(),
                                    f.control(L"lstMensajes")->Width(),
                                    f.control(L"lstMensajes")->Height(),
                                    f.control(L"txtMensajes")->Width(),
                                    f.control(L"txtMensajes")->Height(),
                                    f.control(L"cboImpresoras")->Width(),
                                    f.control(L"cmd")->Left()};
    };
    guion()
        .check([&](ui::Form& f) { medidas = medir(f); })
        .resize(6045 + 500, 4710 + 300)
        .check([&](ui::Form& f) { tras = medir(f); })
        .close();
    ventana->Show(1);
    // How much the maximised window exceeds its design size; each control is expected at its
    // design size plus this.
    const int32_t dw = ui::screenWidth() - 6045, dh = ui::screenHeight() - 4710;
    EXPECT_EQ(medidas,
              (std::vector<int32_t>{ui::screenWidth(), 5955 + dw, 4635 + dh, 5685 + dw, 3840 + dh, 5685 + dw, 3840 + dh,
                                    5145 + dw, 5370 + dw}));
    // Counted from the design size and not from the maximised one, so nothing accumulates between
    // resizes: with 500 more in width and 300 more in height, the frame is 5955 + 500 = 6455 by
    // 4635 + 300 = 4935, and the button sits at 5370 + 500 = 5870.
    EXPECT_EQ(tras, (std::vector<int32_t>{6545, 6455, 4935, 6185, 4140, 6185, 4140, 5645, 5870}));
}

}  // namespace
}  // namespace qm::outputs
