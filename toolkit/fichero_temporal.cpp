/*
 * Hands out one temporary file name at a time and keeps it beside a flag that says whether a name
 * is held. strCrear sets both, and booReCrear and Borrar act on the name only while the flag is
 * true. The folder is separate state: once strCrear or the property has filled it, it serves later
 * calls until the property changes it.
 */
#include "toolkit/fichero_temporal.h"

#include "common/failure.h"
#include "platform/automation/convert.h"
#include "platform/system/file_services.h"
#include "toolkit/funciones_basicas.h"

namespace qm::toolkit {

void clsFicheroTemporal::describe(Members<clsFicheroTemporal>& m) {
    using C = clsFicheroTemporal;
    m.method(L"Borrar", &C::Borrar)
        .get(L"booCreado", &C::booCreado)
        .method(L"booReCrear", &C::booReCrear)
        .method(L"strCrear", &C::strCrear, {Variant::missing(), Variant::missing(), Variant::missing()})
        .get(L"strNF_Temporal", &C::strNF_Temporal)
        .property(L"strPath", static_cast<const Text& (C::*)() const noexcept>(&C::strPath),
                  static_cast<void (C::*)(const Text&)>(&C::strPath));
}

void clsFicheroTemporal::Borrar() noexcept {
    if (!booCreado_) return;
    // A failed deletion does not stop the two steps below, so the name is dropped either way.
    quietStep([&] { sys::removeFile(strNF_Temporal_); });
    strNF_Temporal_.clear();
    booCreado_ = false;
}

bool clsFicheroTemporal::booReCrear() noexcept {
    return quietGuard(false, [&] { return booCreado_ && sys::emptyFile(strNF_Temporal_) == 0; });
}

Text clsFicheroTemporal::strCrear(const Variant& p_strPath, const Variant& p_strPrefijo,
                                  const Variant& p_intIndice) noexcept {
    // Dropped before the arguments are converted, so a call that fails on one of them leaves no
    // earlier name held.
    strNF_Temporal_.clear();
    booCreado_ = false;
    return quietGuard(Text(), [&] {
        const Text prefijo = p_strPrefijo.isMissing() ? Text(L"_$$") : CStr(p_strPrefijo);
        const int16_t indice = p_intIndice.isMissing() ? int16_t{0} : CInt(p_intIndice);
        if (booStrVacio(strPath_)) {
            const Text dada = p_strPath.isMissing() ? Text() : CStr(p_strPath);
            strPath_ = booStrVacio(dada) ? strGetTempPath() : dada;
        }
        // The index goes on as 16 unsigned bits: -1 becomes 65535, which the name shows as FFFF.
        auto nombre = sys::temporaryFileName(strPath_, prefijo, static_cast<uint16_t>(indice));
        if (!nombre) return Text();
        // The caller's copy first, so a name is held only once it is handed out.
        Text creado = *nombre;
        strNF_Temporal_ = std::move(*nombre);
        booCreado_ = true;
        return creado;
    });
}

}  // namespace qm::toolkit
