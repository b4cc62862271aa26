/*
 * Drives a presentation manager through one scripted session and supplies the callback object it
 * works with. presentarDeclaraciones builds two databases, configures the manager, queues the
 * scripts and opens the selection window; the window's buttons then lead back into
 * clsPresentacionIRPF, which validates, prints, files or changes a payment. Each callback notes
 * what it did in hechos, and the session compares the number of notes with what the scripts ask
 * for. Properties, callback and scripts have to be in place before the window is shown, because
 * that call returns after the whole scripted session has run.
 */
#include "examples/presentacion_declaraciones.h"

#include <cstdio>

#include "common/sql_text.h"
#include "common/text.h"
#include "examples/host.h"
#include "platform/automation/convert.h"
#include "platform/automation/registry.h"
#include "platform/dao/dao.h"
#include "platform/platform.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/printer.h"

namespace qm::muestra {

using host::call;
using host::isTrue;
using host::require;

namespace {

std::string u8(const Text& t) { return codepage::toUtf8(t); }

// Reads a column of a row by its name and turns it into text, so the callers compare numeric
// columns as text too, for instance ESTADO with "1".
Text valor(const Variant& fila, const wchar_t* columna) { return CStr(asCollection(fila)->at(Text(columna))); }

// The manager is held weakly, so it has to be locked for each use; a manager already released, or
// not yet assigned, raises ObjectNotSet instead of giving a null reference.
ObjectRef gestorDe(const std::weak_ptr<Object>& g) {
    ObjectRef o = g.lock();
    if (!o) raise(err::ObjectNotSet);
    return o;
}

// Runs a statement on the manager's data database.
void ejecutar(const ObjectRef& gestor, const Text& sql) {
    call(getProperty(gestor, L"dtbW").object(), L"Execute", {Variant(sql)});
}

// The rows of the selection grid, as the user sees them.
void mostrarGrid(ui::Form& f, const char* que) {
    auto& g = *f.controlAs<ui::Grid>(L"grdPresentacion");
    // Row 0 holds the headings, so a grid of 3 rows counts as 2 declarations. The loop below still
    // prints row 0, marked with "#".
    std::printf("   %s: %d declaration(s), ordered by \"%s\"\n", que, g.Rows() - 1,
                u8(CStr(getProperty(f.control(L"lbl", 0), L"Caption"))).c_str());
    for (int32_t r = 0; r < g.Rows(); ++r) {
        Text linea;
        // Columns of width 0 are hidden from the user and are left out of the line.
        for (int32_t c = 0; c < g.Cols(); ++c)
            if (g.ColWidth(c) > 0) linea += (linea.empty() ? L"" : L" | ") + g.TextMatrix(r, c);
        std::printf("     %s %s\n", r == 0 ? "#" : " ", u8(linea).c_str());
    }
}

}  // namespace

// The selection window reaches these methods by their registered names, so a name changed here no
// longer matches what the window calls.
void clsPresentacionIRPF::describe(Members<clsPresentacionIRPF>& m) {
    m.method(L"booValidarSeleccion", &clsPresentacionIRPF::booValidarSeleccion)
        .method(L"booRealizarPresentacion", &clsPresentacionIRPF::booRealizarPresentacion)
        .method(L"booModificarFormaPago", &clsPresentacionIRPF::booModificarFormaPago);
}

// Only option "I" is checked; any other option is accepted at once. Problems are appended to
// p_colErrores, and the result is true only when that collection ends up empty, so entries already
// in it on arrival count as well.
bool clsPresentacionIRPF::booValidarSeleccion(Variant& p_colSeleccion, Variant& p_strOpcion, Variant& p_colErrores) {
    CollectionRef seleccion = asCollection(p_colSeleccion);
    hechos.push_back(L"validates " + CStr(p_strOpcion) + L" of " + std::to_wstring(seleccion->Count()) +
                     L" declaration(s)");
    if (CStr(p_strOpcion) != L"I") return true;
    // State 1 is the one that may be filed. booRealizarPresentacion moves a filed row to 2, so
    // choosing it again for the internet adds an error here.
    for (const Variant& fila : *seleccion)
        if (valor(fila, L"ESTADO") != L"1")
            asCollection(p_colErrores)->add(Variant(L"Ya presentada: " + valor(fila, L"NIF")));
    Args comun{Variant(L"EJERCICIO"), p_colSeleccion};
    if (!isTrue(call(gestorDe(gestor), L"booComprobarCampoComun", comun)))
        asCollection(p_colErrores)->add(Variant(L"Un fichero solo lleva declaraciones de un ejercicio"));
    return asCollection(p_colErrores)->Count() == 0;
}

// Option "P" prints; any other option writes the internet file. In both branches the user may
// leave the options window without accepting, and the method then returns false before any program
// is run, row updated or file written.
bool clsPresentacionIRPF::booRealizarPresentacion(Variant& p_colSeleccion, Variant& p_strOpcion,
                                                  Variant& p_objGesPresentacion) {
    const ObjectRef g = p_objGesPresentacion.object();
    const ObjectRef impresora = getProperty(g, L"frmImpresora").object();
    CollectionRef seleccion = asCollection(p_colSeleccion);
    letProperty(impresora, L"strIdioma", getProperty(g, L"strIdioma"));
    const bool imprimir = CStr(p_strOpcion) == L"P";
    letProperty(impresora, L"booImpresion", Variant(imprimir));
    // Looks the parameter up at each call, so a call made after the window closes gives the value
    // the user left there and not the one set beforehand.
    auto parametro = [&](const wchar_t* p) { return CStr(getProperty(impresora, L"strValorParametro", {Variant(p)})); };

    if (imprimir) {
        call(g, L"MostrarFormularioImpresion", {});
        if (!isTrue(getProperty(impresora, L"booAceptarPulsado"))) return false;
        hechos.push_back(L"print options accepted: " + parametro(L"LOC") + L", " + parametro(L"FEC") + L", " +
                         parametro(L"INT") + L" + " + parametro(L"ADM") + L" copies on " + parametro(L"IMP"));
        // The outside print program, waited for.
        for (const Variant& fila : *seleccion) {
            // Makes one call per declaration, in selection order, and notes its result, so two
            // selected rows add two entries to hechos after the one for the print options.
            Variant fin = call(g, L"booLlamarModuloImpresion", {Variant(L"true " + valor(fila, L"NIF"))});
            hechos.push_back(L"print program for " + valor(fila, L"NIF") + L" ended: " + CStr(fin));
        }
        return true;
    }

    // Collections count from 1. The first row lends its year, NIF and model to the file name,
    // which therefore needs a selection that is not empty; the year suits the other rows because
    // validation asked for a common one.
    const Variant primera = seleccion->at(1);
    Variant nombre = call(g, L"strNombreFicheroInternet",
                          {Variant(CInt(Variant(valor(primera, L"EJERCICIO")))), Variant(L"A"), Variant(int16_t{0}),
                           Variant(seleccion->Count()), Variant(valor(primera, L"NIF")),
                           Variant(valor(primera, L"MODELO")), Variant(carpetaInternet)});
    // The proposed name goes in before the window opens and is read back from the same parameter
    // when the file is written, so the window has the last word on it.
    letProperty(impresora, L"strValorParametro", nombre, {Variant(L"FIN")});
    call(g, L"MostrarFormularioImpresion", {});
    if (!isTrue(getProperty(impresora, L"booAceptarPulsado"))) return false;
    std::vector<Text> lineas;
    for (const Variant& fila : *seleccion) {
        // The three values are joined without separators: year 2024 and NIF 11223344B give a line
        // that begins "202411223344B", followed by the model.
        lineas.push_back(valor(fila, L"EJERCICIO") + valor(fila, L"NIF") + valor(fila, L"MODELO"));
        // The state and its Spanish and Basque texts change together, so the list agrees with the
        // code in either language. The NIF is text and goes in as a quoted literal, the year as a
        // bare number.
        ejecutar(g,
                 L"UPDATE DECLARACIONES_IRPF SET ESTADO = 2, ESTADO_CAS = 'Presentada', ESTADO_EUS = 'Aurkeztua' "
                 L"WHERE NIF = " +
                     sqlTextLiteral(valor(fila, L"NIF")) + L" AND EJERCICIO = " + valor(fila, L"EJERCICIO"));
    }
    sys::writeTextFile(parametro(L"FIN"), lineas);
    hechos.push_back(L"internet file " + parametro(L"FIN") + L" written with " + std::to_wstring(lineas.size()) +
                     L" declaration(s)");
    return true;
}

// Works as a switch: a row whose Basque text is "Helbideratzea" goes to cash, and any other value
// goes to direct debit. Both language columns are written, since the next call decides by the
// Basque one.
bool clsPresentacionIRPF::booModificarFormaPago(Variant& p_colDeclaracion) {
    const bool domiciliada = valor(p_colDeclaracion, L"PAGO_EUS") == L"Helbideratzea";
    // The leading Text is needed: the conditional gives a plain character pointer, and two
    // pointers cannot be joined with +.
    ejecutar(gestorDe(gestor),
             Text(L"UPDATE DECLARACIONES_IRPF SET ") +
                 (domiciliada ? L"PAGO_CAS = 'Efectivo', PAGO_EUS = 'Eskudirutan'"
                              : L"PAGO_CAS = 'Domiciliación', PAGO_EUS = 'Helbideratzea'") +
                 L" WHERE NIF = " + sqlTextLiteral(valor(p_colDeclaracion, L"NIF")));
    hechos.push_back(L"form of payment of " + valor(p_colDeclaracion, L"NIF") + L" changed");
    return true;
}

// Queues the scripts without opening anything. In the selection window cmd 0 orders, 1 prints, 2
// files through the internet, 3 changes the payment and 4 closes, so the closing click has to stay
// last.
void guionPresentacion(ui::ScriptedUser& usuario) {
    usuario.script(L"F_SELECCION")
        .check([](ui::Form& f) {
            std::printf("   window \"%s\", buttons \"%s\", \"%s\", \"%s\", filters \"%s\", \"%s\"\n",
                        u8(f.Caption()).c_str(), u8(CStr(getProperty(f.control(L"cmd", 0), L"Caption"))).c_str(),
                        u8(CStr(getProperty(f.control(L"lbl", 1), L"Caption"))).c_str(),
                        u8(CStr(getProperty(f.control(L"lbl", 2), L"Caption"))).c_str(),
                        u8(CStr(getProperty(f.control(L"lblCombo", 0), L"Caption"))).c_str(),
                        u8(CStr(getProperty(f.control(L"lblCombo", 1), L"Caption"))).c_str());
            mostrarGrid(f, "shown");
        })
        .choose(L"cboSeleccion", 0, L"Donostia")
        .choose(L"cboSeleccion", 1, L"Zain")
        .check([](ui::Form& f) { mostrarGrid(f, "pending in Donostia"); })
        .click(L"cmd", 0)
        .check([](ui::Form& f) { mostrarGrid(f, "ordered anew"); })
        .selectRows(L"grdPresentacion", -1, 2, 1)
        .click(L"cmd", 1)
        .selectRow(L"grdPresentacion", -1, 1)
        .click(L"cmd", 2)
        .check([](ui::Form& f) { mostrarGrid(f, "after the internet filing"); })
        .selectRow(L"grdPresentacion", -1, 1)
        .click(L"cmd", 3)
        .choose(L"cboSeleccion", 1, L"(Guztiak)")
        .check([](ui::Form& f) { mostrarGrid(f, "every situation"); })
        .click(L"cmdImprimirLista")
        .click(L"cmd", 4);
    // The ordering window: the amount joins the ordering.
    usuario.script(L"F_ORDEN").choose(L"lst", 0, L"Kuota diferentziala").click(L"cmd", 0).click(L"cmdSalir");
    // The print options: the place typed, then Onartu; the internet file: Onartu.
    usuario.script(L"F_IMPRESORA").focus(L"txt", 0).type(L"donostia").click(L"Cmd", 0);
    // A second script for the same window name serves its second opening. The order of the two
    // follows the clicks on cmd 1 and cmd 2 above.
    usuario.script(L"F_IMPRESORA").click(L"Cmd", 0);
}

void presentarDeclaraciones(const Text& datosMuestra, const Text& carpeta, ui::ScriptedUser& usuario) {
    // The print options, the printed list and the personal settings stay in the run's folder.
    ForwardingPlatform plataforma(platform());
    plataforma.setEnvironment("QM47_WINDOWS_DIR", carpeta);
    plataforma.setEnvironment("QM47_PRINT_DIR", carpeta);
    // Installed once the two folders are set. Locals are destroyed in reverse order, so the
    // installation ends before the platform object it refers to.
    PlatformInstallation instalada(plataforma);

    const Text definiciones = carpeta + L"/irpf_definiciones.mdb", datos = carpeta + L"/irpf_declaraciones.mdb";
    dao::createDatabaseFromSqlFile(datosMuestra + L"/presentacion_definiciones.sql", definiciones);
    dao::createDatabaseFromSqlFile(datosMuestra + L"/presentacion_declaraciones.sql", datos);
    platform().makeFolder(carpeta + L"/internet");

    auto anfitrion = std::make_shared<clsPresentacionIRPF>();
    anfitrion->carpetaInternet = carpeta + L"/internet";
    const Text ini = carpeta + L"/QM47_Outputs.INI";
    {
        // The manager lives in this block and the callback object refers to it weakly, so it is
        // closed and released before the settings file is read below.
        ObjectRef gestor = CreateObject(L"QM47_Outputs.clsGesPresentacion");
        anfitrion->gestor = gestor;
        letProperty(gestor, L"strNombre", Variant(L"IRPF"));
        letProperty(gestor, L"strIdioma", Variant(L"E"));
        letProperty(gestor, L"strCaption", Variant(L"Errentaren aitorpenak - 2024"));
        letProperty(gestor, L"strBD", Variant(datos));
        letProperty(gestor, L"strConsulta", Variant(L"DECLARACIONES_IRPF"));
        letProperty(gestor, L"strFicConfiguracion", Variant(ini));
        letProperty(gestor, L"booHabilitarFormaPago", Variant(true));
        setProperty(gestor, L"objPresentacion", anfitrion);
        require(isTrue(call(gestor, L"booCargarConfiguracion", {Variant(definiciones)})), "booCargarConfiguracion");
        std::printf("   presentation IRPF loaded: %d fields, %d filters, ordered by \"%s\"\n",
                    asCollection(getProperty(gestor, L"colCampos"))->Count(),
                    asCollection(getProperty(gestor, L"colCombos"))->Count(),
                    u8(CStr(getProperty(gestor, L"strListaOrdenacion"))).c_str());
        std::printf("  SQL> %s\n", u8(CStr(call(gestor, L"strSQL_SELECT", {}))).c_str());

        guionPresentacion(usuario);
        // The journal may already hold entries from earlier windows; remembering its size keeps
        // the transcript to this session.
        const std::size_t desde = usuario.journal().size();
        require(isTrue(call(gestor, L"booMostrarPantallaSeleccion", {})), "booMostrarPantallaSeleccion");
        for (std::size_t i = desde; i < usuario.journal().size(); ++i)
            std::printf("   user> %s\n", u8(usuario.journal()[i]).c_str());
        for (const Text& h : anfitrion->hechos) std::printf("   host: %s\n", u8(h).c_str());
        // Seven entries: printing gives one validation, one for the options and two program runs;
        // filing gives one validation and one file; the payment change gives one. A change to the
        // script's clicks changes this number.
        require(anfitrion->hechos.size() == 7, "the host printed two declarations, filed one, changed one payment");

        // The cast gives null when the installed sink does not print to files, and the step then
        // fails instead of reading a file that is not there.
        auto* hoja = dynamic_cast<ui::FilePrintSink*>(&ui::printSink());
        require(hoja && !hoja->lastFile().empty(), "the list printed");
        std::printf("   the list printed to %s:\n", u8(hoja->lastFile()).c_str());
        for (const Text& l : sys::readTextLines(hoja->lastFile())) std::printf("     %s\n", u8(l).c_str());
        call(gestor, L"Cerrar", {});
    }
    std::printf("   the personal settings kept in %s:\n", u8(ini).c_str());
    for (const Text& l : sys::readTextLines(ini))
        if (l.starts_with(L"[Gestion") || l.starts_with(L"Numero") || l.starts_with(L"Campo Ordenacion") ||
            l.starts_with(L"[grdPresentacion"))
            std::printf("     %s\n", u8(l).c_str());
}

}  // namespace qm::muestra
