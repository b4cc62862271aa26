#pragma once
// clsValNIF: validates a Spanish tax identifier: a person's (eight digits, or a class letter and
// seven digits, then a control letter modulo 23) or an entity's (a class letter, seven digits and
// a control digit or letter from a weighted digit sum), and tells the holder's class.
//
// intError: 1 more than 9 characters; 2 fewer than 9; 3 (entity) the first character is a
// digit; 4 the class letter is not accepted; 5 a character that must be a digit is not; any
// other number is an unexpected failure, shown in a box.

#include <cstdint>

#include "platform/automation/object.h"
#include "toolkit/validacion.h"

namespace qm::toolkit {

class clsValNIF : public Dispatchable<clsValNIF> {
public:
    static constexpr const wchar_t* kClassName = L"clsValNIF";
    static void describe(Members<clsValNIF>& m);

    // The kinds an identifier is assigned as.
    enum Tipo : int16_t { kNifOCif = 0, kNif = 1, kCif = 2 };

    clsValNIF() = default;

    // The holder's class, read only while the form is right.
    bool booPFNormal() const noexcept { return booEsClase(L"PF", L'0'); }
    bool booPFMenorDeEdad() const noexcept { return booEsClase(L"PF", L'K'); }
    bool booPFResidenteEnExtranjero() const noexcept { return booEsClase(L"PF", L'L'); }
    bool booPFExtranjeroConNie() const noexcept { return booEsClase(L"PF", L'X'); }
    bool booPFExtranjeroConNieNoResidente() const noexcept { return booEsClase(L"PF", L'M'); }
    bool booPFExtranjeroSinNie() const noexcept { return booEsClase(L"PF", L'T'); }
    bool booPFProvisionalQzr() const noexcept { return booEsClase(L"PF", L'W'); }
    bool booPJSociedadAnonima() const noexcept { return booEsClase(L"PJ", L'A'); }
    bool booPJSociedadLimitada() const noexcept { return booEsClase(L"PJ", L'B'); }
    bool booPJSociedadColectiva() const noexcept { return booEsClase(L"PJ", L'C'); }
    bool booPJSociedadComanditaria() const noexcept { return booEsClase(L"PJ", L'D'); }
    bool booPJComunidadDeBienes() const noexcept { return booEsClase(L"PJ", L'E'); }
    bool booPJSociedadCooperativa() const noexcept { return booEsClase(L"PJ", L'F'); }
    bool booPJAsociacion() const noexcept { return booEsClase(L"PJ", L'G'); }
    bool booPJComunidadDePropietarios() const noexcept { return booEsClase(L"PJ", L'H'); }
    bool booPJEntidadNoResidente() const noexcept { return booEsClase(L"PJ", L'N'); }
    bool booPJCorporacionLocal() const noexcept { return booEsClase(L"PJ", L'P'); }
    bool booPJOrganismoAutonomo() const noexcept { return booEsClase(L"PJ", L'Q'); }
    bool booPJOrganoDeLaAdministracion() const noexcept { return booEsClase(L"PJ", L'S'); }
    bool booPJOrganismoEstatalLocal() const noexcept {
        return booPJCorporacionLocal() || booPJOrganismoAutonomo() || booPJOrganoDeLaAdministracion();
    }
    bool booPJProvisionalQzr() const noexcept { return booEsClase(L"PJ", L'W'); }

    // Accept any identifier as well formed and valid. A different value re-checks the held
    // text as a person's or an entity's identifier.
    bool booDesconocido() const noexcept { return booDesconocido_; }
    void booDesconocido(bool p_booDesconocido);

    int16_t intError() const noexcept { return base_.intError(); }
    // The held text: trimmed, upper-cased and completed.
    const Text& strValor() const noexcept { return base_.strValor(); }
    bool booVal_Correcto() const noexcept { return base_.booValor_Correcto(); }
    // Complete short entries with zeros (setting it does not re-check the held text).
    bool booAutoFormato() const noexcept { return booAutoFormato_; }
    void booAutoFormato(bool p_booAutoFormato) noexcept { booAutoFormato_ = p_booAutoFormato; }
    bool booFmt_Correcto() const noexcept { return base_.booFormato_Correcto(); }
    bool booPJ() const noexcept { return fmt() && booPJ_; }
    Text strLetra_Control() const { return fmt() ? strLetra_Control_ : Text(); }
    Text strDigito_Control() const { return fmt() ? strDigito_Control_ : Text(); }
    bool booPF() const noexcept { return fmt() && booPF_; }

    // Assigns as a person's identifier, else as an entity's.
    void strValor(const Text& p_strValor) { Asignar_Valor(p_strValor, kNifOCif); }
    // Assigns as a person's identifier only.
    void strValorNIF(const Text& p_strValor) { Asignar_Valor(p_strValor, kNif); }
    // Assigns as an entity's identifier only.
    void strValorCIF(const Text& p_strValor) { Asignar_Valor(p_strValor, kCif); }

private:
    bool fmt() const noexcept { return base_.booFormato_Correcto(); }
    void Asignar_Valor(const Text& texto, Tipo tipo);
    void Iniciar_Propiedades() noexcept;
    bool Analizar(Tipo tipo);
    bool AnalizarComoNif();
    bool AnalizarComoCif();
    void Validar(Tipo tipo);
    void intMarcarClase(const wchar_t* tipo, wchar_t letra) noexcept;
    bool booEsClase(const wchar_t* tipo, wchar_t letra) const noexcept;

    clsValidacion base_;
    bool booAutoFormato_ = false;
    bool booDesconocido_ = false;
    bool booPF_ = false;
    bool booPJ_ = false;
    Text strLetra_Control_;
    Text strDigito_Control_;
    // The class letter's position in its kind's list, as one bit (none before the first
    // analysis that reached the class check).
    uint16_t mascaraClase_ = 0;
    Text preparado_;  // the text being assigned, trimmed and upper-cased
    // The kind the held text was last analysed as.
    Tipo tipoAnalizado_ = kNifOCif;
};

}  // namespace qm::toolkit
