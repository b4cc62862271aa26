/*
 * Checks the error tree and its groups through their public members, with a scoped desktop
 * recording the boxes that would otherwise be shown. The tests build small trees, add errors and
 * compare keys, counts, links and the exact boxes raised. They also cover the awkward shapes: lost
 * child keys, loops, a group naming itself as parent and a very deep chain. Small helpers turn
 * collections into vectors of text so that whole lists can be compared at once.
 */
#include "outputs/arbol_errores.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/testing.h"
#include "outputs/grupo_errores.h"
#include "platform/automation/convert.h"

namespace qm::outputs {
namespace {

using testing::ScopedDesktop;

// Looks the key up in the flat collection of the tree, so a nested group is reached the same way
// as a root.
std::shared_ptr<clsGrupoErrores> grupo(const clsArbolErrores& a, const Text& clave) {
    return objectAs<clsGrupoErrores>(a.colErrores->at(clave));
}

std::vector<Text> claves(const Collection& c) {
    std::vector<Text> v;
    for (const Variant& x : c) v.push_back(CStr(x));
    return v;
}

// An error is stored as a collection of its own: description, field and value, in that order.
std::vector<Text> textos(const Variant& entrada) { return claves(*asCollection(entrada)); }

// Builds the nested shape AgregarColeccionErrores takes: an outer collection with one inner
// collection for each error, of whatever length the test gives.
CollectionRef entradas(const std::vector<std::vector<Text>>& lista) {
    auto c = Collection::create();
    for (const auto& e : lista) {
        auto entrada = Collection::create();
        for (const auto& t : e) entrada->add(Variant(t));
        c->add(Variant(entrada));
    }
    return c;
}

// Boxes of the tree's own refusals: OK only, no icon, no title of its own.
void esAvisoSinTitulo(const ui::MessageBox& b) {
    EXPECT_EQ(b.style, ui::mb::OKOnly);
    // A box without a title is distinct from one whose title is an empty text.
    EXPECT_EQ(b.title, std::nullopt);
}

TEST(ArbolErroresTest, ANewTree) {
    clsArbolErrores a;
    EXPECT_EQ(a.lngNumeroMaximoErrores, 500);
    EXPECT_EQ(a.lngNumErrores, 0);
    EXPECT_FALSE(a.booDemasiadosErrores);
    EXPECT_EQ(a.colErrores->Count(), 0);
}

TEST(ArbolErroresTest, GroupsKeyedUpperCaseAndWithoutBlanks) {
    ScopedDesktop desk;
    clsArbolErrores a;
    a.AgregarGrupo(L" Datos del NIF ", L"  nif ", L"", true, L"grupo");
    auto g = grupo(a, L"NIF");
    ASSERT_TRUE(g);
    // The keys are normalised, while the description keeps its blanks.
    EXPECT_EQ((std::vector<Text>{g->strClave, g->strClavePadre, g->strDescripcion, g->strTipoGrupo}),
              (std::vector<Text>{L"NIF", L"", L" Datos del NIF ", L"grupo"}));
    EXPECT_TRUE(g->booDesplegado);
    EXPECT_EQ(g->intImagen(), imagen::Grupo);
    EXPECT_EQ(a.colErrores->keyAt(1), L"NIF");

    EXPECT_TRUE(a.booAgregarError(L"nif", L"Falta", L"NIF", L""));
    EXPECT_TRUE(a.booAgregarError(L"Nif", L"  Mal  ", L" NIF ", L" 12 "));
    EXPECT_FALSE(a.booAgregarError(L" NIF", L"x", L"", L""));  // blanks are significant
    // Two of the three calls added an error; the one refused for its blank left the count alone.
    EXPECT_EQ(a.lngNumErrores, 2);
    ASSERT_EQ(g->colErrores->Count(), 2);
    EXPECT_EQ(textos(g->colErrores->at(2)), (std::vector<Text>{L"Mal", L"NIF", L"12"}));

    // "NiF  " normalises to "NIF", so this is a duplicate, and the first group's description must
    // survive it.
    a.AgregarGrupo(L"otro", L"NiF  ", L"", false, L"ERROR");
    EXPECT_EQ(a.colErrores->Count(), 1);
    EXPECT_EQ(grupo(a, L"NIF")->strDescripcion, L" Datos del NIF ");
    ASSERT_EQ(desk->boxes().size(), 2u);
    EXPECT_EQ(desk->boxes()[0].prompt, L"No existe el grupo de errores ' NIF'");
    EXPECT_EQ(desk->boxes()[1].prompt, L"Ya existe un grupo de errores con la clave 'NIF'");
    for (const auto& b : desk->boxes()) esAvisoSinTitulo(b);
}

TEST(ArbolErroresTest, TheMaximumNumberOfErrors) {
    ScopedDesktop desk;
    clsArbolErrores a;
    a.AgregarGrupo(L"G", L"G", L"", false, L"");
    // Fills the tree exactly to the default maximum; reaching it does not set the flag, the next
    // attempt does.
    for (int i = 1; i <= 500; ++i) ASSERT_TRUE(a.booAgregarError(L"G", L"e" + std::to_wstring(i), L"", L""));
    EXPECT_FALSE(a.booDemasiadosErrores);
    EXPECT_TRUE(a.booAgregarError(L"G", L"e501", L"", L""));
    EXPECT_TRUE(a.booDemasiadosErrores);
    EXPECT_EQ(a.lngNumErrores, 500);
    EXPECT_EQ(grupo(a, L"G")->colErrores->Count(), 500);
    // Refused for the maximum even for a group that does not exist.
    EXPECT_TRUE(a.booAgregarError(L"NO_HAY", L"x", L"", L""));
    EXPECT_TRUE(desk->boxes().empty());

    // Changed before Inicializar, so that the last check can tell a kept maximum from one put back
    // to 500.
    a.lngNumeroMaximoErrores = 3;
    a.Inicializar();
    EXPECT_EQ(a.colErrores->Count(), 0);
    EXPECT_EQ(a.lngNumErrores, 0);
    EXPECT_FALSE(a.booDemasiadosErrores);
    EXPECT_EQ(a.lngNumeroMaximoErrores, 3);  // kept
}

TEST(ArbolErroresTest, AListOfErrorsOfferedOneByOne) {
    ScopedDesktop desk;
    clsArbolErrores a;
    a.AgregarGrupo(L"G", L"G", L"", false, L"");
    // Entries of one, two and four texts: the short ones are padded to three, and the fourth text
    // of the last is ignored.
    CollectionRef lista = entradas({{L"uno"}, {L"dos", L"CAMPO"}, {L"tres", L"C", L"V", L"de sobra"}});
    a.AgregarColeccionErrores(L"g", lista);
    EXPECT_EQ(textos(lista->at(1)), (std::vector<Text>{L"uno", L"", L""}));  // lengthened in place
    EXPECT_EQ(textos(lista->at(2)), (std::vector<Text>{L"dos", L"CAMPO", L""}));
    auto g = grupo(a, L"G");
    ASSERT_EQ(g->colErrores->Count(), 3);
    EXPECT_EQ(textos(g->colErrores->at(1)), (std::vector<Text>{L"uno", L"", L""}));
    EXPECT_EQ(textos(g->colErrores->at(3)), (std::vector<Text>{L"tres", L"C", L"V"}));
    EXPECT_TRUE(desk->boxes().empty());

    // The first refusal answers false and ends the loop, so three entries give one box instead of
    // three.
    a.AgregarColeccionErrores(L"NO_HAY", lista);  // one box, for the first entry only
    EXPECT_EQ(desk->boxTexts(), std::vector<Text>{L"No existe el grupo de errores 'NO_HAY'"});

    desk->clear();
    CollectionRef mala = entradas({{L"antes"}});
    // A plain text between two good entries: "antes" is added, the text raises, and "después" is
    // never reached, which takes the group from three errors to four.
    mala->add(Variant(L"no es una entrada"));
    mala->add(Variant(entradas({{L"después"}})->at(1)));
    a.AgregarColeccionErrores(L"G", mala);
    EXPECT_EQ(g->colErrores->Count(), 4);  // the rest is not processed
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"AgregarColeccionErrores"});
    EXPECT_EQ(desk->lastBox().icon(), ui::mb::Information);
}

TEST(GrupoErroresTest, PicturesByKindAndChildKeysRemoved) {
    clsGrupoErrores g;
    // Kind and expected picture number. Case and outer blanks do not matter, and a kind outside
    // the known three gives 0.
    const std::vector<std::pair<const wchar_t*, int16_t>> tipos = {{L"ERROR", 1},       {L" error ", 1}, {L"Grupo", 2},
                                                                   {L"INFORMATIVO", 3}, {L"", 0},        {L"AVISO", 0}};
    for (auto [tipo, numero] : tipos) {
        g.strTipoGrupo = tipo;
        EXPECT_EQ(g.intImagen(), numero) << tipo;
    }
    for (const wchar_t* k : {L"A", L"b ", L"C", L" B"}) g.colHijos->add(Variant(k));
    // Both "b " and " B" go, since keys are compared here without case or outer blanks and every
    // match is removed.
    g.EliminarHijo(L" b");
    EXPECT_EQ(claves(*g.colHijos), (std::vector<Text>{L"A", L"C"}));
    g.AgregarError(L"  m ", L" c", L"v  ");
    EXPECT_EQ(textos(g.colErrores->at(1)), (std::vector<Text>{L"m", L"c", L"v"}));
}

TEST(GrupoErroresTest, ErrorsCountedThroughTheWholeSubtree) {
    ScopedDesktop desk;
    clsArbolErrores a;
    a.AgregarGrupo(L"raiz", L"R", L"", false, L"GRUPO");
    // The parent is written "r" and still links to "R", because the parent's key is normalised as
    // well.
    a.AgregarGrupo(L"hijo 1", L"H1", L"r", false, L"ERROR");
    a.AgregarGrupo(L"hijo 2", L"H2", L"R", false, L"ERROR");
    a.AgregarGrupo(L"nieto", L"N", L"H1", false, L"ERROR");
    EXPECT_EQ(claves(*grupo(a, L"R")->colHijos), (std::vector<Text>{L"H1", L"H2"}));
    a.booAgregarError(L"R", L"r", L"", L"");
    a.booAgregarError(L"H2", L"h2", L"", L"");
    a.booAgregarError(L"N", L"n1", L"", L"");
    a.booAgregarError(L"N", L"n2", L"", L"");
    // R has one error of its own, H2 one and N two, which makes four; H1 has none itself and gets
    // its two from N.
    EXPECT_EQ(grupo(a, L"R")->lngNumeroErrores(a.colErrores), 4);
    EXPECT_EQ(grupo(a, L"H1")->lngNumeroErrores(a.colErrores), 2);

    // A child key that names no group: that group counts 0 after its box; the one above goes on.
    grupo(a, L"H1")->colHijos->add(Variant(L"PERDIDO"));
    // H1 now counts 0 and its two errors below drop out, leaving R's own and the one of H2.
    EXPECT_EQ(grupo(a, L"R")->lngNumeroErrores(a.colErrores), 2);
    EXPECT_EQ(desk->boxTitles(), std::vector<Text>{L"lngNumeroErrores"});
    EXPECT_EQ(desk->lastBox().icon(), ui::mb::Information);

    // Keys set by hand into a loop fail as running out of stack would: no crash, no hang.
    desk->clear();
    // Closes the loop H1, N, H1, which AgregarGrupo itself cannot build, since a parent has to
    // exist before its child.
    grupo(a, L"N")->colHijos->add(Variant(L"H1"));
    EXPECT_EQ(grupo(a, L"H1")->lngNumeroErrores(a.colErrores), 0);
    // The loop stops at N, which counts 0; H1 goes on to the key it still lacks.
    EXPECT_EQ(desk->boxTexts(),
              (std::vector<Text>{L"Espacio de pila insuficiente", errorDescription(err::InvalidCall)}));
}

TEST(GrupoErroresTest, AGroupIsNeverItsOwnChildAndDeepChainsAreCounted) {
    ScopedDesktop desk;
    clsArbolErrores a;
    // Own key and parent key are both normalised to "YO" before they are compared, so the
    // difference in case does not hide the self-reference.
    a.AgregarGrupo(L"yo", L"YO", L"yo", false, L"");
    a.AgregarGrupo(L"huérfano", L"H", L"NO_HAY", false, L"");
    EXPECT_EQ(a.colErrores->Count(), 2);  // both added, linked to no parent
    EXPECT_EQ(grupo(a, L"YO")->colHijos->Count(), 0);
    EXPECT_EQ(grupo(a, L"H")->strClavePadre, L"NO_HAY");
    a.booAgregarError(L"YO", L"e", L"", L"");
    EXPECT_EQ(grupo(a, L"YO")->lngNumeroErrores(a.colErrores), 1);

    clsArbolErrores cadena;
    // A single chain with its one error in the last group, so the count at K0 has to pass through
    // all 50000 levels to find it, and must do so without a box.
    const int kNiveles = 50000;
    cadena.AgregarGrupo(L"0", L"K0", L"", false, L"");
    for (int i = 1; i < kNiveles; ++i)
        cadena.AgregarGrupo(L"", L"K" + std::to_wstring(i), L"K" + std::to_wstring(i - 1), false, L"");
    cadena.booAgregarError(L"K" + std::to_wstring(kNiveles - 1), L"al fondo", L"", L"");
    EXPECT_EQ(grupo(cadena, L"K0")->lngNumeroErrores(cadena.colErrores), 1);
    EXPECT_TRUE(desk->boxes().empty());
}

TEST(ArbolErroresTest, EmptyGroupsRemovedWithTheirLinks) {
    ScopedDesktop desk;
    clsArbolErrores a;
    a.AgregarGrupo(L"", L"P", L"", false, L"");  // no errors of its own, one below
    a.AgregarGrupo(L"", L"C", L"P", false, L"");
    a.AgregarGrupo(L"", L"VACIO", L"P", false, L"");
    a.AgregarGrupo(L"", L"Q", L"", false, L"");  // empty, with an empty child
    a.AgregarGrupo(L"", L"QC", L"Q", false, L"");
    a.booAgregarError(L"C", L"e", L"", L"");
    EXPECT_TRUE(a.EliminarNodosVacios().isEmpty());
    // Q and QC are both empty and both go, although one is the parent of the other; the survivors
    // keep their order.
    EXPECT_EQ((std::vector<Text>{a.colErrores->keyAt(1), a.colErrores->keyAt(2)}), (std::vector<Text>{L"P", L"C"}));
    EXPECT_EQ(a.colErrores->Count(), 2);
    // P has lost its link to VACIO. Had the key stayed, the next count of P would fail on it.
    EXPECT_EQ(claves(*grupo(a, L"P")->colHijos), std::vector<Text>{L"C"});
    EXPECT_TRUE(desk->boxes().empty());

    // A group whose count fails counts as empty and goes; the others stay.
    grupo(a, L"C")->colHijos->add(Variant(L"PERDIDO"));
    // C fails twice, once while P is counted and once on its own, hence the two boxes. P has no
    // error of its own, so it comes to 0 as well and the tree ends up empty.
    a.EliminarNodosVacios();
    EXPECT_EQ(a.colErrores->Count(), 0);
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"lngNumeroErrores", L"lngNumeroErrores"}));
}

}  // namespace
}  // namespace qm::outputs
