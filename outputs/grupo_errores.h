#pragma once
// clsGrupoErrores: one group of the error tree. Its key and its parent's key, the text shown for
// it, whether it is shown expanded, its kind (which chooses its picture), the keys of its child
// groups and its own error entries, each an unkeyed collection of the message, the field and the
// value.

#include <cstdint>

#include "common/collection.h"

namespace qm::outputs {

// The picture numbers of the error tree's image list.
namespace imagen {
inline constexpr int16_t Ninguna = 0, Error = 1, Grupo = 2, Informativo = 3;
}

class clsGrupoErrores : public Dispatchable<clsGrupoErrores> {
public:
    static constexpr const wchar_t* kClassName = L"clsGrupoErrores";
    static void describe(Members<clsGrupoErrores>& m);

    clsGrupoErrores();

    Text strClave;       // upper case, no surrounding blanks, as the tree stores it
    Text strClavePadre;  // "" for a top-level group
    Text strDescripcion;
    bool booDesplegado = false;
    Text strTipoGrupo;
    CollectionRef colHijos;    // keys of the child groups, unkeyed, in the order added
    CollectionRef colErrores;  // the error entries, unkeyed, in the order added

    // "ERROR" 1, "GRUPO" 2, "INFORMATIVO" 3 (kind upper-cased and trimmed), anything else 0.
    int16_t intImagen() const;
    // Appends an entry of the three texts, each trimmed.
    void AgregarError(const Text& p_strMensaje, const Text& p_strCampo, const Text& p_strValor);
    // The entries of the group and of every group below it, the children looked up by key in
    // p_colErrores (the tree's groups). 0 and a box titled "lngNumeroErrores" when a child key
    // names no group.
    int32_t lngNumeroErrores(CollectionRef& p_colErrores);
    // Removes every key of colHijos equal to p_strClave (both upper-cased and trimmed).
    void EliminarHijo(const Text& p_strClave);
};

}  // namespace qm::outputs
