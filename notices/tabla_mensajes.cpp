/*
 * Keeps message texts in one keyed collection, where a code takes two entries, such as K_000007_C
 * and K_000007_E. Adding and looking up build the key through the same helpers, so " e " and "E"
 * reach the same entry. Clearing empties the name and the texts together; the name tells the user
 * which table lacked a message.
 */
#include "notices/tabla_mensajes.h"

#include "common/failure.h"
#include "common/text.h"

namespace qm::notices {

Text codigoSeisCifras(int32_t codigo) {
    // Widened to 64 bits before negating, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    int64_t n = codigo;
    Text digits = std::to_wstring(n < 0 ? -n : n);
    // The size test protects the unsigned subtraction, which would wrap round for more than six
    // digits. The sign goes on last: -7 gives "7", "000007", then "-000007".
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), L'0');
    return n < 0 ? L"-" + digits : digits;
}

Text idiomaNormalizado(TextView idioma) { return UCase(Trim(idioma)) == L"E" ? Text(L"E") : Text(L"C"); }

void clsTablaMensajes::describe(Members<clsTablaMensajes>& m) {
    using T = clsTablaMensajes;
    m.property(L"strNombre", static_cast<const Text& (T::*)() const noexcept>(&T::strNombre),
               static_cast<void (T::*)(const Text&)>(&T::strNombre))
        .method(L"Inicializar", &T::Inicializar)
        .method(L"booAgregarMensaje", &T::booAgregarMensaje)
        .method(L"strMensaje", &T::strMensaje);
}

clsTablaMensajes::clsTablaMensajes() : colTextos_(Collection::create()) {}

Variant clsTablaMensajes::Inicializar() {
    strNombre_.clear();
    colTextos_->clear();
    return Variant();
}

Text clsTablaMensajes::strClaveMensaje(int32_t codigo, TextView idioma) {
    return L"K_" + codigoSeisCifras(codigo) + L"_" + idiomaNormalizado(idioma);
}

bool clsTablaMensajes::agregar(const Text& clave, const Text& texto) {
    return step(L"Agregar Mensaje", [&] { colTextos_->add(Variant(texto), clave); });
}

bool clsTablaMensajes::booAgregarMensaje(int32_t p_lngIndice, const Text& p_strMensaje_CAS,
                                         const Text& p_strMensaje_EUS) {
    // The Basque text is tried also when the Spanish one was refused.
    bool cas = agregar(strClaveMensaje(p_lngIndice, L"C"), p_strMensaje_CAS);
    bool eus = agregar(strClaveMensaje(p_lngIndice, L"E"), p_strMensaje_EUS);
    return cas && eus;
}

Text clsTablaMensajes::strMensaje(int32_t p_lngIndice, const Text& p_strIdioma) {
    if (const Variant* v = colTextos_->find(strClaveMensaje(p_lngIndice, p_strIdioma))) return v->text();
    box(L"No se encuentra el mensaje número '" + std::to_wstring(p_lngIndice) + L"':'" + p_strIdioma +
            L"' en la tabla '" + strNombre_ + L"'",
        ui::mb::Exclamation, L"Mensaje");
    return Text();
}

}  // namespace qm::notices
