// The rule of SELECT DISTINCT that SQLite does not keep: every ORDER BY term must be one of the
// selected columns, since rows made one by DISTINCT have no single value of anything else.
#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "platform/dao/internal.h"
#include "platform/system/codepage.h"

namespace qm::dao::detail {

namespace {

// Both views point into the statement handed to tokens(), so that text must outlive every token,
// span and alias made from it. A pair of parentheses carries the depth outside it: in count(a) the
// a has depth 1 and the other three tokens 0.
struct Token {
    enum Kind { Name, Quoted, Number, String, Other } kind;
    std::string_view text;  // as written
    std::string_view name;  // a name without its quotes
    int depth;              // parentheses around it
};

// Bytes from 0x80 up count as letters, so a UTF-8 name with accents stays one token.
bool wordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

// The tokens of one statement; comments and blanks are dropped.
std::vector<Token> tokens(std::string_view s) {
    std::vector<Token> out;
    int depth = 0;
    std::size_t i = 0, n = s.size();
    // Gives the index just past the closing quote, or the end of the text when the quote is left
    // open. With doubled set, a quote written twice belongs to the content, so 'it''s' is one
    // token.
    auto closing = [&](char close, bool doubled) {
        std::size_t j = i + 1;
        while (j < n) {
            if (s[j] == close) {
                if (doubled && j + 1 < n && s[j + 1] == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    };
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            // The search starts after both opening characters, so the star of the opening cannot
            // also serve as the closing one. An unclosed comment swallows the rest.
            auto e = s.find("*/", i + 2);
            i = e == std::string_view::npos ? n : e + 2;
            continue;
        }
        std::size_t end;
        Token::Kind kind;
        if (c == '"' || c == '`' || c == '[') {
            end = closing(c == '[' ? ']' : static_cast<char>(c), c != '[');
            kind = Token::Quoted;
        } else if (c == '\'') {
            end = closing('\'', true);
            kind = Token::String;
        } else if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            end = i;
            while (end < n && (wordChar(static_cast<unsigned char>(s[end])) || s[end] == '.')) ++end;
            kind = Token::Number;
        } else if (wordChar(c)) {
            end = i;
            while (end < n && wordChar(static_cast<unsigned char>(s[end]))) ++end;
            kind = Token::Name;
        } else {
            // Other tokens are one byte long, so <= becomes two of them; comparing spans still
            // works because both sides are split alike.
            end = i + 1;
            kind = Token::Other;
        }
        // Lowering the depth before a closing parenthesis is stored, and raising it after an
        // opening one is, gives both the outer depth.
        if (c == ')') --depth;
        std::string_view text = s.substr(i, end - i);
        std::string_view name = text;
        if (kind == Token::Quoted && text.size() >= 2) name = text.substr(1, text.size() - 2);
        out.push_back({kind, text, name, depth});
        if (c == '(') ++depth;
        i = end;
    }
    return out;
}

bool isName(const Token& t) { return t.kind == Token::Name || t.kind == Token::Quoted; }

bool sameName(std::string_view a, std::string_view b) { return compareNoCaseUtf8(a, b) == 0; }

bool isWord(const Token& t, std::string_view word) { return t.kind == Token::Name && sameName(t.name, word); }

bool sameToken(const Token& a, const Token& b) {
    // Quotes and case do not separate names: "Total", [total] and TOTAL are the same. Everything
    // else must match as written, so 'a' and 'A' differ.
    if (isName(a) && isName(b)) return sameName(a.name, b.name);
    return a.kind == b.kind && a.text == b.text;
}

using Span = std::vector<Token>;

bool sameSpan(const Span& a, const Span& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameToken(a[i], b[i])) return false;
    return true;
}

// A column named alone or qualified ("T"."A"): its last name, or nothing.
std::string_view columnOf(const Span& e) {
    // A chain of names joined by dots has an odd length: T.A is three tokens and gives A. T.*
    // fails because the star is no name.
    if (e.empty() || e.size() % 2 == 0) return {};
    for (std::size_t i = 0; i < e.size(); ++i)
        if (i % 2 == 0 ? !isName(e[i]) : e[i].text != ".") return {};
    return e.back().name;
}

// Words that end or join an expression rather than name its column.
bool keyword(const Token& t) {
    // Lets selected() tell an alias from the tail of an expression: the END of a CASE is no alias,
    // nor is NOCASE in A COLLATE NOCASE, because COLLATE stands before it.
    static constexpr std::string_view kWords[] = {
        "END",  "NULL", "TRUE",  "FALSE",    "AND",     "OR",      "NOT",          "IS",           "IN",
        "LIKE", "GLOB", "MATCH", "REGEXP",   "COLLATE", "ESCAPE",  "BETWEEN",      "CASE",         "WHEN",
        "THEN", "ELSE", "AS",    "DISTINCT", "ISNULL",  "NOTNULL", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP"};
    // A quoted word is a plain name, so "END" can still be an alias.
    if (t.kind != Token::Name) return false;
    for (std::string_view w : kWords)
        if (sameName(t.name, w)) return true;
    return false;
}

std::vector<Span> splitAtCommas(const std::vector<Token>& t, std::size_t from, std::size_t to) {
    // Starting with one item means an empty range gives one empty span, not none. Commas inside
    // parentheses have a greater depth and stay: max(a, b), c makes two items.
    std::vector<Span> items(1);
    for (std::size_t i = from; i < to; ++i) {
        if (t[i].depth == 0 && t[i].text == ",")
            items.emplace_back();
        else
            items.back().push_back(t[i]);
    }
    return items;
}

struct Selected {
    Span expr;
    std::string_view alias;
};

Selected selected(Span item) {
    Selected s;
    std::size_t n = item.size();
    // Three tokens at least, so that an expression remains once AS and the alias are cut off.
    if (n >= 3 && isWord(item[n - 2], "AS") && isName(item[n - 1])) {
        s.alias = item[n - 1].name;
        item.resize(n - 2);
    } else if (n >= 2 && isName(item[n - 1]) && !keyword(item[n - 1]) && !keyword(item[n - 2]) &&
               (isName(item[n - 2]) || item[n - 2].kind == Token::Number || item[n - 2].kind == Token::String ||
                item[n - 2].text == ")")) {
        // An alias without AS must follow something that can end an expression: sum(x) s has the
        // alias s, while in T.A or p * q the token before the last name is a dot or a star, and
        // the item stays whole.
        s.alias = item[n - 1].name;
        item.pop_back();
    }
    s.expr = std::move(item);
    return s;
}

// The term without its direction, its NULLS placement and its collation.
Span orderTerm(Span t) {
    // One suffix goes per pass, from the end backwards: A COLLATE NOCASE DESC NULLS LAST loses
    // NULLS LAST, then DESC, then COLLATE NOCASE, and A is left.
    for (bool trimmed = true; trimmed && !t.empty();) {
        std::size_t n = t.size();
        trimmed = false;
        if (isWord(t[n - 1], "ASC") || isWord(t[n - 1], "DESC")) {
            t.pop_back();
            trimmed = true;
        } else if (n >= 2 && isWord(t[n - 2], "NULLS") && (isWord(t[n - 1], "FIRST") || isWord(t[n - 1], "LAST"))) {
            t.resize(n - 2);
            trimmed = true;
        } else if (n >= 2 && isWord(t[n - 2], "COLLATE")) {
            t.resize(n - 2);
            trimmed = true;
        }
    }
    return t;
}

bool inSelectList(const Span& term, const std::vector<Selected>& list) {
    if (term.size() == 1 && term[0].kind == Token::Number) return true;  // a column by its position
    std::string_view column = columnOf(term);
    for (const Selected& s : list) {
        if (sameSpan(term, s.expr)) return true;
        if (term.size() == 1 && isName(term[0]) && !s.alias.empty() && sameName(term[0].name, s.alias)) return true;
        // From here on only a plain column can match; an expression has to equal a selected one in
        // full.
        if (column.empty()) continue;
        std::string_view other = columnOf(s.expr);
        // Only the last names are compared, so ORDER BY A is met by a selected T.A.
        if (!other.empty() && sameName(column, other)) return true;
        // The columns behind a star are not known here, so a plain column is let through.
        if (!s.expr.empty() && s.expr.back().text == "*") return true;  // every column of a table
    }
    return false;
}

std::string_view textOf(const Span& t) {
    if (t.empty()) return {};
    // Spans the source from the first token to the last, with the blanks between them, which works
    // because the tokens view the same text.
    const char* b = t.front().text.data();
    const char* e = t.back().text.data() + t.back().text.size();
    return {b, static_cast<std::size_t>(e - b)};
}

}  // namespace

void refuseOrderOutsideDistinct(std::string_view sql) {
    // Most statements are no SELECT DISTINCT: those pass without being read through.
    bool distinct = false;
    for (std::size_t p = sql.find_first_of("Dd"); p != std::string_view::npos && !distinct;
         p = sql.find_first_of("Dd", p + 1))
        distinct = sql.size() - p >= 8 && sameName(sql.substr(p, 8), "DISTINCT");
    if (!distinct) return;
    std::vector<Token> t = tokens(sql);
    // DISTINCT found in a string, a longer name or count(DISTINCT a) ends here: only a statement
    // that opens with the two words is checked.
    if (t.size() < 2 || !isWord(t[0], "SELECT") || !isWord(t[1], "DISTINCT")) return;
    // The token count stands for "not found" in all three.
    std::size_t from = t.size(), order = t.size(), end = t.size();
    for (std::size_t i = 2; i < t.size(); ++i) {
        if (t[i].depth != 0) continue;
        // The ORDER BY of a compound statement orders its result columns, which SQLite checks.
        if (isWord(t[i], "UNION") || isWord(t[i], "INTERSECT") || isWord(t[i], "EXCEPT")) return;
        if (from == t.size() && (isWord(t[i], "FROM") || isWord(t[i], "WHERE") || isWord(t[i], "GROUP"))) from = i;
        if (order == t.size() && isWord(t[i], "ORDER") && i + 1 < t.size() && isWord(t[i + 1], "BY")) order = i;
        if (order != t.size() && isWord(t[i], "LIMIT")) {
            end = i;
            break;
        }
    }
    if (order == t.size()) return;
    std::vector<Selected> list;
    // The select list ends at ORDER when the statement has no FROM, WHERE or GROUP, as in SELECT
    // DISTINCT 1 AS A ORDER BY A.
    for (Span& item : splitAtCommas(t, 2, std::min(from, order))) list.push_back(selected(std::move(item)));
    for (const Span& item : splitAtCommas(t, order + 2, end)) {
        Span term = orderTerm(item);
        // The first term outside the list throws. The message shows it as written, direction
        // included, such as B DESC.
        if (!term.empty() && !inSelectList(term, list))
            fail(err::OrderNotSelected, codepage::fromUtf8(std::string(textOf(item))));
    }
}

}  // namespace qm::dao::detail
