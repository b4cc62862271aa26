/*
 * Tests path joining, directory tokens, file existence, the two INI families and the starting of
 * programs. A test opens a ScopedPlatform, which supplies the environment, the current folder,
 * failing file calls and the process starter and waiter; files go to scratch folders. The calls
 * are then made as a caller would make them, and their results compared. Every test also looks at
 * the desktop's list of message boxes, because reporting nothing, or exactly one box, is part of
 * what these procedures promise.
 */
#include "outputs/ini_rutas.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <tuple>
#include <vector>

#include "common/testing.h"
#include "platform/system/files.h"
#include "platform/system/ini.h"

namespace qm::outputs {
namespace {

using testing::ScopedPlatform;
using testing::ScratchDir;

TEST(RutasTest, AFolderAndAFileNameJoined) {
    ScopedPlatform p;
    // A row holds the folder, the file name and the path expected from joining them, in that
    // order.
    const std::vector<std::tuple<const wchar_t*, const wchar_t*, const wchar_t*>> casos = {
        {L"", L"  QZR.INI ", L"QZR.INI"},           // no folder: the name alone
        {L"/etc/qm", L"", L"/etc/qm/"},             // no name: the folder and its separator
        {L"/etc/qm/", L"a.ini", L"/etc/qm/a.ini"},  // no second separator
        {L"  /etc/qm ", L" a.ini  ", L"/etc/qm/a.ini"},
        {L"/etc/qm", L"/a.ini", L"/etc/qm/a.ini"},    // one leading separator dropped
        {L"/etc/qm", L"/  a.ini", L"/etc/qm/a.ini"},  // with the blanks after it
        {L"/etc/qm", L"//a.ini", L"/etc/qm//a.ini"},  // a second one stays
    };
    for (const auto& [carpeta, fichero, ruta] : casos) EXPECT_EQ(strComponerRuta(carpeta, fichero), ruta) << carpeta;
    EXPECT_TRUE(p.desktop().boxes().empty());
}

TEST(RutasTest, ThePathOfAnIniFileByItsDirectoryToken) {
    ScopedPlatform p;
    ScratchDir windows;
    // The variable moves the Windows folder to a scratch folder, so the token below resolves to a
    // place the test owns.
    p->setEnvironment("QM47_WINDOWS_DIR", windows.path());
    p->setCurrentFolder(Text(L"/srv/trabajo"));
    EXPECT_EQ(strObtenerDirectorioWindows(), windows.path());
    // The token is recognised in lower case and with blanks around it, and the file name is
    // trimmed as well.
    EXPECT_EQ(strRutaFicheroIni(L"  ($windir) ", L" QZR.INI "), windows.path() + L"/QZR.INI");
    // An empty token takes the current folder set above, and the join adds the separator.
    EXPECT_EQ(strRutaFicheroIni(L"", L"QZR.INI"), L"/srv/trabajo/QZR.INI");
    EXPECT_EQ(strRutaFicheroIni(L"/opt/qm/", L"QZR.INI"), L"/opt/qm/QZR.INI");
    // A folder written with blanks after it still gets its separator after the name.
    EXPECT_EQ(strRutaFicheroIni(L"/opt/qm  ", L"QZR.INI"), L"/opt/qm/QZR.INI");
    // No current folder to be had: what the other steps give.
    p->setCurrentFolder(std::nullopt, ENOENT);
    // With ENOENT for the current folder the folder part stays empty, and joining an empty folder
    // gives the file name alone.
    EXPECT_EQ(strRutaFicheroIni(L"", L"QZR.INI"), L"QZR.INI");
    EXPECT_TRUE(p.desktop().boxes().empty());

    Text buffer = L"abcdef";
    // The counts cover a plain cut, zero, a negative one and one longer than the six characters
    // there are, which gives the whole buffer.
    for (auto [n, esperado] : {std::pair{3, L"abc"}, std::pair{0, L""}, std::pair{-2, L""}, std::pair{99, L"abcdef"}}) {
        // The length goes in by non-const reference, so it needs a variable of its own; the check
        // after the call proves that it comes back unchanged.
        int32_t longitud = n;
        EXPECT_EQ(strRecortarBuffer(buffer, longitud), esperado);
        EXPECT_EQ(longitud, n);
    }
}

TEST(RutasTest, WhetherAFileExists) {
    ScopedPlatform p;
    ScratchDir dir;
    sys::writeTextFile(dir.file(L"hay.txt"), {L"x"});
    // The path is trimmed before the look-up, so the blanks on both sides do no harm.
    EXPECT_TRUE(booExisteFichero(L"  " + dir.file(L"hay.txt") + L" "));
    EXPECT_FALSE(booExisteFichero(dir.file(L"no.txt")));
    EXPECT_FALSE(booExisteFichero(dir.path()));  // a folder is no file
    EXPECT_FALSE(booExisteFichero(L""));
    EXPECT_FALSE(booExisteFichero(L"   "));
    // The file is still there, but its length cannot be read, and that counts as not existing.
    p->failCalls(FileOp::Stat, EACCES);
    EXPECT_FALSE(booExisteFichero(dir.file(L"hay.txt")));
    EXPECT_TRUE(p.desktop().boxes().empty());
}

TEST(IniTest, ThePrintOptionsFamilyKeepsWhatItReadsAsStored) {
    ScopedPlatform p;
    ScratchDir windows;
    p->setEnvironment("QM47_WINDOWS_DIR", windows.path());
    EscribirValorIni(kDirectorioWindows, L"QZR.INI", L"OPCIONES IMPRESION", L"Localidad", L"  BILBAO  ");
    // Section and key are found in another case than they were written in, and the blanks inside
    // the value survive.
    EXPECT_EQ(strLeerValorIni(L"($WINDIR)", L"QZR.INI", L"opciones impresion", L"LOCALIDAD", L"x"), L"  BILBAO  ");
    EXPECT_EQ(strLeerValorIni(L"($WINDIR)", L"QZR.INI", L"OPCIONES IMPRESION", L"Interesado", L"1"), L"1");
    EXPECT_EQ(strLeerValorIni(L"($WINDIR)", L"NOHAY.INI", L"S", L"K", L" por defecto "), L" por defecto ");
    // Of the 1500 characters written, the read gives back the first 1023, this family's limit.
    EscribirValorIni(L"($WINDIR)", L"QZR.INI", L"S", L"Largo", Text(1500, L'x'));
    EXPECT_EQ(strLeerValorIni(L"($WINDIR)", L"QZR.INI", L"S", L"Largo", L""), Text(1023, L'x'));
    // Confirms that the token led the write into the Windows folder and not into the current one.
    EXPECT_TRUE(sys::fileExists(sys::windowsDirectory() + L"/QZR.INI"));
    EXPECT_TRUE(p.desktop().boxes().empty());
}

TEST(IniTest, ThePersonalFamilyTrimsWhatItReads) {
    ScopedPlatform p;
    ScratchDir dir;
    const Text ini = dir.file(L"QM47_Outputs.INI");
    EscribirIni(ini, L"grdPresentacion", L"COLWIDTH 1", L"  1200 ");
    // The same blanks that the other family keeps are removed here, and names again match in any
    // case.
    EXPECT_EQ(strLeerIni(ini, L"GRDPRESENTACION", L"colwidth 1", L"0"), L"1200");
    // The key is missing, so the default is returned, and it is trimmed like a stored value.
    EXPECT_EQ(strLeerIni(ini, L"grdPresentacion", L"COLWIDTH 2", L"  960  "), L"960");
    EXPECT_EQ(strLeerIni(ini, L"grdPresentacion", L"COLWIDTH 2", L""), L"");
    // Room for 255 characters: a longer value comes back cut, then trimmed.
    EscribirIni(ini, L"S", L"Largo", L" " + Text(299, L'y'));
    // The value has 300 characters: one blank and 299 letters. The first 255 are the blank and 254
    // letters, and trimming leaves 254. Trimming before the cut would give 255.
    EXPECT_EQ(strLeerIni(ini, L"S", L"Largo", L""), Text(254, L'y'));
    // A write the platform refuses (no such folder) is not reported.
    EscribirIni(dir.file(L"falta/QM47_Outputs.INI"), L"S", L"K", L"V");
    // The missing folder is not created by the write, and no box appears either.
    EXPECT_FALSE(sys::fileExists(dir.file(L"falta/QM47_Outputs.INI")));
    EXPECT_TRUE(p.desktop().boxes().empty());
}

TEST(ProcesoTest, ABlankCommandStartsNothing) {
    ScopedPlatform p;
    int iniciados = 0;
    // The starter counts its calls and reports success, so a start made by mistake would show in
    // the count.
    p->setProcessStarter([&](const std::vector<Text>&, int32_t& pid) {
        ++iniciados;
        pid = 1;
        return 0;
    });
    // A blank command gives True even when a wait is asked for, since there is no process to wait
    // for.
    EXPECT_TRUE(booLanzarProceso(L"   ", true));
    EXPECT_TRUE(booLanzarProceso(L"", false));
    EXPECT_EQ(iniciados, 0);
    EXPECT_TRUE(p.desktop().boxes().empty());
}

TEST(ProcesoTest, WaitingOrNotForTheProgramStarted) {
    ScopedPlatform p;
    std::vector<std::vector<Text>> iniciados;
    std::vector<int32_t> esperas;
    // The waiter captures this by reference, so the test can change its answer between two calls.
    int respuestaEspera = 0;
    // A result of 0 together with a process number other than 0 is how a starter says the program
    // runs.
    p->setProcessStarter([&](const std::vector<Text>& args, int32_t& pid) {
        iniciados.push_back(args);
        pid = 321;
        return 0;
    });
    p->setProcessWaiter([&](int32_t pid) {
        esperas.push_back(pid);
        return respuestaEspera;
    });
    EXPECT_TRUE(booLanzarProceso(L"  imprimir \"modelo 100.pdf\" /copias 2 ", true));
    // Quotes keep "modelo 100.pdf" together as one argument and are themselves removed; the outer
    // blanks add no empty arguments.
    EXPECT_EQ(iniciados.back(), (std::vector<Text>{L"imprimir", L"modelo 100.pdf", L"/copias", L"2"}));
    // The wait is made on the number that the starter handed back.
    EXPECT_EQ(esperas, std::vector<int32_t>{321});
    EXPECT_TRUE(booLanzarProceso(L"imprimir", false));
    EXPECT_EQ(esperas.size(), 1u);  // no wait asked for
    respuestaEspera = ESRCH;        // it had already ended: no wait and no failure
    EXPECT_TRUE(booLanzarProceso(L"imprimir", true));
    EXPECT_TRUE(p.desktop().boxes().empty());
}

TEST(ProcesoTest, AProgramThatCannotBeStartedIsReported) {
    ScopedPlatform p;
    // No starter is set here, so the platform itself looks for the program and fails.
    EXPECT_FALSE(booLanzarProceso(L"qm47-programa-que-no-existe /x", true));
    ASSERT_EQ(p.desktop().boxes().size(), 1u);
    EXPECT_EQ(p.desktop().lastBox().title, Text(L"booLanzarProceso"));
    EXPECT_EQ(p.desktop().lastBox().prompt, L"No se ha encontrado el archivo");
    EXPECT_EQ(p.desktop().lastBox().icon(), ui::mb::Information);
    // A platform that starts nothing and says nothing is a failure too.
    p.desktop().clear();
    // The result says success but the process number is 0: the call answers False, and with no
    // error to explain there is no box.
    p->setProcessStarter([](const std::vector<Text>&, int32_t& pid) {
        pid = 0;
        return 0;
    });
    EXPECT_FALSE(booLanzarProceso(L"imprimir", true));
    EXPECT_TRUE(p.desktop().boxes().empty());
}

TEST(ProcesoTest, TheWaitLastsUntilTheProgramHasEnded) {
    ScopedPlatform p;
    ScratchDir dir;
    const Text hecho = dir.file(L"hecho");
    // A real shell sleeps 0.3 seconds and then creates the file whose path it gets as $0. Had the
    // call returned without waiting, the file would not exist yet at the next check. The escaped
    // quotes reach the shell as part of its script and keep a path with blanks whole.
    EXPECT_TRUE(booLanzarProceso(L"sh -c \"sleep 0.3; touch \\\"$0\\\"\" \"" + hecho + L"\"", true));
    EXPECT_TRUE(sys::fileExists(hecho));
    EXPECT_TRUE(p.desktop().boxes().empty());
}

}  // namespace
}  // namespace qm::outputs
