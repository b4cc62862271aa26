// Entity definitions loaded by the entity manager through this storage object, from a real
// OBJETOS table. The manager is created by name from its own library.
#include <gtest/gtest.h>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "platform/automation/registry.h"
#include "platform/dao/dao.h"
#include "platform/system/codepage.h"
#include "storage/interfaz_almac_dao36.h"

namespace qm::storage {
namespace {

// Checks the whole path from a database file to entity properties: a scratch database is built
// from a SQL script, opened through the storage object, and handed to a manager that is created
// and called only by name. The load is judged by its result, the number of recordsets it opened
// and the absence of boxes; the properties are then read back one by one.
TEST(StorageEntities, DefinitionsLoadFromARealObjetosTable) {
    qm::testing::ScratchDir dir;
    qm::testing::ScopedDesktop desk;
    Text path = dir.file(L"objetos.db");
    dao::createDatabaseFromSqlFile(codepage::fromUtf8(QM47_TESTDATA_DIR "/objetos.sql"), path);
    auto almacen = std::make_shared<clsInterfazAlmacDAO36>();
    ASSERT_TRUE(almacen->booConectar(path, false, true));

    ObjectRef gestor = CreateObject(L"QM47_Entities.clsgestorObjetos");
    ASSERT_TRUE(gestor);
    // The load is measured as a difference, so recordsets opened before this point do not count.
    auto before = dao::counters();
    EXPECT_EQ(callMethod(gestor, L"booCargarGestorObjetos", {Variant(ObjectRef(almacen))}), Variant(true));
    EXPECT_EQ(dao::counters().recordsets - before.recordsets, 2u);  // entity names, then properties
    // Storage failures are reported in boxes, so an empty list shows that no step failed on the
    // way.
    EXPECT_TRUE(desk->boxes().empty());

    CollectionRef objetos = asCollection(getProperty(gestor, L"Objetos"));
    ASSERT_EQ(objetos->Count(), 2);
    EXPECT_EQ(objetos->keyAt(1), L"DECLARANTE");
    EXPECT_EQ(objetos->keyAt(2), L"PERCEPTOR");

    auto get = [&](const wchar_t* member, const wchar_t* objeto, const wchar_t* propiedad) {
        return getProperty(gestor, member, {Variant(objeto), Variant(propiedad)});
    };
    EXPECT_EQ(CStr(get(L"strTipoMemoria", L"PERCEPTOR", L"IMPORTE")), L"CUR");  // trimmed by the read
    EXPECT_EQ(CLng(get(L"lngPartida", L"PERCEPTOR", L"IMPORTE")), 12);
    EXPECT_EQ(CLng(get(L"lngNumero", L"PERCEPTOR", L"NIF")), 9);
    // Lower-case names must find the entity and property that were loaded in upper case.
    EXPECT_EQ(CStr(get(L"strTag", L"perceptor", L"nif")), L"T1");
    EXPECT_EQ(CStr(get(L"strTipoExterno", L"DECLARANTE", L"NOMBRE")), L"");  // null read as ""
    EXPECT_EQ(
        CStr(getProperty(gestor, L"strDescripcion", {Variant(L"DECLARANTE"), Variant(L"EJERCICIO"), Variant(L"C")})),
        L"Ejercicio");
    EXPECT_EQ(
        CStr(getProperty(gestor, L"strDescripcion", {Variant(L"DECLARANTE"), Variant(L"EJERCICIO"), Variant(L"E")})),
        L"Ekitaldia");
}

}  // namespace
}  // namespace qm::storage
