/*
 * Puts the captions of one screen definition onto a form that is reached by member name through a
 * Variant. Centring comes first, then one pass over the rows of Controles. A stage that fails
 * turns the result False but does not stop the stages after it.
 */
#include "screens/definicion_pantalla.h"

#include "common/failure.h"
#include "platform/automation/convert.h"
#include "platform/ui/event_loop.h"
#include "screens/b_controles.h"
#include "screens/gestor_pantallas.h"
#include "screens/interfaz_pantalla.h"

namespace qm::screens {

void clsDefinicionPantalla::describe(Members<clsDefinicionPantalla>& m) {
    m.get(L"strKey", &clsDefinicionPantalla::strKey)
        .method(L"booInicializarPantalla", &clsDefinicionPantalla::booInicializarPantalla);
}

bool clsDefinicionPantalla::booInicializarPantalla(const Variant& p_Form, const Text& p_strIdioma, bool p_booCentrar) {
    bool correcto = true;
    auto paso = [&](auto&& cuerpo) {
        if (!step(L"Inicializar Pantalla", cuerpo)) correcto = false;
    };
    const ObjectRef* formulario = p_Form.getIf<ObjectRef>();
    const ObjectRef form = formulario ? *formulario : ObjectRef();

    if (p_booCentrar) {
        paso([&] {
            const double ancho = CDbl(getProperty(form, L"Width"));
            // Half of the space left over: a width of 4800 on a screen of 15360 gives 5280. A form
            // wider than the screen gets a negative Left.
            letProperty(form, L"Left", Variant(roundToLong((ui::screenWidth() - ancho) / 2)));
        });
        paso([&] {
            const double alto = CDbl(getProperty(form, L"Height"));
            letProperty(form, L"Top", Variant(roundToLong((ui::screenHeight() - alto) / 2)));
        });
    }

    const bool euskera = p_strIdioma == L"E";
    int32_t filas = 0;
    // If the count cannot be read, filas stays 0 and the loop is skipped.
    paso([&] { filas = collectionOf(Controles).Count(); });
    for (int32_t i = 1; i <= filas; ++i) {
        Text control, titulo, tipo;
        int32_t indice = 0;
        bool leida = false;
        paso([&] {
            const CollectionRef fila = asCollection(collectionOf(Controles).at(i));
            control = CStr(fila->at(2));
            indice = lngIndice(fila->at(3));
            titulo = CStr(fila->at(euskera ? 5 : 4));
            tipo = CStr(fila->at(6));
            leida = true;
        });
        // A row that failed part way leaves some fields empty, so it must not reach the adapter.
        if (!leida) continue;
        // A control missing from the form and a caption that cannot be set are reported by the
        // adapter; each makes the set-up a failure.
        ObjectRef ctl;
        // The || stops at a control that was not found, so no caption is tried on an empty ctl.
        if (!booControl_Asignar(form, control, indice, tipo, ctl) || !Control_AsignarDescripcion(ctl, tipo, titulo))
            correcto = false;
    }
    return correcto;
}

}  // namespace qm::screens
