#pragma once
// clsDefinicionObjeto: the definition of one entity, its property rows as the OBJETOS query read
// them. Created only by the entity manager's load and handed out as the items of `Objetos`.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/collection.h"
#include "platform/system/text.h"

namespace qm::entities {

// Positions of the columns in a property row (the order of the manager's `Campos`).
namespace col {
inline constexpr int32_t OBJETO = 1, ORDEN = 2, CAMPO = 3, DES_CAS = 4, DES_EUS = 5, TIPO = 6, OBLIGATORIO = 7,
                         VAL_DEF = 8, NUM = 9, TAG = 10, CONTADOR = 11, PARTIDA = 12, SUBPARTIDA = 13, TIPO_DATO = 14,
                         DECIMALES = 15, TIPO_EXT = 16, LON_EXT = 17, TIPO_SAL = 18, LON_SAL = 19, ADMITE_NEG = 20,
                         CONTADOR_ALTERNATIVO = 21;
}

// The text at a position of a row ("" for Empty or Null); raises 9 for a position the row lacks.
Text textoColumna(const Collection& fila, int32_t posicion);
// The trimmed, upper-cased text converted as a whole to a 32-bit integer: an optional sign and
// digits only. Raises 13 for anything else (the empty text included), 6 beyond 32 bits.
int32_t enteroCompleto(const Text& texto);
// The four memory types an instance holds; any other type has no value in an instance.
bool esTipoMemoriaTratado(const Text& tipo);
// Whether a value is of the kind a memory type stores (any kind for a type not among the four).
bool admiteTipo(const Text& tipo, const Variant& valor);
// The empty value of a memory type: 0, 0 as currency, False or "".
Variant vacioDe(const Text& tipo);
// The row an item of a row collection holds; 13 when it holds something else (91 for Nothing).
const Collection& filaDe(const Variant& item);

// The four memory types by code, and any other.
enum class TipoMemoria : uint8_t { LNG, CUR, BOO, STR, Otro };
TipoMemoria codigoTipo(const Text& tipo);
// admiteTipo by code.
bool admiteTipo(TipoMemoria tipo, const Variant& valor);

class clsDefinicionObjeto : public Dispatchable<clsDefinicionObjeto> {
public:
    static constexpr const wchar_t* kClassName = L"clsDefinicionObjeto";
    static void describe(Members<clsDefinicionObjeto>& m);

    // What the template knows of one property row.
    struct PropiedadPlantilla {
        Text clave;  // CAMPO as read: the row's key in Propiedades
        std::size_t hash = 0;
        TipoMemoria tipo = TipoMemoria::Otro;
        Text tipoTexto;                 // the memory type trimmed and upper-cased, as strTipoMemoria gives it
        std::optional<int32_t> numero;  // NUM, when it can be read
    };

    Text strNombre;
    CollectionRef Propiedades = Collection::create();

    // Empties p_Objeto and fills it with the default value of each property of the four memory
    // types, in property order.
    bool booCrearObjeto(const CollectionRef& p_Objeto);
    // Adds a row to Propiedades under its CAMPO value; on failure shows "Cargar Propiedad".
    bool booCargarPropiedad(Variant& p_Propiedad);

    // Getters: on failure each shows a box under its own title and gives the empty result.
    int32_t lngNumero(const Text& p_strPropiedad);
    // lngNumero with its outcome: False (after the same box) when NUM cannot be read.
    bool booObtenerNumero(const Text& p_strPropiedad, int32_t& p_lngNumero);
    int32_t lngLongitudExterna(const Text& p_strPropiedad);
    int32_t lngLongitudSalida(const Text& p_strPropiedad);
    int32_t lngContador(const Text& p_strPropiedad);
    int32_t lngContadorAlternativo(const Text& p_strPropiedad);
    Text strTipoMemoria(const Text& p_strPropiedad);
    Text strTipoDato(const Text& p_strPropiedad);
    Text strTipoExterno(const Text& p_strPropiedad);
    Text strTipoSalida(const Text& p_strPropiedad);
    Text strTag(const Text& p_strPropiedad);
    bool booObligatorio(const Text& p_strPropiedad);
    bool booAdmiteNegativo(const Text& p_strPropiedad);
    int32_t lngPartida(const Text& p_strPropiedad);
    bool booSubPartida(const Text& p_strPropiedad);
    int16_t intDecimales(const Text& p_strPropiedad);
    // The CAMPO of the row at a position from 1, trimmed and upper-cased.
    Text strPropiedad(int16_t p_intNdx);
    Text strDescripcion(const Text& p_strPropiedad, const Text& p_strIdioma);
    Variant varValorDefecto(const Text& p_strPropiedad);
    // Empties p_Lista and appends the CAMPO of each row as read. Shows no boxes.
    void ObtenerListaPropiedades(const CollectionRef& p_Lista);

    // Value texts of a property of an instance: screen and print form, record-file form and
    // box-table form. Failures show a box ("Valor PAN", "Valor FIC", "Valor Tabla Partidas") and give "".
    Text strValorPAN(const Text& p_strPropiedad, const CollectionRef& p_Objeto);
    Text strValorFIC(const Text& p_strPropiedad, const CollectionRef& p_Objeto);
    Text strValorTablaPartidas(const Text& p_strPropiedad, const CollectionRef& p_Objeto);
    // Append the texts of an instance keyed "K_" + counter, and the box-table entries keyed
    // "K_" + box number. False when a step failed or a property is missing from the instance.
    bool booObtenerMAC_IMP(const CollectionRef& p_ValoresObjeto, const CollectionRef& p_MAC_IMP,
                           bool p_booUtilizarContadorAlternativo);
    bool booObtenerMAC_FIC(const CollectionRef& p_ValoresObjeto, const CollectionRef& p_MAC_FIC,
                           bool p_booUtilizarContadorAlternativo);
    bool booObtenerTablaPartidas(const CollectionRef& p_ValoresObjeto, const CollectionRef& p_TablaPartidas);

    // The memory type of a row in hand (the row must exist); raises on failure.
    static Text tipoMemoriaDe(const Collection& fila);

    // The template's entry for a property (names compare without regard to case); nullptr when
    // no row of Propiedades is keyed so or a row could not be read. Shows no boxes.
    const PropiedadPlantilla* propiedadPlantilla(TextView p_strPropiedad);
    // Builds the template from the rows of Propiedades: the load calls it once they are all in;
    // rows added later or Propiedades replaced make it build again when next needed. A row
    // changed in place after the load is not followed by creation and assignment.
    void prepararPlantilla();

private:
    enum class Forma { PAN, FIC, TablaPartidas };
    // The row of a property (raises 5 when the entity lacks it).
    const Collection& fila(const Text& p_strPropiedad) const;
    Text texto(const Text& p_strPropiedad, int32_t columna, const wchar_t* titulo);
    int32_t entero(const Text& p_strPropiedad, int32_t columna, const wchar_t* titulo);
    bool leerEntero(const Text& p_strPropiedad, int32_t columna, const wchar_t* titulo, int32_t& valor);
    bool marca(const Text& p_strPropiedad, int32_t columna, const wchar_t* marca, const wchar_t* titulo);
    // The text of a value in one form; `falta` is set when the instance lacks the property.
    Text valorTexto(Forma forma, const Text& p_strPropiedad, const CollectionRef& p_Objeto, bool* falta);
    bool obtenerMAC(Forma forma, const CollectionRef& p_ValoresObjeto, const CollectionRef& p_MAC,
                    bool p_booUtilizarContadorAlternativo);
    void obtenerListaPorNombre(const Variant& p_Lista);
    // Creation row by row, with the boxes of the rows that need one.
    bool crearFilaAFila(Collection& objeto, const Collection& propiedades);
    bool plantillaAlDia() const noexcept {
        return Propiedades && plantillaDe_ == Propiedades && plantillaFilas_ == Propiedades->Count();
    }

    // The template: one entry per readable row, an open-addressed table of entry positions (+1;
    // 0 is free) by the key's hash, and the new instance when every row gives its default without
    // a box (else no names: creation goes row by row): its names, which every instance made from
    // it shares, and its parsed defaults.
    std::vector<PropiedadPlantilla> plantilla_;
    std::vector<uint32_t> tablaPlantilla_;
    KeyTableRef nombresInstancia_;
    std::vector<Variant> defectos_;
    CollectionRef plantillaDe_;  // the Propiedades it was built from
    std::size_t ultimo_ = 0;     // the entry found last
    int32_t plantillaFilas_ = -1;
};

}  // namespace qm::entities
