#include "statements/conexion_campo.h"

#include "common/failure.h"
#include "common/sql_text.h"
#include "common/text.h"
#include "conversions/dates.h"
#include "conversions/to_text.h"
#include "platform/automation/convert.h"

namespace qm::statements {

Text nombreSQL(const Text& nombre) { return sqlBracketed(UCase(Trim(nombre))); }

bool clsConexionCampo::booCargarPropiedades(const Text& p_strConexion, const Text& p_strTabla,
                                            const CollectionRef& p_col) {
    return guard(L"Cargar Propiedades", false, [&] {
        auto valor = [&](int32_t i) { return UCase(Trim(CStr(p_col->at(i)))); };
        strNombre_ = valor(1);
        strNombreSQL_ = sqlConfiguredName(strNombre_);
        booClave_ = valor(2) == L"S";
        strObjeto_ = valor(3);
        strPropiedad_ = valor(4);
        strTipo_ = valor(5);
        if (strTipo_ != L"TXT" && strTipo_ != L"NUM" && strTipo_ != L"FEC") {
            box(L"Tipo de campo de conexión incorrecto: " + p_strConexion + L"," + p_strTabla + L"," + strNombre_ +
                    L" de tipo '" + strTipo_ + L"'",
                ui::mb::Information, L"Carga de Campo");
            return false;
        }
        return true;
    });
}

namespace {
// The kinds the database text is made from; any other kind is a value of the wrong kind.
bool convertible(const Variant& v) {
    return v.getIf<int32_t>() || v.getIf<Currency>() || v.isText() || v.getIf<bool>();
}
}  // namespace

std::optional<Text> clsConexionCampo::strValorBAS(const CollectionRef& p_Valores, GestorObjetos& p_GestorObjetos,
                                                  Instancia* ultima) const {
    return guard(L"strValorBAS", std::optional<Text>(), [&]() -> std::optional<Text> {
        CollectionRef instancia;
        if (ultima && ultima->objeto && *ultima->objeto == strObjeto_) {
            instancia = ultima->valores;
        } else {
            instancia = asCollection(p_Valores->at(strObjeto_));
            if (ultima) *ultima = Instancia{&strObjeto_, instancia};
        }
        const Variant& valor = instancia->at(strPropiedad_);
        std::optional<int32_t> numero = p_GestorObjetos.numero(strObjeto_, strPropiedad_);
        if (!numero) return std::nullopt;  // the manager has shown why
        Text bas = conv::strMEM_BAS(valor, *numero);
        // A value of a kind that has no database text has been shown by the conversion; writing it
        // as NULL would store or compare the wrong value.
        if (!convertible(valor)) return std::nullopt;
        if (bas.empty()) return Text(L"NULL");
        if (strTipo_ == L"NUM") {
            Text t = Trim(bas);
            return isPlainNumber(t) ? t : sqlTextLiteral(bas);
        }
        if (strTipo_ == L"FEC") {
            Text fecha = conv::strFechaMEM_BAS(bas);
            return fecha.empty() ? Text(L"NULL") : L"'" + fecha + L"'";
        }
        return sqlTextLiteral(bas);
    });
}

}  // namespace qm::statements
