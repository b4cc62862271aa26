// libFuzzer target: the layout definition file loader (with the save and reload round trip).
#include "layouts/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!qm::layouts::fuzz::cargarFormatos(data, size)) __builtin_trap();
    return 0;
}
