/*
 * Moves declaration rows and column widths between collections, a grid and an INI file. The work
 * is cut into step and quietStep pieces, so a failure ends one piece and the following ones still
 * run. Filling the grid reports failures in a box, while widths, row marking and text fitting fail
 * without a word.
 */
#include "outputs/grid_helpers.h"

#include "common/failure.h"
#include "conversions/justify.h"
#include "outputs/ini_rutas.h"
#include "platform/automation/convert.h"

namespace qm::outputs {

namespace {
// Shared by loading and saving, which must use the same key to find each other's values.
Text claveAncho(int32_t columna) { return L"COLWIDTH " + std::to_wstring(columna); }
}  // namespace

void CargarGrid(ui::Grid& p_Grid, CollectionRef& p_colFilas) {
    constexpr const wchar_t* kTitulo = L"CargarGrid";
    // Leaves the fixed row and one old row, the last one. With one fixed row that is the last row
    // moved up and the rest cut away at once, as removing row 1 over and over would leave it.
    step(kTitulo, [&] {
        if (p_Grid.Rows() <= 2) return;
        if (p_Grid.FixedRows() <= 1) {
            const int32_t ultima = p_Grid.Rows() - 1;
            for (int32_t c = 0; c < p_Grid.Cols(); ++c) p_Grid.setTextMatrix(1, c, p_Grid.TextMatrix(ultima, c));
            p_Grid.setRows(2);
        } else {
            while (p_Grid.Rows() > 2) p_Grid.RemoveItem(1);
        }
    });
    int32_t filas = 0;
    step(kTitulo, [&] {
        Collection& coleccion = collectionOf(p_colFilas);
        filas = coleccion.Count();
        for (const Variant& v : coleccion)
            step(kTitulo, [&] {
                CollectionRef fila = asCollection(v);
                p_Grid.AddItem(strFilaGrid(fila), Variant::missing());
            });
    });
    // The old row goes only after the new ones are in, so a data row remains throughout. From 11
    // rows the grid is cut to 2, grows to 5 with three new rows, and ends at 4.
    step(kTitulo, [&] {
        if (p_Grid.Rows() > 2) p_Grid.RemoveItem(1);
    });
    step(kTitulo, [&] {
        if (filas > 0) return;
        for (int32_t c = 0; c < p_Grid.Cols(); ++c) p_Grid.setTextMatrix(1, c, Text());
    });
}

// A TAB inside a text starts another cell. After a failure the texts gathered so far are returned.
Text strFilaGrid(CollectionRef& p_colFila) {
    Text fila;
    step(L"", [&] {
        for (const Variant& v : collectionOf(p_colFila)) {
            fila += CStr(v);
            fila += L'\t';
        }
    });
    return fila;
}

void CargarAnchosColumnas(ui::Grid& p_Grid, const Text& p_strSeccion, const Text& p_strFichero) {
    int32_t columnas = 0;
    if (!quietStep([&] { columnas = p_Grid.Cols(); })) return;
    for (int32_t n = 1; n <= columnas; ++n)
        quietStep([&] {
            const Text ancho =
                strLeerIni(p_strFichero, p_strSeccion, claveAncho(n), CStr(Variant(p_Grid.ColWidth(n - 1))));
            // Grid columns count from 0 and keys from 1. Val reads a text without a number as 0,
            // which hides the column.
            p_Grid.setColWidth(n - 1, roundToLong(Val(ancho)));
        });
}

void GuardarAnchosColumnas(ui::Grid& p_Grid, const Text& p_strSeccion, const Text& p_strFichero) {
    int32_t columnas = 0;
    if (!quietStep([&] { columnas = p_Grid.Cols(); })) return;
    for (int32_t n = 1; n <= columnas; ++n)
        quietStep(
            [&] { EscribirIni(p_strFichero, p_strSeccion, claveAncho(n), CStr(Variant(p_Grid.ColWidth(n - 1)))); });
}

void MarcarFilaGrid(ui::Grid& p_Grid, int16_t p_intFila) {
    // Setting the current cell collapses the selection onto it, so the selection's end comes last.
    quietStep([&] { p_Grid.setCol(0); });
    // A row outside the grid fails here alone, leaving the current row as it was.
    quietStep([&] { p_Grid.setRow(p_intFila); });
    quietStep([&] { p_Grid.setRowSel(p_intFila); });
    quietStep([&] { p_Grid.setColSel(p_Grid.Cols() - 1); });
}

Variant varTextoJustificado(const Text& p_strTexto, int16_t p_intJustificacion, int32_t p_lngAncho) {
    return quietGuard(Variant(), [&] {
        // Treated as text, so "-12" is padded like a word.
        return Variant(conv::strJustificar(p_strTexto, conv::kTipoTexto, p_intJustificacion, p_lngAncho));
    });
}

}  // namespace qm::outputs
