// libFuzzer target: identifying records and taking them apart with the fixture layouts.
#include "layouts/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!qm::layouts::fuzz::descomponerRegistro(data, size)) __builtin_trap();
    return 0;
}
