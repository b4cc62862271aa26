#pragma once
// The calls this library makes on the entity manager. The manager is reached through its
// interface; this port keeps that binding in one place.

#include <memory>
#include <optional>

#include "common/collection.h"

namespace qm::statements {

class GestorObjetos {
public:
    virtual ~GestorObjetos() = default;
    virtual Text strTipoMemoria(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    // The property's NUM (its length, or its decimals for an amount); nothing when the manager
    // cannot give it (it has shown why).
    virtual std::optional<int32_t> numero(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    // The manager decides whether the property takes the value; its result is not looked at.
    virtual void AsignarValor(const Text& p_strObjeto, const Text& p_strPropiedad, Variant p_valor,
                              const CollectionRef& p_Objeto) = 0;
};

// The entity manager passed as an argument, reached through its interface; nullptr when the
// value holds no entity manager.
std::shared_ptr<GestorObjetos> gestorDe(const Variant& p_GestorObjetos);

}  // namespace qm::statements
