/*
 * Drives the print-options window through scripted showings and checks what it displays, which
 * message boxes it opens, what it hands back and what it saves. A test queues a script with
 * guion(), shows the window modally so that the script plays inside that call, and then reads the
 * parameters, the boxes and the saved options. The fixture replaces the Windows folder, the
 * printers and the clock, so no result depends on the machine. The script has to be queued before
 * mostrar(), and one that leaves the window open after a refused Aceptar has to close it itself.
 */
#include "outputs/f_impresora.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "common/testing.h"
#include "outputs/ini_rutas.h"
#include "platform/automation/convert.h"
#include "platform/system/files.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/printer.h"
#include "platform/ui/scripted_user.h"

namespace qm::outputs {
namespace {

// File and section have to match the ones the window uses, because the tests both plant options
// there and read back what it saved.
constexpr const wchar_t* kQZR = L"QZR.INI";
constexpr const wchar_t* kSeccion = L"OPCIONES IMPRESION";

// Reads one saved option. The default "<falta>" tells a key that was not written from one saved as
// an empty text.
Text opcion(const wchar_t* clave) { return strLeerValorIni(kDirectorioWindows, kQZR, kSeccion, clave, L"<falta>"); }

// Names the focused control the way the expectations write it: a control of an array carries its
// index, as in "txt(3)", and one outside an array has a negative index and gives its bare name, as
// in "txtFichero".
Text foco(ui::Form& f) {
    ui::Control* c = f.focused();
    if (!c) return L"<ninguno>";
    return c->arrayIndex() >= 0 ? c->Name() + L"(" + std::to_wstring(c->arrayIndex()) + L")" : c->Name();
}
// The default index -1 stands for a control that is not part of an array.
Text texto(ui::Form& f, const wchar_t* nombre, int16_t i = -1) { return f.controlAs<ui::TextBox>(nombre, i)->text(); }

// Gives each test one window that has been created but not loaded, two printers and a fixed date.
// The window object outlives its showings, so a test can show it several times and see what
// carries over.
class ImpresoraTest : public ::testing::Test {
protected:
    ImpresoraTest() {
        p->setEnvironment("QM47_WINDOWS_DIR", windows.path());  // a "QZR.INI" of its own
        // Laser comes first and is the current printer until something changes it, which is why
        // the tests expect it as the preselected one.
        p->setPrinters({std::make_shared<ui::Printer>(L"Laser", std::vector<Text>{}),
                        std::make_shared<ui::Printer>(L"Matricial", std::vector<Text>{})});
        // The window offers the current date by default, so the clock is fixed to make
        // "21/12/2026" predictable.
        p->setClock(DateSerial(2026, 12, 21));
        ventana = ui::createForm<F_IMPRESORA>();
    }
    ~ImpresoraTest() override {
        // The window is released and the remaining forms are unloaded while the platform still
        // exists; the members are destroyed only after this body.
        ventana.reset();
        ui::unloadAllForms();
    }

    // The script of the next showing (each call makes a new one).
    ui::WindowScript& guion() { return p.desktop().user().script(L"F_IMPRESORA"); }
    // A modal showing returns only when the window has gone, so the lines after it see the final
    // state.
    void mostrar() { ventana->Show(1); }
    std::vector<Text> cajas() { return p.desktop().boxTexts(); }
    // Types a text into a box after selecting what it holds (the focus selects it all).
    static ui::WindowScript& escribir(ui::WindowScript& s, int16_t caja, const Text& t) {
        return s.focus(L"txt", caja).type(t);
    }

    // Declared first so that it is destroyed last, after the folder and the window that work on
    // it.
    testing::ScopedPlatform p;
    testing::ScratchDir windows;
    std::shared_ptr<F_IMPRESORA> ventana;
};

// With nothing saved, the place starts empty, both copy counts are 1, and the date and printer
// come from the platform. The first Aceptar is refused for the empty place, and the second, after
// typing, is accepted in the same showing.
TEST_F(ImpresoraTest, AFirstShowingWithoutTheOptionsFile) {
    std::vector<Text> mostrados;
    Text focoTrasAviso;
    ui::WindowScript& s = guion();
    s.check([&](ui::Form& f) {
         mostrados = {texto(f, L"txt", 0),
                      texto(f, L"txt", 1),
                      texto(f, L"txt", 2),
                      texto(f, L"txt", 3),
                      f.controlAs<ui::ComboBox>(L"cboImpresoras")->text(),
                      f.Caption(),
                      f.controlAs<ui::CommandButton>(L"Cmd", 0)->Caption()};
         EXPECT_TRUE(f.control(L"Fra", 0)->Visible());
         EXPECT_FALSE(f.control(L"Fra", 1)->Visible());
         // The two frames share one position and only one is visible, so the internet frame has to
         // be moved to the top of the print frame.
         EXPECT_EQ(f.control(L"Fra", 1)->Top(), f.control(L"Fra", 0)->Top());
     })
        .click(L"Cmd", 0)
        .check([&](ui::Form& f) { focoTrasAviso = foco(f); });
    // Blanks at both ends and lower case on purpose: "  bilbao " has to come back and be saved as
    // "BILBAO".
    escribir(s, 0, L"  bilbao ");
    s.click(L"Cmd", 0);
    mostrar();
    EXPECT_EQ(mostrados,
              (std::vector<Text>{L"", L"1", L"1", L"21/12/2026", L"Laser", L"Opciones de Impresión", L"&Aceptar"}));
    // A single box for two clicks on Aceptar shows that the second one passed every check.
    EXPECT_EQ(cajas(), std::vector<Text>{L"Falta dato obligatorio"});
    EXPECT_EQ(p.desktop().lastBox().title, Text(L"Opciones de Impresión"));
    EXPECT_EQ(p.desktop().lastBox().icon(), ui::mb::Information);
    EXPECT_EQ(focoTrasAviso, L"txt(0)");
    EXPECT_FALSE(ventana->isLoaded());
    EXPECT_TRUE(ventana->booAceptarPulsado);
    EXPECT_EQ(ventana->strValorParametro(L"LOC"), L"BILBAO");
    // The key is given in lower case here to show that case does not matter when looking up a
    // parameter.
    EXPECT_EQ(ventana->strValorParametro(L"fec"), L"21/12/2026");
    EXPECT_EQ(ventana->strValorParametro(L"IMP"), L"Laser");
    EXPECT_EQ((std::vector<Text>{opcion(L"Localidad"), opcion(L"Interesado"), opcion(L"Administracion"),
                                 opcion(L"Impresora")}),
              (std::vector<Text>{L"BILBAO", L"1", L"1", L"Laser"}));
    EXPECT_FALSE(p.desktop().user().ranOutOfScript());
}

// Upper case is applied while typing, but blanks are trimmed and counts are turned into numbers
// only when the focus leaves the box. The first check therefore runs while txt(0) still has the
// focus and finds the leading blank in place.
TEST_F(ImpresoraTest, TypedTextIsUpperCasedAndNormalisedOnLeavingTheBox) {
    std::vector<Text> vistos;
    ui::WindowScript& s = guion();
    escribir(s, 0, L" vitoria-gasteiz ñ");
    s.check([&](ui::Form& f) { vistos.push_back(texto(f, L"txt", 0)); });
    escribir(s, 1, L"\b");  // emptied
    escribir(s, 2, L"3x");
    // The tab takes the focus out of txt(2), without which "3x" would not yet have become "3". The
    // emptied txt(1) was already left when txt(2) took the focus, and shows "0".
    s.pressTab().check([&](ui::Form& f) {
        vistos.push_back(texto(f, L"txt", 0));
        vistos.push_back(texto(f, L"txt", 1));
        vistos.push_back(texto(f, L"txt", 2));
    });
    s.pressEsc();
    mostrar();
    EXPECT_EQ(vistos, (std::vector<Text>{L" VITORIA-GASTEIZ Ñ", L"VITORIA-GASTEIZ Ñ", L"0", L"3"}));
    // Cancelar keeps the edited parameters but writes nothing.
    EXPECT_FALSE(ventana->booAceptarPulsado);
    EXPECT_EQ(ventana->strValorParametro(L"ADM"), L"3");
    EXPECT_FALSE(sys::fileExists(sys::windowsDirectory() + L"/QZR.INI"));
    EXPECT_TRUE(cajas().empty());
}

// The copy rule looks at the sum of both counts, not at each one: 0 and 1 pass, -1 and 1 add up to
// 0 and are refused, and -5 and 1 add up to -4 and pass. The date has to exist in the calendar, so
// 31/02/2024 is refused, while the short form 1-2-24 is accepted.
TEST_F(ImpresoraTest, CopyCountsAndDatesChecked) {
    struct Caso {
        const wchar_t *interesado, *administracion, *fecha;
        const wchar_t* mensaje;  // nullptr: accepted
        const wchar_t* foco;
    };
    const std::vector<Caso> casos = {
        {L"0", L"0", L"21/12/2026", L"El número de copias no puede ser 0", L"txt(1)"},
        {L"0", L"1", L"21/12/2026", nullptr, nullptr},
        {L"-1", L"1", L"21/12/2026", L"El número de copias no puede ser 0", L"txt(1)"},
        {L"\b", L"\b", L"21/12/2026", L"El número de copias no puede ser 0", L"txt(1)"},
        {L"-5", L"1", L"21/12/2026", nullptr, nullptr},  // any other sum passes
        {L"1", L"1", L"31/02/2024", L"Fecha incorrecta", L"txt(3)"},
        {L"1", L"1", L"no es fecha", L"Fecha incorrecta", L"txt(3)"},
        {L"1", L"1", L"1-2-24", nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        // Empties the list of boxes so that each case is compared with its own messages only.
        p.desktop().clear();
        Text focoVisto;
        ui::WindowScript& s = guion();
        // All four boxes are typed again in each case, because an accepted case saves its place
        // and counts and the next showing loads them.
        escribir(s, 0, L"Bilbao");
        escribir(s, 1, c.interesado);
        escribir(s, 2, c.administracion);
        escribir(s, 3, c.fecha);
        s.click(L"Cmd", 0);
        // A refused Aceptar leaves the window open, so the script notes where the focus went and
        // closes it; an accepted one has already ended the showing.
        if (c.mensaje) s.check([&](ui::Form& f) { focoVisto = foco(f); }).close();
        mostrar();
        const Text etiqueta = Text(c.interesado) + L"/" + c.administracion + L"/" + c.fecha;
        EXPECT_EQ(ventana->booAceptarPulsado, c.mensaje == nullptr) << etiqueta;
        EXPECT_EQ(cajas(), c.mensaje ? std::vector<Text>{c.mensaje} : std::vector<Text>{}) << etiqueta;
        if (c.mensaje) {
            EXPECT_EQ(focoVisto, c.foco) << etiqueta;
        } else {
            // The date is only checked, not rewritten: "1-2-24" comes back in that form.
            EXPECT_EQ(ventana->strValorParametro(L"FEC"), c.fecha);  // as typed
        }
    }
    EXPECT_FALSE(p.desktop().user().ranOutOfScript());
}

// Covers the mode that asks for a file name: an empty name is refused, and an existing file needs
// a Yes before it is accepted.
TEST_F(ImpresoraTest, TheInternetFile) {
    testing::ScratchDir dir;
    // Counts of 0 and 0 would be refused in the print mode, so being accepted later shows that
    // this mode skips that check.
    EscribirValorIni(kDirectorioWindows, kQZR, kSeccion, L"Interesado", L"0");
    EscribirValorIni(kDirectorioWindows, kQZR, kSeccion, L"Administracion", L"0");
    ventana->booImpresion = false;
    Text focoVisto;
    bool marcoInternet = false;
    guion()
        .check(
            [&](ui::Form& f) { marcoInternet = f.control(L"Fra", 1)->Visible() && !f.control(L"Fra", 0)->Visible(); })
        .click(L"Cmd", 0)
        .check([&](ui::Form& f) { focoVisto = foco(f); })
        .close();
    mostrar();
    EXPECT_TRUE(marcoInternet);
    EXPECT_EQ(cajas(), std::vector<Text>{L"Falta dato obligatorio"});
    EXPECT_EQ(focoVisto, L"txtFichero");

    const Text fichero = dir.file(L"0130001234567.100");
    sys::writeTextFile(fichero, {L"ya"});
    // The host sets the name with blanks in front, and the accepted value comes back without them.
    ventana->setStrValorParametro(L"FIN", L"  " + fichero);
    p.desktop().clear();
    // Each answer is queued before the click that needs it, since the question opens while the
    // click is being handled. No leaves the window shown for another try, and Yes ends the
    // showing.
    guion()
        .answer(ui::mb::No)
        .click(L"Cmd", 0)
        .check([&](ui::Form& f) { EXPECT_TRUE(f.isShown()); })
        .answer(ui::mb::Yes)
        .click(L"Cmd", 0);
    mostrar();
    ASSERT_EQ(cajas().size(), 2u);
    EXPECT_EQ(cajas()[0], L"El Fichero ya existe ¿Desea sobreescribirlo?");
    EXPECT_EQ(p.desktop().boxes()[0].style, ui::mb::YesNo | ui::mb::Information);
    EXPECT_TRUE(ventana->booAceptarPulsado);
    EXPECT_EQ(ventana->strValorParametro(L"FIN"), fichero);
    // No copy or date check in this mode, but the options are saved.
    EXPECT_EQ(opcion(L"Interesado"), L"0");
    EXPECT_EQ(opcion(L"Impresora"), L"Laser");
    // No place was given in this mode, so the key is saved empty; had it not been written, the
    // result would be "<falta>".
    EXPECT_EQ(opcion(L"Localidad"), L"");
}

// At load the saved place beats the one the host set, and the date goes back to today whatever the
// host gave. A host value for either is therefore lost when the window is shown.
TEST_F(ImpresoraTest, SavedOptionsReplaceWhatTheHostSet) {
    // The blanks and mixed case show that loading displays the saved text as it is; it is
    // normalised only later, on Aceptar.
    EscribirValorIni(kDirectorioWindows, kQZR, kSeccion, L"Localidad", L" Donostia ");
    EscribirValorIni(kDirectorioWindows, kQZR, kSeccion, L"Interesado", L"2");
    EscribirValorIni(kDirectorioWindows, kQZR, kSeccion, L"Impresora", L"Matricial");
    ventana->setStrValorParametro(L"LOC", L"del anfitrión");
    ventana->setStrValorParametro(L"FEC", L"01/01/2000");
    std::vector<Text> vistos;
    guion()
        .check([&](ui::Form& f) {
            vistos = {texto(f, L"txt", 0), texto(f, L"txt", 1), texto(f, L"txt", 3),
                      f.controlAs<ui::ComboBox>(L"cboImpresoras")->text()};
        })
        .pressEsc();
    mostrar();
    EXPECT_EQ(vistos, (std::vector<Text>{L" Donostia ", L"2", L"21/12/2026", L"Matricial"}));
    EXPECT_EQ(ui::currentPrinter().DeviceName(), L"Laser");  // the window only hands the name back

    // A saved printer that is no longer installed leaves the current one, which the next Aceptar saves.
    EscribirValorIni(kDirectorioWindows, kQZR, kSeccion, L"Impresora", L"Retirada");
    guion().click(L"Cmd", 0);
    mostrar();
    EXPECT_TRUE(ventana->booAceptarPulsado);
    EXPECT_EQ(opcion(L"Impresora"), L"Laser");
    // Nobody typed in this showing, so accepting is what turned the loaded " Donostia " into
    // "DONOSTIA".
    EXPECT_EQ(opcion(L"Localidad"), L"DONOSTIA");
}

// "E" and "X" give the same texts, because only "C" selects Spanish.
TEST_F(ImpresoraTest, BasqueForAnyLanguageButSpanish) {
    for (const wchar_t* idioma : {L"E", L"X"}) {
        ventana->strIdioma = idioma;
        p.desktop().clear();
        std::vector<Text> textos;
        ui::WindowScript& s = guion();
        s.check([&](ui::Form& f) {
            textos = {f.Caption(), f.controlAs<ui::CommandButton>(L"Cmd", 0)->Caption(),
                      f.controlAs<ui::CommandButton>(L"Cmd", 1)->Caption(),
                      f.controlAs<ui::Label>(L"Lbl", 0)->Caption(), f.controlAs<ui::Label>(L"Lbl", 5)->Caption()};
        });
        // The first Aceptar meets an empty place and the second meets counts that add up to 0, so
        // one script collects both messages. No showing in the loop is accepted, so nothing is
        // saved and the second language also starts without a place.
        s.click(L"Cmd", 0);
        escribir(s, 0, L"Bilbo");
        escribir(s, 1, L"0");
        escribir(s, 2, L"0");
        s.click(L"Cmd", 0).close();
        mostrar();
        EXPECT_EQ(
            textos,
            (std::vector<Text>{L"Inprimatzeko aukerak", L"&Onartu", L"&Utzi", L"Herria", L"Interneteko Fitxategia"}));
        EXPECT_EQ(cajas(), (std::vector<Text>{L"Nahitezko datuak falta dira", L"0 aldaki inprimatzeko eskatu duzu"}));
        EXPECT_EQ(p.desktop().lastBox().title, Text(L"Inprimatzeko aukerak"));
    }
    // The messages follow the language of each showing.
    ventana->strIdioma = L"C";
    p.desktop().clear();
    ui::WindowScript& s = guion();
    escribir(s, 0, L"Bilbao");
    escribir(s, 3, L"32/01/2026");
    s.click(L"Cmd", 0).close();
    mostrar();
    EXPECT_EQ(cajas(), std::vector<Text>{L"Fecha incorrecta"});
    // Three showings have loaded the window by now and there are still three messages, so each
    // load replaces them instead of adding to them.
    EXPECT_EQ(ventana->colMensajes->Count(), 3);
}

// The accepted flag belongs to one showing. The first showing sets it, and closing or cancelling
// the next ones has to leave it false even though the same object was accepted before.
TEST_F(ImpresoraTest, OnlyItsOwnAceptarAcceptsAShowing) {
    escribir(guion(), 0, L"Bilbao").pressEnter();  // the default button takes Enter
    mostrar();
    EXPECT_TRUE(ventana->booAceptarPulsado);
    guion().close();  // the close box, after an accepted showing
    mostrar();
    EXPECT_FALSE(ventana->booAceptarPulsado);
    guion().click(L"Cmd", 1);
    mostrar();
    EXPECT_FALSE(ventana->booAceptarPulsado);
    EXPECT_TRUE(cajas().empty());
}

// Without a printer the default button is disabled, so Enter in txt(0) moves the focus to txt(1)
// instead of accepting.
TEST_F(ImpresoraTest, WithoutPrintersAceptarStaysDisabledAndEnterMovesOn) {
    // The window was already created by the fixture, but it reads the printers when it loads, so
    // removing them here is early enough.
    p->setPrinters({});
    Text focoVisto;
    bool aceptar = true;
    escribir(guion(), 0, L"Bilbao")
        .pressEnter()
        .check([&](ui::Form& f) {
            focoVisto = foco(f);
            aceptar = f.control(L"Cmd", 0)->Enabled();
        })
        .click(L"Cmd", 0)
        .click(L"Cmd", 1);
    mostrar();
    EXPECT_EQ(focoVisto, L"txt(1)");
    EXPECT_FALSE(aceptar);
    // The script's click on the disabled Aceptar is recorded as refused and the script goes on to
    // Cancelar, which ends the showing.
    EXPECT_EQ(p.desktop().user().refused(), std::vector<Text>{L"F_IMPRESORA: click Cmd(0)"});
    EXPECT_FALSE(ventana->isLoaded());
    EXPECT_FALSE(ventana->booAceptarPulsado);
}

// Reading an unknown key opens a box and gives an empty text; setting one opens another box and
// adds nothing, which the second read confirms. That makes three boxes, in that order.
TEST_F(ImpresoraTest, OnlyTheSixParametersExist) {
    EXPECT_EQ(ventana->strValorParametro(L"XYZ"), L"");
    ventana->setStrValorParametro(L"XYZ", L"nuevo");
    EXPECT_EQ(ventana->strValorParametro(L"XYZ"), L"");
    ASSERT_EQ(p.desktop().boxes().size(), 3u);
    EXPECT_EQ(cajas(),
              (std::vector<Text>{L"No existe la clave: XYZ", L"Intentaba insertar una Clave XYZ incorrecta",
                                 L"No existe la clave: XYZ"}));
    EXPECT_EQ(p.desktop().boxTitles(), (std::vector<Text>{L"Get Parametros", L"Let Parametro", L"Get Parametros"}));
    // By name, as the host reaches it through the presentation manager.
    ObjectRef frm = ventana;
    // Written as "fin" and read as "FIN", so access by name ignores the case of the key as the
    // direct call does.
    letProperty(frm, L"strValorParametro", Variant(L"/tmp/f.100"), {Variant(L"fin")});
    EXPECT_EQ(getProperty(frm, L"strValorParametro", {Variant(L"FIN")}), Variant(L"/tmp/f.100"));
    // The window has not been shown, so the parameters already have their defaults when it is
    // created.
    EXPECT_EQ(getProperty(frm, L"strValorParametro", {Variant(L"INT")}), Variant(L"1"));
    EXPECT_EQ(getProperty(frm, L"booImpresion"), Variant(true));
    EXPECT_EQ(getProperty(frm, L"strIdioma"), Variant(L"C"));
    EXPECT_EQ(getProperty(frm, L"booAceptarPulsado"), Variant(false));
    EXPECT_FALSE(ventana->isLoaded());  // reading its members does not load it
}

}  // namespace
}  // namespace qm::outputs
