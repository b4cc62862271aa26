#include "platform/automation/registry.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <unordered_map>

#include "platform/platform.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"

namespace qm {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<Text, ObjectFactory, NoCaseHash, NoCaseEqual> factories;
    // The global classes, with their implicit instance once made (null until then).
    std::unordered_map<Text, ObjectRef, NoCaseHash, NoCaseEqual> globals;
    std::set<Text> loadedLibraries;  // upper-cased library names
    std::set<Text> attempted;
};

Registry& registry() {
    static Registry r;
    return r;
}

bool isLibraryName(const Text& s) {
    if (s.empty() || s.size() > 64) return false;
    for (wchar_t c : s)
        if (!((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_'))
            return false;
    return true;
}

std::vector<std::string> searchFolders() {
    std::vector<std::string> folders;
    if (auto setting = platform().environment("QM47_LIBRARY_PATH")) {
        std::string all = codepage::toUtf8(*setting);
        std::size_t start = 0;
        while (start <= all.size()) {
            std::size_t end = all.find(':', start);
            if (end == std::string::npos) end = all.size();
            if (end > start) folders.push_back(all.substr(start, end - start));
            start = end + 1;
        }
    }
    folders.push_back(sys::nativePath(sys::libraryFolderOf(reinterpret_cast<const void*>(&CreateObject))));
    return folders;
}

// Loads libQM47_<name>.so and runs its registration entry point.
//
// A loaded library is never closed (no dlclose, not even at exit). Its code outlives any moment
// the registry could choose: the factories registered here, objects it created that a host or
// another library still holds, and their virtual tables all point into it. Closing it at exit
// would also run before the leak check of a sanitizer build, which then could neither read the
// library's globals (reporting what they hold as leaked) nor name its frames. The process's end
// unloads it.
//
// A deliverable keeps no thread-local variables: those of a library loaded at run time live in
// blocks allocated apart from the thread's own, which the sanitizers' leak check can misread at
// exit (a crash in its tracer after every test passed). The libraries test guards this.
bool loadLibrary(const Text& library) {
    std::string file = "lib" + codepage::toUtf8(library) + ".so";
    void* handle = nullptr;
    for (const auto& folder : searchFolders()) {
        // Class names ignore case, file names do not: find the library's file in any case.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            std::string name = entry.path().filename().string();
            if (equalsNoCase(codepage::fromUtf8(name), codepage::fromUtf8(file))) {
                handle = dlopen(entry.path().c_str(), RTLD_NOW | RTLD_LOCAL);
                if (handle) break;
            }
        }
        if (handle) break;
    }
    if (!handle) handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    using RegistrationEntry = void (*)();
    auto entry = reinterpret_cast<RegistrationEntry>(dlsym(handle, "qm47_register_classes"));
    if (!entry) return false;
    entry();
    return true;
}

}  // namespace

void RegisterClass(const Text& library, const Text& className, ObjectFactory factory) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.factories[library + L"." + className] = std::move(factory);
    r.loadedLibraries.insert(toUpper(library));
}

bool IsLibraryLoaded(const Text& library) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.loadedLibraries.count(toUpper(library)) > 0;
}

void RegisterGlobalClass(const Text& library, const Text& className, ObjectFactory factory) {
    RegisterClass(library, className, std::move(factory));
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.globals.try_emplace(library + L"." + className);
}

ObjectRef GlobalObject(const Text& progId) {
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (auto it = r.globals.find(progId); it != r.globals.end() && it->second) return it->second;
    }
    // Made outside the lock: creating it may load its library, which registers its classes.
    ObjectRef made = CreateObject(progId);
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.globals.find(progId);
    if (it == r.globals.end()) raise(err::CannotCreateObject);  // not a global class
    if (!it->second) it->second = std::move(made);              // unless another thread made it meanwhile
    return it->second;
}

ObjectRef CreateObject(const Text& progId) {
    Registry& r = registry();
    auto lookup = [&]() -> ObjectFactory {
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.factories.find(progId);
        return it == r.factories.end() ? ObjectFactory() : it->second;
    };
    ObjectFactory factory = lookup();
    if (!factory) {
        std::size_t dot = progId.find(L'.');
        Text library = dot == Text::npos ? Text() : progId.substr(0, dot);
        if (!isLibraryName(library)) raise(err::CannotCreateObject);
        bool tryLoad;
        {
            std::lock_guard<std::mutex> lock(r.mutex);
            Text key = toUpper(library);
            tryLoad = r.loadedLibraries.count(key) == 0 && r.attempted.insert(key).second;
        }
        if (tryLoad) loadLibrary(library);
        factory = lookup();
    }
    if (!factory) raise(err::CannotCreateObject);
    ObjectRef obj = factory();
    if (!obj) raise(err::CannotCreateObject);
    return obj;
}

}  // namespace qm
