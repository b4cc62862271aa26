/*
 * Runs failing and succeeding bodies through step, guard and their quiet forms on a scripted
 * desktop, then checks the value returned and the message boxes the desktop recorded.
 */
#include "common/failure.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "common/testing.h"

namespace qm {
namespace {

TEST(Failure, AnyExceptionBecomesABoxAndFalse) {
    testing::ScopedDesktop desk;
    EXPECT_FALSE(step(L"A", [] { throw std::bad_alloc(); }));
    EXPECT_FALSE(step(L"B", [] { throw std::runtime_error("fallo"); }));
    EXPECT_FALSE(quietStep([] { raise(err::Overflow); }));
    // quietStep shows nothing, so three failures leave two boxes.
    ASSERT_EQ(desk->boxes().size(), 2u);
    EXPECT_EQ(desk->boxes()[0].prompt, L"Memoria insuficiente");
    EXPECT_EQ(desk->boxes()[1].prompt, L"fallo");
}

TEST(Failure, GuardGivesTheBodysResultOrItsFallbackAfterTheBox) {
    testing::ScopedDesktop desk;
    EXPECT_EQ(guard(L"Leer", Text(), [] { return Text(L"leído"); }), L"leído");
    EXPECT_TRUE(desk->boxes().empty());

    // A lambda that only throws would otherwise return void, which guard could not return as its
    // result, so the type is spelled out.
    EXPECT_EQ(guard(L"Leer", int32_t{-1}, []() -> int32_t { raise(err::Overflow); }), -1);
    EXPECT_EQ(guard(L"Crear", false, []() -> bool { throw std::bad_alloc(); }), false);
    EXPECT_EQ(quietGuard(Text(L"nada"), []() -> Text { raise(err::TypeMismatch); }), L"nada");
    // The success and quietGuard add no box; only the Overflow and the bad_alloc do.
    ASSERT_EQ(desk->boxes().size(), 2u);
    EXPECT_EQ(desk->boxes()[0].prompt, L"Desbordamiento");
    EXPECT_EQ(desk->boxes()[0].title, Text(L"Leer"));
    EXPECT_EQ(desk->boxes()[0].style, ui::mb::Information);
    // Allocation failure is error 7 like any other failure of a step.
    EXPECT_EQ(desk->boxes()[1].prompt, errorDescription(err::OutOfMemory));
    EXPECT_EQ(desk->boxes()[1].title, Text(L"Crear"));
}

TEST(Failure, GuardWithAnOutcomeClearsItOnlyOnFailure) {
    testing::ScopedDesktop desk;
    bool ok = true;
    EXPECT_EQ(guard(L"Importe", int32_t{0}, &ok, [] { return int32_t{5}; }), 5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(guard(L"Importe", int32_t{0}, &ok, []() -> int32_t { raise(err::Overflow); }), 0);
    EXPECT_FALSE(ok);
    // A null outcome pointer is allowed: guard skips the flag and still shows its box, the second
    // of the two counted below.
    EXPECT_EQ(guard(L"Importe", int32_t{0}, nullptr, []() -> int32_t { raise(err::Overflow); }), 0);
    EXPECT_EQ(desk->boxes().size(), 2u);
}

}  // namespace
}  // namespace qm
