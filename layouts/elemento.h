#pragma once
// What fields and tables have in common as items of a record layout.

#include "common/collection.h"

namespace qm::layouts {

class ElementoFormato : public Object {
public:
    virtual bool esTabla() const noexcept = 0;
    // "CAMPO" for a field, "TABLA" for a table.
    Text strTipoObjeto() const { return esTabla() ? L"TABLA" : L"CAMPO"; }
};

// The object held by an item the library itself added (a layout, field or table).
inline Object& objeto(const Variant& v) { return **v.getIf<ObjectRef>(); }

// Items of a layout's collection are always fields or tables: the layout alone adds them.
inline ElementoFormato& elemento(const Variant& v) { return static_cast<ElementoFormato&>(objeto(v)); }

}  // namespace qm::layouts
