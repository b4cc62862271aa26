/*
 * Lays out a small borderless window and fills its labels with the texts its host assigned. The
 * constructor hands the layout to the base class and registers two handlers: Initialize gives the
 * text fields their starting values, and Load centres the window and copies the fields into the
 * labels. A field assigned after Load therefore no longer reaches its label; the message does,
 * because setStrMensaje writes straight to the label.
 */
#include "screens/f_inicio.h"

#include "common/failure.h"
#include "platform/automation/convert.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"

namespace qm::screens {

void F_INICIO::describe(Members<F_INICIO>& m) {
    describeForm(m);
    m.field(L"strCaption", &F_INICIO::strCaption)
        .field(L"strAplicacion", &F_INICIO::strAplicacion)
        .field(L"strEjercicio", &F_INICIO::strEjercicio)
        .let(L"strMensaje", &F_INICIO::setStrMensaje)
        .method(L"Descargar", &F_INICIO::Descargar);
}

ui::FormDecl F_INICIO::diseno() {
    using ui::ControlType;
    ui::FormDecl d(L"F_INICIO");
    d.place(0, 0, 4395, 4905);
    d.borderStyle = ui::border::None;
    d.controlBox = false;
    d.minButton = false;
    d.maxButton = false;
    d.showInTaskbar = false;
    d.backColor = ui::color::Window;
    // The frame starts 60 above the window's top edge and is 60 taller than the window, so both
    // end at the same height: -60 + 4965 = 4905.
    d.add(ControlType::Frame, L"fraInicio")
        .place(0, -60, 4395, 4965)
        .back(ui::color::Window)
        .fore(ui::color::WindowText);
    // Declared before the labels, so it lies behind them.
    d.add(ControlType::Image, L"Image1").in(L"fraInicio").place(60, 150, 4245, 4740).withPicture(L"F_INICIO.Image1");
    d.add(ControlType::Label, L"lblCaption")
        .in(L"fraInicio")
        .place(90, 180, 4155, 555)
        .aligned(ui::align::Center)
        .transparent()
        .withFont(L"MS Sans Serif", 18)
        .text(L"Ondarrate Bulegoa");
    d.add(ControlType::Label, L"lblAplicacion")
        .in(L"fraInicio")
        .place(150, 1260, 4035, 2535)
        .aligned(ui::align::Center)
        .transparent()
        .withFont(L"Arial", 14.25f)
        .text(L"APLICACION");
    d.add(ControlType::Label, L"lblMensaje")
        .in(L"fraInicio")
        .place(60, 4710, 4245, 195)
        .transparent()
        .text(L"Mensaje ...");
    return d;
}

F_INICIO::F_INICIO() : Dispatchable(diseno()) {
    on(ui::Event::Initialize, [this](ui::EventArgs&) {
        strCaption = L"Ondarrate Bulegoa";
        strAplicacion.clear();
        strEjercicio.clear();
    });
    on(ui::Event::Load, [this](ui::EventArgs&) {
        // Dividing by 2.0 keeps the half for the rounding: on a screen 15360 wide, (15360 - 4395)
        // / 2.0 is 5482.5.
        quietStep([&] { setLeft(roundToLong((ui::screenWidth() - Width()) / 2.0)); });
        quietStep([&] { setTop(roundToLong((ui::screenHeight() - Height()) / 2.0)); });
        quietStep([&] { controlAs<ui::Label>(L"lblCaption")->setCaption(strCaption); });
        quietStep([&] { controlAs<ui::Label>(L"lblAplicacion")->setCaption(strAplicacion + L"\r\n" + strEjercicio); });
        setStrMensaje(L"Iniciando Aplicación");
    });
}

void F_INICIO::setStrMensaje(const Text& p_strMensaje) {
    // Setting the label and processing the messages are separate steps, so a failure in the first
    // does not stop the second.
    quietStep([&] { controlAs<ui::Label>(L"lblMensaje")->setCaption(p_strMensaje + L" ..."); });
    quietStep([] { ui::DoEvents(); });
}

void F_INICIO::Descargar() {
    quietStep([&] { Unload(); });
}

}  // namespace qm::screens
