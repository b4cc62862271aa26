// The OEM <-> ANSI conversions, the file services of the toolkit, the current folder, the computer's
// name, sleeping, starting programs and the windows of processes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "common/testing.h"
#include "platform/system/codepage.h"
#include "platform/system/file_services.h"
#include "platform/system/files.h"
#include "platform/system/oem_ansi.h"
#include "platform/system/processes.h"
#include "platform/ui/desktop.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"

namespace qm {
namespace {

// The character a Windows-1252 byte stands for.
wchar_t ansi(unsigned char b) { return codepage::fromCp1252(std::string(1, static_cast<char>(b)))[0]; }

TEST(OemAnsi, EveryCharacterOfBothCodePagesGoesAndComesBack) {
    Text latin;
    for (wchar_t c = 0x20; c < 0x7F; ++c) latin.push_back(c);
    for (wchar_t c = 0xA0; c <= 0xFF; ++c) latin.push_back(c);
    const Text oem = codepage::ansiToOem(latin);
    ASSERT_EQ(oem.size(), latin.size());
    EXPECT_EQ(codepage::oemToAnsi(oem), latin);
    EXPECT_EQ(codepage::ansiToOem(L"año Ñ"), Text(L"a") + ansi(0xA4) + L"o " + ansi(0xA5));
    EXPECT_EQ(codepage::oemToAnsi(Text{ansi(0xA4), ansi(0x82), ansi(0x90)}), L"ñéÉ");
}

TEST(OemAnsi, CharactersWithoutCounterpart) {
    // OEM line drawing, shades, the dotless i and the double low line.
    const Text oem{ansi(0xDA), ansi(0xC4), ansi(0xBF), ansi(0xB3), ansi(0xCD), ansi(0xBA),
                   ansi(0xC5), ansi(0xB0), ansi(0xDB), ansi(0xD5), ansi(0xF2)};
    EXPECT_EQ(codepage::oemToAnsi(oem), L"+-+|-|+??i_");
    // ANSI letters, quotes and signs OEM 850 lacks; what Windows-1252 itself lacks is "?" already.
    EXPECT_EQ(codepage::ansiToOem(L"€‚„…‘’“”–—ŠšŒœŽžŸ‰™☃"), L"?,\".''\"\"--SsOoZzY%??");
    EXPECT_EQ(codepage::oemToAnsi(L""), L"");
}

TEST(FileServices, AttributesAndShortNames) {
    testing::ScratchDir dir;
    sys::writeTextFile(dir.file(L"a.txt"), {L"x"});
    EXPECT_TRUE(sys::pathExists(dir.file(L"a.txt")));
    EXPECT_TRUE(sys::pathExists(dir.path()));
    EXPECT_FALSE(sys::pathExists(dir.file(L"falta")));
    EXPECT_EQ(sys::shortPathName(dir.file(L"a.txt")), dir.file(L"a.txt"));
    EXPECT_EQ(sys::shortPathName(dir.file(L"falta")), std::nullopt);
    testing::ScopedPlatform p;
    p->failCalls(FileOp::Stat, EACCES);
    EXPECT_FALSE(sys::pathExists(dir.path()));
}

TEST(FileServices, TemporaryFileNames) {
    testing::ScratchDir dir;
    auto a = sys::temporaryFileName(dir.path(), L"abcdef", 0);
    auto b = sys::temporaryFileName(dir.path() + L"/", L"abcdef", 0);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    for (const Text& name : {*a, *b}) {
        const Text file = name.substr(dir.path().size() + 1);
        EXPECT_EQ(file.substr(0, 3), L"abc") << name;
        EXPECT_EQ(file.substr(file.size() - 4), L".tmp");
        const Text number = file.substr(3, file.size() - 7);
        EXPECT_TRUE(number.size() >= 1 && number.size() <= 4) << name;
        EXPECT_EQ(number.find_first_not_of(L"0123456789ABCDEF"), Text::npos) << name;
        EXPECT_TRUE(sys::fileExists(name));  // created empty
        EXPECT_TRUE(sys::readTextLines(name).empty());
    }
    EXPECT_EQ(sys::temporaryFileName(dir.path(), L"_$$", 0x2A), dir.file(L"_$$2A.tmp"));
    EXPECT_FALSE(sys::fileExists(dir.file(L"_$$2A.tmp")));  // a number given: nothing created
    EXPECT_EQ(sys::temporaryFileName(dir.path(), L"", 0xBEEF), dir.file(L"BEEF.tmp"));
    EXPECT_EQ(sys::temporaryFileName(dir.file(L"falta"), L"abc", 0), std::nullopt);
    EXPECT_EQ(sys::temporaryFileName(dir.path(), L"../", 0), std::nullopt);  // would name another folder
    EXPECT_EQ(sys::temporaryFileName(dir.path(), L"a/b", 7), std::nullopt);

    testing::ScopedPlatform p;
    p->failCalls(FileOp::Open, EEXIST, 0, 2);  // two names taken: the third serves
    EXPECT_TRUE(sys::temporaryFileName(dir.path(), L"t", 0));
    EXPECT_EQ(p->calls(FileOp::Open), 3);
    p->failCalls(FileOp::Open, EACCES);  // no right to write: no other number is tried
    EXPECT_EQ(sys::temporaryFileName(dir.path(), L"t", 0), std::nullopt);
    EXPECT_EQ(p->calls(FileOp::Open), 4);
}

TEST(FileServices, EmptyingAndRemoving) {
    testing::ScratchDir dir;
    const Text f = dir.file(L"f.txt");
    sys::writeTextFile(f, {L"contenido"});
    EXPECT_EQ(sys::emptyFile(f), 0);
    EXPECT_TRUE(sys::readTextLines(f).empty());
    EXPECT_EQ(sys::removeFile(f), 0);
    EXPECT_FALSE(sys::pathExists(f));
    EXPECT_EQ(sys::removeFile(f), ENOENT);
    EXPECT_EQ(sys::emptyFile(dir.file(L"no/f.txt")), ENOENT);
}

TEST(FileServices, ANameHoldingNulIsRefused) {
    testing::ScratchDir dir;
    const Text cut = dir.file(L"f.txt");
    sys::writeTextFile(cut, {L"contenido"});
    const Text bad = cut + Text(1, L'\0') + L"x";
    EXPECT_FALSE(sys::pathExists(bad));
    EXPECT_EQ(sys::shortPathName(bad), std::nullopt);
    EXPECT_EQ(sys::emptyFile(bad), EINVAL);
    EXPECT_EQ(sys::removeFile(bad), EINVAL);
    std::unique_ptr<File> f;
    EXPECT_EQ(sys::openExclusive(bad, f), EINVAL);
    for (uint16_t unique : {0, 7})
        EXPECT_EQ(sys::temporaryFileName(dir.path() + Text(1, L'\0') + L"/x", L"tmp", unique), std::nullopt);
    EXPECT_EQ(sys::readTextLines(cut), std::vector<Text>{L"contenido"});
}

// Two processes take, check and give back the same name many times: holding is exclusive even
// while the other deletes the file it held, so each holder finds its own mark at the name.
TEST(FileServices, AnExclusiveHolderHoldsTheFileItsNameLeadsTo) {
    testing::ScratchDir dir;
    const Text path = dir.file(L"reservado.txt");
    const std::string native = sys::nativePath(path);
    auto trabajar = [&](char marca) {
        int errores = 0;
        for (int i = 0; i < 2000; ++i) {
            std::unique_ptr<File> f;
            if (sys::openExclusive(path, f) != 0) continue;
            std::size_t written = 0;
            f->write(&marca, 1, written);
            // Read through the name, past the platform's locks.
            char leida = 0;
            int fd = ::open(native.c_str(), O_RDONLY);
            if (fd < 0 || ::read(fd, &leida, 1) != 1 || leida != marca) ++errores;
            if (fd >= 0) ::close(fd);
            sys::removeFile(path);  // deleted while still held, as the unique file does
            f->close();
        }
        return errores;
    };
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) ::_exit(trabajar('h') == 0 ? 0 : 1);
    EXPECT_EQ(trabajar('p'), 0);
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
}

TEST(Processes, ComputerNameAndSleeping) {
    const auto real = sys::computerName();
    ASSERT_TRUE(real);
    EXPECT_FALSE(real->empty());
    testing::ScopedPlatform p;
    p->setComputerName(Text(L"PUESTO-7"));
    EXPECT_EQ(sys::computerName(), Text(L"PUESTO-7"));
    p->setComputerName(std::nullopt, EIO);
    EXPECT_EQ(sys::computerName(), std::nullopt);

    std::vector<uint32_t> dormido;
    p->setSleep([&](uint32_t ms) { dormido.push_back(ms); });
    for (int32_t ms : {250, 0, -1, -2147483647 - 1}) sys::sleepMilliseconds(ms);  // never "forever"
    EXPECT_EQ(dormido, std::vector<uint32_t>{250});
    p->setSleep(nullptr);
    const auto antes = std::chrono::steady_clock::now();
    sys::sleepMilliseconds(20);
    EXPECT_GE(std::chrono::steady_clock::now() - antes, std::chrono::milliseconds(20));
}

TEST(Processes, ACommandLineSplitAsTheOriginalPlatformSplitsIt) {
    using V = std::vector<Text>;
    const std::vector<std::pair<const wchar_t*, V>> casos = {
        {L"", V{}},
        {L"  \t ", V{}},
        {L"imprimir", V{L"imprimir"}},
        {L"  imprimir  /a  b ", V{L"imprimir", L"/a", L"b"}},
        {L"\"/opt/mis programas/imprimir\" uno", V{L"/opt/mis programas/imprimir", L"uno"}},
        {L"a\\b\\c \"d e\" f\\\\\"g h\"", V{L"a\\b\\c", L"d e", L"f\\g h"}},  // 2n backslashes: n, quote opens
        {L"p a\\\"b c\\\\\\\"d", V{L"p", L"a\"b", L"c\\\"d"}},                // 2n + 1: n and a literal quote
        {L"p \"a \"\"b\"\" c\" \"\"", V{L"p", L"a \"b\" c", L""}},            // "" inside quotes; an empty argument
        {L"p ab\"c d\"e", V{L"p", L"abc de"}},                                // quotes inside a word
        {L"p \"sin cierre", V{L"p", L"sin cierre"}},
        {L"c:\\dir\\prog.exe x", V{L"c:\\dir\\prog.exe", L"x"}},  // the program keeps its backslashes
        {L"; rm -rf / && echo $HOME", V{L";", L"rm", L"-rf", L"/", L"&&", L"echo", L"$HOME"}},
    };
    for (const auto& [linea, esperado] : casos) EXPECT_EQ(sys::splitCommandLine(linea), esperado) << linea;
}

TEST(Processes, AProgramStartedDirectlyAndWaitedFor) {
    testing::ScratchDir dir;
    const Text marca = dir.file(L"hecho $HOME;.txt");
    // Started without a shell: the shell here is only the program the command line names, and the
    // name with "$" and ";" reaches it as one argument.
    const int32_t pid = sys::startProgram(L"sh -c \"sleep 0.2; touch \\\"$0\\\"\" \"" + marca + L"\"");
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(sys::waitForProcess(pid));
    EXPECT_TRUE(sys::fileExists(marca));     // it had ended when the wait returned
    EXPECT_FALSE(sys::waitForProcess(pid));  // ended and reaped: nothing to wait for
    EXPECT_EQ(testing::errorOf([] { sys::startProgram(L"qm47-no-existe-este-programa --x"); }), 53);
    EXPECT_EQ(testing::errorOf([&] { sys::startProgram(L"\"" + dir.path() + L"\""); }), 70);  // a folder
    EXPECT_EQ(testing::errorOf([] { sys::startProgram(L"   "); }), 5);

    // A child nobody waits for is reaped when it ends: no zombie is left behind.
    const int32_t suelto = sys::startProgram(L"true");
    ASSERT_GT(suelto, 0);
    for (int i = 0; i < 500 && ::kill(suelto, 0) == 0; ++i) sys::sleepMilliseconds(10);
    EXPECT_NE(::kill(suelto, 0), 0);
}

TEST(Processes, StartsAndWaitsGoThroughThePlatform) {
    testing::ScopedPlatform p;
    std::vector<std::vector<Text>> iniciados;
    std::vector<int32_t> esperados;
    p->setProcessStarter([&](const std::vector<Text>& args, int32_t& pid) {
        iniciados.push_back(args);
        pid = 4711;
        return 0;
    });
    p->setProcessWaiter([&](int32_t pid) {
        esperados.push_back(pid);
        return ESRCH;
    });
    EXPECT_EQ(sys::startProgram(L"imprimir \"modelo 100\""), 4711);
    EXPECT_EQ(iniciados, (std::vector<std::vector<Text>>{{L"imprimir", L"modelo 100"}}));
    EXPECT_FALSE(sys::waitForProcess(4711));
    EXPECT_EQ(esperados, std::vector<int32_t>{4711});

    const Text real = sys::currentDirectory();
    EXPECT_FALSE(real.empty());
    p->setCurrentFolder(Text(L"/srv/qm47"));
    EXPECT_EQ(sys::currentDirectory(), L"/srv/qm47");
    p->setCurrentFolder(std::nullopt, ENOENT);
    EXPECT_EQ(testing::errorOf([] { sys::currentDirectory(); }), 76);
}

// A desktop that also sees the windows of other processes, in front of this one's.
class EscritorioCompartido : public ui::ScriptedDesktop {
public:
    std::vector<ui::TopLevelWindow> ajenas;
    std::vector<ui::TopLevelWindow> topLevelWindows() const override {
        auto v = ajenas;
        for (const auto& w : ScriptedDesktop::topLevelWindows()) v.push_back(w);
        return v;
    }
};

TEST(Processes, TheMainWindowOfAProcessAmongTheWindowsShown) {
    testing::ScopedPlatform p;
    const auto yo = static_cast<int32_t>(::getpid());
    EXPECT_EQ(sys::mainWindowOf(yo), 0);
    auto principal = ui::createForm<ui::Form>(ui::FormDecl(L"Principal"));
    auto dialogo = ui::createForm<ui::Form>(ui::FormDecl(L"Dialogo"));
    auto otra = ui::createForm<ui::Form>(ui::FormDecl(L"Otra"));
    principal->Load();
    EXPECT_EQ(sys::mainWindowOf(yo), 0);  // loaded, never shown
    principal->Show();
    const int32_t hPrincipal = p.desktop().windowHandle(principal.get());
    EXPECT_NE(hPrincipal, 0);
    EXPECT_EQ(sys::mainWindowOf(yo), hPrincipal);
    dialogo->Show(0, Variant(principal));  // in front, but owned
    EXPECT_EQ(sys::mainWindowOf(yo), hPrincipal);
    otra->Show();
    const int32_t hOtra = p.desktop().windowHandle(otra.get());
    EXPECT_EQ(sys::mainWindowOf(yo), hOtra);  // the front one
    principal->Show();                        // to the front again, with the same handle
    EXPECT_EQ(sys::mainWindowOf(yo), hPrincipal);
    principal->Unload();
    EXPECT_EQ(p.desktop().windowHandle(principal.get()), 0);
    EXPECT_EQ(sys::mainWindowOf(yo), hOtra);
    EXPECT_EQ(sys::mainWindowOf(yo + 1), 0);
    ui::unloadAllForms();
    EXPECT_EQ(sys::mainWindowOf(yo), 0);

    auto compartido = std::make_shared<EscritorioCompartido>();
    compartido->ajenas = {{77, 0, 4242}, {78, 77, 4243}, {79, 0, 4243}};
    p->setDesktop(compartido);
    EXPECT_EQ(sys::mainWindowOf(4242), 77);
    EXPECT_EQ(sys::mainWindowOf(4243), 79);
    EXPECT_EQ(sys::mainWindowOf(yo), 0);
}

}  // namespace
}  // namespace qm
