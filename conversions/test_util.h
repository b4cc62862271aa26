#pragma once
// Helpers shared by the conversion tests.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/testing.h"
#include "platform/automation/variant.h"

namespace qm::conv::test {

// An amount written with "." as decimal point: amount("-12.05").
inline Currency amount(const std::string& s) {
    bool negative = !s.empty() && s[0] == '-';
    std::string digits = negative ? s.substr(1) : s;
    std::size_t dot = digits.find('.');
    std::string whole = digits.substr(0, dot), fraction = dot == std::string::npos ? "" : digits.substr(dot + 1);
    fraction.resize(4, '0');
    __int128 units = 0;
    for (char c : whole + fraction) units = units * 10 + (c - '0');
    return Currency::fromUnits(static_cast<int64_t>(negative ? -units : units));
}

inline std::string show(Currency c) { return std::to_string(c.units); }

// Exactly one box was shown, with this text, icon and title (nullopt: title left out).
inline void expectOneBox(ui::ScriptedDesktop& desktop, const Text& prompt, int icon, std::optional<Text> title) {
    ASSERT_EQ(desktop.boxes().size(), 1u);
    const ui::MessageBox& box = desktop.boxes()[0];
    EXPECT_EQ(box.prompt, prompt);
    EXPECT_EQ(box.icon(), icon);
    EXPECT_EQ(box.title, title);
}

}  // namespace qm::conv::test
