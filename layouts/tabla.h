#pragma once
// clsTabla: a repeating table of a record layout, a group of fields repeated lngFilas times.

#include <cstdint>

#include "layouts/campo.h"

namespace qm::layouts {

class clsTabla : public ElementoFormato {
public:
    // The most rows a table may have: rows are numbered with 16-bit integers.
    static constexpr int32_t kMaxFilas = 32767;

    static constexpr const wchar_t* kClassName = L"clsTabla";
    static void describe(Members<clsTabla>& m);
    const ClassInfo* classInfo() const override;
    Text typeName() const override { return kClassName; }

    clsTabla() : campos_(Collection::create()) {}
    bool esTabla() const noexcept override { return true; }

    // Field definitions the table still expects while the definition file is read.
    int32_t intCamposEsperados = 0;

    const Text& strNombre() const noexcept { return nombre_; }
    void strNombre(const Text& nombre) { nombre_ = toUpper(trimBlanks(nombre)); }
    int32_t lngFilas() const noexcept { return filas_; }
    void lngFilas(int32_t filas) { filas_ = filas; }
    int32_t lngCampos() const noexcept { return campos_->Count(); }
    int16_t intCampos() const noexcept { return static_cast<int16_t>(campos_->Count()); }
    int32_t lngLongitudFila() const noexcept;
    int64_t lngLongRealTabla() const noexcept { return static_cast<int64_t>(lngLongitudFila()) * filas_; }
    const Collection& colCamposTabla() const noexcept { return *campos_; }
    // The fields of one row, in order.
    template <class F>
    void paraCadaCampo(F&& f) const {
        for (const Variant& v : *campos_) f(static_cast<const ClsCampo&>(objeto(v)));
    }

    // Takes rows, name and expected field count from a split table line.
    bool AsignarPropiedades(const Collection& datos);
    // Adds a field from a definition list while the table expects fields. False when the
    // table refused it or the field could not be added.
    bool AgregarCampo(const Collection& datos, bool porClave, bool* completo = nullptr);
    int32_t lngLongitudCampo(const Text& campo) const;

    bool booAgregar_LngIni_Campos(int32_t& inicial);

    bool booObtenerValorCampo(TextView registro, Collection& datos) const;
    bool booFTO_CamposValoresCOL(TextView registro, Collection& datos) const;
    bool booCargar_Maestro(TextView registro, Collection& maestro) const;
    bool booLstbox_Maestro(Collection& maestro, Collection& lista, Text& ultimoObjeto) const;

    Text strValorFichero(const Collection& datos, Generacion& g) const;

    // Verifies every field in every row; true when all passed.
    bool booVerificarRegistro(TextView registro, Collection& errores) const;
    // Adds one report line per row and field, raising the running field number before each.
    // False after a failure (reported), which ends the table's lines.
    bool ObtenerInforme(Collection& lista, int16_t& numero) const;

    void ObtenerDatosTabla(Collection& lista, int16_t& contador, const Text& formato) const;
    Text strCadenaFormato(const Text& formato, const Text& separador) const;
    bool booFicheroFormato(const Text& formato, const Text& separador, Collection& lineas) const;

private:
    Text nombre_;
    int32_t filas_ = 0;
    CollectionRef campos_;
};

using TablaRef = std::shared_ptr<clsTabla>;

}  // namespace qm::layouts
