// The personal settings of a presentation: its ordering and filter choices kept in the INI file
// from one manager to the next.
#include <gtest/gtest.h>

#include "common/testing.h"
#include "outputs/combo_consulta.h"
#include "outputs/ges_presentacion.h"
#include "outputs/presentacion_prueba.h"
#include "platform/system/files.h"
#include "platform/system/ini.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"

namespace qm::outputs {
namespace {

using prueba::Bases;

// The section that holds the counts and the ordering for a presentation whose strNombre is PRUEBA.
const Text kGeneral = L"Gestion de Presentaciones - PRUEBA";

// The keys in collection order, which for colOrden are the names of the ordering fields.
std::vector<Text> claves(const CollectionRef& c) {
    std::vector<Text> v;
    for (int32_t i = 1; i <= c->Count(); ++i) v.push_back(c->keyAt(i));
    return v;
}

class Personal : public ::testing::Test {
protected:
    // Each call makes a new manager that reads the INI file as it stands then, so calling it again
    // plays the next run of the host.
    GestorRef cargado() {
        GestorRef g = prueba::nuevoGestor(bases);
        EXPECT_TRUE(g->booCargarConfiguracion(bases.definiciones));
        return g;
    }
    // The default "<falta>" tells a key that is absent from one written with an empty value.
    Text leer(const Text& seccion, const Text& clave) {
        Text v;
        sys::iniReadString(bases.ini, seccion, clave, L"<falta>", 256, v);
        return v;
    }
    void escribir(const Text& seccion, const Text& clave, const Text& valor) {
        sys::iniWriteString(bases.ini, seccion, clave, valor);
    }
    CampoRef campo(const GestorRef& g, const Text& nombre) { return campoDe(g->colCampos->at(nombre)); }

    // Declared before bases, so it is built first and destroyed last: boxes raised while the
    // databases are set up or dropped still reach it.
    testing::ScopedDesktop desk;
    Bases bases;
};

TEST_F(Personal, CloseWritesEveryFieldWithItsSelectionAndTheOrdering) {
    GestorRef g = cargado();
    campo(g, L"MUNICIPIO")->strValorSeleccion = L"020";
    campo(g, L"EJERCICIO")->strValorSeleccion = L" 2024 ";
    // The initial ordering is NIF, EJERCICIO. Taking out the first and adding CUOTA gives
    // EJERCICIO, CUOTA, so both a removal and an addition must reach the file.
    g->colOrden->Remove(Variant(int32_t{1}));
    g->colOrden->add(Variant(campo(g, L"CUOTA")), L"CUOTA");
    // Dropping the only reference closes the manager, and closing is what saves; the test makes no
    // call to save.
    g.reset();

    EXPECT_EQ(leer(kGeneral, L"Numero Campos"), L"8");
    EXPECT_EQ(leer(kGeneral, L"Numero Campos Ordenacion"), L"2");
    EXPECT_EQ(leer(kGeneral, L"Campo Ordenacion 1"), L"EJERCICIO");
    EXPECT_EQ(leer(kGeneral, L"Campo Ordenacion 2"), L"CUOTA");
    EXPECT_EQ(leer(L"PRUEBA - Campo 1", L"Nombre"), L"EJERCICIO");
    EXPECT_EQ(leer(L"PRUEBA - Campo 1", L"Valor Seleccion"), L" 2024 ");
    EXPECT_EQ(leer(L"PRUEBA - Campo 4", L"Nombre"), L"MUNICIPIO");
    EXPECT_EQ(leer(L"PRUEBA - Campo 4", L"Valor Seleccion"), L"020");
    EXPECT_EQ(leer(L"PRUEBA - Campo 8", L"Valor Seleccion"), L"");  // written without a selection

    // The next manager finds them again, before its filters load their values.
    GestorRef otro = cargado();
    EXPECT_EQ(claves(otro->colOrden), (std::vector<Text>{L"EJERCICIO", L"CUOTA"}));
    EXPECT_EQ(campo(otro, L"EJERCICIO")->strValorSeleccion, L"2024");  // read trimmed
    EXPECT_EQ(campo(otro, L"MUNICIPIO")->strValorSeleccion, L"020");
    auto form = ui::createForm<ui::Form>([] {
        ui::FormDecl d(L"F_FILTRO");
        d.add(ui::ControlType::ComboBox, L"cbo").styled(ui::combo::DropDownList);
        return d;
    }());
    ObjectRef cbo = form->control(L"cbo");
    // The restored code 020 must be in place before the list is filled, because CargarComboBox
    // selects the entry by comparing codes and then shows its description.
    comboDe(otro->colCombos->at(1))->CargarComboBox(cbo);
    EXPECT_EQ(form->controlAs<ui::ComboBox>(L"cbo")->text(), L"Donostia");
    form->Unload();

    // Saving after an ordering field was removed: the count goes down, the old entry stays unread.
    otro->colOrden->Remove(Variant(L"CUOTA"));
    otro.reset();
    EXPECT_EQ(leer(kGeneral, L"Numero Campos Ordenacion"), L"1");
    EXPECT_EQ(leer(kGeneral, L"Campo Ordenacion 2"), L"CUOTA");
    // The saved count bounds the reading: with 1 saved, the loop stops before the leftover "Campo
    // Ordenacion 2".
    EXPECT_EQ(claves(cargado()->colOrden), (std::vector<Text>{L"EJERCICIO"}));
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(Personal, FieldsAreFoundByTheirSavedNameNotTheirPosition) {
    // The count is the number the text begins with, so "2 campos" reads as 2 and both sections
    // below are restored.
    escribir(kGeneral, L"Numero Campos", L"2 campos");
    // Section 1 holds EJERCICIO when the manager saves, yet here it names another field, in lower
    // case. The value must go to NOMBRE, since the lookup is by name and ignores case.
    escribir(L"PRUEBA - Campo 1", L"Nombre", L"nombre");
    escribir(L"PRUEBA - Campo 1", L"Valor Seleccion", L"ZUBIRI");
    // The blanks are trimmed on reading; the name would otherwise match no key of colCampos.
    escribir(L"PRUEBA - Campo 2", L"Nombre", L" ESTADO ");
    escribir(L"PRUEBA - Campo 2", L"Valor Seleccion", L"2");
    GestorRef g = cargado();
    EXPECT_EQ(campo(g, L"NOMBRE")->strValorSeleccion, L"ZUBIRI");
    EXPECT_EQ(campo(g, L"ESTADO")->strValorSeleccion, L"2");
    EXPECT_EQ(claves(g->colOrden), (std::vector<Text>{L"NIF", L"EJERCICIO"}));  // no ordering saved
    EXPECT_TRUE(desk->boxes().empty());
}

TEST_F(Personal, AnOrderingSavedEmptyGivesTheInitialOrdering) {
    // A count of 0 skips the whole ordering block, so colOrden is not cleared and the name under
    // entry 1 is not read.
    escribir(kGeneral, L"Numero Campos Ordenacion", L"0");
    escribir(kGeneral, L"Campo Ordenacion 1", L"NOMBRE");
    EXPECT_EQ(claves(cargado()->colOrden), (std::vector<Text>{L"NIF", L"EJERCICIO"}));
}

TEST_F(Personal, ANameNoFieldBearsEndsTheRestoreWithOneBoxKeepingWhatCameBefore) {
    // The restore clears the ordering, adds NOMBRE and fails at BORRADO. CUOTA is then not
    // reached, nor are the field sections, which are read after the ordering, so the selection of
    // NIF stays empty.
    escribir(kGeneral, L"Numero Campos Ordenacion", L"3");
    escribir(kGeneral, L"Campo Ordenacion 1", L"NOMBRE");
    escribir(kGeneral, L"Campo Ordenacion 2", L"BORRADO");
    escribir(kGeneral, L"Campo Ordenacion 3", L"CUOTA");
    escribir(kGeneral, L"Numero Campos", L"1");
    escribir(L"PRUEBA - Campo 1", L"Nombre", L"NIF");
    escribir(L"PRUEBA - Campo 1", L"Valor Seleccion", L"11111111H");
    GestorRef g = prueba::nuevoGestor(bases);
    // The load still succeeds: a failed restore shows its box but does not make the configuration
    // fail.
    EXPECT_TRUE(g->booCargarConfiguracion(bases.definiciones));
    EXPECT_EQ(desk->boxTitles(), (std::vector<Text>{L"Cargar Configuracion Personal"}));
    EXPECT_EQ(desk->lastBox().prompt, errorDescription(err::InvalidCall));
    EXPECT_EQ(claves(g->colOrden), (std::vector<Text>{L"NOMBRE"}));
    EXPECT_EQ(campo(g, L"NIF")->strValorSeleccion, L"");

    // A name saved twice in the ordering ends it the same way.
    desk->clear();
    escribir(kGeneral, L"Campo Ordenacion 2", L"nombre");
    // The second restore clears the ordering first, so NOMBRE from the first one is no duplicate.
    // Entry 2, "nombre", then resolves to the same field, whose key is already taken.
    g->CargarConfiguracionPersonal();
    EXPECT_EQ(desk->boxTexts(), (std::vector<Text>{errorDescription(err::DuplicateKey)}));
    EXPECT_EQ(claves(g->colOrden), (std::vector<Text>{L"NOMBRE"}));
}

TEST_F(Personal, AWriteThePlatformRefusesIsNotReported) {
    GestorRef g = cargado();
    // The folder does not exist, so the file cannot be created. Both the direct call and the
    // closing of the manager try to write there, and neither may show a box.
    g->strFicConfiguracion = bases.dir.file(L"no_existe/personal.ini");
    g->GuardarConfiguracionPersonal();
    g.reset();
    EXPECT_FALSE(sys::fileExists(bases.dir.file(L"no_existe/personal.ini")));
    EXPECT_TRUE(desk->boxes().empty());
}

}  // namespace
}  // namespace qm::outputs
