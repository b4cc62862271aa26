/*
 * Exercises clsGesMSG against a real database built for each test and a desktop that records the
 * boxes shown. The tests load the table through booCargar, read single texts with strMensaje and
 * caption a form with CargarMensajes. Much of what they check is which failures show a box, under
 * which title, and which pass in silence, so the recorded boxes are cleared wherever a new count
 * starts.
 */
#include "outputs/ges_msg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"

namespace qm::outputs {
namespace {

using testing::ScopedDesktop;
using testing::ScratchDir;

// A definitions database with the presentation's caption table.
class GesMSGTest : public ::testing::Test {
protected:
    // The rows are chosen for their edges: a null Basque text, a code ending in a blank, a table
    // with other column names, and one where M_UNO comes back as m_uno in the third of four rows.
    void SetUp() override {
        dao::createDatabaseFromSql(
            "CREATE TABLE PRESENTACION_MENSAJES (CODIGO TEXT COLLATE NOCASE, DES_CAS TEXT, DES_EUS TEXT);"
            "INSERT INTO PRESENTACION_MENSAJES VALUES ('M_SALIR', '&Salir', '&Irten');"
            "INSERT INTO PRESENTACION_MENSAJES VALUES ('M_LISTA_ERRORES', 'Listado de errores', 'Akatsen zerrenda');"
            "INSERT INTO PRESENTACION_MENSAJES VALUES ('M_SOLO_CAS', ' Sólo castellano ', NULL);"
            "INSERT INTO PRESENTACION_MENSAJES VALUES ('M_BLANCO ', 'Con blanco', 'Zuriunearekin');"
            "CREATE TABLE OTROS (COD TEXT, TEXTO_C TEXT, TEXTO_E TEXT);"
            "INSERT INTO OTROS VALUES ('M_OTRO', 'Otro', 'Beste');"
            "CREATE TABLE REPETIDOS (CODIGO TEXT, DES_CAS TEXT, DES_EUS TEXT);"
            "INSERT INTO REPETIDOS VALUES ('M_UNO', 'Uno', 'Bat');"
            "INSERT INTO REPETIDOS VALUES ('M_DOS', 'Dos', 'Bi');"
            "INSERT INTO REPETIDOS VALUES ('m_uno', 'Uno otra vez', 'Bat berriz');"
            "INSERT INTO REPETIDOS VALUES ('M_TRES', 'Tres', 'Hiru');",
            bd);
        dtb = dao::Engine::instance()->OpenDatabase(bd, false, true);
    }
    void TearDown() override {
        // dtb is still null when SetUp failed before opening it. The close comes before the
        // members are destroyed, and with them the folder that holds the file.
        if (dtb) dtb->Close();
        ui::unloadAllForms();
    }

    // Loads with EXPECT rather than ASSERT, since a function that returns a value cannot use
    // ASSERT; a failed load is recorded and the table returned anyway.
    std::shared_ptr<clsGesMSG> cargada(const Text& idioma = L"C") {
        auto t = std::make_shared<clsGesMSG>();
        t->strIdioma = idioma;
        t->strTabla = L"PRESENTACION_MENSAJES";
        EXPECT_TRUE(t->booCargar(dtb));
        return t;
    }

    // Must stay ahead of bd, whose initializer asks it for the file's path.
    ScratchDir dir;
    Text bd = dir.file(L"definiciones.mdb");
    dao::DatabaseRef dtb;
    ScopedDesktop desk;
};

TEST_F(GesMSGTest, ANewTableHasItsDefaultsAndNoText) {
    clsGesMSG t;
    EXPECT_EQ((std::vector<Text>{t.strIdioma, t.strTabla, t.strCampoCodigo, t.strCampoCas, t.strCampoEus}),
              (std::vector<Text>{L"C", L"MENSAJES", L"CODIGO", L"DES_CAS", L"DES_EUS"}));
    ASSERT_TRUE(t.colMensajes);
    EXPECT_EQ(t.colMensajes->Count(), 0);
    // The constructor already made an empty collection, so asking before any load is an ordinary
    // miss: "" and a box.
    EXPECT_EQ(t.strMensaje(L"M_SALIR"), L"");
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->lastBox().prompt, L"No se pudo encontrar el mensaje 'M_SALIR' en el idioma 'C'.");
    EXPECT_EQ(desk->lastBox().icon(), ui::mb::Information);
    EXPECT_EQ(desk->lastBox().title, std::nullopt);  // no title of its own
    EXPECT_EQ(desk->lastBox().shownTitle, L"QM47_Outputs");
}

TEST_F(GesMSGTest, TheTextOfACodeInTheCurrentLanguage) {
    auto t = cargada();
    ASSERT_EQ(t->colMensajes->Count(), 4);
    // The inner collection has the Spanish text at position 1 and the Basque at 2, in the order
    // booCargar adds them.
    const Collection& entrada = *asCollection(t->colMensajes->at(L"M_SALIR"));
    EXPECT_EQ(entrada.keyAt(1), L"C");
    EXPECT_EQ(entrada.keyAt(2), L"E");
    EXPECT_EQ(t->strMensaje(L"m_salir"), L"&Salir");                // case ignored
    EXPECT_EQ(t->strMensaje(L"M_SOLO_CAS"), L" Sólo castellano ");  // stored as read
    t->strIdioma = L"E";                                            // no new load needed
    EXPECT_EQ(t->strMensaje(L"M_SALIR"), L"&Irten");
    EXPECT_EQ(t->strMensaje(L"M_SOLO_CAS"), L"");  // a null text, not the Spanish one
    // Language keys ignore case as codes do, because both are collection keys.
    t->strIdioma = L"e";
    EXPECT_EQ(t->strMensaje(L"M_LISTA_ERRORES"), L"Akatsen zerrenda");
    // Proves that the null text above gave "" without a box, unlike a code that is missing.
    EXPECT_TRUE(desk->boxes().empty());

    EXPECT_EQ(t->strMensaje(L"M_BLANCO "), L"Zuriunearekin");  // blanks are significant
    EXPECT_EQ(t->strMensaje(L"M_BLANCO"), L"");
    t->strIdioma = L"F";
    EXPECT_EQ(t->strMensaje(L"M_SALIR"), L"");
    // The box quotes the code and the language exactly as given, so 'e' stays in lower case.
    EXPECT_EQ(desk->boxTexts(),
              (std::vector<Text>{L"No se pudo encontrar el mensaje 'M_BLANCO' en el idioma 'e'.",
                                 L"No se pudo encontrar el mensaje 'M_SALIR' en el idioma 'F'."}));
}

TEST_F(GesMSGTest, OtherColumnsAndASecondLoadReplacingTheFirst) {
    auto t = cargada();
    // The same object is loaded again with other names. The lower-case column and the bracketed
    // one both have to match the keys of the rows read.
    t->strTabla = L"OTROS";
    t->strCampoCodigo = L"COD";
    t->strCampoCas = L"texto_c";
    t->strCampoEus = L"[TEXTO_E]";
    EXPECT_TRUE(t->booCargar(dtb));
    // One entry and not five: the four of the first load are gone.
    EXPECT_EQ(t->colMensajes->Count(), 1);
    EXPECT_EQ(t->strMensaje(L"M_OTRO"), L"Otro");
    EXPECT_TRUE(desk->boxes().empty());
    EXPECT_EQ(t->strMensaje(L"M_SALIR"), L"");  // not in the new table
    EXPECT_EQ(desk->boxes().size(), 1u);
}

TEST_F(GesMSGTest, ACodeTwiceStopsTheLoadAtItsSecondRow) {
    clsGesMSG t;
    t.strTabla = L"REPETIDOS";
    // The third row, m_uno, collides with M_UNO. The two rows before it stay, and M_TRES, after
    // it, is never reached.
    EXPECT_FALSE(t.booCargar(dtb));
    ASSERT_EQ(desk->boxes().size(), 1u);
    // booCargar hands its guard an empty title, which differs from the absent title of
    // strMensaje's box.
    EXPECT_EQ(desk->lastBox().title, Text());  // an empty title
    EXPECT_EQ(desk->lastBox().icon(), ui::mb::Information);
    EXPECT_EQ(desk->lastBox().prompt, L"Esta clave ya está asociada a un elemento de esta colección");
    EXPECT_EQ(t.colMensajes->Count(), 2);
    EXPECT_EQ(t.strMensaje(L"M_UNO"), L"Uno");
    EXPECT_EQ(desk->boxes().size(), 1u);
}

TEST_F(GesMSGTest, TableAndColumnNamesCannotBecomeSql) {
    clsGesMSG t;
    t.strTabla = L"MISSING_TABLE";  // the loader reports its own failure
    EXPECT_FALSE(t.booCargar(dtb));
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"booBAS_CargarColeccion"});

    desk->clear();
    // Boxes are not cleared between the names, so the three failures add up to the three boxes
    // checked below.
    for (const wchar_t* nombre : {L"PRESENTACION_MENSAJES; DROP TABLE OTROS", L"OTROS] UNION SELECT 1,2,3 --", L"  "}) {
        clsGesMSG u;
        u.strTabla = nombre;
        EXPECT_FALSE(u.booCargar(dtb)) << nombre;
    }
    // Bracketed, the first is only a name no table has; brackets cannot hold the others.
    ASSERT_EQ(desk->boxes().size(), 3u);
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"booBAS_CargarColeccion", L"", L""}));
    // The first 35 characters reach just into the fixed text, enough to show that the refused name
    // is quoted whole.
    EXPECT_EQ(desk->boxes()[1].prompt.substr(0, 35), L"'OTROS] UNION SELECT 1,2,3 --' no e");
    EXPECT_EQ(desk->boxes()[1].icon(), ui::mb::Information);
    clsGesMSG v;
    v.strCampoCas = L"DES_CAS FROM OTROS --";
    EXPECT_FALSE(v.booCargar(dtb));
    EXPECT_EQ(v.colMensajes->Count(), 0);
}

TEST_F(GesMSGTest, AWindowCaptionedFromItsTags) {
    auto t = cargada();
    ui::FormDecl d(L"F_ANFITRION");
    d.titled(L"Diseño");
    d.add(ui::ControlType::Label, L"lblSinEtiqueta").text(L"queda");
    // The 4 is the control's index, needed again to find it with controlAs.
    d.add(ui::ControlType::CommandButton, L"cmd", 4).text(L"&Salir_").withTag(L"M_SALIR");
    d.add(ui::ControlType::TextBox, L"txtSinCaption").withTag(L"M_LISTA_ERRORES");  // no Caption: passed over
    d.add(ui::ControlType::Label, L"lblNoHay").text(L"diseño").withTag(L"M_NO_HAY");
    auto f = ui::createForm<ui::Form>(d);
    // CargarMensajes takes a reference to an ObjectRef, so the form needs a variable of that type.
    ObjectRef ventana = f;
    t->CargarMensajes(ventana, L"M_LISTA_ERRORES");
    EXPECT_EQ(f->Caption(), L"Listado de errores");
    EXPECT_EQ(f->controlAs<ui::CommandButton>(L"cmd", 4)->Caption(), L"&Salir");
    EXPECT_EQ(f->controlAs<ui::Label>(L"lblSinEtiqueta")->Caption(), L"queda");
    // The design caption is replaced by "", the result of the failed lookup, and that lookup shows
    // the only box.
    EXPECT_EQ(f->controlAs<ui::Label>(L"lblNoHay")->Caption(), L"");
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{L"No se pudo encontrar el mensaje 'M_NO_HAY' en el idioma 'C'."});

    desk->clear();
    t->strIdioma = L"E";
    t->CargarMensajes(ventana, L"");  // the title stays
    EXPECT_EQ(f->Caption(), L"Listado de errores");
    EXPECT_EQ(f->controlAs<ui::CommandButton>(L"cmd", 4)->Caption(), L"&Irten");
    // The one box is again M_NO_HAY; the empty title code is not looked up at all.
    EXPECT_EQ(desk->boxes().size(), 1u);

    // Anything that is no window is passed over without a word.
    desk->clear();
    ObjectRef ninguna;
    t->CargarMensajes(ninguna, L"");
    // An object without Caption or Controls. M_SALIR has a text, so not even the title lookup
    // shows a box.
    ObjectRef otra = std::make_shared<clsGesMSG>();
    t->CargarMensajes(otra, L"M_SALIR");
    EXPECT_TRUE(desk->boxes().empty());
}

}  // namespace
}  // namespace qm::outputs
