#include "screens/b_controles.h"

#include <optional>
#include <typeinfo>

#include "common/failure.h"
#include "common/text.h"
#include "platform/automation/convert.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace qm::screens {

namespace {

// Member names, made once: the adapter touches a control several times per transfer.
const Text kControls = L"Controls", kText = L"Text", kCaption = L"Caption", kValue = L"Value",
           kListIndex = L"ListIndex", kListCount = L"ListCount", kItemData = L"ItemData", kName = L"Name";

using Tipo = TipoControl;

// Gives a view into the caller's text, not a copy, so that text must outlive the result. Only the
// blank is cut, not tabs: L" der " starts at 1 and ends at 3, which gives the 3 characters L"der".
// An empty text or one of blanks alone gives an empty view.
TextView recortado(TextView t) {
    std::size_t a = t.find_first_not_of(L' ');
    if (a == TextView::npos) return TextView();
    return t.substr(a, t.find_last_not_of(L' ') - a + 1);
}

// A text box of the platform's own class (not a class derived from it): its text is read and
// written directly, as its members "Text" do, without a call by name. As a call by name does, a
// control whose form has ended raises 364 and an unloaded form is loaded first.
ui::TextBox* cajaDirecta(const ObjectRef& p_Control) {
    Object* o = p_Control.get();
    if (!o || typeid(*o) != typeid(ui::TextBox)) return nullptr;
    auto* caja = static_cast<ui::TextBox*>(o);
    if (!caja->form()) raise(err::ObjectUnloaded);
    caja->form()->Load();
    return caja;
}

// Blanks and case do not count, so L" s " matches the mark L"S".
bool esSi(const Text& texto, const wchar_t* marca) { return equalsNoCase(recortado(texto), marca); }

// A text read from a control, trimmed; the text the control gave is reused when it has no
// blanks around it.
Text textoRecortado(Variant leido) {
    if (Text* t = leido.getIf<Text>()) {
        const TextView r = recortado(*t);
        // r looks into the text that is about to be moved, so the sizes are compared before the
        // move.
        if (r.size() == t->size()) return std::move(*t);
        return Text(r);
    }
    // A value not held as text, such as a number, is converted before it is trimmed.
    return Trim(CStr(leido));
}

// The entry whose item data is the number a text spells, compared as 32-bit values; nothing
// when the text is not a number or no entry carries it.
std::optional<int16_t> entradaConCodigo(const ObjectRef& combo, const Text& texto) {
    // Blank text is turned away first, so an entry whose item data is 0 is not chosen for an empty
    // value.
    if (Trim(texto).empty() || !IsNumeric(Variant(texto))) return std::nullopt;
    std::optional<double> numero = parseNumber(texto);
    // A number beyond 32 bits is the code of no entry.
    if (!numero || *numero < -2147483648.5 || *numero >= 2147483647.5) return std::nullopt;
    // The number is rounded, so L"20,4" looks for the code 20. The range check has to come before
    // this: beyond it the rounded number would not fit int32_t.
    const int32_t codigo = roundToLong(*numero);
    const int16_t entradas = CInt(getProperty(combo, kListCount));
    // Entries are tried from the top, so the first one wins when two carry the same code.
    for (int16_t i = 0; i < entradas; ++i)
        if (CLng(getProperty(combo, kItemData, {Variant(i)})) == codigo) return i;
    return std::nullopt;
}

}  // namespace

Tipo tipoControl(const Text& p_strTipoControl) {
    const TextView t = recortado(p_strTipoControl);
    auto es = [&](const wchar_t* nombre) { return equalsNoCase(t, nombre); };
    if (es(L"TEXTBOX") || es(L"CUSTOM_TEXTBOX") || es(L"CUSTOM_SINO")) return Tipo::Texto;
    if (es(L"COMBO")) return Tipo::Combo;
    if (es(L"LABEL")) return Tipo::Etiqueta;
    if (es(L"CHECK")) return Tipo::Casilla;
    if (es(L"OPTION")) return Tipo::Opcion;
    if (es(L"FORM") || es(L"BOTON") || es(L"FRAME") || es(L"MENU")) return Tipo::ConTitulo;
    return Tipo::Otro;
}

int16_t intCodigoAlineacion(const Text& p_strAlineacion) {
    // Blanks and case are ignored, so L" der " gives 1 as L"DER" does.
    const TextView a = recortado(p_strAlineacion);
    if (equalsNoCase(a, L"DER")) return 1;
    if (equalsNoCase(a, L"CEN")) return 2;
    return 0;
}

ui::Form* formularioDirecto(const ObjectRef& p_Form) {
    auto* form = dynamic_cast<ui::Form*>(p_Form.get());
    if (!form) return nullptr;
    // A window class adds its own members to the form's; one that declared its own "Controls"
    // is reached by name.
    static const Member* const propio = ui::Form::info().find(kControls);
    const Member* controls = form->classInfo()->find(kControls);
    if (controls != propio && (!controls || !propio || controls->method.target_type() != propio->method.target_type()))
        return nullptr;
    return form;
}

bool booControl_Asignar(const ObjectRef& p_Form, const Text& p_strControl, int32_t p_lngIndice,
                        const Text& p_strTipoControl, ObjectRef& p_Control) {
    return booControl_Asignar(p_Form, formularioDirecto(p_Form), p_strControl, p_lngIndice, p_strTipoControl,
                              p_Control);
}

bool booControl_Asignar(const ObjectRef& p_Form, ui::Form* p_FormDirecto, const Text& p_strControl, int32_t p_lngIndice,
                        const Text& p_strTipoControl, ObjectRef& p_Control, ControlVisto* p_Visto) {
    return guard(L"Asignar control", false, [&] {
        if (p_strTipoControl == L"FORM") {
            if (!p_Form) raise(err::ObjectNotSet);
            p_Control = p_Form;
            return true;
        }
        // What the form's "Controls" does with a name and an index, taken from the form directly;
        // a whole control array and an index beyond 16 bits go by name.
        if (p_FormDirecto && p_lngIndice <= INT16_MAX) {
            p_FormDirecto->Load();
            // The same form: its own reference (it is alive, so one it shares ownership with is it).
            if (p_Visto && p_Visto->formulario == p_FormDirecto && !p_Visto->form.owner_before(p_Form) &&
                !p_Form.owner_before(p_Visto->form)) {
                if (ui::ControlRef visto = p_Visto->control.lock(); visto && visto->form() == p_FormDirecto) {
                    p_Control = std::move(visto);
                    return true;
                }
            }
            if (p_lngIndice >= 0 || !p_FormDirecto->isArray(p_strControl)) {
                ui::ControlRef c =
                    p_FormDirecto->control(p_strControl, static_cast<int16_t>(p_lngIndice < 0 ? -1 : p_lngIndice));
                if (p_Visto) *p_Visto = ControlVisto{p_Form, p_FormDirecto, c};
                p_Control = std::move(c);
                return true;
            }
        }
        Args args;
        args.reserve(2);
        args.emplace_back(p_strControl);
        if (p_lngIndice >= 0) args.emplace_back(p_lngIndice);
        Variant control = CallByName(p_Form, kControls, CallKind::Method, args);
        p_Control = control.object();
        if (!p_Control) raise(err::ObjectNotSet);
        return true;
    });
}

bool Control_AsignarDescripcion(const ObjectRef& p_Control, const Text& p_strTipoControl, const Text& p_strTexto) {
    return guard(L"Control: Asignar Descripción", false, [&] {
        switch (tipoControl(p_strTipoControl)) {
            case Tipo::Texto:
            case Tipo::Combo: return true;
            case Tipo::Etiqueta:
            case Tipo::Casilla:
            case Tipo::Opcion:
            case Tipo::ConTitulo: letProperty(p_Control, kCaption, Variant(p_strTexto)); return true;
            case Tipo::Otro: break;
        }
        box(L"No se encuentra el tipo de control '" + p_strTipoControl + L"' del control '" +
                CStr(getProperty(p_Control, kName)) + L"'",
            ui::mb::Information, L"Asignar Descripcion");
        return false;
    });
}

// A failure gives the text read so far, which for a check box or option button is "N".
Text Control_RecuperarValor(const ObjectRef& p_Control, const Text& p_strTipoControl) {
    return Control_RecuperarValor(p_Control, tipoControl(p_strTipoControl), p_strTipoControl);
}

Text Control_RecuperarValor(const ObjectRef& p_Control, Tipo p_Tipo, const Text& p_strTipoControl) {
    Text valor;
    step(L"Control: Recuperar valor", [&] {
        switch (p_Tipo) {
            case Tipo::Texto:
                if (const ui::TextBox* caja = cajaDirecta(p_Control))
                    valor = Text(recortado(caja->text()));
                else
                    valor = textoRecortado(getProperty(p_Control, kText));
                break;
            case Tipo::Combo: {
                const int16_t seleccion = CInt(getProperty(p_Control, kListIndex));
                if (seleccion > -1) valor = CStr(getProperty(p_Control, kItemData, {Variant(seleccion)}));
                break;
            }
            case Tipo::Etiqueta: valor = textoRecortado(getProperty(p_Control, kCaption)); break;
            // A state that cannot be read is a no: nobody ticked it.
            case Tipo::Casilla:
                valor = L"N";
                if (CLng(getProperty(p_Control, kValue)) == 1) valor = L"S";
                break;
            case Tipo::Opcion:
                valor = L"N";
                if (CBool(getProperty(p_Control, kValue))) valor = L"S";
                break;
            case Tipo::ConTitulo:
            case Tipo::Otro:
                box(L"Tipo de control no tratable: '" + p_strTipoControl + L"'", ui::mb::Information,
                    L"Recuperar Valor");
                break;
        }
    });
    return valor;
}

void Control_AsignarValor(const ObjectRef& p_Control, const Text& p_strTipoControl, Text p_strTexto) {
    Control_AsignarValor(p_Control, tipoControl(p_strTipoControl), p_strTipoControl, std::move(p_strTexto));
}

void Control_AsignarValor(const ObjectRef& p_Control, Tipo p_Tipo, const Text& p_strTipoControl, Text p_strTexto) {
    step(L"Control: Asignar Valor", [&] {
        switch (p_Tipo) {
            case Tipo::Texto:
                if (ui::TextBox* caja = cajaDirecta(p_Control))
                    caja->setText(p_strTexto);
                else
                    letProperty(p_Control, kText, Variant(std::move(p_strTexto)));
                break;
            case Tipo::Combo:
                // No entry with that code leaves the selection as it was.
                if (std::optional<int16_t> entrada = entradaConCodigo(p_Control, p_strTexto))
                    letProperty(p_Control, kListIndex, Variant(*entrada));
                break;
            case Tipo::Etiqueta: letProperty(p_Control, kCaption, Variant(std::move(p_strTexto))); break;
            case Tipo::Casilla:
                letProperty(p_Control, kValue, Variant(static_cast<int16_t>(esSi(p_strTexto, L"S") ? 1 : 0)));
                break;
            case Tipo::Opcion: letProperty(p_Control, kValue, Variant(!esSi(p_strTexto, L"N"))); break;
            case Tipo::ConTitulo:
            case Tipo::Otro:
                box(L"Tipo de control no tratable: '" + p_strTipoControl + L"'", ui::mb::Information, L"Asignar Valor");
                break;
        }
    });
}

void InicializarControl_Extendida(const ObjectRef& p_Control, const Text& p_strTipoControl, const Text& p_strAlineacion,
                                  const Text& p_strFormatoGenerico, bool p_booSigno, bool p_booMayusculas,
                                  int32_t p_lngLongitud, const Text& p_strTextoAyuda, int32_t p_lngDecimales,
                                  int32_t p_lngNumeroMaximoDigitos, bool p_booCualquierCaracter, bool p_booAlfabeticos,
                                  bool p_booDigitos, bool p_booEspacios, const Text& p_strOtrosCaracteres,
                                  const Text& p_strProhibidos) {
    // The type is compared exactly here: a type in lower case only gets its tool tip.
    const bool texto = p_strTipoControl == L"TEXTBOX";
    const bool propio = p_strTipoControl == L"CUSTOM_TEXTBOX";
    const bool sino = p_strTipoControl == L"CUSTOM_SINO";
    // Each member is written in a step of its own, so a control that lacks one still gets the
    // members after it.
    auto poner = [&](const wchar_t* miembro, Variant valor) {
        step(L"Inicializar Control", [&] { letProperty(p_Control, miembro, std::move(valor)); });
    };

    if (texto) poner(L"MaxLength", Variant(p_lngLongitud));
    if (propio) poner(L"lngMaxLength", Variant(p_lngLongitud));
    // Worked out once for two members: the custom box takes it as intAlineacion, the standard one
    // as Alignment.
    const int16_t alineacion = intCodigoAlineacion(p_strAlineacion);
    if (propio) {
        poner(L"strFormato", Variant(p_strFormatoGenerico));
        poner(L"booSigno", Variant(p_booSigno));
        poner(L"booMayusculas", Variant(p_booMayusculas));
        poner(L"lngDecimales", Variant(p_lngDecimales));
        poner(L"lngNumeroMaximoDigitos", Variant(p_lngNumeroMaximoDigitos));
    }
    if (propio || sino)
        poner(L"strToolTipText", Variant(p_strTextoAyuda));
    else
        poner(L"ToolTipText", Variant(p_strTextoAyuda));
    if (propio) poner(L"intAlineacion", Variant(alineacion));
    if (texto) poner(L"Alignment", Variant(alineacion));
    if (propio) {
        poner(L"booCualquierCaracter", Variant(p_booCualquierCaracter));
        poner(L"booAlfabeticos", Variant(p_booAlfabeticos));
        poner(L"booDigitos", Variant(p_booDigitos));
        poner(L"booEspacios", Variant(p_booEspacios));
        poner(L"strOtrosCaracteres", Variant(p_strOtrosCaracteres));
        poner(L"strProhibidos", Variant(p_strProhibidos));
    }
}

}  // namespace qm::screens
