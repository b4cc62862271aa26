/*
 * Holds the settings of a screen format and loads them from a collection of named columns.
 * booCargar first reads the format's name and its generic type, then only the columns that type
 * uses, and sets some values itself. Fields the type does not use keep what they held before.
 * booValor and numeroColumna turn the column texts into flags and numbers, and copiarDe carries
 * settings from one object to another.
 */
#include "screens/formato.h"

#include "common/failure.h"
#include "common/text.h"
#include "conversions/from_text.h"
#include "platform/automation/convert.h"

namespace qm::screens {

void clsFormato::describe(Members<clsFormato>& m) {
    m.field(L"strFormato", &DatosFormato::strFormato)
        .field(L"strFormatoGenerico", &DatosFormato::strFormatoGenerico)
        .field(L"booSigno", &DatosFormato::booSigno)
        .field(L"booSeparadoresMiles", &DatosFormato::booSeparadoresMiles)
        .field(L"lngNumeroMaximoDigitos", &DatosFormato::lngNumeroMaximoDigitos)
        .field(L"booCerosIZQ", &DatosFormato::booCerosIZQ)
        .field(L"booCerosDER", &DatosFormato::booCerosDER)
        .field(L"booCualquierCaracter", &DatosFormato::booCualquierCaracter)
        .field(L"booAlfabeticos", &DatosFormato::booAlfabeticos)
        .field(L"booDigitos", &DatosFormato::booDigitos)
        .field(L"booEspacios", &DatosFormato::booEspacios)
        .field(L"strOtrosCaracteres", &DatosFormato::strOtrosCaracteres)
        .field(L"strProhibidos", &DatosFormato::strProhibidos)
        .field(L"lngLongitud", &DatosFormato::lngLongitud)
        .field(L"lngDecimales", &DatosFormato::lngDecimales)
        .field(L"booPuntoComa", &DatosFormato::booPuntoComa)
        .field(L"booMostrarCero", &DatosFormato::booMostrarCero)
        .field(L"booMayusculas", &DatosFormato::booMayusculas)
        .method(L"booCargar", &clsFormato::booCargar);
}

// Assigns field by field, so a field added to DatosFormato is carried over only once it has a line
// here.
void DatosFormato::copiarDe(const DatosFormato& o) {
    strFormato = o.strFormato;
    strFormatoGenerico = o.strFormatoGenerico;
    booSigno = o.booSigno;
    booSeparadoresMiles = o.booSeparadoresMiles;
    lngLongitud = o.lngLongitud;
    booPuntoComa = o.booPuntoComa;
    booCerosIZQ = o.booCerosIZQ;
    booCerosDER = o.booCerosDER;
    booMostrarCero = o.booMostrarCero;
    lngDecimales = o.lngDecimales;
    booMayusculas = o.booMayusculas;
    booCualquierCaracter = o.booCualquierCaracter;
    booAlfabeticos = o.booAlfabeticos;
    booDigitos = o.booDigitos;
    booEspacios = o.booEspacios;
    strOtrosCaracteres = o.strOtrosCaracteres;
    strProhibidos = o.strProhibidos;
}

// Blanks and case do not matter for the letters: " s " gives true. Any other text goes to CBool as
// it came, and one that cannot be converted gives false without a message.
bool booValor(const Text& p_strValor) {
    return quietGuard(false, [&] {
        Text t = UCase(Trim(p_strValor));
        if (t == L"S" || t == L"X") return true;
        if (t == L"N" || t.empty()) return false;
        return CBool(Variant(p_strValor));
    });
}

namespace {

// A number column read as the whole-number conversion of a database text with a length of
// 20; the empty text gives 0. A number beyond 32 bits is a failure of the step reading it.
int32_t numeroColumna(const Text& valor) {
    Text t = conv::stringBAS_MEM(valor, 20, L"TXT");
    if (t.empty()) return 0;
    return roundToLong(Val(t));
}

}  // namespace

// Returns false when p_Valores is no collection, which ends the load at once, or when at least one
// field failed, which does not. Message boxes about the format's content leave the result as it
// is.
bool clsFormato::booCargar(Variant& p_Valores) {
    bool correcto = true;
    CollectionRef valores;
    if (!step(L"Cargar", [&] { valores = asCollection(p_Valores); })) return false;
    // Fails on a missing column, so it has to be called inside a step.
    auto columna = [&](const wchar_t* nombre) -> Text { return CStr(valores->at(Text(nombre))); };
    // Each field is one step: a column that is missing or a number that does not fit is shown
    // and the load goes on with the next field.
    auto campo = [&](auto&& asignar) {
        if (!step(L"Cargar", asignar)) correcto = false;
    };
    // The column is read before booValor is entered, so a missing column is reported, while an odd
    // flag text quietly becomes false. On a failure the assignment does not take place and the
    // field keeps its earlier value.
    auto bandera = [&](bool& destino, const wchar_t* nombre) { campo([&] { destino = booValor(columna(nombre)); }); };
    auto numero = [&](int32_t& destino, const wchar_t* nombre) {
        campo([&] { destino = numeroColumna(columna(nombre)); });
    };

    // The names come first: the type picks the branch below, and both appear in the messages.
    campo([&] { strFormato = UCase(Trim(columna(L"FORMATO"))); });
    campo([&] { strFormatoGenerico = UCase(Trim(columna(L"FORMATO_GENERICO"))); });

    const Text& kind = strFormatoGenerico;
    if (kind == L"FECHA") {
        lngLongitud = 10;
    } else if (kind == L"HORA") {
        lngLongitud = 8;
    } else if (kind == L"IMPORTE") {
        bandera(booSeparadoresMiles, L"SEPARADORES_MILES");
        bandera(booSigno, L"SIGNO");
        bandera(booPuntoComa, L"PUNTO_COMA");
        numero(lngLongitud, L"LONGITUD");
        // Only 0 is replaced, whether it came from an empty column or was there before a failed
        // read. A length of -5 passes this line and becomes 0 at the end.
        if (lngLongitud == 0) lngLongitud = 20;
        lngDecimales = 2;
        bandera(booMostrarCero, L"MOSTRAR_CERO");
    } else if (kind == L"NUMERO") {
        bandera(booSigno, L"SIGNO");
        bandera(booSeparadoresMiles, L"SEPARADORES_MILES");
        // Unlike in IMPORTE, a length of 0 stays 0 and the decimals come from a column.
        numero(lngLongitud, L"LONGITUD");
        bandera(booPuntoComa, L"PUNTO_COMA");
        bandera(booMostrarCero, L"MOSTRAR_CERO");
        numero(lngDecimales, L"DECIMALES");
    } else if (kind == L"CODIGO") {
        bandera(booCerosDER, L"CEROS_DERECHA");
        bandera(booCerosIZQ, L"CEROS_IZQUIERDA");
        numero(lngLongitud, L"LONGITUD");
        bandera(booMostrarCero, L"MOSTRAR_CERO");
        numero(lngDecimales, L"DECIMALES");
    } else if (kind == L"TEXTO") {
        bandera(booMayusculas, L"MAYUSCULAS");
        lngLongitud = 0;
        bandera(booCualquierCaracter, L"CUALQUIER_CARACTER");
        // When any character is allowed, the narrower options are read only to warn about a
        // contradiction. They are not stored, and the load goes on after the message.
        if (booCualquierCaracter) {
            bool otrasOpciones = false;
            campo([&] {
                // The reading stops at the first option that is set, so a missing column after it
                // goes unreported.
                otrasOpciones = booValor(columna(L"ALFABETICOS")) || booValor(columna(L"DIGITOS")) ||
                    booValor(columna(L"ESPACIOS")) || !Trim(columna(L"OTROS_CARACTERES")).empty();
            });
            if (otrasOpciones)
                box(L"Error al cargar el formato de pantalla '" + strFormato + L"'\r\nEn un campo del tipo '" +
                        strFormatoGenerico +
                        L"' si ha marcado la opción 'Cualquier Caracter', no puede utilizar ninguna de las "
                        L"siguientes opciones: 'Alfabetico', 'Digitos', 'Espacios', 'Otros Caracteres'.",
                    ui::mb::Information, L"Cargar Formato");
        } else {
            bandera(booAlfabeticos, L"ALFABETICOS");
            bandera(booDigitos, L"DIGITOS");
            bandera(booEspacios, L"ESPACIOS");
            campo([&] { strOtrosCaracteres = Trim(columna(L"OTROS_CARACTERES")); });
        }
        // Not trimmed, unlike the other characters above, so a blank in the column is kept as part
        // of the text.
        campo([&] { strProhibidos = columna(L"PROHIBIDOS"); });
    } else {
        box(L"Formato Genérico desconocido: '" + strFormatoGenerico + L"'", ui::mb::Information, L"Cargar Formatos");
    }
    // Applies to every type, so a negative length from a column never remains.
    if (lngLongitud < 0) lngLongitud = 0;
    return correcto;
}

}  // namespace qm::screens
