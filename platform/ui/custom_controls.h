#pragma once
// Recording doubles of the host's own controls ("CUSTOM_TEXTBOX", "CUSTOM_SINO"): every member
// set by name is logged with the value given, in order. A double can be told to lack a member,
// as a host control without it, so that calls to it raise 438.

#include <unordered_set>
#include <vector>

#include "platform/ui/control.h"

namespace qm::ui {

struct MemberSet {
    Text member;  // as the class declares it
    Variant value;
};

class RecordingControl : public Control {
public:
    RecordingControl(Form& form, const ControlDecl& decl) : Control(form, decl) {}

    Variant Invoke(const Text& name, CallKind kind, Args& args) override;

    const std::vector<MemberSet>& sets() const { return sets_; }
    void clearSets() { sets_.clear(); }
    void lack(const Text& member) { lacking_.insert(member); }

    const Text& text() const { return text_; }
    void setText(const Text& v);
    bool takesFocus() const override { return true; }

protected:
    void applyDesign() override;
    void copyFrom(const Control& element) override;

    Text text_;
    std::vector<MemberSet> sets_;
    std::unordered_set<Text, NoCaseHash, NoCaseEqual> lacking_;
};

class CustomTextBox : public Dispatchable<CustomTextBox, RecordingControl> {
public:
    static constexpr const wchar_t* kClassName = L"CustomTextBox";
    static void describe(Members<CustomTextBox>& m);
    CustomTextBox(Form& form, const ControlDecl& decl) : Dispatchable(form, decl) {}

    int32_t lngMaxLength = 0;
    Text strFormato;
    bool booSigno = false, booMayusculas = false;
    int32_t lngDecimales = 0, lngNumeroMaximoDigitos = 0;
    Text strToolTipText;
    int16_t intAlineacion = 0;
    bool booCualquierCaracter = false, booAlfabeticos = false, booDigitos = false, booEspacios = false;
    Text strOtrosCaracteres, strProhibidos;
    Text strIdioma;
    int32_t lngBackColor = 0;
};

class CustomSiNo : public Dispatchable<CustomSiNo, RecordingControl> {
public:
    static constexpr const wchar_t* kClassName = L"CustomSiNo";
    static void describe(Members<CustomSiNo>& m);
    CustomSiNo(Form& form, const ControlDecl& decl) : Dispatchable(form, decl) {}

    Text strToolTipText;
    Text strIdioma;
    int32_t lngBackColor = 0;
};

}  // namespace qm::ui
