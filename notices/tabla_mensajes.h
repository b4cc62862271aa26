#pragma once
// clsTablaMensajes: one message table held in memory, the Spanish and Basque text of each code.

#include <cstdint>

#include "common/collection.h"

namespace qm::notices {

// The code written with at least six digits, zero-filled on the left ("000007", "-000007",
// "1234567").
Text codigoSeisCifras(int32_t codigo);

// "E" (after trimming and upper-casing) chooses Basque; anything else Spanish ("C").
Text idiomaNormalizado(TextView idioma);

class clsTablaMensajes : public Dispatchable<clsTablaMensajes> {
public:
    static constexpr const wchar_t* kClassName = L"clsTablaMensajes";
    static void describe(Members<clsTablaMensajes>& m);

    clsTablaMensajes();

    const Text& strNombre() const noexcept { return strNombre_; }
    void strNombre(const Text& nombre) { strNombre_ = nombre; }

    // Empties the table and its name.
    Variant Inicializar();
    // Adds both texts of a code; a key already present shows an "Agregar Mensaje" box for that
    // language. True when both were added.
    bool booAgregarMensaje(int32_t p_lngIndice, const Text& p_strMensaje_CAS, const Text& p_strMensaje_EUS);
    // The text of a code in a language; a missing code shows the "Mensaje" box and gives "".
    Text strMensaje(int32_t p_lngIndice, const Text& p_strIdioma);

    int32_t cantidadTextos() const noexcept { return colTextos_->Count(); }

private:
    static Text strClaveMensaje(int32_t codigo, TextView idioma);
    bool agregar(const Text& clave, const Text& texto);

    Text strNombre_;
    CollectionRef colTextos_;
};

}  // namespace qm::notices
