/*
 * Turns a one-based index into the vector's zero-based one: Item(1) reads elementos_[0], and an
 * empty array refuses every index.
 */
#include "toolkit/matriz_texto.h"

namespace qm::toolkit {

void MatrizTexto::describe(Members<MatrizTexto>& m) {
    m.get(L"Item", &MatrizTexto::Item).get(L"LBound", &MatrizTexto::LBound).get(L"UBound", &MatrizTexto::UBound);
}

const Text& MatrizTexto::Item(int32_t i) const {
    if (i < 1 || i > UBound()) raise(err::SubscriptOutOfRange);
    return elementos_[static_cast<std::size_t>(i - 1)];
}

}  // namespace qm::toolkit
