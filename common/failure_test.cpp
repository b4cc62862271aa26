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
    ASSERT_EQ(desk->boxes().size(), 2u);
    EXPECT_EQ(desk->boxes()[0].prompt, L"Memoria insuficiente");
    EXPECT_EQ(desk->boxes()[1].prompt, L"fallo");
}

}  // namespace
}  // namespace qm
