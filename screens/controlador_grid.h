#pragma once
// clsControladorGrid: shows a list of entity instances in a grid on one of the host's forms. The
// host gives it the grid's column settings, the query conditions, the controls that depend on the
// list and the pre-selection, then the objects it works with (Inicializar); each load (CargarGrid)
// builds an instance carrying the condition values, has the SQL manager turn it into a query over
// the connection's table, runs it through the storage object, turns every row into an instance
// again (Datos) and shows one row per instance, formatted by the screen interface named like the
// entity, under the properties' descriptions. It also prints the list (ImprimirFlexGrid).
//
// The controller owns none of what it is given: it keeps references to the managers, the storage
// object, the form and the grid until it is released. The SQL manager, the storage object, the
// form, the grid and the screen interfaces are called by member name; the entity manager through
// its interface.

#include <vector>

#include "common/collection.h"

namespace qm::screens {

class clsControladorGrid : public Dispatchable<clsControladorGrid> {
public:
    static constexpr const wchar_t* kClassName = L"clsControladorGrid";
    static void describe(Members<clsControladorGrid>& m);

    clsControladorGrid();

    // The instances of the last load, in the order of the query's rows; grid data row n shows
    // item n. Read and replaced by reference.
    CollectionRef Datos;
    // The language of the headers: "C" Spanish, "E" Basque.
    Text strIdioma = L"C";

    // Pre-selection: the load selects the first instance whose values at the selection fields'
    // positions equal these values.
    void ValoresSeleccion_ADD(Variant& p_varValor);
    void ValoresSeleccion_RESET();
    // A grid column's width (twips) and alignment code, applied by Inicializar.
    void AddColumna(int32_t p_lngColumna, int32_t p_lngAncho, int32_t p_lngAlineacion);
    // Keeps what it is given, binds each condition added so far to its column ("CAMPO") and
    // applies the column settings.
    void Inicializar(Variant& p_GestorPantallas, Variant& p_GestorConexionesSQL, Variant& p_GestorAlmacenamiento,
                     Variant& p_GestorObjetos, Variant& p_Form, const Text& p_strConexion, const Text& p_strItem,
                     const Text& p_strIdioma, Variant& p_Grid);
    // The number of instances in Datos; 0 when it cannot be read.
    int32_t lngFilas() const;
    // The grid's selection end row: with one fixed row, the position in Datos of the selected
    // instance; 0 when it cannot be read.
    int32_t lngFilaSeleccionada() const;
    void AddCondicionConsulta(const Text& p_strCampoItem, const Text& p_strOperando, const Variant& p_varValor);
    // A control of the form enabled only while the list has rows.
    void AddControlDependiente(const Text& p_strNombre, int16_t p_intIndex);
    // The 1-based position, within a loaded instance, of the value the next pre-selection value
    // is compared with.
    void AddCampoSeleccion(int16_t p_intNumero);
    // Loads the list into a new Datos and fills the grid; always Empty.
    Variant CargarGrid(Variant& p_CamposOrden);
    // Fills a grid from a list of instances: one row each below the headers; always Empty.
    Variant CargarFlexGrid(Variant& p_Grid, Variant& p_Datos, Variant& p_GestorObjetos, const Text& p_strObjeto,
                           const Text& p_strIdioma);
    // Prints the list as a plain-text report on the current printer; always Empty.
    Variant ImprimirFlexGrid(const Text& p_strTitulo, const Text& p_strTitulo2, Variant& p_Grid, Variant& p_Datos,
                             Variant& p_GestorObjetos, const Text& p_strObjeto, const Text& p_strIdioma,
                             Variant& p_colTotales, bool p_booHorizontal, int32_t& p_lngTama);
    // Selects the whole grid row that shows item p_lngNum.
    void SeleccionarFilaGrid(Variant& p_Grid, int32_t& p_lngNum);

private:
    struct Columna {
        int32_t columna, ancho, alineacion;
    };
    struct ControlDependiente {
        Text nombre;
        int16_t indice;
    };

    // The lines of ImprimirFlexGrid, between its pointer and printer settings and the end of the
    // document.
    void imprimirLista(const Text& p_strTitulo, const Text& p_strTitulo2, Variant& p_Grid, Variant& p_Datos,
                       Variant& p_GestorObjetos, const Text& p_strObjeto, const Text& p_strIdioma,
                       Variant& p_colTotales, int32_t p_lngTama);
    void Redibujar();
    void HabilitarControles(bool p_boovalor);
    int32_t lngLineaSeleccion(const std::vector<Variant>& p_Valores) const;
    bool booCargarLista(const Variant& p_GestorObjetos, const Variant& p_GestorConexionesSQL,
                        const Variant& p_GestorAlmacenamiento, const Text& p_strItem, const Text& p_strConexion,
                        const CollectionRef& p_Datos, const CollectionRef& p_Condiciones, Variant& p_CamposOrden);
    // The instance in a colObjetos of its own, under the kept entity name.
    CollectionRef colObjetosDe(const Variant& p_Instancia) const;

    std::vector<Variant> ValoresSeleccion;
    std::vector<int16_t> CamposSeleccion;
    std::vector<ControlDependiente> ControlesDependientes;
    // CondicionConsulta entries: "PROPIEDAD", "OPERADOR", "VALOR" and, once bound, "CAMPO".
    CollectionRef Condiciones;
    std::vector<Columna> Columnas;

    // What Inicializar was given.
    Variant gestorPantallas_, gestorConexionesSQL_, gestorAlmacenamiento_, gestorObjetos_, form_, grid_;
    Text strConexion_, strItem_;
};

// Whether two values of any kind are equal as the pre-selection compares them: numbers of any
// kind (Booleans and dates included) by value, texts character by character, a number never
// equal to a text, Empty equal to 0 and to "", Null and objects equal to nothing.
bool valoresIguales(const Variant& a, const Variant& b);

}  // namespace qm::screens
