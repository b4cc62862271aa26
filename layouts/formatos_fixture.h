#pragma once
// Test support: the fixture layouts (three record types, one with a repeating table) loaded into a
// processor, with the scripted desktop and a scratch folder.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/testing.h"
#include "layouts/procesador_ficheros.h"
#include "platform/automation/convert.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"

namespace qm::layouts::prueba {

inline const Text kFormatos = QM47_TESTDATA_DIR L"/formatos.txt";
inline const Text kDatos = QM47_TESTDATA_DIR L"/datos.txt";

inline std::string leerBytes(const Text& path) {
    std::ifstream in(sys::nativePath(path), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes UTF-8 lines as a Windows-1252 file.
inline void escribir(const Text& path, const std::string& utf8Lineas) {
    sys::writeFileAtomically(path, codepage::toCp1252(codepage::fromUtf8(utf8Lineas)));
}

// The texts of a collection, joined by "|", sub-collections in brackets.
inline Text unir(const Collection& c) {
    Text r;
    for (const Variant& v : c) {
        if (!r.empty()) r += L"|";
        r += v.isObject() ? L"(" + unir(*asCollection(v)) + L")" : CStr(v);
    }
    return r;
}

// The items of a collection of texts, one a line.
inline Text lineas(const Collection& c) {
    Text r;
    for (const Variant& v : c) r += CStr(v) + L"\n";
    return r;
}

inline CollectionRef textos(std::initializer_list<const wchar_t*> items) {
    auto c = Collection::create();
    for (const wchar_t* t : items) c->add(Variant(t));
    return c;
}

class ConFormatos : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(p.booFormatos_Cargar(kFormatos));
        ASSERT_EQ(desk->boxTexts(), std::vector<Text>{});
        const std::vector<Text> l = sys::readTextLines(kDatos);
        ASSERT_EQ(l.size(), 5u);
        ini = l[0];
        dec = l[1];
        fir = l[4];
    }
    testing::ScopedDesktop desk;
    testing::ScratchDir dir;
    clsProcesadorFicheros p;
    Text ini, dec, fir;
};

}  // namespace qm::layouts::prueba
