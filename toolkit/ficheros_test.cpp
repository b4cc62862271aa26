// The temporary and unique files, within one process and across two.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "platform/automation/registry.h"
#include "platform/system/codepage.h"
#include "platform/system/file_services.h"
#include "platform/system/files.h"
#include "toolkit/fichero_temporal.h"
#include "toolkit/fichero_unico.h"

namespace qm::toolkit {
namespace {

Variant S(const wchar_t* s) { return Variant(s); }
Variant S(const Text& s) { return Variant(s); }
Variant I(int16_t n) { return Variant(n); }
// Stands for an argument left out, so that a later one can be given while this one takes its
// default.
const Variant kFalta = Variant::missing();

TEST(FicheroTemporal, NamesInTheTemporaryFolderOrAGivenOne) {
    clsFicheroTemporal t;
    // With no name held the flag is false: booReCrear stops before it touches a file, and Borrar
    // returns at once.
    EXPECT_FALSE(t.booReCrear());
    t.Borrar();
    EXPECT_FALSE(t.booCreado());
    EXPECT_EQ(t.strNF_Temporal(), L"");

    const Text temporal = sys::tempDirectory() + L"/";
    const Text a = t.strCrear();
    // The three characters after the folder are the default prefix "_$$"; what follows them is
    // chosen by the platform and is not checked.
    ASSERT_EQ(a.substr(0, temporal.size() + 3), temporal + L"_$$");
    EXPECT_EQ(a.substr(a.size() - 4), L".tmp");
    EXPECT_TRUE(sys::fileExists(a));
    EXPECT_TRUE(t.booCreado());
    EXPECT_EQ(t.strNF_Temporal(), a);
    // The object had no folder, so strCrear stored the temporary one, and the property now shows
    // it.
    EXPECT_EQ(t.strPath(), temporal);

    const Text b = t.strCrear(kFalta, S(L"informe"));
    EXPECT_NE(b, a);
    // Only the first three characters of the prefix are compared.
    EXPECT_EQ(b.substr(temporal.size(), 3), L"inf");
    EXPECT_TRUE(sys::fileExists(a));  // the first file stays

    testing::ScratchDir dir;
    clsFicheroTemporal otro;
    otro.strPath(dir.path());
    // The folder argument is read only while the stored folder is blank. The index comes as text
    // and is converted to 26, which is 1A in hexadecimal (16 + 10), hence "x1A.tmp".
    const Text c = otro.strCrear(S(L"/no/se/usa"), S(L"x"), S(L"26"));  // the stored folder wins
    EXPECT_EQ(c, dir.file(L"x1A.tmp"));
    EXPECT_FALSE(sys::fileExists(c));  // an index given: the name only
    // The name has no file yet, so this call creates it; the one further down finds a file with
    // text and empties it.
    EXPECT_TRUE(otro.booReCrear());
    EXPECT_TRUE(sys::fileExists(c));
    sys::writeTextFile(c, {L"algo"});
    EXPECT_TRUE(otro.booReCrear());  // emptied
    EXPECT_TRUE(sys::readTextLines(c).empty());
    otro.Borrar();
    EXPECT_FALSE(sys::fileExists(c));
    EXPECT_FALSE(otro.booCreado());
    EXPECT_EQ(otro.strNF_Temporal(), L"");

    clsFicheroTemporal dada;
    // A new object has no stored folder, so here the argument is used. The 4 counts the "/" and
    // the three characters of the prefix.
    EXPECT_EQ(dada.strCrear(S(dir.path())).substr(0, dir.path().size() + 4), dir.path() + L"/_$$");
    // The object holds only its latest name, b, so Borrar deletes that file and leaves a.
    t.Borrar();
    EXPECT_TRUE(sys::fileExists(a));
    EXPECT_FALSE(sys::fileExists(b));
    // This file lies in the real temporary folder, not in a ScratchDir, and no object holds its
    // name any more, so the test removes it.
    sys::removeFile(a);
}

TEST(FicheroTemporal, NoNameHeldWhenNoneCanBeMade) {
    testing::ScratchDir dir;
    clsFicheroTemporal t;
    // A name is held first, so that the failure below has something to drop.
    ASSERT_NE(t.strCrear(S(dir.path())), L"");
    t.strPath(dir.file(L"falta"));
    EXPECT_EQ(t.strCrear(), L"");  // a missing folder
    EXPECT_FALSE(t.booCreado());
    EXPECT_EQ(t.strNF_Temporal(), L"");
    t.strPath(dir.path());
    EXPECT_EQ(t.strCrear(kFalta, S(L"../")), L"");  // a prefix naming another folder
    // The index cannot be converted; the fault is caught inside strCrear and comes out as "".
    EXPECT_EQ(t.strCrear(kFalta, kFalta, S(L"no es un número")), L"");
    EXPECT_FALSE(t.booCreado());
    EXPECT_FALSE(t.booReCrear());

    ObjectRef o = CreateObject(L"QM47_Toolkit.clsFicheroTemporal");
    letProperty(o, L"strPath", Variant(dir.path()));
    EXPECT_EQ(getProperty(o, L"strPath"), Variant(dir.path()));
    // An index other than 0 gives a name without a file, so booReCrear below is what creates it
    // before Borrar deletes it.
    const Variant nombre = callMethod(o, L"strCrear", {kFalta, S(L"zz"), I(-1)});
    EXPECT_EQ(nombre, Variant(dir.file(L"zzFFFF.tmp")));
    EXPECT_EQ(getProperty(o, L"booCreado"), Variant(true));
    EXPECT_EQ(callMethod(o, L"booReCrear"), Variant(true));
    callMethod(o, L"Borrar");
    EXPECT_EQ(getProperty(o, L"strNF_Temporal"), S(L""));
    EXPECT_FALSE(sys::fileExists(nombre.text()));
}

class FicheroUnico : public ::testing::Test {
protected:
    testing::ScratchDir dir;
    // Initialised from dir, so it has to be declared after it.
    Text carpeta = dir.path() + L"/";

    // Prefix of 3 in a length of 8 leaves 5 digits: the codes run from 00000 to 99999.
    Text crear(clsFicheroUnico& u, const Variant& codigo = Variant::missing()) {
        return u.strCrear(S(dir.path()), S(L"ABC"), I(8), S(L"txt"), codigo);
    }
};

TEST_F(FicheroUnico, EachHolderGetsTheNextFreeCode) {
    clsFicheroUnico a, b, c;
    EXPECT_EQ(crear(a), carpeta + L"ABC00000.txt");
    EXPECT_TRUE(a.booAbierto());
    EXPECT_EQ(a.strCodigo(), L"00000");
    EXPECT_EQ(a.strFileName(), L"ABC00000.txt");
    EXPECT_EQ(a.strPath(), carpeta);
    // ABC00000.txt exists and is locked by a, so the open fails and the search moves on to code 1.
    EXPECT_EQ(crear(b), carpeta + L"ABC00001.txt");
    // strCrear returns before it looks at any setting when a file is already open.
    EXPECT_EQ(a.strCrear(), L"");  // already holding one: it keeps it
    EXPECT_TRUE(a.booAbierto());
    EXPECT_EQ(a.strCodigo(), L"00000");

    // A file nobody holds is taken and emptied; one that is held is not.
    EXPECT_TRUE(b.booCerrar());
    EXPECT_FALSE(b.booAbierto());
    EXPECT_EQ(b.strFileName(), L"ABC00001.txt");  // the names remain
    sys::writeTextFile(carpeta + L"ABC00001.txt", {L"dejado"});
    // Code 0 is still held by a, while code 1 was closed by b and left on disk, so c can lock it.
    // The size of 0 checked below shows that the open emptied it.
    EXPECT_EQ(crear(c), carpeta + L"ABC00001.txt");
    FileInfo info;
    ASSERT_EQ(platform().stat(carpeta + L"ABC00001.txt", info), 0);
    EXPECT_EQ(info.size, 0u);
    EXPECT_EQ(testing::errorOf([&] { sys::readTextLines(carpeta + L"ABC00001.txt"); }), err::PathFileAccess);  // held

    clsFicheroUnico d;
    EXPECT_EQ(crear(d, I(7)), carpeta + L"ABC00007.txt");
    platform().makeFolders(carpeta + L"ABC00002.txt");  // a folder of that name cannot be opened: skipped
    clsFicheroUnico e;
    // Codes 0 and 1 are held by a and c and code 2 is a folder, so the first name that opens is
    // code 3.
    EXPECT_EQ(crear(e), carpeta + L"ABC00003.txt");
}

TEST_F(FicheroUnico, SettingsThatCannotMakeAName) {
    sys::writeTextFile(carpeta + L"fichero", {L"x"});
    struct Caso {
        Variant ruta, prefijo, longitud;
    };
    // The digits left are the length minus the prefix, and at least one is needed: 8 - 8 = 0 and
    // -4 - 3 = -7 both fail.
    const Caso casos[] = {
        {S(dir.path()), S(L"ABCDEFGH"), I(8)},  // the prefix leaves no room for a code
        {S(dir.path()), S(L"ABC"), I(0)},           {S(dir.path()), S(L"ABC"), I(-4)},   {S(L"  "), S(L"ABC"), I(8)},
        {S(carpeta + L"fichero"), S(L"ABC"), I(8)},                                       // a file, not a folder
        {S(carpeta + L"falta"), S(L"ABC"), I(8)},   {S(dir.path()), S(L"../ABC"), I(8)},  // another folder
        {S(dir.path()), S(L"ABC"), I(400)},  // 10^397 codes: beyond the floating-point range
    };
    for (const auto& c : casos) {
        // A new object for each case, because settings applied by one call stay for the next.
        clsFicheroUnico u;
        EXPECT_EQ(u.strCrear(c.ruta, c.prefijo, c.longitud, S(L"txt")), L"") << CStr(c.ruta) << L" " << CStr(c.prefijo);
        EXPECT_FALSE(u.booAbierto());
    }
    clsFicheroUnico sinCarpeta;
    EXPECT_EQ(sinCarpeta.strCrear(), L"");

    // Settings given stay even when a later one fails.
    clsFicheroUnico u;
    // The arguments are applied in parameter order: folder and prefix are stored before the
    // conversion of "ocho" fails, and the length keeps its initial 0.
    EXPECT_EQ(u.strCrear(S(dir.path()), S(L"P"), S(L"ocho")), L"");
    EXPECT_EQ(u.strPath(), carpeta);
    EXPECT_EQ(u.strPrefijo, L"P");
    EXPECT_EQ(u.intLongitud, 0);
}

TEST_F(FicheroUnico, ExtensionAndFolderRules) {
    struct Caso {
        const wchar_t *dada, *guardada;
    };
    // A second "." is looked for only when the text begins with one, so "tar.gz" is accepted and
    // ".tar.gz" is ignored.
    const Caso casos[] = {{L"txt", L".txt"}, {L".txt", L".txt"},    {L".", L".old"},
                          {L"  ", L".old"},  {L".tar.gz", L".old"}, {L"tar.gz", L".tar.gz"}};
    for (const auto& c : casos) {
        clsFicheroUnico u;
        // A known value is stored first, so that an ignored text shows up as ".old" still in
        // place.
        u.strFileExt(L"old");
        u.strFileExt(c.dada);
        EXPECT_EQ(u.strFileExt(), c.guardada) << c.dada;
    }
    clsFicheroUnico u;
    u.strPath(L"  /Datos/Reservas  ");
    EXPECT_EQ(u.strPath(), L"/Datos/Reservas/");  // trimmed, its case kept, one "/" at the end
    u.strPath(L"   ");
    EXPECT_EQ(u.strPath(), L"/Datos/Reservas/");
}

TEST_F(FicheroUnico, CodesBeyondTheWidthAndTheLastCode) {
    clsFicheroUnico a;
    // A length of 5 less the prefix of 3 leaves 2 digits. The code 123 is cut to its last two,
    // "23", and the upper limit of 99 is tested only after a failed open.
    ASSERT_EQ(a.strCrear(S(dir.path()), S(L"ABC"), I(5), S(L"txt"), I(123)), carpeta + L"ABC23.txt");
    testing::ScopedPlatform p;
    clsFicheroUnico b;
    const int antes = p->calls(FileOp::Open);
    // ABC23.txt exists and is held by a, so it gets no second try, and the next code, 124, is
    // above 99: the search ends.
    EXPECT_EQ(b.strCrear(S(dir.path()), S(L"ABC"), I(5), S(L"txt"), I(123)), L"");  // one attempt, held
    EXPECT_EQ(p->calls(FileOp::Open) - antes, 1);
    clsFicheroUnico c;
    EXPECT_EQ(c.strCrear(S(dir.path()), S(L"ABC"), I(5), S(L"txt"), I(98)), carpeta + L"ABC98.txt");
    clsFicheroUnico d;
    EXPECT_EQ(d.strCrear(S(dir.path()), S(L"ABC"), I(5), S(L"txt"), I(98)), carpeta + L"ABC99.txt");
    clsFicheroUnico e;
    // Codes 98 and 99 are held by c and d, and 100 would not fit in two digits.
    EXPECT_EQ(e.strCrear(S(dir.path()), S(L"ABC"), I(5), S(L"txt"), I(98)), L"");  // 99 is the last code
}

TEST_F(FicheroUnico, TheSearchEndsAtOnceWhereNoNameCanBeOpened) {
    testing::ScopedPlatform p;
    p->failCalls(FileOp::Open, EACCES);  // no right to write in the folder
    clsFicheroUnico u;
    // The name cannot be opened and does not exist, so strCrear tries it once more and gives up
    // without going through the other codes.
    EXPECT_EQ(u.strCrear(S(dir.path()), S(L"A"), I(9), S(L"txt")), L"");  // not 10^8 attempts
    EXPECT_LE(p->calls(FileOp::Open), 2);
    p->clearFaults();
    p->failCalls(FileOp::Open, ENOSPC, 0, 1);  // the first attempt meets a passing fault: tried again
    // No arguments are needed: the folder, prefix, length and extension of the failed call were
    // kept. A length of 9 less the prefix of 1 gives eight digits.
    EXPECT_EQ(u.strCrear(), carpeta + L"A00000000.txt");
}

TEST_F(FicheroUnico, ReleaseDeletesTheLastFileOpenedUnlessSomeoneElseHoldsIt) {
    const Text nombre = carpeta + L"ABC00000.txt";
    {
        // The inner blocks exist to run the destructor, which calls booBorrar, before the checks
        // that follow them.
        clsFicheroUnico u;
        ASSERT_EQ(crear(u), nombre);
    }
    EXPECT_FALSE(sys::fileExists(nombre));
    {
        clsFicheroUnico u;
        ASSERT_EQ(crear(u), nombre);
        // Closing keeps the full name inside the object; at release the file is locked again and
        // then deleted.
        u.booCerrar();
        EXPECT_TRUE(sys::fileExists(nombre));
    }
    EXPECT_FALSE(sys::fileExists(nombre));  // deleted at release although it had been closed
    {
        clsFicheroUnico u;
        ASSERT_EQ(crear(u), nombre);
        EXPECT_TRUE(u.booBorrar());
        EXPECT_FALSE(sys::fileExists(nombre));
        EXPECT_FALSE(u.booAbierto());
        // The first booBorrar forgot the name, so there is nothing left to delete.
        EXPECT_FALSE(u.booBorrar());
    }
    // Closed, then taken by another: releasing the first leaves the other's file alone.
    clsFicheroUnico otro;
    {
        clsFicheroUnico u;
        ASSERT_EQ(crear(u), nombre);
        u.booCerrar();
        ASSERT_EQ(crear(otro), nombre);
    }
    EXPECT_TRUE(sys::fileExists(nombre));
    EXPECT_TRUE(otro.booAbierto());
}

TEST_F(FicheroUnico, ByName) {
    ObjectRef u = CreateObject(L"QM47_Toolkit.clsFicheroUnico");
    letProperty(u, L"strPrefijo", S(L"R"));
    letProperty(u, L"intLongitud", I(4));
    letProperty(u, L"strFileExt", S(L"lck"));
    letProperty(u, L"strPath", S(L" " + dir.path() + L" "));
    EXPECT_EQ(getProperty(u, L"strFileExt"), S(L".lck"));
    EXPECT_EQ(getProperty(u, L"strPath"), S(carpeta));
    EXPECT_EQ(callMethod(u, L"strCrear"), S(carpeta + L"R000.lck"));
    EXPECT_EQ(getProperty(u, L"booAbierto"), Variant(true));
    EXPECT_EQ(getProperty(u, L"strCodigo"), S(L"000"));
    EXPECT_EQ(getProperty(u, L"strFileName"), S(L"R000.lck"));
    ObjectRef v = CreateObject(L"QM47_Toolkit.clsFicheroUnico");
    // The length comes as text and the starting code as a 32-bit number; both are converted. Code
    // 000 is held by u, so v gets 001.
    EXPECT_EQ(callMethod(v, L"strCrear", {S(dir.path()), S(L"R"), S(L"4"), S(L".lck"), Variant(int32_t{0})}),
              S(carpeta + L"R001.lck"));
    EXPECT_EQ(callMethod(u, L"booCerrar"), Variant(true));
    // Works after booCerrar too, by locking the closed file again first.
    EXPECT_EQ(callMethod(u, L"booBorrar"), Variant(true));
    EXPECT_FALSE(sys::fileExists(carpeta + L"R000.lck"));
    EXPECT_EQ(getProperty(u, L"strPrefijo"), S(L"R"));
    EXPECT_EQ(getProperty(u, L"intLongitud"), I(4));
}

// Another process holding a unique file in the folder: it writes the name it got into a pipe,
// then waits to be killed.
pid_t otroProceso(const Text& carpeta, Text& nombre) {
    int tubo[2];
    if (::pipe(tubo) != 0) return -1;
    // When fork fails, the -1 goes down the parent's path: nothing is read, the name comes back
    // empty and the caller sees the -1.
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        clsFicheroUnico u;
        const std::string n = codepage::toUtf8(u.strCrear(S(carpeta), S(L"ABC"), I(8), S(L"txt")));
        // Closing the write end tells the parent that the name is complete. _exit ends the child
        // without running destructors or the rest of the test.
        if (::write(tubo[1], n.data(), n.size()) < 0 || ::close(tubo[1]) != 0) ::_exit(1);
        // Never returns, so u is not released and the lock lasts until the process is killed.
        for (;;) ::pause();
    }
    ::close(tubo[1]);
    std::string leido;
    char buffer[512];
    // read gives 0 only when no write end is open. That is why the parent closed its own above;
    // otherwise this loop would wait forever.
    for (ssize_t r; (r = ::read(tubo[0], buffer, sizeof buffer)) > 0;)
        leido.append(buffer, static_cast<std::size_t>(r));
    ::close(tubo[0]);
    nombre = codepage::fromUtf8(leido);
    // The caller has to kill this process and wait for it.
    return hijo;
}

TEST_F(FicheroUnico, AcrossProcesses) {
    clsFicheroUnico primero;
    ASSERT_EQ(crear(primero), carpeta + L"ABC00000.txt");
    Text suyo;
    const pid_t hijo = otroProceso(dir.path(), suyo);
    ASSERT_GT(hijo, 0);
    EXPECT_EQ(suyo, carpeta + L"ABC00001.txt");  // the next code while the first is held

    clsFicheroUnico mientras;
    EXPECT_EQ(crear(mientras), carpeta + L"ABC00002.txt");
    // Frees code 2, so that it plays no part in the last search.
    mientras.booBorrar();

    ASSERT_EQ(::kill(hijo, SIGKILL), 0);
    int estado = 0;
    // Once the wait returns the child has ended and its descriptors are closed, so its lock is
    // gone before the next search begins.
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    EXPECT_TRUE(WIFSIGNALED(estado));
    EXPECT_TRUE(sys::fileExists(suyo));  // a killed holder deletes nothing, but holds nothing either
    clsFicheroUnico despues;
    // Code 0 is still held by primero; code 1 exists but is unlocked, so it is taken again.
    EXPECT_EQ(crear(despues), carpeta + L"ABC00001.txt");
}

}  // namespace
}  // namespace qm::toolkit
