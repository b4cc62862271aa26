/*
 * Keeps the definition of an object as a collection of rows, one per property, and answers
 * questions about a property or fills a new instance with the default values. Getters find the row
 * by property name, read one column and turn a failure into a box and a neutral value. Number,
 * memory type and instance creation go through a template parsed from the rows, which is rebuilt
 * when it is out of date. Where the template has no usable answer, the code falls back to the rows
 * themselves, so that the user sees the box that belongs to the failure.
 */
#include "entities/definicion_objeto.h"

#include "common/failure.h"
#include "common/text.h"
#include "platform/automation/convert.h"

namespace qm::entities {

// A stored text is copied as it stands, untrimmed; Empty and Null both give "", and other kinds go
// through CStr. A position outside the row is left to fail in at().
Text textoColumna(const Collection& fila, int32_t posicion) {
    const Variant& v = fila.at(posicion);
    if (const Text* t = v.getIf<Text>()) return *t;
    if (v.isEmpty() || v.isNull()) return Text();
    return CStr(v);
}

// Strict reading: after trimming, one optional sign and then digits up to the end. An empty text,
// a lone sign or a character such as the "." in "1.5" raises a type mismatch instead of giving 0,
// so callers that accept a blank column must test for it first.
int32_t enteroCompleto(const Text& texto) {
    Text t = toUpper(trimBlanks(texto));
    std::size_t i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == L'-' || t[i] == L'+')) negativo = t[i++] == L'-';
    if (i == t.size()) raise(err::TypeMismatch);
    int64_t n = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < L'0' || t[i] > L'9') raise(err::TypeMismatch);
        n = n * 10 + (t[i] - L'0');
        // Stops long before 64 bits could wrap: n is at most 2^32 when the next digit is added.
        // The exact 32-bit limits are checked after the loop, once the sign is known.
        if (n > int64_t{1} << 32) raise(err::Overflow);
    }
    if (negativo) n = -n;
    // "2147483648" passes the loop and is refused here, while "-2147483648" is accepted.
    if (n < INT32_MIN || n > INT32_MAX) raise(err::Overflow);
    return static_cast<int32_t>(n);
}

// Compares exactly, so the type must already be trimmed and in capitals. The set must match the
// one in codigoTipo, because template creation decides by the code and row-by-row creation by this
// test.
bool esTipoMemoriaTratado(const Text& tipo) {
    return tipo == L"LNG" || tipo == L"CUR" || tipo == L"BOO" || tipo == L"STR";
}

// Expects the form that tipoMemoriaDe gives; " lng" would come out as Otro.
TipoMemoria codigoTipo(const Text& tipo) {
    if (tipo == L"LNG") return TipoMemoria::LNG;
    if (tipo == L"CUR") return TipoMemoria::CUR;
    if (tipo == L"BOO") return TipoMemoria::BOO;
    if (tipo == L"STR") return TipoMemoria::STR;
    return TipoMemoria::Otro;
}

// The kind must match exactly, with no conversion: a Long is refused for CUR. Otro accepts any
// value, as there is no kind to hold it to.
bool admiteTipo(TipoMemoria tipo, const Variant& valor) {
    switch (tipo) {
        case TipoMemoria::LNG: return valor.vt() == VarType::Long;
        case TipoMemoria::CUR: return valor.vt() == VarType::Currency;
        case TipoMemoria::BOO: return valor.vt() == VarType::Boolean;
        case TipoMemoria::STR: return valor.vt() == VarType::String;
        case TipoMemoria::Otro: break;
    }
    return true;
}

bool admiteTipo(const Text& tipo, const Variant& valor) { return admiteTipo(codigoTipo(tipo), valor); }

// Tells two failures apart: an object variant holding nothing raises "object not set", while a
// value that is no object, or an object that is no collection, raises a type mismatch. The
// reference lasts only as long as something still holds the row.
const Collection& filaDe(const Variant& item) {
    const ObjectRef* o = item.getIf<ObjectRef>();
    if (!o || !*o) raise(o ? err::ObjectNotSet : err::TypeMismatch);
    auto* c = dynamic_cast<const Collection*>(o->get());
    if (!c) raise(err::TypeMismatch);
    return *c;
}

// STR and unknown types share the empty text.
Variant vacioDe(const Text& tipo) {
    if (tipo == L"LNG") return Variant(int32_t{0});
    if (tipo == L"CUR") return Variant(Currency{});
    if (tipo == L"BOO") return Variant(false);
    return Variant(Text());
}

// Registers the members under the names used for calls by name. ObtenerListaPropiedades is bound
// to the variant-taking obtenerListaPorNombre, and the two booObtenerMAC methods declare False as
// the default for their optional argument.
void clsDefinicionObjeto::describe(Members<clsDefinicionObjeto>& m) {
    m.field(L"strNombre", &clsDefinicionObjeto::strNombre)
        .field(L"Propiedades", &clsDefinicionObjeto::Propiedades)
        .method(L"booCrearObjeto", &clsDefinicionObjeto::booCrearObjeto)
        .method(L"booCargarPropiedad", &clsDefinicionObjeto::booCargarPropiedad)
        .get(L"lngNumero", &clsDefinicionObjeto::lngNumero)
        .get(L"lngLongitudExterna", &clsDefinicionObjeto::lngLongitudExterna)
        .get(L"lngLongitudSalida", &clsDefinicionObjeto::lngLongitudSalida)
        .get(L"lngContador", &clsDefinicionObjeto::lngContador)
        .get(L"lngContadorAlternativo", &clsDefinicionObjeto::lngContadorAlternativo)
        .get(L"strTipoMemoria", &clsDefinicionObjeto::strTipoMemoria)
        .get(L"strTipoDato", &clsDefinicionObjeto::strTipoDato)
        .get(L"strTipoExterno", &clsDefinicionObjeto::strTipoExterno)
        .get(L"strTipoSalida", &clsDefinicionObjeto::strTipoSalida)
        .get(L"strTag", &clsDefinicionObjeto::strTag)
        .get(L"booObligatorio", &clsDefinicionObjeto::booObligatorio)
        .get(L"booAdmiteNegativo", &clsDefinicionObjeto::booAdmiteNegativo)
        .get(L"lngPartida", &clsDefinicionObjeto::lngPartida)
        .get(L"booSubPartida", &clsDefinicionObjeto::booSubPartida)
        .get(L"intDecimales", &clsDefinicionObjeto::intDecimales)
        .get(L"strPropiedad", &clsDefinicionObjeto::strPropiedad)
        .get(L"strDescripcion", &clsDefinicionObjeto::strDescripcion)
        .method(L"varValorDefecto", &clsDefinicionObjeto::varValorDefecto)
        .method(L"ObtenerListaPropiedades", &clsDefinicionObjeto::obtenerListaPorNombre)
        .method(L"strValorPAN", &clsDefinicionObjeto::strValorPAN)
        .method(L"strValorFIC", &clsDefinicionObjeto::strValorFIC)
        .method(L"strValorTablaPartidas", &clsDefinicionObjeto::strValorTablaPartidas)
        .method(L"booObtenerMAC_IMP", &clsDefinicionObjeto::booObtenerMAC_IMP, {Variant(false)})
        .method(L"booObtenerMAC_FIC", &clsDefinicionObjeto::booObtenerMAC_FIC, {Variant(false)})
        .method(L"booObtenerTablaPartidas", &clsDefinicionObjeto::booObtenerTablaPartidas);
}

const Collection& clsDefinicionObjeto::fila(const Text& p_strPropiedad) const {
    const Variant* item = collectionOf(Propiedades).find(p_strPropiedad);
    if (!item) raise(err::InvalidCall);
    return filaDe(*item);
}

namespace {

// A text without surrounding blanks, in capitals; texts already in that form (the usual case
// for type codes) are taken as they are.
Text mayusculasSinBlancos(const Text& t) {
    // The shortcut holds only for ASCII without small letters and without a blank at either end; a
    // character from 0x80 up takes the full path, where toUpper decides.
    bool yaEsta = t.empty() || (t.front() != L' ' && t.back() != L' ');
    for (std::size_t i = 0; yaEsta && i < t.size(); ++i) yaEsta = t[i] < 0x80 && !(t[i] >= L'a' && t[i] <= L'z');
    return yaEsta ? t : toUpper(trimBlanks(t));
}

// The default of a row: of its memory type, "" for a type that no instance holds.
Variant defectoDe(const Collection& fila, const Text& tipo) {
    TipoMemoria codigo = codigoTipo(tipo);
    // Returns before the default column is read, so a bad default in a row of unknown type raises
    // nothing.
    if (codigo == TipoMemoria::Otro) return Variant(Text());
    Text defecto = trimBlanks(textoColumna(fila, col::VAL_DEF));
    if (codigo == TipoMemoria::LNG) return Variant(defecto.empty() ? 0 : roundToLong(Val(defecto)));
    if (codigo == TipoMemoria::CUR) return Variant(defecto.empty() ? Currency{} : Currency::fromDouble(Val(defecto)));
    // The default is trimmed but not put in capitals, so "S" gives true and "s" gives false.
    if (codigo == TipoMemoria::BOO) return Variant(defecto == L"S");
    return Variant(std::move(defecto));
}

// The text at a position of a row, trimmed and upper-cased.
Text textoMayusculas(const Collection& fila, int32_t posicion) {
    if (const Text* t = fila.at(posicion).getIf<Text>()) return mayusculasSinBlancos(*t);
    return toUpper(trimBlanks(textoColumna(fila, posicion)));
}

// The default of a row, or the empty value of its type after the "Valor por defecto" box.
Variant defectoConAviso(const Collection& fila, const Text& tipo) {
    // An unreadable default does not fail the caller: the box is shown and the property still gets
    // a value of its own type, such as 0 for LNG.
    Variant defecto;
    if (!step(L"Valor por defecto", [&] { defecto = defectoDe(fila, tipo); })) defecto = vacioDe(tipo);
    return defecto;
}

}  // namespace

Text clsDefinicionObjeto::tipoMemoriaDe(const Collection& fila) { return textoMayusculas(fila, col::TIPO); }

// Fills the given collection with one default per property. The quick way needs nombresInstancia_,
// which exists only when every row was read without trouble; otherwise the rows are walked one by
// one so that each problem shows its box.
bool clsDefinicionObjeto::booCrearObjeto(const CollectionRef& p_Objeto) {
    Collection* objeto = nullptr;
    const Collection* propiedades = nullptr;
    if (!step(L"Crear Objeto", [&] {
            objeto = &collectionOf(p_Objeto);
            propiedades = &collectionOf(Propiedades);
            // Runs inside the step, so a failure while rebuilding ends in the "Crear Objeto" box
            // and false.
            if (!plantillaAlDia()) prepararPlantilla();
        }))
        return false;
    // Rows that all give their value without a box: the template's values, already parsed,
    // under its names.
    if (nombresInstancia_)
        return step(L"Crear Objeto", [&] {
            objeto->clear(nombresInstancia_);
            // Room for every value to move to the end once, as filling the instance does: the
            // collection keeps the place of a value moved from the front, so a filled instance
            // takes twice its count of places, and growing it on the way would copy them all.
            objeto->reserve(2 * defectos_.size());
            // Values carry no name of their own: they take the names of the table in order, so
            // defectos_ and nombresInstancia_ must keep the same length and order.
            for (const Variant& defecto : defectos_) objeto->addNext(defecto);
        });
    return crearFilaAFila(*objeto, *propiedades);
}

// Goes on after a bad row: that row is left out, its box is shown and the final result is false,
// while the later rows are still added. A failure to clear or reserve ends the work at once.
bool clsDefinicionObjeto::crearFilaAFila(Collection& objeto, const Collection& propiedades) {
    bool correcto = step(L"Crear Objeto", [&] {
        objeto.clear();
        objeto.reserve(static_cast<std::size_t>(propiedades.Count()));
    });
    if (!correcto) return false;
    for (const Variant& item : propiedades) {
        // The &= runs the step for each row whatever happened before; a short-circuit && would
        // skip all rows after the first failure.
        correcto &= step(L"Crear Objeto", [&] {
            const Collection& f = filaDe(item);
            const Variant& campo = f.at(col::CAMPO);
            Text tipo = tipoMemoriaDe(f);
            Variant defecto = defectoConAviso(f, tipo);
            if (esTipoMemoriaTratado(tipo)) {
                if (const Text* nombre = campo.getIf<Text>())
                    objeto.add(std::move(defecto), *nombre);
                else
                    objeto.add(std::move(defecto), textoColumna(f, col::CAMPO));
            } else {
                // An unknown type leaves the property out of the instance but does not count as a
                // failure, so the method can still return true.
                box(L"Propiedad de tipo desconocido '" + tipo + L"'", ui::mb::Information, L"Crear Objeto");
            }
        });
    }
    return correcto;
}

// Builds two things in one pass: the entries for lookups by key, with their hash table, and the
// names and defaults for quick creation. The second is kept only if every row is clean; the first
// keeps each readable row that has a key.
void clsDefinicionObjeto::prepararPlantilla() {
    plantilla_.clear();
    tablaPlantilla_.clear();
    nombresInstancia_.reset();
    defectos_.clear();
    // Forgetting the source first means that a failure halfway leaves no collection recorded for
    // the partial template.
    plantillaDe_.reset();
    ultimo_ = 0;
    if (!Propiedades) return;
    const Collection& propiedades = *Propiedades;
    std::vector<Text> nombres;
    std::vector<Variant> defectos;
    nombres.reserve(static_cast<std::size_t>(propiedades.Count()));
    defectos.reserve(static_cast<std::size_t>(propiedades.Count()));
    bool limpia = true;
    for (int32_t i = 1; i <= propiedades.Count(); ++i) {
        // A row that cannot be read has no entry; creation then goes row by row to show its box,
        // as it does for a type no instance holds and for a default that cannot be read.
        bool leida = quietStep([&] {
            const Collection& f = filaDe(propiedades.at(i));
            Text tipoTexto = tipoMemoriaDe(f);
            const TipoMemoria tipo = codigoTipo(tipoTexto);
            const Text& clave = propiedades.keyAt(i);
            if (!clave.empty()) {
                // The entry is found by the row's key in the collection, while the instance takes
                // its names from the CAMPO column; the two are read separately.
                PropiedadPlantilla p{clave, NoCaseHash{}(clave), tipo, tipoTexto, std::nullopt};
                // A NUM that cannot be read is left to the getter, which shows its box.
                quietStep([&] { p.numero = enteroCompleto(textoColumna(f, col::NUM)); });
                plantilla_.push_back(std::move(p));
            }
            // Once a row has spoilt quick creation, later rows add only their lookup entry.
            if (!limpia) return;
            // Assumes the worst until the end of the row: an unknown type, or a failure in one of
            // the reads below, leaves the flag false. The two lists may then differ in length,
            // which does no harm because neither is used.
            limpia = false;
            if (tipo == TipoMemoria::Otro) return;
            const Variant& campo = f.at(col::CAMPO);
            defectos.push_back(defectoDe(f, tipoTexto));
            const Text* nombre = campo.getIf<Text>();
            nombres.push_back(nombre ? *nombre : textoColumna(f, col::CAMPO));
            limpia = true;
        });
        limpia = limpia && leida;
    }
    // A power of two lets the mask replace a division, and at least twice the number of entries
    // leaves free slots, without which the search for a missing name would never end. Five entries
    // need 10 places and get 16.
    std::size_t tamano = 8;
    while (tamano < plantilla_.size() * 2) tamano *= 2;
    std::vector<uint32_t> tabla(tamano, 0);
    for (std::size_t e = 0; e < plantilla_.size(); ++e) {
        std::size_t j = plantilla_[e].hash & (tamano - 1);
        while (tabla[j] != 0) j = (j + 1) & (tamano - 1);
        // Slots hold the index plus one, because 0 marks a free slot.
        tabla[j] = static_cast<uint32_t>(e + 1);
    }
    tablaPlantilla_ = std::move(tabla);
    // Two rows under one name, without regard to case, make creation go row by row, which
    // shows the box of the second.
    if (limpia && quietStep([&] { nombresInstancia_ = KeyTable::make(std::move(nombres)); }))
        defectos_ = std::move(defectos);
    // Recorded last, when entries, table and defaults are complete, together with the number of
    // rows they were built from.
    plantillaDe_ = Propiedades;
    plantillaFilas_ = propiedades.Count();
}

// Gives null, without a box, for a name not found or a template that cannot be built; callers then
// read the row. The pointer goes into plantilla_, so it is valid only until the next rebuild and
// must not be stored.
const clsDefinicionObjeto::PropiedadPlantilla* clsDefinicionObjeto::propiedadPlantilla(TextView p_strPropiedad) {
    if (!plantillaAlDia() && !quietStep([&] { prepararPlantilla(); })) return nullptr;
    if (tablaPlantilla_.empty()) return nullptr;
    // Callers mostly ask about one property several times (its type, its length, its value)
    // and then about the next in property order: the last entry found and the one after it are
    // tried first.
    for (std::size_t e : {ultimo_, ultimo_ + 1})
        if (e < plantilla_.size() && equalsNoCase(plantilla_[e].clave, p_strPropiedad)) {
            ultimo_ = e;
            return &plantilla_[e];
        }
    // Probes from the hashed slot onwards until a free one. The stored hash is compared first,
    // which spares most text comparisons, and a hit becomes the new starting guess.
    const std::size_t hash = NoCaseHash{}(p_strPropiedad), mascara = tablaPlantilla_.size() - 1;
    for (std::size_t j = hash & mascara; tablaPlantilla_[j] != 0; j = (j + 1) & mascara) {
        const PropiedadPlantilla& p = plantilla_[tablaPlantilla_[j] - 1];
        if (p.hash == hash && equalsNoCase(p.clave, p_strPropiedad)) {
            ultimo_ = tablaPlantilla_[j] - 1;
            return &p;
        }
    }
    return nullptr;
}

// The row is filed under its CAMPO text as it stands, neither trimmed nor put in capitals; that is
// the name by which fila will look for it.
bool clsDefinicionObjeto::booCargarPropiedad(Variant& p_Propiedad) {
    return step(L"Cargar Propiedad", [&] {
        const Collection& f = filaDe(p_Propiedad);
        collectionOf(Propiedades).add(p_Propiedad, textoColumna(f, col::CAMPO));
    });
}

Text clsDefinicionObjeto::texto(const Text& p_strPropiedad, int32_t columna, const wchar_t* titulo) {
    return guard(titulo, Text(), [&] { return textoMayusculas(fila(p_strPropiedad), columna); });
}

// Sets the value to 0 before reading, so a failure leaves 0 and not an old number. The result
// tells a stored 0 from a column that could not be read, which entero does not pass on.
bool clsDefinicionObjeto::leerEntero(const Text& p_strPropiedad, int32_t columna, const wchar_t* titulo,
                                     int32_t& valor) {
    valor = 0;
    return step(titulo, [&] { valor = enteroCompleto(textoColumna(fila(p_strPropiedad), columna)); });
}

int32_t clsDefinicionObjeto::entero(const Text& p_strPropiedad, int32_t columna, const wchar_t* titulo) {
    int32_t valor = 0;
    leerEntero(p_strPropiedad, columna, titulo, valor);
    return valor;
}

// The column is trimmed and put in capitals before comparing, so " s " counts as "S"; the mark
// itself must be given in capitals. A failed reading gives false after its box.
bool clsDefinicionObjeto::marca(const Text& p_strPropiedad, int32_t columna, const wchar_t* marca,
                                const wchar_t* titulo) {
    return guard(titulo, false, [&] { return textoMayusculas(fila(p_strPropiedad), columna) == marca; });
}

int32_t clsDefinicionObjeto::lngNumero(const Text& p) {
    int32_t n = 0;
    booObtenerNumero(p, n);
    return n;
}
// The template answers only when it holds a parsed number. An unknown property or an unreadable
// column goes to leerEntero, which reads it again and shows the box.
bool clsDefinicionObjeto::booObtenerNumero(const Text& p, int32_t& n) {
    if (const PropiedadPlantilla* e = propiedadPlantilla(p); e && e->numero) {
        n = *e->numero;
        return true;
    }
    return leerEntero(p, col::NUM, L"Longitud del campo", n);
}
int32_t clsDefinicionObjeto::lngLongitudExterna(const Text& p) {
    return entero(p, col::LON_EXT, L"Longitud externa del campo");
}
int32_t clsDefinicionObjeto::lngLongitudSalida(const Text& p) {
    return entero(p, col::LON_SAL, L"Longitud salida del campo");
}
int32_t clsDefinicionObjeto::lngContador(const Text& p) { return entero(p, col::CONTADOR, L"Contador"); }
int32_t clsDefinicionObjeto::lngContadorAlternativo(const Text& p) {
    return entero(p, col::CONTADOR_ALTERNATIVO, L"Contador");
}
// The template keeps the type already trimmed and in capitals, so both ways give the same text;
// only the second can show a box.
Text clsDefinicionObjeto::strTipoMemoria(const Text& p) {
    if (const PropiedadPlantilla* e = propiedadPlantilla(p)) return e->tipoTexto;
    return texto(p, col::TIPO, L"Tipo Memoria");
}
Text clsDefinicionObjeto::strTipoDato(const Text& p) { return texto(p, col::TIPO_DATO, L"Tipo Dato"); }
Text clsDefinicionObjeto::strTipoExterno(const Text& p) { return texto(p, col::TIPO_EXT, L"Tipo Externo"); }
Text clsDefinicionObjeto::strTipoSalida(const Text& p) { return texto(p, col::TIPO_SAL, L"Tipo Salida"); }
Text clsDefinicionObjeto::strTag(const Text& p) { return texto(p, col::TAG, L"Tag"); }
bool clsDefinicionObjeto::booObligatorio(const Text& p) { return marca(p, col::OBLIGATORIO, L"S", L"Obligatorio"); }
bool clsDefinicionObjeto::booAdmiteNegativo(const Text& p) {
    return marca(p, col::ADMITE_NEG, L"S", L"Admite Negativo");
}
bool clsDefinicionObjeto::booSubPartida(const Text& p) { return marca(p, col::SUBPARTIDA, L"X", L"SubPartida"); }

// A blank column means 0 here and shows nothing, whereas entero would report it as a type
// mismatch.
int32_t clsDefinicionObjeto::lngPartida(const Text& p_strPropiedad) {
    return guard(L"Partida", int32_t{0}, [&] {
        Text t = trimBlanks(textoColumna(fila(p_strPropiedad), col::PARTIDA));
        return t.empty() ? 0 : enteroCompleto(t);
    });
}

// More lenient than the whole-number columns: Val takes the number at the start of the text, and
// the result is rounded to 16 bits. A blank column gives 0.
int16_t clsDefinicionObjeto::intDecimales(const Text& p_strPropiedad) {
    return guard(L"Decimales", int16_t{0}, [&] {
        Text t = trimBlanks(textoColumna(fila(p_strPropiedad), col::DECIMALES));
        return t.empty() ? int16_t{0} : roundToInteger(Val(t));
    });
}

// Positions count from 1, in the order of the rows.
Text clsDefinicionObjeto::strPropiedad(int16_t p_intNdx) {
    return guard(L"Propiedad", Text(),
                 [&] { return textoMayusculas(filaDe(collectionOf(Propiedades).at(int32_t{p_intNdx})), col::CAMPO); });
}

// Only "E", in any case and with blanks around it, selects DES_EUS; any other language text, the
// empty one included, gives DES_CAS. The description keeps its case and blanks.
Text clsDefinicionObjeto::strDescripcion(const Text& p_strPropiedad, const Text& p_strIdioma) {
    return guard(L"Descripcion", Text(), [&] {
        int32_t columna = toUpper(trimBlanks(p_strIdioma)) == L"E" ? col::DES_EUS : col::DES_CAS;
        return textoColumna(fila(p_strPropiedad), columna);
    });
}

// Two failures, two results: if the row or its type cannot be read the value is "", as no type is
// known; if only the default is unreadable it is the empty value of the type. The pointer stays
// good between the steps because Propiedades still holds the row.
Variant clsDefinicionObjeto::varValorDefecto(const Text& p_strPropiedad) {
    const Collection* f = nullptr;
    Text tipo;
    if (!step(L"Valor por defecto", [&] {
            f = &fila(p_strPropiedad);
            tipo = tipoMemoriaDe(*f);
        }))
        return Variant(Text());
    return defectoConAviso(*f, tipo);
}

void clsDefinicionObjeto::ObtenerListaPropiedades(const CollectionRef& p_Lista) {
    if (!p_Lista || !Propiedades) return;
    // A row that cannot be read ends the list silently, with the names before it already added.
    // The names go in without keys, so they can be reached by position only.
    quietStep([&] {
        p_Lista->clear();
        for (const Variant& item : *Propiedades) p_Lista->add(Variant(textoColumna(filaDe(item), col::CAMPO)));
    });
}

// Takes the list as a variant, for calls by name. A value that is no object is ignored here; an
// object of another class becomes null in the cast and is ignored by ObtenerListaPropiedades.
void clsDefinicionObjeto::obtenerListaPorNombre(const Variant& p_Lista) {
    const ObjectRef* o = p_Lista.getIf<ObjectRef>();
    if (!o) return;
    ObtenerListaPropiedades(std::dynamic_pointer_cast<Collection>(*o));
}

}  // namespace qm::entities
