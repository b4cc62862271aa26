/*
 * Holds the four parts of a bank account as text and checks its two control digits. guardar brings
 * a value of any kind to the stored form, and booValidar computes the digits afresh from the
 * stored parts, so these can be set in any order.
 */
#include "toolkit/val_banco.h"

#include "common/failure.h"
#include "platform/automation/convert.h"
#include "toolkit/funciones_basicas.h"

namespace qm::toolkit {

namespace {

constexpr int kPesos[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};

// The check digit of a weighted sum: 11 minus its remainder, 10 becoming 1 and 11 becoming 0.
wchar_t digitoDe(int suma) noexcept {
    const int d = 11 - suma % 11;
    // A sum of 280 leaves 5 and gives '6'; 231 leaves 0, so d is 11 and gives '0'.
    return static_cast<wchar_t>(L'0' + (d == 10 ? 1 : d == 11 ? 0 : d));
}

bool soloCifras(TextView s, std::size_t largo) noexcept {
    if (s.size() != largo) return false;
    for (wchar_t c : s)
        if (!esDigito(c)) return false;
    return true;
}

bool esCero(TextView s) noexcept {
    for (wchar_t c : s)
        if (c != L'0') return false;
    return true;
}

}  // namespace

Text digitosControlCuenta(TextView entidad, TextView sucursal, TextView cuenta) {
    // The loops below index without checking, so the lengths must be right first.
    if (!soloCifras(entidad, 4) || !soloCifras(sucursal, 4) || !soloCifras(cuenta, 10)) return Text();
    int primera = 0, segunda = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        // Entity and branch use the last eight weights, the account all ten. For 1234, 5678 and
        // 1234567890 the sums are 231 and 280, giving "06".
        primera += (entidad[k] - L'0') * kPesos[k + 2];
        primera += (sucursal[k] - L'0') * kPesos[k + 6];
    }
    for (std::size_t k = 0; k < 10; ++k) segunda += (cuenta[k] - L'0') * kPesos[k];
    return Text{digitoDe(primera), digitoDe(segunda)};
}

void clsValBanco::describe(Members<clsValBanco>& m) {
    using B = clsValBanco;
    using Poner = void (B::*)(const Variant&) noexcept;
    using Leer = const Text& (B::*)() const noexcept;
    m.let(L"strEntidad", static_cast<Poner>(&B::strEntidad))
        .let(L"strSucursal", static_cast<Poner>(&B::strSucursal))
        .let(L"strDC", static_cast<Poner>(&B::strDC))
        .let(L"strCuenta", static_cast<Poner>(&B::strCuenta))
        .get(L"strEntidad", static_cast<Leer>(&B::strEntidad))
        .get(L"strSucursal", static_cast<Leer>(&B::strSucursal))
        .get(L"strDC", static_cast<Leer>(&B::strDC))
        .get(L"strCuenta", static_cast<Leer>(&B::strCuenta))
        .method(L"booValidar", &B::booValidar);
}

clsValBanco::clsValBanco() {
    const Variant cero(L"0");
    strEntidad(cero);
    strSucursal(cero);
    strDC(cero);
    strCuenta(cero);
}

void clsValBanco::guardar(Text& parte, const Variant& valor, std::size_t cifras) noexcept {
    quietStep([&] {
        // Declared out here because t may point into it until the end.
        Text convertido;
        TextView t;
        if (const Text* texto = valor.getIf<Text>()) {
            t = *texto;
        } else {
            convertido = CStr(valor);
            t = convertido;
        }
        const std::size_t desde = t.find_first_not_of(L' ');
        t = desde == TextView::npos ? TextView() : t.substr(desde, t.find_last_not_of(L' ') - desde + 1);
        std::size_t relleno = 0;
        // soloCifras accepts an empty text, hence the separate test. With four digits, "0" becomes
        // "0000", "0012" stays "0012", and "12345" is kept whole, to fail later in booValidar.
        if (!t.empty() && soloCifras(t, t.size())) {
            const std::size_t ceros = t.find_first_not_of(L'0');
            t.remove_prefix(ceros == TextView::npos ? t.size() : ceros);
            if (t.size() < cifras) relleno = cifras - t.size();
        }
        // Room first, so the part changes only once nothing can fail.
        parte.reserve(relleno + t.size());
        parte.assign(relleno, L'0');
        parte.append(t);
    });
}

bool clsValBanco::booValidar() const noexcept {
    return quietGuard(false, [&] {
        // Zeros throughout would compute "00" and match the initial control digits.
        if (esCero(strEntidad_) || esCero(strCuenta_)) return false;
        const Text dc = digitosControlCuenta(strEntidad_, strSucursal_, strCuenta_);
        // Malformed parts give an empty text, which would equal an empty strDC_.
        return !dc.empty() && dc == strDC_;
    });
}

}  // namespace qm::toolkit
