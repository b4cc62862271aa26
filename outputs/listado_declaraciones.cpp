// The printed list of the selection window: every declaration of the current filter and ordering
// as a table of fixed-width columns, one per visible field, in "Courier New" on the current
// printer.
#include "common/failure.h"
#include "common/text.h"
#include "outputs/f_seleccion.h"
#include "outputs/ges_presentacion.h"
#include "platform/automation/convert.h"
#include "platform/ui/printer.h"

namespace qm::outputs {

namespace {

const Text kMargen = L"     ";  // five blanks before and after

// The cells of the visible fields: one blank, then the text of `valor` fitted to the field's
// width. A field that fails is reported and the others still tried; the line is then "".
Text lineaDeCeldas(const CollectionRef& campos, const std::function<Text(clsCampoConsulta&)>& valor) {
    Text linea;
    bool ok = true;
    ok = step(L"",
              [&] {
                  for (const Variant& item : collectionOf(campos))
                      ok = step(L"",
                                [&] {
                                    CampoRef campo = campoDe(item);
                                    if (!campo->booVisible) return;
                                    linea += L" " + campo->strValorFormateado(valor(*campo));
                                }) &&
                          ok;
              }) &&
        ok;
    return ok ? linea : Text();
}

}  // namespace

Text F_SELECCION::strCabeceraListado() {
    CollectionRef campos;
    if (!step(L"", [&] { campos = gestorDe(objGesPresentacion).colCampos; })) return Text();
    return lineaDeCeldas(campos, [](clsCampoConsulta& campo) { return campo.strTitulo; });
}

Text F_SELECCION::strLineaListado(const CollectionRef& p_colFila) {
    CollectionRef campos;
    if (!step(L"", [&] { campos = gestorDe(objGesPresentacion).colCampos; })) return Text();
    return lineaDeCeldas(
        campos, [&](clsCampoConsulta& campo) { return CStr(collectionOf(p_colFila).at(campo.strCampoTabla())); });
}

void F_SELECCION::ImprimirLista() {
    constexpr const wchar_t* kTitulo = L"Imprimir Lista";
    Text cabecera, guiones;
    if (!step(kTitulo, [&] {
            cabecera = kMargen + strCabeceraListado() + kMargen;
            guiones = String(Len(cabecera), L'-');
        }))
        return;
    // Without a printer nothing is printed, and nothing is said.
    if (ui::Printers().empty()) return;
    RelojDeArena reloj;
    ui::PrinterRef impresora;
    bool impreso = step(kTitulo, [&] {
        impresora = ui::currentPrinterRef();
        if (!impresora) raise(err::NoDefaultPrinter);
        impresora->setFontName(L"Courier New");
        impresora->setFontSize(8);
        impresora->setOrientation(ui::printer::Landscape);
        clsGesPresentacion& gestor = gestorDe(objGesPresentacion);
        impresora->Print(guiones);
        impresora->Print(kMargen + mensaje(L"M_IMPRESO_TITULO"));
        impresora->Print(guiones);
        impresora->Print(cabecera);
        impresora->Print(guiones);
        impresora->Print(Text());
        const Collection& declaraciones = collectionOf(gestor.colDeclaraciones);
        for (const Variant& fila : declaraciones) {
            CollectionRef valores;
            quietStep([&] { valores = asCollection(fila); });
            impresora->Print(kMargen + strLineaListado(valores));
        }
        impresora->Print(Text());
        impresora->Print(guiones);
        impresora->Print(kMargen + mensaje(L"M_IMPRESO_NUMERO") + L": " + std::to_wstring(declaraciones.Count()));
        impresora->Print(guiones);
        impresora->EndDoc();
    });
    // A list cut short is abandoned, so that no later document is printed after half of it.
    if (!impreso && impresora) quietStep([&] { impresora->KillDoc(); });
}

}  // namespace qm::outputs
