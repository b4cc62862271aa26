#include "platform/automation/args.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace qm {
namespace {

// Texts long enough to live on the heap, so a lost, doubled or stale element shows under the
// sanitizers as well as in the comparisons.
Variant texto(std::size_t i) { return Variant(L"argumento número " + std::to_wstring(i) + L" de la llamada"); }

Args lista(std::size_t n) {
    Args a;
    for (std::size_t i = 0; i < n; ++i) a.push_back(texto(i));
    return a;
}

void esperarLista(const Args& a, std::size_t n) {
    ASSERT_EQ(a.size(), n);
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(a[i], texto(i)) << i;
}

// Lists held in place (up to four) and on the heap, copied, moved and assigned both ways.
TEST(Args, CopiesAndMovesKeepEveryElement) {
    for (std::size_t n : {0u, 1u, 4u, 5u, 9u}) {
        SCOPED_TRACE(n);
        Args a = lista(n);
        esperarLista(a, n);

        Args copia(a);
        esperarLista(copia, n);
        if (n > 0) copia[0] = Variant(int32_t{7});
        esperarLista(a, n);  // the copy is its own

        Args movida(std::move(copia));
        EXPECT_TRUE(copia.empty());
        if (n > 0) { EXPECT_EQ(movida[0], Variant(int32_t{7})); }

        for (std::size_t otro : {0u, 3u, 6u}) {
            Args destino = lista(otro);
            destino = a;
            esperarLista(destino, n);
            Args tomado = lista(otro);
            Args fuente = a;
            tomado = std::move(fuente);
            esperarLista(tomado, n);
            EXPECT_TRUE(fuente.empty());
            tomado.push_back(texto(n));  // a moved-to list still grows
            esperarLista(tomado, n + 1);
        }
    }
}

// An element added from the list itself just when the list outgrows its places.
TEST(Args, AddingAnOwnElementWhileGrowing) {
    Args a = lista(4);
    a.push_back(a[0]);
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[4], texto(0));

    Args b = lista(4);
    b.emplace_back(b.back());
    EXPECT_EQ(b[4], texto(3));

    Args c = lista(3);
    c.resize(7, c[1]);
    ASSERT_EQ(c.size(), 7u);
    for (std::size_t i = 3; i < 7; ++i) EXPECT_EQ(c[i], texto(1));
}

TEST(Args, BracesResizeAndCompare) {
    const Text nombre = L"nombre";
    Args a{nombre, int32_t{5}, Variant(), L"literal", 2.5, true};
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[0], Variant(nombre));
    EXPECT_EQ(a[1], Variant(int32_t{5}));
    EXPECT_TRUE(a[2].isEmpty());
    EXPECT_EQ(a[3], Variant(L"literal"));
    EXPECT_EQ(a[4], Variant(2.5));
    EXPECT_EQ(a.back(), Variant(true));
    EXPECT_EQ(nombre, L"nombre");  // an lvalue is copied, not taken

    a.resize(2);
    EXPECT_EQ(a, (Args{nombre, int32_t{5}}));
    EXPECT_NE(a, (Args{nombre, int32_t{6}}));
    EXPECT_NE(a, (Args{nombre}));
    a.resize(5);
    ASSERT_EQ(a.size(), 5u);
    EXPECT_TRUE(a[4].isEmpty());
    EXPECT_THROW(a.at(5), std::out_of_range);
    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a, Args{});
}

// Inserted where asked, in place or while growing; erased ranges close up.
TEST(Args, InsertAndErase) {
    Args a = lista(3);
    a.insert(a.begin() + 1, texto(9));
    EXPECT_EQ(a, (Args{texto(0), texto(9), texto(1), texto(2)}));
    a.insert(a.end(), {texto(7), texto(8)});
    EXPECT_EQ(a, (Args{texto(0), texto(9), texto(1), texto(2), texto(7), texto(8)}));
    a.insert(a.begin(), a[5]);  // from the list itself
    EXPECT_EQ(a.front(), texto(8));
    a.erase(a.begin() + 1);
    a.erase(a.begin() + 1, a.begin() + 4);
    EXPECT_EQ(a, (Args{texto(8), texto(7), texto(8)}));
    a.erase(a.begin(), a.end());
    EXPECT_TRUE(a.empty());
}

}  // namespace
}  // namespace qm
