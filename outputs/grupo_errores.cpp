#include "outputs/grupo_errores.h"

#include <unordered_set>
#include <vector>

#include "common/failure.h"
#include "platform/automation/convert.h"

namespace qm::outputs {

namespace {
constexpr const wchar_t* kTituloNumero = L"lngNumeroErrores";
constexpr int32_t kPilaInsuficiente = 28;

Text claveNormal(const Text& clave) { return toUpper(trimBlanks(clave)); }
}  // namespace

void clsGrupoErrores::describe(Members<clsGrupoErrores>& m) {
    using T = clsGrupoErrores;
    m.field(L"strClave", &T::strClave)
        .field(L"strClavePadre", &T::strClavePadre)
        .field(L"strDescripcion", &T::strDescripcion)
        .field(L"booDesplegado", &T::booDesplegado)
        .field(L"strTipoGrupo", &T::strTipoGrupo)
        .field(L"colHijos", &T::colHijos)
        .field(L"colErrores", &T::colErrores)
        .get(L"intImagen", &T::intImagen)
        .method(L"AgregarError", &T::AgregarError)
        .get(L"lngNumeroErrores", &T::lngNumeroErrores)
        .method(L"EliminarHijo", &T::EliminarHijo);
}

clsGrupoErrores::clsGrupoErrores() : colHijos(Collection::create()), colErrores(Collection::create()) {}

int16_t clsGrupoErrores::intImagen() const {
    return quietGuard(imagen::Ninguna, [&] {
        const Text tipo = claveNormal(strTipoGrupo);
        if (tipo == L"ERROR") return imagen::Error;
        if (tipo == L"GRUPO") return imagen::Grupo;
        if (tipo == L"INFORMATIVO") return imagen::Informativo;
        return imagen::Ninguna;
    });
}

void clsGrupoErrores::AgregarError(const Text& p_strMensaje, const Text& p_strCampo, const Text& p_strValor) {
    quietStep([&] {
        Collection& errores = collectionOf(colErrores);
        auto entrada = Collection::create();
        entrada->add(Variant(trimBlanks(p_strMensaje)));
        entrada->add(Variant(trimBlanks(p_strCampo)));
        entrada->add(Variant(trimBlanks(p_strValor)));
        errores.add(Variant(std::move(entrada)));
    });
}

// Each group counts its own entries plus what each child counts. A group whose count fails (a
// child key naming no group) shows the box and counts 0, and the group above it goes on with its
// next child. The walk keeps its own stack rather than recursing, so a deep chain of groups
// cannot exhaust the thread's stack, and a group met again below itself (keys of colHijos set by
// hand into a loop) fails as running out of stack would.
int32_t clsGrupoErrores::lngNumeroErrores(CollectionRef& p_colErrores) {
    struct Marco {
        clsGrupoErrores* grupo;
        int32_t siguiente = 0;  // the next child, from 1; 0 before its own entries are counted
        int32_t suma = 0;
        bool fallado = false;
    };
    std::vector<Marco> pila;
    std::unordered_set<const clsGrupoErrores*> abiertos{this};
    pila.push_back(Marco{this});
    for (;;) {
        Marco& m = pila.back();
        if (!m.fallado) {
            try {
                if (m.siguiente == 0) {
                    m.suma = collectionOf(m.grupo->colErrores).Count();
                    m.siguiente = 1;
                }
                Collection& hijos = collectionOf(m.grupo->colHijos);
                if (m.siguiente <= hijos.Count()) {
                    const Text clave = CStr(hijos.at(m.siguiente++));
                    auto hijo = objectAs<clsGrupoErrores>(collectionOf(p_colErrores).Item(Variant(clave)));
                    if (!hijo) raise(err::TypeMismatch);
                    if (!abiertos.insert(hijo.get()).second) raise(kPilaInsuficiente, L"Espacio de pila insuficiente");
                    pila.push_back(Marco{hijo.get()});
                    continue;
                }
            } catch (...) {
                reportCurrentFailure(kTituloNumero);
                m.fallado = true;
                m.suma = 0;
            }
        }
        // This group is counted (or failed): its sum goes to the group above it.
        const int32_t suma = pila.back().suma;
        abiertos.erase(pila.back().grupo);
        pila.pop_back();
        if (pila.empty()) return suma;
        pila.back().suma += suma;
    }
}

void clsGrupoErrores::EliminarHijo(const Text& p_strClave) {
    quietStep([&] {
        Collection& hijos = collectionOf(colHijos);
        const Text clave = claveNormal(p_strClave);
        for (int32_t i = hijos.Count(); i >= 1; --i)
            quietStep([&] {
                if (claveNormal(CStr(hijos.at(i))) == clave) hijos.Remove(Variant(i));
            });
    });
}

}  // namespace qm::outputs
