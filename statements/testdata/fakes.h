#pragma once
// In-memory stand-ins for the objects the SQL manager is handed: a storage object that answers
// booRecuperarDatos from rows kept in memory, and an entity manager answering the three calls
// the manager makes, with the entity manager's rules for AsignarValor.

#include <map>
#include <optional>
#include <vector>

#include "common/collection.h"
#include "statements/entity_port.h"

namespace qm::statements::testing {

using Fila = std::vector<Text>;

inline CollectionRef textos(const std::vector<Text>& v) {
    auto c = Collection::create();
    for (const auto& t : v) c->add(Variant(t));
    return c;
}

inline std::vector<Text> comoTextos(const CollectionRef& c) {
    std::vector<Text> v;
    for (const Variant& x : *c) v.push_back(x.text());
    return v;
}

// Answers booRecuperarDatos with its rows (each trimmed, as the storage object gives them) and
// keeps the lists it was asked with.
class AlmacenEnMemoria : public Dispatchable<AlmacenEnMemoria> {
public:
    static constexpr const wchar_t* kClassName = L"AlmacenEnMemoria";
    static void describe(Members<AlmacenEnMemoria>& m) {
        m.method(L"booRecuperarDatos", &AlmacenEnMemoria::booRecuperarDatos);
    }

    bool booRecuperarDatos(CollectionRef& p_Campos, CollectionRef& p_Tablas, CollectionRef& p_Opciones,
                           CollectionRef& p_CamposOrdenacion, CollectionRef& p_Datos) {
        campos = comoTextos(p_Campos);
        tablasPedidas = comoTextos(p_Tablas);
        orden = comoTextos(p_CamposOrdenacion);
        opciones = p_Opciones->Count();
        p_Datos->clear();
        if (!respuesta) return false;
        for (const Fila& f : filas) {
            std::vector<Text> recortada;
            for (const Text& t : f) recortada.push_back(trimBlanks(t));
            p_Datos->add(Variant(textos(recortada)));
        }
        return true;
    }

    std::vector<Fila> filas;
    bool respuesta = true;
    std::vector<Text> campos, tablasPedidas, orden;
    int32_t opciones = -1;
};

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
    std::optional<int32_t> lngNumero(const Text& o, const Text& p) override {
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
