#pragma once
// Entry functions of the layout fuzzers, also replayed by the tests over the saved corpus.

#include <cstddef>
#include <cstdint>

namespace qm::layouts::fuzz {

// Loads the bytes as a layout definition file and applies one edit the bytes choose. When the
// layouts then save, the saved file must load again into the same definition rows (positions
// included); false when it does not.
bool cargarFormatos(const uint8_t* data, std::size_t size);

// Takes the bytes (Windows-1252) apart as a record of the fixture layouts in every shape, reads
// and writes its fields and builds records again from what came out. False when a record built
// does not have its layout's length.
bool descomponerRegistro(const uint8_t* data, std::size_t size);

}  // namespace qm::layouts::fuzz
