// Sample host: stores and reads an income-tax return through the system's libraries, as a host
// program does. It builds the bundled sample database from its SQL text, connects the storage
// object, loads the entity and SQL managers, and then inserts, reads back, updates, re-inserts
// (a duplicate key), lists the record-file texts, lays them into a filing record and file,
// shows its messages in both languages and deletes one declaration; then a declaration is
// entered on the declaration screen by a scripted user and stored, the filed declarations are
// listed in a grid, a declarant is picked in the pick-list window and the list is printed to the
// print folder, and the declarations of a presentation are printed, filed and listed in its
// selection window. It prints what it does.
// Exits with 1 when a step fails or a message box appears on the way.
//
//     qm47_sample_host [sample.sql]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "common/collection.h"
#include "common/text.h"
#include "examples/host.h"
#include "examples/listado_declaraciones.h"
#include "examples/pantalla_declaracion.h"
#include "examples/presentacion_declaraciones.h"
#include "platform/automation/convert.h"
#include "platform/automation/registry.h"
#include "platform/dao/dao.h"
#include "platform/platform.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/ui/desktop.h"
#include "platform/ui/printer.h"
#include "platform/ui/scripted_user.h"

#ifndef QM47_SAMPLE_DATA
// Used when the build defines no folder of its own. The path is relative, so the program then has
// to be started from the directory that contains examples.
#define QM47_SAMPLE_DATA "examples/data"
#endif

namespace {

using namespace qm;
using namespace qm::host;

std::string u8(const Text& t) { return codepage::toUtf8(t); }

// Prints every message box into the transcript and answers its default button; a scripted user
// plays the host's user on its windows.
class TranscriptDesktop : public ui::ScriptedDesktop {
public:
    // Counts the box and then leaves the answer to the base class, so the run carries on. The
    // failure comes later, when run checks that the count is still zero.
    int messageBox(const ui::MessageBox& box) override {
        ++shown;
        std::printf("  ! message box \"%s\": %s\n", u8(box.shownTitle).c_str(), u8(box.prompt).c_str());
        return ScriptedDesktop::messageBox(box);
    }
    int shown = 0;
};

// Booleans become S or N and text is quoted, so the text "3" can be told from the number 3 in the
// transcript; everything else goes through CStr.
Text shown(const Variant& v) {
    if (auto* b = v.getIf<bool>()) return *b ? L"S" : L"N";
    if (v.isText()) return L"\"" + v.text() + L"\"";
    return CStr(v);
}

void mostrar(const CollectionRef& inst) {
    for (int32_t i = 1; i <= inst->Count(); ++i)
        std::printf("       %-22s %s\n", u8(inst->keyAt(i)).c_str(), u8(shown(inst->at(i))).c_str());
}

// Generates the statements of a kind for the instance and runs each, printing it; returns
// whether all ran.
bool ejecutar(Host& host, const Text& miembro, const Text& conexion, const CollectionRef& datos) {
    // A refused statement does not stop the ones after it; it only turns the final result to
    // false. With no statements generated the result is true.
    bool correcto = true;
    for (const Text& sentencia : host.generar(miembro, conexion, datos)) {
        std::printf("  SQL> %s\n", u8(sentencia).c_str());
        bool ok = host.ejecutar(sentencia);
        std::printf("       %s\n", ok ? "done" : "refused by the database");
        correcto = correcto && ok;
    }
    return correcto;
}

// Reads the rows matching the conditions into fresh instances, as a grid would, printing the query.
std::vector<CollectionRef> leer(Host& host, const Text& conexion, const Text& entidad,
                                const std::vector<Condicion>& condiciones) {
    // Filled by host.leer with the query it ran, so the transcript shows the actual SQL and not a
    // copy built here.
    Text consulta;
    std::vector<CollectionRef> leidas = host.leer(conexion, entidad, condiciones, &consulta);
    std::printf("  SQL> %s\n", u8(consulta).c_str());
    std::printf("       %zu row(s)\n", leidas.size());
    return leidas;
}

// Takes two steps by name: the control is read as a property of the window, then Caption as a
// property of that control.
Text caption(const ObjectRef& ventana, const Text& control) {
    return CStr(getProperty(getProperty(ventana, control).object(), L"Caption"));
}

// The start-up window, shown modeless while the host starts.
ObjectRef arrancar(const ObjectRef& pantallas, TranscriptDesktop& desktop) {
    // The method hands the window back through its argument, so a named list with one empty slot
    // is passed and the slot is read after the call.
    Args a{Variant()};
    call(pantallas, L"ObtenerPantallaInicio", a);
    ObjectRef inicio = a[0].object();
    require(inicio != nullptr, "ObtenerPantallaInicio");
    letProperty(inicio, L"strAplicacion", Variant(L"Impuesto sobre la Renta"));
    letProperty(inicio, L"strEjercicio", Variant(L"Ejercicio 2024"));
    // The script has to be registered before Show. staysOpen leaves the window up, and the 0
    // passed to Show makes it modeless, so the call returns and start-up goes on behind it.
    desktop.user().script(L"F_INICIO").staysOpen();
    call(inicio, L"Show", {Variant(int16_t{0})});
    std::printf("   start-up window at %s, %s: \"%s\" / \"%s\"\n", u8(CStr(getProperty(inicio, L"Left"))).c_str(),
                u8(CStr(getProperty(inicio, L"Top"))).c_str(), u8(caption(inicio, L"lblCaption")).c_str(),
                u8(Replace(caption(inicio, L"lblAplicacion"), L"\r\n", L" / ")).c_str());
    std::printf("   start-up window: %s\n", u8(caption(inicio, L"lblMensaje")).c_str());
    return inicio;
}

// Prints what the label holds after the assignment and not the argument, so the transcript shows
// that the message reached the window.
void mensajeInicio(const ObjectRef& inicio, const Text& mensaje) {
    letProperty(inicio, L"strMensaje", Variant(mensaje));
    std::printf("   start-up window: %s\n", u8(caption(inicio, L"lblMensaje")).c_str());
}

// A new declaration entered by the user on the declaration screen, stored, and its row read
// back from the database.
void pantallaDeclaracion(Host& host, const ObjectRef& pantallas, TranscriptDesktop& desktop) {
    // This declaration has the same year and NIF as the one run inserts in step 4, so that row has
    // to be deleted before this function stores its own.
    CollectionRef decl = host.nueva(L"DECLARACION");
    host.asignar(decl, L"DECLARACION", L"EJERCICIO", Variant(int32_t{2024}));
    host.asignar(decl, L"DECLARACION", L"NIF", Variant(L"11223344B"));
    host.asignar(decl, L"DECLARACION", L"NUMERO_HIJOS", Variant(int32_t{2}));
    host.asignar(decl, L"DECLARACION", L"COMPLEMENTARIA", Variant(true));
    host.asignar(decl, L"DECLARACION", L"OBSERVACIONES", Variant(L"Primera declaración en Bilbao"));
    // The screen reads its controls back into the instance inside valores, while the checks
    // further down look at decl; both have to be the same collection for the typed values to
    // appear there.
    CollectionRef valores = Host::colObjetos(L"DECLARACION", decl);

    // Marks where this window's entries begin in the journal, which the windows of the run share.
    const std::size_t desde = desktop.user().journal().size();
    muestra::guionDeclaracion(desktop.user().script(L"F_DECLARACION"));
    auto form = ui::createForm<muestra::F_DECLARACION>();
    muestra::Edicion e =
        muestra::editarDeclaracion(pantallas, host.gestor, valores, L"C", form, [](muestra::F_DECLARACION& f) {
            std::printf("   \"%s\" set up from its screen interface and shown at %d, %d\n", u8(f.Caption()).c_str(),
                        static_cast<int>(f.Left()), static_cast<int>(f.Top()));
            // A name that begins with "l" is a label and is read through Caption; the others are
            // read through Text. lblPeriodo thus gives its caption and ctbNif its contents.
            for (const wchar_t* c : {L"ctbEjercicio", L"ctbNif", L"lblPeriodo", L"sinoComplementaria"})
                std::printf("       %-20s %s\n", u8(c).c_str(),
                            u8(CStr(getProperty(f.control(c), c[0] == L'l' ? L"Caption" : L"Text"))).c_str());
        });
    // Checked before the journal is printed, while acceptance and reading back are checked after
    // it, so when the user's part fails the transcript still shows the edits that led there.
    require(e.inicializada && e.mostrada, "the declaration screen set up and filled");
    for (std::size_t i = desde; i < desktop.user().journal().size(); ++i)
        std::printf("   user> %s\n", u8(desktop.user().journal()[i]).c_str());
    require(e.aceptada && e.leida, "the declaration read back from its screen (booPAN_MEM)");
    for (const auto& [propiedad, valor] : muestra::valoresEditados()) {
        // Compares the Variant in the instance with the expected one before anything is stored, so
        // a wrong conversion on the screen is told apart from a wrong INSERT.
        require(decl->at(propiedad) == valor, "the typed value of " + u8(propiedad));
        std::printf("       %-22s %s\n", u8(propiedad).c_str(), u8(shown(valor)).c_str());
    }

    require(ejecutar(host, L"booGenerarINSERT", L"DECLARACIONES", valores), "INSERT");
    const Text consulta =
        L"SELECT RENDIMIENTOS, GASTOS, RETENCIONES, CUOTA, PORCENTAJE, FECHA_PRESENTACION, MUNICIPIO, "
        L"CONJUNTA, DOMICILIADA FROM DECLARACIONES WHERE EJERCICIO = 2024 AND NIF = '11223344B'";
    // The second argument is the collection that receives the rows; the list needs a name so that
    // it can be read after the call.
    Args leidas{Variant(consulta), Variant(Collection::create())};
    require(isTrue(call(host.almacen, L"booRecuperarDatosSQL", leidas)), "booRecuperarDatosSQL");
    std::printf("  SQL> %s\n", u8(consulta).c_str());
    CollectionRef filas = asCollection(leidas[1]);
    require(filas->Count() == 1, "the row is stored");
    Text fila;
    for (const Variant& v : *asCollection(filas->at(1))) fila += (fila.empty() ? L"" : L" | ") + v.text();
    std::printf("       %s\n", u8(fila).c_str());
    // Compares the stored forms as well as the values: amounts with a decimal point and no
    // trailing zeros, the date as year-month-day, booleans as S. Municipality 48020 does not fit a
    // signed 16-bit integer, whose limit is 32767, so a narrower type on the way would show up
    // here.
    require(fila == L"41250.5 | 2150 | 6120.12 | -845.3 | 15.5 | 2025-06-28 | 48020 | S | S",
            "the row holds the typed values");
}

// The filed declarations in the list form's grid, loaded by a grid controller; a declarant picked
// by the user in the pick-list window and her declaration selected; the list printed.
void listadoDeclaraciones(const ObjectRef& pantallas, Host& host, TranscriptDesktop& desktop) {
    auto form = ui::createForm<muestra::F_LISTADO>();
    // Registered before Show so that the modeless list stays up while the pick-list window is
    // opened and the grid is loaded a second time.
    desktop.user().script(L"F_LISTADO").staysOpen();
    form->Show(0);
    ObjectRef controlador = muestra::controladorListado(pantallas, host.sql, host.almacen, host.gestor, form, L"C");
    muestra::cargarListado(controlador);
    const int32_t filas = CLng(getProperty(controlador, L"lngFilas"));
    std::printf("   \"%s\" loaded by the grid controller: %d declaration(s)\n", u8(form->Caption()).c_str(),
                static_cast<int>(filas));
    for (const Text& fila : muestra::filasListado(*form)) std::printf("       %s\n", u8(fila).c_str());
    require(filas > 0 && form->findControl(L"cmdImprimir")->Enabled(), "the list loaded, its buttons enabled");

    const std::size_t desde = desktop.user().journal().size();
    muestra::guionDeclarante(desktop.user().script(L"F_LISTA"));
    muestra::Eleccion e = muestra::elegirDeclarante(pantallas, host.almacen, L"C");
    for (std::size_t i = desde; i < desktop.user().journal().size(); ++i)
        std::printf("   user> %s\n", u8(desktop.user().journal()[i]).c_str());
    require(e.aceptada && !e.codigo.empty(), "a declarant picked in the pick-list window");
    std::printf("   picked %s \"%s\"\n", u8(e.codigo).c_str(), u8(e.descripcion).c_str());
    // The code is given to the controller first and the list is loaded again afterwards; the
    // selected row is read after that second load.
    muestra::preseleccionar(controlador, e.codigo);
    muestra::cargarListado(controlador);
    const int32_t seleccionada = CLng(getProperty(controlador, L"lngFilaSeleccionada"));
    // A selected row has a number above 0. The same number indexes filasListado below, so both
    // have to count rows alike; at() throws if the number lies past the end.
    require(seleccionada > 0, "the declarant's declaration selected");
    std::printf("   reloaded with her first declaration selected: row %d\n", static_cast<int>(seleccionada));
    std::printf("       %s\n", u8(muestra::filasListado(*form).at(static_cast<std::size_t>(seleccionada))).c_str());

    muestra::imprimirListado(controlador, form, host.gestor, L"C");
    // Null when the sink in use does not print to files, which fails the step before lastFile is
    // read.
    auto* impresora = dynamic_cast<ui::FilePrintSink*>(&ui::printSink());
    require(impresora && !impresora->lastFile().empty(), "the list printed");
    std::printf("   printed to %s\n", u8(impresora->lastFile()).c_str());
    for (const Text& linea : sys::readTextLines(impresora->lastFile())) std::printf("       %s\n", u8(linea).c_str());
    form->Unload();
}

// Carries out the numbered steps in order, each building on the ones before. A failed check leaves
// by exception, so the return value 0 is reached only after all of them.
int run(const Text& datosMuestra, const Text& sqlPath, TranscriptDesktop& desktop) {
    std::string carpeta = sys::nativePath(sys::tempDirectory()) + "/qm47-sample-XXXXXX";
    // mkdtemp replaces the six X characters inside the string itself, so it needs the writable
    // buffer, and the folder's real name is in carpeta only after this call.
    require(::mkdtemp(carpeta.data()) != nullptr, "temporary folder");
    // Removes the folder on leaving run, by return or by exception. It is declared before the
    // managers, so they are destroyed first; the error_code form of remove_all reports a failed
    // removal without throwing from the destructor.
    struct Limpieza {
        std::string c;
        ~Limpieza() {
            std::error_code ec;
            std::filesystem::remove_all(c, ec);
        }
    } limpieza{carpeta};
    const Text baseDatos = codepage::fromUtf8(carpeta) + L"/muestra.mdb";

    std::printf("1. Sample database built from %s and listado.sql\n", u8(sqlPath).c_str());
    muestra::crearBaseDatos(datosMuestra, baseDatos, sqlPath);

    ObjectRef almacen = CreateObject(L"QM47_Storage.clsInterfazAlmacDAO36");
    ObjectRef gestor = CreateObject(L"QM47_Entities.clsgestorObjetos");
    ObjectRef sql = CreateObject(L"QM47_Statements.clsGestorConexSQL");
    ObjectRef pantallas = CreateObject(L"QM47_Screens.clsGestorPantallas");
    std::printf("2. Created the storage object, the entity, SQL and screen managers by name\n");
    ObjectRef inicio = arrancar(pantallas, desktop);
    mensajeInicio(inicio, L"Conectando con la base de datos");
    // The connection has to come first: the entity, SQL and screen managers below all load their
    // definitions through almacen.
    require(isTrue(call(almacen, L"booConectar", {Variant(baseDatos), Variant(false), Variant(false)})), "booConectar");
    std::printf("   connected to %s\n", u8(baseDatos).c_str());
    mensajeInicio(inicio, L"Cargando las definiciones");
    Args a{Variant(almacen)};
    require(isTrue(call(gestor, L"booCargarGestorObjetos", a)), "booCargarGestorObjetos");
    CollectionRef objetos = asCollection(getProperty(gestor, L"Objetos"));
    std::printf("   entity definitions loaded: %d entities\n", objetos->Count());
    for (const Variant& v : *objetos) {
        const ObjectRef& def = v.object();
        std::printf("   entity %s: %d properties\n", u8(getProperty(def, L"strNombre").text()).c_str(),
                    asCollection(getProperty(def, L"Propiedades"))->Count());
    }
    Args b{Variant(almacen)};
    require(isTrue(call(sql, L"booCargarConexiones", b)), "booCargarConexiones");
    auto diseño = Collection::create();
    Args d{Variant(diseño)};
    // Fills the collection with one entry per table, holding its name under TABLA and its columns
    // under CAMPOS. The same collection then goes to the storage object, which checks the
    // connected database against it.
    call(sql, L"DiseñoBaseDatos", d);
    for (const Variant& entrada : *diseño) {
        CollectionRef e = asCollection(entrada);
        std::printf("   connection table %s: %d columns\n", u8(e->at(Text(L"TABLA")).text()).c_str(),
                    asCollection(e->at(Text(L"CAMPOS")))->Count());
    }
    require(isTrue(call(almacen, L"booValidarDiseñoBaseDatos", {Variant(diseño)})), "booValidarDiseñoBaseDatos");
    std::printf("   the database has every table and column the connections expect\n");
    mensajeInicio(inicio, L"Cargando las pantallas");
    require(isTrue(call(pantallas, L"booCargarGestorPantallas", {Variant(almacen)})), "booCargarGestorPantallas");
    for (const wchar_t* grupo : {L"Formatos", L"Interfaces", L"Definiciones"})
        std::printf("   %s loaded: %d\n", u8(grupo).c_str(), asCollection(getProperty(pantallas, grupo))->Count());
    // Unloaded once the last definitions are in; a failure before this point leaves by exception.
    call(inicio, L"Descargar", {});
    std::printf("   start-up window unloaded\n");

    Host host(almacen, gestor, sql);
    std::printf("3. Declarants whose name begins with O'DONNELL\n");
    // The apostrophe in the name has to reach the database as part of the value and not as the end
    // of a literal, and the condition uses LIKE to match the beginning of the name.
    for (const auto& r : leer(host, L"DECLARANTES", L"DECLARANTE", {{L"NOMBRE", L"LIKE", Variant(L"O'DONNELL%")}}))
        mostrar(r);

    std::printf("4. A new declaration for 2024\n");
    CollectionRef decl = host.nueva(L"DECLARACION");
    host.asignar(decl, L"DECLARACION", L"EJERCICIO", Variant(int32_t{2024}));
    host.asignar(decl, L"DECLARACION", L"NIF", Variant(L"11223344B"));
    host.asignar(decl, L"DECLARACION", L"FECHA_PRESENTACION", Variant(L"28-06-2025"));
    // Currency counts ten-thousandths: 412505000 units are 41250.50, -12103500 are -1210.35 and
    // 150000 are 15.
    host.asignar(decl, L"DECLARACION", L"RENDIMIENTOS_TRABAJO", Variant(Currency::fromUnits(412505000)));
    host.asignar(decl, L"DECLARACION", L"GASTOS_DEDUCIBLES", Variant(Currency::fromUnits(23000000)));
    host.asignar(decl, L"DECLARACION", L"RETENCIONES", Variant(Currency::fromUnits(68901200)));
    host.asignar(decl, L"DECLARACION", L"CUOTA_DIFERENCIAL", Variant(Currency::fromUnits(-12103500)));
    host.asignar(decl, L"DECLARACION", L"PORCENTAJE_DEDUCCION", Variant(Currency::fromUnits(150000)));
    host.asignar(decl, L"DECLARACION", L"TRIBUTACION_CONJUNTA", Variant(true));
    host.asignar(decl, L"DECLARACION", L"NUMERO_HIJOS", Variant(int32_t{3}));
    host.asignar(decl, L"DECLARACION", L"OBSERVACIONES", Variant(L"Pensión del cónyuge: 'acuerdo' de 2019"));
    // datos refers to decl and is built once. Step 6 changes decl and generates its UPDATE from
    // this same datos, so a copy here would send the old values.
    CollectionRef datos = Host::colObjetos(L"DECLARACION", decl);
    require(ejecutar(host, L"booGenerarINSERT", L"DECLARACIONES", datos), "INSERT");

    // Year and NIF identify the declaration; the same conditions find it after the INSERT and the
    // UPDATE and show that it is gone after the DELETE.
    const std::vector<Condicion> clave = {{L"EJERCICIO", L"=", Variant(int32_t{2024})},
                                          {L"NIF", L"=", Variant(L"11223344B")}};
    std::printf("5. Read back\n");
    auto leidas = leer(host, L"DECLARACIONES", L"DECLARACION", clave);
    // Asks for exactly one row before comparing, so leidas[0] exists and a doubled row fails too.
    require(leidas.size() == 1 && Host::iguales(decl, leidas[0]), "the row read back holds the values stored");
    mostrar(leidas[0]);

    std::printf("6. Update: withholdings corrected, no children, new remarks\n");
    // The new values cover awkward cases: 70000000 units are 7000.00, the number of children drops
    // to zero, and the remark mixes an apostrophe, double quotes and accented letters.
    host.asignar(decl, L"DECLARACION", L"RETENCIONES", Variant(Currency::fromUnits(70000000)));
    host.asignar(decl, L"DECLARACION", L"NUMERO_HIJOS", Variant(int32_t{0}));
    host.asignar(decl, L"DECLARACION", L"OBSERVACIONES", Variant(L"Rectificada: «O'Connor» dice \"sí\""));
    require(ejecutar(host, L"booGenerarUPDATE", L"DECLARACIONES", datos), "UPDATE");
    leidas = leer(host, L"DECLARACIONES", L"DECLARACION", clave);
    require(leidas.size() == 1 && Host::iguales(decl, leidas[0]), "the row read again holds the updated values");
    std::printf("       the row read again holds the updated values\n");

    std::printf("7. The same declaration inserted again\n");
    // Here success means refusal: the row of step 4 is still stored under the same key. The flag
    // is read straight afterwards, before another statement goes to the database.
    require(!ejecutar(host, L"booGenerarINSERT", L"DECLARACIONES", datos), "a duplicate INSERT is refused");
    require(isTrue(getProperty(almacen, L"booClaveDuplicada")), "booClaveDuplicada");
    std::printf("       booClaveDuplicada = True\n");

    std::printf("8. Record-file texts of the declaration (booObtenerMAC_FIC)\n");
    auto fic = Collection::create();
    // Uses the instance read back from the database, not decl. The texts arrive in fic under their
    // keys, and step 9 builds the filing record from that same collection.
    Args mac{Variant(leidas[0]), Variant(L"DECLARACION"), Variant(fic)};
    require(isTrue(call(gestor, L"booObtenerMAC_FIC", mac)), "booObtenerMAC_FIC");
    for (int32_t i = 1; i <= fic->Count(); ++i)
        std::printf("       %-5s %s\n", u8(fic->keyAt(i)).c_str(), u8(fic->at(i).text()).c_str());

    std::printf("9. The declaration's filing record (strMAC_FTO) and file (booGenerarFichero)\n");
    ObjectRef procesador = CreateObject(L"QM47_Layouts.clsProcesadorFicheros");
    const Text formatos = datosMuestra + L"/formatos.txt";
    require(isTrue(call(procesador, L"booFormatos_Cargar", {Variant(formatos)})), "booFormatos_Cargar");
    Variant registro = call(procesador, L"strMAC_FTO", {Variant(L"DCL"), Variant(fic)});
    require(registro.isText() && !registro.text().empty(), "strMAC_FTO");
    std::printf("       layouts loaded from %s\n", u8(formatos).c_str());
    std::printf("       [%s] (%d characters)\n", u8(registro.text()).c_str(), static_cast<int>(registro.text().size()));
    auto registros = Collection::create();
    registros->add(registro);
    const Text fichero = codepage::fromUtf8(carpeta) + L"/DCL2024.txt";
    require(isTrue(call(procesador, L"booGenerarFichero", {Variant(fichero), Variant(registros)})),
            "booGenerarFichero");
    // The file has to contain one line equal to the record, so an extra line or a changed
    // character fails the step.
    require(sys::readTextLines(fichero) == std::vector<Text>{registro.text()}, "the file holds the record");
    auto vuelta = Collection::create();
    // The record goes in; the fields come back in vuelta and the layout's name in the third slot.
    // Getting DCL there shows that the layout was recognised from the record alone.
    Args partes{registro, Variant(vuelta), Variant(Text())};
    require(isTrue(call(procesador, L"booFTO_MAC", partes)) && partes[2] == Variant(L"DCL"), "booFTO_MAC");
    std::printf("       written to %s and read back as layout %s with %d fields\n", u8(fichero).c_str(),
                u8(partes[2].text()).c_str(), vuelta->Count());

    std::printf("10. Messages of the host, in Spanish and in Basque\n");
    const Text baseMensajes = codepage::fromUtf8(carpeta) + L"/mensajes.mdb";
    dao::createDatabaseFromSqlFile(datosMuestra + L"/mensajes.sql", baseMensajes);
    ObjectRef mensajes = CreateObject(L"QM47_Notices.clsGestorMensajes");
    require(isTrue(call(mensajes, L"booInicializar",
                        {Variant(baseMensajes), Variant(L"GENERAL"), Variant(L"DECLARACION")})),
            "booInicializar");
    // Each code is asked for in C, Spanish, and then in E, Basque, so the two versions stand next
    // to each other in the transcript.
    for (int32_t codigo : {1, 2}) {
        for (const wchar_t* idioma : {L"C", L"E"}) {
            Variant texto = call(mensajes, L"strMensaje", {Variant(L"GENERAL"), Variant(codigo), Variant(idioma)});
            std::printf("       GENERAL %d %s: %s\n", codigo, u8(idioma).c_str(), u8(texto.text()).c_str());
        }
    }
    Variant aviso = call(mensajes, L"strMensaje", {Variant(L"DECLARACION"), Variant(int32_t{1}), Variant(L"E")});
    require(aviso.isText() && !aviso.text().empty(), "strMensaje");
    std::printf("       DECLARACION 1 E: %s\n", u8(aviso.text()).c_str());

    std::printf("11. Delete\n");
    // This also clears the way for step 12, which inserts a declaration with the same year and
    // NIF; with this row still there its INSERT would be refused as a duplicate.
    require(ejecutar(host, L"booGenerarDELETE", L"DECLARACIONES", datos), "DELETE");
    require(leer(host, L"DECLARACIONES", L"DECLARACION", clave).empty(), "the row is gone");
    std::printf("12. A declaration entered on the declaration screen\n");
    pantallaDeclaracion(host, pantallas, desktop);
    std::printf("13. The declarations in a grid, a declarant picked from a list, the list printed\n");
    listadoDeclaraciones(pantallas, host, desktop);
    // Closed after the last step that reads the sample database; step 14 builds and opens
    // databases of its own in the same folder.
    call(almacen, L"CerrarBD", {});
    std::printf("14. The declarations of a presentation in its selection window, in Basque\n");
    muestra::presentarDeclaraciones(datosMuestra, codepage::fromUtf8(carpeta), desktop.user());

    // Message boxes are answered and the run goes on, so they are judged here at the end. The next
    // check does the same for windows whose script ran out before they were finished.
    require(desktop.shown == 0, "no message box on the way");
    require(!desktop.user().ranOutOfScript(), "every window's script played to its end");
    std::printf("All steps succeeded.\n");
    return 0;
}

}  // namespace

// The platform object is declared before its installation, so it outlives it. An argument replaces
// just the main SQL text; the remaining sample files still come from the data folder.
int main(int argc, char** argv) {
    auto desktop = std::make_shared<TranscriptDesktop>();
    qm::ForwardingPlatform host(qm::platform());
    host.setDesktop(desktop);
    qm::PlatformInstallation installed(host);
    const qm::Text datos = qm::codepage::fromUtf8(QM47_SAMPLE_DATA);
    const qm::Text sqlPath = argc > 1 ? qm::codepage::fromUtf8(argv[1]) : datos + L"/muestra.sql";
    // Handlers are tried in order, so the two specific ones stand before std::exception. An
    // automation error also prints its number, and its wide description is converted to UTF-8;
    // each handler falls through to the exit code 1.
    try {
        return run(datos, sqlPath, *desktop);
    } catch (const qm::host::StepFailed& f) {
        std::printf("FAILED: %s\n", f.what());
    } catch (const qm::AutomationError& e) {
        std::printf("FAILED: error %d: %s\n", e.number(), qm::codepage::toUtf8(e.description()).c_str());
    } catch (const std::exception& e) { std::printf("FAILED: %s\n", e.what()); }
    return 1;
}
