#include "statements/entity_port.h"

#include "entities/igestor_objetos.h"

namespace qm::statements {

namespace {
class GestorPorInterfaz final : public GestorObjetos {
public:
    explicit GestorPorInterfaz(std::shared_ptr<entities::IGestorObjetos> g) : g_(std::move(g)) {}

    Text strTipoMemoria(const Text& o, const Text& p) override { return g_->strTipoMemoria(o, p); }
    // The manager shows why a length cannot be read; its outcome tells that apart from a length of 0.
    std::optional<int32_t> numero(const Text& o, const Text& p) override {
        int32_t lngNumero = 0;
        if (!g_->booObtenerNumero(o, p, lngNumero)) return std::nullopt;
        return lngNumero;
    }
    void AsignarValor(const Text& o, const Text& p, Variant v, const CollectionRef& instancia) override {
        g_->AsignarValor(o, p, v, instancia);
    }

private:
    std::shared_ptr<entities::IGestorObjetos> g_;
};
}  // namespace

std::shared_ptr<GestorObjetos> gestorDe(const Variant& p_GestorObjetos) {
    const ObjectRef* o = p_GestorObjetos.getIf<ObjectRef>();
    if (!o || !*o) return nullptr;
    if (auto g = std::dynamic_pointer_cast<entities::IGestorObjetos>(*o))
        return std::make_shared<GestorPorInterfaz>(std::move(g));
    // An object that answers the three calls itself (a host's own entity manager written in C++).
    return std::dynamic_pointer_cast<GestorObjetos>(*o);
}

}  // namespace qm::statements
