/*
 * Exercises the form model from the outside: loading and unloading, geometry, focus and keys,
 * lists, members reached by name, change notices and object lifetimes. A test declares a window
 * with FormDecl, builds it with createForm, then drives it through C++ calls or through
 * getProperty, letProperty and callMethod, and compares the state or the error code that errorOf
 * returns, where 0 means no error. For user input a script is queued on the desktop's user first
 * and then played by the modal Show(1), so assertions after that call see the finished session. A
 * loaded form is also held by the form list, so it outlives the test's own references until it is
 * unloaded.
 */
#include "platform/ui/form.h"

#include <gtest/gtest.h>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "platform/ui/controls.h"
#include "platform/ui/custom_controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/screen.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/text_metrics.h"

namespace qm::ui {
namespace {

using qm::testing::errorOf;

// Gives each test a scripted desktop and leaves no loaded form behind. TearDown runs before the
// fixture's members are destroyed, so the forms are unloaded while desk still exists.
class FormTest : public ::testing::Test {
protected:
    void TearDown() override { unloadAllForms(); }
    qm::testing::ScopedDesktop desk;
};

Text str(const Variant& v) { return CStr(v); }

// A window class as the libraries write theirs: public members that do not load it, handlers
// attached in C++.
class F_VIDA : public Dispatchable<F_VIDA, Form> {
public:
    static constexpr const wchar_t* kClassName = L"F_VIDA";
    // describeForm registers the built-in members, such as Caption and Show, and the field call
    // adds strIdioma beside them. Without that second step the name lookups in the tests below
    // would not find the member.
    static void describe(Members<F_VIDA>& m) {
        describeForm(m);
        m.field(L"strIdioma", &F_VIDA::strIdioma);
    }
    // Static because the constructor passes its result to the base class, before the object itself
    // is built. It also lets another test create a plain Form from the same layout. The two cmd
    // entries carry indexes and so form a control array, while txt stands alone.
    static FormDecl design() {
        FormDecl d(L"F_VIDA");
        d.place(0, 0, 4000, 3000).titled(L"Vida");
        d.add(ControlType::TextBox, L"txt").place(100, 100, 1000, 300);
        d.add(ControlType::CommandButton, L"cmd", 0).place(100, 500, 1000, 300);
        d.add(ControlType::CommandButton, L"cmd", 1).place(1200, 500, 1000, 300);
        return d;
    }
    // Handlers keep a reference to the caller's log, so the log must outlive the form up to and
    // including Terminate. Tests therefore declare the log before the form, or unload the form
    // before the log goes.
    explicit F_VIDA(std::vector<Text>& log) : Dispatchable(design()) {
        // Builds a handler that logs a fixed name. The inner lambda copies just the pointer, which
        // is sound because the names passed in are string literals.
        auto rec = [&log](const wchar_t* what) { return [&log, what](EventArgs&) { log.push_back(what); }; };
        on(Event::Initialize, rec(L"Initialize"));
        on(Event::Load, [this, &log](EventArgs&) {
            // Logging the member's value shows whether an assignment made before loading is
            // already visible in Load: "Load E" after it was set to E, "Load C" with the default.
            log.push_back(L"Load " + strIdioma);
            setWidth(5000);  // raises Resize at once
        });
        on(Event::Resize, [this, &log](EventArgs&) { log.push_back(L"Resize " + std::to_wstring(Width())); });
        on(Event::Unload, rec(L"Unload"));
        on(Event::Terminate, rec(L"Terminate"));
        on(L"txt", Event::GotFocus, rec(L"txt GotFocus"));
    }
    Text strIdioma = L"C";
};

TEST_F(FormTest, TheLifeOfAFormInOrder) {
    std::vector<Text> log;
    auto form = createForm<F_VIDA>(log);
    ObjectRef obj = form;
    // Initialize is logged by the time createForm returns, and Load is not: creating the object
    // and loading its window are separate steps.
    EXPECT_EQ(log, (std::vector<Text>{L"Initialize"}));

    // A public member does not load the window; Show does.
    letProperty(obj, L"STRIDIOMA", Variant(L"E"));
    EXPECT_FALSE(form->isLoaded());
    callMethod(obj, L"Show");
    EXPECT_TRUE(form->isShown());
    // Resize appears twice with the same width: once from setWidth inside Load, and once because
    // the window is shown for the first time. The focus comes last and lands on txt, the first
    // control in the design.
    EXPECT_EQ(log, (std::vector<Text>{L"Initialize", L"Load E", L"Resize 5000", L"Resize 5000", L"txt GotFocus"}));

    // A run-time element, then an unload by name: the object and its members stay, the element goes.
    ControlRef extra = form->loadElement(L"cmd", 2);
    // Three controls from the design plus the one just added.
    EXPECT_EQ(form->controls().size(), 4u);
    callMethod(obj, L"Unload");
    EXPECT_FALSE(form->isLoaded());
    EXPECT_EQ(log.back(), L"Unload");
    EXPECT_EQ(str(getProperty(obj, L"strIdioma")), L"E");
    EXPECT_EQ(form->findControl(L"cmd", 2), nullptr);
    // The reference in extra still points at an object after the unload, but using that object
    // raises an error instead of reading stale state.
    EXPECT_EQ(errorOf([&] { getProperty(extra, L"Caption"); }), err::ObjectUnloaded);

    // Shown again: loaded anew from its design, without the element.
    log.clear();
    form->Show(0);
    // There is no Initialize this time, because the object itself survived the unload. strIdioma
    // kept its value for the same reason, hence "Load E" and not "Load C".
    EXPECT_EQ(log, (std::vector<Text>{L"Load E", L"Resize 5000", L"Resize 5000", L"txt GotFocus"}));
    EXPECT_EQ(form->controls().size(), 3u);
    // The error is about the element, not the name: cmd is still an array with elements 0 and 1.
    EXPECT_EQ(errorOf([&] { form->control(L"cmd", 2); }), err::NoSuchArrayElement);

    // Terminate at the last release, once it is unloaded (the form list holds a loaded form).
    form->Unload();
    // Cleared after the unload so that the Unload entry does not stand in front of the one
    // expected below.
    log.clear();
    // Both obj and form own the window, so Terminate has to wait for the second reset. The element
    // reference extra is still in scope here and does not keep the form alive.
    obj.reset();
    form.reset();
    EXPECT_EQ(log, (std::vector<Text>{L"Terminate"}));
}

TEST_F(FormTest, TouchingAControlLoadsTheFormWithoutShowingIt) {
    std::vector<Text> log;
    auto form = createForm<F_VIDA>(log);
    // A control's name works as a member of the form, and reading it is enough to load the window.
    // The result is the same object that control() returns.
    ObjectRef txt = getProperty(form, L"txt").object();
    EXPECT_EQ(txt, form->control(L"txt"));
    EXPECT_TRUE(form->isLoaded());
    EXPECT_FALSE(form->isShown());
    // One Resize, not two: the setWidth in Load raised it, and the second one belongs to the first
    // showing, which has not happened.
    EXPECT_EQ(log, (std::vector<Text>{L"Initialize", L"Load C", L"Resize 5000"}));
    // A built-in property touched by name loads it too; Resize comes when it is first shown.
    form->Unload();
    log.clear();
    EXPECT_EQ(str(getProperty(ObjectRef(form), L"caption")), L"Vida");
    EXPECT_EQ(log, (std::vector<Text>{L"Load C", L"Resize 5000"}));
    form->Unload();  // before the log it writes to goes
}

TEST_F(FormTest, SizesAndPlacesThatCannotBeSet) {
    // Uses the layout with the plain Form class, so none of F_VIDA's handlers run and the width
    // stays at the designed 4000 instead of becoming 5000 in Load.
    auto form = createForm<Form>(F_VIDA::design());
    FormDecl withCombo(L"F_COMBO");
    // The two styles differ in who decides the height: a drop-down list refuses to have its height
    // set, while a simple combo accepts it.
    withCombo.add(ControlType::ComboBox, L"cbo").styled(combo::DropDownList).place(0, 0, 1000, 315);
    withCombo.add(ControlType::ComboBox, L"cboSimple").styled(combo::Simple).place(0, 400, 1000, 900);
    auto combos = createForm<Form>(withCombo);
    ObjectRef f = form;
    form->Show(0);
    ObjectRef txt = form->control(L"txt");
    // The rows run from top to bottom on the same forms and depend on that order. The first
    // maximised row changes the window state and the last one relies on it, so a row that needs a
    // normal window has to come before them.
    const struct {
        const char* what;
        std::function<void()> set;
        int32_t error;
    } cases[] = {
        {"form width below 0", [&] { letProperty(f, L"Width", Variant(-1)); }, err::InvalidPropertyValue},
        {"form height below 0", [&] { letProperty(f, L"Height", Variant(-15)); }, err::InvalidPropertyValue},
        {"control width below 0", [&] { letProperty(txt, L"Width", Variant(-1)); }, err::InvalidPropertyValue},
        {"control moved to a negative size",
         [&] {
             // Move takes left, top and width here, with the height left out. The position is
             // acceptable, so the error comes from the width of -5.
             callMethod(txt, L"Move", {Variant(0), Variant(0), Variant(-5)});
         },
         err::InvalidPropertyValue},
        {"drop-down height", [&] { letProperty(combos->control(L"cbo"), L"Height", Variant(900)); },
         err::ReadOnlyProperty},
        {"simple combo height", [&] { letProperty(combos->control(L"cboSimple"), L"Height", Variant(600)); }, 0},
        {"a window state that does not exist", [&] { letProperty(f, L"WindowState", Variant(3)); },
         err::InvalidPropertyValue},
        {"a maximised form's left",
         [&] {
             form->setWindowState(winstate::Maximized);
             letProperty(f, L"Left", Variant(10));
         },
         err::NotWhileMaximized},
        {"a maximised form's width", [&] { letProperty(f, L"Width", Variant(1000)); }, err::NotWhileMaximized},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.set), c.error) << c.what;
    // Maximised, the form has the screen's size; the failed sets left it so.
    EXPECT_EQ(form->Width(), screenWidth());
    EXPECT_EQ(form->Height(), screenHeight());
    form->setWindowState(winstate::Normal);
    // Restoring brings back the designed width. Neither the rejected -1 nor the 1000 tried while
    // maximised was remembered as the normal size.
    EXPECT_EQ(form->Width(), 4000);
}

// Declarations are checked when the form is created, not while they are put together: each add
// below succeeds and createForm raises the error. No form comes into being, so the test does
// without the fixture.
TEST(FormDeclarations, ADeclarationThatCannotBeBuiltFailsClearly) {
    // Names are compared without regard to case, so txt and TXT count as the same control even
    // though their types differ.
    FormDecl twice(L"F_DOBLE");
    twice.add(ControlType::TextBox, L"txt");
    twice.add(ControlType::Label, L"TXT");
    // A name is either an array or a single control. Once cmd has an element 0, a second cmd
    // without an index collides with it.
    FormDecl mixed(L"F_MEZCLA");
    mixed.add(ControlType::CommandButton, L"cmd", 0);
    mixed.add(ControlType::CommandButton, L"cmd");
    FormDecl orphan(L"F_HUERFANO");
    orphan.add(ControlType::TextBox, L"txt").in(L"fraNoDeclarado");
    // The container does exist here but is a Label, which cannot hold controls. That gives the
    // same error as a container that was never declared.
    FormDecl notAContainer(L"F_NO_CONTENEDOR");
    notAContainer.add(ControlType::Label, L"lbl");
    notAContainer.add(ControlType::TextBox, L"txt").in(L"lbl");
    const std::pair<const FormDecl*, int32_t> cases[] = {
        {&twice, err::AlreadyLoaded},
        {&mixed, err::AlreadyLoaded},
        {&orphan, err::NoSuchControl},
        {&notAContainer, err::NoSuchControl},
    };
    for (const auto& [decl, error] : cases) EXPECT_EQ(errorOf([&] { createForm<Form>(*decl); }), error) << decl->name;
}

TEST_F(FormTest, CentredOnTheScreenOrOnTheOwner) {
    FormDecl owner(L"F_DUEÑO");
    owner.place(1000, 1000, 6000, 4000);
    FormDecl centred(L"F_CENTRADO");
    centred.place(0, 0, 2000, 1000);
    centred.startUpPosition = startup::CenterOwner;
    auto a = createForm<Form>(centred);
    a->Show(0);  // no owner: the screen
    // With the 15360 by 11520 screen, left is (15360 - 2000) / 2 = 6680 and top is (11520 - 1000)
    // / 2 = 5260.
    EXPECT_EQ(a->Left(), (screenWidth() - 2000) / 2);
    EXPECT_EQ(a->Top(), (screenHeight() - 1000) / 2);
    // The unload makes the next Show load the form anew, so its position is worked out again, this
    // time against an owner. It also leaves the form o as the active window once that is shown.
    a->Unload();
    auto o = createForm<Form>(owner);
    o->Show(0);
    desk->user()
        .script(L"F_CENTRADO")
        .check([&](Form& f) {
            EXPECT_EQ(f.owner(), o.get());
            // The centring is relative to the owner's own corner: left is 1000 + 2000 = 3000 and
            // top is 1000 + 1500 = 2500.
            EXPECT_EQ(f.Left(), 1000 + (6000 - 2000) / 2);
            EXPECT_EQ(f.Top(), 1000 + (4000 - 1000) / 2);
        })
        .close();
    a->Show(1);  // modal: owned by the active window
    EXPECT_TRUE(desk->user().failures().empty());

    // Designed maximised and centred: shown over the whole screen, centred once restored.
    FormDecl maximised(L"F_MAXIMO");
    maximised.place(0, 0, 2000, 1000);
    maximised.startUpPosition = startup::CenterScreen;
    maximised.windowState = winstate::Maximized;
    auto m = createForm<Form>(maximised);
    m->Show(0);
    EXPECT_EQ((std::vector<int32_t>{m->Left(), m->Top(), m->Width(), m->Height()}),
              (std::vector<int32_t>{0, 0, screenWidth(), screenHeight()}));
    // The centred position was worked out from the designed 2000 by 1000 and kept while the window
    // was maximised, so restoring gives 6680, 5260 and not the designed 0, 0.
    m->setWindowState(winstate::Normal);
    EXPECT_EQ((std::vector<int32_t>{m->Left(), m->Top(), m->Width(), m->Height()}),
              (std::vector<int32_t>{(screenWidth() - 2000) / 2, (screenHeight() - 1000) / 2, 2000, 1000}));
}

// --- Focus and keys -------------------------------------------------------------------------

FormDecl focusDesign() {
    FormDecl d(L"F_FOCO");
    d.add(ControlType::Label, L"lbl").text(L"Nombre");
    d.add(ControlType::TextBox, L"txt", 0);
    d.add(ControlType::TextBox, L"txt", 1);
    d.add(ControlType::Frame, L"fra");
    d.add(ControlType::TextBox, L"txtDentro").in(L"fra");
    d.add(ControlType::CommandButton, L"cmd").text(L"&Aceptar");
    d.add(ControlType::CommandButton, L"cmdApagado").disabled();
    return d;
}

TEST_F(FormTest, AClickMovesTheFocusBeforeTheButtonsClick) {
    auto form = createForm<Form>(focusDesign());
    std::vector<Text> log;
    // One registration for txt serves both of its elements, which is why the index goes into the
    // log. A control outside an array reports -1, hence entries such as "cmd-1 GotFocus".
    for (const wchar_t* c : {L"txt", L"cmd", L"txtDentro"}) {
        Text name = c;
        form->on(name, Event::GotFocus,
                 [&log, name](EventArgs& e) { log.push_back(name + std::to_wstring(e.index) + L" GotFocus"); });
        form->on(name, Event::LostFocus,
                 [&log, name](EventArgs& e) { log.push_back(name + std::to_wstring(e.index) + L" LostFocus"); });
    }
    // Logs where the focus is at the moment of the click. If the focus moved after Click, this
    // entry would name txt instead of cmd.
    form->on(L"cmd", Event::Click,
             [&](EventArgs& e) { log.push_back(L"cmd Click, focus on " + e.form.focused()->Name()); });
    // The script is only queued here and runs inside Show(1). The click on the disabled button is
    // refused and leaves the focus on cmd, so the Tab that follows starts from there.
    desk->user()
        .script(L"F_FOCO")
        .focus(L"txt", 1)
        .click(L"cmd")
        .click(L"cmdApagado")
        .pressTab()
        .check([&](Form& f) {
            // Tab from the button wraps past the label and the disabled button to txt(0).
            EXPECT_EQ(f.focused(), f.findControl(L"txt", 0));
            // Hiding the frame leaves the inner box's own setting alone, yet the box no longer
            // counts as shown. A control hidden this way rejects SetFocus just as a disabled one
            // does.
            f.control(L"fra")->setVisible(false);
            EXPECT_FALSE(f.findControl(L"txtDentro")->shownOnScreen());
            EXPECT_EQ(errorOf([&] { callMethod(f.control(L"txtDentro"), L"SetFocus"); }), err::InvalidCall);
            EXPECT_EQ(errorOf([&] { callMethod(f.control(L"cmdApagado"), L"SetFocus"); }), err::InvalidCall);
        })
        .close();
    form->Show(1);
    // Each move logs LostFocus for the old control before GotFocus for the new one. txtDentro has
    // handlers too and is absent from the list, which shows that the Tab did not pass through it.
    EXPECT_EQ(log,
              (std::vector<Text>{L"txt0 GotFocus", L"txt0 LostFocus", L"txt1 GotFocus", L"txt1 LostFocus",
                                 L"cmd-1 GotFocus", L"cmd Click, focus on cmd", L"cmd-1 LostFocus", L"txt0 GotFocus"}));
    EXPECT_EQ(desk->user().refused(), (std::vector<Text>{L"F_FOCO: click cmdApagado"}));
    EXPECT_FALSE(desk->user().ranOutOfScript());
    EXPECT_TRUE(desk->user().failures().empty());
}

TEST_F(FormTest, AFocusedControlThatIsHiddenPassesTheFocusOn) {
    auto form = createForm<Form>(focusDesign());
    form->Show(0);
    Control* inside = form->findControl(L"txtDentro");
    inside->SetFocus();
    // The focused box is not hidden itself, its container is. The focus still has to leave, and it
    // goes to the next control in tab order that can take it, which is cmd.
    form->control(L"fra")->setVisible(false);
    EXPECT_EQ(form->focused(), form->findControl(L"cmd"));
    // After cmd comes a disabled button, then the label at the start of the order, so the search
    // wraps round and stops at txt(0).
    form->findControl(L"cmd")->setEnabled(false);
    EXPECT_EQ(form->focused(), form->findControl(L"txt", 0));
}

// The print-options window's keys: key preview on, Enter to the default button while it is
// enabled, otherwise turned into Tab by the form's KeyPress; Esc to the cancel button; typed
// characters upper-cased by the boxes' KeyPress.
TEST_F(FormTest, EnterEscAndKeyPreview) {
    // Enabled and Disabled both make Cmd(0) the default button and differ in whether it can be
    // clicked. None leaves the form without a default button.
    enum class Default { Enabled, Disabled, None };
    // Enter reaches the form's KeyPress just when no enabled default button takes it, so a
    // disabled default behaves like none at all and the focus moves to txt(1). In the last row the
    // text goes A, AB, A, A1: the Backspace removes the B, and the digit is unaffected by
    // upper-casing.
    const struct {
        Default button;
        const wchar_t* keys;
        const wchar_t* clicked;  // the button clicked, "" none
        bool previewSawEnter;
        int16_t focusAfter;          // the txt element with the focus afterwards
        const wchar_t* textOfFirst;  // txt(0)'s text
    } cases[] = {
        {Default::Enabled, L"\r", L"Cmd0", false, 0, L""},   {Default::Disabled, L"\r", L"", true, 1, L""},
        {Default::None, L"\r", L"", true, 1, L""},           {Default::Enabled, L"\x1b", L"Cmd1", false, 0, L""},
        {Default::Disabled, L"ab\b1", L"", false, 0, L"A1"},
    };
    for (const auto& c : cases) {
        FormDecl d(L"F_TECLAS");
        // Lets the form's KeyPress see a key before the control with the focus does, which the
        // Enter handler below needs.
        d.keyPreview = true;
        d.add(ControlType::TextBox, L"txt", 0);
        d.add(ControlType::TextBox, L"txt", 1);
        auto& ok = d.add(ControlType::CommandButton, L"Cmd", 0);
        if (c.button != Default::None) ok.asDefault();
        if (c.button == Default::Disabled) ok.disabled();
        d.add(ControlType::CommandButton, L"Cmd", 1).asCancel();
        auto form = createForm<Form>(d);
        Text clicked;
        bool sawEnter = false;
        form->on(L"Cmd", Event::Click, [&](EventArgs& e) { clicked = L"Cmd" + std::to_wstring(e.index); });
        form->on(Event::KeyPress, [&](EventArgs& e) {
            if (e.keyAscii != key::Return) return;
            sawEnter = true;
            // Zeroing the code swallows the Enter, so the text box does not receive it. The Tab
            // sent next then takes its place.
            e.keyAscii = 0;
            SendKeys(L"{TAB}");
        });
        form->on(L"txt", Event::KeyPress, [](EventArgs& e) {
            // The box inserts whatever code the handler leaves in keyAscii, so changing it here
            // changes the typed character. Backspace is passed through untouched.
            if (e.keyAscii != key::Back) e.keyAscii = static_cast<int16_t>(foldUpper(static_cast<wchar_t>(e.keyAscii)));
        });
        auto& s = desk->user().script(L"F_TECLAS");
        // Each character of the row becomes one key press, up to the string's terminator. Enter,
        // Esc and Backspace are thus written as control characters in the table.
        for (const wchar_t* k = c.keys; *k; ++k) s.press(static_cast<int16_t>(*k));
        s.check([&](Form& f) {
             EXPECT_EQ(f.focused(), f.findControl(L"txt", c.focusAfter)) << c.keys;
             EXPECT_EQ(str(getProperty(f.control(L"txt", 0), L"Text")), c.textOfFirst) << c.keys;
         }).close();
        form->Show(1);
        EXPECT_EQ(clicked, c.clicked) << c.keys;
        EXPECT_EQ(sawEnter, c.previewSawEnter) << c.keys;
    }
    EXPECT_TRUE(desk->user().failures().empty());
    EXPECT_FALSE(desk->user().ranOutOfScript());
}

TEST_F(FormTest, TypingKeepsToTheMaximumLengthAndALockedBoxTakesNothing) {
    FormDecl d(L"F_TEXTO");
    d.add(ControlType::TextBox, L"txt").maxLen(3);
    d.add(ControlType::TextBox, L"txtFichero").readOnly().text(L"fijo");
    auto form = createForm<Form>(d);
    int changes = 0;
    form->on(L"txt", Event::Change, [&](EventArgs&) { ++changes; });
    desk->user()
        .script(L"F_TEXTO")
        .type(L"abcd")
        .focus(L"txtFichero")
        .type(L"x\b")
        .check([&](Form& f) {
            // The fourth character typed is dropped because the box is full at three. The locked
            // box can take the focus but ignores both the letter and the Backspace.
            EXPECT_EQ(f.controlAs<TextBox>(L"txt")->text(), L"abc");
            EXPECT_EQ(f.controlAs<TextBox>(L"txtFichero")->text(), L"fijo");
            // Set from code, a longer text is cut to the maximum length.
            f.controlAs<TextBox>(L"txt")->setText(L"123456");
            EXPECT_EQ(f.controlAs<TextBox>(L"txt")->text(), L"123");
        })
        .close();
    form->Show(1);
    // Three changes come from typing a, b and c, and one from setText. The rejected d raises none,
    // and the cut assignment counts once.
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(desk->user().failures().empty());
}

// Accepts key names in any case, a repeat count as in "{tab 3}", ~ for Enter, and braces that
// quote a brace. The Shift and Ctrl prefixes, a function key and an unclosed brace are refused
// with InvalidCall.
TEST(SendKeysParsing, KeysAndFailures) {
    const struct {
        const wchar_t* keys;
        int32_t error;
    } cases[] = {
        {L"{TAB}", 0},
        {L"~", 0},
        {L"{tab 3}", 0},
        {L"{{}", 0},
        {L"{}}", 0},
        {L"abc", 0},
        {L"+{TAB}", err::InvalidCall},
        {L"{F1}", err::InvalidCall},
        {L"{TAB", err::InvalidCall},
        {L"^c", err::InvalidCall},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf([&] { SendKeys(c.keys); }), c.error) << c.keys;
    unloadAllForms();  // drops the keys sent
}

// --- Lists ----------------------------------------------------------------------------------

TEST_F(FormTest, ListIndexRaisesClickAndTextSelectsOrFails) {
    FormDecl d(L"F_LISTAS");
    d.add(ControlType::ComboBox, L"cboImpresoras").styled(combo::DropDownList).items({L"Laser", L"Matricial", L"PDF"});
    d.add(ControlType::ComboBox, L"cboEditable").items({L"uno", L"dos"});
    auto form = createForm<Form>(d);
    ObjectRef cbo = form->control(L"cboImpresoras");
    ObjectRef edit = form->control(L"cboEditable");
    int clicks = 0;
    form->on(L"cboImpresoras", Event::Click, [&](EventArgs& e) {
        ++clicks;
        EXPECT_EQ(e.control->Name(), L"cboImpresoras");
    });
    // Each row gives the whole state expected after its assignment, and clicks is a running total,
    // so the rows cannot be reordered on their own. A failed row repeats the index, text and count
    // of the row before it, which checks that a refused value changes nothing.
    const struct {
        const wchar_t* member;
        // "pdf" finds the entry "PDF" regardless of case, and the text read back has the entry's
        // spelling. With three entries the valid indexes are 0 to 2, plus -1 for no selection;
        // setting -1 raises Click as well.
        Variant value;
        int32_t error;
        int16_t listIndex;
        const wchar_t* text;
        int clicks;
    } cases[] = {
        {L"ListIndex", Variant(int16_t{1}), 0, 1, L"Matricial", 1},
        {L"ListIndex", Variant(int16_t{1}), 0, 1, L"Matricial", 2},  // set again: Click again
        {L"Text", Variant(L"pdf"), 0, 2, L"PDF", 3},
        {L"Text", Variant(L"Otra"), err::ReadOnlyProperty, 2, L"PDF", 3},
        {L"Text", Variant(L""), err::ReadOnlyProperty, 2, L"PDF", 3},
        {L"ListIndex", Variant(int16_t{3}), err::InvalidPropertyValue, 2, L"PDF", 3},
        {L"ListIndex", Variant(int16_t{-1}), 0, -1, L"", 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { letProperty(cbo, c.member, c.value); }), c.error) << c.member << " " << str(c.value);
        EXPECT_EQ(CInt(getProperty(cbo, L"ListIndex")), c.listIndex) << str(c.value);
        EXPECT_EQ(str(getProperty(cbo, L"Text")), c.text) << str(c.value);
        EXPECT_EQ(clicks, c.clicks) << str(c.value);
    }
    // A combo that takes typing keeps any text.
    letProperty(edit, L"Text", Variant(L"tres"));
    EXPECT_EQ(str(getProperty(edit, L"Text")), L"tres");
    // Text that matches no entry is kept with no selection, while "DOS" matches "dos" without
    // regard to case and selects index 1.
    EXPECT_EQ(CInt(getProperty(edit, L"ListIndex")), -1);
    letProperty(edit, L"Text", Variant(L"DOS"));
    EXPECT_EQ(CInt(getProperty(edit, L"ListIndex")), 1);
    form->Unload();
}

TEST_F(FormTest, EntriesItemDataAndTheSelectionFollowingItsEntry) {
    FormDecl d(L"F_ENTRADAS");
    d.add(ControlType::ListBox, L"lst");
    auto form = createForm<Form>(d);
    ObjectRef lst = form->control(L"lst");
    for (const wchar_t* t : {L"b", L"c"}) {
        callMethod(lst, L"AddItem", {Variant(t)});
        // ItemData is an indexed property: the value comes first and the index follows in the
        // argument list. NewIndex is 0 and then 1, so "b" gets 0 and "c" gets 10, a number that
        // identifies the entry once it moves.
        letProperty(lst, L"ItemData", Variant(int32_t{10} * CInt(getProperty(lst, L"NewIndex"))),
                    {getProperty(lst, L"NewIndex")});
    }
    letProperty(lst, L"ListIndex", Variant(int16_t{1}));  // "c"
    // Inserting at 0 pushes "b" to 1 and "c" to 2. The selection and the item data belong to the
    // entry, not the position, so ListIndex goes from 1 to 2 and the 10 is now found at index 2.
    callMethod(lst, L"AddItem", {Variant(L"a"), Variant(int16_t{0})});
    EXPECT_EQ(CInt(getProperty(lst, L"NewIndex")), 0);
    EXPECT_EQ(CInt(getProperty(lst, L"ListIndex")), 2);
    EXPECT_EQ(str(getProperty(lst, L"Text")), L"c");
    EXPECT_EQ(CLng(getProperty(lst, L"ItemData", {Variant(int16_t{2})})), 10);
    EXPECT_EQ(str(getProperty(lst, L"List", {Variant(int16_t{0})})), L"a");
    // The list has entries 0 to 2. Reading past the end and inserting past the end are both
    // refused, but with different error codes.
    EXPECT_EQ(errorOf([&] { getProperty(lst, L"ItemData", {Variant(int16_t{3})}); }), err::InvalidPropertyIndex);
    EXPECT_EQ(errorOf([&] { callMethod(lst, L"AddItem", {Variant(L"x"), Variant(int16_t{9})}); }), err::InvalidCall);
    // Removes the selected entry. The selection is dropped and does not pass to a neighbour.
    callMethod(lst, L"RemoveItem", {Variant(int16_t{2})});
    EXPECT_EQ(CInt(getProperty(lst, L"ListIndex")), -1);
    callMethod(lst, L"Clear");
    EXPECT_EQ(CInt(getProperty(lst, L"ListCount")), 0);
}

// --- Members by name ------------------------------------------------------------------------

TEST_F(FormTest, MembersAControlLacksRaise438) {
    FormDecl d(L"F_MIEMBROS");
    d.add(ControlType::Label, L"lbl");
    d.add(ControlType::Menu, L"mnu");
    d.add(ControlType::TextBox, L"txt");
    d.add(ControlType::Image, L"img");
    d.add(ControlType::CommandButton, L"cmd");
    d.add(ControlType::Frame, L"fra");
    d.add(ControlType::CustomTextBox, L"ctl");
    auto form = createForm<Form>(d);
    // Tells the double to behave as if it had no such member, so its row below expects a failure.
    form->controlAs<CustomTextBox>(L"ctl")->lack(L"lngBackColor");
    // The same name can exist on one control type and not on another: ToolTipText works on a plain
    // text box, while the custom one offers strToolTipText. Names in a different case check that
    // the lookup ignores case.
    const struct {
        const wchar_t* control;  // "" the form
        const wchar_t* member;
        CallKind kind;
        bool has;
    } cases[] = {
        {L"lbl", L"strIdioma", CallKind::PropertyLet, false},
        {L"lbl", L"SetFocus", CallKind::Method, false},
        {L"lbl", L"caption", CallKind::PropertyLet, true},
        {L"mnu", L"ToolTipText", CallKind::PropertyLet, false},
        {L"mnu", L"Left", CallKind::PropertyGet, false},
        {L"mnu", L"ENABLED", CallKind::PropertyLet, true},
        {L"txt", L"lngBackColor", CallKind::PropertyLet, false},
        {L"txt", L"strIdioma", CallKind::PropertyLet, false},
        {L"txt", L"tooltiptext", CallKind::PropertyLet, true},
        {L"txt", L"Caption", CallKind::PropertyLet, false},
        {L"img", L"FontName", CallKind::PropertyGet, false},
        {L"cmd", L"ForeColor", CallKind::PropertyGet, false},
        {L"cmd", L"Text", CallKind::PropertyGet, false},
        {L"fra", L"SetFocus", CallKind::Method, false},
        {L"ctl", L"lngBackColor", CallKind::PropertyLet, false},
        {L"ctl", L"ToolTipText", CallKind::PropertyLet, false},
        {L"ctl", L"strToolTipText", CallKind::PropertyLet, true},
        {L"", L"ToolTipText", CallKind::PropertyLet, false},
        {L"", L"strIdioma", CallKind::PropertyGet, false},
        {L"", L"Caption", CallKind::PropertyLet, true},
    };
    for (const auto& c : cases) {
        ObjectRef target = *c.control ? ObjectRef(form->control(c.control)) : ObjectRef(form);
        Args args;
        // Just the assignments take an argument. ENABLED gets a Boolean because "x" cannot be
        // converted to one, and that failure would hide whether the member exists. Wrapping the
        // name in Text compares the characters and not the pointers.
        if (c.kind == CallKind::PropertyLet)
            args.push_back(Variant(c.member == Text(L"ENABLED") ? Variant(true) : Variant(L"x")));
        int32_t e = errorOf([&] { CallByName(target, c.member, c.kind, args); });
        EXPECT_EQ(e, c.has ? 0 : err::NoSuchMember) << c.control << "." << c.member;
    }
}

TEST_F(FormTest, ControlArraysWithGapsAndRunTimeElements) {
    FormDecl d(L"F_MATRICES");
    d.add(ControlType::Frame, L"fra").place(30, 90, 11205, 7125);
    d.add(ControlType::ComboBox, L"cboSeleccion", 0).in(L"fra").place(180, 480, 1515, 315).withToolTip(L"filtro");
    // The array has a hole at 3, so a count and an upper bound can be told apart: Count is 4 and
    // so is UBound, whereas an unbroken array of four would end at 3.
    for (int16_t i : {0, 1, 2, 4}) d.add(ControlType::CommandButton, L"cmd", i).place(150 + 1000 * i, 6480, 900, 465);
    d.add(ControlType::TextBox, L"txtSolo");
    auto form = createForm<Form>(d);
    ObjectRef f = form;
    std::vector<int16_t> clicked;
    form->on(L"cmd", Event::Click, [&](EventArgs& e) { clicked.push_back(e.index); });

    EXPECT_EQ(errorOf([&] {
                  callMethod(f, L"Controls", {Variant(L"cmd"), Variant(int16_t{3})});
              }),
              err::NoSuchArrayElement);
    ObjectRef cmd4 = callMethod(f, L"Controls", {Variant(L"CMD"), Variant(int16_t{4})}).object();
    EXPECT_EQ(CInt(getProperty(cmd4, L"Index")), 4);
    EXPECT_EQ(callMethod(f, L"cmd", {Variant(int16_t{4})}).object(), cmd4);  // as a member of the form
    // Without an index the name gives the array itself; with an index it gives the element.
    ObjectRef array = getProperty(f, L"cmd").object();
    EXPECT_EQ(CInt(getProperty(array, L"Count")), 4);
    EXPECT_EQ(CInt(getProperty(array, L"UBound")), 4);
    EXPECT_EQ(callMethod(array, L"Item", {Variant(int16_t{2})}).object(), form->control(L"cmd", 2));
    // A control declared without an index is not an array of one: it has no Index to read and
    // cannot be fetched as element 0.
    EXPECT_EQ(errorOf([&] { getProperty(form->control(L"txtSolo"), L"Index"); }), err::NotAnArray);
    EXPECT_EQ(errorOf([&] { form->control(L"txtSolo", 0); }), err::NotAnArray);
    EXPECT_EQ(errorOf([&] { form->control(L"txtNada"); }), err::NoSuchControl);
    EXPECT_EQ(callMethod(f, L"Controls", {Variant(L"txtSolo")}).object(), form->control(L"txtSolo"));

    // A run-time element: a copy of element 0, hidden, in its container, next in the tab order.
    auto cbo1 = form->loadElement(L"cboSeleccion", 1);
    EXPECT_FALSE(cbo1->Visible());
    EXPECT_EQ(cbo1->container(), form->findControl(L"fra"));
    // The copy lies exactly on top of element 0, so code that wants to show both has to move it
    // first.
    EXPECT_EQ(cbo1->Left(), 180);
    EXPECT_EQ(cbo1->ToolTipText(), L"filtro");
    EXPECT_EQ(cbo1->TabIndex(), form->findControl(L"cboSeleccion", 0)->TabIndex() + 1);
    EXPECT_EQ(errorOf([&] { form->loadElement(L"cboSeleccion", 1); }), err::AlreadyLoaded);
    EXPECT_EQ(errorOf([&] { form->loadElement(L"txtSolo", 1); }), err::NotAnArray);
    // Just elements added at run time can be removed this way. One that comes from the design
    // stays until the form is unloaded.
    EXPECT_EQ(errorOf([&] { form->unloadElement(L"cmd", 0); }), err::DesignControl);

    // Controls: design order, then the run-time elements; by position too.
    ObjectRef all = getProperty(f, L"Controls").object();
    // Seven controls come from the design: the frame, one combo, four buttons and txtSolo. The
    // loaded combo makes eight.
    EXPECT_EQ(CInt(getProperty(all, L"Count")), 8);
    std::vector<Text> order;
    for (int16_t i = 0; i < 8; ++i) {
        ObjectRef c = callMethod(all, L"Item", {Variant(i)}).object();
        Text name = str(getProperty(c, L"Name"));
        // These two controls are not array elements, and reading their Index would raise
        // NotAnArray.
        if (name != L"fra" && name != L"txtSolo") name += str(getProperty(c, L"Index"));
        order.push_back(name);
    }
    EXPECT_EQ(order,
              (std::vector<Text>{L"fra", L"cboSeleccion0", L"cmd0", L"cmd1", L"cmd2", L"cmd4", L"txtSolo",
                                 L"cboSeleccion1"}));

    // One handler serves every element, with its index.
    desk->user().script(L"F_MATRICES").click(L"cmd", 4).click(L"cmd", 0).close();
    form->Show(1);
    EXPECT_EQ(clicked, (std::vector<int16_t>{4, 0}));
}

TEST_F(FormTest, RecordingDoublesLogEachMemberSetInOrder) {
    FormDecl d(L"F_PROPIOS");
    d.add(ControlType::CustomTextBox, L"ctlImporte");
    d.add(ControlType::CustomSiNo, L"ctlSiNo");
    auto form = createForm<Form>(d);
    ObjectRef importe = form->control(L"ctlImporte");
    letProperty(importe, L"lngMaxLength", Variant(int32_t{12}));
    // The name is given in capitals, yet the log holds it as strFormato, the declared spelling.
    letProperty(importe, L"STRFORMATO", Variant(L"IMPORTE"));
    letProperty(importe, L"booSigno", Variant(true));
    letProperty(importe, L"Text", Variant(L"1.234,50"));
    EXPECT_EQ(str(getProperty(importe, L"Text")), L"1.234,50");
    letProperty(form->control(L"ctlSiNo"), L"strToolTipText", Variant(L"¿Sí?"));
    const auto& sets = form->controlAs<CustomTextBox>(L"ctlImporte")->sets();
    // Stops the test here if the count is wrong, because the lines below index into the list. The
    // count of four also shows that reading Text was not logged as a set.
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[0].member, L"lngMaxLength");
    EXPECT_EQ(sets[1].member, L"strFormato");
    EXPECT_EQ(sets[1].value, Variant(L"IMPORTE"));
    EXPECT_EQ(sets[2].value, Variant(true));
    EXPECT_EQ(sets[3].member, L"Text");
    // Besides being logged, the value is stored in the member, so code under test can read back
    // what it set.
    EXPECT_EQ(form->controlAs<CustomTextBox>(L"ctlImporte")->strFormato, L"IMPORTE");
    EXPECT_EQ(form->controlAs<CustomSiNo>(L"ctlSiNo")->sets().at(0).value, Variant(L"¿Sí?"));
}

TEST_F(FormTest, APictureBoxMeasuresTextsInItsFont) {
    FormDecl d(L"F_MEDIR");
    d.add(ControlType::PictureBox, L"picImagen").hidden();
    auto form = createForm<Form>(d);
    ObjectRef pic = form->control(L"picImagen");
    // The result is in the units of the picture box's ScaleMode, twips at first, so widths taken
    // before and after a change of that mode cannot be compared directly.
    auto width = [&](const wchar_t* t) { return CDbl(callMethod(pic, L"TextWidth", {Variant(t)})); };
    letProperty(pic, L"FontName", Variant(L"Courier New"));
    letProperty(pic, L"FontSize", Variant(8.25f));
    // A fixed-pitch font: one width per character at a size, in whole pixels of 15 twips.
    EXPECT_EQ(width(L"iiii"), width(L"MMMM"));
    EXPECT_EQ(static_cast<int32_t>(width(L"M")) % kTwipsPerPixel, 0);
    EXPECT_EQ(width(L""), 0);
    letProperty(pic, L"FontName", Variant(L"MS Sans Serif"));
    EXPECT_LT(width(L"iiii"), width(L"MMMM"));
    EXPECT_EQ(width(L"ÁÑÜ"), width(L"ANU"));        // letters with accents as their base letter
    EXPECT_EQ(width(L"ab\r\nabc"), width(L"abc"));  // the widest line
    double twips = width(L"DESCRIPCIÓN");
    letProperty(pic, L"FontSize", Variant(16.5f));
    // The size doubles from 8.25 to 16.5, but widths are rounded to whole pixels, so the test asks
    // for more than 1.8 times the width and not exactly twice.
    EXPECT_GT(width(L"DESCRIPCIÓN"), twips * 1.8);
    letProperty(pic, L"ScaleMode", Variant(int16_t{scale::Pixels}));
    // In pixel mode TextWidth gives pixels. Multiplied by 15 it must equal the width in twips that
    // textWidthTwips computes from the same font.
    EXPECT_DOUBLE_EQ(width(L"DESCRIPCIÓN") * kTwipsPerPixel,
                     textWidthTwips(form->control(L"picImagen")->font(), L"DESCRIPCIÓN"));
    EXPECT_EQ(errorOf([&] { letProperty(pic, L"ScaleMode", Variant(int16_t{8})); }), err::InvalidPropertyValue);
}

TEST_F(FormTest, TheScreenByName) {
    ObjectRef screen = Screen();
    // At 15 twips per pixel this is a screen of 1024 by 768 pixels.
    EXPECT_EQ(CLng(getProperty(screen, L"Width")), 15360);
    EXPECT_EQ(CLng(getProperty(screen, L"height")), 11520);
    EXPECT_EQ(CLng(getProperty(screen, L"TwipsPerPixelX")), 15);
    letProperty(screen, L"MousePointer", Variant(int16_t{11}));
    EXPECT_EQ(screenMousePointer(), 11);
    // Puts the pointer back, since it belongs to the screen and not to a form that would be
    // unloaded after the test.
    letProperty(screen, L"MousePointer", Variant(int16_t{0}));
    EXPECT_TRUE(getProperty(screen, L"ActiveForm").isNothing());
    auto form = createForm<Form>(focusDesign());
    form->Show(0);
    EXPECT_EQ(getProperty(screen, L"ActiveForm").object(), form);
    // Showing the form gave the focus to txt(0), the first control that can take it.
    EXPECT_EQ(getProperty(screen, L"ActiveControl").object(), form->control(L"txt", 0));
}

// --- What the model announces ---------------------------------------------------------------

// A manager that holds its window, which points back at it: releasing the manager must still
// end it, and its end closes the window.
class Gestor : public Dispatchable<Gestor> {
public:
    static constexpr const wchar_t* kClassName = L"clsGestor";
    static void describe(Members<Gestor>&) {}
    // Closes the window if that has not been done yet. An earlier explicit call has emptied
    // ventana, so this second call returns at once.
    ~Gestor() override { Cerrar(); }
    void Cerrar() {
        if (!ventana) return;
        // The unload has to come before the reference is dropped. The form list holds a loaded
        // form, so releasing ventana alone would leave the window open with no manager.
        ventana->Unload();
        ventana.reset();
        cerrado = true;
    }
    FormRef ventana;
    // Refers to a flag of the test, which must outlive the manager: the destructor may still write
    // to it. It is set just when there was a window to close.
    bool& cerrado;
    explicit Gestor(bool& flag) : cerrado(flag) {}
};

// The child window of the lifetime tests. It declares no controls, so showing it moves no focus,
// and its Terminate handler reports the end of the object through a flag that must outlive it.
class F_HIJA : public Dispatchable<F_HIJA, Form> {
public:
    static constexpr const wchar_t* kClassName = L"F_HIJA";
    static void describe(Members<F_HIJA>& m) {
        describeForm(m);
        m.field(L"objGesPresentacion", &F_HIJA::objGesPresentacion);
    }
    explicit F_HIJA(bool& terminated) : Dispatchable(FormDecl(L"F_HIJA")) {
        on(Event::Terminate, [&terminated](EventArgs&) { terminated = true; });
    }
    // Weak so that manager and window do not keep each other alive. With an owning reference here,
    // releasing the last outside reference to the manager would destroy neither of them.
    WeakRef<Gestor> objGesPresentacion;
};

// Turns each notice from the model into a short text, kept in order of arrival. It passes the
// notice to the scripted desktop first, so forms behave as they do in the other tests.
class RecordingDesktop : public ScriptedDesktop {
public:
    void modelChanged(const ModelChange& c) override {
        ScriptedDesktop::modelChanged(c);
        Text what;
        switch (c.kind) {
            case ModelChange::Kind::Property:
                // A property notice without a control concerns the form itself.
                what = (c.control ? c.control->Name() : Text(L"form")) + L"." + c.property;
                break;
            case ModelChange::Kind::Focus: what = L"focus " + (c.control ? c.control->Name() : Text()); break;
            case ModelChange::Kind::Loaded: what = L"loaded"; break;
            case ModelChange::Kind::Shown: what = L"shown"; break;
            case ModelChange::Kind::Hidden: what = L"hidden"; break;
            case ModelChange::Kind::Unloaded: what = L"unloaded"; break;
            case ModelChange::Kind::ControlLoaded: what = L"element " + c.control->Name(); break;
            case ModelChange::Kind::ControlUnloaded: what = L"element gone"; break;
            case ModelChange::Kind::MousePointer: what = L"pointer"; break;
        }
        changes.push_back(what);
    }
    std::vector<Text> changes;
};

TEST(ModelChanges, EveryChangeShowHideUnloadAndFocusIsAnnounced) {
    auto recorder = std::make_shared<RecordingDesktop>();
    qm::testing::ScopedPlatform platform;
    // Installed before the first form is created, so that no notice goes elsewhere. The test keeps
    // its own reference to read the list at the end.
    platform->setDesktop(recorder);
    FormDecl d(L"F_AVISOS");
    d.add(ControlType::TextBox, L"txt");
    d.add(ControlType::Label, L"lbl", 0);
    auto form = createForm<Form>(d);
    form->Show(0);
    form->control(L"txt")->setTag(L"x");
    form->control(L"txt")->setTag(L"x");  // no change, nothing announced
    form->controlAs<Label>(L"lbl", 0)->setCaption(L"Hola");
    form->setCaption(L"Avisos");
    form->loadElement(L"lbl", 1);
    setScreenMousePointer(11);
    setScreenMousePointer(0);
    bool terminated = false;
    auto hija = createForm<F_HIJA>(terminated);
    hija->Show(0);
    // Clearing a member that was already empty is still announced here, unlike the repeated Tag
    // above, and under the declared spelling of the name.
    setProperty(hija, L"OBJGESPRESENTACION", nullptr);  // a public member set by name
    form->Hide();
    form->Unload();
    // This window is still shown, so its unload announces "hidden" before "unloaded". The other
    // form was hidden beforehand, and its unload adds just "unloaded".
    hija->Unload();
    EXPECT_EQ(recorder->changes,
              (std::vector<Text>{L"loaded", L"shown", L"focus txt", L"txt.Tag", L"lbl.Caption", L"form.Caption",
                                 L"element lbl", L"pointer", L"pointer", L"loaded", L"shown",
                                 L"form.objGesPresentacion", L"hidden", L"unloaded", L"hidden", L"unloaded"}));
}

// --- Back references ------------------------------------------------------------------------

TEST_F(FormTest, AWindowsBackReferenceDoesNotKeepItsManagerAlive) {
    bool closed = false, terminated = false;
    auto gestor = std::make_shared<Gestor>(closed);
    auto ventana = createForm<F_HIJA>(terminated);
    // Sets up both directions: the manager owns the window, and the window points back without
    // owning.
    gestor->ventana = ventana;
    setProperty(ventana, L"objGesPresentacion", gestor);
    EXPECT_EQ(getProperty(ventana, L"objGesPresentacion").object(), gestor);
    ventana->Show(0);
    // Observes the window without holding it, so that expired() can tell whether the object is
    // really gone.
    std::weak_ptr<F_HIJA> watch = ventana;
    ventana.reset();  // only the manager and the form list hold the window now

    // The release runs the manager's destructor, which unloads the window, taking it off the form
    // list, and then drops the last reference. That raises Terminate, and all of it has happened
    // by the time reset returns.
    gestor.reset();  // the host lets go of the manager: it closes and lets go of its window
    EXPECT_TRUE(closed);
    EXPECT_TRUE(terminated);
    EXPECT_TRUE(watch.expired());
}

TEST_F(FormTest, TheBackReferenceReadsNothingOnceTheManagerHasEnded) {
    bool closed = false, terminated = false;
    auto ventana = createForm<F_HIJA>(terminated);
    {
        // This manager is never given the window, so its end does not close it. The window stays
        // usable, and its back reference can be read afterwards.
        auto gestor = std::make_shared<Gestor>(closed);
        setProperty(ventana, L"objGesPresentacion", gestor);
    }
    EXPECT_TRUE(getProperty(ventana, L"objGesPresentacion").isNothing());
    // The member accepts just a Gestor, so assigning a plain form fails.
    EXPECT_EQ(errorOf([&] { setProperty(ventana, L"objGesPresentacion", createForm<Form>(FormDecl(L"F_X"))); }),
              err::TypeMismatch);
}

}  // namespace
}  // namespace qm::ui
