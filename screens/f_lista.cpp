/*
 * Shows a list of coded entries in a grid and hands back the one the user accepts. The caller sets
 * the list, language, title and size after Initialize has put the defaults in place; loading then
 * runs cargar, which saves the design geometry, applies the size and language and fills the grid.
 * Resizing runs redimensionar, which works from that saved geometry, and the buttons and the
 * double click end in elegir, which stores the result and unloads the window. Loading reports its
 * failures, while resizing and choosing ignore theirs.
 */
#include "screens/f_lista.h"

#include <algorithm>

#include "common/failure.h"
#include "common/text.h"
#include "platform/automation/convert.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture.h"

namespace qm::screens {

namespace {

constexpr const wchar_t* kTituloCarga = L"Load";
constexpr int32_t kAnchoCodigo = 1000, kAnchoMinimoDescripcion = 3500;
constexpr int16_t kCentrado = 3, kIzquierda = 0;

// An item of a list entry as a text; an entry without it gives "".
Text textoDe(const Variant& entrada, const Text& clave) {
    // A failure here, such as a missing key or an entry that is no collection, ends in the empty
    // text, so one bad entry does not stop the loops in cargar.
    return quietGuard(Text(), [&] {
        const Variant& v = asCollection(entrada)->at(clave);
        return v.isText() ? v.text() : CStr(v);
    });
}

}  // namespace

void F_LISTA::describe(Members<F_LISTA>& m) {
    describeForm(m);
    m.field(L"Lista", &F_LISTA::Lista)
        .field(L"strIdioma", &F_LISTA::strIdioma)
        .field(L"strTitulo", &F_LISTA::strTitulo)
        .field(L"lngAncho", &F_LISTA::lngAncho)
        .field(L"lngAlto", &F_LISTA::lngAlto)
        .field(L"booAceptar", &F_LISTA::booAceptar)
        .field(L"strCodigo", &F_LISTA::strCodigo)
        .field(L"strDescripcion", &F_LISTA::strDescripcion);
}

ui::FormDecl F_LISTA::diseno() {
    using ui::ControlType;
    ui::FormDecl d(L"F_LISTA");
    d.place(60, 345, 4230, 3435).titled(L"Lista");
    d.borderStyle = ui::border::Sizable;
    d.minButton = false;
    d.icon = ui::picture::Window;
    d.startUpPosition = ui::startup::CenterScreen;
    // A grid of one row and two columns with no fixed ones. The single blank row is still there
    // when cargar starts to add entries, and cargar removes it.
    d.add(ControlType::Grid, L"grdLista").place(120, 90, 4035, 2805).cells(1, 2, 0, 0);
    // The index tells the buttons apart in elegir: 0 accepts, anything else cancels. cargar
    // replaces both captions with those of the language.
    d.add(ControlType::CommandButton, L"cmd", 0).place(1770, 2970, 1155, 435).text(L"&Aceptar_").asDefault();
    d.add(ControlType::CommandButton, L"cmd", 1).place(2970, 2970, 1155, 435).text(L"&Cancelar").asCancel();
    // Stays hidden: cargar uses it only to measure the width of texts.
    d.add(ControlType::PictureBox, L"picImagen").place(315, 3060, 825, 285).hidden();
    return d;
}

F_LISTA::F_LISTA() : Dispatchable(diseno()) {
    on(ui::Event::Initialize, [this](ui::EventArgs&) {
        strIdioma = L"C";
        strTitulo = L"Ondarrate Bulegoa";
        lngAncho = lngAlto = 0;
        booAceptar = false;
        strCodigo.clear();
        strDescripcion.clear();
        strColumnaDescripcion = L"DES_CAS";
    });
    on(ui::Event::Load, [this](ui::EventArgs&) { cargar(); });
    on(ui::Event::Resize, [this](ui::EventArgs&) { redimensionar(); });
    on(L"cmd", ui::Event::Click, [this](ui::EventArgs& e) { elegir(e.index); });
    // Passing 0 makes a double click take the same path as the accept button.
    on(L"grdLista", ui::Event::DblClick, [this](ui::EventArgs&) { elegir(0); });
    on(ui::Event::Terminate, [this](ui::EventArgs&) { Lista = nullptr; });
}

void F_LISTA::cargar() {
    auto paso = [](auto&& cuerpo) { step(kTituloCarga, cuerpo); };
    std::shared_ptr<ui::Grid> grid;
    std::shared_ptr<ui::CommandButton> aceptar, cancelar;
    std::shared_ptr<ui::PictureBox> medida;
    // The geometry has to be saved before the size changes below, since each change runs
    // redimensionar. guardada is set last, so it stays false when a control is not found or a
    // measure cannot be read.
    paso([&] {
        grid = controlAs<ui::Grid>(L"grdLista");
        aceptar = controlAs<ui::CommandButton>(L"cmd", 0);
        cancelar = controlAs<ui::CommandButton>(L"cmd", 1);
        medida = controlAs<ui::PictureBox>(L"picImagen");
        diseno_.ancho = Width();
        diseno_.alto = Height();
        diseno_.izquierda[0] = aceptar->Left();
        diseno_.izquierda[1] = cancelar->Left();
        diseno_.arriba = aceptar->Top();
        diseno_.altoGrid = grid->Height();
        diseno_.anchoGrid = grid->Width();
        diseno_.guardada = true;
    });
    if (!grid || !aceptar || !cancelar || !medida) return;
    // The measuring box takes the grid's font name and works in twips, so that its TextWidth can
    // serve as a column width.
    paso([&] { medida->setFontName(grid->FontName()); });
    paso([&] { medida->setScaleMode(ui::scale::Twips); });
    paso([&] { setCaption(L" " + strTitulo); });
    // Each change of size lays the window out again.
    paso([&] {
        if (lngAncho != 0) setWidth(lngAncho);
    });
    paso([&] {
        if (lngAlto != 0) setHeight(lngAlto);
    });
    // The comparison is exact, so a lower-case "e" gives Spanish.
    const bool euskera = strIdioma == L"E";
    strColumnaDescripcion = euskera ? L"DES_EUS" : L"DES_CAS";
    paso([&] { aceptar->setCaption(euskera ? L"&Onartu" : L"&Aceptar"); });
    paso([&] { cancelar->setCaption(euskera ? L"&Utzi" : L"&Cancelar"); });

    // The description column is as wide as the widest description in capitals, 3500 at least.
    double anchoDescripcion = kAnchoMinimoDescripcion;
    // If the list cannot be read, the failure is shown and the column keeps the width reached so
    // far.
    paso([&] {
        for (const Variant& entrada : collectionOf(Lista))
            anchoDescripcion =
                std::max(anchoDescripcion, medida->TextWidth(UCase(Trim(textoDe(entrada, strColumnaDescripcion)))));
    });
    paso([&] { grid->setColWidth(0, kAnchoCodigo); });
    paso([&] { grid->setColAlignment(0, kCentrado); });
    paso([&] { grid->setColWidth(1, roundToLong(anchoDescripcion)); });
    paso([&] { grid->setColAlignment(1, kIzquierda); });
    paso([&] { grid->setWordWrap(true); });

    // The entries take rows 0 to n - 1 in list order; the design's empty row moves to the end.
    int32_t entradas = 0;
    paso([&] {
        for (const Variant& entrada : collectionOf(Lista)) {
            // The second argument is the row to insert at, which is the index of the blank row.
            // After three entries the blank row is row 3, the one RemoveItem(entradas) takes out
            // below.
            grid->AddItem(textoDe(entrada, L"CODIGO") + L"\t" + textoDe(entrada, strColumnaDescripcion),
                          Variant(entradas));
            ++entradas;
        }
    });
    paso([&] {
        if (entradas > 0) {
            grid->RemoveItem(entradas);
        } else {
            // Only cancel is left.
            aceptar->setEnabled(false);
            grid->setEnabled(false);
        }
    });
    paso([&] { grid->Refresh(); });
}

void F_LISTA::redimensionar() {
    // A resize that comes before cargar has saved the geometry has nothing to measure against.
    if (!diseno_.guardada) return;
    // A step the window's size does not allow (too small) is skipped.
    const int32_t dW = diseno_.ancho - Width(), dH = diseno_.alto - Height();
    auto boton = [&](int16_t i) { return controlAs<ui::CommandButton>(L"cmd", i); };
    // The differences are design minus current size, so a larger window gives negative ones. At a
    // width of 5000, dW is 4230 - 5000 = -770 and the accept button moves from 1770 to 2540.
    quietStep([&] { boton(0)->setLeft(diseno_.izquierda[0] - dW); });
    quietStep([&] { boton(1)->setLeft(diseno_.izquierda[1] - dW); });
    quietStep([&] { boton(0)->setTop(diseno_.arriba - dH); });
    // Takes the first button's actual position, so the two stay level even when the step above was
    // skipped.
    quietStep([&] { boton(1)->setTop(boton(0)->Top()); });
    quietStep([&] { control(L"grdLista")->setHeight(diseno_.altoGrid - dH); });
    quietStep([&] { control(L"grdLista")->setWidth(diseno_.anchoGrid - dW); });
}

// The result is cleared first and booAceptar is set last, so a failure on the way leaves the
// choice unaccepted. The window unloads in every case, because the return inside the step leaves
// only that step.
void F_LISTA::elegir(int16_t boton) {
    booAceptar = false;
    strCodigo.clear();
    strDescripcion.clear();
    if (boton == 0) {
        quietStep([&] {
            const int32_t fila = controlAs<ui::Grid>(L"grdLista")->RowSel();
            if (fila < 0) return;
            // A row the list does not hold (a list changed while shown) is not an acceptance.
            const Variant entrada = collectionOf(Lista).at(fila + 1);
            strCodigo = textoDe(entrada, L"CODIGO");
            strDescripcion = textoDe(entrada, strColumnaDescripcion);
            booAceptar = true;
        });
    }
    quietStep([&] { Unload(); });
}

}  // namespace qm::screens
