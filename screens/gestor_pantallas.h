#pragma once
// clsGestorPantallas: the screen manager. Reads the display formats, the screen interfaces and
// the screen definitions once, through the storage object the host passes to its load, and keeps
// them in Formatos, Interfaces and Definiciones; reaches the control bound to an entity property
// on a form (focus, enabling), sets a host form up from its screen interface, hands out the
// start-up window and lets the user pick an entry of a code list.

#include "common/collection.h"
#include "screens/formato.h"

namespace qm::screens {

class clsGestorPantallas : public Dispatchable<clsGestorPantallas> {
public:
    static constexpr const wchar_t* kClassName = L"clsGestorPantallas";
    static void describe(Members<clsGestorPantallas>& m);

    clsGestorPantallas();

    // Public collections, read and replaced by reference: each group's target, then the column,
    // order and table lists of its read.
    CollectionRef Interfaces;
    CollectionRef Interfaces_Campos;
    CollectionRef Interfaces_CamposOrdenacion;
    CollectionRef Interfaces_Tablas;
    CollectionRef Definiciones;
    CollectionRef Definiciones_Campos;
    CollectionRef Definiciones_CamposOrdenacion;
    CollectionRef Definiciones_Tablas;
    CollectionRef Formatos;
    CollectionRef Formatos_Campos;
    CollectionRef Formatos_CamposOrdenacion;
    CollectionRef Formatos_Tablas;

    // Loads Formatos, then Interfaces, then Definiciones; True when all three loaded. A load
    // that stops early leaves the groups it did not reach as they were.
    bool booCargarGestorPantallas(Variant& p_InterfazAlmacenamiento);
    // Stores a new, not yet shown start-up window in p_Form.
    void ObtenerPantallaInicio(Variant& p_Form);
    // Shows the code list in the pick-list window until the user closes it; True with the
    // accepted entry's code and description (in the language's column), False with both "".
    bool booDesplegarListaDescripciones(Variant& p_Lista, const Text& p_strIdioma, Text& p_strCodigo,
                                        Text& p_strDescripcion, Text& p_strTitulo, int32_t& p_lngAncho,
                                        int32_t& p_lngAlto);
    void Enfocar(const Text& p_strObjeto, const Text& p_StrPropiedad, const Variant& p_Form, const Text& p_strInterfaz);
    void Habilitar(const Text& p_strObjeto, const Text& p_StrPropiedad, const Variant& p_Form,
                   const Text& p_strInterfaz);
    // Disables the control and paints its background light yellow.
    void DesHabilitar(const Text& p_strObjeto, const Text& p_StrPropiedad, const Variant& p_Form,
                      const Text& p_strInterfaz);
    // The control of the screen p_strInterfaz bound to the entity property; True when found.
    bool booObtenerReferenciaControl(const Variant& p_Form, const Text& p_strInterfaz, const Text& p_strObjeto,
                                     const Text& p_StrPropiedad, Variant& p_Control);
    // Sets a form up: the language on every control that has one, then booPAN_INI of the screen.
    void InicializarInterfaz(const Variant& p_Form, const Variant& p_GestorObjetos, const Text& p_strInterfaz,
                             const Text& p_strIdioma);
    Text strClaveCampoInterfaz(const Text& p_strObjeto, const Text& p_StrPropiedad) const;
    bool booExisteFormato(const Text& p_strFormato) const;
    // Copies the loaded format's fields, all but lngNumeroMaximoDigitos, into p_Fto.
    void CopiarFormato(const Text& p_strFto, Variant& p_Fto);

    // The key of an interface control row: entity and property trimmed and upper-cased, joined
    // by "_".
    static Text claveCampoInterfaz(const Text& p_strObjeto, const Text& p_StrPropiedad);
    // The format Formatos holds under the name (not trimmed; keys ignore case); raises when it
    // holds none. A caller that asks for one name again gives the format it had: while Formatos
    // still holds that very object it is given back without checking its class again.
    std::shared_ptr<clsFormato> formatoCargado(const Text& p_strFto,
                                               const std::shared_ptr<clsFormato>& p_anterior = nullptr) const;

private:
    // One group's read (the common start: empty the target, query the storage object), then its
    // rows added by the group's own loader.
    using Cargador = bool (clsGestorPantallas::*)(Collection& p_Col, const Collection& p_Campos,
                                                  const Collection& p_Filas);
    bool booCargar(const wchar_t* titulo, Cargador cargador, CollectionRef& p_Col, CollectionRef& p_Campos,
                   CollectionRef& p_Tablas, CollectionRef& p_CamposOrdenacion, Variant& p_InterfazAlmacenamiento);
    bool booCargarFormatos(Collection& p_Col, const Collection& p_Campos, const Collection& p_Filas);
    bool booCargarInterfaces(Collection& p_Col, const Collection& p_Campos, const Collection& p_Filas);
    bool booCargarDefiniciones(Collection& p_Col, const Collection& p_Campos, const Collection& p_Filas);
    static bool booAgregarElemento(Collection& p_Col, const ObjectRef& p_Elem);
    static void AsignarIdiomaAControles(const Variant& p_Form, const Text& p_strIdioma);

    // The condition list of every read; nothing ever adds to it.
    CollectionRef Opciones;
};

}  // namespace qm::screens
