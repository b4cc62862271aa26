#pragma once
// clsArbolErrores: the error tree. Gathers the errors the host finds while it checks
// declarations into a hierarchy of groups (clsGrupoErrores, keyed by their key, each parent
// before its children) and shows them in the modal error-tree window.

#include <cstdint>

#include "common/collection.h"

namespace qm::outputs {

class clsArbolErrores : public Dispatchable<clsArbolErrores> {
public:
    static constexpr const wchar_t* kClassName = L"clsArbolErrores";
    static void describe(Members<clsArbolErrores>& m);

    clsArbolErrores();

    int32_t lngNumErrores = 0;             // errors added by booAgregarError since Inicializar
    int32_t lngNumeroMaximoErrores = 500;  // the most booAgregarError adds
    CollectionRef colErrores;              // the groups, keyed by their key, in the order added
    bool booDemasiadosErrores = false;     // an error was refused for the maximum

    // A new empty tree; the maximum stays.
    void Inicializar();
    // Adds a group under its key (upper-cased and trimmed, as is the parent's key) and links it
    // to its parent. A key already in the tree shows a box and changes nothing; a parent key
    // that names no group (or the group itself) leaves the group added and linked to none.
    void AgregarGrupo(const Text& p_strTexto, const Text& p_strClave, const Text& p_strClavePadre, bool p_booDesplegado,
                      const Text& p_strTipoGrupo);
    // Offers each entry (message, field, value; padded in place with "" to three texts) to
    // booAgregarError, until one is not added.
    void AgregarColeccionErrores(const Text& p_strClaveGrupo, CollectionRef& p_colErrores);
    // Adds an error to the group of that key (case ignored, blanks significant). True when added
    // or refused for the maximum; False, with a box, when there is no such group.
    bool booAgregarError(const Text& p_strClaveGrupo, const Text& p_strDescripcion, const Text& p_strCampo,
                         const Text& p_strValor);
    // Shows the tree in the error-tree window, modally, after removing the empty groups unless
    // told not to. Nothing is shown when the tree has no group.
    void MostrarVentana(Variant& p_objGesMensajes, bool& p_booEliminarNodosVacios);
    // Removes every group without an error in its whole subtree; always an empty value.
    Variant EliminarNodosVacios();
};

}  // namespace qm::outputs
