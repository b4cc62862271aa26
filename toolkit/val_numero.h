#pragma once
// clsValNumero: validates a number typed as text (an optional sign, integer digits, optionally
// one accepted decimal separator and decimal digits) and gives its parts and value.
//
// intError: 1 the first character is neither a digit nor "+", "-" or a blank; 2 the character
// after the integer digits is not an accepted separator; 3 a character after the separator is
// not a digit; 100 an unexpected failure (shown in a box), such as digits beyond a double's range.

#include <cstdint>

#include "platform/automation/object.h"
#include "toolkit/validacion.h"

namespace qm::toolkit {

class clsValNumero : public Dispatchable<clsValNumero> {
public:
    static constexpr const wchar_t* kClassName = L"clsValNumero";
    static void describe(Members<clsValNumero>& m);

    clsValNumero() = default;

    // The integer digits grouped by thousands with the first character of the separator ("."
    // when omitted); "" unless the form is right.
    Text strEntero_con_miles(const Text& p_strSeparador_de_miles = L".");

    int16_t intError() const noexcept { return base_.intError(); }
    bool booVal_Correcto() const noexcept { return base_.booValor_Correcto(); }
    bool booFmt_Correcto() const noexcept { return base_.booFormato_Correcto(); }
    const Text& strValor() const noexcept { return base_.strValor(); }

    // Results, read only while the form is right (else 0, "" or False).
    bool booEs_Cero() const noexcept { return fmt() && booEs_Cero_; }
    bool booEs_Decimal() const noexcept { return fmt() && booEs_Decimal_; }
    Text strSeparador_Decimal() const { return fmt() ? Text(1, separadorDecimal_) : Text(); }
    double dblValor_Entero() const noexcept { return fmt() ? dblValor_Entero_ : 0.0; }
    double dblValor_Numerico() const noexcept { return fmt() ? dblValor_Numerico_ : 0.0; }
    double dblValor_Decimal() const noexcept { return fmt() ? dblValor_Decimal_ : 0.0; }
    Text strValor_Entero() const { return fmt() ? strValor_Entero_ : Text(); }
    Text strValor_Decimal() const { return fmt() && booEs_Decimal_ ? strValor_Decimal_ : Text(); }
    int16_t intNum_Enteros() const noexcept { return fmt() ? intNum_Enteros_ : int16_t{0}; }
    int16_t intNum_Decimales() const noexcept { return fmt() ? intNum_Decimales_ : int16_t{0}; }
    Text strSigno() const { return fmt() && booTiene_Signo_ ? Text(1, signo_) : Text(); }
    bool booNegativo() const noexcept { return fmt() && booNegativo_; }
    bool booPositivo() const noexcept { return fmt() && booPositivo_; }
    int16_t intNum_Ceros_Izquierda() const noexcept { return fmt() ? intNum_Ceros_Izquierda_ : int16_t{0}; }
    bool booTiene_Signo() const noexcept { return fmt() && booTiene_Signo_; }

    // Assigns the text (unchanged) and checks it when it differs from the held one.
    void strValor(const Text& p_strValor);
    // Every character of the list is an accepted decimal separator; "" accepts any character.
    // A different list re-checks the held text.
    void strSeparadores_Decimales_Validos(const Text& p_strSeparadores);
    const Text& strSeparadores_Decimales_Validos() const noexcept { return separadores_; }

private:
    bool fmt() const noexcept { return base_.booFormato_Correcto(); }
    void Iniciar_Propiedades() noexcept;
    bool Analizar();

    clsValidacion base_;
    Text separadores_ = L".,";

    bool booTiene_Signo_ = false;
    wchar_t signo_ = L' ';
    bool booPositivo_ = false;
    bool booNegativo_ = false;
    int16_t intNum_Ceros_Izquierda_ = 0;
    int16_t intNum_Enteros_ = 0;
    double dblValor_Entero_ = 0;
    Text strValor_Entero_;
    bool booEs_Decimal_ = false;
    wchar_t separadorDecimal_ = L' ';
    int16_t intNum_Decimales_ = 0;
    double dblValor_Decimal_ = 0;
    Text strValor_Decimal_;
    bool booEs_Cero_ = false;
    double dblValor_Numerico_ = 0;
};

}  // namespace qm::toolkit
