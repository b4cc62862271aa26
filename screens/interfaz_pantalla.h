#pragma once
// clsInterfazPantalla: one screen interface. Its control rows bind the controls of a host form
// to entity properties (entity, property, control, index, control type, display format,
// alignment); its transfer engine sets the controls up, shows the values of entity instances in
// them, reads them back into the instances, or formats the values as a grid line or a list.

#include <memory>
#include <optional>
#include <vector>

#include "common/collection.h"
#include "screens/b_controles.h"
#include "screens/formato.h"

namespace qm::entities {
class IGestorObjetos;
}

namespace qm::screens {

class clsGestorPantallas;

// What booTransferencia moves (p_intDestino).
enum class Destino : int16_t { Inicializar = 0, MEM_PAN = 1, PAN_MEM = 2, MEM_GRID = 3, MEM_LIST = 4 };

class clsInterfazPantalla : public Dispatchable<clsInterfazPantalla> {
public:
    static constexpr const wchar_t* kClassName = L"clsInterfazPantalla";
    static void describe(Members<clsInterfazPantalla>& m);

    // The screen name as read (case kept).
    Text strPantalla;
    // The control rows, each a FilaDatos of INTERFACES_PAN kept whole, in read order, keyed by
    // entity and property (clsGestorPantallas::claveCampoInterfaz).
    CollectionRef Controles = Collection::create();
    // The manager that loaded it, for the loaded formats; it does not keep the manager alive.
    WeakRef<clsGestorPantallas> GestorPantallas;

    const Text& strKey() const { return strPantalla; }
    // The values of the instances as screen texts, one tab-separated cell per control row.
    Text strMEM_GRID(const Variant& p_Valores, const Variant& p_GestorObjetos, const Variant& p_GestorPantallas,
                     const Text& p_strIdioma);
    // The same texts appended to p_colValoresListado, one per control row.
    void MEM_LIST(const Variant& p_Valores, const Variant& p_GestorObjetos, const Variant& p_GestorPantallas,
                  const Text& p_strIdioma, const Variant& p_colValoresListado);
    // Sets every control up from its display format, with the property's description as tool tip.
    bool booPAN_INI(const Variant& p_Form, const Variant& p_GestorObjetos, const Text& p_strIdioma);
    // Shows the instances' values in the controls.
    bool booMEM_PAN(const Variant& p_Form, const Variant& p_Valores, const Variant& p_GestorObjetos,
                    const Text& p_strIdioma);
    // Reads the controls back into the instances.
    bool booPAN_MEM(const Variant& p_Form, const Variant& p_Valores, const Variant& p_GestorObjetos,
                    const Text& p_strIdioma);
    // The control bound to an entity property; True when the row exists and the control was found.
    bool booObtenerControl(const Variant& p_Form, const Text& p_strObjeto, const Text& p_StrPropiedad,
                           Variant& p_Control);

private:
    // A control row as the transfers read it, or why it cannot be read.
    struct FilaControl {
        Text objeto, propiedad, control, tipo, formato, alineacion;
        int32_t indice = 0;
        TipoControl clase = TipoControl::Otro;  // of tipo
        std::optional<FailureInfo> fallo;
        // The loaded format the last transfer found under formato, to be recognised again.
        mutable std::shared_ptr<clsFormato> formatoVisto;
        // The control the last transfer found for the row, to be given again on the same form.
        mutable ControlVisto controlVisto;
    };
    // The control rows read from Controles, once: again only when Controles is replaced or its
    // count changes (the load fills it; nothing else does).
    const std::vector<FilaControl>& filas();

    std::vector<FilaControl> filas_;
    CollectionRef filasDe_;  // held, so a new collection is never taken for it
    int32_t cuantasFilas_ = -1;

    bool booTransferencia(const Variant& p_Form, const Variant& p_Valores, const Variant& p_GestorObjetos,
                          Destino p_intDestino, Text& p_strLineaGrid, const Text& p_strIdioma,
                          const Variant& p_colValoresListado);
};

// The entity manager held in a value, reached through its interface; 91 for Nothing, 13 for an
// object that is not one.
std::shared_ptr<entities::IGestorObjetos> gestorObjetosDe(const Variant& p_GestorObjetos);

// An INDICE text as a number: its numeric value rounded to a 32-bit integer; "" reads as 0.
int32_t lngIndice(const Variant& p_varIndice);

}  // namespace qm::screens
