// The value texts of clsDefinicionObjeto by data type, and the counter-keyed ("MAC") and
// box-number keyed collections built from them.
#include <cmath>
#include <cstdio>

#include "common/failure.h"
#include "common/text.h"
#include "conversions/dates.h"
#include "conversions/to_text.h"
#include "entities/definicion_objeto.h"
#include "platform/automation/convert.h"

namespace qm::entities {

namespace {

// The ordinary text form of a value, without surrounding blanks.
Text comoTexto(const Variant& v) { return trimBlanks(CStr(v)); }

Text oCero(Text t) { return t.empty() ? Text(L"0") : t; }

// Whether a value equals 0 as a number; a text that is no number raises 13.
bool esCero(const Variant& v) { return CDbl(v) == 0.0; }

// A number rounded to a whole one (halves away from zero) and zero-filled on the left to at
// least `digitos` digits; a value that is no number comes out as its text.
Text codigoConCeros(const Variant& v, int32_t digitos) {
    // Three inputs skip the padding: a digit count of 0, a value that is not numeric, and Empty.
    // With a count of 0 the text is trimmed; otherwise it stays exactly as CStr makes it.
    if (digitos == 0 || !IsNumeric(v) || v.isEmpty()) return digitos == 0 ? comoTexto(v) : CStr(v);
    double r = std::round(CDbl(v));
    // From 1e18 up the value keeps its plain text, because the cast to a 64-bit integer could
    // overflow. The negated comparison also catches NaN, for which an ordering test is false.
    if (!(std::fabs(r) < 1e18)) return comoTexto(v);
    long long n = static_cast<long long>(r);
    Text cifras = std::to_wstring(n < 0 ? -n : n);
    // The sign is not counted as a digit: with 5 digits, 42.5 rounds to 43 and gives "00043", and
    // -7 gives "-00007". A number longer than the count is not cut.
    if (static_cast<int32_t>(cifras.size()) < digitos)
        cifras.insert(0, static_cast<std::size_t>(digitos) - cifras.size(), L'0');
    return n < 0 ? L"-" + cifras : cifras;
}

}  // namespace

// The text from strTipoDato picks the branch and the form picks the variant inside it. A raise on
// the way, such as a failed conversion, ends in guard, which gives the empty text; `falta` lets a
// caller tell a missing property from a value that is really empty.
Text clsDefinicionObjeto::valorTexto(Forma forma, const Text& p_strPropiedad, const CollectionRef& p_Objeto,
                                     bool* falta) {
    const wchar_t* titulo = forma == Forma::PAN ? L"Valor PAN"
        : forma == Forma::FIC                   ? L"Valor FIC"
                                                : L"Valor Tabla Partidas";
    return guard(titulo, Text(), [&]() -> Text {
        const Collection& objeto = collectionOf(p_Objeto);
        // The flag has to be set before at(), which raises for a missing property and leaves the
        // lambda.
        if (falta && !objeto.contains(p_strPropiedad)) *falta = true;
        const Variant& v = objeto.at(p_strPropiedad);
        Text tipo = strTipoDato(p_strPropiedad);

        if (tipo == L"IMPORTE") {
            Currency importe = CCur(v);
            if (forma == Forma::PAN) return conv::str_currencyMEM_PAN(importe, true, 2, false);
            Text fic = oCero(conv::str_currencyMEM_FIC(importe, 2));
            if (forma == Forma::FIC) return fic;
            // Zero is tested on the amount, because oCero has already made its text non-empty. The
            // empty result keeps a zero amount out of the box table.
            return importe.units == 0 ? Text() : conv::strQuitarPuntoDecimal(fic);
        }
        if (tipo == L"FECHA") {
            if (forma == Forma::TablaPartidas) return Text();
            Text fecha = conv::strFechaFormateada(comoTexto(v));
            // The cuts below need the ten-character layout, so the record-file form gives nothing
            // for another length, while the screen form shows whatever the conversion gave.
            // 25-12-2023 becomes "20231225".
            if (forma == Forma::PAN || fecha.size() != 10) return forma == Forma::PAN ? fecha : Text();
            return fecha.substr(6, 4) + fecha.substr(3, 2) + fecha.substr(0, 2);  // DD-MM-YYYY to YYYYMMDD
        }
        if (tipo == L"REAL" || tipo == L"PORCENTAJE") {
            int16_t decimales = intDecimales(p_strPropiedad);
            if (forma == Forma::PAN) return conv::str_currencyMEM_PAN(CCur(v), false, decimales, false);
            if (forma == Forma::FIC) return oCero(conv::str_currencyMEM_FIC(CCur(v), decimales));
            // The box-table form carries the decimals inside a whole number: 12.5 with 2 decimals
            // is scaled to 1250 and written with none.
            Currency escalado = CCur(Variant(CDbl(v) * std::pow(10.0, decimales)));
            return escalado.units == 0 ? Text() : conv::str_currencyMEM_FIC(escalado, 0);
        }
        if (tipo == L"TEXTO") return comoTexto(v);
        // In the box-table form these two types match no branch and end at the box below.
        if ((tipo == L"EPIGRAFE" || tipo == L"MARCA") && forma != Forma::TablaPartidas) return comoTexto(v);
        if (tipo == L"LOGICO") {
            bool verdadero = CBool(v);
            if (!verdadero) return Text();
            return forma == Forma::TablaPartidas ? L"1" : L"X";
        }
        if (tipo == L"CODIGO") {
            if (forma == Forma::PAN) return codigoConCeros(v, lngNumero(p_strPropiedad));
            if (forma == Forma::FIC) return oCero(comoTexto(v));
            return esCero(v) ? Text() : comoTexto(v);
        }
        if (tipo == L"ENTERO") {
            if (forma == Forma::FIC) return oCero(comoTexto(v));
            return esCero(v) ? Text() : comoTexto(v);
        }
        box(L"La propiedad '" + p_strPropiedad + L"' del objeto '" + strNombre + L"' tiene un tipo desconocido '" +
                tipo + L"'",
            ui::mb::Information, titulo);
        return Text();
    });
}

// This and the next two pass no flag, so their callers get "" both for a missing property and for
// an empty value.
Text clsDefinicionObjeto::strValorPAN(const Text& p_strPropiedad, const CollectionRef& p_Objeto) {
    return valorTexto(Forma::PAN, p_strPropiedad, p_Objeto, nullptr);
}
Text clsDefinicionObjeto::strValorFIC(const Text& p_strPropiedad, const CollectionRef& p_Objeto) {
    return valorTexto(Forma::FIC, p_strPropiedad, p_Objeto, nullptr);
}
Text clsDefinicionObjeto::strValorTablaPartidas(const Text& p_strPropiedad, const CollectionRef& p_Objeto) {
    return valorTexto(Forma::TablaPartidas, p_strPropiedad, p_Objeto, nullptr);
}

bool clsDefinicionObjeto::obtenerMAC(Forma forma, const CollectionRef& p_ValoresObjeto, const CollectionRef& p_MAC,
                                     bool p_booUtilizarContadorAlternativo) {
    const wchar_t* titulo = forma == Forma::PAN ? L"Obtener MAC" : L"Obtener MAC FIC";
    int32_t total = 0;
    // Both collections are reached once before the loop, so a failure there ends the call instead
    // of repeating for each property.
    if (!step(titulo, [&] {
            collectionOf(p_MAC);
            total = collectionOf(Propiedades).Count();
        }))
        return false;
    bool correcto = true;
    for (int32_t i = 1; i <= total; ++i) {
        // C++17 evaluates the right side of &= first, so a False set inside the lambda survives a
        // step that itself succeeds. There is no short circuit either: after a failure the
        // remaining properties are still processed.
        correcto &= step(titulo, [&] {
            Text nombre = strPropiedad(static_cast<int16_t>(i));
            int32_t contador = p_booUtilizarContadorAlternativo ? lngContadorAlternativo(nombre) : lngContador(nombre);
            if (contador == 0) return;
            bool falta = false;
            Text valor = valorTexto(forma, nombre, p_ValoresObjeto, &falta);
            // A property the instance lacks has no value to give: its box has been shown, and
            // the collection gets no text that would pass for an empty value.
            if (falta) {
                correcto = false;
                return;
            }
            p_MAC->add(Variant(std::move(valor)), keyK(contador));
        });
        if (i == INT16_MAX) break;  // positions are 16-bit
    }
    return correcto;
}

bool clsDefinicionObjeto::booObtenerMAC_IMP(const CollectionRef& p_ValoresObjeto, const CollectionRef& p_MAC_IMP,
                                            bool p_booUtilizarContadorAlternativo) {
    return obtenerMAC(Forma::PAN, p_ValoresObjeto, p_MAC_IMP, p_booUtilizarContadorAlternativo);
}

bool clsDefinicionObjeto::booObtenerMAC_FIC(const CollectionRef& p_ValoresObjeto, const CollectionRef& p_MAC_FIC,
                                            bool p_booUtilizarContadorAlternativo) {
    return obtenerMAC(Forma::FIC, p_ValoresObjeto, p_MAC_FIC, p_booUtilizarContadorAlternativo);
}

bool clsDefinicionObjeto::booObtenerTablaPartidas(const CollectionRef& p_ValoresObjeto,
                                                  const CollectionRef& p_TablaPartidas) {
    const wchar_t* titulo = L"Obtener Tabla de Partidas";
    int32_t total = 0;
    if (!step(titulo, [&] {
            collectionOf(p_TablaPartidas);
            total = collectionOf(Propiedades).Count();
        }))
        return false;
    bool correcto = true;
    for (int32_t i = 1; i <= total; ++i) {
        correcto &= step(titulo, [&] {
            Text nombre = strPropiedad(static_cast<int16_t>(i));
            int32_t partida = lngPartida(nombre);
            // A property held as STR stays out of the box table whatever its data type, and box
            // numbers start at 1.
            if (partida <= 0 || strTipoMemoria(nombre) == L"STR") return;
            Text valor = strValorTablaPartidas(nombre, p_ValoresObjeto);
            if (valor.empty()) return;
            auto entrada = Collection::create();
            // The number is stored as text: box 12 gives PARTIDA "12" under the key "K_12".
            entrada->add(Variant(std::to_wstring(partida)), L"PARTIDA");
            entrada->add(Variant(std::move(valor)), L"VALOR");
            p_TablaPartidas->add(Variant(entrada), keyK(partida));
        });
        // Position 32768 would turn negative in the int16_t cast, so the walk ends after 32767.
        if (i == INT16_MAX) break;
    }
    return correcto;
}

}  // namespace qm::entities
