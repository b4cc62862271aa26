#pragma once
// The keyed-row loader: rows of a query as collections keyed by column name. One source, built
// into every library that loads keyed rows from its own database.

#include <cstdint>

#include "common/collection.h"
#include "platform/dao/dao.h"

namespace qm::storage {

// Empties p_Col, opens p_strSQL on p_Dtb as a read-only forward-only snapshot and appends one
// row per record (up to p_lngMaximo rows when it is above 0): a collection of the record's values
// as text, not trimmed, null as "", each keyed by its column name trimmed and upper-cased.
// A failing step shows its description in a box titled "booBAS_CargarColeccion" and makes the
// result False; a query that cannot be opened ends the call at once with no row; a value that
// cannot be read is "" in its row, and a column whose key repeats is left out of the row.
bool booBAS_CargarColeccion(dao::DatabaseRef& p_Dtb, CollectionRef& p_Col, Text& p_strSQL, int32_t p_lngMaximo);

}  // namespace qm::storage
