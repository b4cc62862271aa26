#pragma once
// clsValBanco: a Spanish bank account code of 20 digits (bank 4, branch 4, two check digits,
// account 10) and the test of its check digits: two weighted sums modulo 11.

#include "platform/automation/object.h"

namespace qm::toolkit {

class clsValBanco : public Dispatchable<clsValBanco> {
public:
    static constexpr const wchar_t* kClassName = L"clsValBanco";
    static void describe(Members<clsValBanco>& m);

    clsValBanco();

    // A text of digits is stored as that number with at least the part's digits, zero-filled
    // on the left (12 as a bank is 0012; a longer number keeps all its digits). Any other text
    // is stored trimmed as given, so the check refuses it. A value that cannot be read as text
    // leaves the part as it was.
    void strEntidad(const Variant& p_varEntidad) noexcept { guardar(strEntidad_, p_varEntidad, 4); }
    void strSucursal(const Variant& p_varSucursal) noexcept { guardar(strSucursal_, p_varSucursal, 4); }
    void strDC(const Variant& p_varDC) noexcept { guardar(strDC_, p_varDC, 2); }
    void strCuenta(const Variant& p_varCuenta) noexcept { guardar(strCuenta_, p_varCuenta, 10); }
    const Text& strEntidad() const noexcept { return strEntidad_; }
    const Text& strSucursal() const noexcept { return strSucursal_; }
    const Text& strDC() const noexcept { return strDC_; }
    const Text& strCuenta() const noexcept { return strCuenta_; }

    // True when bank and account are not zero, every part has exactly its digits and the check
    // digits agree with the rest.
    bool booValidar() const noexcept;

private:
    static void guardar(Text& parte, const Variant& valor, std::size_t cifras) noexcept;

    Text strEntidad_, strSucursal_, strDC_, strCuenta_;
};

// The two check digits of a bank, branch and account of 4, 4 and 10 digits; "" when a part has
// another length or a character that is not a digit.
Text digitosControlCuenta(TextView entidad, TextView sucursal, TextView cuenta);

}  // namespace qm::toolkit
