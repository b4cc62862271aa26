#pragma once
// clsCampoConsulta: one field of a presentation, loaded from one row of the fields table
// (strNombre + "_CAMPOS"): the column that holds it in each language, its title, alignment and
// width, whether it is shown and orderable, its place in the initial ordering and the value the
// current filter selects for it.

#include <cstdint>

#include "common/collection.h"

namespace qm::outputs {

class clsGesPresentacion;

class clsCampoConsulta : public Dispatchable<clsCampoConsulta> {
public:
    static constexpr const wchar_t* kClassName = L"clsCampoConsulta";
    static void describe(Members<clsCampoConsulta>& m);

    // The manager that created the field; it gives the language.
    WeakRef<clsGesPresentacion> objGesPresentacion;
    Text strNombre;
    Text strTipo;  // "STR": a text field; anything else a numeric one
    int32_t lngLongitud = 0;
    Text strAlinecion;  // "C" centred, "D" right, "I" invisible, else left
    Text strDescripcion;
    bool booVisible = false;
    bool booOrdenable = false;
    int16_t intOrdenInicial = 0;
    Text strValorSeleccion;
    Text strTitulo;
    Text strFormateo;
    Text strCampoTablaCas;
    Text strCampoTablaEus;

    // The column of the data query in the manager's language ("C" Spanish, else Basque); ""
    // when it cannot be told.
    Text strCampoTabla() const;
    // Fills the field from a row of the fields table; False when a column could not be read
    // (each failure in its box "Cargar Valores de Campo", the other columns still read).
    bool booCargar(CollectionRef& p_Valores);
    // The literal of the WHERE clause: "NULL" without a selection; a quoted text for a text field
    // and for a selection that is no plain number; else the number unquoted.
    Text strValorSQL();
    // The grid's alignment code: 4 centre, 7 right, 1 left.
    int32_t lngColAlignment() const;
    // The value as a cell of the printed list: exactly lngLongitud characters.
    Text strValorFormateado(const Text& p_strValor);

    // The literal of strValorSQL, raising what fails (the manager's clause reports it).
    Text literalSQL() const;
};

using CampoRef = std::shared_ptr<clsCampoConsulta>;

// The field held in an item of colCampos or colOrden: 91 for Nothing, 13 for anything else.
CampoRef campoDe(const Variant& item);

}  // namespace qm::outputs
