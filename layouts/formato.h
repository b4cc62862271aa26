#pragma once
// ClsFormato: a named record layout, an ordered list of fields and repeating tables.

#include <cstdint>

#include "layouts/campo.h"
#include "layouts/tabla.h"

namespace qm::layouts {

// The shapes a record is built from.
enum class Entrada : uint8_t { MAO, MAC, COL };
// The shape named "MAO", "MAC" or "COL"; 5 for another text.
Entrada entradaDeTexto(const Text& tipo);

class ClsFormato : public Object {
public:
    static constexpr const wchar_t* kClassName = L"ClsFormato";
    static void describe(Members<ClsFormato>& m);
    const ClassInfo* classInfo() const override;
    Text typeName() const override { return kClassName; }

    ClsFormato() : items_(Collection::create()) {}

    const Text& strNombre() const noexcept { return nombre_; }
    void strNombre(const Text& nombre) { nombre_ = toUpper(trimBlanks(nombre)); }
    const Collection& colCamposFormato() const noexcept { return *items_; }
    int16_t intCamposVacios = 0;

    // --- Positions and access -------------------------------------------------------------
    bool booAgregar_LngIni_Campos();
    int32_t lnglongitud() const noexcept;
    int32_t lngLongitudCampo(const Text& tabla, const Text& campo) const;
    int32_t lngContadorCampo(const Text& campo) const;
    int32_t lngNumFilasTabla(const Text& tabla) const;
    bool booIdentificarRegistro(TextView registro) const;
    // The field of that name (in the table of that name when `tabla` is not blank), or
    // nullptr after the not-found box.
    const ClsCampo* booIdentificarCampo(const Text& campo, const Text& tabla) const;
    Text strExtraerCampo(TextView registro, const Text& campo, const Text& tabla, int16_t fila) const;
    bool BooAsignarValor(Text& registro, const Text& valor, const Text& campo, const Text& tabla, int16_t fila) const;

    // --- Taking records apart ---------------------------------------------------------------
    bool booCargar_Maestro(TextView registro, Collection& maestro, Maestro tipo) const;
    bool booObtenerValorCampoTabla(TextView registro, Collection& datos) const;
    bool booFTO_CamposValoresCOL(TextView registro, Collection& datos) const;
    bool booLstbox_Maestro_For(Collection& maestro, Collection& lista) const;

    // --- Building records -------------------------------------------------------------------
    Text strConstruirRegistro(const Collection& datos, Entrada tipo, Generacion& g) const;

    // --- Definition ---------------------------------------------------------------------------
    bool booValidarCampo(const Collection& datos, Collection& errores, const Text& campo) const;
    // Adds a field at the end, or before the item named `posterior` when given. `completo`
    // tells whether the field took every item of its definition.
    bool booAgregarCampo(const Collection& datos, bool conClave, const Text* posterior = nullptr,
                         bool* completo = nullptr);
    // Adds a table under its name; a table without a name is ignored (true).
    bool AgregarTabla(const TablaRef& tabla);
    // Offers a field line to the table of that name; `restantes` receives the fields the
    // table still expects. False when the field was not added.
    bool AgregarCampoTabla(const Text& tabla, const Collection& datos, int16_t& restantes, bool* completo = nullptr);
    void ObtenerDatosFormato(Collection& datos) const;
    bool booFicheroFormato(const Text& separador, Collection& lineas) const;

    // --- Record verification --------------------------------------------------------------
    // Verifies every item (all of them, also after one failed); true when all passed.
    bool booVerificarRegistro(TextView registro, Collection& errores) const;

    // --- Editing ------------------------------------------------------------------------------
    // Every edit takes effect whole or not at all, and places the items again afterwards, so
    // records built or read after it follow the layout as it now stands.
    //
    // Adds the has-table entry of the layout to `datos`; false for a layout without items.
    bool booExiste_Si_No_Tabla(Collection& datos) const;
    // Appends the grid row of every field; a table is reported and makes the result false.
    bool booGridCampos(Collection& lista) const;
    // Removes the item of that name ("" names the placeholder once one was inserted).
    bool booBorrarCampo(const Text& nombre);
    // Inserts the empty placeholder field "CPO_KKK" before the item of that name.
    void AgregarCampoVacio(const Text& posterior);
    // Changes the field `campo` to the definition (by key): in place under the same name, else
    // a new field in its place.
    bool booModificarCampo(const Text& campo, const Collection& datos);
    // Adds a field from a definition by key, at the end or before `posterior`, as an edit.
    // A definition the field cannot take whole is refused with a box titled `titulo`.
    bool agregarCampoEditado(const Collection& datos, const Text* posterior, const wchar_t* titulo);
    // Places every item again: after an edit, positions follow the items as they now stand.
    void recolocar();

    // --- Reports ------------------------------------------------------------------------------
    // Adds the header, the field lines and the footer; false after a failure (reported).
    bool ObtenerInforme(Collection& lista) const;
    void CabeceraInforme(Collection& lista) const;
    void PieInforme(Collection& lista) const;

private:
    // A field from an edit's definition by key, or nullptr after the box (titled `titulo`)
    // saying what it cannot take: an item that does not convert, an unlisted type, a length or
    // counter that is not a number.
    CampoRef campoDeEdicion(const Collection& datos, const wchar_t* titulo) const;
    // Adds a field under its name, at the end or before the item named `posterior`.
    void anexar(const CampoRef& campo, const Text* posterior);

    Text nombre_;
    CollectionRef items_;
};

using FormatoRef = std::shared_ptr<ClsFormato>;

}  // namespace qm::layouts
