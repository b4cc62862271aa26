/*
 * Builds a tree out of a flat collection: the groups lie side by side under their keys, and a
 * parent holds just the keys of its children. Groups have to be added first, parents before
 * children, and errors afterwards, each offered to one group until the maximum is reached. Showing
 * the tree first prunes the groups whose subtree holds no error, if asked to, and then passes the
 * collection to the window. Failures are reported in boxes here and do not reach the caller.
 */
#include "outputs/arbol_errores.h"

#include <vector>

#include "common/failure.h"
#include "outputs/f_arbol_errores.h"
#include "outputs/grupo_errores.h"
#include "platform/automation/convert.h"

namespace qm::outputs {

namespace {
// Used for a group's own key and its parent's, so "  nif " and "NIF" name the same group and the
// two can be compared directly.
Text claveNormal(const Text& clave) { return toUpper(trimBlanks(clave)); }

// The boxes of the tree's own refusals: the text, OK, no icon, no title of its own.
void avisar(const Text& texto) { box(texto, ui::mb::OKOnly); }
}  // namespace

void clsArbolErrores::describe(Members<clsArbolErrores>& m) {
    using T = clsArbolErrores;
    m.field(L"lngNumErrores", &T::lngNumErrores)
        .field(L"lngNumeroMaximoErrores", &T::lngNumeroMaximoErrores)
        .field(L"colErrores", &T::colErrores)
        .field(L"booDemasiadosErrores", &T::booDemasiadosErrores)
        .method(L"Inicializar", &T::Inicializar)
        .method(L"AgregarGrupo", &T::AgregarGrupo)
        .method(L"AgregarColeccionErrores", &T::AgregarColeccionErrores)
        .method(L"booAgregarError", &T::booAgregarError)
        .method(L"MostrarVentana", &T::MostrarVentana, {Variant(true)})
        .method(L"EliminarNodosVacios", &T::EliminarNodosVacios);
}

clsArbolErrores::clsArbolErrores() : colErrores(Collection::create()) {}

void clsArbolErrores::Inicializar() {
    // A new collection takes the place of the old one, so whoever still holds the old reference
    // keeps its groups.
    quietStep([&] { colErrores = Collection::create(); });
    lngNumErrores = 0;
    booDemasiadosErrores = false;
}

void clsArbolErrores::AgregarGrupo(const Text& p_strTexto, const Text& p_strClave, const Text& p_strClavePadre,
                                   bool p_booDesplegado, const Text& p_strTipoGrupo) {
    try {
        auto grupo = std::make_shared<clsGrupoErrores>();
        grupo->strClave = claveNormal(p_strClave);
        grupo->strClavePadre = claveNormal(p_strClavePadre);
        grupo->booDesplegado = p_booDesplegado;
        grupo->strDescripcion = p_strTexto;
        grupo->strTipoGrupo = p_strTipoGrupo;
        Collection& grupos = collectionOf(colErrores);
        // Tested before anything is stored, so a duplicate leaves both the existing group and the
        // parent's list of children as they were.
        if (grupos.contains(grupo->strClave)) {
            avisar(L"Ya existe un grupo de errores con la clave '" + grupo->strClave + L"'");
            return;
        }
        grupos.add(Variant(grupo), grupo->strClave);
        // A group is never its own child: that loop would have no end when its errors are counted.
        if (grupo->strClavePadre.empty() || grupo->strClavePadre == grupo->strClave) return;
        // The link is made at this moment or not at all: a parent added later does not pick up
        // children that named it earlier.
        if (const Variant* padre = grupos.find(grupo->strClavePadre))
            if (auto p = objectAs<clsGrupoErrores>(*padre)) collectionOf(p->colHijos).add(Variant(grupo->strClave));
    } catch (...) { reportCurrentFailureUntitled(ui::mb::OKOnly); }
}

bool clsArbolErrores::booAgregarError(const Text& p_strClaveGrupo, const Text& p_strDescripcion, const Text& p_strCampo,
                                      const Text& p_strValor) {
    try {
        // The maximum is tested before the group is looked up. With 500 allowed, the 501st call
        // sets the flag, leaves the count at 500 and still answers true, so a caller feeding a
        // list does not stop.
        if (lngNumErrores >= lngNumeroMaximoErrores) {
            booDemasiadosErrores = true;
            return true;
        }
        const Variant* encontrado = collectionOf(colErrores).find(p_strClaveGrupo);
        auto grupo = encontrado ? objectAs<clsGrupoErrores>(*encontrado) : nullptr;
        if (!grupo) {
            avisar(L"No existe el grupo de errores '" + p_strClaveGrupo + L"'");
            return false;
        }
        grupo->AgregarError(p_strDescripcion, p_strCampo, p_strValor);
        // Counted after the group has taken the error, so a failure while adding it leaves the
        // total unchanged.
        ++lngNumErrores;
        return true;
    } catch (...) {
        reportCurrentFailureUntitled(ui::mb::OKOnly);
        return false;
    }
}

void clsArbolErrores::AgregarColeccionErrores(const Text& p_strClaveGrupo, CollectionRef& p_colErrores) {
    step(L"AgregarColeccionErrores", [&] {
        Collection& entradas = collectionOf(p_colErrores);
        for (int32_t i = 1; i <= entradas.Count(); ++i) {
            // An entry that is no collection raises here and ends the whole loop; the entries
            // before it stay added.
            CollectionRef entrada = asCollection(entradas.at(i));
            while (entrada->Count() < 3) entrada->add(Variant(Text()));
            if (!booAgregarError(p_strClaveGrupo, CStr(entrada->at(1)), CStr(entrada->at(2)), CStr(entrada->at(3))))
                return;
        }
    });
}

void clsArbolErrores::MostrarVentana(Variant& p_objGesMensajes, bool& p_booEliminarNodosVacios) {
    quietStep([&] {
        if (collectionOf(colErrores).Count() == 0) return;
        if (p_booEliminarNodosVacios) EliminarNodosVacios();
        mostrarArbolErrores(p_objGesMensajes, colErrores);
    });
}

Variant clsArbolErrores::EliminarNodosVacios() {
    constexpr const wchar_t* kTitulo = L"Eliminar Nodos Vacios";
    // Keys are gathered first and removed afterwards. Removing during the first loop would shift
    // the positions still to be visited, and a parent counted later could name a child already
    // gone.
    std::vector<Text> vacios;
    step(kTitulo, [&] {
        Collection& grupos = collectionOf(colErrores);
        for (int32_t i = 1; i <= grupos.Count(); ++i)
            step(kTitulo, [&] {
                auto grupo = objectAs<clsGrupoErrores>(grupos.at(i));
                if (!grupo) raise(err::TypeMismatch);
                // The count takes in the descendants, so a group without errors of its own stays
                // while one below it has some.
                if (grupo->lngNumeroErrores(colErrores) == 0) vacios.push_back(grupo->strClave);
            });
    });
    for (const Text& clave : vacios) {
        step(kTitulo, [&] {
            Collection& grupos = collectionOf(colErrores);
            // The key must also leave the children of the remaining groups, or their next count
            // would look for a group that no longer exists. Each key has its own step, so one
            // failed removal does not hold up the others.
            grupos.Remove(Variant(clave));
            for (const Variant& v : grupos)
                if (auto g = objectAs<clsGrupoErrores>(v)) g->EliminarHijo(clave);
        });
    }
    return Variant();
}

}  // namespace qm::outputs
