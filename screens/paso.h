#pragma once
// One step of a screen operation: on failure its description is shown under the step's title
// and the operation goes on. The title becomes a text only when a box is shown, so a step that
// succeeds costs no more than its body (the transfers run one per control, often).

#include "common/failure.h"

namespace qm::screens {

template <class F>
bool paso(const wchar_t* titulo, F&& cuerpo) {
    try {
        std::forward<F>(cuerpo)();
        return true;
    } catch (...) {
        reportCurrentFailure(titulo);
        return false;
    }
}

}  // namespace qm::screens
