/*
 * Builds the pieces of SQL text that values and names become. A quote inside a literal is doubled,
 * but nothing is escaped inside brackets: sqlBracketed checks nothing, sqlQuotedName refuses a
 * name holding a bracket, and sqlConfiguredName turns that refusal into an error.
 */
#include "common/sql_text.h"

#include "platform/automation/error.h"

namespace qm {

Text sqlTextLiteral(TextView s) {
    Text out;
    out.reserve(s.size() + 2);
    out.push_back(L'\'');
    for (wchar_t c : s) {
        if (c == L'\'') out.push_back(L'\'');
        out.push_back(c);
    }
    out.push_back(L'\'');
    return out;
}

bool isPlainNumber(TextView s) noexcept {
    std::size_t i = 0, n = s.size();
    auto digits = [&] {
        std::size_t start = i;
        while (i < n && s[i] >= L'0' && s[i] <= L'9') ++i;
        return i - start;
    };
    if (i < n && s[i] == L'-') ++i;
    if (digits() == 0) return false;
    if (i < n && s[i] == L'.') {
        ++i;
        // A point needs digits after it, so "1." fails here, while ".5" has already failed for
        // want of digits before it.
        if (digits() == 0) return false;
    }
    return i == n;
}

Text sqlBracketed(TextView name) {
    Text out;
    out.reserve(name.size() + 2);
    out.push_back(L'[');
    out.append(name);
    out.push_back(L']');
    return out;
}

std::optional<Text> sqlQuotedName(TextView name) {
    if (name.find_first_of(L"[]") != TextView::npos) return std::nullopt;
    return sqlBracketed(name);
}

Text sqlConfiguredName(TextView name) {
    Text n = trimBlanks(name);
    // Only the outer pair is removed and blanks inside it stay: "[ NIF ]" becomes " NIF " and is
    // bracketed again unchanged.
    if (n.size() >= 2 && n.front() == L'[' && n.back() == L']') n = n.substr(1, n.size() - 2);
    bool valido = !trimBlanks(n).empty();
    for (wchar_t c : n)
        if (c < 0x20) valido = false;
    std::optional<Text> entreCorchetes = valido ? sqlQuotedName(n) : std::nullopt;
    if (!entreCorchetes)
        raise(3125,
              L"'" + Text(name) +
                  L"' no es un nombre válido. Asegúrese de que no incluye caracteres o signos de "
                  L"puntuación no válidos y que no es demasiado largo.");
    return std::move(*entreCorchetes);
}

}  // namespace qm
