#pragma once
// ClsCampo: one field of a record layout: its definition, its type's formatting, its place in
// the record, and its share in taking records apart and building them.

#include <cstdint>

#include "layouts/elemento.h"

namespace qm::layouts {

// The six formatting classes of the field types.
enum class ClaseFormato : uint8_t { Txt, Num, NumSigno, Dec3, CentSigno, Cent };

struct TipoCampo {
    TextView nombre;
    ClaseFormato clase;
    TextView prefijo;
    TextView sufijo;
};
// The ten field types, in the order of the type list.
inline constexpr TipoCampo kTiposCampo[] = {
    {L"TXT", ClaseFormato::Txt, L"", L""},          {L"NUM", ClaseFormato::Num, L"", L""},
    {L"NUM+-", ClaseFormato::NumSigno, L"", L""},   {L"DEC3+-", ClaseFormato::Dec3, L"", L""},
    {L"NE+", ClaseFormato::Num, L"*@+", L"#"},      {L"NNE+", ClaseFormato::Num, L"*&+", L"#"},
    {L"NE+-", ClaseFormato::NumSigno, L"*@", L"#"}, {L"NNE+-", ClaseFormato::NumSigno, L"*&", L"#"},
    {L"CENT+-", ClaseFormato::CentSigno, L"", L""}, {L"CENT", ClaseFormato::Cent, L"", L""},
};
// The listed type of that exact name, or nullptr.
const TipoCampo* buscarTipo(TextView nombre) noexcept;
// The class of a type for the definition check: an unlisted type counts as text.
ClaseFormato claseDeTipo(TextView nombre) noexcept;

// The shapes a record is taken apart into by fields.
enum class Maestro : uint8_t { MAO, MAC, MAP };
// The shape named "MAO", "MAC" or "MAP" (as by-name callers give it); 5 for another text.
Maestro maestroDeTexto(const Text& tipo);

// What building one record learns of its fields: false once a value was rejected or a
// mandatory field had none, so the record is not handed out.
struct Generacion {
    bool correcto = true;
    // The value part of the field being formatted, kept from one field to the next so it keeps
    // its room.
    Text parte;
};

class ClsCampo : public ElementoFormato {
public:
    static constexpr const wchar_t* kClassName = L"ClsCampo";
    static void describe(Members<ClsCampo>& m);
    const ClassInfo* classInfo() const override;
    Text typeName() const override { return kClassName; }

    bool esTabla() const noexcept override { return false; }

    // --- Definition ---------------------------------------------------------------------
    const Text& strNombreCampo() const noexcept { return nombre_; }
    const Text& strTipoCampo() const noexcept { return tipo_; }
    const Text& strTipoVisor() const noexcept { return visor_; }
    int16_t intLongCampo() const noexcept { return longitud_; }
    const Text& strCampoCiego() const noexcept { return ciego_; }
    const Text& strCampoDescripcion() const noexcept { return descripcion_; }
    const Text& strObjeto() const noexcept { return objeto_; }
    const Text& strPropiedad() const noexcept { return propiedad_; }
    int32_t lngContador() const noexcept { return contador_; }
    bool booDefineTipo() const noexcept { return defineTipo_; }
    bool booObligatorio() const noexcept { return obligatorio_; }
    int32_t lngLongRealCampo() const noexcept { return longitudReal_; }

    // Takes the definition from a field definition list, by the "CPO_" keys or by position
    // (a split line of the definition file). An item that is missing or does not convert is
    // reported ("Asignar Propiedades") and leaves its property as it was; the result tells
    // whether every item was taken.
    bool AsignarPropiedades(const Collection& datos, bool porClave);
    // The definition as a keyed list ("CPO_CON" ... "CPO_OBJ"), as the writer checks it.
    void CargarColPropiedades(Collection& lista) const;
    // True unless the field is mandatory and the value is exactly "".
    bool booObligatorioCumplido(TextView valor) const noexcept { return !(obligatorio_ && valor.empty()); }
    // Appends items 2 to 13 of a definition row for the given number and table row.
    void ObtenerDatosCampo(int16_t numero, int32_t fila, Collection& lista) const;
    static void ObtenerListaTipos(Collection& datos);

    // --- Type and formatting --------------------------------------------------------------
    // False for a type outside the type table.
    bool tipoListado() const noexcept { return tipoInfo_ != nullptr; }
    // The formatting class; an unlisted type shows its box and is formatted as text.
    ClaseFormato strTipoFormateo() const;
    Text strValorDefecto() const;
    // The field text, prefix and suffix included. `aceptado`, when given, is cleared when the
    // type rejected the value (the field then holds the formatter's preset).
    Text strFormatearValorFichero(const Text& valor, bool* aceptado = nullptr) const;
    // The same, appended to `destino`; `parte` is the room the value part is formatted in.
    void anexarValorFichero(Text& destino, const Text& valor, bool* aceptado, Text& parte) const;
    bool booFormatearValorTexto(const Text& valor, Text& resultado) const;
    bool booFormatearValorNumerico(const Text& valor, bool conSigno, Text& resultado) const;
    bool booFormatearValorDecimal(const Text& valor, int16_t decimales, Text& resultado, bool conSigno,
                                  bool puntoImplicito) const;

    // Numeric text tests shared with the definition checks.
    static bool booDescomponerNumero(TextView valor, wchar_t marca, Text& signo, Text& enteros, Text& decimales);
    static bool booSoloDigitos(TextView s) noexcept;
    static bool booEsNumerico(TextView s);
    static bool booNumeroConSigno(TextView s) noexcept;
    static bool booNumeroDecimal(TextView s, int n) noexcept;
    static Text strQuitarCerosIzquierda(TextView s);
    static Text strQuitarCerosDerecha(TextView s);

    // --- Place in the record ----------------------------------------------------------------
    bool booAgregar_LngIni_Campos(bool enTabla, int32_t& inicial, int32_t longitudFila);
    int32_t lngPosicionInicial(int32_t fila) const;
    int32_t lngPosicionFinal(int32_t fila) const;
    // The raw slice of the field in the record ("" when the record ends before it).
    Text StrExtraerValor(TextView registro, int16_t fila) const;
    // True when the slice's type-defining content matches the blind value (blanks and case aside).
    bool coincideTipo(TextView registro) const;
    bool BooAsignarValor(Text& registro, const Text& valor, int16_t fila) const;

    // --- Taking records apart ---------------------------------------------------------------
    bool booCargar_Maestro(TextView registro, int16_t fila, Collection& maestro, Maestro tipo) const;
    bool booLlenarColeccion(TextView registro, int16_t fila, Collection& datos) const;
    bool booFTO_CamposValoresCOL(TextView registro, int16_t fila, Collection& datos) const;
    bool booLstbox_Maestro(Collection& maestro, Collection& lista, Text& ultimoObjeto) const;
    void AgregarObjetoMaestro(Collection& datos) const;

    // --- Building records -------------------------------------------------------------------
    // Each appends the field's text to the record being built, its value taken by object and
    // property (MAO), by counter (MAC), by item position (COL) or by name from a table row.
    void strValorFichero_PorObjetoyPropiedad(const Collection& datos, Generacion& g, Text& registro) const;
    void strValorFichero_PorContador(const Collection& datos, Generacion& g, Text& registro) const;
    void strValorFichero_Col(const Collection& datos, int32_t posicion, Generacion& g, Text& registro) const;
    void strValorFichero_PorNombre(const Collection& fila, Generacion& g, Text& registro) const;

    // --- Record verification -----------------------------------------------------------------
    // Tests the field's slice for the row (0 outside tables): present when mandatory, prefix and
    // suffix of its type, characters of its class. Appends one text per fault; true when none.
    bool booVerificarRegistro(TextView registro, int32_t fila, Collection& errores) const;

    // --- Editing and reports ------------------------------------------------------------------
    // Appends the field's grid row: eleven columns separated by TAB.
    void PropiedadesGrid(Collection& lista) const;
    // The report line of the field for a table row (0 outside tables) and a field number.
    Text strLineaInforme(int32_t fila, int16_t numero) const;
    void ObtenerInforme(int32_t fila, Collection& lista, int16_t numero) const;
    // Takes every member of another field's definition (not its place in the record).
    void copiarDefinicion(const ClsCampo& otro);

    // --- Definition check and the definition file ------------------------------------------
    bool booValidarCampo(const Collection& datos, Collection& errores) const;
    // The field's line of the definition file, "" when the field fails its check or cannot
    // be written so that it reads back the same.
    Text strCadenaFormato(const Text& formato, const Text& separador) const;
    bool booFicheroFormato(const Text& formato, const Text& separador, Collection& lineas) const;

private:
    void asignarTipo(Text tipo);
    void asignarLongitud(int16_t l);
    void asignarContador(int32_t c);
    bool tieneObjetoYPropiedad() const noexcept { return !objeto_.empty() && !propiedad_.empty(); }
    // The box of a mandatory field without a value, under `titulo`.
    void avisarObligatorio(const wchar_t* titulo) const;
    // The last steps of a field's value: the mandatory check, the not-found message (when
    // given) and the formatting.
    void cerrarValor(const Text& valor, const Text* noEncontrado, Generacion& g, Text& registro) const;
    // The formatting alone, for a value the field takes without looking it up.
    void cerrarSinComprobar(const Text& valor, Generacion& g, Text& registro) const;

    Text nombre_;
    Text tipo_ = L" ";
    const TipoCampo* tipoInfo_ = nullptr;
    Text visor_;
    int16_t longitud_ = 0;
    int32_t longitudReal_ = 0;
    Text ciego_;
    Text descripcion_;
    Text objeto_;
    Text propiedad_;
    int32_t contador_ = 0;
    Text claveContador_;  // "K_" and the counter, for the MAC shapes
    bool defineTipo_ = false;
    bool obligatorio_ = false;
    bool enTabla_ = false;
    int32_t longitudFila_ = 0;
    int32_t inicio_ = 0;
};

using CampoRef = std::shared_ptr<ClsCampo>;

}  // namespace qm::layouts
