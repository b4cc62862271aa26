/*
 * Keeps the definitions of the entities and serves as the single entry point to them: callers name
 * an entity and a property, the definition is found by name, and it does the work or gives the
 * answer. booCargarGestorObjetos comes first, filling the definitions and the index of box numbers
 * from a storage object; look-ups before it find nothing. Instances are plain collections of
 * values keyed by property that the callers own, so each call on one also takes the entity name.
 * Failures mostly end in a box and an empty result or False, not in an exception, and the last
 * definition found is remembered to shorten repeated calls.
 */
#include "entities/gestor_objetos.h"

#include <exception>
#include <vector>

#include "common/failure.h"
#include "common/text.h"
#include "platform/automation/convert.h"
#include "platform/system/files.h"

namespace qm::entities {

namespace {

using G = clsgestorObjetos;

// Gives the VALOR text of ListaValores. A value that CStr cannot convert raises here, and the step
// around the caller deals with it.
Text comoTexto(const Variant& v) { return trimBlanks(CStr(v)); }

// A value converted to the kind of the typed variable that receives it.
Variant enTipoDe(const Text& tipo, const Variant& valor) {
    // The type is compared exactly, so it must come trimmed and upper-cased, as strTipoMemoria
    // gives it. A type outside the four returns the value unconverted.
    if (tipo == L"CUR") return Variant(CCur(valor));
    if (tipo == L"LNG") return Variant(CLng(valor));
    if (tipo == L"BOO") return Variant(CBool(valor));
    if (tipo == L"STR") return Variant(CStr(valor));
    return valor;
}

// Does nothing when called: only its address matters. VersionPath passes it on to find the folder
// of the binary that holds this code, so it has to stay compiled into the same library.
void marcadorDeBiblioteca() {}

}  // namespace

// Registers the names under which late-bound callers reach the manager. The texts are the outside
// interface: renaming a C++ method is harmless to those callers, changing its text here is not.
void clsgestorObjetos::describe(Members<clsgestorObjetos>& m) {
    using Get = CollectionRef (G::*)();
    using Set = void (G::*)(const CollectionRef&);
    // Getter and setter share one name, so the casts pick the overload for each role. Further
    // down, the last argument of the two booObtenerMAC calls gets a default when left out: False
    // for IMP, and a 16-bit 0 for FIC, which takes a Variant and converts it itself.
    m.property(L"Objetos", static_cast<Get>(&G::Objetos), static_cast<Set>(&G::Objetos))
        .property(L"Campos", static_cast<Get>(&G::Campos), static_cast<Set>(&G::Campos))
        .property(L"Campos_Origen", static_cast<Get>(&G::Campos_Origen), static_cast<Set>(&G::Campos_Origen))
        .property(L"Campos_Orden", static_cast<Get>(&G::Campos_Orden), static_cast<Set>(&G::Campos_Orden))
        .method(L"ListaValores", &G::ListaValores)
        .method(L"RecuperarValor", &G::RecuperarValor)
        .method(L"AsignarValor", &G::AsignarValor)
        .method(L"booCrearObjeto", &G::booCrearObjeto)
        .method(L"booVacio", &G::booVacio)
        .method(L"booContador", &G::booContador)
        .method(L"varValorDefecto", &G::varValorDefecto)
        .method(L"booErrorDatoObligatorio", &G::booErrorDatoObligatorio)
        .method(L"booAdmiteNegativo", &G::booAdmiteNegativo)
        .method(L"lngContadorAlternativo", &G::lngContadorAlternativo)
        .get(L"strTipoMemoria", &G::strTipoMemoria)
        .get(L"strTipoExterno", &G::strTipoExterno)
        .get(L"strTipoSalida", &G::strTipoSalida)
        .get(L"strTag", &G::strTag)
        .get(L"booSubPartida", &G::booSubPartida)
        .get(L"lngContador", &G::lngContador)
        .get(L"lngPartida", &G::lngPartida)
        .get(L"intDecimales", &G::intDecimales)
        .get(L"strTipoDato", &G::strTipoDato)
        .get(L"lngNumero", &G::lngNumero)
        .get(L"lngLongitudExterna", &G::lngLongitudExterna)
        .get(L"lngLongitudSalida", &G::lngLongitudSalida)
        .get(L"strDescripcion", &G::strDescripcion)
        .get(L"VersionMajor", &G::VersionMajor)
        .get(L"VersionMinor", &G::VersionMinor)
        .get(L"VersionRevision", &G::VersionRevision)
        .get(L"VersionPath", &G::VersionPath)
        .method(L"booCargarGestorObjetos", &G::booCargarGestorObjetos)
        .method(L"ObtenerListaPropiedades", &G::ObtenerListaPropiedades)
        .method(L"MostrarValoresObjeto", &G::MostrarValoresObjeto)
        .method(L"booObtenerObjetoyPropiedadPorPartida", &G::booObtenerObjetoyPropiedadPorPartida)
        .method(L"booExisteNumeroPartida", &G::booExisteNumeroPartida)
        .method(L"booObtenerMAC_IMP", &G::booObtenerMAC_IMP, {Variant(false)})
        .method(L"booObtenerMAC_FIC", &G::booObtenerMAC_FIC, {Variant(int16_t{0})})
        .method(L"booObtenerTablaPartidas", &G::booObtenerTablaPartidas)
        .method(L"booCopiarObjeto", &G::booCopiarObjeto)
        .method(L"booAgregarObjeto_Col", &G::booAgregarObjeto_Col);
}

// Every collection exists from the start, so an unloaded manager behaves as an empty one. The
// options collection stays empty here and is passed to the storage object as it is.
clsgestorObjetos::clsgestorObjetos()
    : objetos_(Collection::create()),
      indicePartidas_(Collection::create()),
      opciones_(Collection::create()),
      camposOrigen_(Collection::create()),
      campos_(Collection::create()),
      camposOrden_(Collection::create()) {
    camposOrigen_->add(Variant(L"OBJETOS"));
    // The order is binding: rows are read by position through the constants in `col`, from OBJETO
    // at 1 to CONTADOR_ALTERNATIVO at 21. A name inserted in the middle shifts all later
    // positions, so both lists must change together.
    for (const wchar_t* c :
         {L"OBJETO",    L"ORDEN",    L"CAMPO",   L"DES_CAS",  L"DES_EUS", L"TIPO",       L"OBLIGATORIO",
          L"VAL_DEF",   L"NUM",      L"TAG",     L"CONTADOR", L"PARTIDA", L"SUBPARTIDA", L"TIPO_DATO",
          L"DECIMALES", L"TIPO_EXT", L"LON_EXT", L"TIPO_SAL", L"LON_SAL", L"ADMITE_NEG", L"CONTADOR_ALTERNATIVO"})
        campos_->add(Variant(c));
    // The property rows are asked for by entity and then by ORDEN. They are added to each
    // definition as they arrive, so this order becomes the property order of instances and
    // listings.
    camposOrden_->add(Variant(L"OBJETO"));
    camposOrden_->add(Variant(L"ORDEN"));
}

// The raising look-up, for callers already inside a step or guard. The reference belongs to the
// collection and lasts only while the definition stays in it.
clsDefinicionObjeto& clsgestorObjetos::definicion(const Text& p_strObjeto) const {
    const Variant* item = collectionOf(objetos_).find(p_strObjeto);
    if (!item) raise(err::InvalidCall);
    const ObjectRef* o = item->getIf<ObjectRef>();
    auto* d = o ? dynamic_cast<clsDefinicionObjeto*>(o->get()) : nullptr;
    // Three failures are told apart: an unknown name has already raised InvalidCall, an item
    // holding an empty reference raises ObjectNotSet, and an item of any other kind raises
    // TypeMismatch.
    if (!d) raise(o && !*o ? err::ObjectNotSet : err::TypeMismatch);
    return *d;
}

// Tries the quiet look-up first and repeats it in the raising form only when that finds nothing,
// so that the guard has an error to show under the caller's title. Returns nullptr after the box,
// which callers must test.
clsDefinicionObjeto* clsgestorObjetos::definicionOAviso(const Text& p_strObjeto, const wchar_t* titulo) const {
    if (clsDefinicionObjeto* d = definicionSinAviso(p_strObjeto)) return d;
    return guard(titulo, static_cast<clsDefinicionObjeto*>(nullptr), [&] { return &definicion(p_strObjeto); });
}

// ---------------------------------------------------------------------------------------------
// Loading.

bool clsgestorObjetos::recuperarDatos(const ObjectRef& almacen, const CollectionRef& campos, const CollectionRef& orden,
                                      CollectionRef& datos) {
    return guard(L"Cargar Gestor Objetos", false, [&] {
        Args args{Variant(campos), Variant(camposOrigen_), Variant(opciones_), Variant(orden), Variant(datos)};
        // The storage object is called by method name, so any object with a booRecuperarDatos
        // taking these five arguments in this order will do. The result list must stay at index 4,
        // because it is read back from there.
        Variant resultado = CallByName(almacen, L"booRecuperarDatos", CallKind::Method, args);
        // The result list is passed by reference: follow it if the storage object replaced it.
        if (auto nueva = objectAs<Collection>(args[4])) datos = nueva;
        // A False from the storage object counts as failure just as an exception does, and the
        // load stops on either.
        return CBool(resultado);
    });
}

bool clsgestorObjetos::booCrearDefinicionObjeto(const Text& p_strNombre) {
    // The remembered definition is dropped before the collection changes, so the next quiet
    // look-up starts from the collection itself.
    ultima_.definicion.reset();
    return step(L"Crear Definicion Objeto", [&] {
        auto definicion = std::make_shared<clsDefinicionObjeto>();
        definicion->strNombre = p_strNombre;
        // The name is also the key, which is how the property rows find their entity later. A
        // failed add gives False and ends the load.
        collectionOf(objetos_).add(Variant(definicion), p_strNombre);
    });
}

bool clsgestorObjetos::booAgregarIndicePartida(int32_t p_lngPartida, const Text& p_strObjeto,
                                               const Text& p_strPropiedad) {
    // Box number 0 means the property has no box: there is nothing to index, and this counts as
    // success so that the load goes on.
    if (p_lngPartida == 0) return true;
    return quietGuard(false, [&] {
        Text clave = keyK(p_lngPartida);
        // A box number may belong to one property across all entities, since the index is searched
        // by number alone. A second property with number 12, say, shows the box and returns False,
        // which stops the load at that row.
        if (collectionOf(indicePartidas_).contains(clave)) {
            box(L"Hay dos propiedades con el mismo número de partida '" + std::to_wstring(p_lngPartida) + L"'",
                ui::mb::Information, L"Agregar Indice");
            return false;
        }
        auto entrada = Collection::create();
        entrada->add(Variant(p_strObjeto), L"OBJETO");
        entrada->add(Variant(p_strPropiedad), L"PROPIEDAD");
        entrada->add(Variant(p_lngPartida), L"PARTIDA");
        indicePartidas_->add(Variant(entrada), clave);
        return true;
    });
}

// Loads in two passes: first the entity names, then all the property rows. The definitions must
// exist before any row is handed out, because each row is placed by looking up its entity. The
// first failure ends both passes through `correcto`.
bool clsgestorObjetos::booCargarGestorObjetos(const ObjectRef& p_InterfazAlmacenamiento) {
    const wchar_t* titulo = L"Cargar Gestor Objetos";
    CollectionRef datos = Collection::create();
    CollectionRef columnaObjeto;
    bool correcto = step(titulo, [&] {
        columnaObjeto = Collection::create();
        // A one-item list with the first column name. It serves as both the columns and the order
        // of the first query, and leaves OBJETO at position 1, so textoColumna reads it as in a
        // full row.
        columnaObjeto->add(collectionOf(campos_).at(1));
    });
    if (correcto) correcto = recuperarDatos(p_InterfazAlmacenamiento, columnaObjeto, columnaObjeto, datos);

    // Entity names: one definition each.
    for (int32_t i = 1; correcto && i <= datos->Count(); ++i) {
        Text nombre;
        correcto = step(titulo, [&] { nombre = textoColumna(filaDe(datos->at(i)), col::OBJETO); });
        if (correcto) correcto = booCrearDefinicionObjeto(nombre);
    }
    // The second query gets a new list, so the name rows of the first cannot mix with the property
    // rows.
    datos = Collection::create();
    if (correcto) correcto = recuperarDatos(p_InterfazAlmacenamiento, campos_, camposOrden_, datos);

    // Property rows: each to its entity, and its box number to the index.
    for (int32_t i = 1; correcto && i <= datos->Count(); ++i) {
        Variant fila = datos->at(i);
        clsDefinicionObjeto* def = nullptr;
        Text campo;
        correcto = step(titulo, [&] {
            const Collection& f = filaDe(fila);
            // A row whose entity was not among the names of the first query raises here and ends
            // the load.
            def = &definicion(textoColumna(f, col::OBJETO));
            campo = textoColumna(f, col::CAMPO);
        });
        if (correcto) correcto = def->booCargarPropiedad(fila);
        // The box number is read back from the definition by property name, so the row must
        // already have been added. Swapping this with the line before would look for a property
        // that is not there yet.
        if (correcto) correcto = booAgregarIndicePartida(def->lngPartida(campo), def->strNombre, campo);
    }
    // Each definition's template, built once here for the instances created from it.
    if (objetos_)
        for (const Variant& item : *objetos_) {
            // This pass runs even after a failed load and does not alter its result. Items that
            // are not definitions are skipped, and a template that cannot be built shows no box.
            const ObjectRef* o = item.getIf<ObjectRef>();
            if (auto* def = o ? dynamic_cast<clsDefinicionObjeto*>(o->get()) : nullptr)
                quietStep([&] { def->prepararPlantilla(); });
        }
    return correcto;
}

// ---------------------------------------------------------------------------------------------
// Metadata getters.

#define QM47_GETTER(tipo, miembro, titulo, vacio)                                         \
    tipo clsgestorObjetos::miembro(const Text& p_strObjeto, const Text& p_strPropiedad) { \
        clsDefinicionObjeto* d = definicionOAviso(p_strObjeto, titulo);                   \
        return d ? d->miembro(p_strPropiedad) : vacio;                                    \
    }

// In each of these the first text is the box title for an unknown entity and the last argument is
// what is then returned. An unknown property of a known entity is handled by the definition, with
// its own box and empty value.
QM47_GETTER(Text, strTipoMemoria, L"Tipo", Text())
QM47_GETTER(Text, strTipoExterno, L"Tipo externo", Text())
QM47_GETTER(Text, strTipoSalida, L"Tipo salida", Text())
QM47_GETTER(Text, strTag, L"TAG", Text())
QM47_GETTER(Text, strTipoDato, L"Partida", Text())
QM47_GETTER(bool, booSubPartida, L"SubPartida", false)
QM47_GETTER(bool, booAdmiteNegativo, L"Comprobar Admite Negativos", false)
QM47_GETTER(int32_t, lngLongitudExterna, L"Longitud externa", 0)
QM47_GETTER(int32_t, lngLongitudSalida, L"Longitud salida", 0)
QM47_GETTER(int32_t, lngContador, L"Contador", 0)
QM47_GETTER(int32_t, lngContadorAlternativo, L"Comprobar Admite Negativos", 0)
QM47_GETTER(int32_t, lngPartida, L"Partida", 0)
QM47_GETTER(int32_t, intDecimales, L"Partida", 0)
#undef QM47_GETTER

int32_t clsgestorObjetos::lngNumero(const Text& p_strObjeto, const Text& p_strPropiedad) {
    // A 0 may be a real number or the result of a failure. Callers that must tell them apart use
    // booObtenerNumero, whose return value says which.
    int32_t numero = 0;
    booObtenerNumero(p_strObjeto, p_strPropiedad, numero);
    return numero;
}

bool clsgestorObjetos::booObtenerNumero(const Text& p_strObjeto, const Text& p_strPropiedad, int32_t& p_lngNumero) {
    p_lngNumero = 0;
    clsDefinicionObjeto* d = definicionOAviso(p_strObjeto, L"Numero");
    return d && d->booObtenerNumero(p_strPropiedad, p_lngNumero);
}

bool clsgestorObjetos::booTipoYNumero(const Text& p_strObjeto, const Text& p_strPropiedad, Text& p_strTipo,
                                      int32_t& p_lngNumero) {
    // A known entity and property with a readable NUM are answered by one look-up in the
    // template; any other case takes the two calls, with their boxes in their order.
    if (clsDefinicionObjeto* d = definicionSinAviso(p_strObjeto)) {
        // The entry points into the definition's template, which may be rebuilt later, so its
        // values are copied out at once and the pointer is not kept.
        const clsDefinicionObjeto::PropiedadPlantilla* p = d->propiedadPlantilla(p_strPropiedad);
        if (p && p->numero) {
            p_strTipo = p->tipoTexto;
            p_lngNumero = *p->numero;
            return true;
        }
    }
    // The result tells only whether the number was read. The type is asked for first because both
    // calls may show a box and the order of the boxes is kept.
    p_strTipo = strTipoMemoria(p_strObjeto, p_strPropiedad);
    return booObtenerNumero(p_strObjeto, p_strPropiedad, p_lngNumero);
}

Text clsgestorObjetos::strDescripcion(const Text& p_strObjeto, const Text& p_strPropiedad, const Text& p_strIdioma) {
    clsDefinicionObjeto* d = definicionOAviso(p_strObjeto, L"Obtener Descripción");
    return d ? d->strDescripcion(p_strPropiedad, p_strIdioma) : Text();
}

Variant clsgestorObjetos::varValorDefecto(const Text& p_strObjeto, const Text& p_strPropiedad) {
    clsDefinicionObjeto* d = definicionOAviso(p_strObjeto, L"Valor Por defecto de una Propiedad");
    // An unknown entity gives an empty text, not an Empty value, so the caller can use the result
    // as a text.
    return d ? d->varValorDefecto(p_strPropiedad) : Variant(Text());
}

void clsgestorObjetos::ObtenerListaPropiedades(const Text& p_strObjeto, const CollectionRef& p_Lista) {
    // For an unknown entity the list is left as it was, since it is the definition that empties
    // it. Callers should pass an empty one, as MostrarValoresObjeto does.
    if (clsDefinicionObjeto* d = definicionOAviso(p_strObjeto, L"Obtener Lista Propiedades"))
        d->ObtenerListaPropiedades(p_Lista);
}

int16_t clsgestorObjetos::VersionMajor() { return QM47_VERSION_MAJOR; }
int16_t clsgestorObjetos::VersionMinor() { return QM47_VERSION_MINOR; }
int16_t clsgestorObjetos::VersionRevision() { return QM47_VERSION_PATCH; }
Text clsgestorObjetos::VersionPath() {
    Text carpeta;
    // A failed look-up shows no box and leaves the path empty.
    quietStep([&] { carpeta = sys::libraryFolderOf(reinterpret_cast<const void*>(&marcadorDeBiblioteca)); });
    return carpeta;
}

// ---------------------------------------------------------------------------------------------
// Instances.

bool clsgestorObjetos::booCrearObjeto(const Text& p_strObjeto, const CollectionRef& p_Objeto) {
    clsDefinicionObjeto* d = definicionOAviso(p_strObjeto, L"Crear Objeto");
    return d && d->booCrearObjeto(p_Objeto);
}

clsDefinicionObjeto* clsgestorObjetos::definicionSinAviso(const Text& p_strObjeto) const noexcept {
    // A count of 1 means the manager holds the only reference to the collection, so nobody else
    // can add or remove definitions through their own. Only then is the remembered definition used
    // or stored; while the collection is shared, each call searches it.
    const bool soloMia = objetos_.use_count() == 1;
    if (soloMia && ultima_.definicion && equalsNoCase(ultima_.nombre, p_strObjeto)) return ultima_.definicion.get();
    ultima_.definicion.reset();
    const Variant* item = objetos_ ? objetos_->find(p_strObjeto) : nullptr;
    const ObjectRef* o = item ? item->getIf<ObjectRef>() : nullptr;
    // The cast keeps shared ownership, so the remembered definition cannot be destroyed while it
    // is remembered. The raw pointer returned at the end relies on the collection holding the
    // definition.
    auto d = o ? std::dynamic_pointer_cast<clsDefinicionObjeto>(*o) : nullptr;
    if (d && soloMia) {
        try {
            // The name goes first because copying it can throw. The definition was reset above, so
            // a failure here leaves no definition beside a name that is not its own.
            ultima_.nombre = p_strObjeto;
            ultima_.definicion = d;
        } catch (...) {
            // Without room for the name the next call looks the definition up again.
        }
    }
    return d.get();
}

bool clsgestorObjetos::AsignarValor(const Text& p_strObjeto, const Text& p_strPropiedad, const Variant& p_valor,
                                    const CollectionRef& p_Objeto) {
    // p_valor is copied first: it may be the item being replaced.
    return AsignarValorTomado(p_strObjeto, p_strPropiedad, Variant(p_valor), p_Objeto);
}

bool clsgestorObjetos::AsignarValorTomado(const Text& p_strObjeto, const Text& p_strPropiedad, Variant&& p_valor,
                                          const CollectionRef& p_Objeto) {
    const wchar_t* titulo = L"Asignar Valor";
    // The usual call (a known entity and property, a value of its kind, an instance holding the
    // property) asks the definition's template once; any other goes the checked way below, with
    // its boxes in their order.
    if (clsDefinicionObjeto* d = p_Objeto ? definicionSinAviso(p_strObjeto) : nullptr) {
        // Looks the property up once and gets its type as a code, which spares the text
        // comparisons of the checked way. A null entry or a value of the wrong kind falls through
        // without a box, leaving the checked way to report it.
        const clsDefinicionObjeto::PropiedadPlantilla* p = d->propiedadPlantilla(p_strPropiedad);
        if (p && admiteTipo(p->tipo, p_valor)) {
            // Two outcomes are kept apart: an exception has shown its box and ends the call with
            // False, while `asignado` still False only means that the instance lacks the key.
            bool asignado = false;
            // The value moves to the end under the key it has. When no item has the key, the
            // checked way below refuses the call before it looks at the value again.
            if (!step(titulo, [&] { asignado = p_Objeto->moveToEnd(p_strPropiedad, std::move(p_valor)); }))
                return false;
            if (asignado) return true;
        }
    }
    // Reading the item is only a test that the instance exists and holds the property. Assignment
    // replaces values and does not add properties, so an absent key is refused before the entity
    // and the type are looked at.
    Collection* objeto = nullptr;
    if (!step(titulo, [&] {
            objeto = &collectionOf(p_Objeto);
            (void)objeto->at(p_strPropiedad);
        }))
        return false;
    clsDefinicionObjeto* d = definicionOAviso(p_strObjeto, titulo);
    if (!d) return false;
    Text tipo = d->strTipoMemoria(p_strPropiedad);
    // The kind must already match, as nothing is converted on the way in: a text offered to a LNG
    // property is refused with the box, even if it reads as a number.
    if (!admiteTipo(tipo, p_valor)) {
        box(L"Intenta asignar a la propiedad '" + p_strPropiedad + L"' " + L"del objeto '" + p_strObjeto + L"' " +
                L"una variable que no es del tipo '" + tipo + L"'",
            ui::mb::Information, titulo);
        return false;
    }
    // The value moves to the end: the grid controller relies on that order.
    return step(titulo, [&] { objeto->moveToEnd(p_strPropiedad, std::move(p_valor)); });
}

bool clsgestorObjetos::RecuperarValor(const Text& p_strObjeto, const Text& p_strPropiedad, Variant& p_valor,
                                      const CollectionRef& p_Objeto) {
    const wchar_t* titulo = L"Recuperar Valor";
    clsDefinicionObjeto* d = definicionOAviso(p_strObjeto, titulo);
    if (!d) return false;
    Text tipo = d->strTipoMemoria(p_strPropiedad);
    // p_valor is input as well as output: the kind it holds on entry must fit the property.
    // Callers therefore prepare it first, as booVacio and booCopiarObjeto do with vacioDe.
    if (!admiteTipo(tipo, p_valor)) {
        box(L"Intenta recuperar la propiedad '" + p_strPropiedad + L"' " + L"del objeto '" + p_strObjeto + L"' " +
                L"una variable que no es del tipo '" + tipo + L"'",
            ui::mb::Information, titulo);
        return false;
    }
    return step(titulo, [&] {
        // The caller's variable keeps its kind, as a typed variable does.
        Variant valor = enTipoDe(tipo, collectionOf(p_Objeto).at(p_strPropiedad));
        p_valor = std::move(valor);
    });
}

bool clsgestorObjetos::booVacio(const Text& p_strObjeto, const Text& p_strPropiedad, const CollectionRef& p_Objeto) {
    Text tipo = strTipoMemoria(p_strObjeto, p_strPropiedad);
    return guard(L"Comprobar campo vacío", false, [&] {
        // A Boolean is never empty, since False is an answer too. A mandatory BOO property
        // therefore never raises the mandatory-data error.
        if (tipo == L"BOO") return false;
        if (tipo == L"CUR" || tipo == L"LNG" || tipo == L"STR") {
            // The empty value gives RecuperarValor a variable of the right kind and is also what
            // remains if it fails. A value that cannot be read thus counts as empty, after its
            // box.
            Variant valor = vacioDe(tipo);
            RecuperarValor(p_strObjeto, p_strPropiedad, valor, p_Objeto);
            // The direct access is valid because RecuperarValor either leaves the variable alone
            // or stores the same kind in it. Without that rule getIf could give null here.
            if (tipo == L"CUR") return valor.getIf<Currency>()->units == 0;
            if (tipo == L"LNG") return *valor.getIf<int32_t>() == 0;
            // A text of blanks only counts as empty.
            return trimBlanks(valor.text()).empty();
        }
        box(L"La propiedad '" + p_strPropiedad + L"' del objeto '" + p_strObjeto + L"' tiene un tipo desconocido '" +
                tipo + L"'",
            ui::mb::Information, L"Gestor de Objetos");
        return false;
    });
}

bool clsgestorObjetos::booErrorDatoObligatorio(const Text& p_strObjeto, const Text& p_strPropiedad,
                                               const CollectionRef& p_Objeto) {
    clsDefinicionObjeto* d = definicionOAviso(p_strObjeto, L"Comprobar campo vacío");
    // The order spares work and boxes: the value is read only when the property is mandatory. An
    // unknown entity gives False, meaning no missing-data error, after its own box.
    return d && d->booObligatorio(p_strPropiedad) && booVacio(p_strObjeto, p_strPropiedad, p_Objeto);
}

bool clsgestorObjetos::booContador(const Text& p_strObjeto, const Text& p_strPropiedad, const CollectionRef&,
                                   Text& p_strKey) {
    return guard(L"Campo con contador", false, [&] {
        int32_t contador = lngContador(p_strObjeto, p_strPropiedad);
        // Counter 0 means the property has none: the result is False and p_strKey keeps what the
        // caller had in it.
        if (contador == 0) return false;
        p_strKey = keyK(contador);
        return true;
    });
}

bool clsgestorObjetos::booCopiarObjeto(const Text& p_strObjeto, const CollectionRef& p_ObjOrigen,
                                       const CollectionRef& p_objDestino) {
    const wchar_t* titulo = L"Copiar Objeto";
    clsDefinicionObjeto* d = nullptr;
    // The raising look-up is used so that the step shows the error itself, and the box below then
    // names the entity that was sought.
    if (!step(titulo, [&] { d = &definicion(p_strObjeto); })) {
        box(L"No se encuentra el objeto '" + p_strObjeto + L"' en la lista de objetos.", ui::mb::OKOnly);
        return false;
    }
    // Only tests that the destination can be used, before any copying is done. The values are not
    // touched until the end.
    if (!step(titulo, [&] { collectionOf(p_objDestino); })) return false;

    // The copy is made in a new instance and only then replaces the destination's values, so a
    // failed copy leaves the destination as it was and an instance can be copied onto itself.
    bool correcto = true;
    auto copia = Collection::create();
    // The new instance needs every property in place first, because AsignarValor refuses a
    // property that the instance lacks.
    d->booCrearObjeto(copia);
    auto nombres = Collection::create();
    d->ObtenerListaPropiedades(nombres);
    for (const Variant& n : *nombres) {
        // The &= runs the step for every property even after one has failed, so each problem gets
        // its box. Only an exception makes the copy fail; a refused read or assignment leaves that
        // property at its default.
        correcto &= step(titulo, [&] {
            const Text& nombre = n.text();
            Text tipo = toUpper(trimBlanks(d->strTipoMemoria(nombre)));
            // A property of another type shows the box and is left out, but does not make the copy
            // fail.
            if (!esTipoMemoriaTratado(tipo)) {
                box(L"La propiedad '" + nombre + L"' del objeto '" + p_strObjeto + L"' tiene un tipo no tratable '" +
                        tipo + L"'.",
                    ui::mb::Information, titulo);
                return;
            }
            Variant valor = vacioDe(tipo);
            // Each assignment moves its value to the end, and going through all properties in
            // order restores that order: from A, B, C, assigning A gives B, C, A, then B gives C,
            // A, B, then C gives A, B, C.
            if (RecuperarValor(p_strObjeto, nombre, valor, p_ObjOrigen))
                AsignarValor(p_strObjeto, nombre, valor, copia);
        });
    }
    if (!correcto) return false;
    return step(titulo, [&] {
        // The destination is emptied and refilled in place, so other holders of the same
        // collection see the new values. Keys are copied along with the values, in the same order.
        Collection& destino = collectionOf(p_objDestino);
        destino.clear();
        for (int32_t i = 1; i <= copia->Count(); ++i) destino.add(copia->at(i), copia->keyAt(i));
    });
}

bool clsgestorObjetos::booAgregarObjeto_Col(const Text& p_strObjeto, const CollectionRef& p_colObjetosOrigen,
                                            const CollectionRef& p_colObjetosDestino) {
    const wchar_t* titulo = L"Agregar Objeto";
    const Variant* item = nullptr;
    // The source collection must hold the instance under the entity name, as that one text is both
    // the key and the entity to copy by. On failure the step's box is followed by one that
    // explains this.
    if (!step(titulo, [&] { item = &collectionOf(p_colObjetosOrigen).at(p_strObjeto); })) {
        box(L"No se encuentra el objeto '" + p_strObjeto + L"' en la colección origen de objetos.\r\n" +
                L"Compruebe que lo ha insertado con la clave correspondiente: '" + p_strObjeto + L"'",
            ui::mb::Information, titulo);
        return false;
    }
    CollectionRef origen;
    // Takes its own reference to the source instance, so the copy does not depend on the item
    // pointer from the look-up.
    if (!step(titulo, [&] { origen = asCollection(*item); })) return false;
    auto nuevo = Collection::create();
    if (!booCopiarObjeto(p_strObjeto, origen, nuevo)) return false;
    // The destination is touched only once the copy is complete. It gets a new instance, so later
    // changes to one do not show in the other.
    if (step(titulo, [&] { collectionOf(p_colObjetosDestino).add(Variant(nuevo), p_strObjeto); })) return true;
    box(L"No se puedo agregar el objeto '" + p_strObjeto + L"' a la colección destino de objetos.\r\n" +
            L"Compruebe que no le ha agregado antes.",
        ui::mb::Information, titulo);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Listings.

Variant clsgestorObjetos::ListaValores(const Text& p_strObjeto, const CollectionRef& p_Valores,
                                       const CollectionRef& p_Lista, const Text& p_strIdioma) {
    const wchar_t* titulo = L"Lista Valores";
    Collection* lista = nullptr;
    // The list is emptied before the entity is looked up, so an unknown entity leaves an empty
    // list and not the rows of an earlier call. The result is Empty on every path; the rows are
    // the real output.
    if (!step(titulo, [&] {
            lista = &collectionOf(p_Lista);
            lista->clear();
        }))
        return Variant();
    clsDefinicionObjeto* d = definicionOAviso(p_strObjeto, titulo);
    if (!d) return Variant();
    int32_t total = 0;
    step(titulo, [&] { total = collectionOf(d->Propiedades).Count(); });
    // strPropiedad takes a 16-bit position, so the loop stops at 32767, the last one the cast can
    // carry. A failed count leaves the total at 0 and lists nothing.
    for (int32_t i = 1; i <= total && i <= INT16_MAX; ++i) {
        // Each property has its own step: one that fails shows its box and is left out, and the
        // rest are still listed.
        step(titulo, [&] {
            Text nombre = d->strPropiedad(static_cast<int16_t>(i));
            // A property absent from the values is still listed, with an empty VALOR.
            const Variant* valor = collectionOf(p_Valores).find(nombre);
            auto entrada = Collection::create();
            entrada->add(Variant(nombre), L"PROPIEDAD");
            entrada->add(Variant(d->strDescripcion(nombre, p_strIdioma)), L"DESCRIPCION");
            entrada->add(Variant(valor ? comoTexto(*valor) : Text()), L"VALOR");
            lista->add(Variant(entrada));
        });
    }
    return Variant();
}

void clsgestorObjetos::MostrarValoresObjeto(const Text& p_strRuta, const CollectionRef& p_Valores,
                                            const Text& p_strObjeto) {
    // The listing holds the lines of the values read before the first one that cannot be read,
    // whose failure is then shown. The file is written whole (through a temporary file) with
    // exactly those lines, so it never ends in part of a line nor keeps an earlier listing.
    step(L"Mostrar Valores Objeto", [&] {
        // The entity name is part of the file name: one that would reach another folder is refused.
        if (p_strObjeto.find_first_of(Text(L"/\0", 2)) != Text::npos) raise(err::InvalidCall);
        // Entity AB is written to QZR_AB.TXT in the given folder.
        Text ruta = sys::joinPath(p_strRuta, L"QZR_" + p_strObjeto + L".TXT");
        auto nombres = Collection::create();
        ObtenerListaPropiedades(p_strObjeto, nombres);
        std::vector<Text> lineas;
        lineas.reserve(static_cast<std::size_t>(nombres->Count()));
        std::exception_ptr fallo;
        try {
            // With no names, as for an unknown entity, the pointer stays null; the loop then has
            // nothing to visit and never uses it. An empty file is still written.
            clsDefinicionObjeto* d = nombres->empty() ? nullptr : &definicion(p_strObjeto);
            for (const Variant& n : *nombres) {
                const Text& nombre = n.text();
                // A property of a memory type that no instance holds has no value to list.
                if (!esTipoMemoriaTratado(d->strTipoMemoria(nombre))) continue;
                // A property absent from the values raises and ends the listing, unlike in
                // ListaValores, where it gives an empty text.
                lineas.push_back(nombre + L"=" + CStr(collectionOf(p_Valores).at(nombre)));
            }
        } catch (...) { fallo = std::current_exception(); }
        // Writing comes before rethrowing, so the lines gathered so far reach the disk. With
        // properties A, B and C and no value for B, the file holds only the line of A and the
        // failure of B is then shown.
        sys::writeTextFile(ruta, lineas);
        if (fallo) std::rethrow_exception(fallo);
    });
}

// ---------------------------------------------------------------------------------------------
// Counter collections, box tables and box look-ups.

bool clsgestorObjetos::booObtenerMAC_IMP(const CollectionRef& p_ValoresObjeto, const Text& p_strNombreObjeto,
                                         const CollectionRef& p_MAC_IMP, bool p_booUtilizarContadorAlternativo) {
    clsDefinicionObjeto* d = definicionOAviso(p_strNombreObjeto, L"Obtener MAC_IMP");
    return d && d->booObtenerMAC_IMP(p_ValoresObjeto, p_MAC_IMP, p_booUtilizarContadorAlternativo);
}

bool clsgestorObjetos::booObtenerMAC_FIC(const CollectionRef& p_ValoresObjeto, const Text& p_strNombreObjeto,
                                         const CollectionRef& p_MAC_FIC,
                                         const Variant& p_booUtilizarContadorAlternativo) {
    const wchar_t* titulo = L"Obtener MAC_FIC";
    bool alternativo = false;
    // The flag comes as a Variant, so a caller may pass a number: 0 is False and any other is
    // True. It is converted before the entity is looked up, so a flag that cannot be converted is
    // reported first.
    if (!step(titulo, [&] { alternativo = CBool(p_booUtilizarContadorAlternativo); })) return false;
    clsDefinicionObjeto* d = definicionOAviso(p_strNombreObjeto, titulo);
    return d && d->booObtenerMAC_FIC(p_ValoresObjeto, p_MAC_FIC, alternativo);
}

bool clsgestorObjetos::booObtenerTablaPartidas(const CollectionRef& p_ValoresObjeto, const Text& p_strNombreObjeto,
                                               const CollectionRef& p_TablaPartidas) {
    clsDefinicionObjeto* d = definicionOAviso(p_strNombreObjeto, L"Obtener Tabla de Partidas");
    return d && d->booObtenerTablaPartidas(p_ValoresObjeto, p_TablaPartidas);
}

bool clsgestorObjetos::booObtenerObjetoyPropiedadPorPartida(int32_t p_lngPartida, Text& p_strObjeto,
                                                            Text& p_strPropiedad) {
    // Both outputs are cleared first, so after False neither keeps a name from an earlier search.
    p_strObjeto.clear();
    p_strPropiedad.clear();
    return quietGuard(false, [&] {
        const Variant* item = collectionOf(indicePartidas_).find(keyK(p_lngPartida));
        if (!item) return false;
        CollectionRef entrada = asCollection(*item);
        // Both texts are read into locals before either output is set, so a failure on the second
        // cannot leave an entity without its property.
        Text objeto = CStr(entrada->at(L"OBJETO"));
        Text propiedad = CStr(entrada->at(L"PROPIEDAD"));
        p_strObjeto = std::move(objeto);
        p_strPropiedad = std::move(propiedad);
        return true;
    });
}

bool clsgestorObjetos::booExisteNumeroPartida(int32_t p_lngPartida) {
    // Shows no box, and any failure reads as "does not exist". Box number 0 gives False, since
    // booAgregarIndicePartida does not index it.
    return quietGuard(false, [&] { return collectionOf(indicePartidas_).contains(keyK(p_lngPartida)); });
}

}  // namespace qm::entities
