// The fixed number validator.
#include <gtest/gtest.h>

#include <sstream>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "toolkit/val_num_fijo.h"

namespace qm::toolkit {
namespace {

// Puts the text, both flags, the code and the two letters on one line, so a row compares as a
// single string. Flags print as 1 or 0, and the quotes make an empty letter visible.
std::wstring resumen(const clsValNumFijo& v) {
    std::wostringstream o;
    o << v.strValor() << L" fmt=" << v.booFmtCorrecto() << L" val=" << v.booValCorrecto() << L" err=" << v.intError()
      << L" letra='" << v.strLetraControl() << L"' tipo='" << CStr(v.strTipo()) << L"'";
    return o.str();
}

TEST(ValNumFijo, FormsAndControlLetter) {
    struct Caso {
        bool completar;
        const wchar_t* texto;
        const wchar_t* esperado;
    };
    // The reported letter is computed from the digits, not copied from the text: 1234567F has the
    // right form but val=0, and letra gives 'E'. With completar set, the digits are padded to
    // seven, so A123N becomes A0000123N, while 123 is padded and still fails with 2 for lack of a
    // letter.
    const Caso casos[] = {
        {false, L"1234567E", L"1234567E fmt=1 val=1 err=0 letra='E' tipo=''"},
        {false, L"1000000K", L"1000000K fmt=1 val=1 err=0 letra='K' tipo=''"},
        {false, L"0000000C", L"0000000C fmt=1 val=1 err=0 letra='C' tipo=''"},
        {false, L" a1234567e ", L"A1234567E fmt=1 val=1 err=0 letra='E' tipo='A'"},
        {false, L"1234567F", L"1234567F fmt=1 val=0 err=0 letra='E' tipo=''"},
        {false, L"1234567", L"1234567 fmt=0 val=0 err=2 letra='' tipo=''"},
        {false, L"123456789", L"123456789 fmt=0 val=0 err=1 letra='' tipo=''"},
        {false, L"12345A7E", L"12345A7E fmt=0 val=0 err=5 letra='' tipo=''"},
        {false, L"AX234567E", L"AX234567E fmt=0 val=0 err=5 letra='' tipo=''"},
        {false, L"A", L"A fmt=0 val=0 err=2 letra='' tipo=''"},
        {true, L"123K", L"0000123K fmt=1 val=0 err=0 letra='N' tipo=''"},
        {true, L"123N", L"0000123N fmt=1 val=1 err=0 letra='N' tipo=''"},
        {true, L"A123N", L"A0000123N fmt=1 val=1 err=0 letra='N' tipo='A'"},
        {true, L"123", L"0000123 fmt=0 val=0 err=2 letra='' tipo=''"},
    };
    for (const Caso& c : casos) {
        // A fresh validator per row keeps the state of one case out of the next.
        clsValNumFijo v;
        v.booAutoFormato(c.completar);
        v.strValor(c.texto);
        EXPECT_EQ(resumen(v), c.esperado) << c.texto;
    }
}

// Emptying the text clears the flags, but strTipo still gives the 'A' of the earlier text. The
// next text that is analysed replaces it, even one that fails: B123 leaves it empty.
TEST(ValNumFijo, TypeLetterIsNotGated) {
    testing::ScopedDesktop desk;
    clsValNumFijo v;
    v.strValor(L"A1234567E");
    v.strValor(L"");
    EXPECT_EQ(resumen(v), L" fmt=0 val=0 err=0 letra='' tipo='A'");
    v.strValor(L"B123");
    EXPECT_EQ(resumen(v), L"B123 fmt=0 val=0 err=2 letra='' tipo=''");
    EXPECT_TRUE(desk->boxes().empty());
}

}  // namespace
}  // namespace qm::toolkit
