/*
 * Stands in for the storage object in tests by answering its query method from rows kept in
 * memory. A test fills the rows and may choose a call that is to fail; each call is counted and
 * its requested fields and tables are noted before anything can refuse it. A query then picks
 * columns by name, drops duplicates, sorts, and adds one collection per row to the caller's data
 * collection.
 */
#pragma once
// Test support: a storage object that answers booRecuperarDatos by name from OBJETOS rows held
// in memory, and a builder for those rows.

#include <algorithm>
#include <optional>
#include <vector>

#include "common/collection.h"
#include "platform/automation/convert.h"

namespace qm::entities::prueba {

// One OBJETOS row, by column; the defaults make a text property of length 10 with no counter
// and no box.
struct Prop {
    Text objeto{}, orden = L"1", campo{}, des_cas{}, des_eus{}, tipo = L"STR", obligatorio = L"N", val_def{},
                   num = L"10", tag{}, contador = L"0", partida{}, subpartida{}, tipo_dato = L"TEXTO", decimales = L"0",
                   tipo_ext{}, lon_ext = L"0", tipo_sal{}, lon_sal = L"0", admite_neg = L"N",
                   contador_alternativo = L"0";

    // The order must match the names listed in columna, since a column's index there is its
    // position here.
    std::vector<Text> columnas() const {
        return {objeto,    orden,    campo,   des_cas,  des_eus, tipo,       obligatorio,
                val_def,   num,      tag,     contador, partida, subpartida, tipo_dato,
                decimales, tipo_ext, lon_ext, tipo_sal, lon_sal, admite_neg, contador_alternativo};
    }
};

// Answers "SELECT DISTINCT <campos> FROM OBJETOS ORDER BY <orden>" over its rows, with trimmed
// texts as the storage object gives them. Numbers order as numbers, texts without case.
class AlmacenPrueba : public Dispatchable<AlmacenPrueba> {
public:
    static constexpr const wchar_t* kClassName = L"AlmacenPrueba";
    static void describe(Members<AlmacenPrueba>& m) {
        m.method(L"booRecuperarDatos", &AlmacenPrueba::booRecuperarDatos);
    }

    std::vector<Prop> filas;
    int llamadas = 0;
    std::optional<int> fallarEnLlamada;  // this call (from 1) returns False
    // One entry per call, failed calls included, so the entry at position n belongs to call n + 1.
    std::vector<std::vector<Text>> camposPedidos, tablasPedidas;

    bool booRecuperarDatos(CollectionRef& p_Campos, CollectionRef& p_Tablas, CollectionRef& p_Opciones,
                           CollectionRef& p_CamposOrdenacion, CollectionRef& p_Datos) {
        ++llamadas;
        camposPedidos.push_back(textos(*p_Campos));
        tablasPedidas.push_back(textos(*p_Tablas));
        if (fallarEnLlamada && *fallarEnLlamada == llamadas) return false;
        // Any option, or any table list other than OBJETOS alone, is answered with False.
        if (!p_Opciones->empty() || tablasPedidas.back() != std::vector<Text>{L"OBJETOS"}) return false;
        std::vector<int> cols, orden;
        for (const Text& c : camposPedidos.back()) cols.push_back(columna(c));
        for (const Text& c : textos(*p_CamposOrdenacion)) orden.push_back(columna(c));
        // An unknown field name, or no fields at all, makes the query fail before p_Datos is
        // touched.
        if (std::find(cols.begin(), cols.end(), -1) != cols.end() || cols.empty()) return false;
        std::vector<std::vector<Text>> resultado;
        for (const Prop& p : filas) {
            std::vector<Text> todas = p.columnas(), fila;
            for (Text& t : todas) t = trimBlanks(t);
            for (int c : cols) fila.push_back(todas[c]);
            std::vector<Text> claves;
            for (int c : orden) claves.push_back(todas[c]);
            // The sort keys travel behind the requested fields and count when duplicates are
            // dropped: two rows with equal fields but ORDEN 1 and 2 both stay when sorted by
            // ORDEN.
            fila.insert(fila.end(), claves.begin(), claves.end());
            if (std::find(resultado.begin(), resultado.end(), fila) == resultado.end()) resultado.push_back(fila);
        }
        // Compares only the keys, which start at cols.size(); rows with equal keys keep the order
        // they have in filas.
        std::stable_sort(resultado.begin(), resultado.end(), [&](const auto& a, const auto& b) {
            for (std::size_t k = cols.size(); k < a.size(); ++k) {
                int c = compara(a[k], b[k]);
                if (c != 0) return c < 0;
            }
            return false;
        });
        for (auto& fila : resultado) {
            auto r = Collection::create();
            // Stops at the requested fields, so the sort keys do not reach the caller.
            for (std::size_t k = 0; k < cols.size(); ++k) r->add(Variant(fila[k]));
            p_Datos->add(Variant(r));
        }
        return true;
    }

private:
    static std::vector<Text> textos(const Collection& c) {
        std::vector<Text> out;
        for (const Variant& v : c) out.push_back(v.text());
        return out;
    }
    static int columna(const Text& nombre) {
        static const Text nombres[] = {
            L"OBJETO",    L"ORDEN",    L"CAMPO",   L"DES_CAS",  L"DES_EUS", L"TIPO",       L"OBLIGATORIO",
            L"VAL_DEF",   L"NUM",      L"TAG",     L"CONTADOR", L"PARTIDA", L"SUBPARTIDA", L"TIPO_DATO",
            L"DECIMALES", L"TIPO_EXT", L"LON_EXT", L"TIPO_SAL", L"LON_SAL", L"ADMITE_NEG", L"CONTADOR_ALTERNATIVO"};
        // The bound is the number of names above and has to change with them.
        for (int i = 0; i < 21; ++i)
            if (equalsNoCase(nombres[i], nombre)) return i;
        return -1;
    }
    // Numbers are compared as such only if both texts parse, so "9" comes before "10"; otherwise
    // both are compared as capitals.
    static int compara(const Text& a, const Text& b) {
        auto na = parseNumber(a), nb = parseNumber(b);
        if (na && nb) return *na < *nb ? -1 : *na > *nb ? 1 : 0;
        Text ua = toUpper(a), ub = toUpper(b);
        return ua < ub ? -1 : ua > ub ? 1 : 0;
    }
};

}  // namespace qm::entities::prueba
