/*
 * Keeps one definition per entity in a collection keyed by entity name and answers later questions
 * from it. A load comes first: it reads the entity names and then the property rows with the three
 * query lists, filling Objetos and the index of box numbers. The metadata getters then find the
 * entity's definition through the private look-ups, which differ only in how they report a missing
 * entity. The definition found last is remembered between calls, so whatever hands out or replaces
 * Objetos has to forget it.
 */
#pragma once
// clsgestorObjetos: the entity manager. Loads the entity definitions from the OBJETOS table
// through the storage object, answers questions about entities and properties, and creates,
// fills, copies, lists and turns into texts the entity instances.

#include <memory>

#include "entities/definicion_objeto.h"
#include "entities/igestor_objetos.h"

namespace qm::entities {

// Two ways in share the same methods: Dispatchable answers calls by member name, IGestorObjetos
// answers C++ callers directly. A new method on the interface is not reachable by name just by
// being declared here.
class clsgestorObjetos : public Dispatchable<clsgestorObjetos>, public IGestorObjetos {
public:
    static constexpr const wchar_t* kClassName = L"clsgestorObjetos";
    // The order of the members set here can be seen from outside: memberNames() is expected to
    // start with Objetos and end with booAgregarObjeto_Col.
    static void describe(Members<clsgestorObjetos>& m);

    clsgestorObjetos();

    CollectionRef Objetos() override {
        ultima_.definicion.reset();  // the caller may change it
        return objetos_;
    }
    // Replacing the collection must forget the remembered definition too, or a getter could go on
    // answering from an entity of the old collection. Null is accepted.
    void Objetos(const CollectionRef& p_Objetos) override {
        ultima_.definicion.reset();
        objetos_ = p_Objetos;
    }
    // The three query lists feed the next load only, so changing them leaves the remembered
    // definition valid. Rows are read by position, so a replaced Campos has to keep the column
    // order.
    CollectionRef Campos() override { return campos_; }
    void Campos(const CollectionRef& p_Campos) override { campos_ = p_Campos; }
    CollectionRef Campos_Origen() override { return camposOrigen_; }
    void Campos_Origen(const CollectionRef& p_Campos_Origen) override { camposOrigen_ = p_Campos_Origen; }
    CollectionRef Campos_Orden() override { return camposOrden_; }
    void Campos_Orden(const CollectionRef& p_Campos_Orden) override { camposOrden_ = p_Campos_Orden; }

    Variant ListaValores(const Text& p_strObjeto, const CollectionRef& p_Valores, const CollectionRef& p_Lista,
                         const Text& p_strIdioma) override;
    bool RecuperarValor(const Text& p_strObjeto, const Text& p_strPropiedad, Variant& p_valor,
                        const CollectionRef& p_Objeto) override;
    bool AsignarValor(const Text& p_strObjeto, const Text& p_strPropiedad, const Variant& p_valor,
                      const CollectionRef& p_Objeto) override;
    bool booCrearObjeto(const Text& p_strObjeto, const CollectionRef& p_Objeto) override;
    bool booVacio(const Text& p_strObjeto, const Text& p_strPropiedad, const CollectionRef& p_Objeto) override;
    bool booContador(const Text& p_strObjeto, const Text& p_strPropiedad, const CollectionRef& p_Objeto,
                     Text& p_strKey) override;
    Variant varValorDefecto(const Text& p_strObjeto, const Text& p_strPropiedad) override;
    bool booErrorDatoObligatorio(const Text& p_strObjeto, const Text& p_strPropiedad,
                                 const CollectionRef& p_Objeto) override;
    bool booAdmiteNegativo(const Text& p_strObjeto, const Text& p_strPropiedad) override;
    int32_t lngContadorAlternativo(const Text& p_strObjeto, const Text& p_strPropiedad) override;

    Text strTipoMemoria(const Text& p_strObjeto, const Text& p_strPropiedad) override;
    Text strTipoExterno(const Text& p_strObjeto, const Text& p_strPropiedad) override;
    Text strTipoSalida(const Text& p_strObjeto, const Text& p_strPropiedad) override;
    Text strTag(const Text& p_strObjeto, const Text& p_strPropiedad) override;
    bool booSubPartida(const Text& p_strObjeto, const Text& p_strPropiedad) override;
    int32_t lngContador(const Text& p_strObjeto, const Text& p_strPropiedad) override;
    int32_t lngPartida(const Text& p_strObjeto, const Text& p_strPropiedad) override;
    int32_t intDecimales(const Text& p_strObjeto, const Text& p_strPropiedad) override;
    Text strTipoDato(const Text& p_strObjeto, const Text& p_strPropiedad) override;
    int32_t lngNumero(const Text& p_strObjeto, const Text& p_strPropiedad) override;
    int32_t lngLongitudExterna(const Text& p_strObjeto, const Text& p_strPropiedad) override;
    int32_t lngLongitudSalida(const Text& p_strObjeto, const Text& p_strPropiedad) override;
    Text strDescripcion(const Text& p_strObjeto, const Text& p_strPropiedad, const Text& p_strIdioma) override;

    int16_t VersionMajor() override;
    int16_t VersionMinor() override;
    int16_t VersionRevision() override;
    Text VersionPath() override;

    bool booCargarGestorObjetos(const ObjectRef& p_InterfazAlmacenamiento) override;
    // Empties p_Lista before filling it, but leaves it untouched when the entity is missing.
    void ObtenerListaPropiedades(const Text& p_strObjeto, const CollectionRef& p_Lista) override;
    void MostrarValoresObjeto(const Text& p_strRuta, const CollectionRef& p_Valores, const Text& p_strObjeto) override;
    // When no property has the box number, both texts come back empty, whatever they held before.
    bool booObtenerObjetoyPropiedadPorPartida(int32_t p_lngPartida, Text& p_strObjeto, Text& p_strPropiedad) override;
    bool booExisteNumeroPartida(int32_t p_lngPartida) override;
    // C++ takes a default argument of a virtual method from the static type of the call, so the
    // defaults here have to match those of the interface.
    bool booObtenerMAC_IMP(const CollectionRef& p_ValoresObjeto, const Text& p_strNombreObjeto,
                           const CollectionRef& p_MAC_IMP, bool p_booUtilizarContadorAlternativo = false) override;
    bool booObtenerMAC_FIC(const CollectionRef& p_ValoresObjeto, const Text& p_strNombreObjeto,
                           const CollectionRef& p_MAC_FIC,
                           const Variant& p_booUtilizarContadorAlternativo = Variant(int16_t{0})) override;
    bool booObtenerTablaPartidas(const CollectionRef& p_ValoresObjeto, const Text& p_strNombreObjeto,
                                 const CollectionRef& p_TablaPartidas) override;
    bool booCopiarObjeto(const Text& p_strObjeto, const CollectionRef& p_ObjOrigen,
                         const CollectionRef& p_objDestino) override;
    bool booAgregarObjeto_Col(const Text& p_strObjeto, const CollectionRef& p_colObjetosOrigen,
                              const CollectionRef& p_colObjetosDestino) override;
    // lngNumero gives 0 both for a length of 0 and for one that cannot be read. Here the second
    // case returns false, with p_lngNumero still set to 0.
    bool booObtenerNumero(const Text& p_strObjeto, const Text& p_strPropiedad, int32_t& p_lngNumero) override;
    // Answers as strTipoMemoria followed by booObtenerNumero, with the same boxes in the same
    // order. The result is that of the length.
    bool booTipoYNumero(const Text& p_strObjeto, const Text& p_strPropiedad, Text& p_strTipo,
                        int32_t& p_lngNumero) override;
    // Binds only to a value the caller gives up, so a named Variant needs std::move.
    bool AsignarValorTomado(const Text& p_strObjeto, const Text& p_strPropiedad, Variant&& p_valor,
                            const CollectionRef& p_Objeto) override;

private:
    // The definition of an entity; raises 5 when Objetos lacks it.
    clsDefinicionObjeto& definicion(const Text& p_strObjeto) const;
    // The same, or nullptr after a box under `titulo`.
    clsDefinicionObjeto* definicionOAviso(const Text& p_strObjeto, const wchar_t* titulo) const;
    // The same, or nullptr without a box.
    clsDefinicionObjeto* definicionSinAviso(const Text& p_strObjeto) const noexcept;
    bool recuperarDatos(const ObjectRef& almacen, const CollectionRef& campos, const CollectionRef& orden,
                        CollectionRef& datos);
    // Fails on a name that is already defined, which is why a second load over the same entities
    // stops at once.
    bool booCrearDefinicionObjeto(const Text& p_strNombre);
    // A box number belongs to a single property: a repeated one is refused with a box and the
    // first owner keeps it.
    bool booAgregarIndicePartida(int32_t p_lngPartida, const Text& p_strObjeto, const Text& p_strPropiedad);

    CollectionRef objetos_;
    // The definition found last, trusted while the manager alone holds Objetos and has not
    // handed it out since (so nobody can have changed it).
    mutable struct {
        Text nombre;
        // Null means nothing is remembered, so resetting this pointer is enough and nombre may
        // stay stale. The struct is mutable because the look-ups that use it are const.
        std::shared_ptr<clsDefinicionObjeto> definicion;
    } ultima_;
    // From box number to entity and property, filled during the load; 0 is never in it.
    CollectionRef indicePartidas_;
    CollectionRef opciones_;
    CollectionRef camposOrigen_;
    CollectionRef campos_;
    CollectionRef camposOrden_;
};

}  // namespace qm::entities
