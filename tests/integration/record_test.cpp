// An entity's record-file texts laid into a record of a layout and taken apart again: the
// entity manager's booObtenerMAC_FIC feeds the record-file processor's strMAC_FTO, each created by
// name on the sample database, as a host files a declaration.
#include <gtest/gtest.h>

#include "common/collection.h"
#include "common/testing.h"
#include "platform/automation/registry.h"
#include "platform/dao/dao.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"

namespace qm {
namespace {

// The rvalue reference lets callers pass a braced list, but such a list is gone when the call
// ends, so anything a member writes back into its arguments is lost. Calls that need an argument
// back keep a named Args and use CallByName directly.
Variant call(const ObjectRef& o, const Text& name, Args&& args) { return CallByName(o, name, CallKind::Method, args); }

TEST(RecordFromEntity, MacFicTextsBecomeTheExpectedRecordAndComeBack) {
    testing::ScopedDesktop desk;
    testing::ScratchDir scratch;
    Text baseDatos = scratch.file(L"muestra.mdb");
    dao::createDatabaseFromSqlFile(L"" QM47_SOURCE_DIR L"/examples/data/muestra.sql", baseDatos);
    ObjectRef almacen = CreateObject(L"QM47_Storage.clsInterfazAlmacDAO36");
    ObjectRef gestor = CreateObject(L"QM47_Entities.clsgestorObjetos");
    ObjectRef procesador = CreateObject(L"QM47_Layouts.clsProcesadorFicheros");
    // The entity manager reads its definitions through the storage object, so the connection has
    // to be open before booCargarGestorObjetos runs.
    ASSERT_EQ(call(almacen, L"booConectar", {Variant(baseDatos), Variant(false), Variant(true)}), Variant(true));
    ASSERT_EQ(call(gestor, L"booCargarGestorObjetos", {Variant(almacen)}), Variant(true));
    // Closing here shows that creating, filling and exporting an instance below need nothing but
    // the definitions already loaded.
    call(almacen, L"CerrarBD", {});

    // The layout: counters are the entity's CONTADOR values; the record is 64 characters.
    Text formatos = scratch.file(L"formatos.txt");
    // Field widths add up as 3+4+9+3+8+12+10+1+2+12 = 64. The second column is the counter that
    // ties a field to the entity's text: counter 9 takes the entry K_9. The first row has no
    // counter and supplies the constant DCL.
    sys::writeTextFile(formatos,
                       {
                           L"DCL|-|TIPO|TXT|3|DCL|S|Tipo de registro|S|||",
                           L"DCL|1|EJERCICIO|NUM|4||N|Ejercicio|S|DECLARACION|EJERCICIO|",
                           L"DCL|2|NIF|TXT|9||N|NIF del declarante|S|DECLARACION|NIF|",
                           L"DCL|3|MODELO|TXT|3||N|Modelo|N|DECLARACION|MODELO|",
                           L"DCL|5|FECHA|NUM|8||N|Fecha de presentación|N|DECLARACION|FECHA_PRESENTACION|",
                           L"DCL|6|RENDIMIENTOS|CENT|12||N|Rendimientos|N|DECLARACION|RENDIMIENTOS_TRABAJO|",
                           L"DCL|9|CUOTA|CENT+-|10||N|Cuota diferencial|N|DECLARACION|CUOTA_DIFERENCIAL|",
                           L"DCL|11|CONJUNTA|TXT|1||N|Tributación conjunta|N|DECLARACION|TRIBUTACION_CONJUNTA|",
                           L"DCL|12|HIJOS|NUM|2||N|Número de hijos|N|DECLARACION|NUMERO_HIJOS|",
                           L"DCL|13|OBSERVACIONES|TXT|12||N|Observaciones|N|DECLARACION|OBSERVACIONES|",
                       });
    ASSERT_EQ(call(procesador, L"booFormatos_Cargar", {Variant(formatos)}), Variant(true));

    auto instancia = Collection::create();
    ASSERT_EQ(call(gestor, L"booCrearObjeto", {Variant(L"DECLARACION"), Variant(instancia)}), Variant(true));
    // Currency is built from ten-thousandths, so 412505000 is 41250.50 and -12103500 is -1210.35.
    // MODELO is not assigned here, yet the record is expected to hold 100 for it.
    const std::pair<const wchar_t*, Variant> valores[] = {
        {L"EJERCICIO", Variant(int32_t{2024})},
        {L"NIF", Variant(L"11223344B")},
        {L"FECHA_PRESENTACION", Variant(L"28-06-2025")},
        {L"RENDIMIENTOS_TRABAJO", Variant(Currency{412505000})},
        {L"CUOTA_DIFERENCIAL", Variant(Currency{-12103500})},
        {L"TRIBUTACION_CONJUNTA", Variant(true)},
        {L"NUMERO_HIJOS", Variant(int32_t{3})},
        {L"OBSERVACIONES", Variant(L"Señor Ibáñez, dos hijos")},
    };
    for (const auto& [propiedad, valor] : valores)
        ASSERT_EQ(
            call(gestor, L"AsignarValor", {Variant(L"DECLARACION"), Variant(propiedad), valor, Variant(instancia)}),
            Variant(true))
            << codepage::toUtf8(propiedad);

    // booObtenerMAC_FIC fills this collection with one text per property under K_ plus its
    // counter, and strMAC_FTO picks its fields from it by those keys.
    auto mac = Collection::create();
    ASSERT_EQ(call(gestor, L"booObtenerMAC_FIC", {Variant(instancia), Variant(L"DECLARACION"), Variant(mac)}),
              Variant(true));
    Variant registro = call(procesador, L"strMAC_FTO", {Variant(L"DCL"), Variant(mac)});
    // Each piece fills its field exactly. 41250.50 becomes 4125050 cents padded with zeros to 12;
    // -1210.35 becomes a sign and nine digits; 28-06-2025 turns into 20250628; true is X; 3 is 03.
    // The remarks are cut to their first 12 characters, which drops ", dos hijos".
    EXPECT_EQ(registro,
              Variant(L"DCL"
                      L"2024"
                      L"11223344B"
                      L"100"
                      L"20250628"
                      L"000004125050"
                      L"-000121035"
                      L"X"
                      L"03"
                      L"Señor Ibáñez"));

    // Taken apart again, each counter holds its slice of the record.
    auto vuelta = Collection::create();
    // A named Args is needed because booFTO_MAC writes the record type it recognised into the
    // third argument, which starts out empty.
    Args args{registro, Variant(vuelta), Variant(Text())};
    ASSERT_EQ(CallByName(procesador, L"booFTO_MAC", CallKind::Method, args), Variant(true));
    EXPECT_EQ(args[2], Variant(L"DCL"));
    EXPECT_EQ(vuelta->at(L"K_2"), Variant(L"11223344B"));
    // The slice comes back as raw text with its sign and zeros, not as an amount.
    EXPECT_EQ(vuelta->at(L"K_9"), Variant(L"-000121035"));
    EXPECT_EQ(vuelta->at(L"K_13"), Variant(L"Señor Ibáñez"));
    for (const auto& b : desk->boxes()) ADD_FAILURE() << "message box: " << codepage::toUtf8(b.prompt);
}

}  // namespace
}  // namespace qm
