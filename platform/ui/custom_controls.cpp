/*
 * Takes member calls by name and keeps a log of the property sets among them. Invoke hands each
 * call on to Control and, for a set, then appends the declared name and the value. The describe
 * functions register what a name can reach; Text is registered with setText, which announces the
 * change and fires Change.
 */
#include "platform/ui/custom_controls.h"

namespace qm::ui {

Variant RecordingControl::Invoke(const Text& name, CallKind kind, Args& args) {
    // Tested before the call kind, so a lacked member fails for reads and method calls too.
    if (lacking_.count(name)) raise(err::NoSuchMember);
    if (kind != CallKind::PropertyLet && kind != CallKind::PropertySet) return Control::Invoke(name, kind, args);
    // Copied before the base call, which receives args by non-const reference.
    Variant value = args.empty() ? Variant() : args.back();
    Variant result = Control::Invoke(name, kind, args);
    // Reached only when the base call returned, so a set that raises leaves no entry.
    sets_.push_back(MemberSet{classInfo()->find(name)->name, std::move(value)});
    return result;
}

void RecordingControl::setText(const Text& v) {
    if (text_ == v) return;
    text_ = v;
    changed(L"Text");
    fire(Event::Change);
}

void RecordingControl::applyDesign() {
    Control::applyDesign();
    // Assigned directly, not through setText, so this step fires no Change.
    text_ = design_.caption;
}

void RecordingControl::copyFrom(const Control& element) {
    Control::copyFrom(element);
    // The cast needs element to be a RecordingControl; its log and lacked members are not copied
    // here.
    text_ = static_cast<const RecordingControl&>(element).text_;
}

void CustomTextBox::describe(Members<CustomTextBox>& m) {
    describeControl(m, kPlace | kFocus | kTabIndex | kEnabled);
    m.property(L"Text", &CustomTextBox::text, &CustomTextBox::setText)
        .field(L"lngMaxLength", &CustomTextBox::lngMaxLength)
        .field(L"strFormato", &CustomTextBox::strFormato)
        .field(L"booSigno", &CustomTextBox::booSigno)
        .field(L"booMayusculas", &CustomTextBox::booMayusculas)
        .field(L"lngDecimales", &CustomTextBox::lngDecimales)
        .field(L"lngNumeroMaximoDigitos", &CustomTextBox::lngNumeroMaximoDigitos)
        .field(L"strToolTipText", &CustomTextBox::strToolTipText)
        .field(L"intAlineacion", &CustomTextBox::intAlineacion)
        .field(L"booCualquierCaracter", &CustomTextBox::booCualquierCaracter)
        .field(L"booAlfabeticos", &CustomTextBox::booAlfabeticos)
        .field(L"booDigitos", &CustomTextBox::booDigitos)
        .field(L"booEspacios", &CustomTextBox::booEspacios)
        .field(L"strOtrosCaracteres", &CustomTextBox::strOtrosCaracteres)
        .field(L"strProhibidos", &CustomTextBox::strProhibidos)
        .field(L"strIdioma", &CustomTextBox::strIdioma)
        .field(L"lngBackColor", &CustomTextBox::lngBackColor);
}

void CustomSiNo::describe(Members<CustomSiNo>& m) {
    describeControl(m, kPlace | kFocus | kTabIndex | kEnabled);
    m.property(L"Text", &CustomSiNo::text, &CustomSiNo::setText)
        .field(L"strToolTipText", &CustomSiNo::strToolTipText)
        .field(L"strIdioma", &CustomSiNo::strIdioma)
        .field(L"lngBackColor", &CustomSiNo::lngBackColor);
}

}  // namespace qm::ui
