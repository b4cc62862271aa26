#pragma once
// Test support of the grid controller: the declarations list of a host form (a grid, buttons
// that depend on it), the real entity and SQL managers created by name and loaded from rows held
// in memory, the screen manager with the list's screen interface, and a storage object whose
// booRecuperarDatosSQL answers with rows the test gives and keeps every statement it was asked.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/testing.h"
#include "platform/automation/registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "screens/controlador_grid.h"
#include "screens/gestor_pantallas.h"
#include "screens/testdata/almacen_pantallas.h"

namespace qm::screens::prueba {

// Answers booRecuperarDatosSQL with `filas` (trimmed, as the storage object gives them), or
// False when `responde` is false.
class AlmacenSQL : public Dispatchable<AlmacenSQL> {
public:
    static constexpr const wchar_t* kClassName = L"AlmacenSQL";
    static void describe(Members<AlmacenSQL>& m) {
        m.method(L"booRecuperarDatosSQL", &AlmacenSQL::booRecuperarDatosSQL, {Variant(false)});
    }

    std::vector<Row> filas;
    bool responde = true;
    std::vector<Text> consultas;  // every statement asked, in order

    bool booRecuperarDatosSQL(const Text& p_strSQL, CollectionRef& p_Datos, bool& p_booIndexar) {
        consultas.push_back(p_strSQL);
        p_Datos->clear();
        if (!responde) return false;
        for (const Row& r : filas) {
            auto fila = Collection::create();
            for (const Text& t : r) fila->add(Variant(trimBlanks(t)));
            p_Datos->add(Variant(fila));
        }
        return true;
    }
};

// The declarations: OBSERVACIONES is bound to no column, so a loaded instance holds it first and
// then the connection's columns in their load order (by column name): CONJUNTA, CUOTA, EJERCICIO,
// NIF, NOMBRE. The rows of AlmacenSQL come in that column order.
inline std::vector<PropertyRow> propiedadesDeclaracion() {
    auto p = [](const wchar_t* orden, const wchar_t* campo, const wchar_t* tipo, const wchar_t* num, const wchar_t* cas,
                const wchar_t* eus, const wchar_t* decimales = L"0") {
        PropertyRow r;
        r.objeto = L"DECL", r.orden = orden, r.campo = campo, r.tipo = tipo, r.num = num, r.decimales = decimales;
        r.des_cas = cas, r.des_eus = eus;
        return r;
    };
    return {p(L"1", L"EJERCICIO", L"LNG", L"4", L"Ejercicio", L"Ekitaldia"),
            p(L"2", L"NIF", L"STR", L"9", L"NIF", L"IFZ"),
            p(L"3", L"NOMBRE", L"STR", L"12", L"Nombre", L"Izena"),
            p(L"4", L"CUOTA", L"CUR", L"2", L"Cuota", L"Kuota", L"2"),
            p(L"5", L"CONJUNTA", L"BOO", L"1", L"Conjunta", L"Baterakoa"),
            p(L"6", L"OBSERVACIONES", L"STR", L"20", L"Observaciones", L"Oharrak")};
}

inline std::shared_ptr<MemoryStorage> conexionesDeclaracion() {
    auto s = std::make_shared<MemoryStorage>(
        L"INTERFACES_BAS",
        std::vector<Text>{L"CONEXION", L"TABLA", L"CAMPO", L"CLAVE", L"OBJETO", L"PROPIEDAD", L"TIPO_BAS"});
    s->rows = {{L"DECLS", L"DECLARACIONES", L"EJERCICIO", L"S", L"DECL", L"EJERCICIO", L"NUM"},
               {L"DECLS", L"DECLARACIONES", L"NIF", L"S", L"DECL", L"NIF", L"TXT"},
               {L"DECLS", L"DECLARACIONES", L"NOMBRE", L"N", L"DECL", L"NOMBRE", L"TXT"},
               {L"DECLS", L"DECLARACIONES", L"CUOTA", L"N", L"DECL", L"CUOTA", L"NUM"},
               {L"DECLS", L"DECLARACIONES", L"CONJUNTA", L"N", L"DECL", L"CONJUNTA", L"TXT"}};
    return s;
}

// Rows of the statement's columns: CONJUNTA, CUOTA, EJERCICIO, NIF, NOMBRE.
inline std::vector<Row> tresDeclaraciones() {
    return {{L"N", L"-845.3", L"2023", L"12345678Z", L"ETXEBERRIA"},
            {L"S", L"1212.89", L"2023", L"87654321X", L"O'DONNELL"},
            {L"N", L"0", L"2022", L"12345678Z", L"ETXEBERRIA"}};
}

// The host's form: the list's grid, a button that needs a row and an array of two more.
inline ui::FormDecl formularioLista() {
    ui::FormDecl d(L"F_DECLARACIONES");
    d.add(ui::ControlType::Grid, L"grdLista").cells(2, 6, 1, 0).place(0, 0, 9000, 3000);
    d.add(ui::ControlType::CommandButton, L"cmdEditar");
    d.add(ui::ControlType::CommandButton, L"cmd", 0);
    d.add(ui::ControlType::CommandButton, L"cmd", 1);
    return d;
}

class ControladorTest : public ::testing::Test {
protected:
    void SetUp() override {
        gestor = gestorObjetos(propiedadesDeclaracion());
        ASSERT_TRUE(gestor);
        sql = CreateObject(L"QM47_Statements.clsGestorConexSQL");
        ASSERT_EQ(callMethod(sql, L"booCargarConexiones", {Variant(conexionesDeclaracion())}), Variant(true));

        almacenPantallas->agregar(FilaFormato{.formato = L"IMPORTE", .generico = L"IMPORTE", .miles = L"S"});
        almacenPantallas->agregar(FilaFormato{.formato = L"ENTERO", .generico = L"NUMERO", .mostrarCero = L"S"});
        // The list's screen: one row per property, in property order (INDICE 0 to 5).
        const wchar_t* propiedades[] = {L"EJERCICIO", L"NIF", L"NOMBRE", L"CUOTA", L"CONJUNTA", L"OBSERVACIONES"};
        const wchar_t* formatos[] = {L"ENTERO", L"", L"", L"IMPORTE", L"", L""};
        for (int i = 0; i < 6; ++i)
            almacenPantallas->agregar(FilaInterfaz{.pantalla = L"DECL",
                                                   .objeto = L"DECL",
                                                   .propiedad = propiedades[i],
                                                   .control = L"txt",
                                                   .indice = std::to_wstring(i),
                                                   .tipo = L"TEXTBOX",
                                                   .formato = formatos[i]});
        Variant a(almacenPantallas);
        ASSERT_TRUE(pantallas->booCargarGestorPantallas(a));

        almacen->filas = tresDeclaraciones();
        form = ui::createForm<ui::Form>(formularioLista());
        form->Load();
        grid = form->controlAs<ui::Grid>(L"grdLista");
        ASSERT_TRUE(desk->boxes().empty());
    }
    void TearDown() override { ui::unloadAllForms(); }

    // Inicializar by name with the fixture's objects.
    void inicializar(const Text& entidad = L"DECL", const Text& idioma = L"C") {
        llamar(L"Inicializar",
               {Variant(pantallas), Variant(sql), Variant(almacen), Variant(gestor), Variant(form), Variant(L"DECLS"),
                Variant(entidad), Variant(idioma), Variant(grid)});
    }
    Variant llamar(const Text& miembro, Args args) {
        return CallByName(ObjectRef(controlador), miembro, CallKind::Method, args);
    }
    Variant leer(const Text& miembro) { return getProperty(controlador, miembro); }
    void cargar(std::vector<Text> orden = {}) { llamar(L"CargarGrid", {Variant(testing::texts(orden))}); }

    // The grid's rows as tab-joined cells.
    std::vector<Text> filasGrid() const {
        std::vector<Text> v;
        for (int32_t r = 0; r < grid->Rows(); ++r) {
            Text fila;
            for (int32_t c = 0; c < grid->Cols(); ++c) fila += (c ? L"|" : L"") + grid->TextMatrix(r, c);
            v.push_back(fila);
        }
        return v;
    }
    bool habilitado(const Text& nombre, int16_t indice = -1) const {
        return form->findControl(nombre, indice)->Enabled();
    }

    testing::ScopedDesktop desk;
    ObjectRef gestor, sql;
    std::shared_ptr<AlmacenPantallas> almacenPantallas = std::make_shared<AlmacenPantallas>();
    std::shared_ptr<clsGestorPantallas> pantallas = std::make_shared<clsGestorPantallas>();
    std::shared_ptr<AlmacenSQL> almacen = std::make_shared<AlmacenSQL>();
    std::shared_ptr<clsControladorGrid> controlador = std::make_shared<clsControladorGrid>();
    std::shared_ptr<ui::Form> form;
    std::shared_ptr<ui::Grid> grid;
};

}  // namespace qm::screens::prueba
