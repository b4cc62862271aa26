#pragma once
// F_INICIO, the start-up window: a borderless splash window that shows the organisation, the
// application and the year being worked on, and a progress message while the host starts. The
// host sets strCaption, strAplicacion and strEjercicio before it loads, shows it modeless, sets
// strMensaje as start-up proceeds and calls Descargar. Every step ignores failures.

#include "platform/ui/form.h"

namespace qm::screens {

class F_INICIO : public Dispatchable<F_INICIO, ui::Form> {
public:
    static constexpr const wchar_t* kClassName = L"F_INICIO";
    static void describe(Members<F_INICIO>& m);
    static ui::FormDecl diseno();

    F_INICIO();

    Text strCaption;
    Text strAplicacion;
    Text strEjercicio;
    // Shows the text, a blank and "..." under the labels, then processes the pending window
    // messages so the window repaints at once.
    void setStrMensaje(const Text& p_strMensaje);
    void Descargar();
};

}  // namespace qm::screens
