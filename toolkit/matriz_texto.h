#pragma once
// An array of texts handed back by name through a by-reference argument (the pieces intTrocear
// cuts, the entry names INI_intLeerSeccion reads): elements 1 to UBound, read with Item.

#include <cstdint>
#include <vector>

#include "platform/automation/object.h"

namespace qm::toolkit {

class MatrizTexto : public Dispatchable<MatrizTexto> {
public:
    static constexpr const wchar_t* kClassName = L"String()";
    static void describe(Members<MatrizTexto>& m);

    explicit MatrizTexto(std::vector<Text> elementos) : elementos_(std::move(elementos)) {}

    // Element i (1 to UBound); 9 for any other.
    const Text& Item(int32_t i) const;
    int32_t LBound() const noexcept { return 1; }
    int32_t UBound() const noexcept { return static_cast<int32_t>(elementos_.size()); }

    const std::vector<Text>& elementos() const noexcept { return elementos_; }

private:
    std::vector<Text> elementos_;
};

}  // namespace qm::toolkit
