#pragma once
// Test support of the screen library: a storage object over the three screen tables held in
// memory, builders for their rows, and an entity manager created by name and loaded from
// OBJETOS rows.

#include <map>
#include <memory>
#include <vector>

#include "common/collection.h"
#include "platform/automation/registry.h"
#include "tests/support/memory_storage.h"

namespace qm::screens::prueba {

using testing::MemoryStorage;
using testing::PropertyRow;
using testing::Row;

// One INTERFACES_PAN_FORMATOS row, by column; the defaults make a text format of any character.
struct FilaFormato {
    Text formato{}, generico = L"TEXTO", miles{}, signo{}, longitud{}, decimales{}, cerosIzq{}, cerosDer{},
                    mayusculas{}, mostrarCero{}, puntoComa{}, cualquiera = L"S", alfabeticos{}, digitos{}, espacios{},
                    otros{}, prohibidos{};
    Row columnas() const {
        return {formato,     generico,  miles,      signo,       longitud, decimales, cerosIzq, cerosDer,  mayusculas,
                mostrarCero, puntoComa, cualquiera, alfabeticos, digitos,  espacios,  otros,    prohibidos};
    }
};

// One INTERFACES_PAN row.
struct FilaInterfaz {
    Text pantalla{}, objeto{}, propiedad{}, control{}, indice = L"-1", tipo = L"TEXTBOX", formato{}, alineacion{};
    Row columnas() const { return {pantalla, objeto, propiedad, control, indice, tipo, formato, alineacion}; }
};

// One DEFINICIONES_PAN row.
struct FilaDefinicion {
    Text pantalla{}, control{}, indice = L"-1", cas{}, eus{}, tipo = L"LABEL";
    Row columnas() const { return {pantalla, control, indice, cas, eus, tipo}; }
};

// Answers booRecuperarDatos for the three screen tables, each held by a MemoryStorage; a query
// of any other table answers False.
class AlmacenPantallas : public Dispatchable<AlmacenPantallas> {
public:
    static constexpr const wchar_t* kClassName = L"AlmacenPantallas";
    static void describe(Members<AlmacenPantallas>& m) {
        m.method(L"booRecuperarDatos", &AlmacenPantallas::booRecuperarDatos);
    }

    std::shared_ptr<MemoryStorage> formatos = std::make_shared<MemoryStorage>(
        L"INTERFACES_PAN_FORMATOS",
        std::vector<Text>{L"FORMATO", L"FORMATO_GENERICO", L"SEPARADORES_MILES", L"SIGNO", L"LONGITUD", L"DECIMALES",
                          L"CEROS_IZQUIERDA", L"CEROS_DERECHA", L"MAYUSCULAS", L"MOSTRAR_CERO", L"PUNTO_COMA",
                          L"CUALQUIER_CARACTER", L"ALFABETICOS", L"DIGITOS", L"ESPACIOS", L"OTROS_CARACTERES",
                          L"PROHIBIDOS"});
    std::shared_ptr<MemoryStorage> interfaces =
        std::make_shared<MemoryStorage>(L"INTERFACES_PAN",
                                        std::vector<Text>{L"PANTALLA", L"OBJETO", L"PROPIEDAD", L"CONTROL", L"INDICE",
                                                          L"TIPOCONTROL", L"FORMATO", L"ALINEACION"});
    std::shared_ptr<MemoryStorage> definiciones = std::make_shared<MemoryStorage>(
        L"DEFINICIONES_PAN",
        std::vector<Text>{L"PANTALLA", L"CONTROL", L"INDICE", L"DES_CAS", L"DES_EUS", L"TIPOCONTROL"});
    std::vector<Text> tablasPedidas;  // the table of every call, in order

    void agregar(const FilaFormato& f) { formatos->rows.push_back(f.columnas()); }
    void agregar(const FilaInterfaz& f) { interfaces->rows.push_back(f.columnas()); }
    void agregar(const FilaDefinicion& f) { definiciones->rows.push_back(f.columnas()); }

    bool booRecuperarDatos(CollectionRef& p_Campos, CollectionRef& p_Tablas, CollectionRef& p_Opciones,
                           CollectionRef& p_CamposOrdenacion, CollectionRef& p_Datos) {
        const Text tabla = p_Tablas->empty() ? Text() : p_Tablas->at(1).text();
        tablasPedidas.push_back(tabla);
        for (const auto& t : {formatos, interfaces, definiciones})
            if (equalsNoCase(t->table, tabla))
                return t->booRecuperarDatos(p_Campos, p_Tablas, p_Opciones, p_CamposOrdenacion, p_Datos);
        return false;
    }
};

// An entity manager created by name and loaded from these OBJETOS rows.
inline ObjectRef gestorObjetos(const std::vector<PropertyRow>& propiedades) {
    ObjectRef gestor = CreateObject(L"QM47_Entities.clsgestorObjetos");
    Args a{Variant(testing::objetosStorage(propiedades))};
    if (callMethod(gestor, L"booCargarGestorObjetos", a) != Variant(true)) return nullptr;
    return gestor;
}

// A new instance of an entity, and a colObjetos holding instances under their entity names.
inline CollectionRef instancia(const ObjectRef& gestor, const Text& entidad) {
    auto c = Collection::create();
    callMethod(gestor, L"booCrearObjeto", {Variant(entidad), Variant(c)});
    return c;
}
inline CollectionRef colObjetos(std::initializer_list<std::pair<Text, CollectionRef>> instancias) {
    auto c = Collection::create();
    for (const auto& [entidad, inst] : instancias) c->add(Variant(inst), entidad);
    return c;
}

}  // namespace qm::screens::prueba
