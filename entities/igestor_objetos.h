#pragma once
// The entity manager's interface: what QM47_Screens and QM47_Statements call directly on the
// manager they are handed as an object. Header-only and exported, so a cast of the handed object
// to it works across the deliverables' shared libraries:
//
//     auto gestor = std::dynamic_pointer_cast<qm::entities::IGestorObjetos>(objectRef);
//
// The members follow the manager's public member order. Instances (`p_Objeto`, `p_Valores`,
// `p_ValoresObjeto`, `p_ObjOrigen`, `p_objDestino`) are keyed ordered collections of one value per
// property. No member raises: each reports its own failures in message boxes and returns the
// empty result (False, 0, "" or an empty value).

#include <cstdint>

#include "common/collection.h"

namespace qm::entities {

class __attribute__((visibility("default"))) IGestorObjetos {
public:
    virtual ~IGestorObjetos() = default;

    // Public collections: each read accessor is followed by its replace-by-reference accessor.
    virtual CollectionRef Objetos() = 0;
    virtual void Objetos(const CollectionRef& p_Objetos) = 0;
    virtual CollectionRef Campos() = 0;
    virtual void Campos(const CollectionRef& p_Campos) = 0;
    virtual CollectionRef Campos_Origen() = 0;
    virtual void Campos_Origen(const CollectionRef& p_Campos_Origen) = 0;
    virtual CollectionRef Campos_Orden() = 0;
    virtual void Campos_Orden(const CollectionRef& p_Campos_Orden) = 0;

    // Fills p_Lista with one collection ("PROPIEDAD", "DESCRIPCION", "VALOR") per property; the
    // result is always Empty.
    virtual Variant ListaValores(const Text& p_strObjeto, const CollectionRef& p_Valores, const CollectionRef& p_Lista,
                                 const Text& p_strIdioma) = 0;
    // Puts the property's value into p_valor when p_valor already holds the kind of the
    // property's memory type; p_valor is untouched otherwise.
    virtual bool RecuperarValor(const Text& p_strObjeto, const Text& p_strPropiedad, Variant& p_valor,
                                const CollectionRef& p_Objeto) = 0;
    // Stores p_valor when it is of the kind of the property's memory type; the value moves to
    // the end of the instance.
    virtual bool AsignarValor(const Text& p_strObjeto, const Text& p_strPropiedad, const Variant& p_valor,
                              const CollectionRef& p_Objeto) = 0;
    // Empties p_Objeto and fills it with the entity's default values.
    virtual bool booCrearObjeto(const Text& p_strObjeto, const CollectionRef& p_Objeto) = 0;
    virtual bool booVacio(const Text& p_strObjeto, const Text& p_strPropiedad, const CollectionRef& p_Objeto) = 0;
    virtual bool booContador(const Text& p_strObjeto, const Text& p_strPropiedad, const CollectionRef& p_Objeto,
                             Text& p_strKey) = 0;
    virtual Variant varValorDefecto(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    virtual bool booErrorDatoObligatorio(const Text& p_strObjeto, const Text& p_strPropiedad,
                                         const CollectionRef& p_Objeto) = 0;
    virtual bool booAdmiteNegativo(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    virtual int32_t lngContadorAlternativo(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;

    // Metadata getters.
    virtual Text strTipoMemoria(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    virtual Text strTipoExterno(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    virtual Text strTipoSalida(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    virtual Text strTag(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    virtual bool booSubPartida(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    virtual int32_t lngContador(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    virtual int32_t lngPartida(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    virtual int32_t intDecimales(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    virtual Text strTipoDato(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    virtual int32_t lngNumero(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    virtual int32_t lngLongitudExterna(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    virtual int32_t lngLongitudSalida(const Text& p_strObjeto, const Text& p_strPropiedad) = 0;
    virtual Text strDescripcion(const Text& p_strObjeto, const Text& p_strPropiedad, const Text& p_strIdioma) = 0;

    virtual int16_t VersionMajor() = 0;
    virtual int16_t VersionMinor() = 0;
    virtual int16_t VersionRevision() = 0;
    virtual Text VersionPath() = 0;

    // Loads the definitions through an object that answers booRecuperarDatos by name.
    virtual bool booCargarGestorObjetos(const ObjectRef& p_InterfazAlmacenamiento) = 0;
    // Empties p_Lista and appends the entity's property names as read, in property order.
    virtual void ObtenerListaPropiedades(const Text& p_strObjeto, const CollectionRef& p_Lista) = 0;
    // Writes p_strRuta + "/QZR_" + p_strObjeto + ".TXT", one "name=value" line per property.
    virtual void MostrarValoresObjeto(const Text& p_strRuta, const CollectionRef& p_Valores,
                                      const Text& p_strObjeto) = 0;
    virtual bool booObtenerObjetoyPropiedadPorPartida(int32_t p_lngPartida, Text& p_strObjeto,
                                                      Text& p_strPropiedad) = 0;
    virtual bool booExisteNumeroPartida(int32_t p_lngPartida) = 0;
    // Append the print-form (IMP) or record-file (FIC) texts keyed "K_" + counter.
    virtual bool booObtenerMAC_IMP(const CollectionRef& p_ValoresObjeto, const Text& p_strNombreObjeto,
                                   const CollectionRef& p_MAC_IMP, bool p_booUtilizarContadorAlternativo = false) = 0;
    virtual bool booObtenerMAC_FIC(const CollectionRef& p_ValoresObjeto, const Text& p_strNombreObjeto,
                                   const CollectionRef& p_MAC_FIC,
                                   const Variant& p_booUtilizarContadorAlternativo = Variant(int16_t{0})) = 0;
    // Appends the box-table entries ("PARTIDA", "VALOR") keyed "K_" + box number.
    virtual bool booObtenerTablaPartidas(const CollectionRef& p_ValoresObjeto, const Text& p_strNombreObjeto,
                                         const CollectionRef& p_TablaPartidas) = 0;
    virtual bool booCopiarObjeto(const Text& p_strObjeto, const CollectionRef& p_ObjOrigen,
                                 const CollectionRef& p_objDestino) = 0;
    virtual bool booAgregarObjeto_Col(const Text& p_strObjeto, const CollectionRef& p_colObjetosOrigen,
                                      const CollectionRef& p_colObjetosDestino) = 0;

    // Beyond the public members (added last, so the members above keep their places): lngNumero
    // with its outcome. Shows the same boxes as lngNumero and gives the same number in
    // p_lngNumero, and returns False when the length could not be read (entity or property
    // missing, NUM empty or not a whole number), so a caller can tell that from a length of 0.
    virtual bool booObtenerNumero(const Text& p_strObjeto, const Text& p_strPropiedad, int32_t& p_lngNumero) = 0;
    // strTipoMemoria and booObtenerNumero in one call, with the boxes and results of those two
    // called in that order: the memory type in p_strTipo, the length in p_lngNumero and the
    // outcome of booObtenerNumero. A manager that does not answer it itself answers through
    // those two calls.
    virtual bool booTipoYNumero(const Text& p_strObjeto, const Text& p_strPropiedad, Text& p_strTipo,
                                int32_t& p_lngNumero) {
        p_strTipo = strTipoMemoria(p_strObjeto, p_strPropiedad);
        return booObtenerNumero(p_strObjeto, p_strPropiedad, p_lngNumero);
    }
    // AsignarValor taking the value, so a text is not copied into the instance: the same boxes
    // and result. A manager that does not answer it itself answers through AsignarValor.
    virtual bool AsignarValorTomado(const Text& p_strObjeto, const Text& p_strPropiedad, Variant&& p_valor,
                                    const CollectionRef& p_Objeto) {
        return AsignarValor(p_strObjeto, p_strPropiedad, p_valor, p_Objeto);
    }
};

}  // namespace qm::entities
