#pragma once
// clsComboConsulta: one filter of a presentation, loaded from one row of the filters table
// (strNombre + "_COMBOS"). It ties a drop-down list of the selection window to a code field,
// whose selection value filters the declarations, and a description field, whose values the
// user sees; its entries are the distinct code and description pairs of the data query.

#include <cstdint>

#include "common/collection.h"
#include "outputs/campo_consulta.h"

namespace qm::outputs {

class clsComboConsulta : public Dispatchable<clsComboConsulta> {
public:
    static constexpr const wchar_t* kClassName = L"clsComboConsulta";
    static void describe(Members<clsComboConsulta>& m);

    clsComboConsulta();

    Text strNombre;
    Text strDescripcion;
    bool booOpcionTodos = false;  // the list begins with an entry that selects everything
    int32_t lngAnchura = 0;       // twips; 0 or less keeps the design width
    CampoRef objCampoCodigo;
    CampoRef objCampoDescripcion;
    WeakRef<clsGesPresentacion> objGesPresentacion;
    // The entries: a keyed row of the code and description columns, or an empty collection for
    // the "all" entry.
    CollectionRef colValores;

    // Fills the filter from a row of the filters table; False when a column could not be read or
    // names no field of the manager (each failure in its box "Cargar Valores de Combo").
    bool booCargar(CollectionRef& p_Valores);
    // Reads the entries from the manager's data database.
    void CargarValores();
    // Fills a drop-down list from the entries and selects the one matching the code field's
    // selection (the last that matches).
    void CargarComboBox(ObjectRef& p_Cbo);
    // The drop-down's selected position (0-based, -1 none) becomes the code field's selection.
    void lngValorSeleccionado(int32_t p_lngValor);
};

using ComboRef = std::shared_ptr<clsComboConsulta>;

// The filter held in an item of colCombos: 91 for Nothing, 13 for anything else.
ComboRef comboDe(const Variant& item);

}  // namespace qm::outputs
