#include "screens/gestor_pantallas.h"

#include "common/failure.h"
#include "common/text.h"
#include "platform/automation/convert.h"
#include "screens/definicion_pantalla.h"
#include "screens/f_inicio.h"
#include "screens/f_lista.h"
#include "screens/interfaz_pantalla.h"

namespace qm::screens {

namespace {
// The pick-list window's title when none is given.
constexpr const wchar_t* kTituloLista = L"Ondarrate Bulegoa";
}  // namespace

// Makes the members callable by name. The three trailing defaults of
// booDesplegarListaDescripciones stand for title, width and height, in that order, and must follow
// the signature. Opciones, formatoCargado and claveCampoInterfaz are not registered and so can be
// reached from C++ only.
void clsGestorPantallas::describe(Members<clsGestorPantallas>& m) {
    m.field(L"Interfaces", &clsGestorPantallas::Interfaces)
        .field(L"Interfaces_Campos", &clsGestorPantallas::Interfaces_Campos)
        .field(L"Interfaces_CamposOrdenacion", &clsGestorPantallas::Interfaces_CamposOrdenacion)
        .field(L"Interfaces_Tablas", &clsGestorPantallas::Interfaces_Tablas)
        .field(L"Definiciones", &clsGestorPantallas::Definiciones)
        .field(L"Definiciones_Campos", &clsGestorPantallas::Definiciones_Campos)
        .field(L"Definiciones_CamposOrdenacion", &clsGestorPantallas::Definiciones_CamposOrdenacion)
        .field(L"Definiciones_Tablas", &clsGestorPantallas::Definiciones_Tablas)
        .field(L"Formatos", &clsGestorPantallas::Formatos)
        .field(L"Formatos_Campos", &clsGestorPantallas::Formatos_Campos)
        .field(L"Formatos_CamposOrdenacion", &clsGestorPantallas::Formatos_CamposOrdenacion)
        .field(L"Formatos_Tablas", &clsGestorPantallas::Formatos_Tablas)
        .method(L"booCargarGestorPantallas", &clsGestorPantallas::booCargarGestorPantallas)
        .method(L"ObtenerPantallaInicio", &clsGestorPantallas::ObtenerPantallaInicio)
        .method(L"booDesplegarListaDescripciones", &clsGestorPantallas::booDesplegarListaDescripciones,
                {Variant(kTituloLista), Variant(int32_t{0}), Variant(int32_t{0})})
        .method(L"Enfocar", &clsGestorPantallas::Enfocar)
        .method(L"Habilitar", &clsGestorPantallas::Habilitar)
        .method(L"DesHabilitar", &clsGestorPantallas::DesHabilitar)
        .method(L"booObtenerReferenciaControl", &clsGestorPantallas::booObtenerReferenciaControl)
        .method(L"InicializarInterfaz", &clsGestorPantallas::InicializarInterfaz)
        .method(L"strClaveCampoInterfaz", &clsGestorPantallas::strClaveCampoInterfaz)
        .method(L"booExisteFormato", &clsGestorPantallas::booExisteFormato)
        .method(L"CopiarFormato", &clsGestorPantallas::CopiarFormato);
}

namespace {

// Adds the texts without keys, so an entry is found by its position, counted from 1. That position
// is what ties a column name to its value in a row.
CollectionRef lista(std::initializer_list<const wchar_t*> textos) {
    auto c = Collection::create();
    for (const wchar_t* t : textos) c->add(Variant(t));
    return c;
}

// The answer of a call by name may be something other than a bool; such a value goes through
// CBool, whose conversion error is left to the caller's guard.
bool esVerdadero(const Variant& v) {
    if (const bool* b = v.getIf<bool>()) return *b;
    return CBool(v);
}

}  // namespace

// The order of the column lists is a contract with the loaders. booCargarInterfaces reads PANTALLA
// at 1, OBJETO at 2, PROPIEDAD at 3, CONTROL at 4, INDICE at 5 and FORMATO at 7, so moving a name
// here means changing those indexes. The formats are handed on by column name instead, so there
// the spelling counts. PANTALLA must stay first in the two screen orderings, since their loaders
// group adjacent rows.
clsGestorPantallas::clsGestorPantallas()
    : Interfaces(Collection::create()),
      Interfaces_Campos(lista(
          {L"PANTALLA", L"OBJETO", L"PROPIEDAD", L"CONTROL", L"INDICE", L"TIPOCONTROL", L"FORMATO", L"ALINEACION"})),
      Interfaces_CamposOrdenacion(lista({L"PANTALLA", L"CONTROL", L"INDICE"})),
      Interfaces_Tablas(lista({L"INTERFACES_PAN"})),
      Definiciones(Collection::create()),
      Definiciones_Campos(lista({L"PANTALLA", L"CONTROL", L"INDICE", L"DES_CAS", L"DES_EUS", L"TIPOCONTROL"})),
      Definiciones_CamposOrdenacion(lista({L"PANTALLA", L"CONTROL", L"INDICE"})),
      Definiciones_Tablas(lista({L"DEFINICIONES_PAN"})),
      Formatos(Collection::create()),
      Formatos_Campos(
          lista({L"FORMATO", L"FORMATO_GENERICO", L"SEPARADORES_MILES", L"SIGNO", L"LONGITUD", L"DECIMALES",
                 L"CEROS_IZQUIERDA", L"CEROS_DERECHA", L"MAYUSCULAS", L"MOSTRAR_CERO", L"PUNTO_COMA",
                 L"CUALQUIER_CARACTER", L"ALFABETICOS", L"DIGITOS", L"ESPACIOS", L"OTROS_CARACTERES", L"PROHIBIDOS"})),
      Formatos_CamposOrdenacion(lista({L"FORMATO"})),
      Formatos_Tablas(lista({L"INTERFACES_PAN_FORMATOS"})),
      Opciones(Collection::create()) {}

// --- The load -----------------------------------------------------------------------------

bool clsGestorPantallas::booCargarGestorPantallas(Variant& p_InterfazAlmacenamiento) {
    bool correcto = true;
    step(L"Cargar Gestor Pantallas", [&] {
        // Interfaces are checked against the formats, so the formats come first; a group that
        // fails leaves the later ones as they were.
        correcto = booCargar(L"Cargar Formatos", &clsGestorPantallas::booCargarFormatos, Formatos, Formatos_Campos,
                             Formatos_Tablas, Formatos_CamposOrdenacion, p_InterfazAlmacenamiento);
        if (correcto)
            correcto =
                booCargar(L"Cargar Interfaces", &clsGestorPantallas::booCargarInterfaces, Interfaces, Interfaces_Campos,
                          Interfaces_Tablas, Interfaces_CamposOrdenacion, p_InterfazAlmacenamiento);
        // The definitions are not checked against the other two groups; they are simply skipped
        // once either of those has failed.
        if (correcto)
            correcto = booCargar(L"Cargar Definiciones", &clsGestorPantallas::booCargarDefiniciones, Definiciones,
                                 Definiciones_Campos, Definiciones_Tablas, Definiciones_CamposOrdenacion,
                                 p_InterfazAlmacenamiento);
    });
    return correcto;
}

// The shared part of the three reads; the group's own work comes in as a member pointer. An error
// raised in the query or in the loader ends this group with False under its own title.
bool clsGestorPantallas::booCargar(const wchar_t* titulo, Cargador cargador, CollectionRef& p_Col,
                                   CollectionRef& p_Campos, CollectionRef& p_Tablas, CollectionRef& p_CamposOrdenacion,
                                   Variant& p_InterfazAlmacenamiento) {
    return guard(titulo, false, [&] {
        Collection& destino = collectionOf(p_Col);
        // Emptied before the query, so a read that fails leaves the group empty, not with the rows
        // of an earlier load.
        destino.clear();
        auto resultado = Collection::create();
        // The storage object receives these by position: columns, tables, conditions, order and
        // the collection for the rows.
        Args args{Variant(p_Campos), Variant(p_Tablas), Variant(Opciones), Variant(p_CamposOrdenacion),
                  Variant(resultado)};
        // A query that did not run is the storage object's to report.
        if (!esVerdadero(CallByName(p_InterfazAlmacenamiento, L"booRecuperarDatos", CallKind::Method, args)))
            return false;
        // The rows are taken from args[4] and not from resultado, so they are found whether the
        // callee filled the collection it was given or put another in its place.
        return (this->*cargador)(destino, collectionOf(p_Campos), *asCollection(args[4]));
    });
}

// Gives True once all rows are through, even if some format reported a problem; only a raised
// error makes the group fail.
bool clsGestorPantallas::booCargarFormatos(Collection& p_Col, const Collection& p_Campos, const Collection& p_Filas) {
    for (const Variant& fila : p_Filas) {
        const CollectionRef valores = asCollection(fila);
        auto porColumna = Collection::create();
        // Both sides count from 1: value 5 of the row goes in under column name 5, LONGITUD with
        // the default list. A row therefore needs at least as many values as there are columns.
        for (int32_t i = 1; i <= p_Campos.Count(); ++i) porColumna->add(valores->at(i), CStr(p_Campos.at(i)));
        auto formato = std::make_shared<clsFormato>();
        Variant v(porColumna);
        // A format that reported a problem is still kept.
        formato->booCargar(v);
        // The key is read after booCargar because the load normalises the name: a row with " fmt "
        // is stored under "FMT".
        p_Col.add(Variant(formato), formato->strFormato);
    }
    return true;
}

bool clsGestorPantallas::booCargarInterfaces(Collection& p_Col, const Collection& p_Campos, const Collection& p_Filas) {
    // shared_from_this needs the manager to be owned by a shared_ptr already; on a plain local
    // object it would throw. Each interface gets this reference to its manager.
    const auto self = std::static_pointer_cast<clsGestorPantallas>(shared_from_this());
    std::shared_ptr<clsInterfazPantalla> ultima;
    for (const Variant& v : p_Filas) {
        const CollectionRef fila = asCollection(v);
        // Screens A, A, B in the first column give two objects, the second row joining the first
        // one's Controles. Only the latest object is compared, so rows of A coming back after B
        // would start another object.
        const Text pantalla = CStr(fila->at(1));
        // Rows of one screen form one object because the read is ordered by screen first.
        if (p_Col.empty() || !ultima || ultima->strPantalla != pantalla) {
            auto nueva = std::make_shared<clsInterfazPantalla>();
            nueva->GestorPantallas = self;
            nueva->strPantalla = pantalla;
            // Stops at the first screen that cannot be added; the screens added before it stay in
            // the collection.
            if (!booAgregarElemento(p_Col, nueva)) return false;
            ultima = nueva;
        }
        const Text formato = CStr(fila->at(7));
        // An unknown format only informs the user: the row is still added below and the load goes
        // on. A blank format name passes this check without a box.
        if (!booExisteFormato(formato))
            box(L"Error en el control '" + CStr(fila->at(4)) + L"(" + CStr(fila->at(5)) + L") de la pantalla '" +
                    pantalla + L": Su formato '" + formato + L"' no está definido en la tabla INTERFACES_PAN_FORMATOS.",
                ui::mb::Information, L"Cargar Interfaces");
        // The whole row is stored, not an object made from it, under its entity and property:
        // "Cliente" and " nif" give CLIENTE_NIF.
        collectionOf(ultima->Controles).add(v, claveCampoInterfaz(CStr(fila->at(2)), CStr(fila->at(3))));
    }
    return true;
}

// Groups adjacent rows by screen as booCargarInterfaces does, but checks no format and gives the
// objects no reference to the manager.
bool clsGestorPantallas::booCargarDefiniciones(Collection& p_Col, const Collection& p_Campos,
                                               const Collection& p_Filas) {
    std::shared_ptr<clsDefinicionPantalla> ultima;
    for (const Variant& v : p_Filas) {
        const Text pantalla = CStr(asCollection(v)->at(1));
        if (p_Col.empty() || !ultima || ultima->strPantalla != pantalla) {
            auto nueva = std::make_shared<clsDefinicionPantalla>();
            nueva->strPantalla = pantalla;
            if (!booAgregarElemento(p_Col, nueva)) return false;
            ultima = nueva;
        }
        // Added without a key, so these rows are found by position or by going through them, in
        // the order the query returned.
        collectionOf(ultima->Controles).add(v);
    }
    return true;
}

// Reads the key by member name, which lets one routine serve both screen classes without a common
// base. An element whose strKey is empty is still added, but can then be reached by position only.
bool clsGestorPantallas::booAgregarElemento(Collection& p_Col, const ObjectRef& p_Elem) {
    return guard(L"Agregar elemento", false, [&] {
        const Text clave = CStr(getProperty(p_Elem, L"strKey"));
        if (clave.empty())
            p_Col.add(Variant(p_Elem));
        else
            p_Col.add(Variant(p_Elem), clave);
        return true;
    });
}

// --- Keys and formats -----------------------------------------------------------------------

Text clsGestorPantallas::claveCampoInterfaz(const Text& p_strObjeto, const Text& p_StrPropiedad) {
    return UCase(Trim(p_strObjeto)) + L"_" + UCase(Trim(p_StrPropiedad));
}

// The guarded form for callers by name: an error gives an empty text. The loader uses the static
// function directly, so both build the same key.
Text clsGestorPantallas::strClaveCampoInterfaz(const Text& p_strObjeto, const Text& p_StrPropiedad) const {
    return quietGuard(Text(), [&] { return claveCampoInterfaz(p_strObjeto, p_StrPropiedad); });
}

// A blank name counts as existing because a control may have no format. The name is trimmed here,
// unlike in formatoCargado, so " IMP" can pass this check and still not be found by CopiarFormato.
// An error in the lookup gives False.
bool clsGestorPantallas::booExisteFormato(const Text& p_strFormato) const {
    return quietGuard(false, [&] {
        const Text nombre = Trim(p_strFormato);
        return nombre.empty() || collectionOf(Formatos).contains(nombre);
    });
}

std::shared_ptr<clsFormato> clsGestorPantallas::formatoCargado(const Text& p_strFto,
                                                               const std::shared_ptr<clsFormato>& p_anterior) const {
    const Variant& elemento = collectionOf(Formatos).at(p_strFto);
    if (p_anterior) {
        const ObjectRef* o = elemento.getIf<ObjectRef>();
        if (o && o->get() == static_cast<const Object*>(p_anterior.get())) return p_anterior;
    }
    auto cargado = objectAs<clsFormato>(elemento);
    if (!cargado) raise(err::TypeMismatch);
    return cargado;
}

void clsGestorPantallas::CopiarFormato(const Text& p_strFto, Variant& p_Fto) {
    // Its box has an empty title.
    step(L"", [&] {
        // The source is looked up before the destination is touched, so an unknown name leaves
        // p_Fto as it was. The copy then goes into the existing object, and whoever else holds it
        // sees the new fields.
        auto origen = formatoCargado(p_strFto);
        auto destino = objectAs<clsFormato>(p_Fto);
        if (!destino) raise(p_Fto.isNothing() ? err::ObjectNotSet : err::TypeMismatch);
        destino->copiarDe(*origen);
    });
}

// --- Start-up window, controls of a screen --------------------------------------------------

void clsGestorPantallas::ObtenerPantallaInicio(Variant& p_Form) {
    // p_Form is assigned only after the window has been created, so a failed creation leaves its
    // old value.
    quietStep([&] { p_Form = Variant(ui::createForm<F_INICIO>()); });
}

// Creating, filling and showing the window are separate steps, so an error in one is reported and
// the method still reaches its end. Both output texts are therefore set on every path, and the
// window is unloaded if there is one.
bool clsGestorPantallas::booDesplegarListaDescripciones(Variant& p_Lista, const Text& p_strIdioma, Text& p_strCodigo,
                                                        Text& p_strDescripcion, Text& p_strTitulo, int32_t& p_lngAncho,
                                                        int32_t& p_lngAlto) {
    const wchar_t* titulo = L"Desplegar Lista Descripciones";
    std::shared_ptr<F_LISTA> ventana;
    step(titulo, [&] { ventana = ui::createForm<F_LISTA>(); });
    if (ventana) {
        step(titulo, [&] {
            ventana->strIdioma = p_strIdioma;
            // The default title applies here too, since a caller may pass an empty text explicitly
            // and so bypass the default registered in describe.
            ventana->strTitulo = p_strTitulo.empty() ? Text(kTituloLista) : p_strTitulo;
            ventana->lngAlto = p_lngAlto;
            ventana->lngAncho = p_lngAncho;
            ventana->Lista = asCollection(p_Lista);
        });
        // Modal: the call comes back only when the user has finished, which is why booAceptar can
        // be read straight afterwards.
        step(titulo, [&] { ventana->Show(1); });
    }
    // With no window this is False, and both outputs are cleared below. The results are read
    // before the window is unloaded.
    const bool aceptada = ventana && ventana->booAceptar;
    if (aceptada) {
        p_strDescripcion = ventana->strDescripcion;
        p_strCodigo = ventana->strCodigo;
    } else {
        p_strDescripcion.clear();
        p_strCodigo.clear();
    }
    // A window still loaded would stay in the process's form list after its release.
    if (ventana) quietStep([&] { ventana->Unload(); });
    return aceptada;
}

bool clsGestorPantallas::booObtenerReferenciaControl(const Variant& p_Form, const Text& p_strInterfaz,
                                                     const Text& p_strObjeto, const Text& p_StrPropiedad,
                                                     Variant& p_Control) {
    return guard(L"Obtener Referencia de Control", false, [&] {
        // Cleared first, so that an unknown screen name, which raises on the next line, leaves
        // Nothing and not a control from an earlier call.
        p_Control = Variant::nothing();
        Variant interfaz = collectionOf(Interfaces).at(p_strInterfaz);
        Args args{p_Form, Variant(p_strObjeto), Variant(p_StrPropiedad), p_Control};
        const bool encontrado = esVerdadero(CallByName(interfaz, L"booObtenerControl", CallKind::Method, args));
        // The call works on the copy in args, so the control found has to be brought back from
        // position 3, where booObtenerControl leaves it.
        p_Control = args[3];
        return encontrado;
    });
}

// A failed search is reported by booObtenerReferenciaControl; a control that then refuses the
// focus is passed over quietly.
void clsGestorPantallas::Enfocar(const Text& p_strObjeto, const Text& p_StrPropiedad, const Variant& p_Form,
                                 const Text& p_strInterfaz) {
    Variant control;
    if (booObtenerReferenciaControl(p_Form, p_strInterfaz, p_strObjeto, p_StrPropiedad, control))
        quietStep([&] { callMethod(control.object(), L"SetFocus"); });
}

// Writes Enabled only; the background colour is not touched here.
void clsGestorPantallas::Habilitar(const Text& p_strObjeto, const Text& p_StrPropiedad, const Variant& p_Form,
                                   const Text& p_strInterfaz) {
    Variant control;
    if (booObtenerReferenciaControl(p_Form, p_strInterfaz, p_strObjeto, p_StrPropiedad, control))
        quietStep([&] { letProperty(control.object(), L"Enabled", Variant(true)); });
}

// Two separate quiet steps, so a control that rejects Enabled still gets the colour. Colour values
// hold blue in the high byte: 0xC0FFFF is blue C0, green FF, red FF.
void clsGestorPantallas::DesHabilitar(const Text& p_strObjeto, const Text& p_StrPropiedad, const Variant& p_Form,
                                      const Text& p_strInterfaz) {
    Variant control;
    if (!booObtenerReferenciaControl(p_Form, p_strInterfaz, p_strObjeto, p_StrPropiedad, control)) return;
    quietStep([&] { letProperty(control.object(), L"Enabled", Variant(false)); });
    // A control without lngBackColor keeps its colour.
    quietStep([&] { letProperty(control.object(), L"lngBackColor", Variant(int32_t{0xC0FFFF})); });
}

// The outer quiet step covers a form without Controls, where nothing is done; the inner one covers
// a single control, so one failure does not stop the loop.
void clsGestorPantallas::AsignarIdiomaAControles(const Variant& p_Form, const Text& p_strIdioma) {
    quietStep([&] {
        Args sinArgumentos;
        const Variant controles = CallByName(p_Form, L"Controls", CallKind::Method, sinArgumentos);
        const int32_t cuantos = CLng(getProperty(controles.object(), L"Count"));
        // A form's controls count from 0, unlike the collections of this module: a Count of 3
        // means items 0, 1 and 2.
        for (int32_t i = 0; i < cuantos; ++i) {
            // A control without strIdioma is passed over.
            quietStep([&] {
                Variant control = callMethod(controles.object(), L"Item", {Variant(i)});
                letProperty(control.object(), L"strIdioma", Variant(p_strIdioma));
            });
        }
    });
}

// The language goes to the controls before booPAN_INI runs, so the screen's own set-up finds it in
// place. Errors there are quiet and do not prevent the second part.
void clsGestorPantallas::InicializarInterfaz(const Variant& p_Form, const Variant& p_GestorObjetos,
                                             const Text& p_strInterfaz, const Text& p_strIdioma) {
    AsignarIdiomaAControles(p_Form, p_strIdioma);
    step(L"Inicializar Interfaz", [&] {
        Variant interfaz = collectionOf(Interfaces).at(p_strInterfaz);
        Args args{p_Form, p_GestorObjetos, Variant(p_strIdioma)};
        // Only a raised error is reported; the value booPAN_INI returns is not looked at.
        CallByName(interfaz, L"booPAN_INI", CallKind::Method, args);
    });
}

}  // namespace qm::screens
