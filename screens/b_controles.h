#pragma once
// B_Controles: the only place where the screen library touches a control of the host's forms.
// It finds a control by name and index, sets its caption, reads its value as a text, writes a
// text into it and sets it up from a display format, each by the control's type as the metadata
// names it ("TEXTBOX", "CUSTOM_TEXTBOX", "CUSTOM_SINO", "COMBO", "LABEL", "CHECK", "OPTION",
// "FORM", "BOTON", "FRAME", "MENU"). Every access is made by member name, so any object that
// answers the members serves. Each operation reports its own failures and goes on.

#include <cstdint>

#include "platform/automation/object.h"

namespace qm::ui {
class Form;
class Control;
}  // namespace qm::ui

namespace qm::screens {

// The kinds of control the adapter tells apart, from the type as the caption, read and write
// operations compare it (trimmed, without regard to case).
enum class TipoControl : uint8_t { Texto, Combo, Etiqueta, Casilla, Opcion, ConTitulo, Otro };
TipoControl tipoControl(const Text& p_strTipoControl);

// The control named on the form: the form itself for the type "FORM" (compared exactly), a
// single control for a negative index, an element of a control array otherwise. True when
// found; "Asignar control" reports why not.
bool booControl_Asignar(const ObjectRef& p_Form, const Text& p_strControl, int32_t p_lngIndice,
                        const Text& p_strTipoControl, ObjectRef& p_Control);

// The platform form behind p_Form when its "Controls" is the platform form's own member, so that
// its controls can be taken from it without a call by name; nullptr otherwise.
ui::Form* formularioDirecto(const ObjectRef& p_Form);
// The control one name and index found on a platform form last time. A platform form keeps its
// design controls for its whole life and takes a run-time element off the form when it goes, so
// the control found stands for that form, name and index as long as it is still on the form.
struct ControlVisto {
    std::weak_ptr<Object> form;
    const ui::Form* formulario = nullptr;  // the form's platform form, compared only
    std::weak_ptr<ui::Control> control;
};
// booControl_Asignar with the form's formularioDirecto given, for a caller that finds many
// controls of one form, and optionally what the same name and index found before (updated).
bool booControl_Asignar(const ObjectRef& p_Form, ui::Form* p_FormDirecto, const Text& p_strControl, int32_t p_lngIndice,
                        const Text& p_strTipoControl, ObjectRef& p_Control, ControlVisto* p_Visto = nullptr);

// Sets the caption of a control that has one (types without one are passed over). False when
// the caption could not be set or the type is unknown (both reported).
bool Control_AsignarDescripcion(const ObjectRef& p_Control, const Text& p_strTipoControl, const Text& p_strTexto);

// The control's value as a text: texts trimmed, a combo's item data, "S" / "N" for check boxes
// and option buttons.
Text Control_RecuperarValor(const ObjectRef& p_Control, const Text& p_strTipoControl);
Text Control_RecuperarValor(const ObjectRef& p_Control, TipoControl p_Tipo, const Text& p_strTipoControl);

// Shows a text in the control (untrimmed into text boxes).
void Control_AsignarValor(const ObjectRef& p_Control, const Text& p_strTipoControl, Text p_strTexto);
void Control_AsignarValor(const ObjectRef& p_Control, TipoControl p_Tipo, const Text& p_strTipoControl,
                          Text p_strTexto);

// Sets the control up from the fields of a display format, the property's description as tool
// tip. Each member is one step: one that fails is shown and skipped.
void InicializarControl_Extendida(const ObjectRef& p_Control, const Text& p_strTipoControl, const Text& p_strAlineacion,
                                  const Text& p_strFormatoGenerico, bool p_booSigno, bool p_booMayusculas,
                                  int32_t p_lngLongitud, const Text& p_strTextoAyuda, int32_t p_lngDecimales,
                                  int32_t p_lngNumeroMaximoDigitos, bool p_booCualquierCaracter, bool p_booAlfabeticos,
                                  bool p_booDigitos, bool p_booEspacios, const Text& p_strOtrosCaracteres,
                                  const Text& p_strProhibidos);

// The alignment code of an ALINEACION text: "DER" 1 (right), "CEN" 2 (centre), anything else 0.
int16_t intCodigoAlineacion(const Text& p_strAlineacion);

}  // namespace qm::screens
