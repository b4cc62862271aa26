#pragma once
// The calls this library makes on the entity manager. The manager is reached through its
// interface; this port keeps that binding in one place.

#include <memory>
#include <optional>

#include "common/collection.h"

namespace qm::entities {
class IGestorObjetos;
}

namespace qm::statements {

class GestorObjetos {
public:
    virtual ~GestorObjetos() = default;
    virtual Text strTipoMemoria(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    // The property's NUM (its length, or its decimals for an amount); nothing when the manager
    // cannot give it (it has shown why).
    virtual std::optional<int32_t> numero(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    // strTipoMemoria (into p_strTipo) and then numero, in one call when the manager can.
    virtual std::optional<int32_t> tipoYNumero(const Text& p_strObjeto, const Text& p_strPropiedad, Text& p_strTipo) {
        p_strTipo = strTipoMemoria(p_strObjeto, p_strPropiedad);
        return numero(p_strObjeto, p_strPropiedad);
    }
    // The manager decides whether the property takes the value; its result is not looked at.
    virtual void AsignarValor(const Text& p_strObjeto, const Text& p_strPropiedad, Variant p_valor,
                              const CollectionRef& p_Objeto) = 0;
};

// The entity manager passed as an argument, for the length of one call: the entity manager
// reached through its interface, or an object that answers the three calls itself (a host's own
// entity manager written in C++). Made on the stack for each call, so a call costs no allocation.
class PuertoGestor final : public GestorObjetos {
public:
    explicit PuertoGestor(const Variant& p_GestorObjetos);
    // False when the value holds no entity manager.
    explicit operator bool() const noexcept { return interfaz_ || propio_; }

    Text strTipoMemoria(const Text& p_strObjeto, const Text& p_strPropiedad) override;
    std::optional<int32_t> numero(const Text& p_strObjeto, const Text& p_strPropiedad) override;
    std::optional<int32_t> tipoYNumero(const Text& p_strObjeto, const Text& p_strPropiedad, Text& p_strTipo) override;
    void AsignarValor(const Text& p_strObjeto, const Text& p_strPropiedad, Variant p_valor,
                      const CollectionRef& p_Objeto) override;

private:
    ObjectRef objeto_;  // keeps the manager alive while the call uses it
    entities::IGestorObjetos* interfaz_ = nullptr;
    GestorObjetos* propio_ = nullptr;
};

}  // namespace qm::statements
