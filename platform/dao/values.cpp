// Values as the database keeps them and as the layer shows them: numbers as text, parameters
// bound, and the NOCASE order of texts.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dao/internal.h"
#include "platform/system/codepage.h"

namespace qm::dao {

namespace detail {

void appendInt(Text& out, sqlite3_int64 v) {
    // The longest value, -9223372036854775808, takes 20 characters and the terminator, so 24 is
    // enough.
    char buf[24];
    int len = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    for (int i = 0; i < len; ++i) out.push_back(static_cast<wchar_t>(buf[i]));
}

// A real as the engine showed it: 15 significant digits, "." for decimals, no exponent for
// magnitudes from 1E-06 up to below 1E+15.
void appendReal(Text& out, double v) {
    // NaN is the only value that differs from itself.
    if (v != v) {
        out += L"NaN";
        return;
    }
    // Negative zero also compares equal to 0, so it is shown without a sign.
    if (v == 0) {
        out.push_back(L'0');
        return;
    }
    if (v > 1.7976931348623157e308 || v < -1.7976931348623157e308) {
        out += v < 0 ? L"-Inf" : L"Inf";
        return;
    }
    char buf[40];
    // One digit before the point and 14 after make the 15 significant digits, already rounded:
    // 1234.5 gives "1.23450000000000e+03".
    std::snprintf(buf, sizeof buf, "%.14e", v);
    const char* p = buf;
    bool neg = false;
    if (*p == '-') {
        neg = true;
        ++p;
    }
    std::string digits;
    // Keeps the digits only, dropping the point whatever character the locale uses, and stops at
    // the 'e' so that the exponent can be read from the next character.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    int exp = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string s;
    if (neg) s.push_back('-');
    int nd = static_cast<int>(digits.size());
    if (exp >= -6 && exp < 15) {
        if (exp >= 0) {
            // With digits "12345" and exponent 3 this writes "1234", and the rest follows as ".5".
            // When the digits run out, zeros fill up to the units: "1" with exponent 5 becomes
            // "100000".
            for (int i = 0; i <= exp; ++i) s.push_back(i < nd ? digits[i] : '0');
            if (nd > exp + 1) {
                s.push_back('.');
                s.append(digits, exp + 1, std::string::npos);
            }
        } else {
            s += "0.";
            // 0.00123 has digits "123" and exponent -3, so two zeros go in after the point.
            s.append(static_cast<std::size_t>(-exp - 1), '0');
            s += digits;
        }
    } else {
        s.push_back(digits[0]);
        if (nd > 1) {
            s.push_back('.');
            s.append(digits, 1, std::string::npos);
        }
        char e[16];
        // The exponent has a sign and at least two digits, as in "1.5E+20" or "1E-07".
        std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
        s += e;
    }
    for (char c : s) out.push_back(static_cast<wchar_t>(c));
}

// Does not release the statement when it throws; that stays with the caller, as in
// QueryDef::OpenRecordset.
void bindValue(sqlite3_stmt* st, int idx, const Variant& v) {
    int rc = SQLITE_OK;
    switch (v.vt()) {
        case VarType::Empty:
        case VarType::Null: rc = sqlite3_bind_null(st, idx); break;
        case VarType::Integer: rc = sqlite3_bind_int64(st, idx, *v.getIf<int16_t>()); break;
        case VarType::Long: rc = sqlite3_bind_int64(st, idx, *v.getIf<int32_t>()); break;
        case VarType::Byte: rc = sqlite3_bind_int64(st, idx, *v.getIf<uint8_t>()); break;
        // True is stored as -1, not 1, so SQL that compares with 1 will not match it.
        case VarType::Boolean: rc = sqlite3_bind_int64(st, idx, *v.getIf<bool>() ? -1 : 0); break;
        case VarType::Single: rc = sqlite3_bind_double(st, idx, *v.getIf<float>()); break;
        case VarType::Double: rc = sqlite3_bind_double(st, idx, *v.getIf<double>()); break;
        case VarType::Currency: {
            Currency c = *v.getIf<Currency>();
            // Whole amounts are bound as integers; only those with a fraction go through a double.
            if (c.units % Currency::kScale == 0)
                rc = sqlite3_bind_int64(st, idx, c.units / Currency::kScale);
            else
                rc = sqlite3_bind_double(st, idx, c.toDouble());
            break;
        }
        case VarType::Date: {
            double serial = v.getIf<Date>()->serial;
            // Days since 1899-12-30 to a civil date.
            long long days = static_cast<long long>(serial < 0 ? -std::floor(-serial) : std::floor(serial));
            // The day is cut toward zero and the fraction taken without its sign, so the time runs
            // forward on negative serials too: -1.25 is day -1 at 06:00, that is 1899-12-29
            // 06:00:00.
            double frac = std::abs(serial - static_cast<double>(days));
            // Years are counted from March so that the leap day falls at the end. Serial 45000
            // gives z = 738899, era 5, doe 8414, yoe 23, doy 14 and mp 0, which is 2023-03-15.
            long long z = days - 25569 + 719468;  // to days since 0000-03-01 (25569 = 1970-01-01)
            // An era is 400 years, or 146097 days. The adjustment makes the division round down
            // for negative z, keeping doe from 0 to 146096.
            long long era = (z >= 0 ? z : z - 146096) / 146097;
            long long doe = z - era * 146097;
            long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
            long long y = yoe + era * 400;
            long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
            long long mp = (5 * doy + 2) / 153;
            long long d = doy - (153 * mp + 2) / 5 + 1;
            long long m = mp < 10 ? mp + 3 : mp - 9;
            // January and February close the March-based year, so they belong to the next calendar
            // year.
            if (m <= 2) ++y;
            long long secs = static_cast<long long>(std::llround(frac * 86400.0));
            char buf[96];
            // A date without a time is stored as the date alone: 45000 becomes "2023-03-15" and
            // 45000.5 becomes "2023-03-15 12:00:00".
            if (secs == 0)
                std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld", y, m, d);
            else
                std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", y, m, d, secs / 3600,
                              (secs / 60) % 60, secs % 60);
            // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because the buffer
            // is gone before the statement runs.
            rc = sqlite3_bind_text(st, idx, buf, -1, SQLITE_TRANSIENT);
            break;
        }
        case VarType::String: {
            std::string s = utf8(*v.getIf<Text>());
            rc = sqlite3_bind_text(st, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        default: qm::raise(qm::err::TypeMismatch);
    }
    if (rc != SQLITE_OK) raiseSqlite(sqlite3_db_handle(st), rc);
}

}  // namespace detail

namespace {

// One character of a text for the NOCASE order; a byte that starts no valid UTF-8 character
// reads as itself, above every character, so malformed texts still have one order.
inline uint32_t nextChar(const unsigned char* s, int n, int& i) {
    codepage::Utf8Char c = codepage::decodeUtf8Char(s + i, static_cast<std::size_t>(n - i));
    // 0x110000 is one past the last Unicode code point. Moving on by one byte guarantees that the
    // comparison loop ends.
    if (!c.valid) return 0x110000u + s[i++];
    i += static_cast<int>(c.length);
    return c.codePoint;
}

int noCaseCollation(void*, int na, const void* pa, int nb, const void* pb) {
    auto* a = static_cast<const unsigned char*>(pa);
    auto* b = static_cast<const unsigned char*>(pb);
    int i = 0, j = 0;
    while (i < na && j < nb) {
        uint32_t x, y;
        if (a[i] < 0x80 && b[j] < 0x80) {
            x = a[i++];
            y = b[j++];
            // Folding goes to upper case, which decides where the characters between 'Z' and 'a'
            // sort: "_" (0x5F) comes after "B" (0x42). Indexes are kept in this order, so a change
            // here would put existing ones out of order.
            if (x >= 'a' && x <= 'z') x -= 32;
            if (y >= 'a' && y <= 'z') y -= 32;
        } else {
            x = nextChar(a, na, i);
            y = nextChar(b, nb, j);
            // Only characters below 0x180 are folded; the others compare by code point, so their
            // case counts.
            if (x < 0x180) x = static_cast<uint32_t>(foldUpper(static_cast<wchar_t>(x)));
            if (y < 0x180) y = static_cast<uint32_t>(foldUpper(static_cast<wchar_t>(y)));
        }
        if (x != y) return x < y ? -1 : 1;
    }
    // When one text is the beginning of the other, the shorter sorts first.
    if (i < na) return 1;
    if (j < nb) return -1;
    return 0;
}

}  // namespace

// Gives code outside SQL the same order that the database uses.
int compareNoCaseUtf8(std::string_view a, std::string_view b) noexcept {
    return noCaseCollation(nullptr, static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()), b.data());
}

void registerCollations(sqlite3* db) {
    // Replaces SQLite's built-in NOCASE, which folds ASCII letters only. A collation belongs to
    // one connection, so each has to register it.
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, noCaseCollation, nullptr);
}
}  // namespace qm::dao
