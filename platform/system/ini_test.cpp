// The private-profile engine: reading values and entry names, and writing, on files as people
// and other programs leave them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/testing.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/system/ini.h"

namespace qm {
namespace {

void escribirBytes(const Text& path, const std::string& bytes) {
    std::ofstream(sys::nativePath(path), std::ios::binary) << bytes;
}

std::string leerBytes(const Text& path) {
    std::ifstream in(sys::nativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Text leer(const Text& file, const Text& section, const Text& key, const Text& def = L"<def>", int32_t size = 255) {
    Text v;
    const int32_t n = sys::iniReadString(file, section, key, def, size, v);
    EXPECT_EQ(n, static_cast<int32_t>(v.size()));
    return v;
}

std::vector<Text> claves(const Text& file, const Text& section, int32_t size = 4096) {
    Text names;
    sys::iniReadKeyNames(file, section, size, names);
    std::vector<Text> r;
    std::size_t start = 0;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == L'\0') {
            r.push_back(names.substr(start, i - start));
            start = i + 1;
        }
    if (start < names.size()) r.push_back(names.substr(start) + L"<cut>");
    return r;
}

class Ini : public ::testing::Test {
protected:
    testing::ScratchDir dir;
    Text file = dir.file(L"prueba.ini");
};

TEST_F(Ini, ReadsFilesAsTheyAreWritten) {
    // Blanks around "=", an empty value, a value kept with its blanks, a comment, a line
    // without "=", LF and CR line ends, accented text, and a last section without a final line end.
    escribirBytes(file,
                  "; comentario\r\n"
                  "suelta=fuera de toda seccion\r\n"
                  "[Opciones Impresion]\r\n"
                  "  Localidad  =  Bilbao \r\n"
                  "Vacia=\r\n"
                  "sin igual\n"
                  ";Comentada=1\r"
                  "A\xF1o=\xF1o\xE9\r\n"
                  "[ Ultima ]\r\n"
                  "clave=fin");
    struct Caso {
        const wchar_t *section, *key, *expected;
    };
    const Caso casos[] = {
        {L"Opciones Impresion", L"Localidad", L"  Bilbao "},    // the value as it stands
        {L"OPCIONES IMPRESION", L" localidad ", L"  Bilbao "},  // names without regard to case or blanks
        {L"Opciones Impresion", L"Vacia", L""},                 // "key=" is "", not the default
        {L"Opciones Impresion", L"sin igual", L"<def>"},        // no entry
        {L"Opciones Impresion", L"Comentada", L"<def>"},
        {L"Opciones Impresion", L"AÑO", L"ñoé"},
        {L"Opciones Impresion", L"clave", L"<def>"},  // in another section
        {L"ultima", L"CLAVE", L"fin"},                // the last line has no line end
        {L"Opciones Impresion", L"falta", L"<def>"},
        {L"Falta", L"Localidad", L"<def>"},
        {L"", L"suelta", L"<def>"},  // lines before the first section belong to none
    };
    for (const auto& c : casos) EXPECT_EQ(leer(file, c.section, c.key), c.expected) << c.section << L"/" << c.key;
    EXPECT_EQ(leer(dir.file(L"falta.ini"), L"Opciones Impresion", L"Localidad", L"por defecto"), L"por defecto");
    EXPECT_EQ(claves(file, L"opciones impresion"), (std::vector<Text>{L"Localidad", L"Vacia", L"Año"}));
    EXPECT_TRUE(claves(file, L"Falta").empty());
    EXPECT_TRUE(claves(dir.file(L"falta.ini"), L"Ultima").empty());
}

TEST_F(Ini, OnlyTheFirstOfRepeatedSectionsAndKeysCounts) {
    escribirBytes(file, "[A]\r\nx=1\r\nx=2\r\n[B]\r\ny=3\r\n[a]\r\nx=4\r\nz=5\r\n");
    EXPECT_EQ(leer(file, L"A", L"x"), L"1");
    EXPECT_EQ(leer(file, L"A", L"z"), L"<def>");
    EXPECT_EQ(claves(file, L"a"), std::vector<Text>{L"x"});
    ASSERT_TRUE(sys::iniWriteString(file, L"a", L"z", L"6"));
    ASSERT_TRUE(sys::iniWriteString(file, L"A", L"X", L"7"));
    EXPECT_EQ(leerBytes(file), "[A]\r\nx=7\r\nx=2\r\nz=6\r\n[B]\r\ny=3\r\n[a]\r\nx=4\r\nz=5\r\n");
}

TEST_F(Ini, ValuesAndDefaultsAreCutToTheBuffer) {
    const Text largo(300, L'v');
    ASSERT_TRUE(sys::iniWriteString(file, L"S", L"largo", largo));
    EXPECT_EQ(leer(file, L"S", L"largo", L"", 1024), largo);
    EXPECT_EQ(leer(file, L"S", L"largo", L"", 255), Text(254, L'v'));
    EXPECT_EQ(leer(file, L"S", L"falta", largo, 256), Text(255, L'v'));
    EXPECT_EQ(leer(file, L"S", L"largo", L"", 1), L"");
    EXPECT_EQ(leer(file, L"S", L"largo", L"", 0), L"");
    EXPECT_EQ(leer(file, L"S", L"falta", L"  dado  "), L"  dado  ");  // the default as given

    // Entry names: each followed by NUL within the buffer; cut, the list ends at size - 2.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(sys::iniWriteString(file, L"N", L"nombre" + std::to_wstring(i), L"1"));
    Text names;
    EXPECT_EQ(sys::iniReadKeyNames(file, L"N", 4096, names), 24);
    EXPECT_EQ(claves(file, L"N", 22), (std::vector<Text>{L"nombre0", L"nombre1", L"nomb<cut>"}));
    EXPECT_EQ(sys::iniReadKeyNames(file, L"N", 22, names), 20);
    EXPECT_EQ(sys::iniReadKeyNames(file, L"N", 1, names), 0);
}

TEST_F(Ini, WritingCreatesFileAndSectionAsWindows1252WithCrLf) {
    ASSERT_TRUE(sys::iniWriteString(file, L"Opciones", L"Localidad", L"Donostia-San Sebastián"));
    ASSERT_TRUE(sys::iniWriteString(file, L"Opciones", L"Vacía", L""));
    ASSERT_TRUE(sys::iniWriteString(file, L"OPCIONES", L"localidad", L" Bilbao "));  // replaced in place
    ASSERT_TRUE(sys::iniWriteString(file, L"Otra", L"€", L"☃"));  // what Windows-1252 cannot hold is "?"
    EXPECT_EQ(leerBytes(file),
              "[Opciones]\r\nLocalidad= Bilbao \r\nVac\xED"
              "a=\r\n[Otra]\r\n\x80=?\r\n");
    EXPECT_EQ(leer(file, L"opciones", L"LOCALIDAD"), L" Bilbao ");
    EXPECT_EQ(leer(file, L"opciones", L"vacía"), L"");
    EXPECT_EQ(leer(file, L"otra", L"€"), L"?");

    // A new entry goes after the section's last entry, before what follows it.
    escribirBytes(file, "[A]\nuno=1\n\n; notas\n[B]\nx=1");
    ASSERT_TRUE(sys::iniWriteString(file, L"a", L"dos", L"2"));
    EXPECT_EQ(leerBytes(file), "[A]\r\nuno=1\r\ndos=2\r\n\r\n; notas\r\n[B]\r\nx=1\r\n");
}

TEST_F(Ini, WritersOneAfterAnotherLoseNothingAndNothingIsCached) {
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(sys::iniWriteString(file, L"S" + std::to_wstring(i % 3), L"k" + std::to_wstring(i), L"v"));
        EXPECT_EQ(leer(file, L"s" + std::to_wstring(i % 3), L"K" + std::to_wstring(i)), L"v");
    }
    for (int i = 0; i < 20; ++i) EXPECT_EQ(leer(file, L"S" + std::to_wstring(i % 3), L"k" + std::to_wstring(i)), L"v");
    escribirBytes(file, "[S0]\r\nk0=cambiado fuera\r\n");
    EXPECT_EQ(leer(file, L"S0", L"k0"), L"cambiado fuera");
}

TEST_F(Ini, RefusedWritesChangeNothing) {
    ASSERT_TRUE(sys::iniWriteString(file, L"S", L"k", L"v"));
    const std::string antes = leerBytes(file);
    // Texts that would not stay one entry of the section.
    struct Caso {
        const wchar_t *section, *key, *value;
    };
    const Caso casos[] = {
        {L"S", L"k", L"v\r\n[Otra]\r\nx=1"},
        {L"S\nT", L"k", L"v"},
        {L"S", L"a=b", L"v"},
        {L"S", L"[T]", L"v"},
        {L"S", L";k", L"v"},
        {L"S]x", L"k", L"v"},
    };
    for (const auto& c : casos) EXPECT_FALSE(sys::iniWriteString(file, c.section, c.key, c.value)) << c.key;
    EXPECT_FALSE(sys::iniWriteString(file, L"S", L"k", Text(L"v\0x", 3)));
    EXPECT_EQ(leerBytes(file), antes);

    // No folder is made; a folder or a read-only file is not written; nor is a file that cannot be read.
    EXPECT_FALSE(sys::iniWriteString(dir.file(L"no/hay.ini"), L"S", L"k", L"v"));
    EXPECT_FALSE(sys::directoryExists(dir.file(L"no")));
    EXPECT_FALSE(sys::iniWriteString(dir.path(), L"S", L"k", L"v"));
    ::chmod(sys::nativePath(file).c_str(), 0444);
    EXPECT_FALSE(sys::iniWriteString(file, L"S", L"k", L"otro"));
    ::chmod(sys::nativePath(file).c_str(), 0644);
    {
        testing::ScopedPlatform p;
        p->failCalls(FileOp::Read, EIO);
        EXPECT_FALSE(sys::iniWriteString(file, L"S", L"k", L"otro"));
        EXPECT_EQ(leer(file, L"S", L"k"), L"<def>");  // an unreadable file reads as missing
    }
    EXPECT_EQ(leerBytes(file), antes);
}

TEST_F(Ini, TheFileIsReplacedWholeThroughARename) {
    ASSERT_TRUE(sys::iniWriteString(file, L"S", L"k", L"v"));
    testing::ScopedPlatform p;
    ASSERT_TRUE(sys::iniWriteString(file, L"S", L"k2", L"v2"));
    EXPECT_EQ(p->calls(FileOp::Rename), 1);
    p->failCalls(FileOp::Rename, EIO);
    EXPECT_FALSE(sys::iniWriteString(file, L"S", L"k3", L"v3"));
    p->clearFaults();
    p->failWritesAfter(4, ENOSPC);
    EXPECT_FALSE(sys::iniWriteString(file, L"S", L"k3", L"v3"));
    EXPECT_EQ(leerBytes(file), "[S]\r\nk=v\r\nk2=v2\r\n");
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(sys::nativePath(dir.path()), ec))
        EXPECT_EQ(e.path().filename(), "prueba.ini");  // no temporary file left behind
}

}  // namespace
}  // namespace qm
