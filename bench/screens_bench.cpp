// A 40-field screen shown from an entity instance and read back into it (booMEM_PAN then
// booPAN_MEM), 10,000 times, against direct calls that set and read the same text boxes' texts
// with the same conversions and formats, in one run. Amounts, whole numbers, texts and dates, ten
// of each, on a shown host form. The run prints the ratio of the two against its target (within
// 3x) and fails when a message box appears, a call fails or the two ways leave different texts
// or values.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/bench_support.h"
#include "conversions/from_text.h"
#include "conversions/to_text.h"
#include "platform/automation/registry.h"
#include "platform/platform.h"
#include "platform/system/codepage.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"
#include "screens/gestor_pantallas.h"
#include "screens/interfaz_pantalla.h"
#include "tests/support/memory_storage.h"

namespace {

using qm::Text;
using qm::Variant;
namespace ui = qm::ui;

// Builds a form with an array of text boxes and describes it twice: as table rows for the screen
// manager and as Campo records for the direct conversions. Bench loads the entity manager, then
// the screen manager, then shows the form and fills one entity instance. Both benchmarks write to
// and read from the same text boxes, so each copies the texts and values it ends with into the
// vectors at namespace level before the other overwrites them. main compares those copies and then
// unloads the form.
constexpr int kVeces = 10000;
constexpr int kCampos = 40;
constexpr double kTargetRatio = 3.0;

// The kind of field i, with its memory type, its display format and the options that format
// gives the control (the same for both ways).
struct Campo {
    Text propiedad, tipo, formato, generico;
    int32_t longitud, decimales;
    bool mostrarCero, miles, signo, puntoComa;
};

Campo campo(int i) {
    const Text nombre = L"CAMPO_" + std::to_wstring(i);
    // The remainder deals the kinds out in turn, so 40 fields give ten of each: 0, 4, 8 are
    // amounts, 1, 5, 9 whole numbers, and so on.
    switch (i % 4) {
        case 0: return {nombre, L"CUR", L"IMPORTE", L"IMPORTE", 20, 2, false, true, true, false};
        case 1: return {nombre, L"LNG", L"ENTERO", L"NUMERO", 9, 0, true, false, false, false};
        case 2: return {nombre, L"STR", L"TEXTO", L"TEXTO", 40, 0, false, false, true, false};
        default: return {nombre, L"STR", L"FECHA", L"FECHA", 10, 0, false, false, true, false};
    }
}

// Both ways start from these values: the instance is filled with them once, and the direct way
// copies them at the start of each run.
Variant valorInicial(int i) {
    switch (i % 4) {
        // Units are ten-thousandths. Field 0 gets -123456789, that is -12345.6789, with more
        // decimals than the two its format has; every second amount is negative. The product is
        // formed in 64 bits because field 36 reaches 4567901193, beyond 32 bits.
        case 0: return Variant(qm::Currency::fromUnits(int64_t{123456789} * (i + 1) * (i % 8 == 0 ? -1 : 1)));
        case 1: return Variant(int32_t{1000 + 37 * i});
        case 2: return Variant(L"Muñoz Ibáñez, Iñaki " + std::to_wstring(i));
        // Gives days 21 to 29, all valid in June: field 3 gets 24-06-2025, ten characters as the
        // field's length asks.
        default: return Variant(L"2" + std::to_wstring(i % 9 + 1) + L"-06-2025");
    }
}

// One storage object answering the three screen tables.
struct TresTablas : qm::Dispatchable<TresTablas> {
    static constexpr const wchar_t* kClassName = L"TresTablas";
    static void describe(qm::Members<TresTablas>& m) { m.method(L"booRecuperarDatos", &TresTablas::booRecuperarDatos); }
    std::vector<std::shared_ptr<qm::testing::MemoryStorage>> tablas;
    bool booRecuperarDatos(qm::CollectionRef& campos, qm::CollectionRef& t, qm::CollectionRef& opciones,
                           qm::CollectionRef& orden, qm::CollectionRef& datos) {
        for (auto& s : tablas)
            if (s->table == t->at(1).text()) return s->booRecuperarDatos(campos, t, opciones, orden, datos);
        return false;
    }
};

struct Bench {
    qm::bench::Guard guard;
    qm::ObjectRef gestor;
    std::shared_ptr<qm::screens::clsGestorPantallas> pantallas = std::make_shared<qm::screens::clsGestorPantallas>();
    qm::ObjectRef interfaz;
    std::shared_ptr<ui::Form> form;
    // instancia holds the property values of one entity; valores holds that instance under the
    // entity's name and is what the transfers receive.
    qm::CollectionRef instancia, valores;
    std::vector<Campo> campos;
    // Borrowed from the form, in index order, so cajas[i] belongs to campos[i].
    std::vector<ui::TextBox*> cajas;

    static void fail(const std::string& why) { qm::bench::fail(why); }

    Bench() {
        std::vector<qm::testing::PropertyRow> propiedades;
        auto formatos = std::make_shared<qm::testing::MemoryStorage>(
            L"INTERFACES_PAN_FORMATOS",
            std::vector<Text>{L"FORMATO", L"FORMATO_GENERICO", L"SEPARADORES_MILES", L"SIGNO", L"LONGITUD",
                              L"DECIMALES", L"CEROS_IZQUIERDA", L"CEROS_DERECHA", L"MAYUSCULAS", L"MOSTRAR_CERO",
                              L"PUNTO_COMA", L"CUALQUIER_CARACTER", L"ALFABETICOS", L"DIGITOS", L"ESPACIOS",
                              L"OTROS_CARACTERES", L"PROHIBIDOS"});
        // The values follow the column order above. IMPORTE has S for thousands and sign and N for
        // showing zero, which campo() repeats as miles and signo true and mostrarCero false.
        formatos->rows = {
            {L"IMPORTE", L"IMPORTE", L"S", L"S", L"", L"", L"", L"", L"", L"N", L"N", L"S", L"", L"", L"", L"", L""},
            {L"ENTERO", L"NUMERO", L"N", L"N", L"9", L"0", L"", L"", L"", L"S", L"N", L"S", L"", L"", L"", L"", L""},
            {L"TEXTO", L"TEXTO", L"", L"", L"", L"", L"", L"", L"N", L"", L"", L"S", L"", L"", L"", L"", L""},
            {L"FECHA", L"FECHA", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L""}};
        auto interfaces = std::make_shared<qm::testing::MemoryStorage>(
            L"INTERFACES_PAN",
            std::vector<Text>{L"PANTALLA", L"OBJETO", L"PROPIEDAD", L"CONTROL", L"INDICE", L"TIPOCONTROL", L"FORMATO",
                              L"ALINEACION"});
        auto definiciones = std::make_shared<qm::testing::MemoryStorage>(
            L"DEFINICIONES_PAN",
            std::vector<Text>{L"PANTALLA", L"CONTROL", L"INDICE", L"DES_CAS", L"DES_EUS", L"TIPOCONTROL"});
        ui::FormDecl d(L"F_BANCO");
        // One pass writes every description of field i, so the property, its interface row and its
        // text box share the index i.
        for (int i = 0; i < kCampos; ++i) {
            Campo c = campo(i);
            campos.push_back(c);
            qm::testing::PropertyRow p;
            p.objeto = L"BANCO", p.orden = std::to_wstring(i + 1), p.campo = c.propiedad, p.tipo = c.tipo;
            // NUM means decimals for an amount and length for the other types, so an amount's
            // longitud of 20 is not stored here.
            p.num = c.tipo == L"CUR" ? L"2" : std::to_wstring(c.longitud);
            p.decimales = std::to_wstring(c.decimales);
            propiedades.push_back(p);
            // Ties property CAMPO_i to element i of the control array txt.
            interfaces->rows.push_back(
                {L"BANCO", L"BANCO", c.propiedad, L"txt", std::to_wstring(i), L"TEXTBOX", c.formato, L"DER"});
            // Boxes 285 high placed every 300 do not overlap.
            d.add(ui::ControlType::TextBox, L"txt", static_cast<int16_t>(i)).place(120, 120 + 300 * i, 2400, 285);
        }
        Variant cargaObjetos(qm::testing::objetosStorage(propiedades));
        gestor = qm::CreateObject(L"QM47_Entities.clsgestorObjetos");
        if (qm::callMethod(gestor, L"booCargarGestorObjetos", {cargaObjetos}) != Variant(true)) fail("entity load");

        auto tres = std::make_shared<TresTablas>();
        // definiciones has its columns but no rows; it is still listed, so that a request for that
        // table gets an answer and not false.
        tres->tablas = {formatos, interfaces, definiciones};
        Variant almacen(tres);
        if (!pantallas->booCargarGestorPantallas(almacen)) fail("screen load");
        // The interface is found under the PANTALLA value of the rows above.
        interfaz = pantallas->Interfaces->at(Text(L"BANCO")).object();

        form = ui::createForm<ui::Form>(d);
        form->Show(0);
        for (int i = 0; i < kCampos; ++i)
            cajas.push_back(form->controlAs<ui::TextBox>(L"txt", static_cast<int16_t>(i)).get());
        instancia = qm::Collection::create();
        // The instance is created before the assignments, which then set its properties by name.
        qm::callMethod(gestor, L"booCrearObjeto", {Variant(L"BANCO"), Variant(instancia)});
        for (int i = 0; i < kCampos; ++i)
            qm::callMethod(gestor, L"AsignarValor",
                           {Variant(L"BANCO"), Variant(campos[i].propiedad), valorInicial(i), Variant(instancia)});
        valores = qm::Collection::create();
        valores->add(Variant(instancia), Text(L"BANCO"));
    }

    // The texts the controls hold and the values the instance holds, to compare both ways.
    std::vector<Text> textos() const {
        std::vector<Text> t;
        for (const ui::TextBox* c : cajas) t.push_back(c->text());
        return t;
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// Overwritten at the end of every run, so main sees what the last run of each way left.
std::vector<Text> textosPorNombre, textosDirectos;
std::vector<Variant> valoresPorNombre, valoresDirectos;

void BM_PantallaPorNombre(benchmark::State& state) {
    Bench& b = bench();
    if (!qm::bench::check(state)) return;
    // Built once, outside the timed loop, so that wrapping the objects is not measured.
    const Variant form(b.form), valores(b.valores), gestor(b.gestor), idioma(L"C");
    for (auto _ : state) {
        try {
            for (int n = 0; n < kVeces; ++n) {
                // Each call gets its own argument list, so nothing a call leaves in one reaches
                // the next.
                qm::Args mostrar{form, valores, gestor, idioma};
                qm::Args leer{form, valores, gestor, idioma};
                // The read back runs only if showing the instance returned True; either failure
                // ends the inner loop, and the check after it ends the run.
                if (qm::CallByName(b.interfaz, L"booMEM_PAN", qm::CallKind::Method, mostrar) != Variant(true) ||
                    qm::CallByName(b.interfaz, L"booPAN_MEM", qm::CallKind::Method, leer) != Variant(true)) {
                    b.fail("a transfer failed");
                    break;
                }
            }
        } catch (const qm::AutomationError& e) { b.fail(e.what()); }
        if (!qm::bench::check(state)) return;
    }
    textosPorNombre = b.textos();
    // The function runs several times, and push_back would otherwise add to the values of the run
    // before.
    valoresPorNombre.clear();
    // instancia is not reset between runs, while the direct way starts afresh each time. The
    // comparison therefore needs a round trip that settles: once an amount has two decimals,
    // further trips leave it as it is.
    for (const Campo& c : b.campos) valoresPorNombre.push_back(b.instancia->at(c.propiedad));
    // Counts fields, 10,000 * 40 = 400,000 for each iteration.
    state.SetItemsProcessed(state.iterations() * kVeces * kCampos);
}

void BM_PantallaDirecta(benchmark::State& state) {
    Bench& b = bench();
    if (!qm::bench::check(state)) return;
    std::vector<Variant> memoria;
    for (int i = 0; i < kCampos; ++i) memoria.push_back(valorInicial(i));
    for (auto _ : state) {
        try {
            for (int n = 0; n < kVeces; ++n) {
                // All the boxes are written before any is read, the same order as booMEM_PAN
                // followed by booPAN_MEM.
                for (int i = 0; i < kCampos; ++i) {
                    const Campo& c = b.campos[static_cast<std::size_t>(i)];
                    b.cajas[static_cast<std::size_t>(i)]->setText(
                        qm::conv::strMEM_PAN(memoria[static_cast<std::size_t>(i)], c.longitud, c.decimales,
                                             c.mostrarCero, false, c.miles, c.generico, false, 0));
                }
                for (int i = 0; i < kCampos; ++i) {
                    const Campo& c = b.campos[static_cast<std::size_t>(i)];
                    Text t = qm::trimBlanks(b.cajas[static_cast<std::size_t>(i)]->text());
                    Variant v =
                        qm::conv::varPAN_MEM(t, c.tipo, c.longitud, c.decimales, c.generico, c.puntoComa, c.signo);
                    // An empty Variant is how the conversion reports a text it could not turn into
                    // a value.
                    if (v.isEmpty()) b.fail("a value could not be formed");
                    // The value read back is what the next round shows, as happens with the
                    // instance in the other way.
                    memoria[static_cast<std::size_t>(i)] = std::move(v);
                }
            }
        } catch (const qm::AutomationError& e) { b.fail(e.what()); }
        if (!qm::bench::check(state)) return;
    }
    textosDirectos = b.textos();
    valoresDirectos = memoria;
    state.SetItemsProcessed(state.iterations() * kVeces * kCampos);
}

// Each way runs five times; the ratio compares the fastest run of each, in processor time, so
// that other work on the machine weighs on neither.
BENCHMARK(BM_PantallaPorNombre)->Apply(qm::bench::repeated)->Repetitions(5);
BENCHMARK(BM_PantallaDirecta)->Apply(qm::bench::repeated)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return qm::bench::run(argc, argv, [](qm::bench::Reporter& r) {
        Bench& b = bench();
        // A way that did not run leaves its vectors empty, so the comparison is made only when
        // both were timed.
        if (!qm::bench::failed() && r.seconds("BM_PantallaPorNombre") && r.seconds("BM_PantallaDirecta"))
            qm::bench::expect(textosPorNombre == textosDirectos && valoresPorNombre == valoresDirectos,
                              "the two ways left different texts or values");
        r.ratio("booMEM_PAN + booPAN_MEM of a 40-field screen / direct texts and conversions", "BM_PantallaPorNombre",
                "BM_PantallaDirecta", qm::bench::Target{kTargetRatio});
        // The results were copied out of the boxes earlier, so the form can go; cajas must not be
        // used after this.
        b.form->Unload();
    });
}
