/*
 * Exercises the class registry through its public calls: creation by name with on-demand library
 * loading, error 429 for names that cannot be resolved, in-process registration, and the shared
 * instance of a global class. Registrations and loaded libraries belong to the process, so the
 * tests share that state and their order matters.
 */
#include "platform/automation/registry.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(Registry, CreatesAClassFromALibraryLoadedOnDemand) {
    // Holds only while nothing has asked for this library yet; the next test names it too, so
    // running that one first would break this expectation.
    EXPECT_FALSE(IsLibraryLoaded(L"QM47_TestLib"));
    ObjectRef o = CreateObject(L"qm47_testlib.CLSECO");
    ASSERT_TRUE(o);
    EXPECT_TRUE(IsLibraryLoaded(L"QM47_TestLib"));
    EXPECT_EQ(callMethod(o, L"strEco", {Variant(L"hola")}), Variant(L"eco:hola"));
    EXPECT_EQ(o->typeName(), L"clsEco");
}

TEST(Registry, UnknownClassesAndLibrariesRaise429) {
    // In order: a missing class in a real library, a missing library, no dot, path characters in
    // the library name, and an empty name.
    for (const wchar_t* progId : {L"QM47_TestLib.clsNoHay", L"QM47_NoHay.clsX", L"sinpunto", L"../x.clsY", L""}) {
        try {
            CreateObject(progId);
            ADD_FAILURE() << "created";
        } catch (const AutomationError& e) { EXPECT_EQ(e.number(), err::CannotCreateObject); }
    }
}

TEST(Registry, ClassesRegisteredInProcess) {
    RegisterClass(L"QM47_Host", L"clsLocal", [] { return std::make_shared<Object>(); });
    EXPECT_TRUE(CreateObject(L"QM47_HOST.clslocal"));
}

TEST(Registry, AGlobalClassHasOneImplicitInstancePerProcess) {
    static int made = 0;
    RegisterGlobalClass(L"QM47_Host", L"clsGlobal", [] {
        ++made;
        return std::make_shared<Object>();
    });
    ObjectRef a = GlobalObject(L"QM47_Host.clsGlobal");
    ASSERT_TRUE(a);
    EXPECT_EQ(GlobalObject(L"qm47_host.CLSGLOBAL"), a);
    EXPECT_EQ(made, 1);
    ObjectRef b = CreateObject(L"QM47_Host.clsGlobal");  // still creatable
    // CreateObject runs the factory again, so the made count is checked before this point.
    EXPECT_NE(b, a);
    EXPECT_EQ(GlobalObject(L"QM47_Host.clsGlobal"), a);

    RegisterClass(L"QM47_Host", L"clsComun", [] { return std::make_shared<Object>(); });
    for (const wchar_t* progId : {L"QM47_Host.clsComun", L"QM47_Host.clsNoHay", L"QM47_NoHay.clsX"}) {
        try {
            GlobalObject(progId);
            ADD_FAILURE() << "an implicit instance of a class that is not global";
        } catch (const AutomationError& e) { EXPECT_EQ(e.number(), err::CannotCreateObject); }
    }
}

}  // namespace
}  // namespace qm
