#pragma once
// clsValNumFijo: validates a fixed number: seven digits and a control letter computed modulo 23,
// optionally after one type letter. Shows no box: an unexpected failure ends the step quietly.
//
// intError: 1 more than 8 characters from the first digit's position on; 2 fewer; 5 one of the
// seven characters is not a digit.

#include <cstdint>

#include "platform/automation/object.h"
#include "toolkit/validacion.h"

namespace qm::toolkit {

class clsValNumFijo : public Dispatchable<clsValNumFijo> {
public:
    static constexpr const wchar_t* kClassName = L"clsValNumFijo";
    static void describe(Members<clsValNumFijo>& m);

    clsValNumFijo() = default;

    int16_t intError() const noexcept { return base_.intError(); }
    // The held text: trimmed, upper-cased and completed.
    const Text& strValor() const noexcept { return base_.strValor(); }
    bool booValCorrecto() const noexcept { return base_.booValor_Correcto(); }
    // Complete short entries with zeros (setting it does not re-check the held text).
    bool booAutoFormato() const noexcept { return booAutoFormato_; }
    void booAutoFormato(bool p_booAutoFormato) noexcept { booAutoFormato_ = p_booAutoFormato; }
    bool booFmtCorrecto() const noexcept { return base_.booFormato_Correcto(); }
    // The computed control letter while the form is right.
    Text strLetraControl() const { return base_.booFormato_Correcto() ? strLetraControl_ : Text(); }
    void strValor(const Text& p_strValor) noexcept;
    // The type letter of the last text analysed ("" when it began with a digit or failed); not
    // gated by the form.
    Variant strTipo() const { return Variant(strTipo_); }

private:
    bool Analizar();
    void Validar() noexcept;

    clsValidacion base_;
    bool booAutoFormato_ = false;
    Text strLetraControl_;
    Text strTipo_;
};

}  // namespace qm::toolkit
