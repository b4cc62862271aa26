#pragma once
// Emptying a collection the caller hands in.

#include "common/collection.h"

namespace qm::storage {

// Removes the first item until none is left; failures are ignored and a missing collection
// leaves nothing to do.
inline void VaciarColeccion(CollectionRef& p_Col) {
    if (!p_Col) return;
    try {
        while (p_Col->Count() > 0) p_Col->Remove(Variant(int32_t{1}));
    } catch (...) {}
}

}  // namespace qm::storage
