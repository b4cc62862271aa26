// The general utilities: the module's procedures, and the global class General that offers them
// to the host by member name through the process's one implicit instance.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "platform/automation/registry.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"
#include "toolkit/funciones_basicas.h"
#include "toolkit/general.h"
#include "toolkit/matriz_texto.h"

namespace qm::toolkit {
namespace {

Variant S(const wchar_t* s) { return Variant(s); }
Variant I(int16_t n) { return Variant(n); }
Variant L(int32_t n) { return Variant(n); }

// Gives the one shared instance however often it is called, so tests may fetch it again instead of
// keeping it.
ObjectRef general() { return GlobalObject(L"QM47_Toolkit.General"); }

// A Variant that holds no MatrizTexto records a failure and yields an empty vector, so the
// caller's comparison fails too instead of dereferencing null.
std::vector<Text> elementos(const Variant& matriz) {
    auto m = objectAs<MatrizTexto>(matriz);
    EXPECT_TRUE(m) << "not an array";
    return m ? m->elementos() : std::vector<Text>{};
}

// Vector equality also compares order, so a member added to describe() needs its name in the same
// place here.
TEST(General, TheGlobalInstanceAnswersEveryMemberInSlotOrder) {
    EXPECT_EQ(General::info().memberNames(),
              (std::vector<Text>{L"Parar",
                                 L"strGetTempPath",
                                 L"strGetShortFileName",
                                 L"booStrVacio",
                                 L"strAddBS",
                                 L"strAlinNumeroDer",
                                 L"strAlinNumeroIzq",
                                 L"strAlinCadenaIzq",
                                 L"strAlinCadenaCen",
                                 L"strAlinCadenaDer",
                                 L"dblMax",
                                 L"dblMin",
                                 L"dblRound",
                                 L"booExisteFile",
                                 L"INI_intLeerSeccion",
                                 L"INI_strLeerString",
                                 L"INI_intEscribirString",
                                 L"intTrocear",
                                 L"strGetWindowsDirectory",
                                 L"strGetSystemDirectory",
                                 L"lngBorrarColeccion",
                                 L"lngClearColeccion",
                                 L"strOemToAnsi",
                                 L"strAnsiToOem",
                                 L"strGetComputerName",
                                 L"booIsAppRunning",
                                 L"lngGetWinHandle",
                                 L"strSustituirString",
                                 L"booBetween"}));
    ObjectRef g = general();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->typeName(), L"General");
    // The name is matched without regard to case, and the result must be the same object, not an
    // equal one.
    EXPECT_EQ(GlobalObject(L"qm47_toolkit.general"), g);
    EXPECT_NE(CreateObject(L"QM47_Toolkit.General"), g);  // still creatable as any class
}

// The table calls the procedures directly; the lines after it go through the global class, where
// omitted fills take the defaults given in describe().
TEST(General, Alignment) {
    struct Caso {
        // A pointer to function carries no default arguments, so each row has to state its fill.
        Text (*f)(const Text&, int16_t, const Text&);
        const wchar_t* texto;
        int16_t ancho;
        const wchar_t* relleno;
        const wchar_t* esperado;
    };
    // For "-12" at width 5 the sign is set aside and "12" is filled to 4, giving "-0012". Centring
    // "ab" in 7 leaves 5 fills: half is 2.5, rounded to the even 2 on the right, and 3 stay on the
    // left. In 9 it leaves 7: 3.5 becomes 4 on the right and 3 on the left. Width 0 is a valid cut
    // and gives "", whereas a negative width returns the text as it came.
    const Caso casos[] = {
        {strAlinNumeroDer, L"-12", 5, L"0", L"-0012"},  {strAlinNumeroDer, L"12345", 4, L"0", L"2345"},
        {strAlinNumeroDer, L"+7", 3, L" ", L"+ 7"},     {strAlinNumeroIzq, L"-12", 5, L"0", L"-1200"},
        {strAlinNumeroIzq, L"12345", 4, L"0", L"1234"}, {strAlinNumeroDer, L"7", 3, L"", L"7"},
        {strAlinNumeroDer, L"-7", 3, L"", L"-7"},       {strAlinNumeroDer, L"7", -1, L"0", L"7"},
        {strAlinCadenaCen, L"ab", 7, L" ", L"   ab  "}, {strAlinCadenaCen, L"ab", 3, L" ", L" ab"},
        {strAlinCadenaCen, L"ab", 5, L"*", L"*ab**"},   {strAlinCadenaCen, L"ab", 9, L"*", L"***ab****"},
        {strAlinCadenaCen, L"ab", 6, L"*", L"**ab**"},  {strAlinCadenaDer, L"abcdef", 3, L" ", L"def"},
        {strAlinCadenaIzq, L"abcdef", 3, L" ", L"abc"}, {strAlinCadenaCen, L"abcdef", 3, L" ", L"abc"},
        {strAlinCadenaIzq, L"ab", 4, L"-+", L"ab--"},   {strAlinCadenaDer, L"ab", 4, L"0", L"00ab"},
        {strAlinCadenaIzq, L"ab", 4, L"", L"ab"},       {strAlinCadenaDer, L"ab", -2, L" ", L"ab"},
        {strAlinCadenaIzq, L"ab", 0, L" ", L""},
    };
    for (const auto& c : casos) EXPECT_EQ(c.f(c.texto, c.ancho, c.relleno), c.esperado) << c.texto << L" " << c.ancho;

    ObjectRef g = general();
    EXPECT_EQ(callMethod(g, L"strAlinNumeroDer", {S(L"-12"), I(5)}), S(L"-0012"));  // default fill "0"
    // The width is passed as a 32-bit number on purpose: the call converts it to the 16-bit
    // parameter.
    EXPECT_EQ(callMethod(g, L"strAlinCadenaDer", {S(L"ab"), L(4)}), S(L"  ab"));    // default fill " "
    // The member name in capitals shows that lookup by name ignores case.
    EXPECT_EQ(callMethod(g, L"STRALINCADENACEN", {S(L"ab"), I(7), S(L".")}), S(L"...ab.."));
}

// Covers rounding with exact halves, overflow, and the bounds check, first directly and then with
// arguments the host call has to convert.
TEST(General, NumbersAndBounds) {
    struct Caso {
        double x;
        int16_t d;
        double esperado;
    };
    // With -2 decimals 1251 is 12.51 hundreds and rounds to 13, so 1300; 1250 is exactly 12.5 and
    // the half goes toward zero, so 1200. The negative rows mirror the positive ones, which rules
    // out rounding down: -2.5 gives -2, not -3.
    const Caso casos[] = {{2.5, 0, 2},      {2.51, 0, 3},       {-2.5, 0, -2},  {-2.51, 0, -3},  {1251, -2, 1300},
                          {1250, -2, 1200}, {-1250, -2, -1200}, {7, 2, 7},      {1.005, 2, 1},   {1.2345, 3, 1.234},
                          {0.5, 0, 0},      {-0.5, 0, 0},       {1.75, 1, 1.7}, {-1.75, 1, -1.7}};
    for (const auto& c : casos) EXPECT_EQ(dblRound(c.x, c.d), Variant(c.esperado)) << c.x << " " << c.d;
    // The power of ten for 400 places is beyond the largest double, about 1.8e308.
    EXPECT_TRUE(dblRound(1.5, 400).isEmpty());        // overflow: Empty
    // Scaling 1e300 by 10^300 would overflow as well, yet a number without decimals must come back
    // and not turn into Empty.
    EXPECT_EQ(dblRound(1e300, 300), Variant(1e300));  // no fractional part: as it is
    EXPECT_TRUE(dblRound(123.4, -400).isEmpty());

    ObjectRef g = general();
    EXPECT_EQ(callMethod(g, L"dblRound", {Variant(2.5)}), Variant(2.0));
    // The number arrives as text and is converted to a Double before rounding.
    EXPECT_EQ(callMethod(g, L"dblRound", {S(L"1251"), I(-2)}), Variant(1300.0));
    EXPECT_EQ(callMethod(g, L"dblMax", {Variant(1.0), Variant(2.0)}), Variant(2.0));
    EXPECT_EQ(callMethod(g, L"dblMin", {Variant(1.0), Variant(2.0)}), Variant(1.0));
    EXPECT_EQ(callMethod(g, L"booBetween", {I(5), I(1), I(5)}), Variant(true));
    EXPECT_EQ(callMethod(g, L"booBetween", {I(1), I(1), I(5)}), Variant(true));
    EXPECT_EQ(callMethod(g, L"booBetween", {I(3), I(5), I(1)}), Variant(false));  // not swapped
    // The arguments are kept in a variable so that they can be looked at after the call: the
    // blanks must still be there, since the check may not trim the caller's text.
    Args vacio{Variant(L"   ")};
    EXPECT_EQ(CallByName(g, L"booStrVacio", CallKind::Method, vacio), Variant(true));
    EXPECT_EQ(vacio[0], S(L"   "));
    EXPECT_EQ(callMethod(g, L"booStrVacio", {S(L" a ")}), Variant(false));
}

// Checks the pieces and their count together, then the limit of the 16-bit count, then the array
// as the host receives it.
TEST(General, Splitting) {
    struct Caso {
        const wchar_t *linea, *separador;
        std::vector<Text> piezas;
    };
    // A separator closes a piece, so "a,b," has two and a lone "," has one, the empty text before
    // it. A separator at the start or two in a row leave an empty piece.
    const Caso casos[] = {
        {L"a,b,", L",", {L"a", L"b"}}, {L"a,,b", L",", {L"a", L"", L"b"}},
        {L",a", L",", {L"", L"a"}},    {L"a<>b<><>c", L"<>", {L"a", L"b", L"", L"c"}},
        {L"aXb", L"x", {L"aXb"}},  // an exact comparison
        {L"abc", L"", {L"abc"}},   // an empty separator: the whole line
        {L",", L",", {L""}},
    };
    for (const auto& c : casos) {
        // The vector starts with an old element to prove that the result replaces its content and
        // is not appended to it.
        std::vector<Text> destino{L"antes"};
        EXPECT_EQ(intTrocear(c.linea, c.separador, destino), static_cast<int16_t>(c.piezas.size())) << c.linea;
        EXPECT_EQ(destino, c.piezas) << c.linea;
    }
    // Two old elements must shrink to one. The count is 0 although the vector has size 1, so
    // callers cannot take the size for the count.
    std::vector<Text> destino{L"antes", L"más"};
    EXPECT_EQ(intTrocear(L"", L",", destino), 0);
    EXPECT_EQ(destino, std::vector<Text>{L""});  // the one empty element
    // Gives 40000 pieces, more than an int16_t can count; the split has to stop at 32767, and the
    // vector with it, instead of wrapping to a negative count.
    Text muchas;
    for (int i = 0; i < 40000; ++i) muchas += L"x;";
    EXPECT_EQ(intTrocear(muchas, L";", destino), 32767);
    EXPECT_EQ(destino.size(), 32767u);

    // The third argument goes in as a number and comes out as an array object: its former type
    // does not matter.
    Args args{S(L"uno|dos"), S(L"|"), Variant(int32_t{0})};
    EXPECT_EQ(CallByName(general(), L"intTrocear", CallKind::Method, args), I(2));
    EXPECT_EQ(elementos(args[2]), (std::vector<Text>{L"uno", L"dos"}));
    // The array object counts from 1, so Item(2) is the second piece and UBound equals the count;
    // index 3 is already outside.
    EXPECT_EQ(getProperty(args[2].object(), L"Item", {L(2)}), S(L"dos"));
    EXPECT_EQ(getProperty(args[2].object(), L"UBound"), L(2));
    EXPECT_EQ(testing::errorOf([&] { getProperty(args[2].object(), L"Item", {L(3)}); }), err::SubscriptOutOfRange);
    // An empty line still hands back an array with one empty element, as the direct call does.
    Args vacia{S(L""), S(L","), Variant()};
    EXPECT_EQ(CallByName(general(), L"intTrocear", CallKind::Method, vacia), I(0));
    EXPECT_EQ(elementos(vacia[2]), std::vector<Text>{L""});
}

// Covers the count, the comparison with and without case, and the errors that come from 16-bit
// arithmetic.
TEST(General, Replacing) {
    struct Caso {
        const wchar_t *donde, *origen, *destino;
        bool exacto;
        int16_t veces;
        const wchar_t* esperado;
    };
    // Each search starts at the text just put in, so replacing "a" by "aa" three times finds its
    // own result again: "a", "aa", "aaa", "aaaa". With "b" for "a" the inserted text does not
    // match and the search moves on to the next "a", so two replacements in "aaa" give "bba". A
    // count of 0 replaces nothing, and the comparison without case covers accented letters too.
    const Caso casos[] = {
        {L"aXbXc", L"X", L"-", true, 1, L"a-bXc"},
        {L"aXbXc", L"X", L"-", true, -1, L"a-b-c"},
        {L"aXbXc", L"x", L"-", false, 1, L"a-bXc"},
        {L"aXbXc", L"x", L"-", false, -1, L"a-b-c"},
        {L"aXbXc", L"x", L"-", true, -1, L"aXbXc"},
        {L"a", L"a", L"aa", true, 3, L"aaaa"},
        {L"ÑANDÚ ñandú", L"ñandú", L"ave", false, -1, L"ave ave"},
        {L"", L"a", L"b", true, 1, L""},
        {L"abc", L"", L"x", true, 1, L"abc"},
        {L"abc", L"b", L"x", true, 0, L"abc"},
        {L"abab", L"ab", L"", true, -1, L""},
        {L"aaa", L"a", L"b", true, 2, L"bba"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(strSustituirString(c.donde, c.origen, c.destino, c.exacto, c.veces), c.esperado) << c.donde;

    // The 16-bit count and positions overflow, and that reaches the caller.
    EXPECT_EQ(testing::errorOf([] { strSustituirString(L"a", L"a", L"aa", true, -1); }), err::Overflow);
    // The only "a" stands at position 40001, past the 32767 that a 16-bit position can hold.
    EXPECT_EQ(testing::errorOf([] { strSustituirString(Text(40000, L'-') + L"a", L"a", L"b", true, 1); }),
              err::Overflow);
    ObjectRef g = general();
    // With the last two arguments omitted the defaults apply: exact case and one replacement, so
    // the second "X" stays.
    EXPECT_EQ(callMethod(g, L"strSustituirString", {S(L"aXbXc"), S(L"X"), S(L"-")}), S(L"a-bXc"));
    EXPECT_EQ(callMethod(g, L"strSustituirString", {S(L"aXbXc"), S(L"x"), S(L"-"), Variant(false), I(-1)}),
              S(L"a-b-c"));
    // A negative count means no limit, and here each replacement contains the text searched for,
    // so there is always another match. The overflow of the count is what ends the loop, and the
    // host must see that error.
    EXPECT_EQ(testing::errorOf([&] {
                  callMethod(g, L"strSustituirString", {S(L"a"), S(L"a"), S(L"aa"), Variant(true), I(-1)});
              }),
              err::Overflow);
}

// Runs on a scratch folder, with environment values and file errors set through the platform
// object.
TEST(General, PathsFilesAndFolders) {
    testing::ScratchDir dir;
    testing::ScopedPlatform p;
    struct Caso {
        const wchar_t *ruta, *esperada;
    };
    // Trimmed, the case kept, one "/" at the end.
    for (const Caso& c : {Caso{L"  /Datos/Mis Ficheros  ", L"/Datos/Mis Ficheros/"}, Caso{L"/datos/", L"/datos/"},
                          Caso{L"/datos//", L"/datos/"}, Caso{L"   ", L"/"}, Caso{L"", L"/"}, Caso{L"rel", L"rel/"}})
        EXPECT_EQ(strAddBS(c.ruta), c.esperada) << c.ruta;

    ObjectRef g = general();
    // Set once without and once with the final "/": both must give the folder with exactly one.
    p->setEnvironment("TMPDIR", dir.path());
    EXPECT_EQ(callMethod(g, L"strGetTempPath"), Variant(dir.path() + L"/"));
    p->setEnvironment("TMPDIR", dir.path() + L"/");
    EXPECT_EQ(callMethod(g, L"strGetTempPath"), Variant(dir.path() + L"/"));
    // Unlike the temporary folder, these two come back just as set, with no "/" added.
    p->setEnvironment("QM47_WINDOWS_DIR", dir.file(L"win"));
    p->setEnvironment("QM47_SYSTEM_DIR", dir.file(L"sys"));
    EXPECT_EQ(callMethod(g, L"strGetWindowsDirectory"), Variant(dir.file(L"win")));
    EXPECT_EQ(callMethod(g, L"strGetSystemDirectory"), Variant(dir.file(L"sys")));
    p->setEnvironment("QM47_SYSTEM_DIR", dir.file(Text(260, L's')));
    EXPECT_EQ(callMethod(g, L"strGetSystemDirectory"), S(L""));  // does not fit the 256 the call gives it

    sys::writeTextFile(dir.file(L"a.txt"), {L"x"});
    // The same question for a file, a folder, a missing file and a blank name: a folder counts as
    // existing.
    EXPECT_EQ(callMethod(g, L"booExisteFile", {Variant(dir.file(L"a.txt"))}), Variant(true));
    EXPECT_EQ(callMethod(g, L"booExisteFile", {Variant(dir.path())}), Variant(true));
    EXPECT_EQ(callMethod(g, L"booExisteFile", {Variant(dir.file(L"b.txt"))}), Variant(false));
    EXPECT_EQ(callMethod(g, L"booExisteFile", {S(L"  ")}), Variant(false));
    // An existing and a missing file both give back the name passed in, so the result does not
    // tell whether the file is there; only a blank name gives Empty.
    EXPECT_EQ(callMethod(g, L"strGetShortFileName", {Variant(dir.file(L"a.txt"))}), Variant(dir.file(L"a.txt")));
    EXPECT_EQ(callMethod(g, L"strGetShortFileName", {Variant(dir.file(L"b.txt"))}), Variant(dir.file(L"b.txt")));
    EXPECT_TRUE(callMethod(g, L"strGetShortFileName", {S(L" ")}).isEmpty());
    // The file is there and was found above, but its status can no longer be read: the answer is
    // False, not an error.
    p->failCalls(FileOp::Stat, EIO);
    EXPECT_EQ(callMethod(g, L"booExisteFile", {Variant(dir.file(L"a.txt"))}), Variant(false));
}

TEST(General, ComputerCodePagesSleepingAndWindows) {
    testing::ScopedPlatform p;
    ObjectRef g = general();
    p->setComputerName(Text(L"PUESTO-7"));
    EXPECT_EQ(callMethod(g, L"strGetComputerName"), S(L"PUESTO-7"));
    // No name and an error code: the failed read must end as an empty text.
    p->setComputerName(std::nullopt, EIO);
    EXPECT_EQ(callMethod(g, L"strGetComputerName"), S(L""));

    // "ñ" is byte 0xA4 in OEM 850, which reads "¤" in Windows-1252; and back.
    EXPECT_EQ(callMethod(g, L"strAnsiToOem", {S(L"Año")}), S(L"A¤o"));
    EXPECT_EQ(callMethod(g, L"strOemToAnsi", {S(L"A¤o")}), S(L"Año"));
    // Read as Windows-1252 these letters are bytes 0xDA, 0xC4 and 0xBF, which in OEM 850 are two
    // box corners with a line between them; the conversion falls back to "+" and "-".
    EXPECT_EQ(callMethod(g, L"strOemToAnsi", {S(L"ÚÄ¿")}), S(L"+-+"));  // line drawing has no counterpart

    std::vector<uint32_t> dormido;
    // Records the requested times instead of waiting. Taken as unsigned, -1 would be 4294967295
    // ms, so the second call must not reach the sleep at all, and just the 150 is recorded.
    p->setSleep([&](uint32_t ms) { dormido.push_back(ms); });
    callMethod(g, L"Parar", {L(150)});
    callMethod(g, L"Parar", {L(-1)});  // not "forever"
    EXPECT_EQ(dormido, std::vector<uint32_t>{150});

    // The forms created below belong to this process, so its own id is the one to ask for.
    const auto yo = static_cast<int32_t>(::getpid());
    Args proceso{L(yo)};
    // The process is running but has no window yet, so the handle is 0 and booIsAppRunning says
    // False: it judges by the window, not by the process.
    EXPECT_EQ(CallByName(g, L"lngGetWinHandle", CallKind::Method, proceso), L(0));
    EXPECT_EQ(callMethod(g, L"booIsAppRunning", {L(yo)}), Variant(false));
    auto principal = ui::createForm<ui::Form>(ui::FormDecl(L"Principal"));
    auto dialogo = ui::createForm<ui::Form>(ui::FormDecl(L"Dialogo"));
    principal->Show();
    // Shown with the first form as its owner, so the search has two windows to choose from and
    // must give the handle of the main one.
    dialogo->Show(0, Variant(principal));
    EXPECT_EQ(callMethod(g, L"lngGetWinHandle", {L(yo)}), L(p.desktop().windowHandle(principal.get())));
    EXPECT_EQ(callMethod(g, L"booIsAppRunning", {L(yo)}), Variant(true));
    EXPECT_EQ(callMethod(g, L"booIsAppRunning", {L(yo + 1)}), Variant(false));
    // Once the forms are gone the same process counts as not running again.
    ui::unloadAllForms();
    EXPECT_EQ(callMethod(g, L"booIsAppRunning", {L(yo)}), Variant(false));
}

// Tells the two procedures apart: both empty the collection and return how many items it had, but
// only lngBorrarColeccion drops the reference.
TEST(General, EmptyingCollections) {
    auto col = Collection::create();
    for (int i = 0; i < 5; ++i) col->add(Variant(int32_t{i}));
    // A second reference to the same collection. The first one, col, is kept so that the content
    // can be checked and refilled after ref has been let go.
    CollectionRef ref = col;
    EXPECT_EQ(lngClearColeccion(ref), 5);
    EXPECT_EQ(col->Count(), 0);
    EXPECT_TRUE(ref);
    col->add(Variant(L"x"));
    EXPECT_EQ(lngBorrarColeccion(ref), 1);
    EXPECT_FALSE(ref);
    // The reference is already empty here, which counts as no collection and gives 0.
    EXPECT_EQ(lngBorrarColeccion(ref), 0);

    ObjectRef g = general();
    col->add(Variant(L"y"));
    // The collection goes in through an Args variable, because the change to look for is in the
    // caller's argument and not in the result.
    Args borrar{Variant(col)};
    EXPECT_EQ(CallByName(g, L"lngBorrarColeccion", CallKind::Method, borrar), L(1));
    EXPECT_TRUE(borrar[0].isNothing());  // the caller's reference let go
    col->add(Variant(L"z"));
    Args vaciar{Variant(col)};
    EXPECT_EQ(CallByName(g, L"lngClearColeccion", CallKind::Method, vaciar), L(1));
    // The argument must still hold this very collection, now empty, and not Nothing or a new one.
    EXPECT_EQ(objectAs<Collection>(vaciar[0]), col);
    EXPECT_EQ(callMethod(g, L"lngClearColeccion", {Variant::nothing()}), L(0));
}

// Each test gets a new fixture and with it a scratch folder where the INI file does not exist yet.
// dir has to stay declared before fichero, whose initial value is computed from it; members are
// initialised in order of declaration.
class GeneralIni : public ::testing::Test {
protected:
    testing::ScratchDir dir;
    Text fichero = dir.file(L"config.ini");
    ObjectRef g = general();

    // Reads through the global instance. The default "<def>" cannot be mistaken for an empty
    // entry: a missing one gives "<def>", an empty one "".
    Variant leer(const Text& seccion, const Text& entrada, const Text& defecto = L"<def>") {
        Args a{Variant(fichero), Variant(seccion), Variant(entrada), Variant(defecto)};
        Variant r = CallByName(g, L"INI_strLeerString", CallKind::Method, a);
        EXPECT_EQ(a[0], Variant(fichero));  // the arguments are left as they were
        EXPECT_EQ(a[3], Variant(defecto));
        return r;
    }
    // Writes through the object given, or through the global instance when none is, so that a test
    // can have two writers on the same file.
    Variant escribir(const Text& seccion, const Text& entrada, const Text& valor, ObjectRef quien = nullptr) {
        return callMethod(quien ? quien : g, L"INI_intEscribirString",
                          {Variant(fichero), Variant(seccion), Variant(entrada), Variant(valor)});
    }
};

// The steps build on one another in the same file: the list of entries checked further down
// depends on the writes before it.
TEST_F(GeneralIni, ReadsWritesAndListsThroughTheGlobalClass) {
    EXPECT_EQ(leer(L"Opciones", L"Localidad", L"Bilbao"), S(L"Bilbao"));  // no file: the default
    EXPECT_EQ(escribir(L"Opciones", L"Localidad", L" Vitoria-Gasteiz "), I(1));
    EXPECT_EQ(escribir(L"Opciones", L"Vacía", L""), I(1));  // an empty value writes an empty entry
    // Section and entry are found in another case than they were written in, and the blanks around
    // the value survive both writing and reading.
    EXPECT_EQ(leer(L"OPCIONES", L"localidad"), S(L" Vitoria-Gasteiz "));
    EXPECT_EQ(leer(L"Opciones", L"vacía"), S(L""));
    // The limit of 254 characters holds for the default as well as for a stored value, as the
    // entry of 300 written next shows.
    EXPECT_EQ(leer(L"Opciones", L"falta", Text(300, L'd')), Variant(Text(254, L'd')));
    EXPECT_EQ(escribir(L"Opciones", L"Largo", Text(300, L'v')), I(1));
    EXPECT_EQ(leer(L"Opciones", L"Largo"), Variant(Text(254, L'v')));
    EXPECT_EQ(escribir(L"Opciones", L"☃", L"€☃"), I(1));  // texts go to the file as Windows-1252
    // The snowman does not exist in Windows-1252 and became "?", as entry name too, while the euro
    // sign does exist and survives. The entry can therefore be read under the name "?".
    EXPECT_EQ(leer(L"Opciones", L"?"), S(L"€?"));

    Args seccion{Variant(fichero), S(L"opciones"), Variant()};
    EXPECT_EQ(CallByName(g, L"INI_intLeerSeccion", CallKind::Method, seccion), I(4));
    // The names come in the order in which they were written, with the case they were written in.
    EXPECT_EQ(elementos(seccion[2]), (std::vector<Text>{L"Localidad", L"Vacía", L"Largo", L"?"}));
    Args falta{Variant(fichero), S(L"Falta"), Variant()};
    EXPECT_EQ(CallByName(g, L"INI_intLeerSeccion", CallKind::Method, falta), I(0));
    // The count is 0 but the array has one empty element, as with the split of an empty line.
    EXPECT_EQ(elementos(falta[2]), std::vector<Text>{L""});

    // The folder in the path does not exist; the write gives 0 and does not create it or raise an
    // error.
    EXPECT_EQ(callMethod(g, L"INI_intEscribirString", {Variant(dir.file(L"no/hay.ini")), S(L"S"), S(L"k"), S(L"v")}),
              I(0));
    EXPECT_EQ(escribir(L"Opciones", L"k", L"v\r\n[Otra]"), I(0));  // would not stay one entry
}

// Lists a section that fits the buffer and then one that does not, to fix where the list is cut.
TEST_F(GeneralIni, EntryNamesAreCutToTheBuffer) {
    std::vector<Text> esperadas;
    for (int i = 0; i < 300; ++i) {
        // Starting at 1000 keeps the numbers at four digits, so all names have the same length and
        // the sums below hold. 300 names take 300 x 12 = 3600 characters, which still fit.
        Text nombre = L"Entrada" + std::to_wstring(1000 + i);  // 11 characters and a NUL each
        ASSERT_EQ(escribir(L"S", nombre, L"1"), I(1));
        esperadas.push_back(nombre);
    }
    std::vector<Text> entradas;
    // 4096 characters hold 341 names whole, and 4094 of them are handed back.
    EXPECT_EQ(INI_intLeerSeccion(fichero, L"S", entradas), 300);
    EXPECT_EQ(entradas, esperadas);
    for (int i = 300; i < 400; ++i) ASSERT_EQ(escribir(L"S", L"Entrada" + std::to_wstring(1000 + i), L"1"), I(1));
    // 400 names would need 4800 characters. 341 whole names take 341 x 12 = 4092 of the 4094
    // handed back, and the 2 left hold the start of the next, which counts as an entry: 342.
    EXPECT_EQ(INI_intLeerSeccion(fichero, L"S", entradas), 342);
    EXPECT_EQ(entradas[340], L"Entrada1340");
    EXPECT_EQ(entradas[341], L"En");  // the last name cut
}

// Each write must keep what the other object wrote before it, whether in the same section or in
// another.
TEST_F(GeneralIni, TwoObjectsWritingOneAfterAnotherLoseNothing) {
    ObjectRef otro = CreateObject(L"QM47_Toolkit.General");
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(escribir(L"Uno", L"k" + std::to_wstring(i), L"de g"), I(1));
        // The second object writes to "Uno" when i is odd and to "Dos" when it is even, between
        // two writes of the first.
        ASSERT_EQ(escribir(i % 2 ? L"Uno" : L"Dos", L"j" + std::to_wstring(i), L"del otro", otro), I(1));
    }
    // Reading waits until all the writes are done, so an entry lost to a later write shows up. It
    // goes through the global instance, which must also see what the other object wrote.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(leer(L"Uno", L"k" + std::to_wstring(i)), S(L"de g"));
        EXPECT_EQ(leer(i % 2 ? L"Uno" : L"Dos", L"j" + std::to_wstring(i)), S(L"del otro"));
    }
}

}  // namespace
}  // namespace qm::toolkit
