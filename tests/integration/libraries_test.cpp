// What every library the class registry loads at run time must keep to.
#include <elf.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The program headers of an ELF file of this machine's class; empty when it is no such file.
std::vector<Elf64_Phdr> programHeaders(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    Elf64_Ehdr header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return {};
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return {};
    std::vector<Elf64_Phdr> headers(header.e_phnum);
    in.seekg(static_cast<std::streamoff>(header.e_phoff));
    for (auto& h : headers)
        if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return {};
    return headers;
}

// Thread-local variables of a library loaded at run time live in blocks the sanitizers' leak
// check misreads at exit; no deliverable may have any.
TEST(LoadableLibraries, NoneHasThreadLocalStorage) {
    const char* folder = std::getenv("QM47_LIBRARY_PATH");
    ASSERT_TRUE(folder && *folder);
    std::vector<std::string> seen;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("libQM47_") || !name.ends_with(".so") || name == "libQM47_TestLib.so") continue;
        const auto headers = programHeaders(entry.path());
        ASSERT_FALSE(headers.empty()) << name;
        for (const auto& h : headers) EXPECT_NE(h.p_type, static_cast<Elf64_Word>(PT_TLS)) << name;
        seen.push_back(name);
    }
    for (const char* deliverable :
         {"Entities", "Storage", "Statements", "Notices", "Screens", "Outputs", "Layouts", "Toolkit"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), std::string("libQM47_") + deliverable + ".so"), seen.end())
            << deliverable;
}

}  // namespace
