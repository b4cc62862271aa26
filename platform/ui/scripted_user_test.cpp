/*
 * Shows forms on a test desktop, lets a scripted user click, type and close them, then compares
 * the journal, the window records, the message boxes and the refused actions with what is
 * expected. A script is queued under its window's name before the Show that plays it. Show(1)
 * returns once its window is gone, so the whole script runs inside that call; after Show(0) the
 * test keeps calling DoEvents to give the user turns. A window with no script left that the
 * program merely waits on is closed, which ends the waiting loops. The sample form F_MUESTRA puts
 * these parts together with printers, focus and late-bound members.
 */
#include "platform/ui/scripted_user.h"

#include <gtest/gtest.h>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"
#include "platform/ui/printer.h"

namespace qm::ui {
namespace {

using qm::testing::errorOf;

// The desk is a member, and gtest builds a new fixture object for each test, so one test's scripts
// and journal are not seen by the next.
class ScriptedUserTest : public ::testing::Test {
protected:
    // gtest calls TearDown before it destroys the fixture's members, so forms still loaded after a
    // failed assertion are unloaded while the desk exists.
    void TearDown() override { unloadAllForms(); }
    qm::testing::ScopedDesktop desk;
};

// Converts through CStr, so that a property read by name compares with a plain text and not with a
// Variant of some kind.
Text str(const Variant& v) { return CStr(v); }

TEST_F(ScriptedUserTest, AModalWindowInsideAModelessOneInsideDoEvents) {
    FormDecl espera(L"F_ESPERA");
    espera.add(ControlType::CommandButton, L"cmdAbrir");
    FormDecl dialogo(L"F_DIALOGO");
    dialogo.add(ControlType::CommandButton, L"cmdSi");
    auto a = createForm<Form>(espera);
    // Cleared by the Unload handler below and watched by the DoEvents loop: the usual way for a
    // program to wait on a modeless window.
    bool activo = true;
    std::vector<Text> log;
    a->on(Event::Unload, [&](EventArgs&) { activo = false; });
    // The dialog is created and shown inside the click handler of the window beneath, so three
    // levels are nested: the DoEvents loop, this handler, and the dialog's own modal loop.
    a->on(L"cmdAbrir", Event::Click, [&](EventArgs&) {
        auto b = createForm<Form>(dialogo);
        b->on(L"cmdSi", Event::Click, [&](EventArgs& e) {
            DoEvents();  // the modeless window beneath is blocked: none of its script runs here
            log.push_back(a->isShown() ? L"beneath shown" : L"beneath gone");
            // A direct click on the button that opened the dialog. It must return false; if it
            // were accepted, this handler would run again and open a second dialog on top of the
            // first.
            log.push_back(a->userClick(*a->findControl(L"cmdAbrir")) ? L"beneath clicked" : L"beneath refused");
            e.form.Unload();
        });
        // Blocks until the cmdSi handler has unloaded the dialog, which is why "modal returned"
        // comes last in the log.
        b->Show(1);
        log.push_back(L"modal returned");
    });
    desk->user().script(L"F_ESPERA").click(L"cmdAbrir");
    desk->user().script(L"F_DIALOGO").click(L"cmdSi");

    // Returns at once; the click on cmdAbrir is played by the DoEvents calls of the loop. With the
    // script then used up, the close box ends the window, its Unload clears activo and the loop
    // stops.
    a->Show(0);
    while (activo) DoEvents();

    EXPECT_EQ(log, (std::vector<Text>{L"beneath shown", L"beneath refused", L"modal returned"}));
    // The refused click leaves no entry: the journal holds a single click on cmdAbrir, the
    // scripted one.
    EXPECT_EQ(desk->user().journal(),
              (std::vector<Text>{L"F_ESPERA: shown", L"F_ESPERA: click cmdAbrir", L"F_DIALOGO: shown modal",
                                 L"F_DIALOGO: click cmdSi", L"F_DIALOGO: unloaded",
                                 L"F_ESPERA: closed by its close box: its script ran out", L"F_ESPERA: unloaded"}));
    const auto& w = desk->user().windows();
    // Windows are recorded in the order they were shown: the modeless one first, the dialog
    // second. The dialog closed itself from its handler, so it did not run out of script.
    ASSERT_EQ(w.size(), 2u);
    EXPECT_FALSE(w[0].modal);
    EXPECT_TRUE(w[0].ranOutOfScript);
    EXPECT_TRUE(w[1].modal);
    EXPECT_FALSE(w[1].ranOutOfScript);
}

TEST_F(ScriptedUserTest, AModalWindowWhoseScriptRunsOutIsClosedAndRecorded) {
    FormDecl d(L"F_SIN_GUION");
    d.add(ControlType::CommandButton, L"cmd").text(L"&Salir");
    auto f = createForm<Form>(d);
    bool clicked = false;
    f->on(L"cmd", Event::Click, [&](EventArgs&) { clicked = true; });
    // Would wait for ever if nobody closed the window, so returning at all is part of what is
    // tested.
    f->Show(1);  // no script at all
    EXPECT_FALSE(f->isLoaded());
    EXPECT_FALSE(clicked);  // the close box runs no button handler
    EXPECT_TRUE(desk->user().ranOutOfScript());
    EXPECT_EQ(desk->user().journal().back(), L"F_SIN_GUION: unloaded");
}

TEST_F(ScriptedUserTest, AWindowTheProgramKeepsUpdatingIsNotClosedUnderIt) {
    FormDecl d(L"F_INICIO");
    d.borderStyle = border::None;
    d.controlBox = false;
    d.add(ControlType::Label, L"lblMensaje");
    auto f = createForm<Form>(d);
    f->Show(0);
    for (const wchar_t* m : {L"Iniciando Aplicación", L"Conectando", L"Cargando pantallas"}) {
        // The caption changes before each DoEvents. This is what tells a splash window in use from
        // one that is only waited on, and it keeps the window open with no script at all.
        f->controlAs<Label>(L"lblMensaje")->setCaption(Text(m) + L" ...");
        DoEvents();
    }
    EXPECT_TRUE(f->isShown());
    EXPECT_FALSE(desk->user().ranOutOfScript());
    // Its user cannot close it: it has no close box.
    desk->user().script(L"F_INICIO").close().staysOpen();
    // The script queued above belongs to the next showing, so the window is unloaded and shown
    // again to play it.
    f->Unload();
    f->Show(0);
    // Five turns with no change would end a window whose script had run out; staysOpen keeps this
    // one, and the refused close is noted instead.
    for (int i = 0; i < 5; ++i) DoEvents();
    EXPECT_TRUE(f->isShown());
    EXPECT_EQ(desk->user().refused(), (std::vector<Text>{L"F_INICIO: close"}));
    // Waited on with nothing changing and no script left, it is closed.
    f->Unload();
    f->Show(0);
    // Unlike the caption loop above, nothing is altered between these two turns, so the window
    // counts as waited on and is closed.
    DoEvents();
    DoEvents();
    EXPECT_FALSE(f->isLoaded());
    EXPECT_TRUE(desk->user().windows().back().ranOutOfScript);
}

TEST_F(ScriptedUserTest, ResizingAndMaximisingRaiseResize) {
    FormDecl d(L"F_MEDIDAS");
    d.place(0, 0, 4230, 3435);
    d.add(ControlType::CommandButton, L"cmd").place(1770, 2970, 1155, 435);
    auto f = createForm<Form>(d);
    std::vector<Text> sizes;
    // Raised once when the window is first shown, then for each change of size. At the design size
    // it puts the button back where it was: 3435 - 465 = 2970 and 4230 - 3075 = 1155.
    f->on(Event::Resize, [&](EventArgs& e) {
        Form& form = e.form;
        sizes.push_back(std::to_wstring(form.Width()) + L"x" + std::to_wstring(form.Height()));
        // The layout follows the size; a size that cannot be set is skipped.
        try {
            // Top is set before Width, so when the width is refused the button has already moved:
            // at 2000 x 1000 the top becomes 1000 - 465 = 535 and the width stays as it was.
            form.control(L"cmd")->setTop(form.Height() - 465);
            form.control(L"cmd")->setWidth(form.Width() - 3075);
        } catch (const AutomationError&) {}
    });
    FormDecl fixed(L"F_FIJA");
    fixed.borderStyle = border::FixedDialog;
    fixed.maxButton = false;
    auto g = createForm<Form>(fixed);
    desk->user()
        .script(L"F_MEDIDAS")
        .resize(2000, 1000)
        .check([](Form& form) {
            EXPECT_EQ(form.control(L"cmd")->Top(), 535);
            EXPECT_EQ(form.control(L"cmd")->Width(), 1155);  // 2000 - 3075 < 0: kept
        })
        .maximize()
        .close();
    // A fixed border refuses the resize and the missing maximise button refuses the maximise. Both
    // are listed under refused(), and the script goes on to close the window.
    desk->user().script(L"F_FIJA").resize(100, 100).maximize().close();
    f->Show(1);
    g->Show(1);
    // One entry for the first showing, one for the resize and one for the maximise, which gives
    // the window the whole screen of 15360 x 11520.
    EXPECT_EQ(sizes, (std::vector<Text>{L"4230x3435", L"2000x1000", L"15360x11520"}));
    EXPECT_EQ(desk->user().refused(), (std::vector<Text>{L"F_FIJA: resize 100 x 100", L"F_FIJA: maximize"}));

    // Maximised at design: its Load sees the design size, its first Resize the screen's.
    FormDecl max(L"F_MAXIMA");
    max.place(0, 0, 6045, 4710);
    max.windowState = winstate::Maximized;
    auto h = createForm<Form>(max);
    // The first form's handler wrote to the same vector, so it is emptied before the maximised
    // form adds its own entries.
    sizes.clear();
    h->on(Event::Load, [&](EventArgs& e) { sizes.push_back(L"Load " + std::to_wstring(e.form.Width())); });
    h->on(Event::Resize, [&](EventArgs& e) { sizes.push_back(L"Resize " + std::to_wstring(e.form.Width())); });
    desk->user().script(L"F_MAXIMA").close();
    h->Show(1);
    EXPECT_EQ(sizes, (std::vector<Text>{L"Load 6045", L"Resize 15360"}));
}

// Uses the plain headless desktop, which has no scripted user, so closing has to come from the
// desktop itself. Each window closed this way is named in brackets on stderr, which is captured to
// check it.
TEST(HeadlessDesktop, WindowsWithoutAUserAreClosedInsteadOfWaitedFor) {
    qm::testing::ScopedPlatform platform;
    platform->setDesktop(std::make_shared<HeadlessDesktop>());
    ::testing::internal::CaptureStderr();
    auto modal = createForm<Form>(FormDecl(L"F_MODAL"));
    modal->Show(1);
    EXPECT_FALSE(modal->isLoaded());
    auto waited = createForm<Form>(FormDecl(L"F_MODELESS"));
    bool activo = true;
    waited->on(Event::Unload, [&](EventArgs&) { activo = false; });
    waited->Show(0);
    // Bounds the loop: if the window were not closed, the test would fail on activo after 100
    // turns instead of hanging.
    int spins = 0;
    while (activo && spins < 100) DoEvents(), ++spins;
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(activo);
    EXPECT_NE(err.find("[F_MODAL]"), std::string::npos);
    EXPECT_NE(err.find("[F_MODELESS]"), std::string::npos);
}

// --- A sample window, declared as the system declares its own and driven only by the scripted
// user and by member name, as the libraries drive theirs.

class F_MUESTRA : public Dispatchable<F_MUESTRA, Form> {
public:
    // The sample form. Its flow is that of a dialog: the caller sets strIdioma, shows it modally,
    // and reads booAceptar and strResultado after it has closed.
    static constexpr const wchar_t* kClassName = L"F_MUESTRA";
    static void describe(Members<F_MUESTRA>& m) {
        describeForm(m);
        m.field(L"strIdioma", &F_MUESTRA::strIdioma)
            .field(L"booAceptar", &F_MUESTRA::booAceptar)
            .field(L"strResultado", &F_MUESTRA::strResultado)
            .field(L"lngAnchoTitulo", &F_MUESTRA::lngAnchoTitulo);
    }

    // Static because the constructor passes its result to the base class, before any member of the
    // form exists.
    static FormDecl design() {
        FormDecl d(L"F_MUESTRA");
        d.place(0, 0, 4395, 3555).titled(L"#");
        d.borderStyle = border::FixedDialog;
        d.minButton = d.maxButton = false;
        d.startUpPosition = startup::CenterScreen;
        // Lets the form's KeyPress handler see a key before the focused control does; the Enter
        // handling in the constructor depends on it.
        d.keyPreview = true;
        d.font = FontDecl{L"Small Fonts", 6.75f};
        d.add(ControlType::Label, L"lblTitulo").place(120, 60, 4000, 255).text(L"Titulo_").aligned(align::Center);
        d.add(ControlType::Frame, L"Fra").place(60, 360, 4245, 1485);
        d.add(ControlType::TextBox, L"txt", 0).in(L"Fra").place(120, 240, 2745, 240).maxLen(20);
        // Shares the name txt with the box above and differs by index. Handlers registered under
        // L"txt" serve both boxes and tell them apart by e.index.
        d.add(ControlType::TextBox, L"txt", 1)
            .in(L"Fra")
            .place(2950, 240, 630, 240)
            .maxLen(2)
            .aligned(align::Center)
            .text(L"1");
        d.add(ControlType::CheckBox, L"chkDuplicado").in(L"Fra").place(120, 600, 1800, 240).text(L"Duplicado");
        d.add(ControlType::OptionButton, L"optModo", 0)
            .in(L"Fra")
            .place(120, 900, 1200, 240)
            .text(L"Color")
            .withValue(1);
        d.add(ControlType::OptionButton, L"optModo", 1).in(L"Fra").place(1400, 900, 1200, 240).text(L"Grises");
        d.add(ControlType::ComboBox, L"cboImpresoras")
            .place(120, 1920, 2175, 285)
            .styled(combo::DropDownList)
            .back(color::White);
        d.add(ControlType::ListBox, L"lstHistorial").place(120, 2280, 4100, 600);
        d.add(ControlType::PictureBox, L"picMedida").place(0, 0, 825, 285).hidden();
        d.add(ControlType::CommandButton, L"Cmd", 0).place(2385, 3000, 960, 375).text(L"Aceptar_").asDefault();
        d.add(ControlType::CommandButton, L"Cmd", 1).place(3375, 3000, 960, 375).text(L"Cancelar_").asCancel();
        return d;
    }

    F_MUESTRA() : Dispatchable(design()) {
        on(Event::Load, [this](EventArgs&) { cargar(); });
        // Turns Enter into Tab. Setting keyAscii to 0 swallows the key, so the box does not get it
        // as well. While the default button is enabled it takes Enter first, and this handler has
        // no part.
        on(Event::KeyPress, [](EventArgs& e) {
            if (e.keyAscii != key::Return) return;
            e.keyAscii = 0;
            SendKeys(L"{TAB}");
        });
        // Folds typed letters to capitals, so "bilbao" is stored as "BILBAO". Backspace passes
        // unchanged, as it is an editing key and not a letter.
        on(L"txt", Event::KeyPress, [](EventArgs& e) {
            if (e.keyAscii != key::Back) e.keyAscii = static_cast<int16_t>(foldUpper(static_cast<wchar_t>(e.keyAscii)));
        });
        // Selects the whole content on entry, so typing replaces it: "2" typed over the initial
        // "1" gives "2", not "12" or "21".
        on(L"txt", Event::GotFocus, [this](EventArgs& e) {
            auto box = controlAs<TextBox>(L"txt", e.index);
            box->setSelStart(0);
            box->setSelLength(static_cast<int32_t>(box->text().size()));
        });
        on(L"Cmd", Event::Click, [this](EventArgs& e) { pulsar(e.index); });
    }

    Text strIdioma = L"C";
    bool booAceptar = false;
    Text strResultado;
    int32_t lngAnchoTitulo = 0;

private:
    // Any value other than L"C" selects the Basque captions.
    bool vasco() const { return strIdioma != L"C"; }

    // Runs at each Load, so strIdioma and the list of printers must be set before the window is
    // shown; a later change has no effect until the next Load.
    void cargar() {
        setCaption(vasco() ? L"Aukerak" : L"Opciones");
        controlAs<Label>(L"lblTitulo")->setCaption(vasco() ? L"Inprimagailua" : L"Impresora");
        controlAs<CommandButton>(L"Cmd", 0)->setCaption(vasco() ? L"&Onartu" : L"&Aceptar");
        controlAs<CommandButton>(L"Cmd", 1)->setCaption(vasco() ? L"&Utzi" : L"&Cancelar");
        auto cbo = controlAs<ComboBox>(L"cboImpresoras");
        cbo->Clear();
        for (const PrinterRef& p : Printers()) {
            cbo->AddItem(p->DeviceName(), Variant::missing());
            // NewIndex is the row just added, so the current printer ends up selected wherever it
            // stands in the list.
            if (p->DeviceName() == currentPrinter().DeviceName()) cbo->setListIndex(cbo->NewIndex());
        }
        // Without a printer the default button is disabled, and Enter then falls through to the
        // form's KeyPress handler and moves the focus.
        if (cbo->ListCount() == 0) control(L"Cmd", 0)->setEnabled(false);
        auto lst = controlAs<ListBox>(L"lstHistorial");
        lst->AddItem(L"BILBAO", Variant::missing());
        lst->setItemData(lst->NewIndex(), 48);
        auto pic = controlAs<PictureBox>(L"picMedida");
        // The hidden picture box serves as a ruler: it takes the title's font name first, as
        // TextWidth measures in the box's own font.
        pic->setFontName(control(L"lblTitulo")->FontName());
        lngAnchoTitulo = static_cast<int32_t>(pic->TextWidth(controlAs<Label>(L"lblTitulo")->Caption()));
    }

    // Index 0 accepts and any other index cancels. Starting from false means that a cancel, or a
    // return to the window after a failed check, does not leave an earlier acceptance standing.
    void pulsar(int16_t index) {
        booAceptar = false;
        if (index == 0) {
            auto lugar = controlAs<TextBox>(L"txt", 0);
            if (trimBlanks(lugar->text()).empty()) {
                MsgBox(L"Falta dato obligatorio", mb::Information, Caption(), L"QM47_Muestra");
                // The focus goes back to the empty box and the return skips Unload, so the user
                // can correct the entry in the same window.
                lugar->SetFocus();
                return;
            }
            Text copias = controlAs<TextBox>(L"txt", 1)->text();
            if (copias != L"1" &&
                MsgBox(L"¿Imprimir " + copias + L" copias?", mb::YesNo | mb::Information, Caption(), L"QM47_Muestra") ==
                    mb::No)
                return;
            // Built before Unload, while the controls still hold the user's entries. Place BILBAO,
            // 2 copies, Matricial, duplicate checked and the second option give
            // "BILBAO|2|Matricial|1|Grises".
            strResultado = lugar->text() + L"|" + copias + L"|" + controlAs<ComboBox>(L"cboImpresoras")->text() + L"|" +
                std::to_wstring(controlAs<CheckBox>(L"chkDuplicado")->Value()) + L"|" +
                (controlAs<OptionButton>(L"optModo", 1)->Value() ? L"Grises" : L"Color");
            booAceptar = true;
        }
        Unload();
    }
};

TEST_F(ScriptedUserTest, ASampleWindowDrivenByTheUserAndByMemberName) {
    desk.platform().setPrinters({std::make_shared<Printer>(L"Laser", std::vector<Text>{}),
                 std::make_shared<Printer>(L"Matricial", std::vector<Text>{})});
    // Held as a plain ObjectRef, so members are reached by name from here on, through what
    // describe declares.
    ObjectRef ventana = createForm<F_MUESTRA>();
    letProperty(ventana, L"strIdioma", Variant(L"C"));
    desk->user()
        .script(L"F_MUESTRA")
        .check([](Form& f) {
            EXPECT_EQ(str(getProperty(f.control(L"cboImpresoras"), L"Text")), L"Laser");
            EXPECT_EQ(str(getProperty(f.control(L"Cmd", 0), L"Caption")), L"&Aceptar");
            EXPECT_EQ(f.focused(), f.findControl(L"txt", 0));
            // StartUpPosition centres the window: on a screen 15360 wide, (15360 - 4395) / 2 =
            // 5482.
            EXPECT_EQ(f.Left(), (screenWidth() - 4395) / 2);
        })
        .click(L"Cmd", 0)  // no place yet: a box, and the focus back in the place
        .type(L"bilbao")
        .focus(L"txt", 1)
        .type(L"2")  // over the selected "1"
        .answer(mb::No)
        .pressEnter()  // the default button takes it; two copies are asked about, and refused
        .check([](Form& f) {
            EXPECT_TRUE(f.isShown());
            EXPECT_EQ(str(getProperty(f.control(L"txt", 0), L"Text")), L"BILBAO");
        })
        .choose(L"cboImpresoras", -1, L"Matricial")
        .click(L"chkDuplicado")
        .click(L"optModo", 1)
        .answer(mb::Yes)
        .pressEnter();
    // Plays the entire script before it returns; the properties below are read from a window
    // already closed.
    callMethod(ventana, L"Show", {Variant(int16_t{1})});

    EXPECT_EQ(getProperty(ventana, L"booAceptar"), Variant(true));
    EXPECT_EQ(str(getProperty(ventana, L"strResultado")), L"BILBAO|2|Matricial|1|Grises");
    EXPECT_GT(CLng(getProperty(ventana, L"lngAnchoTitulo")), 0);
    const auto& boxes = desk->boxes();
    // The missing place, the copies question answered No, and the same question answered Yes.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].prompt, L"Falta dato obligatorio");
    EXPECT_EQ(boxes[0].shownTitle, L"Opciones");
    EXPECT_EQ(boxes[1].prompt, L"¿Imprimir 2 copias?");
    EXPECT_EQ(boxes[2].buttons(), mb::YesNo);
    ASSERT_EQ(desk->user().windows().size(), 1u);
    EXPECT_EQ(desk->user().windows()[0].caption, L"Opciones");
    EXPECT_TRUE(desk->user().windows()[0].modal);
    EXPECT_TRUE(desk->user().refused().empty());
    EXPECT_TRUE(desk->user().failures().empty());
    EXPECT_FALSE(desk->user().ranOutOfScript());

    // Shown again in Basque with no printer installed: Aceptar is disabled, so Enter moves on to
    // the next box, and Esc cancels.
    desk.platform().setPrinters({});
    letProperty(ventana, L"strIdioma", Variant(L"E"));
    // The script is queued in lower case for a window named F_MUESTRA: names match without regard
    // to case.
    desk->user()
        .script(L"f_muestra")
        .pressEnter()
        .check([](Form& f) {
            EXPECT_EQ(f.focused(), f.findControl(L"txt", 1));
            EXPECT_FALSE(f.findControl(L"Cmd", 0)->Enabled());
            EXPECT_EQ(CInt(getProperty(f.control(L"cboImpresoras"), L"ListCount")), 0);
        })
        .pressEsc();
    callMethod(ventana, L"Show", {Variant(int16_t{1})});
    // The first showing left this true; Esc presses the cancel button, whose handler resets it
    // before unloading.
    EXPECT_EQ(getProperty(ventana, L"booAceptar"), Variant(false));
    EXPECT_EQ(str(getProperty(ventana, L"Caption")), L"Aukerak");  // reading it loads it again
    EXPECT_EQ(desk->user().windows().back().caption, L"Aukerak");
    EXPECT_FALSE(desk->user().ranOutOfScript());
    EXPECT_TRUE(desk->user().failures().empty());
}

}  // namespace
}  // namespace qm::ui
