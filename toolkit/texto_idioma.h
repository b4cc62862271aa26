#pragma once
// clsTextoIdioma: one text per language code.

#include <cstdint>

#include "common/collection.h"

namespace qm::toolkit {

class clsTextoIdioma : public Dispatchable<clsTextoIdioma> {
public:
    static constexpr const wchar_t* kClassName = L"clsTextoIdioma";
    static void describe(Members<clsTextoIdioma>& m);

    // Keeps the text, trimmed, under the code; a code already there (without regard to case)
    // keeps its first text.
    void Add(const Text& p_strIdioma, const Text& p_strTexto);
    // The number of codes held (0 also when it does not fit in 16 bits).
    int16_t intCount() const noexcept;
    // The text kept under the code; "" when there is none.
    Text strTexto(const Text& p_strIdioma) const;

private:
    CollectionRef colTextos_;
};

}  // namespace qm::toolkit
