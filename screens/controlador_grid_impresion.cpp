// The grid controller's printed list: a plain-text report of the instances on the current
// printer in a fixed-pitch font, its columns those of the grid that are visible, aligned as the
// grid aligns them, with numbered lines and an optional line of totals.
#include <vector>

#include "common/failure.h"
#include "common/text.h"
#include "conversions/from_text.h"
#include "conversions/justify.h"
#include "conversions/line_print.h"
#include "conversions/to_text.h"
#include "entities/igestor_objetos.h"
#include "platform/automation/convert.h"
#include "platform/ui/printer.h"
#include "screens/avisos_filas.h"
#include "screens/controlador_grid.h"
#include "screens/interfaz_pantalla.h"

namespace qm::screens {

namespace {

constexpr const wchar_t* kTitulo = L"Cargar Grid";
constexpr int16_t kPunteroReloj = 11, kPunteroNormal = 0;

Text comoTexto(const Variant& v) { return v.isText() ? v.text() : CStr(v); }

// The justification of a column from the grid's alignment code: left, centre or right whatever
// the vertical placing; the general alignment (9) and unknown codes print left.
int16_t justificacion(int32_t alineacion) {
    if (alineacion >= 3 && alineacion <= 5) return conv::kJustificarCentro;
    if (alineacion >= 6 && alineacion <= 8) return conv::kJustificarDerecha;
    return conv::kJustificarIzquierda;
}

}  // namespace

Variant clsControladorGrid::ImprimirFlexGrid(const Text& p_strTitulo, const Text& p_strTitulo2, Variant& p_Grid,
                                             Variant& p_Datos, Variant& p_GestorObjetos, const Text& p_strObjeto,
                                             const Text& p_strIdioma, Variant& p_colTotales, bool p_booHorizontal,
                                             int32_t& p_lngTama) {
    step(kTitulo, [&] { ui::setScreenMousePointer(kPunteroReloj); });
    step(kTitulo, [&] {
        ui::currentPrinter().setOrientation(p_booHorizontal ? ui::printer::Landscape : ui::printer::Portrait);
    });

    // Everything between the pointer and the end of the document is one step, so that a failure
    // that none of its own steps catches still leaves the document ended and the pointer back.
    step(kTitulo, [&] {
        imprimirLista(p_strTitulo, p_strTitulo2, p_Grid, p_Datos, p_GestorObjetos, p_strObjeto, p_strIdioma,
                      p_colTotales, p_lngTama);
    });
    step(kTitulo, [&] { ui::currentPrinter().EndDoc(); });
    step(kTitulo, [&] { ui::setScreenMousePointer(kPunteroNormal); });
    return Variant();
}

void clsControladorGrid::imprimirLista(const Text& p_strTitulo, const Text& p_strTitulo2, Variant& p_Grid,
                                       Variant& p_Datos, Variant& p_GestorObjetos, const Text& p_strObjeto,
                                       const Text& p_strIdioma, Variant& p_colTotales, int32_t p_lngTama) {
    // The properties, each column as wide as the property's number to begin with.
    std::vector<Text> propiedades;
    std::shared_ptr<entities::IGestorObjetos> gestor;
    step(kTitulo, [&] {
        gestor = gestorObjetosDe(p_GestorObjetos);
        auto lista = Collection::create();
        gestor->ObtenerListaPropiedades(p_strObjeto, lista);
        for (const Variant& p : *lista) propiedades.push_back(comoTexto(p));
    });
    const std::size_t n = propiedades.size();
    std::vector<int32_t> anchos(n, 0);
    std::vector<Currency> totales(n);
    for (std::size_t j = 0; j < n; ++j)
        step(kTitulo, [&] { anchos[j] = gestor->lngNumero(p_strObjeto, propiedades[j]); });

    // The totalled properties, named in any case and with blanks around; a property named twice
    // is totalled once.
    std::vector<bool> totalizada(n, false);
    bool conTotales = false;
    step(kTitulo, [&] {
        const Collection& pedidas = *asCollection(p_colTotales);
        conTotales = !pedidas.empty();
        for (const Variant& pedida : pedidas) {
            const Text nombre = UCase(Trim(comoTexto(pedida)));
            for (std::size_t j = 0; j < n; ++j)
                if (UCase(Trim(propiedades[j])) == nombre) totalizada[j] = true;
        }
    });

    // The report lines: the headers, then the texts of each instance as the screen shows them.
    std::vector<std::vector<Text>> lineas(1, std::vector<Text>(n));
    Variant definicion;
    if (n > 0) step(kTitulo, [&] { definicion = collectionOf(gestor->Objetos()).at(p_strObjeto); });
    for (std::size_t j = 0; j < n; ++j)
        step(kTitulo, [&] {
            Args a{Variant(propiedades[j]), Variant(p_strIdioma)};
            lineas[0][j] = comoTexto(CallByName(definicion, L"strDescripcion", CallKind::PropertyGet, a));
        });
    Variant interfaz;
    step(kTitulo, [&] {
        Args sinArgumentos;
        interfaz = asCollection(CallByName(gestorPantallas_, L"Interfaces", CallKind::PropertyGet, sinArgumentos))
                       ->at(strItem_);
    });
    step(kTitulo, [&] {
        const Collection& datos = *asCollection(p_Datos);
        AvisosDeFilas avisos(kTitulo);
        const Variant idioma(p_strIdioma);
        for (const Variant& item : datos) {
            CollectionRef textos = Collection::create();
            avisos.paso([&] {
                Args a{Variant(colObjetosDe(item)), gestorObjetos_, gestorPantallas_, idioma, Variant(textos)};
                CallByName(interfaz, L"MEM_LIST", CallKind::Method, a);
                textos = asCollection(a[4]);
            });
            std::vector<Text>& linea = lineas.emplace_back(n);
            for (std::size_t j = 0; j < n; ++j) {
                avisos.paso([&] { linea[j] = comoTexto(textos->at(static_cast<int32_t>(j + 1))); });
                anchos[j] = std::max(anchos[j], Len(linea[j]));
                if (totalizada[j]) avisos.paso([&] { totales[j] = totales[j] + conv::curPAN_MEM(linea[j], 2); });
            }
        }
    });

    // A total wider than its column widens it, as a wider value does, so no total is cut.
    const bool imprimeTotales = lineas.size() > 1 && conTotales;
    std::vector<Text> textosTotales(n);
    if (imprimeTotales)
        step(kTitulo, [&] {
            for (std::size_t j = 0; j < n; ++j) {
                if (totales[j].units != 0) textosTotales[j] = conv::str_currencyMEM_PAN(totales[j], true, 2, false);
                anchos[j] = std::max(anchos[j], Len(textosTotales[j]));
            }
        });

    // The grid's columns, read once: a width of 0 leaves the property out; a column whose width
    // cannot be read is printed, one whose alignment cannot be read prints left.
    std::vector<bool> visible(n, true);
    std::vector<int16_t> justificaciones(n, conv::kJustificarIzquierda);
    for (std::size_t j = 0; j < n; ++j) {
        Args columna{Variant(static_cast<int32_t>(j))};
        step(kTitulo, [&] {
            Args a = columna;
            visible[j] = CLng(CallByName(p_Grid, L"ColWidth", CallKind::PropertyGet, a)) > 0;
        });
        step(kTitulo, [&] {
            Args a = columna;
            justificaciones[j] = justificacion(CLng(CallByName(p_Grid, L"ColAlignment", CallKind::PropertyGet, a)));
        });
    }
    auto columnas = [&](const std::vector<Text>& textos, const std::vector<int16_t>& alineadas) {
        Text parte;
        for (std::size_t j = 0; j < n; ++j)
            if (visible[j]) parte += L' ' + conv::strJustificar(textos[j], conv::kTipoTexto, alineadas[j], anchos[j]);
        return parte;
    };
    auto imprimir = [&](bool negrita, const Text& linea) { conv::ImprimirCadena(negrita, linea, p_lngTama); };

    Text guiones;
    step(kTitulo, [&] {
        for (std::size_t k = 0; k < lineas.size(); ++k) {
            const Text parte = columnas(lineas[k], justificaciones);
            if (k > 0) {
                imprimir(false,
                         conv::strJustificar(std::to_wstring(k), conv::kTipoTexto, conv::kJustificarDerecha, 4) + L"." +
                             parte);
                continue;
            }
            guiones.assign(parte.size() + 10, L'-');
            const int32_t ancho = Len(guiones);
            imprimir(true, guiones);
            if (!p_strTitulo.empty()) {
                imprimir(true, Text());
                imprimir(
                    true,
                    conv::strJustificar(UCase(Trim(p_strTitulo)), conv::kTipoTexto, conv::kJustificarCentro, ancho));
                if (!p_strTitulo2.empty()) {
                    imprimir(true, Text());
                    imprimir(true,
                             conv::strJustificar(UCase(Trim(p_strTitulo2)), conv::kTipoTexto, conv::kJustificarCentro,
                                                 ancho));
                }
                imprimir(true, Text());
            }
            imprimir(true, Text(5, L' ') + parte);
            imprimir(true, guiones);
            imprimir(true, Text());
        }
    });

    // Totals are right-justified whatever the grid's alignment; a total of 0 prints blanks.
    if (imprimeTotales)
        step(kTitulo, [&] {
            const Text parte = columnas(textosTotales, std::vector<int16_t>(n, conv::kJustificarDerecha));
            imprimir(true, Text());
            imprimir(true, guiones);
            imprimir(true, Text(5, L' ') + parte);
            imprimir(true, guiones);
        });
}

}  // namespace qm::screens
