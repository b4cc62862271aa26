#include "toolkit/validacion.h"

#include <string>

#include "common/failure.h"

namespace qm::toolkit {

void clsValidacion::strValor(const Text& t) {
    if (t == valor_ && !cambiado_ && iniciado_) return;
    valor_ = t;
    booFormato_Correcto(false);
    error_ = 0;
    if (!t.empty()) {
        iniciado_ = true;
        cambiado_ = true;
    } else {
        iniciado_ = false;
    }
}

int16_t clsValidacion::MostrarError(const Text& titulo) const noexcept {
    const FailureInfo f = describeCurrentException();
    // The number is shown and kept as a 16-bit integer; one beyond that range cannot be shown,
    // as converting it overflows (error 6).
    if (f.number < INT16_MIN || f.number > INT16_MAX) return static_cast<int16_t>(err::Overflow);
    quietStep([&] { box(L"[" + std::to_wstring(f.number) + L"]:" + f.description, 10, titulo); });
    return static_cast<int16_t>(f.number);
}

}  // namespace qm::toolkit
