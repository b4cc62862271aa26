// Replays the saved fuzzing corpus through the fuzzers' entry functions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "layouts/fuzz_entries.h"

namespace qm::layouts {
namespace {

// Runs each file of the corpus folder through the entry function and returns how many there were.
// The callers check that count, since an empty folder would otherwise pass without running
// anything.
template <class F>
int replay(const char* folder, F entry) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(QM47_TESTDATA_DIR "/fuzz/") + folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string bytes = ss.str();
        // The path goes into the message, so a failing input can be found.
        EXPECT_TRUE(entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << e.path();
        ++n;
    }
    return n;
}

TEST(CorpusFuzz, LayoutFilesLoadOrFailCleanlyAndSaveBackTheSame) {
    EXPECT_GT(replay("cargar", fuzz::cargarFormatos), 5);
}

TEST(CorpusFuzz, RecordsAreTakenApartAndRebuiltToTheirLength) {
    EXPECT_GT(replay("registros", fuzz::descomponerRegistro), 5);
}

}  // namespace
}  // namespace qm::layouts
