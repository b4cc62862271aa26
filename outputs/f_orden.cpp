/*
 * Fills the ordering window's two lists and moves fields between them. Each list entry carries as
 * item data the 1-based position of its field: in colCampos for the left list, in colOrden for the
 * right one. An arrow click turns the affected entries into such positions, adds to or removes
 * from colOrden, and then rebuilds both lists, because a change to colOrden can shift the
 * positions. Moves take effect without a confirming step, and leaving the window undoes nothing.
 */
#include "outputs/f_orden.h"

#include "common/collection.h"
#include "common/failure.h"
#include "platform/automation/convert.h"
#include "platform/ui/controls.h"

namespace qm::outputs {

namespace {
// Title of the boxes that report a failed load step.
constexpr const wchar_t* kFormLoad = L"Form Load";

CollectionRef coleccion(const ObjectRef& gestor, const wchar_t* nombre) {
    return asCollection(getProperty(gestor, nombre));
}
Text nombreCampo(const ObjectRef& campo) { return CStr(getProperty(campo, L"strNombre")); }
}  // namespace

// These names are the contract with the selection window, which sets objGesPresentacion and reads
// booDatosModificados by text name.
void F_ORDEN::describe(Members<F_ORDEN>& m) {
    describeForm(m);
    m.field(L"booDatosModificados", &F_ORDEN::booDatosModificados)
        .field(L"objGesPresentacion", &F_ORDEN::objGesPresentacion);
}

ui::FormDecl F_ORDEN::diseno() {
    using ui::ControlType;
    ui::FormDecl d(L"F_ORDEN");
    d.place(0, 0, 5490, 4485).titled(L"Definición de la ordenación de la lista _");
    // The tags are message codes: on load CargarMensajes swaps the design captions for the texts
    // of these codes.
    d.tag = L"M_FORM_ORDEN";
    d.borderStyle = ui::border::SizableToolWindow;
    d.minButton = false;
    d.maxButton = false;
    d.showInTaskbar = false;
    d.startUpPosition = ui::startup::CenterScreen;
    d.add(ControlType::Frame, L"Fra").place(30, 30, 5385, 3885);
    auto titulo = [&](int16_t i, int32_t left, const wchar_t* caption, const wchar_t* tag) {
        d.add(ControlType::Label, L"lbl", i)
            .in(L"Fra")
            .place(left, 210, 2145, 435)
            .aligned(ui::align::Center)
            .withFont(L"MS Sans Serif", 8.25f, true)
            .back(ui::color::LightYellow)
            .text(caption)
            .withTag(tag);
    };
    titulo(0, 150, L"Campos Diponibles _", L"M_LISTA_DISP");
    titulo(1, 3090, L"Campos por los que se ordenará la lista _", L"M_LISTA_ORDEN");
    d.add(ControlType::ListBox, L"lst", 0).in(L"Fra").place(180, 720, 2085, 2985);
    d.add(ControlType::ListBox, L"lst", 1).in(L"Fra").place(3120, 720, 2085, 2985);
    // The array order fixes what mover does: 0 and 1 add, 2 and 3 remove, and the odd ones take
    // the whole list.
    const wchar_t* flechas[] = {L">", L">>", L"<", L"<<"};
    for (int16_t i = 0; i < 4; ++i)
        d.add(ControlType::CommandButton, L"cmd", i).in(L"Fra").place(2490, 1200 + 450 * i, 435, 405).text(flechas[i]);
    d.add(ControlType::CommandButton, L"cmdSalir").place(4170, 3990, 1245, 435).text(L"&Salir _").withTag(L"M_SALIR");
    return d;
}

F_ORDEN::F_ORDEN() : Dispatchable(diseno()) {
    on(ui::Event::Load, [this](ui::EventArgs&) {
        // Separate steps let each list load even if the messages fail; without a manager all three
        // fail and each one reports it.
        step(kFormLoad, [&] {
            ObjectRef yo = shared_from_this();
            Variant mensajes = getProperty(gestor(), L"objGestorMensajes");
            Args args{Variant(yo), Variant(L"M_FORM_ORDEN")};
            CallByName(mensajes, L"CargarMensajes", CallKind::Method, args);
        });
        step(kFormLoad, [&] { CargarCamposDisponibles(); });
        step(kFormLoad, [&] { CargarCamposOrden(); });
        booDatosModificados = false;
    });
    on(ui::Event::Terminate, [this](ui::EventArgs&) { objGesPresentacion.reset(); });
    on(L"cmd", ui::Event::Click, [this](ui::EventArgs& e) { mover(e.index); });
    on(L"cmdSalir", ui::Event::Click, [this](ui::EventArgs&) { quietStep([&] { Unload(); }); });
}

// Turns the weak reference into an owning one for the caller, and raises ObjectNotSet if the
// manager was never set or is gone.
ObjectRef F_ORDEN::gestor() const {
    ObjectRef g = objGesPresentacion.lock();
    if (!g) raise(err::ObjectNotSet);
    return g;
}

void F_ORDEN::CargarCamposDisponibles() {
    auto lista = controlAs<ui::ListBox>(L"lst", 0);
    lista->Clear();
    CollectionRef campos = coleccion(gestor(), L"colCampos");
    int32_t posicion = 0;
    for (const Variant& v : *campos) {
        // Counts skipped and failing fields too, so the number stays valid for colCampos: with
        // five fields, the second already ordered and the third not orderable, the entries carry
        // 1, 4 and 5.
        ++posicion;
        quietStep([&] {
            ObjectRef campo = v.object();
            if (!CBool(getProperty(campo, L"booOrdenable")) || booCampoEnOrden(campo)) return;
            lista->AddItem(CStr(getProperty(campo, L"strDescripcion")), Variant::missing());
            // NewIndex names the entry just added, wherever the list put it.
            lista->setItemData(lista->NewIndex(), posicion);
        });
    }
}

void F_ORDEN::CargarCamposOrden() {
    auto lista = controlAs<ui::ListBox>(L"lst", 1);
    lista->Clear();
    CollectionRef orden = coleccion(gestor(), L"colOrden");
    int32_t posicion = 0;
    for (const Variant& v : *orden) {
        ++posicion;
        quietStep([&] {
            lista->AddItem(CStr(getProperty(v.object(), L"strDescripcion")), Variant::missing());
            lista->setItemData(lista->NewIndex(), posicion);
        });
    }
}

// Compares by strNombre, the key mover uses in colOrden, not by object identity.
bool F_ORDEN::booCampoEnOrden(const ObjectRef& p_Campo) {
    const Text nombre = nombreCampo(p_Campo);
    for (const Variant& v : *coleccion(gestor(), L"colOrden"))
        if (nombreCampo(v.object()) == nombre) return true;
    return false;
}

void F_ORDEN::mover(int16_t boton) {
    quietStep([&] {
        const bool agregar = boton == 0 || boton == 1;
        const bool todos = boton == 1 || boton == 3;
        auto origen = controlAs<ui::ListBox>(L"lst", agregar ? 0 : 1);
        std::vector<int32_t> posiciones;
        if (todos) {
            for (int16_t i = 0; i < origen->ListCount(); ++i) posiciones.push_back(origen->ItemData(i));
        } else if (origen->ListIndex() >= 0) {
            // Without a selection posiciones stays empty and the click changes nothing.
            posiciones.push_back(origen->ItemData(origen->ListIndex()));
        }
        ObjectRef g = gestor();
        CollectionRef orden = coleccion(g, L"colOrden");
        if (agregar) {
            CollectionRef campos = coleccion(g, L"colCampos");
            for (int32_t p : posiciones)
                quietStep([&] {
                    const Variant& campo = campos->at(p);
                    orden->add(campo, nombreCampo(campo.object()));  // a name already there is not added again
                });
        } else {
            // From the last to the first, so the lower positions stay valid.
            for (auto p = posiciones.rbegin(); p != posiciones.rend(); ++p)
                quietStep([&] { orden->Remove(Variant(*p)); });
        }
        // Reached after the attempts, so the flag is also set when the chosen field was already in
        // the ordering.
        if (posiciones.empty()) return;
        booDatosModificados = true;
        quietStep([&] { CargarCamposDisponibles(); });
        quietStep([&] { CargarCamposOrden(); });
    });
}

}  // namespace qm::outputs
