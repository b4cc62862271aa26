#pragma once
// The grid procedures of the presentation's selection window: filling its grid with the
// declaration rows, keeping the grid's column widths in the personal configuration file from one
// use of the window to the next, selecting one whole row, and padding a cell's text to a fixed
// width for the printed list.
//
// The grid has one fixed row (row 0, the titles); data rows count from 1, and the grid always
// keeps at least one of them, so an empty list shows one blank row.

#include <cstdint>

#include "common/collection.h"
#include "platform/ui/grid.h"

namespace qm::outputs {

// Replaces the grid's rows with one per row of the collection (each a collection of texts read
// by position, such as the keyed rows of the keyed-row loader); an empty collection leaves one
// blank row. Row 0 is never touched.
void CargarGrid(ui::Grid& p_Grid, CollectionRef& p_colFilas);
// The row's texts, each followed by a TAB, for adding it to the grid.
Text strFilaGrid(CollectionRef& p_colFila);
// The width of each column from "COLWIDTH " + its number from 1 in the section of the INI file,
// the current width being the default; a value that is no number hides the column.
void CargarAnchosColumnas(ui::Grid& p_Grid, const Text& p_strSeccion, const Text& p_strFichero);
void GuardarAnchosColumnas(ui::Grid& p_Grid, const Text& p_strSeccion, const Text& p_strFichero);
// Selects the whole row.
void MarcarFilaGrid(ui::Grid& p_Grid, int16_t p_intFila);
// The text fitted to the width (10 right, 11 left, 12 centred), cut to its first characters when
// longer; an empty value when it fails.
Variant varTextoJustificado(const Text& p_strTexto, int16_t p_intJustificacion, int32_t p_lngAncho);

}  // namespace qm::outputs
