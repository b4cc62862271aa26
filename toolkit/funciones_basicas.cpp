#include "toolkit/funciones_basicas.h"

#include "common/failure.h"

namespace qm::toolkit {

bool booStrVacio(TextView p_strString) noexcept {
    for (wchar_t c : p_strString)
        if (c != L' ') return false;
    return true;
}

namespace {

Text alinearNumero(const Text& numero, int16_t ancho, const Text& relleno, bool derecha) {
    const bool conSigno = !numero.empty() && (numero[0] == L'+' || numero[0] == L'-');
    const std::size_t desde = conSigno ? 1 : 0;
    const int32_t w = conSigno ? ancho - 1 : ancho;
    if (w < 0) return numero;
    const std::size_t largo = numero.size() - desde;
    const auto anchura = static_cast<std::size_t>(w);
    Text r;
    r.reserve(desde + anchura);
    r.append(numero, 0, desde);
    if (largo < anchura) {
        if (relleno.empty()) return numero;
        if (derecha) r.append(anchura - largo, relleno[0]);
        r.append(numero, desde, largo);
        if (!derecha) r.append(anchura - largo, relleno[0]);
    } else {
        r.append(numero, derecha ? numero.size() - anchura : desde, anchura);
    }
    return r;
}

}  // namespace

Text strAlinNumeroDer(const Text& p_strNumero, int16_t p_intLong, const Text& p_strCarRelleno) {
    return alinearNumero(p_strNumero, p_intLong, p_strCarRelleno, true);
}

Text strAlinNumeroIzq(const Text& p_strNumero, int16_t p_intLong, const Text& p_strCarRelleno) {
    return alinearNumero(p_strNumero, p_intLong, p_strCarRelleno, false);
}

int32_t lngClearColeccion(const CollectionRef& p_col) noexcept {
    if (!p_col) return 0;
    const int32_t n = p_col->Count();
    for (int32_t i = 0; i < n; ++i) {
        quietStep([&] { p_col->Remove(Variant(int32_t{1})); });
    }
    return n;
}

int32_t lngBorrarColeccion(CollectionRef& p_col) noexcept {
    const int32_t n = lngClearColeccion(p_col);
    p_col.reset();
    return n;
}

}  // namespace qm::toolkit
