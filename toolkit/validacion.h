#pragma once
// clsValidacion: the state every text validator of the toolkit keeps the same way (the text under
// test, whether it is held and changed, whether its form and its value passed, the code of the
// last failure), and the error box they show when one of their own steps fails.
//
// Each validator owns one. Its assignment hands the prepared text to strValor(t); when the base
// then reports the text held and changed, the validator resets its results, analyses the text,
// validates it when the analysis passed, and sets booValor_Cambiado(false).

#include <cstdint>

#include "platform/system/text.h"

namespace qm::toolkit {

class clsValidacion {
public:
    // The same text while it is held and not marked for re-checking changes nothing. Otherwise
    // the text is kept, both flags and the code are cleared, and the text counts as held (and
    // changed) when it is not empty.
    void strValor(const Text& t);
    // The held text ("" when none: an empty text is never held).
    const Text& strValor() const noexcept { return valor_; }

    bool booValor_Iniciado() const noexcept { return iniciado_; }
    bool booValor_Cambiado() const noexcept { return cambiado_; }
    void booValor_Cambiado(bool b) noexcept { cambiado_ = b; }

    bool booFormato_Correcto() const noexcept { return iniciado_ && formato_; }
    // False also clears the value flag.
    void booFormato_Correcto(bool b) noexcept {
        formato_ = b;
        if (!b) booValor_Correcto(false);
    }
    bool booValor_Correcto() const noexcept { return iniciado_ && formato_ && valorCorrecto_; }
    // True also clears the code.
    void booValor_Correcto(bool b) noexcept {
        valorCorrecto_ = b;
        if (b) error_ = 0;
    }

    int16_t intError() const noexcept { return error_; }
    void intError(int16_t codigo) noexcept { error_ = codigo; }

    // Shows the failure being handled in a box "[number]:description" titled `titulo` (style
    // 10) and returns its number. Call only inside a catch block; a failure of the box itself
    // is passed over.
    int16_t MostrarError(const Text& titulo) const noexcept;

    // Marks the held text for re-checking under a changed rule; true when a text is held, so
    // the validator assigns it again.
    bool marcarParaRevisar() noexcept {
        if (!iniciado_) return false;
        cambiado_ = true;
        return true;
    }

private:
    Text valor_;
    bool iniciado_ = false;
    bool cambiado_ = false;
    bool formato_ = false;
    bool valorCorrecto_ = false;
    int16_t error_ = 0;
};

// What a validator's intError takes after its error box: a fixed code, or the failure's number.
inline constexpr int16_t kNumeroDelFallo = -1;

// Runs one step of a validator. On failure shows the error box under `titulo`, sets the base's
// code to `codigo` (or to the failure's number) and returns `vacio`.
template <class R, class F>
R pasoValidador(clsValidacion& base, const wchar_t* titulo, int16_t codigo, R vacio, F&& f) noexcept {
    try {
        return f();
    } catch (...) {
        const int16_t numero = base.MostrarError(titulo);
        base.intError(codigo == kNumeroDelFallo ? numero : codigo);
        return vacio;
    }
}

}  // namespace qm::toolkit
