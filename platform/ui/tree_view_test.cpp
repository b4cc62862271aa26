/*
 * Drives the tree view, its image list and the picture reader through the by-name calls
 * (getProperty, letProperty, callMethod) that the libraries use, so names, argument order and
 * error numbers are tested along with behaviour. A shared fixture builds one form and takes the
 * tree and its Nodes collection from it; tests then add nodes and compare two orders, that of
 * adding and that of display. Refusals are checked as pairs: the error raised, and the count or
 * value left unchanged. One test scripts a user against the shown form, and the last three work on
 * pictures and image lists without the fixture.
 */
#include "platform/ui/tree_view.h"

#include <gtest/gtest.h>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"
#include "platform/ui/image_list.h"
#include "platform/ui/picture.h"
#include "platform/ui/scripted_user.h"

namespace qm::ui {
namespace {

using qm::testing::errorOf;

// Fills the place of an argument the caller leaves out, so that later arguments keep their
// positions. For a key, a left-out argument and an Empty one are expected to act alike.
const Variant missing = Variant::missing();

// The error-tree window's design: a tree view drawing from an image list of the error, group and
// information pictures.
FormDecl arbolDesign() {
    FormDecl d(L"F_ARBOL_ERRORES");
    d.place(0, 0, 8640, 6585);
    d.add(ControlType::Frame, L"Fra").place(60, 30, 8535, 5955);
    // Names the image list before it is declared two lines below, so the binding goes by name and
    // cannot depend on the order of declaration.
    d.add(ControlType::TreeView, L"Arbol").in(L"Fra").place(150, 240, 8205, 5235).withImages(L"Imagenes");
    // Index 4 makes this an element of a control array, which is why the script has to click it as
    // cmd with 4, while the tree is addressed with -1.
    d.add(ControlType::CommandButton, L"cmd", 4).place(7470, 6060, 1125, 465).text(L"&Salir");
    // The order here fixes the picture numbers the tests use: 1 error, 2 group, 3 information.
    // Number 4 is out of range until a test adds a picture.
    d.add(ControlType::ImageList, L"Imagenes").items({picture::Error, picture::Group, picture::Information});
    return d;
}

class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = createForm<Form>(arbolDesign());
        tree = form->control(L"Arbol");
        nodes = getProperty(tree, L"Nodes").object();
    }
    // Runs before the fixture's members are destroyed, so the forms are unloaded while the desktop
    // still exists.
    void TearDown() override { unloadAllForms(); }

    // Nodes.Add by name, as the libraries call it.
    ObjectRef add(const Variant& relative, const Variant& relationship, const Variant& key, const Text& text,
                  const Variant& image = missing) {
        // Passes five of the six arguments of Add; the selected picture is left out. A refused add
        // raises out of this helper, which is what the errorOf calls rely on.
        return callMethod(nodes, L"Add", {relative, relationship, key, Variant(text), image}).object();
    }
    Text texts(const std::vector<ObjectRef>& list) {
        Text out;
        for (const ObjectRef& n : list) out += (out.empty() ? L"" : L" ") + CStr(getProperty(n, L"Text"));
        return out;
    }
    // Every node in add order: Nodes(1) .. Nodes(Count).
    std::vector<ObjectRef> inAddOrder() {
        std::vector<ObjectRef> out;
        // Reads Count again on each round and runs from 1 up to and including it, because Item
        // counts from 1. An empty collection gives an empty list.
        for (int32_t i = 1; i <= CLng(getProperty(nodes, L"Count")); ++i)
            out.push_back(callMethod(nodes, L"Item", {Variant(i)}).object());
        return out;
    }
    // Every node as the tree shows it, walked by name: Child, then Next, up through Parent.
    std::vector<ObjectRef> inDisplayOrder() {
        std::vector<ObjectRef> out;
        if (CLng(getProperty(nodes, L"Count")) == 0) return out;
        // The first node added need not be the first shown: a later add can go before it, or
        // before its topmost ancestor. Going to Root and then FirstSibling finds the true start,
        // for example Z although A was added first.
        ObjectRef n = getProperty(callMethod(nodes, L"Item", {Variant(1)}).object(), L"Root").object();
        n = getProperty(n, L"FirstSibling").object();
        // Goes down to the first child where there is one; otherwise climbs until a node has a
        // next sibling. From a11 it climbs to A1 and then A, neither of which is followed by a
        // sibling until A's next, B. Climbing past the last top node leaves n null and ends the
        // walk. Expanded is not consulted, so children of collapsed nodes are listed too.
        while (n) {
            out.push_back(n);
            if (ObjectRef child = getProperty(n, L"Child").object()) {
                n = child;
                continue;
            }
            while (n && !getProperty(n, L"Next").object()) n = getProperty(n, L"Parent").object();
            if (n) n = getProperty(n, L"Next").object();
        }
        return out;
    }
    // Takes its reference by value because the loop overwrites it while climbing. A top node gives
    // 0; a11 passes A1 and A and gives 2.
    int32_t depth(ObjectRef n) {
        int32_t d = 0;
        while ((n = getProperty(n, L"Parent").object())) ++d;
        return d;
    }

    // Declared first so that it is constructed before the form and destroyed after the references
    // below it.
    qm::testing::ScopedDesktop desk;
    FormRef form;
    ObjectRef tree, nodes;
};

// The keys are tried in sequence on one tree, so an accepted add stays and raises the count
// expected for the cases after it. Keys made up of digits alone are refused, since a number
// already means an index; a letter, a space or a sign makes the key acceptable. The repeated cases
// without a key show that keyless nodes do not clash.
TEST_F(TreeViewTest, RefusedKeysFailTheAddAndLeaveTheTreeAsItWas) {
    add(missing, missing, Variant(L"GRUPO"), L"Grupo");
    struct Case {
        Variant key;
        int32_t error;
    };
    const Case cases[] = {
        {Variant(L""), err::InvalidKey},
        {Variant(L"12"), err::InvalidKey},
        {Variant(L"007"), err::InvalidKey},
        {Variant(int32_t{12}), err::InvalidKey},  // a number is written in digits
        {Variant(L"GRUPO"), err::KeyNotUnique},
        {Variant(L"grupo"), err::KeyNotUnique},
        {Variant(L"12A"), 0},
        {Variant(L" 12"), 0},
        {Variant(L"-1"), 0},
        {missing, 0},  // left out: no key
        {Variant(), 0},
        {missing, 0},
    };
    // Starts at 1 for GRUPO itself. The six accepted cases bring it to 7, of which six are GRUPO's
    // children.
    int32_t count = 1;
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { add(Variant(L"GRUPO"), Variant(tvw::Child), c.key, L"Entrada"); }), c.error)
            << CStr(c.key);
        if (c.error == 0) ++count;
        EXPECT_EQ(CLng(getProperty(nodes, L"Count")), count);
    }
    ObjectRef grupo = callMethod(nodes, L"Item", {Variant(L"grupo")}).object();
    EXPECT_EQ(CLng(getProperty(grupo, L"Children")), 6);
    // The last accepted case had no key, so the newest node reads back an empty text rather than
    // raising an error.
    EXPECT_EQ(CStr(getProperty(callMethod(nodes, L"Item", {Variant(count)}).object(), L"Key")), L"");

    // A relative that names no node, a relationship that is none.
    EXPECT_EQ(errorOf([&] { add(Variant(L"NINGUNO"), Variant(tvw::Child), missing, L"x"); }), err::ElementNotFound);
    // A relative given as a number is looked up by index and one given as text by key, hence a
    // different error from the line above.
    EXPECT_EQ(errorOf([&] { add(Variant(99), Variant(tvw::Child), missing, L"x"); }), err::IndexOutOfBounds);
    EXPECT_EQ(errorOf([&] { add(Variant(L"GRUPO"), Variant(int16_t{7}), missing, L"x"); }), err::InvalidCall);
    EXPECT_EQ(CLng(getProperty(nodes, L"Count")), count);
    // A key changed later keeps to the same rules.
    EXPECT_EQ(errorOf([&] { letProperty(grupo, L"Key", Variant(L"3")); }), err::InvalidKey);
    // Renaming has to move the entry in the key lookup: the new key finds the same node, whatever
    // its case, and the old one finds nothing.
    letProperty(grupo, L"Key", Variant(L"G1"));
    EXPECT_EQ(callMethod(nodes, L"Item", {Variant(L"g1")}).object(), grupo);
    EXPECT_EQ(errorOf([&] { callMethod(nodes, L"Item", {Variant(L"GRUPO")}); }), err::ElementNotFound);
}

// The flag is set while the nodes are still childless, then children are added. G must stay
// expanded and H collapsed, so an add may not touch the flag of the parent.
TEST_F(TreeViewTest, ExpandedSetBeforeTheChildrenExistIsKept) {
    ObjectRef g = add(missing, missing, Variant(L"G"), L"Grupo");
    letProperty(g, L"Expanded", Variant(true));
    ObjectRef h = add(Variant(L"G"), Variant(tvw::Child), Variant(L"H"), L"Hijo", Variant(2));
    letProperty(h, L"Expanded", Variant(false));
    add(Variant(L"H"), Variant(tvw::Child), missing, L"Error", Variant(1));
    add(Variant(L"G"), Variant(tvw::Child), missing, L"Otro error", Variant(1));
    EXPECT_TRUE(CBool(getProperty(g, L"Expanded")));
    EXPECT_FALSE(CBool(getProperty(h, L"Expanded")));
    EXPECT_EQ(CLng(getProperty(g, L"Children")), 2);
}

TEST_F(TreeViewTest, AddOrderDiffersFromDisplayOrderAndDepthComesFromTheParents) {
    add(missing, missing, Variant(L"A"), L"A");
    add(missing, missing, Variant(L"B"), L"B");
    add(Variant(L"B"), Variant(tvw::Child), missing, L"b1");
    add(Variant(L"A"), Variant(tvw::Child), Variant(L"A1"), L"A1");  // added after B's entry
    add(Variant(L"A1"), Variant(tvw::Child), missing, L"a11");
    // First puts the node ahead of A's siblings, not among A's children, so the top level becomes
    // Z A B.
    add(Variant(L"A"), Variant(tvw::First), Variant(L"Z"), L"Z");  // before A, at the top
    // Previous makes a0 a sibling directly before A1, and so a child of A at depth 1.
    add(Variant(L"A1"), Variant(tvw::Previous), missing, L"a0");
    add(Variant(L"B"), Variant(tvw::Next), missing, L"C");

    std::vector<ObjectRef> added = inAddOrder();
    EXPECT_EQ(texts(added), L"A B b1 A1 a11 Z a0 C");
    EXPECT_EQ(texts(inDisplayOrder()), L"Z A a0 A1 a11 B b1 C");
    std::vector<int32_t> depths, indices;
    for (const ObjectRef& n : added) depths.push_back(depth(n)), indices.push_back(CLng(getProperty(n, L"Index")));
    // Listed in the order of adding: A and B are 0, b1 and A1 are 1, a11 is 2, Z is 0, a0 is 1 and
    // C is 0.
    EXPECT_EQ(depths, (std::vector<int32_t>{0, 0, 1, 1, 2, 0, 1, 0}));
    EXPECT_EQ(indices, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    Text shown;
    // Compares the C++ traversal with the one walked by name above. The expected text ends in a
    // space because one is appended after each node.
    for (Node* n : form->controlAs<TreeView>(L"Arbol")->displayOrder()) shown += n->text() + L" ";
    EXPECT_EQ(shown, L"Z A a0 A1 a11 B b1 C ");

    // Removing a node takes what lies below it; what the caller still holds of it is gone.
    ObjectRef a1 = callMethod(nodes, L"Item", {Variant(L"A1")}).object();
    // Taken before the removal, since a11 can no longer be reached through the collection
    // afterwards.
    ObjectRef a11 = added[4];
    callMethod(nodes, L"Remove", {Variant(L"A1")});
    EXPECT_EQ(texts(inAddOrder()), L"A B b1 Z a0 C");
    // Z was sixth; A1 and a11, fourth and fifth, are gone, so the indices close up and Z becomes
    // 4.
    EXPECT_EQ(CLng(getProperty(added[5], L"Index")), 4);
    EXPECT_EQ(errorOf([&] { getProperty(a1, L"Text"); }), err::ItemDeleted);
    EXPECT_EQ(errorOf([&] { getProperty(a11, L"Parent"); }), err::ItemDeleted);
    add(missing, missing, Variant(L"A1"), L"A1 otra vez");  // its key is free again
    callMethod(nodes, L"Clear");
    EXPECT_EQ(CLng(getProperty(nodes, L"Count")), 0);
}

TEST_F(TreeViewTest, PicturesComeFromTheBoundImageList) {
    ObjectRef imagenes = form->control(L"Imagenes");
    EXPECT_EQ(getProperty(tree, L"ImageList").object(), imagenes);
    ObjectRef g = add(missing, missing, Variant(L"G"), L"Grupo");
    EXPECT_TRUE(getProperty(g, L"Image").isEmpty());
    ObjectRef e = add(Variant(L"G"), Variant(tvw::Child), missing, L"Error", Variant(int16_t{1}));
    EXPECT_EQ(CLng(getProperty(e, L"Image")), 1);
    letProperty(g, L"Image", Variant(int16_t{3}));  // set after the add
    EXPECT_EQ(CLng(getProperty(g, L"Image")), 3);
    struct Case {
        Variant image;
        int32_t error;
    };
    for (const Case& c :
         {Case{Variant(int16_t{4}), err::IndexOutOfBounds}, Case{Variant(int16_t{-1}), err::IndexOutOfBounds},
          Case{Variant(L"NINGUNA"), err::ElementNotFound}}) {
        EXPECT_EQ(errorOf([&] { add(missing, missing, missing, L"x", c.image); }), c.error) << CStr(c.image);
        EXPECT_EQ(errorOf([&] { letProperty(g, L"Image", c.image); }), c.error) << CStr(c.image);
    }
    // The refused pictures leave the earlier one in place, and the refused adds leave no node
    // behind: only g and e are counted.
    EXPECT_EQ(CLng(getProperty(g, L"Image")), 3);
    EXPECT_EQ(CLng(getProperty(nodes, L"Count")), 2);

    // A picture of the list by key; then no list at all.
    callMethod(getProperty(imagenes, L"ListImages").object(), L"Add",
               {missing, Variant(L"IMPRESORA"), Variant(L"printer")});
    // The key is found whatever its case, but the property returns the text as it was assigned,
    // not as the list spells it.
    letProperty(g, L"Image", Variant(L"impresora"));
    EXPECT_EQ(CStr(getProperty(g, L"Image")), L"impresora");
    // Setting Nothing by name overrides the list named in the design; the tree must not fall back
    // to Imagenes.
    setProperty(tree, L"ImageList", nullptr);
    EXPECT_EQ(errorOf([&] { letProperty(g, L"Image", Variant(int16_t{1})); }), err::ImageListNotBound);
    letProperty(g, L"Image", Variant(int16_t{0}));  // none needs no list
    EXPECT_TRUE(getProperty(g, L"Image").isEmpty());
    setProperty(tree, L"ImageList", imagenes);
    // Has no expectation of its own: an error here would fail the test, so it shows that binding
    // the list again makes its pictures usable.
    letProperty(g, L"Image", Variant(int16_t{2}));
}

TEST_F(TreeViewTest, TheUserClicksAndExpandsNodes) {
    std::vector<Text> log;
    // Builds the tree on each load, so the nodes exist only after a load that follows this
    // registration.
    form->on(Event::Load, [&](EventArgs& e) {
        ObjectRef n = getProperty(e.form.control(L"Arbol"), L"Nodes").object();
        callMethod(n, L"Add", {missing, missing, Variant(L"G"), Variant(L"Grupo")});
        callMethod(n, L"Add", {Variant(L"G"), Variant(tvw::Child), Variant(L"H"), Variant(L"Hijo"), Variant(2)});
        callMethod(n, L"Add",
                   {Variant(L"H"), Variant(tvw::Child), Variant(L"E"), Variant(L"NIF: Falta '12'"), Variant(1)});
    });
    // Reads SelectedItem inside the handler, so the selection has to be made before Click is
    // raised.
    form->on(L"Arbol", Event::Click, [&](EventArgs& e) {
        log.push_back(CStr(getProperty(getProperty(e.control->shared_from_this(), L"SelectedItem").object(), L"Text")));
    });
    form->on(L"cmd", Event::Click, [](EventArgs& e) { e.form.Unload(); });
    form->Unload();  // the fixture touched it, which loaded it: the showing loads it again
    // The steps are queued before Show, because the expectations after it need them done by the
    // time it returns. G starts collapsed, so the first click on H is refused; opening G makes the
    // second one work. When E is toggled it has no children and still lies below the collapsed H.
    // Opening H then lets E be clicked, by a key in the other case.
    desk->user()
        .script(L"F_ARBOL_ERRORES")
        .clickNode(L"Arbol", -1, L"H")  // below a collapsed node: not shown
        .toggleNode(L"Arbol", -1, L"G")
        .clickNode(L"Arbol", -1, L"H")
        .toggleNode(L"Arbol", -1, L"E")  // no children: no box to click
        .toggleNode(L"Arbol", -1, L"H")
        .clickNode(L"Arbol", -1, L"e")
        .check([](Form& f) {
            ObjectRef arbol = f.control(L"Arbol");
            ObjectRef n = getProperty(arbol, L"Nodes").object();
            EXPECT_TRUE(CBool(getProperty(callMethod(n, L"Item", {Variant(L"G")}).object(), L"Expanded")));
            EXPECT_EQ(CStr(getProperty(getProperty(arbol, L"SelectedItem").object(), L"Key")), L"E");
            // Clicking a node also has to give the tree the focus.
            EXPECT_EQ(f.ActiveControl(), arbol);
        })
        .click(L"cmd", 4);
    form->Show(1);
    // Two entries for three attempted clicks: the refused one raises nothing, and neither does
    // expanding a node.
    EXPECT_EQ(log, (std::vector<Text>{L"Hijo", L"NIF: Falta '12'"}));
    EXPECT_EQ(desk->user().refused(),
              (std::vector<Text>{L"F_ARBOL_ERRORES: click node \"H\" in Arbol",
                                 L"F_ARBOL_ERRORES: expand or collapse node \"E\" in Arbol"}));
    EXPECT_FALSE(desk->user().ranOutOfScript());
    // Loaded again, the window builds its tree anew: three nodes, not six.
    EXPECT_EQ(CLng(getProperty(getProperty(form->control(L"Arbol"), L"Nodes").object(), L"Count")), 3);
}

// --- The image list and the system's pictures ---------------------------------------------

TEST(SystemPictures, TheSignsAreDrawnAsDescribed) {
    constexpr uint32_t kWhite = 0xFFFFFFFF;
    auto rgb = [](uint32_t argb) { return argb & 0xFFFFFF; };
    // Accepts a range of reds, more than C0 red with less than 40 green (hexadecimal), so the
    // exact shade may change. Blue is not looked at.
    auto red = [&](uint32_t p) { return (rgb(p) >> 16) > 0xC0 && ((rgb(p) >> 8) & 0xFF) < 0x40; };
    for (const wchar_t* name :
         {picture::Error, picture::Group, picture::Information, picture::Printer, picture::Window}) {
        const Picture* p = systemPicture(name);
        // Ends the test when a picture is absent, before the pointer is dereferenced below.
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->width, 16);
        EXPECT_EQ(p->height, 16);
    }
    // Asked for in capitals, although an image list reads the same picture back as "error": the
    // lookup must ignore case.
    const Picture& error = *systemPicture(L"ERROR");
    EXPECT_EQ(error.pixel(0, 0) >> 24, 0u);  // a disc: the corners are clear
    EXPECT_EQ(error.pixel(7, 7), kWhite);    // the cross
    EXPECT_EQ(error.pixel(4, 4), kWhite);
    EXPECT_TRUE(red(error.pixel(7, 2)));
    const Picture& info = *systemPicture(picture::Information);
    EXPECT_EQ(info.pixel(7, 9), kWhite);  // the letter
    EXPECT_EQ(rgb(info.pixel(3, 8)), 0x000080u);
    const Picture& group = *systemPicture(picture::Group);
    bool cyan = false, white = false, grey = false;
    // Looks for the colours anywhere in the picture, not at fixed places. White is compared with
    // its alpha byte, so it must be opaque; cyan and grey are compared without it.
    for (uint32_t p : group.pixels) cyan |= rgb(p) == 0x00C0C0, white |= p == kWhite, grey |= rgb(p) == 0xC0C0C0;
    EXPECT_TRUE(cyan && white && grey);
    // An unknown name gives null here; it is the image list that turns it into an InvalidPicture
    // error.
    EXPECT_EQ(systemPicture(L"logo"), nullptr);
}

TEST(SystemPictures, APictureThatIsNotOneIsRefused) {
    // The first line of an XPM gives width, height, number of colours and characters per pixel;
    // the colours and then the rows follow. The last entry is consistent in itself, with a row of
    // 2 pixels by 3 characters, and is refused for its three-character codes.
    const std::vector<std::vector<const char*>> bad = {
        {},
        {"2 1 1 1"},                                   // no colours, no rows
        {"2 1 1 1", ". c #FF0000", "."},               // a row too short
        {"2 1 1 1", ". c #FF00", ".."},                // a colour of five digits
        {"2 1 1 1", ". c red", ".."},                  // a colour by name
        {"2 1 1 1", ". c #FF0000", ".x"},              // a pixel of no colour
        {"2 1 2 1", ". c #FF0000", ". c None", ".."},  // a code given twice
        {"0 1 1 1", ". c #FF0000", ""},
        {"2 1 1 3", "... c #FF0000", "......"},
    };
    for (const auto& lines : bad)
        EXPECT_EQ(errorOf([&] { readXpm(L"mal", lines.data(), lines.size()); }), err::InvalidPicture)
            << (lines.empty() ? "" : lines[0]);
    // The second colour's code is a space, so neither the colour line nor the row may be trimmed.
    // The row then gives one opaque red pixel, FF alpha added, and one clear pixel that is wholly
    // 0.
    const char* good[] = {"2 1 2 1", ". c #FF0000", "  c None", ". "};
    Picture p = readXpm(L"bien", good, 4);
    EXPECT_EQ(p.pixels, (std::vector<uint32_t>{0xFFFF0000u, 0u}));
}

TEST(ImageLists, PicturesByNumberAndKey) {
    qm::testing::ScopedDesktop desk;
    FormRef form = createForm<Form>(arbolDesign());
    ObjectRef list = getProperty(form->control(L"Imagenes"), L"ListImages").object();
    EXPECT_EQ(CLng(getProperty(list, L"Count")), 3);
    std::vector<Text> pictures;
    for (int32_t i = 1; i <= 3; ++i)
        pictures.push_back(CStr(getProperty(callMethod(list, L"Item", {Variant(i)}).object(), L"Picture")));
    EXPECT_EQ(pictures, (std::vector<Text>{L"error", L"group", L"information"}));
    EXPECT_EQ(CLng(getProperty(form->control(L"Imagenes"), L"ImageWidth")), 16);

    // Adding at index 1 inserts in front and moves the three designed pictures up by one.
    ObjectRef printer =
        callMethod(list, L"Add", {Variant(int32_t{1}), Variant(L"IMPRESORA"), Variant(L"printer")}).object();
    EXPECT_EQ(CLng(getProperty(printer, L"Index")), 1);
    EXPECT_EQ(CLng(getProperty(callMethod(list, L"Item", {Variant(L"impresora")}).object(), L"Index")), 1);
    // Tried with four pictures in the list, so index 6 lies out of range. None of these may change
    // the count.
    const std::pair<Args, int32_t> refused[] = {
        {{missing, Variant(L"IMPRESORA"), Variant(L"window")}, err::KeyNotUnique},
        {{missing, Variant(L"5"), Variant(L"window")}, err::InvalidKey},
        {{missing, missing, Variant(L"logo")}, err::InvalidPicture},
        {{Variant(int32_t{6}), missing, Variant(L"window")}, err::IndexOutOfBounds},
    };
    for (const auto& [args, error] : refused) EXPECT_EQ(errorOf([&] { callMethod(list, L"Add", args); }), error);
    EXPECT_EQ(CLng(getProperty(list, L"Count")), 4);
    callMethod(list, L"Remove", {Variant(L"IMPRESORA")});
    EXPECT_EQ(errorOf([&] { getProperty(printer, L"Index"); }), err::ItemDeleted);
    // Removing the printer moves the error picture back to number 1.
    EXPECT_EQ(CStr(getProperty(callMethod(list, L"Item", {Variant(1)}).object(), L"Picture")), L"error");
    // A Boolean is refused as a type, not converted to a number and used as an index.
    EXPECT_EQ(errorOf([&] { callMethod(list, L"Item", {Variant(true)}); }), err::TypeMismatch);

    FormDecl d(L"F_SIN_IMAGEN");
    d.add(ControlType::ImageList, L"Imagenes").items({L"logo"});
    // The design's picture names are resolved while the form is created, so a wrong one fails
    // there and not at first use.
    EXPECT_EQ(errorOf([&] { createForm<Form>(d); }), err::InvalidPicture);
    // No fixture does this here; it has to come before desk goes out of scope.
    unloadAllForms();
}

}  // namespace
}  // namespace qm::ui
