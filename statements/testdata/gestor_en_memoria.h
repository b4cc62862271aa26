#pragma once
// An in-memory stand-in for the entity manager the SQL manager is handed: it answers the three
// calls the manager makes, with the entity manager's rules for AsignarValor.

#include <map>
#include <optional>
#include <vector>

#include "common/collection.h"
#include "statements/entity_port.h"

namespace qm::statements::testing {

struct Propiedad {
    Text tipo;                      // memory type
    std::optional<int32_t> numero;  // NUM; nothing when the manager cannot give it
};

struct Asignacion {
    Text objeto, propiedad;
    Variant valor;
};

class GestorEnMemoria : public Object, public GestorObjetos {
public:
    // Properties keyed "OBJETO.PROPIEDAD" in upper case.
    std::map<Text, Propiedad> propiedades;
    std::vector<Asignacion> asignaciones;

    void definir(const Text& objeto, const Text& propiedad, const Text& tipo, std::optional<int32_t> numero = 0) {
        propiedades[toUpper(objeto + L"." + propiedad)] = Propiedad{tipo, numero};
    }

    Text strTipoMemoria(const Text& o, const Text& p) override {
        auto it = propiedades.find(toUpper(o + L"." + p));
        return it == propiedades.end() ? Text() : it->second.tipo;
    }
    std::optional<int32_t> numero(const Text& o, const Text& p) override {
        auto it = propiedades.find(toUpper(o + L"." + p));
        if (it == propiedades.end()) return std::nullopt;
        return it->second.numero;
    }
    void AsignarValor(const Text& o, const Text& p, Variant v, const CollectionRef& instancia) override {
        asignaciones.push_back({o, p, v});
        if (!instancia->contains(p)) return;
        Text tipo = strTipoMemoria(o, p);
        bool bien = (tipo == L"LNG" && v.getIf<int32_t>()) || (tipo == L"CUR" && v.getIf<Currency>()) ||
            (tipo == L"BOO" && v.getIf<bool>()) || (tipo == L"STR" && v.isText()) ||
            (tipo != L"LNG" && tipo != L"CUR" && tipo != L"BOO" && tipo != L"STR");
        if (!bien) return;
        instancia->Remove(Variant(p));
        instancia->add(std::move(v), p);
    }
};

}  // namespace qm::statements::testing
