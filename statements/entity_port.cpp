/*
 * Routes each call to one of two targets picked once, in the constructor: the manager's interface,
 * or an object that derives from GestorObjetos itself. Callers test the port before using it,
 * because the methods take propio_ as set whenever interfaz_ is null.
 */
#include "statements/entity_port.h"

#include "entities/igestor_objetos.h"

namespace qm::statements {

PuertoGestor::PuertoGestor(const Variant& p_GestorObjetos) {
    const ObjectRef* o = p_GestorObjetos.getIf<ObjectRef>();
    // Another kind of value or an empty reference leaves both pointers null, which the bool
    // operator reports as false.
    if (!o || !*o) return;
    objeto_ = *o;
    interfaz_ = dynamic_cast<entities::IGestorObjetos*>(objeto_.get());
    // Tried second, so an object offering both is reached through the interface.
    if (!interfaz_) propio_ = dynamic_cast<GestorObjetos*>(objeto_.get());
}

Text PuertoGestor::strTipoMemoria(const Text& o, const Text& p) {
    return interfaz_ ? interfaz_->strTipoMemoria(o, p) : propio_->strTipoMemoria(o, p);
}

// The manager shows why a length cannot be read; its outcome tells that apart from a length of 0.
std::optional<int32_t> PuertoGestor::numero(const Text& o, const Text& p) {
    if (!interfaz_) return propio_->numero(o, p);
    int32_t lngNumero = 0;
    if (!interfaz_->booObtenerNumero(o, p, lngNumero)) return std::nullopt;
    return lngNumero;
}

std::optional<int32_t> PuertoGestor::tipoYNumero(const Text& o, const Text& p, Text& tipo) {
    if (!interfaz_) return propio_->tipoYNumero(o, p, tipo);
    int32_t lngNumero = 0;
    if (!interfaz_->booTipoYNumero(o, p, tipo, lngNumero)) return std::nullopt;
    return lngNumero;
}

void PuertoGestor::AsignarValor(const Text& o, const Text& p, Variant v, const CollectionRef& instancia) {
    if (interfaz_)
        interfaz_->AsignarValorTomado(o, p, std::move(v), instancia);
    else
        propio_->AsignarValor(o, p, std::move(v), instancia);
}

}  // namespace qm::statements
