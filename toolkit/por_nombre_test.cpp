// Every public class of the library created by name, its members in slot order, and every
// member answering by name as the typed call does.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "platform/automation/registry.h"
#include "toolkit/col_propiedades.h"
#include "toolkit/coleccion.h"
#include "toolkit/fichero_temporal.h"
#include "toolkit/fichero_unico.h"
#include "toolkit/observador.h"
#include "toolkit/texto_idioma.h"
#include "toolkit/val_banco.h"
#include "toolkit/val_fecha.h"
#include "toolkit/val_nif.h"
#include "toolkit/val_num_fijo.h"
#include "toolkit/val_numero.h"

namespace qm::toolkit {
namespace {

// Creates the object through the registry, as a host would, and checks that it reports its own
// class name without the library prefix. The prefixed name has to match what qm47_register_classes
// registers.
ObjectRef crear(const wchar_t* clase) {
    ObjectRef o = CreateObject(Text(L"QM47_Toolkit.") + clase);
    EXPECT_TRUE(o) << clase;
    EXPECT_EQ(o->typeName(), clase);
    return o;
}

using Lecturas = std::vector<std::pair<const wchar_t*, Variant>>;

// Each property read by name with no argument gives the value, of the kind, stated.
void leer(const ObjectRef& o, const Lecturas& lecturas) {
    // A mismatch does not stop the loop, so one run reports each wrong member, and the streamed
    // name tells which one it was.
    for (const auto& [miembro, esperado] : lecturas) EXPECT_EQ(getProperty(o, miembro), esperado) << miembro;
}

const Variant T(true), F(false);
Variant I(int16_t n) { return Variant(n); }
Variant L(int32_t n) { return Variant(n); }
Variant S(const wchar_t* s) { return Variant(s); }

// Whole lists are compared, so a member added, dropped, renamed or moved in a describe fails here.
// Keep each list in step with the order of the calls in that class's describe.
TEST(ToolkitPorNombre, MembersInSlotOrder) {
    using V = std::vector<Text>;
    EXPECT_EQ(clsColeccion::info().memberNames(),
              (V{L"Add", L"NewEnum", L"Remove", L"Item", L"strClave", L"lngIndice", L"lngCount", L"Clear"}));
    EXPECT_EQ(clsTextoIdioma::info().memberNames(), (V{L"Add", L"intCount", L"strTexto"}));
    EXPECT_EQ(clsColPropiedades::info().memberNames(),
              (V{L"colPropiedades", L"Propiedad", L"strPropiedad", L"lngPropiedad", L"intPropiedad", L"curPropiedad",
                 L"dblPropiedad", L"booExiste", L"booTieneValor"}));
    EXPECT_EQ(clsValNumero::info().memberNames(),
              (V{L"strEntero_con_miles",
                 L"intError",
                 L"booVal_Correcto",
                 L"booFmt_Correcto",
                 L"strValor",
                 L"booEs_Cero",
                 L"booEs_Decimal",
                 L"strSeparador_Decimal",
                 L"dblValor_Entero",
                 L"dblValor_Numerico",
                 L"dblValor_Decimal",
                 L"strValor_Entero",
                 L"strValor_Decimal",
                 L"intNum_Enteros",
                 L"intNum_Decimales",
                 L"strSigno",
                 L"booNegativo",
                 L"booPositivo",
                 L"intNum_Ceros_Izquierda",
                 L"booTiene_Signo",
                 L"strSeparadores_Decimales_Validos"}));
    EXPECT_EQ(clsValNIF::info().memberNames(),
              (V{L"booPFNormal",
                 L"booPFMenorDeEdad",
                 L"booPFResidenteEnExtranjero",
                 L"booPFExtranjeroConNie",
                 L"booPFExtranjeroConNieNoResidente",
                 L"booPFExtranjeroSinNie",
                 L"booPFProvisionalQzr",
                 L"booPJSociedadAnonima",
                 L"booPJSociedadLimitada",
                 L"booPJSociedadColectiva",
                 L"booPJSociedadComanditaria",
                 L"booPJComunidadDeBienes",
                 L"booPJSociedadCooperativa",
                 L"booPJAsociacion",
                 L"booPJComunidadDePropietarios",
                 L"booPJEntidadNoResidente",
                 L"booPJCorporacionLocal",
                 L"booPJOrganismoAutonomo",
                 L"booPJOrganoDeLaAdministracion",
                 L"booPJOrganismoEstatalLocal",
                 L"booPJProvisionalQzr",
                 L"booDesconocido",
                 L"intError",
                 L"strValor",
                 L"booVal_Correcto",
                 L"booAutoFormato",
                 L"booFmt_Correcto",
                 L"booPJ",
                 L"strLetra_Control",
                 L"strDigito_Control",
                 L"booPF",
                 L"strValorNIF",
                 L"strValorCIF"}));
    EXPECT_EQ(clsValFecha::info().memberNames(),
              (V{L"intDia",
                 L"strFechaS_ddmmaa",
                 L"strFechaS_ddmmaaaa",
                 L"strFechaS_aammdd",
                 L"strFechaS_aaaammdd",
                 L"strFecha_ddmmaa",
                 L"strFecha_ddmmaaaa",
                 L"strFecha",
                 L"strFechaS",
                 L"strFecha_aammdd",
                 L"strFecha_aaaammdd",
                 L"intNum_Digitos_Dia",
                 L"intNum_Digitos_Mes",
                 L"intNum_Digitos_Ano",
                 L"intMes",
                 L"intAno",
                 L"intAno_con_siglo",
                 L"strSeparadores_Validos",
                 L"Formato",
                 L"intAno_Menor_Valido",
                 L"intAno_Mayor_Valido",
                 L"strDia",
                 L"booFmt_Correcto",
                 L"booVal_Correcto",
                 L"booHay_Separador",
                 L"strMes",
                 L"strSeparador",
                 L"strAno",
                 L"strMes_mm",
                 L"strDia_dd",
                 L"strAno_aaaa",
                 L"strAno_aa",
                 L"strAno_con_Siglo",
                 L"strValor",
                 L"intError"}));
    EXPECT_EQ(clsValNumFijo::info().memberNames(),
              (V{L"intError", L"strValor", L"booValCorrecto", L"booAutoFormato", L"booFmtCorrecto", L"strLetraControl",
                 L"strTipo"}));
    // describe makes eight let and get calls for the four parts, yet each name appears once, at
    // the place of its first registration.
    EXPECT_EQ(clsValBanco::info().memberNames(),
              (V{L"strEntidad", L"strSucursal", L"strDC", L"strCuenta", L"booValidar"}));
    EXPECT_EQ(clsFicheroTemporal::info().memberNames(),
              (V{L"Borrar", L"booCreado", L"booReCrear", L"strCrear", L"strNF_Temporal", L"strPath"}));
    EXPECT_EQ(clsFicheroUnico::info().memberNames(),
              (V{L"strPrefijo", L"intLongitud", L"booAbierto", L"strFileExt", L"strPath", L"strFileName", L"strCodigo",
                 L"strCrear", L"booCerrar", L"booBorrar"}));
    EXPECT_EQ(iObserver::info().memberNames(), (V{L"obsUpdate"}));
    // This is the order of the method chain in iObservable::describe; reordering that chain
    // changes the slots.
    EXPECT_EQ(iObservable::info().memberNames(),
              (V{L"addObserver", L"deleteObserver", L"deleteObservers", L"countObserver", L"setChanged",
                 L"clearChanged", L"hasChanged", L"notifyObservers"}));
}

// Follows one collection through adding, removing, looking up, enumerating and clearing. The later
// positions depend on the earlier removal, so the order of the steps matters.
TEST(ToolkitPorNombre, Coleccion) {
    ObjectRef c = crear(L"clsColeccion");
    callMethod(c, L"Add", {S(L"a"), S(L"k1")});
    // The lower-case name reaches the same Add, since members are found without regard to case. No
    // key is given, so this item can be reached by position only.
    callMethod(c, L"add", {S(L"b")});
    callMethod(c, L"Add", {S(L"c"), S(L"k3")});
    // The key was added as k1, so this also shows that keys ignore case. The items behind it move
    // up: "b" becomes item 1 and "c" item 2, which the reads below rely on.
    callMethod(c, L"Remove", {S(L"K1")});
    leer(c, {{L"lngCount", L(2)}});
    EXPECT_EQ(getProperty(c, L"Item", {L(1)}), S(L"b"));
    EXPECT_EQ(getProperty(c, L"Item", {S(L"k3")}), S(L"c"));
    EXPECT_EQ(getProperty(c, L"strClave", {L(2)}), S(L"k3"));
    EXPECT_EQ(getProperty(c, L"lngIndice", {S(L"k3")}), L(2));
    Variant e = getProperty(c, L"NewEnum");
    // Next hands the item back through its by-reference argument and returns whether there was
    // one. The call needs a named Args, because the result is read from it afterwards.
    Args siguiente{Variant()};
    EXPECT_EQ(CallByName(e, L"Next", CallKind::Method, siguiente), T);
    EXPECT_EQ(siguiente[0], S(L"b"));  // written back
    callMethod(c, L"Clear");
    leer(c, {{L"lngCount", L(0)}});
}

TEST(ToolkitPorNombre, TextoIdiomaYColPropiedades) {
    ObjectRef t = crear(L"clsTextoIdioma");
    // The text is stored without its outer spaces, and the read below finds it with "e" although
    // it was added under "E".
    callMethod(t, L"Add", {S(L"E"), S(L" Kaixo ")});
    leer(t, {{L"intCount", I(1)}});
    EXPECT_EQ(getProperty(t, L"strTexto", {S(L"e")}), S(L"Kaixo"));

    ObjectRef p = crear(L"clsColPropiedades");
    auto col = Collection::create();
    col->add(S(L"12"), L"A");
    // B exists but holds an empty Variant. That separates the two questions asked below: booExiste
    // answers true for it and booTieneValor false.
    col->add(Variant(), L"B");
    setProperty(p, L"colPropiedades", col);
    EXPECT_EQ(getProperty(p, L"Propiedad", {S(L"A")}), S(L"12"));
    EXPECT_EQ(getProperty(p, L"strPropiedad", {S(L"A")}), S(L"12"));
    // The stored value is the text "12". Propiedad and strPropiedad return it as text, while the
    // other typed reads convert the same item to the kind each one states.
    EXPECT_EQ(getProperty(p, L"lngPropiedad", {S(L"A")}), L(12));
    EXPECT_EQ(getProperty(p, L"intPropiedad", {S(L"A")}), I(12));
    EXPECT_EQ(getProperty(p, L"curPropiedad", {S(L"A")}), Variant(Currency::fromWhole(12)));
    EXPECT_EQ(getProperty(p, L"dblPropiedad", {S(L"A")}), Variant(12.0));
    // The second argument receives the value found, so one call both tests for the key and fetches
    // its item.
    Args existe{S(L"A"), Variant()};
    EXPECT_EQ(CallByName(p, L"booExiste", CallKind::PropertyGet, existe), T);
    EXPECT_EQ(existe[1], S(L"12"));  // written back
    EXPECT_EQ(getProperty(p, L"booExiste", {S(L"B")}), T);
    Args tiene{S(L"B"), S(L"sin tocar")};
    EXPECT_EQ(CallByName(p, L"booTieneValor", CallKind::PropertyGet, tiene), F);
    // Reading a key that is not there raises an error.
    EXPECT_EQ(testing::errorOf([&] { getProperty(p, L"Propiedad", {S(L"falta")}); }), err::InvalidCall);
    // The property takes the platform's Collection. A clsColeccion is an object too, but of
    // another class, so the assignment is refused.
    EXPECT_EQ(testing::errorOf([&] { setProperty(p, L"colPropiedades", crear(L"clsColeccion")); }), err::TypeMismatch);
}

TEST(ToolkitPorNombre, ValNumero) {
    // Takes the place of the desktop for the whole test, so that the last line can check that no
    // message box was shown. It has to be declared before the object is used.
    testing::ScopedDesktop desk;
    ObjectRef v = crear(L"clsValNumero");
    // One value exercises the sign, leading zeros, separator and decimals together. The two
    // leading zeros are counted apart and left out of the integer part, so intNum_Enteros is 2.
    // The integer part carries no sign (12), the numeric value does (-12.5), and the decimals are
    // read as a whole number, 50 and not 0.5.
    letProperty(v, L"strValor", S(L"-0012,50"));
    leer(v,
         {{L"intError", I(0)},
          {L"booVal_Correcto", T},
          {L"booFmt_Correcto", T},
          {L"strValor", S(L"-0012,50")},
          {L"booEs_Cero", F},
          {L"booEs_Decimal", T},
          {L"strSeparador_Decimal", S(L",")},
          {L"dblValor_Entero", Variant(12.0)},
          {L"dblValor_Numerico", Variant(-12.5)},
          {L"dblValor_Decimal", Variant(50.0)},
          {L"strValor_Entero", S(L"12")},
          {L"strValor_Decimal", S(L"50")},
          {L"intNum_Enteros", I(2)},
          {L"intNum_Decimales", I(2)},
          {L"strSigno", S(L"-")},
          {L"booNegativo", T},
          {L"booPositivo", F},
          {L"intNum_Ceros_Izquierda", I(2)},
          {L"booTiene_Signo", T},
          {L"strSeparadores_Decimales_Validos", S(L".,")}});
    // Twelve has too few digits to group, so it comes back unchanged when no separator is passed.
    EXPECT_EQ(callMethod(v, L"strEntero_con_miles"), S(L"12"));
    letProperty(v, L"strValor", S(L"1234,5"));
    // The separator passed goes between the thousands, and the decimals are left out: 1234,5 gives
    // "1 234".
    EXPECT_EQ(callMethod(v, L"strEntero_con_miles", {S(L" ")}), S(L"1 234"));
    // Changing the accepted separators affects the value already held. With only the point
    // allowed, the comma in 1234,5 is no longer valid, and the error shows without assigning
    // strValor again.
    letProperty(v, L"strSeparadores_Decimales_Validos", S(L"."));
    leer(v, {{L"intError", I(2)}, {L"booFmt_Correcto", F}, {L"strSeparadores_Decimales_Validos", S(L".")}});
    EXPECT_TRUE(desk->boxes().empty());
}

TEST(ToolkitPorNombre, ValNif) {
    ObjectRef v = crear(L"clsValNIF");
    // Set before the value, so that " b1234567d " is trimmed and put in capitals on its way in.
    letProperty(v, L"booAutoFormato", T);
    // The leading B makes it a limited company, so that is the one kind flag expected true. For
    // 1234567 the CIF rule adds 2+4+6 to the digit sums of the doubled 1, 3, 5 and 7 (2, 6, 1 and
    // 5). That makes 26, so the control digit is 4 and its letter is D, the fourth.
    letProperty(v, L"strValorCIF", S(L" b1234567d "));
    leer(v,
         {{L"booPFNormal", F},
          {L"booPFMenorDeEdad", F},
          {L"booPFResidenteEnExtranjero", F},
          {L"booPFExtranjeroConNie", F},
          {L"booPFExtranjeroConNieNoResidente", F},
          {L"booPFExtranjeroSinNie", F},
          {L"booPFProvisionalQzr", F},
          {L"booPJSociedadAnonima", F},
          {L"booPJSociedadLimitada", T},
          {L"booPJSociedadColectiva", F},
          {L"booPJSociedadComanditaria", F},
          {L"booPJComunidadDeBienes", F},
          {L"booPJSociedadCooperativa", F},
          {L"booPJAsociacion", F},
          {L"booPJComunidadDePropietarios", F},
          {L"booPJEntidadNoResidente", F},
          {L"booPJCorporacionLocal", F},
          {L"booPJOrganismoAutonomo", F},
          {L"booPJOrganoDeLaAdministracion", F},
          {L"booPJOrganismoEstatalLocal", F},
          {L"booPJProvisionalQzr", F},
          {L"booDesconocido", F},
          {L"intError", I(0)},
          {L"strValor", S(L"B1234567D")},
          {L"booVal_Correcto", T},
          {L"booAutoFormato", T},
          {L"booFmt_Correcto", T},
          {L"booPJ", T},
          {L"strLetra_Control", S(L"D")},
          {L"strDigito_Control", S(L"4")},
          {L"booPF", F}});
    // The same number that was valid through strValorCIF is refused here, because this property
    // takes personal numbers only. strValor, used next, takes both kinds.
    letProperty(v, L"strValorNIF", S(L"B1234567D"));
    leer(v, {{L"intError", I(4)}, {L"booFmt_Correcto", F}});
    // An X counts as 0 in the NIE rule, and 1234567 leaves 19 when divided by 23, which stands for
    // the letter L.
    letProperty(v, L"strValor", S(L"x1234567l"));
    leer(v, {{L"booPFExtranjeroConNie", T}, {L"booVal_Correcto", T}, {L"booPF", T}});
    // With this flag set, a value that fits no known form is accepted and kept as it is.
    letProperty(v, L"booDesconocido", T);
    letProperty(v, L"strValor", S(L"???"));
    leer(v, {{L"booDesconocido", T}, {L"booVal_Correcto", T}, {L"strValor", S(L"???")}});
}

TEST(ToolkitPorNombre, ValFecha) {
    ObjectRef v = crear(L"clsValFecha");
    // Day and month have one digit and the year two, which shows parts kept as typed (strDia "9",
    // strAno "24") beside the padded and completed ones (strDia_dd "09", strAno_aaaa "2024"). The
    // forms with an S in the name put in the separator found in the value, here a point. strFecha
    // and strFechaS follow Formato, so they equal the ddmmaaaa forms.
    letProperty(v, L"strValor", S(L"9.3.24"));
    leer(v,
         {{L"intDia", I(9)},
          {L"strFechaS_ddmmaa", S(L"09.03.24")},
          {L"strFechaS_ddmmaaaa", S(L"09.03.2024")},
          {L"strFechaS_aammdd", S(L"24.03.09")},
          {L"strFechaS_aaaammdd", S(L"2024.03.09")},
          {L"strFecha_ddmmaa", S(L"090324")},
          {L"strFecha_ddmmaaaa", S(L"09032024")},
          {L"strFecha", S(L"09032024")},
          {L"strFechaS", S(L"09.03.2024")},
          {L"strFecha_aammdd", S(L"240309")},
          {L"strFecha_aaaammdd", S(L"20240309")},
          {L"intNum_Digitos_Dia", I(1)},
          {L"intNum_Digitos_Mes", I(1)},
          {L"intNum_Digitos_Ano", I(2)},
          {L"intMes", I(3)},
          {L"intAno", I(24)},
          {L"intAno_con_siglo", I(2024)},
          {L"strSeparadores_Validos", S(L"/-.")},
          {L"Formato", L(tipffDDMMAAAA)},
          {L"intAno_Menor_Valido", I(1500)},
          {L"intAno_Mayor_Valido", I(2500)},
          {L"strDia", S(L"9")},
          {L"booFmt_Correcto", T},
          {L"booVal_Correcto", T},
          {L"booHay_Separador", T},
          {L"strMes", S(L"3")},
          {L"strSeparador", S(L".")},
          {L"strAno", S(L"24")},
          {L"strMes_mm", S(L"03")},
          {L"strDia_dd", S(L"09")},
          {L"strAno_aaaa", S(L"2024")},
          {L"strAno_aa", S(L"24")},
          {L"strAno_con_Siglo", S(L"2024")},
          {L"strValor", S(L"9.3.24")},
          {L"intError", I(0)}});
    // A separator passed as argument replaces the one in the value for this read.
    EXPECT_EQ(getProperty(v, L"strFechaS_ddmmaa", {S(L"/")}), S(L"09/03/24"));
    // The limits apply to the date already held: 2024 now lies below 2100, so the error changes
    // without a new strValor.
    letProperty(v, L"intAno_Menor_Valido", I(2100));
    leer(v, {{L"intAno_Menor_Valido", I(2100)}, {L"intError", I(13)}});
    // Passed as a 32-bit number but read back below as a 16-bit one, because the call by name
    // converts it to the property's type.
    letProperty(v, L"intAno_Mayor_Valido", L(2200));
    letProperty(v, L"strSeparadores_Validos", S(L"/"));
    // After these changes the same text "9.3.24" reports error 3 in place of 13.
    letProperty(v, L"Formato", L(tipffAAAAMMDD));
    leer(v,
         {{L"intAno_Mayor_Valido", I(2200)},
          {L"strSeparadores_Validos", S(L"/")},
          {L"Formato", L(tipffAAAAMMDD)},
          {L"intError", I(3)}});
}

TEST(ToolkitPorNombre, ValNumFijoYBanco) {
    ObjectRef f = crear(L"clsValNumFijo");
    letProperty(f, L"booAutoFormato", T);
    // The value comes out in capitals with its number filled to seven digits: a123n becomes
    // A0000123N. The first letter is the type and the last the control letter.
    letProperty(f, L"strValor", S(L"a123n"));
    leer(f,
         {{L"intError", I(0)},
          {L"strValor", S(L"A0000123N")},
          {L"booValCorrecto", T},
          {L"booAutoFormato", T},
          {L"booFmtCorrecto", T},
          {L"strLetraControl", S(L"N")},
          {L"strTipo", S(L"A")}});

    ObjectRef b = crear(L"clsValBanco");
    letProperty(b, L"strEntidad", S(L"1234"));
    // A number instead of a text, to cover the conversion made when the part is stored.
    letProperty(b, L"strSucursal", L(5678));
    // Stored as "06". The padding matters, since booValidar compares this text with two computed
    // digits.
    letProperty(b, L"strDC", S(L"6"));
    letProperty(b, L"strCuenta", S(L"1234567890"));
    leer(b,
         {{L"strEntidad", S(L"1234")},
          {L"strSucursal", S(L"5678")},
          {L"strDC", S(L"06")},
          {L"strCuenta", S(L"1234567890")},
          {L"booValidar", T}});
    // The same member answers both as a property read, in the list above, and as a method call.
    EXPECT_EQ(callMethod(b, L"booValidar"), T);
}

// A host class that implements the observer's interface, and is called by name like any
// object the host hands in.
class ObservadorAnfitrion : public Dispatchable<ObservadorAnfitrion>, public InterfazObserver {
public:
    static constexpr const wchar_t* kClassName = L"ObservadorAnfitrion";
    static void describe(Members<ObservadorAnfitrion>& m) { m.method(L"obsUpdate", &ObservadorAnfitrion::obsUpdate); }
    // Overwrites the by-reference argument, so a caller can tell that this body ran and not the
    // empty one of iObserver.
    void obsUpdate(Variant& p_varDatos) override { p_varDatos = Variant(L"visto"); }
};

TEST(ToolkitPorNombre, Observers) {
    ObjectRef obs = crear(L"iObserver");
    Args datos{S(L"x")};
    CallByName(obs, L"obsUpdate", CallKind::Method, datos);
    EXPECT_EQ(datos[0], S(L"x"));
    // Called without data: the default given in iObserver::describe fills the argument.
    callMethod(obs, L"obsUpdate");

    ObjectRef o = crear(L"iObservable");
    auto anfitrion = std::make_shared<ObservadorAnfitrion>();
    callMethod(o, L"addObserver", {Variant(anfitrion), S(L"k")});
    callMethod(o, L"addObserver", {Variant(obs), S(L"j")});
    callMethod(o, L"deleteObserver", {Variant(obs), S(L"j")});
    EXPECT_EQ(testing::errorOf([&] {
                  // clsValBanco does not implement InterfazObserver. The body of addObserver is
                  // empty, so the refusal comes from converting the argument, before the method is
                  // entered.
                  callMethod(o, L"addObserver", {Variant(crear(L"clsValBanco")), S(L"k")});
              }),
              err::TypeMismatch);
    callMethod(o, L"deleteObservers");
    callMethod(o, L"setChanged");
    callMethod(o, L"clearChanged");
    callMethod(o, L"notifyObservers");
    // iObservable keeps no state: the count is a constant 0 and the changed flag a constant false,
    // whatever was called before.
    EXPECT_EQ(callMethod(o, L"countObserver"), I(0));
    EXPECT_EQ(callMethod(o, L"hasChanged"), F);

    // Code written against the interfaces reaches the host's implementation.
    Variant v;
    // Gets the interface back from a Variant that holds the object. The pointer is asserted before
    // use, as a null one would end the run at the call below.
    std::shared_ptr<InterfazObserver> comoInterfaz = objectAs<InterfazObserver>(Variant(anfitrion));
    ASSERT_TRUE(comoInterfaz);
    comoInterfaz->obsUpdate(v);
    EXPECT_EQ(v, S(L"visto"));
}

}  // namespace
}  // namespace qm::toolkit
