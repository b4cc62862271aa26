#pragma once
// The class registry: classes created by "Library.Class", loading a deliverable's shared library
// libQM47_<Library>.so on first use.

#include <functional>

#include "platform/automation/object.h"

namespace qm {

using ObjectFactory = std::function<ObjectRef()>;

// Registers a creatable class under "library.className" (matched without regard to case).
void RegisterClass(const Text& library, const Text& className, ObjectFactory factory);

// Creates an object by "Library.Class". When the class is unknown and the library not loaded,
// loads libQM47_... from the folders of QM47_LIBRARY_PATH (":"-separated), then the folder of
// the platform library, then the system's search path, and calls its registration entry point.
// Raises 429 when the class cannot be created.
ObjectRef CreateObject(const Text& progId);

// Registers a global class: creatable like any other, and with one implicit instance per process
// that GlobalObject hands out, so a host reaches its members without creating an object.
void RegisterGlobalClass(const Text& library, const Text& className, ObjectFactory factory);

// The implicit instance of a global class ("Library.Class"), created on first use (loading the
// library as CreateObject does) and the same for every later call. Raises 429 when no global
// class has that name.
ObjectRef GlobalObject(const Text& progId);

// True when the library (e.g. "QM47_Entities") has been loaded or has registered classes.
bool IsLibraryLoaded(const Text& library);

}  // namespace qm

// Every deliverable exports the entry point `extern "C" void qm47_register_classes()`, which
// registers its classes; loading the library calls it.
