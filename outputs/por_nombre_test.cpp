// The library's public classes created by name, their members in slot order, and the windows'
// public members, each answering by name as the typed call does.
#include <gtest/gtest.h>

#include <vector>

#include "common/testing.h"
#include "outputs/arbol_errores.h"
#include "outputs/f_arbol_errores.h"
#include "outputs/f_impresora.h"
#include "outputs/f_mostrar.h"
#include "outputs/f_orden.h"
#include "outputs/ges_msg.h"
#include "outputs/grupo_errores.h"
#include "platform/automation/convert.h"
#include "platform/automation/registry.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/scripted_user.h"
#include "toolkit/val_fecha.h"

namespace qm::outputs {
namespace {

using V = std::vector<Text>;

// Creates a class by its library-qualified name and checks that the object reports the same class
// name. A failure is recorded without ending the test and an empty reference comes back, so
// callers that go on to use the object assert it first.
ObjectRef crear(const wchar_t* clase) {
    ObjectRef o = CreateObject(Text(L"QM47_Outputs.") + clase);
    EXPECT_TRUE(o) << clase;
    if (o) { EXPECT_EQ(o->typeName(), clase); }
    return o;
}

// The members a window class adds after those of every form.
V propios(const ClassInfo& info) {
    // A window's list begins with the members of ui::Form, so skipping as many names as the form
    // has leaves the window's own. This holds as long as a window class describes the form's
    // members before its own.
    V todos = info.memberNames(), deForm = ui::Form::info().memberNames();
    return V(todos.begin() + static_cast<std::ptrdiff_t>(deForm.size()), todos.end());
}

TEST(OutputsPorNombre, MembersInSlotOrder) {
    // Whole vectors are compared, so the order is checked as well as the names: adding, removing
    // or moving a member in a class's description fails here until the list is changed too.
    EXPECT_EQ(clsGesMSG::info().memberNames(),
              (V{L"strIdioma", L"colMensajes", L"strCampoCodigo", L"strCampoCas", L"strCampoEus", L"strTabla",
                 L"booCargar", L"strMensaje", L"CargarMensajes"}));
    EXPECT_EQ(clsGrupoErrores::info().memberNames(),
              (V{L"strClave", L"strClavePadre", L"strDescripcion", L"booDesplegado", L"strTipoGrupo", L"colHijos",
                 L"colErrores", L"intImagen", L"AgregarError", L"lngNumeroErrores", L"EliminarHijo"}));
    EXPECT_EQ(clsArbolErrores::info().memberNames(),
              (V{L"lngNumErrores", L"lngNumeroMaximoErrores", L"colErrores", L"booDemasiadosErrores", L"Inicializar",
                 L"AgregarGrupo", L"AgregarColeccionErrores", L"booAgregarError", L"MostrarVentana",
                 L"EliminarNodosVacios"}));
    // For the windows the inherited members are cut off first, so a change in the form's own list
    // does not disturb these expectations.
    EXPECT_EQ(propios(F_IMPRESORA::info()),
              (V{L"booAceptarPulsado", L"strIdioma", L"booImpresion", L"colMensajes", L"strValorParametro"}));
    EXPECT_EQ(propios(F_ORDEN::info()), (V{L"booDatosModificados", L"objGesPresentacion"}));
    EXPECT_EQ(propios(F_MOSTRAR::info()),
              (V{L"strTitulo", L"colMensajes", L"strFichero", L"EstiloLista", L"EstiloTexto", L"Clear", L"AddMensaje",
                 L"CargarFichero"}));
    EXPECT_EQ(propios(F_ARBOL_ERRORES::info()), (V{L"objGestorMensajes", L"colErrores", L"lngTamaLetraListado"}));
}

TEST(OutputsPorNombre, TheErrorTreeDrivenByName) {
    testing::ScopedDesktop desk;
    ObjectRef arbol = crear(L"clsArbolErrores");
    ASSERT_TRUE(arbol);
    // A new tree starts with this maximum, before any property is set.
    EXPECT_EQ(getProperty(arbol, L"lngNumeroMaximoErrores"), Variant(int32_t{500}));
    // The group is stored under the key "d" and addressed as "D" from here on, so keys must match
    // without regard to case.
    callMethod(arbol, L"AgregarGrupo",
               {Variant(L"Datos"), Variant(L"d"), Variant(L""), Variant(true), Variant(L"error")});
    EXPECT_EQ(callMethod(arbol, L"booAgregarError", {Variant(L"D"), Variant(L"Falta"), Variant(L"NIF"), Variant(L"")}),
              Variant(true));
    // The list holds one error, itself a collection that is still empty; the call is expected to
    // fill it up to three elements.
    Variant lista = Variant(Collection::create());
    asCollection(lista)->add(Variant(Collection::create()));
    // The arguments sit in a named Args so that CallByName can be given them by reference; what
    // the method does to the inner collection is then read through `lista`.
    Args args{Variant(L"D"), lista};
    CallByName(arbol, L"AgregarColeccionErrores", CallKind::Method, args);
    EXPECT_EQ(asCollection(asCollection(lista)->at(1))->Count(), 3);  // written back, lengthened
    // One error came from booAgregarError and one from the collection.
    EXPECT_EQ(getProperty(arbol, L"lngNumErrores"), Variant(int32_t{2}));

    ObjectRef grupos = getProperty(arbol, L"colErrores").object();
    // The collection of groups is itself an object whose Item is called by name, here with the
    // group's key.
    ObjectRef grupo = callMethod(grupos, L"Item", {Variant(L"D")}).object();
    EXPECT_EQ(grupo->typeName(), L"clsGrupoErrores");
    EXPECT_EQ(getProperty(grupo, L"intImagen"), Variant(int16_t{1}));
    // A property can take an argument by name too; this one is given the collection of groups, and
    // finds both errors in the group.
    EXPECT_EQ(getProperty(grupo, L"lngNumeroErrores", {Variant(grupos)}), Variant(int32_t{2}));
    // A method without a result answers a by-name call with an Empty Variant.
    EXPECT_TRUE(callMethod(arbol, L"EliminarNodosVacios").isEmpty());
    // MostrarVentana's second argument is optional.
    desk->user().script(L"F_ARBOL_ERRORES").close();
    callMethod(arbol, L"MostrarVentana", {Variant(crear(L"clsGesMSG"))});
    EXPECT_EQ(desk->user().windows().size(), 1u);
    EXPECT_EQ(crear(L"clsGrupoErrores")->typeName(), L"clsGrupoErrores");
    // Unloads the windows while the scoped desktop still exists, since `desk` is destroyed after
    // this line.
    ui::unloadAllForms();
}

TEST(OutputsPorNombre, TheCaptionTableAndTheDateValidator) {
    testing::ScopedDesktop desk;
    ObjectRef tabla = crear(L"clsGesMSG");
    ASSERT_TRUE(tabla);
    letProperty(tabla, L"strIdioma", Variant(L"E"));
    // No captions were loaded, so the look-up fails: the result is an empty text, and the box
    // names both the code and the language set above.
    EXPECT_EQ(callMethod(tabla, L"strMensaje", {Variant(L"M_SALIR")}), Variant(L""));
    EXPECT_EQ(desk->lastBox().prompt, L"No se pudo encontrar el mensaje 'M_SALIR' en el idioma 'E'.");

    ObjectRef fecha = crear(L"clsValFecha");
    ASSERT_TRUE(fecha);
    // 2024 is a leap year, so 29 February is accepted; the same day of 2023 is refused and leaves
    // an error number behind.
    letProperty(fecha, L"strValor", Variant(L"29/02/2024"));
    EXPECT_EQ(getProperty(fecha, L"booVal_Correcto"), Variant(true));
    letProperty(fecha, L"strValor", Variant(L"29/02/2023"));
    EXPECT_EQ(getProperty(fecha, L"booVal_Correcto"), Variant(false));
    EXPECT_EQ(getProperty(fecha, L"intError"), Variant(int16_t{16}));
    // The validator belongs to the toolkit's namespace although it is created under this library's
    // name, so its description is read from there.
    EXPECT_EQ(toolkit::clsValFecha::info().memberNames().front(), L"intDia");
}

}  // namespace
}  // namespace qm::outputs
