#include "toolkit/fichero_unico.h"

#include <cmath>
#include <string>

#include "common/failure.h"
#include "platform/automation/convert.h"
#include "platform/system/file_services.h"
#include "platform/system/files.h"
#include "toolkit/funciones_basicas.h"

namespace qm::toolkit {

void clsFicheroUnico::describe(Members<clsFicheroUnico>& m) {
    using C = clsFicheroUnico;
    m.field(L"strPrefijo", &C::strPrefijo)
        .field(L"intLongitud", &C::intLongitud)
        .get(L"booAbierto", &C::booAbierto)
        .property(L"strFileExt", static_cast<const Text& (C::*)() const noexcept>(&C::strFileExt),
                  static_cast<void (C::*)(const Text&)>(&C::strFileExt))
        .property(L"strPath", static_cast<const Text& (C::*)() const noexcept>(&C::strPath),
                  static_cast<void (C::*)(const Text&)>(&C::strPath))
        .get(L"strFileName", &C::strFileName)
        .get(L"strCodigo", &C::strCodigo)
        .method(L"strCrear", &C::strCrear,
                {Variant::missing(), Variant::missing(), Variant::missing(), Variant::missing(), Variant::missing()})
        .method(L"booCerrar", &C::booCerrar)
        .method(L"booBorrar", &C::booBorrar);
}

void clsFicheroUnico::strFileExt(const Text& p_strFileExt) {
    if (booStrVacio(p_strFileExt) || p_strFileExt == L".") return;
    if (p_strFileExt[0] != L'.')
        strFileExt_ = L"." + p_strFileExt;
    else if (p_strFileExt.find(L'.', 1) == Text::npos)
        strFileExt_ = p_strFileExt;
}

void clsFicheroUnico::strPath(const Text& p_strPath) {
    if (!booStrVacio(p_strPath)) strPath_ = strAddBS(p_strPath);
}

namespace {

// A part of a file name that would lead out of the folder or cut the name.
bool nombraOtraCarpeta(const Text& parte) { return parte.find_first_of(Text(L"/\0", 2)) != Text::npos; }

}  // namespace

Text clsFicheroUnico::strCrear(const Variant& p_strPath, const Variant& p_strPrefijo, const Variant& p_intLongitud,
                               const Variant& p_strFileExt, const Variant& p_intCodigoInicio) noexcept {
    if (fichero_) return Text();
    Text creado = quietGuard(Text(), [&] {
        if (!p_strPath.isMissing()) strPath(CStr(p_strPath));
        if (!p_strPrefijo.isMissing()) strPrefijo = CStr(p_strPrefijo);
        if (!p_intLongitud.isMissing()) intLongitud = CInt(p_intLongitud);
        if (!p_strFileExt.isMissing()) strFileExt(CStr(p_strFileExt));
        int32_t codigo = p_intCodigoInicio.isMissing() ? 0 : CLng(p_intCodigoInicio);

        if (booStrVacio(strPath_) || !sys::directoryExists(strPath_) || intLongitud == 0) return Text();
        const int32_t cifras = intLongitud - static_cast<int32_t>(strPrefijo.size());
        if (cifras < 1) return Text();
        const double mayor = std::pow(10.0, cifras) - 1;
        if (!std::isfinite(mayor)) return Text();
        if (nombraOtraCarpeta(strPrefijo) || nombraOtraCarpeta(strFileExt_)) return Text();

        for (;;) {
            const Text textoCodigo = strAlinNumeroDer(std::to_wstring(codigo), static_cast<int16_t>(cifras), L"0");
            const Text nombre = strPrefijo + textoCodigo + strFileExt_;
            const Text completo = strPath_ + nombre;
            // A name whose open fails while it does not exist would fail for every code alike (no
            // right to write, no room, a name too long): the search ends there. It is tried twice,
            // as its last holder may have been deleting it. A name that exists is held by another
            // opener, or is not ours to take: the next code is tried.
            int e = sys::openExclusive(completo, fichero_);
            if (e != 0 && !sys::pathExists(completo)) {
                e = sys::openExclusive(completo, fichero_);
                if (e != 0 && !sys::pathExists(completo)) return Text();
            }
            if (e == 0) {
                strCodigo_ = textoCodigo;
                strFileName_ = nombre;
                abierto_ = completo;
                return completo;
            }
            if (codigo == INT32_MAX || codigo + 1 > mayor) return Text();
            ++codigo;
        }
    });
    // Only a file whose name is handed out stays open: a failure after the open lets it go.
    if (creado.empty()) fichero_.reset();
    return creado;
}

bool clsFicheroUnico::booCerrar() noexcept {
    if (!fichero_) return false;
    fichero_->close();  // a failed close still lets the file go
    fichero_.reset();
    return true;
}

bool clsFicheroUnico::booBorrar() noexcept {
    const bool borrado = quietGuard(false, [&] {
        if (abierto_.empty()) return false;
        const Text completo = abierto_;
        // Deleted while held, so nobody can take the name between its close and its deletion. A
        // file closed before is deleted only when nobody holds it by now (another object or
        // process may have taken the free name since).
        if (!fichero_ && sys::openExclusive(completo, fichero_) != 0) return false;
        const bool hecho = sys::removeFile(completo) == 0;
        abierto_.clear();
        return hecho;
    });
    // Closed whatever came of it (nothing is open when the file could not be taken again).
    booCerrar();
    return borrado;
}

}  // namespace qm::toolkit
