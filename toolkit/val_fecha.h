#pragma once
// clsValFecha: validates a date typed as text (day, month and year in one of two orders, with or
// without a separator after the first part), completes a short year with its century, checks the
// ranges and gives the date in fixed text forms.
//
// This pair depends on the validator base alone, so another deliverable can build it from this
// one source (the outputs library offers the class and checks its print date with it).
//
// intError: 1 the day part, 2 the month part, 3 the year part has no digit or a character not
// allowed there; 4 characters left after the last part; 10 day 0 or beyond 31; 11 month 0 or
// beyond 12; 12 year after the latest valid one; 13 before the earliest; 14 day 31 in a shorter
// month; 15 30 February; 16 29 February of a common year; 100 an unexpected failure (shown in a
// box).

#include <cstdint>

#include "platform/automation/object.h"
#include "toolkit/validacion.h"

namespace qm::toolkit {

enum tipFormatoFecha : int32_t {
    tipffDDMMAAAA = 0,  // day, month, year
    tipffAAAAMMDD = 1,  // year, month, day
};

// The rules a date text is checked against, with the validator's values when created.
struct ReglasFecha {
    Text strSeparadores_Validos = L"/-.";  // "" accepts any character that is not a digit
    int16_t intAno_Menor_Valido = 1500;
    int16_t intAno_Mayor_Valido = 2500;
    tipFormatoFecha Formato = tipffDDMMAAAA;
};

// A date text taken apart and checked.
struct AnalisisFecha {
    bool booFormato_Correcto = false;  // the parts were read
    bool booValor_Correcto = false;    // and make a date within the rules
    int16_t intError = 0;
    int16_t intNum_Digitos_Dia = 0, intNum_Digitos_Mes = 0, intNum_Digitos_Ano = 0;
    Text strDia, strMes, strAno;  // the digits as typed
    int16_t intDia = 0, intMes = 0, intAno = 0;
    bool booHay_Separador = false;
    wchar_t strSeparador = L'0';  // "0" when the first part ended without one
    int16_t intAno_con_siglo = 0;
    Text strAno_con_Siglo;  // four characters
};

// Takes the text apart (exactly as given) under the rules and checks the date.
AnalisisFecha analizarFecha(TextView texto, const ReglasFecha& reglas);

// True when the text is a valid date under the rules a new validator has: day, month and year,
// separated by "/", "-" or "." or not at all, years 1500 to 2500.
bool booFechaValida(TextView texto);

class clsValFecha : public Dispatchable<clsValFecha> {
public:
    static constexpr const wchar_t* kClassName = L"clsValFecha";
    static void describe(Members<clsValFecha>& m);

    clsValFecha() = default;

    // The parts and forms, read only while the form is right (else 0, "" or an empty value).
    int16_t intDia() const noexcept { return fmt() ? a_.intDia : int16_t{0}; }
    // The date with a separator: the first character of the argument unless it is missing,
    // empty or a blank; else the separator typed; else "/".
    Text strFechaS_ddmmaa(const Variant& p_strSeparador);
    Text strFechaS_ddmmaaaa(const Variant& p_strSeparador);
    Text strFechaS_aammdd(const Variant& p_strSeparador);
    Text strFechaS_aaaammdd(const Variant& p_strSeparador);
    Text strFecha_ddmmaa() const;
    Text strFecha_ddmmaaaa() const;
    // ddmmaaaa or aaaammdd, following Formato.
    Text strFecha() const;
    Text strFechaS();
    Variant strFecha_aammdd() const;
    Text strFecha_aaaammdd() const;
    int16_t intNum_Digitos_Dia() const noexcept { return fmt() ? a_.intNum_Digitos_Dia : int16_t{0}; }
    int16_t intNum_Digitos_Mes() const noexcept { return fmt() ? a_.intNum_Digitos_Mes : int16_t{0}; }
    int16_t intNum_Digitos_Ano() const noexcept { return fmt() ? a_.intNum_Digitos_Ano : int16_t{0}; }
    int16_t intMes() const noexcept { return fmt() ? a_.intMes : int16_t{0}; }
    int16_t intAno() const noexcept { return fmt() ? a_.intAno : int16_t{0}; }
    int16_t intAno_con_siglo() const noexcept { return fmt() ? a_.intAno_con_siglo : int16_t{0}; }

    // Rules; a changed rule re-checks the held text.
    void strSeparadores_Validos(const Text& p_strSeparadores);
    // Only the two orders are taken; any other value is ignored.
    void Formato(int32_t p_Formato);
    const Text& strSeparadores_Validos() const noexcept { return reglas_.strSeparadores_Validos; }
    int32_t Formato() const noexcept { return reglas_.Formato; }
    int16_t intAno_Menor_Valido() const noexcept { return reglas_.intAno_Menor_Valido; }
    int16_t intAno_Mayor_Valido() const noexcept { return reglas_.intAno_Mayor_Valido; }
    // Years within 1500..2500 that keep the earliest below the latest; others are ignored.
    void intAno_Mayor_Valido(int16_t p_intAno);
    void intAno_Menor_Valido(int16_t p_intAno);

    Text strDia() const { return fmt() ? a_.strDia : Text(); }
    bool booFmt_Correcto() const noexcept { return base_.booFormato_Correcto(); }
    bool booVal_Correcto() const noexcept { return base_.booValor_Correcto(); }
    bool booHay_Separador() const noexcept { return fmt() && a_.booHay_Separador; }
    Text strMes() const { return fmt() ? a_.strMes : Text(); }
    Text strSeparador() const { return fmt() ? Text(1, a_.strSeparador) : Text(); }
    Text strAno() const { return fmt() ? a_.strAno : Text(); }
    Text strMes_mm() const { return fmt() ? dosCifras(a_.strMes) : Text(); }
    Text strDia_dd() const { return fmt() ? dosCifras(a_.strDia) : Text(); }
    Text strAno_aaaa() const { return fmt() ? a_.strAno_con_Siglo : Text(); }
    Text strAno_aa() const { return fmt() ? a_.strAno_con_Siglo.substr(2) : Text(); }
    Text strAno_con_Siglo() const { return fmt() ? a_.strAno_con_Siglo : Text(); }

    // Assigns the text (unchanged) and checks it when it differs from the held one.
    void strValor(const Text& p_strValor);
    const Text& strValor() const noexcept { return base_.strValor(); }
    int16_t intError() const noexcept { return base_.intError(); }

private:
    bool fmt() const noexcept { return base_.booFormato_Correcto(); }
    static Text dosCifras(const Text& d) { return d.size() == 1 ? L"0" + d : d; }
    Text conSeparador(const wchar_t* titulo, const Variant& separador, bool anoPrimero, bool dosCifrasAno);
    void revisar();

    clsValidacion base_;
    ReglasFecha reglas_;
    AnalisisFecha a_;
};

}  // namespace qm::toolkit
