/*
 * Defines one field of a fixed-width record, places it in the record, and writes, reads and checks
 * its value there. AsignarPropiedades or copiarDefinicion supplies the definition, and
 * booAgregar_LngIni_Campos then sets the start, which the methods that slice or replace part of a
 * record rely on. Values going out pass through a strValorFichero_ lookup or BooAsignarValor into
 * anexarValorFichero, which picks a formatter by type and adds the type's prefix and suffix.
 * Values coming in are cut by StrExtraerValor. Both directions share longitudReal_, the width
 * including prefix and suffix, while longitud_ is the width of the value alone. Positions and rows
 * count from 1, and a start below 1 means the field has no place.
 */
#include "layouts/campo.h"

#include <limits>

#include "common/failure.h"
#include "common/text.h"
#include "layouts/mod_function.h"
#include "platform/automation/convert.h"

namespace qm::layouts {

namespace {

constexpr int kInfo = ui::mb::Information;

// Accepts the ten ASCII digits alone, whatever the locale, because valorDigitos turns a character
// into its value by subtracting L'0'.
bool esDigito(wchar_t c) noexcept { return c >= L'0' && c <= L'9'; }

// Tabs and line breaks are dropped, not replaced by a blank, so "A", tab, "B" becomes "AB". A text
// without them is copied whole after a single scan.
Text sinControles(TextView s) {
    if (s.find_first_of(L"\t\r\n") == TextView::npos) return Text(s);
    Text r;
    r.reserve(s.size());
    for (wchar_t c : s)
        if (c != 9 && c != 10 && c != 13) r.push_back(c);
    return r;
}

// The text without its leading and trailing blanks.
TextView recortar(TextView v) {
    while (!v.empty() && v.front() == L' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == L' ') v.remove_suffix(1);
    return v;
}

// A preset never exceeds the field's width, even when the field is too short for its type.
Text ajustarPreset(Text p, int32_t l) {
    // Raised to 0 before the cast below, as a negative length cast to size_t would become a huge
    // one and nothing would be cut.
    if (l < 0) l = 0;
    // The cut keeps the left end, so the sign survives longest: "+.000" in a length of 4 becomes
    // "+.00".
    if (p.size() > static_cast<std::size_t>(l)) p.resize(static_cast<std::size_t>(l));
    return p;
}

// The value of a text of digits ("" is 0), saturated far beyond any length.
int64_t valorDigitos(TextView s) noexcept {
    // The text must already have passed booSoloDigitos, since any other character would be added
    // in as if it were a digit.
    int64_t v = 0;
    for (wchar_t c : s) {
        v = v * 10 + (c - L'0');
        // Checked at every digit, so v enters the next round no larger than 1,000,000,000 and the
        // multiplication by 10 stays far inside 64 bits, however long the text is.
        if (v > 1'000'000'000) return 1'000'000'000;
    }
    return v;
}

// Every error is a small collection of its own with the items CAMPO and MENSAJE, the keys
// strCadenaFormato uses to show the first one. It joins the list after both items are in, so a
// reader does not meet a half-filled entry.
void AgregarErrorCampo(const Text& clave, const Text& mensaje, Collection& errores) {
    quietStep([&] {
        auto e = Collection::create();
        e->add(Variant(clave), L"CAMPO");
        e->add(Variant(mensaje), L"MENSAJE");
        errores.add(Variant(e));
    });
}

// The order is part of the reading in AsignarPropiedades: the index here picks the key, and the
// same index plus 2 picks the item when the data comes by position. Inserting or moving a key
// shifts both.
const wchar_t* const kClaves[] = {L"CPO_CON", L"CPO_NOM", L"CPO_TIP", L"CPO_LON", L"CPO_CIE", L"CPO_DEF",
                                  L"CPO_DES", L"CPO_OBL", L"CPO_OBJ", L"CPO_PRO", L"CPO_VIS"};

}  // namespace

// The match is exact, including case, so names must arrive upper-cased and trimmed as
// AsignarPropiedades leaves them. The result points into kTiposCampo itself and is not to be
// freed; it is null for an unlisted name.
const TipoCampo* buscarTipo(TextView nombre) noexcept {
    for (const auto& t : kTiposCampo)
        if (nombre == t.nombre) return &t;
    return nullptr;
}

// An unlisted type counts as text here without any box, unlike strTipoFormateo, so booValidarCampo
// can go on checking the length after noting the unknown type.
ClaseFormato claseDeTipo(TextView nombre) noexcept {
    const TipoCampo* t = buscarTipo(nombre);
    return t ? t->clase : ClaseFormato::Txt;
}

// ---------------------------------------------------------------------------------------------
// Definition

void ClsCampo::asignarTipo(Text tipo) {
    // tipo_ is filled first because the search reads it, and the length comes last because the
    // real length needs the new tipoInfo_. Passing the stored length again lets type and length be
    // set in either order.
    tipo_ = std::move(tipo);
    tipoInfo_ = buscarTipo(tipo_);
    asignarLongitud(longitud_);
}

void ClsCampo::asignarLongitud(int16_t l) {
    longitud_ = l;
    // Stays 0 for an unlisted type, which has no prefix or suffix. With a listed one, a length of
    // 10, a prefix of 1 and a suffix of 1 give a real length of 12, and the next field starts that
    // much further on.
    int32_t extra = 0;
    if (tipoInfo_) extra = static_cast<int32_t>(tipoInfo_->prefijo.size() + tipoInfo_->sufijo.size());
    longitudReal_ = l + extra;
}

void ClsCampo::asignarContador(int32_t c) {
    contador_ = c;
    // The lookup key is built once here, so strValorFichero_PorContador need not build it for
    // every record. The number and its key must change together.
    claveContador_ = keyK(static_cast<int64_t>(c));
}

bool ClsCampo::AsignarPropiedades(const Collection& datos, bool porClave) {
    // Every property is read in a step of its own, so one unreadable item does not stop the rest.
    // It only turns the result to false, and that property keeps its earlier value unless it was
    // reset beforehand.
    bool completo = true;
    auto leer = [&](int i) -> Text {
        // By position the properties begin at item 2, so CPO_CON is item 2 and CPO_VIS is item 12.
        const Variant& v = porClave ? datos.at(Text(kClaves[i])) : datos.at(i + 2);
        return CStr(v);
    };
    auto paso = [&](auto&& f) {
        if (!step(L"Asignar Propiedades", f)) completo = false;
    };
    // Reset first, as a counter text such as "-" is not numeric and skips the assignment below.
    // The field must then end with 0, which the other methods take as having no counter, and not
    // with the number of an earlier load.
    asignarContador(0);
    paso([&] {
        Text c = leer(0);
        if (IsNumeric(Variant(c))) asignarContador(CLng(Variant(c)));
    });
    paso([&] { nombre_ = UCase(Trim(leer(1))); });
    // asignarTipo also recomputes the real length from the length held so far. The next step
    // replaces it, but when that step finds no usable number the old length remains, with the new
    // type's prefix and suffix counted in.
    paso([&] { asignarTipo(UCase(Trim(leer(2)))); });
    paso([&] {
        Text l = leer(3);
        // A text that is not numeric leaves the length as it was without making the result false,
        // whereas a negative number raises and does.
        if (IsNumeric(Variant(l))) {
            int16_t n = CInt(Variant(l));
            // A negative length would lay the following fields over this one.
            if (n < 0) raise(err::InvalidPropertyValue);
            asignarLongitud(n);
        }
    });
    paso([&] { ciego_ = UCase(Trim(leer(4))); });
    // A flag whose item cannot be read is left False, as for a new field.
    defineTipo_ = false;
    // Nothing but "S", in either case and with blanks around it, sets the flag; any other text
    // means False.
    paso([&] { defineTipo_ = UCase(Trim(leer(5))) == L"S"; });
    // Kept exactly as read, with neither trimming nor upper-casing, since it is text for people
    // and is not compared with anything here.
    paso([&] { descripcion_ = leer(6); });
    obligatorio_ = false;
    paso([&] { obligatorio_ = UCase(Trim(leer(7))) == L"S"; });
    paso([&] { objeto_ = UCase(Trim(leer(8))); });
    paso([&] { propiedad_ = UCase(Trim(leer(9))); });
    paso([&] { visor_ = UCase(Trim(leer(10))); });
    return completo;
}

void ClsCampo::CargarColPropiedades(Collection& lista) const {
    // Cleared first, as the items go in under fixed keys. They do not sit where AsignarPropiedades
    // expects them by position: CPO_CON comes first instead of second, and CPO_PRO precedes
    // CPO_OBJ. Use the keys to read this collection.
    lista.clear();
    auto paso = [&](auto&& f) { step(L"Col Propiedades", f); };
    // A counter of 0 is written as "-", which booValidarCampo accepts as a field without counter
    // and AsignarPropiedades turns back into 0.
    paso([&] { lista.add(contador_ != 0 ? Variant(contador_) : Variant(L"-"), L"CPO_CON"); });
    paso([&] { lista.add(Variant(nombre_), L"CPO_NOM"); });
    paso([&] { lista.add(Variant(tipo_), L"CPO_TIP"); });
    paso([&] { lista.add(Variant(longitud_), L"CPO_LON"); });
    paso([&] { lista.add(Variant(ciego_), L"CPO_CIE"); });
    paso([&] { lista.add(Variant(defineTipo_ ? L"S" : L""), L"CPO_DEF"); });
    paso([&] { lista.add(Variant(descripcion_), L"CPO_DES"); });
    paso([&] { lista.add(Variant(obligatorio_ ? L"S" : L"N"), L"CPO_OBL"); });
    paso([&] { lista.add(Variant(propiedad_), L"CPO_PRO"); });
    paso([&] { lista.add(Variant(objeto_), L"CPO_OBJ"); });
}

void ClsCampo::ObtenerDatosCampo(int16_t numero, int32_t fila, Collection& lista) const {
    // The items carry no keys, so their order is what the reader depends on. The row matters only
    // for a field inside a table.
    int32_t inicio = 0;
    bool hayInicio = quietStep([&] { inicio = lngPosicionInicial(fila); });
    quietStep([&] { lista.add(Variant(numero)); });
    if (hayInicio) {
        quietStep([&] { lista.add(Variant(inicio)); });
        // The last position the field occupies: a start of 11 and a real length of 5 give 15.
        // lngPosicionFinal gives 16 for the same field, the first position after it.
        quietStep([&] { lista.add(Variant(static_cast<int32_t>(inicio + longitudReal_ - 1))); });
    }
    quietStep([&] { lista.add(Variant(longitud_)); });
    quietStep([&] { lista.add(Variant(tipo_)); });
    quietStep([&] { lista.add(Variant(strValorDefecto())); });
    quietStep([&] { lista.add(Variant(nombre_)); });
    quietStep([&] { lista.add(Variant(descripcion_)); });
    quietStep([&] { lista.add(Variant(obligatorio_)); });
    quietStep([&] { lista.add(Variant(defineTipo_)); });
    // The length goes in a second time, after the two flags. Removing either copy would move every
    // item behind it.
    quietStep([&] { lista.add(Variant(longitud_)); });
    quietStep([&] { lista.add(Variant(visor_)); });
}

void ClsCampo::ObtenerListaTipos(Collection& datos) {
    datos.clear();
    for (const auto& t : kTiposCampo) datos.add(Variant(Text(t.nombre)));
}

// ---------------------------------------------------------------------------------------------
// Type and formatting

ClaseFormato ClsCampo::strTipoFormateo() const {
    if (tipoInfo_) return tipoInfo_->clase;
    // The box appears at every call for an unlisted type, so callers take the class once and keep
    // it where they can, as anexarValorFichero does.
    box(L"Tipo de campo desconocido '" + tipo_ + L"'", ui::mb::OKOnly);
    return ClaseFormato::Txt;
}

Text ClsCampo::strValorDefecto() const {
    return guard(L"Valor Defecto '" + nombre_ + L"'", Text(), [&]() -> Text {
        // The blind value is stored trimmed and upper-cased.
        if (!ciego_.empty() && ciego_ != L"FILLER") return ciego_;
        // These are short forms that the formatter later pads: "+0.000" in a length of 8 becomes
        // "+000.000". The two classes in hundredths take the empty text, which
        // booFormatearValorDecimal reads as no digits and fills with zeros.
        switch (strTipoFormateo()) {
            case ClaseFormato::Num: return L"0";
            case ClaseFormato::NumSigno: return L"+0";
            case ClaseFormato::Dec3: return L"+0.000";
            default: return L"";
        }
    });
}

Text ClsCampo::strFormatearValorFichero(const Text& valor, bool* aceptado) const {
    // A one-off form of anexarValorFichero with its own working text. aceptado may be null; when
    // given, the caller must set it to true first, because it is only ever changed to false.
    Text r, parte;
    anexarValorFichero(r, valor, aceptado, parte);
    return r;
}

void ClsCampo::anexarValorFichero(Text& destino, const Text& valor, bool* aceptado, Text& parte) const {
    // No thread-local buffer here: a library loaded at run time must not keep thread-local state
    // (the sanitizers' leak check misreads such blocks at exit), so the caller lends the room.
    parte.clear();
    Text limpio;
    bool conControles = false;
    // The usual value has no tabs or line breaks and is then used in place; a cleaned copy is made
    // only when one turns up. Left in, a line break would split the record.
    for (wchar_t c : valor) conControles |= (c == 9 || c == 10 || c == 13);
    if (conControles) limpio = sinControles(valor);
    // Binds to one of the two texts without copying it, which is why limpio is declared outside
    // the branch that fills it.
    const Text& v = conControles ? limpio : valor;
    const bool formateado = step(L"Formatear Valor", [&] {
        ClaseFormato clase = strTipoFormateo();
        bool ok = true;
        const wchar_t* rechazo = L"";
        switch (clase) {
            case ClaseFormato::Txt:
                ok = booFormatearValorTexto(v, parte);
                rechazo = L"Intenta asignar un valor erróneo '";
                break;
            case ClaseFormato::Num:
                ok = booFormatearValorNumerico(v, false, parte);
                rechazo = L"Intenta asignar un valor no numérico '";
                break;
            case ClaseFormato::NumSigno:
                ok = booFormatearValorNumerico(v, true, parte);
                rechazo = L"Intenta asignar un valor no numérico con signo '";
                break;
            case ClaseFormato::Dec3:
                // The last two arguments say whether a sign is written and whether the point is
                // implied. This class writes both sign and point; the two below leave the point
                // out, so "12.5" in an unsigned length of 6 becomes "001250".
                ok = booFormatearValorDecimal(v, 3, parte, true, false);
                rechazo = L"Intenta asignar un valor no numérico con 3 decimales '";
                break;
            case ClaseFormato::Cent: ok = booFormatearValorDecimal(v, 2, parte, false, true); break;
            case ClaseFormato::CentSigno: ok = booFormatearValorDecimal(v, 2, parte, true, true); break;
        }
        // A refusal does not stop the writing: parte already holds the formatter's preset and is
        // appended below. The fields after this one therefore keep their positions, and the caller
        // learns of the refusal through aceptado and the box.
        if (!ok) {
            if (aceptado) *aceptado = false;
            Text msg = (clase == ClaseFormato::Cent || clase == ClaseFormato::CentSigno)
                ? L"Intenta asignar un valor incorrecto '" + v + L"' en el campo '" + nombre_ + L"'"
                : rechazo + v + L"' en un campo numérico '" + nombre_ + L"'";
            box(msg, kInfo, L"Formatear Valor Fichero");
        }
    });
    // A failure inside the step counts as a refusal too, since the code that would have set the
    // flag may not have run.
    if (!formateado && aceptado) *aceptado = false;
    // Prefix and suffix are written around a refused value as well, to keep the field at its real
    // length.
    if (tipoInfo_) destino += tipoInfo_->prefijo;
    destino += parte;
    if (tipoInfo_) destino += tipoInfo_->sufijo;
}

bool ClsCampo::booFormatearValorTexto(const Text& valor, Text& resultado) const {
    return guard(L"Formatear Valor Texto", false, [&] {
        const auto l = static_cast<std::size_t>(longitud_ < 0 ? 0 : longitud_);
        // Filled with blanks first, so that a short value only has to overwrite the left end. Text
        // is aligned left and never refused: in a length of 5, " AB " gives "AB" and three blanks,
        // and "ABCDEFG" is cut to "ABCDE".
        resultado.assign(l, L' ');
        const TextView v = recortar(valor);
        if (v.size() >= l) {
            resultado.assign(v.substr(0, l));
        } else {
            resultado.replace(0, v.size(), v);
        }
        return true;
    });
}

namespace {
TextView sinCerosIzquierda(TextView s) {
    // The last character is always kept, so "007" gives "7" and "000" gives "0", not an empty
    // text. An empty text stays empty.
    std::size_t i = 0;
    while (i + 1 < s.size() && s[i] == L'0') ++i;
    return s.substr(i);
}
TextView sinCerosDerecha(TextView s) {
    // The mirror of sinCerosIzquierda for decimals: "500" gives "5" and "000" gives "0".
    std::size_t n = s.size();
    while (n > 1 && s[n - 1] == L'0') --n;
    return s.substr(0, n);
}
// The reading of booDescomponerNumero, as views into the value.
bool descomponer(TextView valor, wchar_t marca, TextView& signo, TextView& enteros, TextView& decimales) {
    // For "-012.50" with a point as mark, the parts are "-", "12" and "5". An empty value leaves
    // the three parts empty and counts as correct. The parts are views into valor, so they last no
    // longer than its text.
    signo = enteros = decimales = TextView();
    std::size_t marcaEn = TextView::npos, i = 0;
    bool error = false;
    for (; i < valor.size(); ++i) {
        const wchar_t c = valor[i];
        if (esDigito(c)) continue;
        // A sign counts only as the first character. Later ones fall through to the error, as does
        // a second mark.
        if ((c == L'+' || c == L'-') && i == 0) {
            signo = valor.substr(0, 1);
        } else if (c == marca && marcaEn == TextView::npos) {
            marcaEn = i;
        } else {
            error = true;
            break;
        }
    }
    // Digits read before the error count, as the reading stops there.
    const std::size_t desde = signo.size();
    // Where the reading stopped: the end of the value, or the first wrong character. In "12x4"
    // this is 2, so the integer part is "12" although the result is false.
    const std::size_t fin = i;
    if (marcaEn == TextView::npos) {
        enteros = valor.substr(desde, fin - desde);
    } else {
        enteros = valor.substr(desde, marcaEn - desde);
        decimales = valor.substr(marcaEn + 1, fin - marcaEn - 1);
    }
    // Zeros that carry no value are removed here so that the callers measure significant digits:
    // "0012" needs two places and not four.
    enteros = sinCerosIzquierda(enteros);
    decimales = sinCerosDerecha(decimales);
    return !error;
}
}  // namespace

// Each formatter leaves its preset in the result when it refuses the value; an accepted value
// is written straight in.
bool ClsCampo::booFormatearValorNumerico(const Text& valor, bool conSigno, Text& resultado) const {
    // Both forms align right with zeros and refuse a number that is too long instead of cutting
    // it, since a cut would change the amount.
    const int32_t l = longitud_ < 0 ? 0 : longitud_;
    auto rechazar = [&] {
        // The signed preset is "+" and zeros, as "+0000" for a length of 5. With a length of 0 the
        // text would still be "+", which ajustarPreset then cuts to nothing.
        resultado = conSigno ? ajustarPreset(L"+" + Text(static_cast<std::size_t>(l > 0 ? l - 1 : 0), L'0'), l)
                             : Text(static_cast<std::size_t>(l), L'0');
        return false;
    };
    // A failure leaves the preset too, after its box.
    bool sinFallo = true;
    const bool aceptado = guard(L"Formatear Valor Numerico", false, &sinFallo, [&] {
        const TextView v = recortar(valor);
        if (!conSigno) {
            // A blank value passes, as an empty text counts as digits only, and becomes all zeros.
            if (!booEsNumerico(v)) return rechazar();
            const TextView d = sinCerosIzquierda(v);
            // Compared after the leading zeros are gone, so "0042" fits a length of 3 as "042"
            // while "1234" is refused. The check also keeps the subtraction below from going under
            // zero.
            if (static_cast<int32_t>(d.size()) > l) return rechazar();
            resultado.assign(static_cast<std::size_t>(l) - d.size(), L'0');
            resultado.append(d);
            return true;
        }
        wchar_t signo = L'+';
        TextView digitos = v;
        if (v.empty()) {
            // A blank value stands for zero, so a signed field of length 5 gets "+0000". A number
            // without a sign likewise gets "+".
            digitos = L"0";
        } else if (v[0] == L'+' || v[0] == L'-') {
            signo = v[0];
            digitos = v.substr(1);
            // A sign with nothing after it is refused. The digits are therefore never empty from
            // here on.
            if (digitos.empty()) return rechazar();
        }
        if (!booSoloDigitos(digitos)) return rechazar();
        const TextView d = sinCerosIzquierda(digitos);
        // The 1 is the place of the sign: "-7" in a length of 4 gives "-007", and "-1234" does not
        // fit. Without it the count of zeros below could go under zero.
        if (static_cast<int32_t>(d.size()) + 1 > l) return rechazar();
        resultado.assign(1, signo);
        resultado.append(static_cast<std::size_t>(l) - 1 - d.size(), L'0');
        resultado.append(d);
        return true;
    });
    // A refusal has already left the preset, but a failure may have stopped halfway through
    // writing the result, so the preset is put in again. aceptado is then the false given to the
    // guard.
    if (!sinFallo) rechazar();
    return aceptado;
}

bool ClsCampo::booFormatearValorDecimal(const Text& valor, int16_t n, Text& resultado, bool conSigno,
                                        bool puntoImplicito) const {
    const int32_t l = longitud_ < 0 ? 0 : longitud_;
    // A field too short for its sign, point and decimals has no integer digits, and no value
    // fits it.
    int32_t d = longitudReal_ - n - (conSigno ? 1 : 0) - (puntoImplicito ? 0 : 1);
    if (d < 0) d = 0;
    auto rechazar = [&] {
        Text preset;
        if (conSigno) preset += L'+';
        preset.append(static_cast<std::size_t>(d), L'0');
        if (!puntoImplicito) preset += L'.';
        preset.append(static_cast<std::size_t>(n), L'0');
        resultado = ajustarPreset(std::move(preset), l);
        return false;
    };
    // A failure leaves the preset too, after its box.
    bool sinFallo = true;
    const bool aceptado = guard(L"Formatear Valor Decimal", false, &sinFallo, [&] {
        TextView signo, enteros, decimales;
        // The value is not trimmed here, so a blank anywhere in it counts as a wrong character and
        // refuses it. An empty value is accepted as zero.
        if (!descomponer(valor, L'.', signo, enteros, decimales)) return rechazar();
        // The trailing zeros are already gone, so "1.5000" is accepted with 3 decimals. "1.2345"
        // is refused, not rounded.
        if (static_cast<int32_t>(decimales.size()) > n) return rechazar();
        if (static_cast<int32_t>(enteros.size()) > d) return rechazar();
        wchar_t s = L'+';
        if (!conSigno) {
            // An unsigned field has no place for a minus. A plus is accepted and simply not
            // written.
            if (signo == L"-") return rechazar();
        } else if (!signo.empty()) {
            s = signo[0];
        }
        const std::size_t total = (conSigno ? 1u : 0u) + static_cast<std::size_t>(d) + (puntoImplicito ? 0u : 1u) +
            static_cast<std::size_t>(n);
        // The pieces must fill the length exactly. They do not when d was raised to 0: a length of
        // 4 with sign, point and 3 decimals would need 5 characters, and writing them would push
        // the next field along.
        if (total != static_cast<std::size_t>(l)) return rechazar();
        resultado.clear();
        resultado.reserve(total);
        if (conSigno) resultado += s;
        // Integers are padded on the left and decimals on the right, around the point: "-12.5" in
        // a length of 8 with 3 decimals gives "-012.500". The size checks above keep both counts
        // of zeros from going under zero.
        resultado.append(static_cast<std::size_t>(d) - enteros.size(), L'0');
        resultado.append(enteros);
        if (!puntoImplicito) resultado += L'.';
        resultado.append(decimales);
        resultado.append(static_cast<std::size_t>(n) - decimales.size(), L'0');
        return true;
    });
    if (!sinFallo) rechazar();
    return aceptado;
}

bool ClsCampo::booDescomponerNumero(TextView valor, wchar_t marca, Text& signo, Text& enteros, Text& decimales) {
    // Copies the views of descomponer into texts the caller can keep. They are filled even when
    // the result is false, with what was read before the wrong character.
    return guard(L"Descomponer Numero", false, [&] {
        TextView s, e, d;
        bool ok = descomponer(valor, marca, s, e, d);
        signo.assign(s);
        enteros.assign(e);
        decimales.assign(d);
        return ok;
    });
}

bool ClsCampo::booSoloDigitos(TextView s) noexcept {
    // An empty text passes, and callers count on it: a blank unsigned value is formatted as zeros,
    // and an empty length in booValidarCampo goes on to be reported as 0.
    for (wchar_t c : s)
        if (!esDigito(c)) return false;
    return true;
}

bool ClsCampo::booEsNumerico(TextView s) {
    return guard(L"Es Numérico", false, [&] { return booSoloDigitos(s); });
}

bool ClsCampo::booNumeroConSigno(TextView s) noexcept {
    // The sign is compulsory and needs at least one digit after it, so "5", "+" and the empty text
    // all fail.
    if (s.size() <= 1 || (s[0] != L'+' && s[0] != L'-')) return false;
    return booSoloDigitos(s.substr(1));
}

bool ClsCampo::booNumeroDecimal(TextView s, int n) noexcept {
    // An empty text passes; otherwise the sign is compulsory and the point must stand exactly n
    // digits from the end.
    if (s.empty()) return true;
    if (s[0] != L'+' && s[0] != L'-') return false;
    const auto len = static_cast<int64_t>(s.size());
    // For "+12.345" and n = 3 the size is 7 and the point belongs at position 4, which is index 3;
    // hence the i + 1 in the comparison below.
    const int64_t punto = len - n;  // 1-based position of the point
    // Position 1 belongs to the sign, so a point before position 2 means the text is too short.
    // "+.345" still passes, as no integer digit is required.
    if (punto < 2) return false;
    for (int64_t i = 1; i < len; ++i) {
        wchar_t c = s[static_cast<std::size_t>(i)];
        if (i + 1 == punto) {
            if (c != L'.') return false;
        } else if (!esDigito(c)) {
            return false;
        }
    }
    return true;
}

Text ClsCampo::strQuitarCerosIzquierda(TextView s) { return Text(sinCerosIzquierda(s)); }

Text ClsCampo::strQuitarCerosDerecha(TextView s) { return Text(sinCerosDerecha(s)); }

// ---------------------------------------------------------------------------------------------
// Place in the record

bool ClsCampo::booAgregar_LngIni_Campos(bool enTabla, int32_t& inicial, int32_t longitudFila) {
    return guard(L"lngPosicionInicial", false, [&] {
        // Called for the fields in record order with one running position: the field takes it as
        // its start and moves it past its real length. From 1, a field of 10 leaves 11 for the
        // next. Lengths must be set beforehand, as a later change does not move the fields that
        // follow.
        enTabla_ = enTabla;
        longitudFila_ = enTabla ? longitudFila : 0;
        inicio_ = inicial;
        // Added in 64 bits so that the overflow can be seen. When it is raised, inicial still has
        // the value it came with.
        int64_t siguiente = static_cast<int64_t>(inicial) + longitudReal_;
        if (siguiente > std::numeric_limits<int32_t>::max()) raise(err::Overflow);
        inicial = static_cast<int32_t>(siguiente);
        // Without a row length every row of the table would fall on the first one. The start is
        // already stored and the position advanced when this is reported.
        if (enTabla && longitudFila == 0) {
            box(L"La longitud de la fila no puede ser 0 en un campo de una tabla.", kInfo,
                L"Establecer posiciones iniciales");
            return false;
        }
        return true;
    });
}

int32_t ClsCampo::lngPosicionInicial(int32_t fila) const {
    // A field outside tables has one place whatever the row; only a table row is computed.
    if (!enTabla_) return inicio_;
    return guard(L"lngPosicionInicial", int32_t{0}, [&] {
        // Rows count from 1. The 0 returned here is no valid position, and the callers that cut or
        // change records test for a start below 1.
        if (fila <= 0) {
            box(L"Debe especificar el número de la fila del campo que desea recuperar.", kInfo, L"Posición Inicial");
            return 0;
        }
        // Row 1 is at the stored start and each further row adds one row length: a start of 21,
        // rows of 30 and row 3 give 21 + 2 * 30 = 81. The product is taken in 64 bits for the
        // overflow check below.
        int64_t p = static_cast<int64_t>(inicio_) + static_cast<int64_t>(fila - 1) * longitudFila_;
        if (p > std::numeric_limits<int32_t>::max()) raise(err::Overflow);
        return static_cast<int32_t>(p);
    });
}

int32_t ClsCampo::lngPosicionFinal(int32_t fila) const {
    return guard(L"lngPosicionFinal", int32_t{0}, [&] {
        // Tested here as well as in lngPosicionInicial: otherwise its 0 would have the real length
        // added and come out looking like a position.
        if (enTabla_ && fila <= 0) {
            box(L"Debe especificar el número de la fila del campo que desea recuperar.", kInfo, L"Posición Inicial");
            return 0;
        }
        int32_t inicio = lngPosicionInicial(fila);
        // This is the first position after the field, so a start of 11 and a real length of 5 give
        // 16.
        int64_t p = static_cast<int64_t>(inicio) + longitudReal_;
        if (p > std::numeric_limits<int32_t>::max()) raise(err::Overflow);
        return static_cast<int32_t>(p);
    });
}

Text ClsCampo::StrExtraerValor(TextView registro, int16_t fila) const {
    int32_t inicio = lngPosicionInicial(fila);
    // Covers a table field asked for with a row below 1, after its box, and a field not yet
    // placed. Both give an empty text, as does a record that ends before the field.
    if (inicio < 1) return Text();
    auto desde = static_cast<std::size_t>(inicio - 1);
    if (desde >= registro.size()) return Text();
    // The slice has the real length, so a type's prefix and suffix come with the value. A record
    // that ends inside the field gives a shorter slice.
    return Text(registro.substr(desde, static_cast<std::size_t>(longitudReal_ < 0 ? 0 : longitudReal_)));
}

bool ClsCampo::coincideTipo(TextView registro) const {
    TextView v;
    // Reads the stored start directly, with no row, so for a table field this looks at the first
    // row. If the record ends before the field, v stays empty and matches only an empty blind
    // value.
    if (inicio_ >= 1 && static_cast<std::size_t>(inicio_ - 1) < registro.size())
        v = registro.substr(static_cast<std::size_t>(inicio_ - 1), static_cast<std::size_t>(longitudReal_));
    v = recortar(v);
    // The sizes are compared first, which also keeps the index into ciego_ within its text. The
    // blind value is already trimmed and upper-cased, so only the record's side has to be folded.
    if (v.size() != ciego_.size()) return false;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (foldUpper(v[i]) != ciego_[i]) return false;
    return true;
}

bool ClsCampo::BooAsignarValor(Text& registro, const Text& valor, int16_t fila) const {
    return guard(L"Asignar Valor", false, [&] {
        int32_t inicio = lngPosicionInicial(fila);
        // A field without a place (a row below 1, a field added since the last load) has
        // nowhere to go.
        if (inicio < 1) raise(err::InvalidCall);
        bool aceptado = true;
        Text campo = strFormatearValorFichero(valor, &aceptado);
        // A value the type refuses leaves the record as it was.
        if (!aceptado) return false;
        auto antes = std::min(static_cast<std::size_t>(inicio - 1), registro.size());
        // Index of the first character after the field. With a start of 4 and a real length of 3,
        // "ABCDEFGH" keeps "ABC", takes the new field, and goes on with "GH".
        auto fin = static_cast<std::size_t>(inicio - 1) + static_cast<std::size_t>(longitudReal_);
        Text r = registro.substr(0, antes);
        r += campo;
        if (fin < registro.size()) r.append(registro, fin, Text::npos);
        // Replaced as the last step, so a failure while the new text is being built leaves the
        // caller's record untouched.
        registro = std::move(r);
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Taking records apart

void ClsCampo::AgregarObjetoMaestro(Collection& datos) const {
    // An object's collection is created for its first field and shared by the later ones. Creating
    // it again would lose the properties already stored.
    if (objeto_.empty() || datos.contains(objeto_)) return;
    datos.add(Variant(Collection::create()), objeto_);
}

bool ClsCampo::booCargar_Maestro(TextView registro, int16_t fila, Collection& maestro, Maestro tipo) const {
    return guard(L"Carga Maestro", false, [&] {
        // The three kinds differ in shape: MAO nests values by object and property, MAC is flat
        // and keyed by counter, and MAP is a plain list of entries in the order they are added. A
        // field lacking the names or counter its kind needs adds nothing and still returns true.
        switch (tipo) {
            case Maestro::MAO:
                if (tieneObjetoYPropiedad()) {
                    AgregarObjetoMaestro(maestro);
                    asCollection(maestro.at(objeto_))->add(Variant(StrExtraerValor(registro, fila)), propiedad_);
                }
                break;
            case Maestro::MAC:
                if (contador_ != 0) maestro.add(Variant(StrExtraerValor(registro, fila)), claveContador_);
                break;
            case Maestro::MAP:
                if (tieneObjetoYPropiedad()) {
                    auto e = Collection::create();
                    e->add(Variant(objeto_), L"OBJETO");
                    e->add(Variant(propiedad_), L"PROPIEDAD");
                    e->add(Variant(StrExtraerValor(registro, fila)), L"VALOR");
                    maestro.add(Variant(e));
                }
                break;
        }
        return true;
    });
}

bool ClsCampo::booLlenarColeccion(TextView registro, int16_t fila, Collection& datos) const {
    return guard(L"Llenar_COL", false, [&] {
        Text v = StrExtraerValor(registro, fila);
        // The test is made on the whole slice as it stands in the record, before any trimming
        // here.
        if (!booObligatorioCumplido(v)) {
            avisarObligatorio(L"Carga Maestro");
            // The field keeps its place, so the values after it stay at their positions.
            datos.add(Variant(Text()));
            return false;
        }
        datos.add(Variant(std::move(v)));
        return true;
    });
}

bool ClsCampo::booFTO_CamposValoresCOL(TextView registro, int16_t fila, Collection& datos) const {
    return guard(L"FTO CamposValoresCOL", false, [&] {
        Text v = StrExtraerValor(registro, fila);
        // A missing compulsory value adds no entry here, unlike in booLlenarColeccion, because
        // each entry carries its field's name and is not found by position.
        if (!booObligatorioCumplido(v)) {
            avisarObligatorio(L"Carga Maestro Campos Valores");
            return false;
        }
        auto e = Collection::create();
        // Rows of a table share one field name, so the row number is appended to tell them apart:
        // "NOM" in row 2 becomes "NOM2".
        e->add(Variant(enTabla_ && fila > 0 ? nombre_ + std::to_wstring(fila) : nombre_), L"CAMPO");
        e->add(Variant(std::move(v)), L"VALOR");
        datos.add(Variant(e));
        return true;
    });
}

bool ClsCampo::booLstbox_Maestro(Collection& maestro, Collection& lista, Text& ultimoObjeto) const {
    return guard(L"Carga de Listbox", false, [&] {
        if (!tieneObjetoYPropiedad()) return true;
        // The caller keeps ultimoObjeto between fields, so the heading appears once for a run of
        // fields with the same object. If the fields of an object are not consecutive, its heading
        // is repeated.
        if (objeto_ != ultimoObjeto) {
            lista.add(Variant(L" "));
            lista.add(Variant(L"    Objeto: " + objeto_));
            lista.add(Variant(L" "));
            ultimoObjeto = objeto_;
        }
        if (maestro.Count() >= 1) {
            Variant entrada = maestro.at(objeto_);
            Args item{Variant(propiedad_)};
            // Called by name, so the entry may be any object with Item and Remove, not just a
            // Collection.
            Variant valor = CallByName(entrada, L"Item", CallKind::Method, item);
            lista.add(Variant(L"    Propiedad  " + propiedad_ + L" " + CStr(valor)));
            Args primero{Variant(int32_t{1})};
            // The listing uses up the master: one item is removed from the object's collection for
            // every field shown. That is the item just read as long as the fields come in the
            // order in which they were loaded. Pass a master that is not needed afterwards.
            CallByName(entrada, L"Remove", CallKind::Method, primero);
        } else {
            box(L"La colección esta incompleta ,faltan datos", kInfo, L"Carga de Listbox");
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Building records

namespace {
// The default a field's value starts from. Taking it shows something only for an unlisted type
// (its box, when the blind value is empty), so such a field takes it first, as every value
// starts from it, and the others take it only when the value is missing.
class Defecto {
public:
    explicit Defecto(const ClsCampo& c) : campo_(c) {
        if (!c.tipoListado()) valor_ = c.strValorDefecto(), listo_ = true;
    }
    // The text returned belongs to this object, which itself refers to the field. Callers keep it
    // as a local until the value has been written.
    const Text& operator()() {
        if (!listo_) valor_ = campo_.strValorDefecto(), listo_ = true;
        return valor_;
    }

private:
    const ClsCampo& campo_;
    Text valor_;
    bool listo_ = false;
};
}  // namespace

void ClsCampo::cerrarValor(const Text& valor, const Text* noEncontrado, Generacion& g, Text& registro) const {
    // Neither a missing compulsory value nor a failed lookup stops the writing. The field is
    // appended in any case, so the record keeps its layout, and the fault shows in g.correcto and
    // the boxes.
    if (!booObligatorioCumplido(valor)) {
        avisarObligatorio(L"Carga Maestro");
        g.correcto = false;
    }
    // A null message means there is nothing to report; strValorFichero_Col passes none even when
    // it falls back to the default.
    if (noEncontrado && !noEncontrado->empty()) box(*noEncontrado, kInfo, L"Valor Fichero");
    cerrarSinComprobar(valor, g, registro);
}

void ClsCampo::avisarObligatorio(const wchar_t* titulo) const {
    box(L"El campo " + nombre_ + L"es obligatorio. No tiene valor", kInfo, titulo);
}

void ClsCampo::cerrarSinComprobar(const Text& valor, Generacion& g, Text& registro) const {
    bool aceptado = true;
    // g.parte is lent as working room, so one Generacion can serve many fields without a new text
    // for each.
    anexarValorFichero(registro, valor, &aceptado, g.parte);
    // correcto is only lowered, never raised, so a later good field does not hide an earlier
    // fault.
    if (!aceptado) g.correcto = false;
}

void ClsCampo::strValorFichero_PorContador(const Collection& datos, Generacion& g, Text& registro) const {
    Defecto defecto(*this);
    // Without a counter there is nothing to look up. The field gets its default, and no compulsory
    // value is demanded of it.
    if (contador_ == 0) return cerrarSinComprobar(defecto(), g, registro);
    if (const Variant* e = datos.find(claveContador_)) {
        // An item that is already text is used where it lies in datos, without conversion or copy.
        if (const Text* t = e->getIf<Text>()) return cerrarValor(*t, nullptr, g, registro);
        Text v;
        // If the item cannot be turned into text, control falls through and it is treated like a
        // missing counter: message and default.
        if (quietStep([&] { v = CStr(*e); })) return cerrarValor(v, nullptr, g, registro);
    }
    const Text msg =
        L"No se encuentra el contador '" + std::to_wstring(contador_) + L"' en el objeto '" + objeto_ + L"'.";
    cerrarValor(defecto(), &msg, g, registro);
}

void ClsCampo::strValorFichero_PorObjetoyPropiedad(const Collection& datos, Generacion& g, Text& registro) const {
    Defecto defecto(*this);
    // Skips the lookup only when both names are empty. With just one of them the lookup is still
    // tried, and the message follows if it fails.
    if (objeto_.empty() && propiedad_.empty()) return cerrarSinComprobar(defecto(), g, registro);
    Text v;
    const bool encontrado = step(L"Valor Fichero", [&] {
        const Variant& entrada = datos.at(objeto_);
        // A Collection is read directly; any other object is asked for its Item by name.
        if (auto c = objectAs<Collection>(entrada)) {
            v = CStr(c->at(propiedad_));
        } else {
            Args item{Variant(propiedad_)};
            v = CStr(CallByName(entrada, L"Item", CallKind::Method, item));
        }
    });
    if (encontrado) return cerrarValor(v, nullptr, g, registro);
    const Text msg = L"No se encuentra la propiedad '" + propiedad_ + L"' en el objeto '" + objeto_ + L"'.";
    cerrarValor(defecto(), &msg, g, registro);
}

void ClsCampo::strValorFichero_Col(const Collection& datos, int32_t posicion, Generacion& g, Text& registro) const {
    Defecto defecto(*this);
    Text v;
    // A missing or unreadable position falls back to the default with no message of its own,
    // though a compulsory field left empty is still reported.
    if (quietStep([&] { v = CStr(datos.at(posicion)); })) return cerrarValor(v, nullptr, g, registro);
    cerrarValor(defecto(), nullptr, g, registro);
}

void ClsCampo::strValorFichero_PorNombre(const Collection& fila, Generacion& g, Text& registro) const {
    Defecto defecto(*this);
    // An empty row counts as no data given, so every field takes its default without a message
    // that it was not found. The compulsory check still applies.
    if (fila.empty()) return cerrarValor(defecto(), nullptr, g, registro);
    Text v;
    if (step(L"Valor Fichero", [&] { v = CStr(fila.at(nombre_)); })) return cerrarValor(v, nullptr, g, registro);
    const Text msg = L"No se encuentra el Campo '" + nombre_ + L"' en el objeto '" + objeto_ + L"'.";
    cerrarValor(defecto(), &msg, g, registro);
}

// ---------------------------------------------------------------------------------------------
// Record verification

bool ClsCampo::booVerificarRegistro(TextView registro, int32_t fila, Collection& errores) const {
    return guard(L"Verificar Registro_Campo", false, [&] {
        bool ok = true;
        const int32_t inicio = lngPosicionInicial(fila);
        TextView trozo;
        // A record too short for the field leaves an empty or shortened slice, which the checks
        // below judge like any other.
        if (inicio >= 1 && static_cast<std::size_t>(inicio - 1) < registro.size())
            trozo = registro.substr(static_cast<std::size_t>(inicio - 1), static_cast<std::size_t>(longitudReal_));
        // Texts are built only for a fault: a sound record costs slices and comparisons.
        auto anotar = [&](const wchar_t* texto, bool conBlanco) {
            Text e = texto;
            if (conBlanco) e += L' ';
            e += nombre_;
            e += L' ';
            e += std::to_wstring(inicio);
            errores.add(Variant(std::move(e)));
            ok = false;
        };
        // The checks do not stop at the first fault, so one field can add several entries. This
        // one is kept apart from anotar because its text has no position.
        if (!booObligatorioCumplido(trozo)) {
            errores.add(Variant(L"El campo " + nombre_ + L"es obligatorio." + L" " + L"No tiene valor."));
            ok = false;
        }
        const TextView prefijo = tipoInfo_ ? tipoInfo_->prefijo : TextView();
        const TextView sufijo = tipoInfo_ ? tipoInfo_->sufijo : TextView();
        const TextView partePrefijo = trozo.substr(0, prefijo.size());
        // Taken from the end of the slice, so in a shortened record the last characters present
        // are compared. A slice no longer than the suffix is compared whole.
        const TextView parteSufijo = trozo.size() > sufijo.size() ? trozo.substr(trozo.size() - sufijo.size()) : trozo;
        // The value without prefix and suffix. With a length of 10 and one character on each side,
        // the slice has 12 characters and the value is the second to the eleventh.
        const TextView valor = trozo.size() > prefijo.size()
            ? trozo.substr(prefijo.size(), static_cast<std::size_t>(longitud_ < 0 ? 0 : longitud_))
            : TextView();
        if (partePrefijo != prefijo) anotar(L"El prefijo de campo no es correcto", true);
        if (parteSufijo != sufijo) anotar(L"El sufijo de campo no es correcto", true);
        // An empty value passes for the unsigned classes and for 3 decimals, but not for the
        // signed ones, whose check needs a sign and a digit.
        switch (strTipoFormateo()) {
            case ClaseFormato::Num:
                if (!booSoloDigitos(valor)) anotar(L"Contenido Alfanumerico en un Campo numérico", true);
                break;
            case ClaseFormato::NumSigno:
                if (!booNumeroConSigno(valor)) anotar(L"Contenido Erroneo en un Campo numérico con signo", false);
                break;
            case ClaseFormato::Dec3:
                if (!booNumeroDecimal(valor, 3))
                    anotar(L"Contenido Erroneo en un Campo numérico con 3 decimales", false);
                break;
            // Amounts in hundredths hold digits, after a sign when signed, as the other numbers.
            case ClaseFormato::Cent:
                if (!booSoloDigitos(valor))
                    anotar(L"Contenido Alfanumerico en un Campo numérico con 2 decimales", true);
                break;
            case ClaseFormato::CentSigno:
                if (!booNumeroConSigno(valor))
                    anotar(L"Contenido Erroneo en un Campo numérico con signo y 2 decimales", true);
                break;
            case ClaseFormato::Txt: break;
        }
        return ok;
    });
}

// ---------------------------------------------------------------------------------------------
// Editing and reports

void ClsCampo::PropiedadesGrid(Collection& lista) const {
    step(L"Propiedades Grid", [&] {
        // The columns stand in the same order as kClaves, and an empty one still gets its tab, so
        // a column can be found by counting tabs.
        const Text columnas[] = {
            contador_ != 0 ? std::to_wstring(contador_) : Text(L"-"),
            nombre_,
            tipo_,
            std::to_wstring(longitud_),
            ciego_,
            defineTipo_ ? L"S" : L" ",
            descripcion_,
            obligatorio_ ? L"S" : L" ",
            objeto_,
            propiedad_,
            visor_,
        };
        Text fila;
        for (const Text& c : columnas) {
            // Comparing addresses recognises the first column, so the tab goes between columns and
            // not before the first. Comparing contents would fail, as two columns may hold the
            // same text.
            if (&c != columnas) fila += L'\t';
            fila += c;
        }
        lista.add(Variant(std::move(fila)));
    });
}

Text ClsCampo::strLineaInforme(int32_t fila, int16_t numero) const {
    const int32_t inicio = lngPosicionInicial(fila);
    // The last position the field occupies, counted in 64 bits because start plus length may pass
    // the 32-bit range before the 1 is taken off.
    const int64_t fin = static_cast<int64_t>(inicio) + longitudReal_ - 1;
    Text l;
    // Five numbers of 5 with a blank after each make 30, and the texts of 5, 10 and 40 make 55: 85
    // in all. Change this along with the widths below.
    l.reserve(85);
    l += strAjustarNumero(numero, 5);
    l += L' ';
    l += strAjustarNumero(inicio, 5);
    l += L' ';
    l += strAjustarNumero(static_cast<int32_t>(fin), 5);
    l += L' ';
    l += strAjustarNumero(longitud_, 5);
    l += L' ';
    l += strAjustarNumero(contador_, 5);
    l += L' ';
    l += strAjustarTexto(5, tipo_, true);
    l += strAjustarTexto(10, strValorDefecto(), true);
    l += strAjustarTexto(40, nombre_, true);
    return l;
}

void ClsCampo::ObtenerInforme(int32_t fila, Collection& lista, int16_t numero) const {
    lista.add(Variant(strLineaInforme(fila, numero)));
}

void ClsCampo::copiarDefinicion(const ClsCampo& otro) {
    // Copies what the field is, not where it is: start, table flag and row length stay as they
    // were, so the copy must be placed by booAgregar_LngIni_Campos. The derived members,
    // tipoInfo_, longitudReal_ and claveContador_, are copied with their sources. A new definition
    // member has to be added here by hand.
    nombre_ = otro.nombre_;
    tipo_ = otro.tipo_;
    tipoInfo_ = otro.tipoInfo_;
    visor_ = otro.visor_;
    longitud_ = otro.longitud_;
    longitudReal_ = otro.longitudReal_;
    ciego_ = otro.ciego_;
    descripcion_ = otro.descripcion_;
    objeto_ = otro.objeto_;
    propiedad_ = otro.propiedad_;
    contador_ = otro.contador_;
    claveContador_ = otro.claveContador_;
    defineTipo_ = otro.defineTipo_;
    obligatorio_ = otro.obligatorio_;
}

// ---------------------------------------------------------------------------------------------
// Definition check and the definition file

bool ClsCampo::booValidarCampo(const Collection& datos, Collection& errores) const {
    // Turns false when an item cannot be read. The result is then false even if no error entry was
    // added, so callers should not judge by the list alone.
    bool leido = true;
    errores.clear();
    auto leer = [&](const wchar_t* clave) {
        return guard(L"Validar Campo", Text(), &leido, [&] { return CStr(datos.at(Text(clave))); });
    };
    Text con = leer(L"CPO_CON"), nom = leer(L"CPO_NOM"), tip = leer(L"CPO_TIP"), lon = leer(L"CPO_LON");
    Text cie = UCase(Trim(leer(L"CPO_CIE")));
    // The value is not used; the call only makes sure that the item is there, through leido.
    leer(L"CPO_DEF");
    Text pro = Trim(leer(L"CPO_PRO")), obj = Trim(leer(L"CPO_OBJ"));

    Text c = UCase(Trim(con));
    // Both texts are accepted in place of a counter number, so there is nothing to note. The digit
    // test further down uses the untrimmed text, so a number with blanks around it is reported.
    if (c == L"-" || c == L"TAB") {
    } else if (c.empty()) {
        AgregarErrorCampo(L"CPO_CON", L"Falta Dato Obligatorio", errores);
    } else if (!booSoloDigitos(con)) {
        AgregarErrorCampo(L"CPO_CON", L"Dato No Numérico, Ni Guión", errores);
    }
    if (nom.empty()) AgregarErrorCampo(L"CPO_NOM", L"Falta Dato Obligatorio", errores);
    // Object and property go together: either both are given or neither is, and the error is noted
    // on the one that is missing.
    if (!pro.empty() && obj.empty()) AgregarErrorCampo(L"CPO_OBJ", L"Falta Dato Obligatorio", errores);
    if (pro.empty() && !obj.empty()) AgregarErrorCampo(L"CPO_PRO", L"Falta Dato Obligatorio", errores);
    if (!buscarTipo(tip)) AgregarErrorCampo(L"CPO_TIP", L"No se encuentra el tipo del campo '" + tip + L"'", errores);
    const ClaseFormato clase = claseDeTipo(tip);
    int64_t longitud = 0;
    if (!booSoloDigitos(lon)) {
        AgregarErrorCampo(L"CPO_LON", L"Dato no Numérico", errores);
    } else {
        longitud = valorDigitos(lon);
        // The minimum is the shortest value the class can hold: sign and one digit make 2; sign,
        // one digit, point and three decimals make 6. An empty length has the value 0 and is
        // caught by these same limits.
        if (clase == ClaseFormato::NumSigno) {
            if (longitud < 2)
                AgregarErrorCampo(L"CPO_LON", L"La longitud del campo no puede ser inferior a 2", errores);
        } else if (clase == ClaseFormato::Dec3) {
            if (longitud < 6)
                AgregarErrorCampo(L"CPO_LON", L"La longitud del campo no puede ser inferior a 6", errores);
        } else if (longitud == 0) {
            AgregarErrorCampo(L"CPO_LON", L"La longitud de un campo no puede ser 0", errores);
        }
    }
    // The blind value is judged by type and length, so it is looked at only once those are known
    // to be right. FILLER is a marker and not a value, so it is not tested.
    if (errores.empty() && !cie.empty() && cie != L"FILLER") {
        if (clase == ClaseFormato::Num && !booSoloDigitos(cie)) {
            AgregarErrorCampo(L"CPO_CIE", L"Dato no Numérico", errores);
        } else if (clase == ClaseFormato::NumSigno && !booNumeroConSigno(cie)) {
            AgregarErrorCampo(L"CPO_CIE", L"Dato no Numérico con signo", errores);
        } else if (clase == ClaseFormato::Dec3 && !booNumeroDecimal(cie, 3)) {
            AgregarErrorCampo(L"CPO_CIE", L"Dato no Numérico con 3 decimales", errores);
        }
        // Separate from the chain above, so a blind value can be noted both for its form and for
        // its size.
        if (longitud < static_cast<int64_t>(cie.size()))
            AgregarErrorCampo(L"CPO_CIE", L"La longitud del valor ciego no puede superar la longitud del campo",
                              errores);
    }
    return errores.empty() && leido;
}

Text ClsCampo::strCadenaFormato(const Text& formato, const Text& separador) const {
    return guard(L"Cadena Formato", Text(), [&]() -> Text {
        auto lista = Collection::create();
        CargarColPropiedades(*lista);
        auto errores = Collection::create();
        // The field is checked through the same collection an editor would pass, so a definition
        // that booValidarCampo refuses does not reach the file. Only the first error is shown.
        if (!booValidarCampo(*lista, *errores)) {
            auto e = asCollection(errores->at(1));
            box(CStr(e->at(Text(L"CAMPO"))) + L" - " + CStr(e->at(Text(L"MENSAJE"))), kInfo, L"Campo");
            return Text();
        }
        // The order of the columns is the file's layout. Names and texts lose tabs and line breaks
        // here, since a line break would split the definition over two lines.
        const Text col[] = {
            L" " + strAjustarTexto(5, sinControles(formato), false),
            contador_ != 0 ? L" " + strAjustarNumeroEntero(contador_, 5) + L" "
                           : L"  " + strAjustarTexto(5, L"-", false),
            L" " + strAjustarTexto(32, sinControles(nombre_), false),
            L" " + strAjustarTexto(4, sinControles(tipo_), false),
            L" " + strAjustarNumeroEntero(longitud_, 5) + L" ",
            L" " + strAjustarTexto(7, sinControles(ciego_), false),
            L" " + strAjustarTexto(2, defineTipo_ ? L"S" : L"", false),
            L" " + strAjustarTexto(2, sinControles(descripcion_), false) + L" ",
            L" " + strAjustarTexto(2, obligatorio_ ? L"S" : L" ", false),
            L" " + strAjustarTexto(2, sinControles(objeto_), false) + L" ",
            L" " + strAjustarTexto(2, sinControles(propiedad_), false),
        };
        Text linea;
        for (const Text& t : col) {
            // A column holding the separator would split into two items when read back.
            if (t.find(separador) != Text::npos) {
                box(L"El campo '" + nombre_ + L"' del formato '" + formato + L"' contiene el separador '" + separador +
                        L"'",
                    kInfo, L"Campo");
                return Text();
            }
            // Every column begins with a blank, so linea is empty only before the first one, and
            // the separator goes between columns.
            if (!linea.empty()) linea += separador;
            linea += t;
        }
        return linea;
    });
}

bool ClsCampo::booFicheroFormato(const Text& formato, const Text& separador, Collection& lineas) const {
    return guard(L"Campo", false, [&] {
        Text linea = strCadenaFormato(formato, separador);
        // An empty line means the field was refused and already reported, so nothing is added to
        // lineas. A valid line is never empty.
        if (linea.empty()) return false;
        lineas.add(Variant(std::move(linea)));
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Members by name, in the order of the class's contract. The typed members take views and the
// collections themselves; by name they take texts and collection references.

Maestro maestroDeTexto(const Text& tipo) {
    // The names must match exactly, including case; any other text raises instead of falling back
    // to one of the kinds.
    if (tipo == L"MAO") return Maestro::MAO;
    if (tipo == L"MAC") return Maestro::MAC;
    if (tipo == L"MAP") return Maestro::MAP;
    raise(err::InvalidCall);
}

const ClassInfo* ClsCampo::classInfo() const { return &Dispatchable<ClsCampo>::info(); }

void ClsCampo::describe(Members<ClsCampo>& m) {
    using C = ClsCampo;
    using Ref = CollectionRef;
    m.method(L"booAgregar_LngIni_Campos", &C::booAgregar_LngIni_Campos)
        .method(L"lngPosicionInicial", &C::lngPosicionInicial)
        .method(L"lngPosicionFinal", &C::lngPosicionFinal)
        .method(L"booObligatorio", &C::booObligatorio)
        .method(L"booDefineTipo", &C::booDefineTipo)
        .function(L"PropiedadesGrid", [](C& c, Ref lista) { c.PropiedadesGrid(collectionOf(lista)); })
        .function(L"ObtenerListaTipos", [](C&, Ref datos) { ObtenerListaTipos(collectionOf(datos)); })
        .function(
            L"booValidarCampo",
            [](C& c, Ref datos, Ref errores) { return c.booValidarCampo(collectionOf(datos), collectionOf(errores)); })
        .method(L"strTipoObjeto", &C::strTipoObjeto)
        .method(L"strNombreCampo", &C::strNombreCampo)
        .method(L"strTipoCampo", &C::strTipoCampo)
        .method(L"strTipoVisor", &C::strTipoVisor)
        .method(L"intLongCampo", &C::intLongCampo)
        .method(L"lngLongRealCampo", &C::lngLongRealCampo)
        .method(L"strCampoCiego", &C::strCampoCiego)
        .method(L"strCampoDescripcion", &C::strCampoDescripcion)
        .method(L"strObjeto", &C::strObjeto)
        .method(L"strPropiedad", &C::strPropiedad)
        .method(L"lngContador", &C::lngContador)
        .function(L"booLstbox_Maestro",
                  [](C& c, Ref maestro, Ref lista, Text& ultimo) {
                      return c.booLstbox_Maestro(collectionOf(maestro), collectionOf(lista), ultimo);
                  })
        .function(L"booCargar_Maestro",
                  [](C& c, const Text& registro, int16_t fila, Ref maestro, const Text& tipo) {
                      Maestro t = Maestro::MAO;
                      // An unknown kind ends here with false, before the master is touched. The
                      // value given to t above is then not used.
                      if (!step(L"Carga Maestro", [&] { t = maestroDeTexto(tipo); })) return false;
                      return c.booCargar_Maestro(registro, fila, collectionOf(maestro), t);
                  })
        .function(L"strValorFichero_PorObjetoyPropiedad",
                  [](C& c, Ref datos) {
                      // Called by name, each value is generated with a Generacion of its own that
                      // is dropped afterwards. The caller gets the field's text alone, and a fault
                      // shows only in the boxes.
                      Generacion g;
                      Text r;
                      c.strValorFichero_PorObjetoyPropiedad(collectionOf(datos), g, r);
                      return r;
                  })
        .function(L"strValorFichero_PorContador",
                  [](C& c, Ref datos) {
                      Generacion g;
                      Text r;
                      c.strValorFichero_PorContador(collectionOf(datos), g, r);
                      return r;
                  })
        .function(L"strValorFichero_Col",
                  [](C& c, Ref datos, int16_t posicion) {
                      Generacion g;
                      Text r;
                      c.strValorFichero_Col(collectionOf(datos), posicion, g, r);
                      return r;
                  })
        .function(L"strValorFichero_PorNombre",
                  [](C& c, Ref fila) {
                      Generacion g;
                      Text r;
                      c.strValorFichero_PorNombre(collectionOf(fila), g, r);
                      return r;
                  })
        .function(L"AsignarPropiedades",
                  [](C& c, Ref datos, bool porClave) { return c.AsignarPropiedades(collectionOf(datos), porClave); })
        .function(L"ObtenerDatosCampo",
                  [](C& c, int16_t numero, int32_t fila, Ref lista) {
                      c.ObtenerDatosCampo(numero, fila, collectionOf(lista));
                  })
        .function(
            L"ObtenerInforme",
            [](C& c, int32_t fila, Ref lista, int16_t numero) { c.ObtenerInforme(fila, collectionOf(lista), numero); })
        .function(L"booLlenarColeccion",
                  [](C& c, const Text& registro, int16_t fila, Ref datos) {
                      return c.booLlenarColeccion(registro, fila, collectionOf(datos));
                  })
        .function(L"booFTO_CamposValoresCOL",
                  [](C& c, const Text& registro, int16_t fila, Ref datos) {
                      return c.booFTO_CamposValoresCOL(registro, fila, collectionOf(datos));
                  })
        .function(L"booVerificarRegistro",
                  [](C& c, const Text& registro, int32_t fila, Ref errores) {
                      return c.booVerificarRegistro(registro, fila, collectionOf(errores));
                  })
        .function(L"StrExtraerValor",
                  [](C& c, const Text& registro, int16_t fila) { return c.StrExtraerValor(registro, fila); })
        .method(L"BooAsignarValor", &C::BooAsignarValor)
        .function(L"booFicheroFormato", [](C& c, const Text& formato, const Text& separador, Ref lineas) {
            return c.booFicheroFormato(formato, separador, collectionOf(lineas));
        });
}

}  // namespace qm::layouts
