// The bank account validator.
#include <gtest/gtest.h>

#include "toolkit/val_banco.h"

namespace qm::toolkit {
namespace {

// A new object already has zeros at the full widths of 4, 4, 2 and 10, so its shape alone would
// pass. It must still be refused, because bank and account are zero.
TEST(ValBanco, NewObject) {
    clsValBanco b;
    EXPECT_EQ(b.strEntidad(), L"0000");
    EXPECT_EQ(b.strSucursal(), L"0000");
    EXPECT_EQ(b.strDC(), L"00");
    EXPECT_EQ(b.strCuenta(), L"0000000000");
    EXPECT_FALSE(b.booValidar());
}

// Pairs a given value with the text the bank part must hold afterwards. "000012" loses its zeros
// beyond the width while "12345" keeps its fifth digit, so a number that is too long is not cut
// down to one that could pass.
TEST(ValBanco, Storing) {
    struct Caso {
        Variant dado;
        const wchar_t* guardado;
    };
    const Caso casos[] = {
        {Variant(L"12"), L"0012"},     {Variant(L"0012"), L"0012"},   {Variant(L" 7 "), L"0007"},
        {Variant(L"000012"), L"0012"}, {Variant(L"12345"), L"12345"}, {Variant(int32_t{49}), L"0049"},
        {Variant(L"12a"), L"12a"},     {Variant(L"-12"), L"-12"},     {Variant(L""), L""},
        {Variant(L"0"), L"0000"},
    };
    for (const Caso& c : casos) {
        clsValBanco b;
        b.strEntidad(c.dado);
        EXPECT_EQ(b.strEntidad(), c.guardado);
    }
    clsValBanco b;
    // A bank other than the initial 0000 goes in first, so that keeping the part can be told apart
    // from resetting it.
    b.strEntidad(Variant(L"12"));
    b.strEntidad(Variant::null());  // cannot be read as text: the part stays
    EXPECT_EQ(b.strEntidad(), L"0012");
}

// The parts go in through the setters, so a row tests filling and checking together: "6" becomes
// "06" and passes, "060" becomes "60" and fails. In 1234-5678-06 the 0 answers for bank and
// branch, the 6 for the account.
TEST(ValBanco, CheckDigits) {
    struct Caso {
        const wchar_t *entidad, *sucursal, *dc, *cuenta;
        bool valida;
    };
    const Caso casos[] = {
        {L"1234", L"5678", L"06", L"1234567890", true},
        {L"1234", L"5678", L"6", L"1234567890", true},
        {L"1234", L"5678", L"16", L"1234567890", false},  // first check digit wrong
        {L"1234", L"5678", L"05", L"1234567890", false},  // second check digit wrong
        {L"1234", L"5678", L"60", L"1234567890", false},
        {L"5", L"1", L"11", L"2", true},  // both remainders 1
        {L"2100", L"0418", L"44", L"4502000051", true},
        {L"0049", L"1500", L"01", L"0521234567", true},
        {L"1234", L"5678", L"06", L"0", false},        // account of zeros
        {L"0", L"5678", L"06", L"1234567890", false},  // bank of zeros
        {L"1234", L"5678", L"06", L"", false},
        // Over-long parts fail, even when their first digits would pass.
        {L"12340", L"5678", L"06", L"1234567890", false},
        {L"1234", L"56789", L"06", L"1234567890", false},
        {L"1234", L"5678", L"06", L"12345678901", false},
        {L"1234", L"5678", L"006", L"1234567890", true},  // leading zeros beyond the width are dropped
        {L"1234", L"5678", L"060", L"1234567890", false},
        {L"12a4", L"5678", L"06", L"1234567890", false},
        {L"1234", L"5678", L"06", L"123456789x", false},
    };
    for (const Caso& c : casos) {
        clsValBanco b;
        b.strEntidad(Variant(c.entidad));
        b.strSucursal(Variant(c.sucursal));
        b.strDC(Variant(c.dc));
        b.strCuenta(Variant(c.cuenta));
        EXPECT_EQ(b.booValidar(), c.valida) << c.entidad << L"-" << c.sucursal << L"-" << c.dc << L"-" << c.cuenta;
    }
    EXPECT_EQ(digitosControlCuenta(L"1234", L"5678", L"1234567890"), L"06");
    // Called directly, the function fills no zeros: "123" is refused for its length, where the
    // setter would have stored "0123".
    EXPECT_EQ(digitosControlCuenta(L"123", L"5678", L"1234567890"), L"");
}

}  // namespace
}  // namespace qm::toolkit
