// The keyed-row loader.
#include "storage/bfg_bas.h"

#include "common/failure.h"
#include "storage/bfg_col.h"

namespace qm::storage {

namespace {
constexpr const wchar_t* kTitle = L"booBAS_CargarColeccion";
}

bool booBAS_CargarColeccion(dao::DatabaseRef& p_Dtb, CollectionRef& p_Col, Text& p_strSQL, int32_t p_lngMaximo) {
    bool ok = true;
    VaciarColeccion(p_Col);
    int32_t lngFilas = 0;
    dao::RecordsetRef rst;
    // Opening has its own step so that a failure returns before there is a recordset to read or
    // close. The null checks raise inside it and so end in False as well.
    if (!step(kTitle, [&] {
            if (!p_Dtb || !p_Col) raise(err::ObjectNotSet);
            rst = p_Dtb->OpenRecordset(p_strSQL, dao::dbOpenSnapshot, dao::dbReadOnly | dao::dbForwardOnly);
        }))
        return false;
    // An error that escapes the inner steps, such as one from MoveNext, ends the loading, but rows
    // already added stay in p_Col.
    bool leidas = step(kTitle, [&] {
        // The keys of the columns, worked out once: a key that repeats is left out of every row.
        int32_t n = rst->fieldCount();
        std::vector<Text> keys(static_cast<std::size_t>(n));
        std::vector<dao::FieldRef> fields;
        for (int32_t i = 0; i < n; ++i) {
            keys[static_cast<std::size_t>(i)] = toUpper(trimBlanks(rst->fieldName(i)));
            fields.push_back(rst->Fields(i));
        }
        // Without a repeated key every row takes its keys from one shared table.
        KeyTableRef shared;
        // Columns "Id" and " ID" both give the key "ID". The duplicate error is absorbed here and
        // shared stays null, so each row is then keyed column by column.
        try {
            shared = KeyTable::make(keys);
        } catch (const AutomationError& e) {
            if (e.number() != err::DuplicateKey) throw;
        }
        while (!rst->Eof()) {
            ++lngFilas;
            auto colFila = shared ? Collection::create(shared) : Collection::create();
            for (int32_t i = 0; i < n; ++i) {
                Text value;
                // A failure here costs one value, not the row. The text is cleared again because a
                // failed append may leave part of it.
                if (!step(kTitle, [&] {
                        value.clear();
                        fields[static_cast<std::size_t>(i)]->appendValueText(value);
                    })) {
                    ok = false;
                    value.clear();
                }
                // addNext is given no key, so every column must add a value in order, even ""
                // after a failed read, or later values would fall under the wrong keys.
                if (!step(kTitle, [&] {
                        if (shared)
                            colFila->addNext(Variant(std::move(value)));
                        else
                            colFila->add(Variant(std::move(value)), keys[static_cast<std::size_t>(i)]);
                    }))
                    ok = false;
            }
            p_Col->add(Variant(colFila));
            // Tested after the add and before moving on: with a maximum of 2, the loop stops on
            // the second record without fetching a third.
            if (p_lngMaximo > 0 && lngFilas >= p_lngMaximo) break;
            rst->MoveNext();
        }
    });
    // Reached after a failed read too; the outcome of closing does not alter the result.
    quietStep([&] { rst->Close(); });
    return ok && leidas;
}

}  // namespace qm::storage
