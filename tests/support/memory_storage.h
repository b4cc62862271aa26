#pragma once
// Test support: a storage object held in memory, for the managers that load their definitions
// through booRecuperarDatos (the entity manager from OBJETOS, the SQL manager from
// INTERFACES_BAS), and the OBJETOS rows the entity tests build.

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "common/collection.h"
#include "platform/automation/convert.h"

namespace qm::testing {

using Row = std::vector<Text>;

// A collection of texts without keys, and the texts of one.
inline CollectionRef texts(const std::vector<Text>& v) {
    auto c = Collection::create();
    for (const auto& t : v) c->add(Variant(t));
    return c;
}
inline std::vector<Text> textsOf(const Collection& c) {
    std::vector<Text> v;
    for (const Variant& x : c) v.push_back(x.text());
    return v;
}
inline std::vector<Text> textsOf(const CollectionRef& c) { return textsOf(*c); }

// Answers booRecuperarDatos by name over one table of text rows, with trimmed texts as the
// storage object gives them, and keeps what it was asked.
class MemoryStorage : public Dispatchable<MemoryStorage> {
public:
    static constexpr const wchar_t* kClassName = L"MemoryStorage";
    static void describe(Members<MemoryStorage>& m) {
        m.method(L"booRecuperarDatos", &MemoryStorage::booRecuperarDatos);
    }

    MemoryStorage(Text table, std::vector<Text> columns) : table(std::move(table)), columns(std::move(columns)) {}

    // The table and its column names; each row holds one text per column, in that order.
    Text table;
    std::vector<Text> columns;
    std::vector<Row> rows;
    // true: the answer is the storage object's "SELECT DISTINCT <fields> FROM <table> ORDER BY
    // <order>" (numbers ordered as numbers, texts without case), and a query of another table, a
    // condition or an unknown column answers False. false: every row comes back whole as it
    // stands, for a caller that must meet rows the database would not give (repeated, out of order).
    bool asQueried = true;
    bool answer = true;             // false: every call answers False
    std::optional<int> failOnCall;  // this call (from 1) answers False

    struct Request {
        std::vector<Text> fields, tables, order;
        int32_t conditions = 0;
    };
    std::vector<Request> requests;  // every call's lists, in order

    bool booRecuperarDatos(CollectionRef& p_Campos, CollectionRef& p_Tablas, CollectionRef& p_Opciones,
                           CollectionRef& p_CamposOrdenacion, CollectionRef& p_Datos) {
        requests.push_back({textsOf(*p_Campos), textsOf(*p_Tablas), textsOf(*p_CamposOrdenacion), p_Opciones->Count()});
        const Request& asked = requests.back();
        p_Datos->clear();
        if (!answer || (failOnCall && *failOnCall == static_cast<int>(requests.size()))) return false;
        if (!asQueried) {
            for (const Row& r : rows) p_Datos->add(Variant(texts(trimmed(r))));
            return true;
        }
        if (asked.conditions != 0 || asked.tables != std::vector<Text>{table} || asked.fields.empty()) return false;
        std::vector<std::size_t> fields, order;
        for (const Text& c : asked.fields) fields.push_back(column(c));
        for (const Text& c : asked.order) order.push_back(column(c));
        auto unknown = [&](const std::vector<std::size_t>& v) {
            return std::count(v.begin(), v.end(), columns.size());
        };
        if (unknown(fields) || unknown(order)) return false;
        // Each result row carries its order keys after its fields until it is sorted.
        std::vector<Row> result;
        for (const Row& r : rows) {
            Row all = trimmed(r), row;
            for (std::size_t c : fields) row.push_back(all[c]);
            for (std::size_t c : order) row.push_back(all[c]);
            if (std::find(result.begin(), result.end(), row) == result.end()) result.push_back(row);
        }
        std::stable_sort(result.begin(), result.end(), [&](const Row& a, const Row& b) {
            for (std::size_t k = fields.size(); k < a.size(); ++k)
                if (int c = compare(a[k], b[k])) return c < 0;
            return false;
        });
        for (Row& r : result) {
            r.resize(fields.size());
            p_Datos->add(Variant(texts(r)));
        }
        return true;
    }

private:
    static Row trimmed(Row r) {
        for (Text& t : r) t = trimBlanks(t);
        return r;
    }
    // The position of a column, or columns.size() when the table has none of that name.
    std::size_t column(const Text& name) const {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (equalsNoCase(columns[i], name)) return i;
        return columns.size();
    }
    static int compare(const Text& a, const Text& b) {
        auto na = parseNumber(a), nb = parseNumber(b);
        if (na && nb) return *na < *nb ? -1 : *na > *nb ? 1 : 0;
        Text ua = toUpper(a), ub = toUpper(b);
        return ua < ub ? -1 : ua > ub ? 1 : 0;
    }
};

// One OBJETOS row, by column; the defaults make a text property of length 10 with no counter
// and no box.
struct PropertyRow {
    Text objeto{}, orden = L"1", campo{}, des_cas{}, des_eus{}, tipo = L"STR", obligatorio = L"N", val_def{},
                   num = L"10", tag{}, contador = L"0", partida{}, subpartida{}, tipo_dato = L"TEXTO", decimales = L"0",
                   tipo_ext{}, lon_ext = L"0", tipo_sal{}, lon_sal = L"0", admite_neg = L"N",
                   contador_alternativo = L"0";

    Row columns() const {
        return {objeto,    orden,    campo,   des_cas,  des_eus, tipo,       obligatorio,
                val_def,   num,      tag,     contador, partida, subpartida, tipo_dato,
                decimales, tipo_ext, lon_ext, tipo_sal, lon_sal, admite_neg, contador_alternativo};
    }
};

inline std::vector<Row> objetosRows(const std::vector<PropertyRow>& props) {
    std::vector<Row> rows;
    for (const PropertyRow& p : props) rows.push_back(p.columns());
    return rows;
}

// A storage object holding the OBJETOS table, answering as the storage object does.
inline std::shared_ptr<MemoryStorage> objetosStorage(const std::vector<PropertyRow>& props = {}) {
    auto s = std::make_shared<MemoryStorage>(
        L"OBJETOS",
        std::vector<Text>{
            L"OBJETO",    L"ORDEN",    L"CAMPO",   L"DES_CAS",  L"DES_EUS", L"TIPO",       L"OBLIGATORIO",
            L"VAL_DEF",   L"NUM",      L"TAG",     L"CONTADOR", L"PARTIDA", L"SUBPARTIDA", L"TIPO_DATO",
            L"DECIMALES", L"TIPO_EXT", L"LON_EXT", L"TIPO_SAL", L"LON_SAL", L"ADMITE_NEG", L"CONTADOR_ALTERNATIVO"});
    s->rows = objetosRows(props);
    return s;
}

}  // namespace qm::testing
