#pragma once
// clsFormato: a display format of a screen control, loaded from one row of
// INTERFACES_PAN_FORMATOS: its generic kind, length and decimals, sign, thousands separators,
// zero filling, upper case and the characters a text control accepts.

#include <cstdint>

#include "common/collection.h"

namespace qm::screens {

// The eighteen fields of a format, in the order of its interface. The binding engine derives a
// format of this shape for every control it handles.
struct DatosFormato {
    Text strFormato;
    Text strFormatoGenerico;
    bool booSigno = true;
    bool booSeparadoresMiles = false;
    int32_t lngNumeroMaximoDigitos = 0;
    bool booCerosIZQ = false;
    bool booCerosDER = false;
    bool booCualquierCaracter = true;
    bool booAlfabeticos = false;
    bool booDigitos = false;
    bool booEspacios = false;
    Text strOtrosCaracteres;
    Text strProhibidos;
    int32_t lngLongitud = 0;
    int32_t lngDecimales = 0;
    bool booPuntoComa = false;
    bool booMostrarCero = false;
    bool booMayusculas = false;

    // Every field but lngNumeroMaximoDigitos, which stays.
    void copiarDe(const DatosFormato& origen);
};

class clsFormato : public Dispatchable<clsFormato>, public DatosFormato {
public:
    static constexpr const wchar_t* kClassName = L"clsFormato";
    static void describe(Members<clsFormato>& m);

    // Loads the format from one row given as texts keyed by column name. True when no step
    // failed; the two warnings (unknown kind, any-character with other character options) do
    // not make it False.
    bool booCargar(Variant& p_Valores);
};

// The reading of a flag column: "S" and "X" are yes, "N" and "" no (trimmed, any case); any
// other text is read as a Boolean, and False when it does not read as one.
bool booValor(const Text& p_strValor);

}  // namespace qm::screens
