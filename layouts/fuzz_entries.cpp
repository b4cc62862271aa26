/*
 * Runs arbitrary bytes through the layout processor and tells the fuzz target, by returning false,
 * when a result contradicts an earlier one. One entry treats the bytes as a definition file: load,
 * apply one edit derived from the same bytes, save, load the copy into a second processor and
 * compare the two. The other treats them as a record, takes it apart with the fixture layouts and
 * rebuilds it from the parts. Both install a silent desktop first, so message boxes get an answer
 * without a user.
 */
#include "layouts/fuzz_entries.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "layouts/procesador_ficheros.h"
#include "platform/automation/convert.h"
#include "platform/platform.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/ui/desktop.h"

#ifndef QM47_TESTDATA_DIR
#error "QM47_TESTDATA_DIR names the folder of the fixture layouts"
#endif

namespace qm::layouts::fuzz {

namespace {

// Answers every box with its default button and keeps nothing.
class SilentDesktop : public ui::DesktopService {
public:
    int messageBox(const ui::MessageBox& box) override { return box.defaultResult(); }
};

// Member order matters: platform_ wraps the platform in force beforehand, is built before
// installed_ receives it, and is destroyed after it.
class SilentScope {
public:
    SilentScope() { platform_.setDesktop(std::make_shared<SilentDesktop>()); }

private:
    ForwardingPlatform platform_{platform()};
    PlatformInstallation installed_{platform_};
};

// The process id in the name keeps fuzzing processes that run side by side from overwriting each
// other's files.
Text scratch(const wchar_t* name) {
    return sys::joinPath(sys::tempDirectory(), L"qm47_fuzz_" + std::to_wstring(::getpid()) + L"_" + name);
}

// The scratch files of this process, removed when it ends.
struct Borrador {
    Text origen = scratch(L"formatos.txt"), copia = scratch(L"copia.txt");
    ~Borrador() {
        std::remove(sys::nativePath(origen).c_str());
        std::remove(sys::nativePath(copia).c_str());
    }
};

// The definition rows of every layout as texts, leaving out the viewer type (not written).
std::vector<Text> filas(clsProcesadorFicheros& p) {
    std::vector<Text> r;
    for (int16_t i = 1; i <= p.colFormatos().Count(); ++i) {
        auto datos = Collection::create();
        p.ObtenerDatosFormato(CStr(p.strNombreFormato(i)), datos);
        for (const Variant& fila : *datos) {
            const auto& c = *asCollection(fila);
            Text t;
            // Cells past the twelfth are ignored. The separator keeps cell borders visible, so
            // "A","BC" and "AB","C" give different texts.
            for (int32_t k = 1; k <= c.Count() && k <= 12; ++k) t += CStr(c.at(k)) + L"\x1f";
            r.push_back(t);
        }
    }
    return r;
}

// A field definition by key whose values follow from `h`; the length suits every type.
CollectionRef definicion(const Text& nombre, uint64_t h) {
    auto d = Collection::create();
    // For h = 1234: even, so the counter is "234"; the length is 6 + 1234 % 5 = 10; 1234 % 3 is 1,
    // so CPO_OBL is "N". An odd h gives the counter "-".
    const Text contador = h % 2 ? Text(L"-") : std::to_wstring(h % 1000);
    const Text tipo(kTiposCampo[h % std::size(kTiposCampo)].nombre);
    for (auto [k, v] : {std::pair<const wchar_t*, Text>{L"CPO_CON", contador},
                        {L"CPO_NOM", nombre},
                        {L"CPO_TIP", tipo},
                        {L"CPO_LON", std::to_wstring(6 + h % 5)},
                        {L"CPO_CIE", L""},
                        {L"CPO_DEF", L""},
                        {L"CPO_DES", L"Editado"},
                        {L"CPO_OBL", h % 3 ? L"N" : L"S"},
                        {L"CPO_OBJ", L""},
                        {L"CPO_PRO", L""},
                        {L"CPO_VIS", L""}})
        d->add(Variant(v), k);
    return d;
}

// One edit of a loaded layout, chosen by the bytes: a field put in a placeholder's place, a field
// changed in place or renamed, an item removed, or a field added at the end.
void editar(clsProcesadorFicheros& p, const uint8_t* data, std::size_t size) {
    // Hashes all the bytes with wrapping unsigned arithmetic, so the same input repeats the same
    // edit and a failure can be reproduced.
    uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    if (p.colFormatos().empty()) return;
    // Positions start at 1: with h % 251 = 200 and 3 layouts, 200 % 3 = 2 picks the third. The
    // empty check above prevents a division by zero.
    const auto& f = static_cast<const ClsFormato&>(
        objeto(p.colFormatos().at(1 + static_cast<int32_t>(h % 251) % p.colFormatos().Count())));
    // The layout and item names are held as copies, since the edits below change the collection
    // they come from. A layout without items gives an empty item name.
    const Text formato = f.strNombre();
    const Collection& items = f.colCamposFormato();
    const Text item = items.empty() ? Text() : items.keyAt(1 + static_cast<int32_t>((h >> 8) % 509) % items.Count());
    const Text nuevo = L"E" + std::to_wstring((h >> 16) % 100);
    const uint64_t valores = h >> 24;
    switch ((h >> 4) % 5) {
        case 0:
            // The placeholder has to be inserted first, because the next call finds it by the name
            // CPO_KKK.
            p.InsertarCampoVacio(formato, item);
            p.booABM_Campo(formato, L"CPO_KKK", definicion(nuevo, valores), false);
            break;
        case 1: p.booABM_Campo(formato, item, definicion(item, valores), false); break;
        case 2: p.booABM_Campo(formato, item, definicion(nuevo, valores), false); break;
        case 3: p.booABM_Campo(formato, item, nullptr, true); break;
        default: p.booABM_Campo(formato, L"", definicion(nuevo, valores), false); break;
    }
}

// Layouts that hold items (a layout without any is not written back).
int32_t conItems(const clsProcesadorFicheros& p) {
    int32_t n = 0;
    for (const Variant& v : p.colFormatos())
        if (!static_cast<const ClsFormato&>(objeto(v)).colCamposFormato().empty()) ++n;
    return n;
}

}  // namespace

// A refused load or save counts as a pass; false means that a saved copy did not load or came back
// different.
bool cargarFormatos(const uint8_t* data, std::size_t size) {
    SilentScope silent;
    static const Borrador ficheros;
    const Text& origen = ficheros.origen;
    const Text& copia = ficheros.copia;
    {
        // The inner block closes the stream, so the bytes are on file before the load reads them.
        std::ofstream out(sys::nativePath(origen), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    clsProcesadorFicheros p;
    if (!p.booFormatos_Cargar(origen)) return true;
    editar(p, data, size);
    if (!p.booFormatos_Guardar(copia)) return true;
    clsProcesadorFicheros q;
    if (!q.booFormatos_Cargar(copia)) return false;
    // Definition rows list every table row: compare them while they stay few.
    int64_t numero = 0;
    for (const Variant& v : p.colFormatos()) {
        for (const Variant& item : static_cast<const ClsFormato&>(objeto(v)).colCamposFormato()) {
            const auto& e = elemento(item);
            // One factor is widened to 64 bits before the product. A table of 100 rows by 60
            // fields adds 6000, enough to pass the limit below and leave just the count of layouts
            // with items to compare.
            numero += e.esTabla()
                ? static_cast<const clsTabla&>(e).lngFilas() * int64_t{static_cast<const clsTabla&>(e).lngCampos()}
                : 1;
        }
    }
    if (numero > 5000) return conItems(q) == conItems(p);
    return filas(p) == filas(q);
}

bool descomponerRegistro(const uint8_t* data, std::size_t size) {
    SilentScope silent;
    // Loaded on the first call and reused for later inputs; it is never deleted, so no destructor
    // runs at exit.
    static clsProcesadorFicheros* p = [] {
        auto* proc = new clsProcesadorFicheros;
        proc->booFormatos_Cargar(QM47_TESTDATA_DIR L"/formatos.txt");
        return proc;
    }();
    const Text registro = codepage::fromCp1252(std::string_view(reinterpret_cast<const char*>(data), size));
    auto datos = Collection::create();
    Text formato;
    p->booFTO_COL(registro, datos);
    p->booFTO_MAP(registro, datos);
    p->booFTO_MAO(registro, datos, formato);
    auto mao = datos;
    // datos moves on to a new collection, so what the three calls above gathered stays in mao for
    // the list box call.
    datos = Collection::create();
    p->booFTO_CamposValoresCOL(registro, datos, formato);
    auto lista = Collection::create();
    if (!formato.empty()) p->booLstbox_Maestro_For(formato, mao, lista);

    // A failed check clears this without returning, so the remaining calls still run on the same
    // input.
    bool ok = true;
    for (int16_t i = 1; i <= p->colFormatos().Count(); ++i) {
        Text nombre = CStr(p->strNombreFormato(i));
        auto mac = Collection::create();
        p->booFTO_MAC(registro, mac, nombre);
        // Whatever came out builds a record of the layout's length, or none at all.
        Text nuevo = p->strMAC_FTO(nombre, mac);
        if (!nuevo.empty() && static_cast<int64_t>(nuevo.size()) != p->formato(nombre)->lnglongitud()) ok = false;
        auto col = Collection::create();
        // This call takes no layout name, so the same record's values are offered to each layout
        // in turn, including ones it does not belong to.
        p->booFTO_COL(registro, col);
        Text deCol = p->strCOL_FTO(nombre, col);
        if (!deCol.empty() && static_cast<int64_t>(deCol.size()) != p->formato(nombre)->lnglongitud()) ok = false;
    }
    Text vacio;
    for (const wchar_t* campo : {L"TIPO", L"BASE", L"TIPO_IVA", L"CUOTA", L"AJUSTE", L"AÑO", L"TOTAL"}) {
        p->strFTO_ExtraerCampo(registro, campo, L"", 0, vacio);
        p->lngFTO_ExtraerCampo(registro, campo, L"", 0);
        p->booFTO_ExtraerCampo(registro, campo, L"", 0);
        p->curFTO_ExtraerCampo(registro, campo, L"", 0, Currency::fromWhole(1));
        p->curFTO_ExtraerCampoDecimal(registro, campo, L"", 0);
        // Assignment writes into its argument, so each one starts from a fresh copy and registro
        // stays intact for the next field.
        Text copia = registro;
        p->booFTO_AsignarValor(copia, registro.substr(0, 12), campo, L"", 0);
    }
    for (int16_t fila : {int16_t{0}, int16_t{1}, int16_t{3}, int16_t{200}}) {
        p->strFTO_ExtraerCampo(registro, L"CONCEPTO", L"LINEAS", fila, vacio);
        Text copia = registro;
        p->booFTO_AsignarValor(copia, L"12", L"CANTIDAD", L"LINEAS", fila);
    }
    // The parts are discarded: this call just has to finish, and the result rests on the length
    // checks above.
    auto partes = Collection::create();
    p->booFSP_COL(registro, partes, L"|", 14);
    return ok;
}

}  // namespace qm::layouts::fuzz
