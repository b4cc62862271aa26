#pragma once
// ClsFormato: a named record layout, an ordered list of fields and repeating tables.

#include <cstdint>

#include "layouts/campo.h"
#include "layouts/tabla.h"

namespace qm::layouts {

// The shapes a record is built from.
enum class Entrada : uint8_t { MAO, MAC, COL };

class ClsFormato : public Object {
public:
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

private:
    Text nombre_;
    CollectionRef items_;
};

using FormatoRef = std::shared_ptr<ClsFormato>;

}  // namespace qm::layouts
