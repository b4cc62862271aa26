#pragma once
// General: the library's global class. A host reaches its members without creating an object
// (GlobalObject(L"QM47_Toolkit.General") is the one implicit instance of the process); it holds
// no state and forwards each member to the procedure of the same name (funciones_basicas.h).
//
// The by-reference arrays of INI_intLeerSeccion and intTrocear come back by name as a String()
// array object (matriz_texto.h); the collection given to lngBorrarColeccion comes back as Nothing.
// Every other argument is left as it was.

#include <cstdint>

#include "platform/automation/object.h"
#include "toolkit/funciones_basicas.h"

namespace qm::toolkit {

class General : public Dispatchable<General> {
public:
    static constexpr const wchar_t* kClassName = L"General";
    static void describe(Members<General>& m);

    // True when p_intInicio <= p_intValor <= p_intFinal (bounds in the wrong order are not swapped).
    bool booBetween(int16_t p_intValor, int16_t p_intInicio, int16_t p_intFinal) const noexcept {
        return p_intInicio <= p_intValor && p_intValor <= p_intFinal;
    }
};

}  // namespace qm::toolkit
