#include "platform/system/ini.h"

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/system/codepage.h"

namespace qm::sys {
namespace {

using Bytes = std::string_view;

// Each Windows-1252 byte as the character it folds to, so names compare without decoding them.
const std::array<wchar_t, 256>& foldedBytes() {
    static const std::array<wchar_t, 256> table = [] {
        std::array<wchar_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            t[static_cast<std::size_t>(b)] = foldUpper(codepage::fromCp1252(Bytes(&byte, 1))[0]);
        }
        return t;
    }();
    return table;
}

bool sameName(Bytes a, Bytes b) {
    if (a.size() != b.size()) return false;
    const auto& f = foldedBytes();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && f[static_cast<unsigned char>(a[i])] != f[static_cast<unsigned char>(b[i])]) return false;
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

Bytes trim(Bytes s) {
    std::size_t i = 0, j = s.size();
    while (i < j && isBlank(s[i])) ++i;
    while (j > i && isBlank(s[j - 1])) --j;
    return s.substr(i, j - i);
}

// What one line of the file is.
struct Line {
    enum class Kind : uint8_t { Section, Entry, Other };
    Kind kind = Kind::Other;
    Bytes name;   // the section's or the key's, trimmed
    Bytes value;  // an entry's, as it stands
    std::size_t valueStart = 0;
};

Line parse(Bytes line) {
    Line l;
    const Bytes t = trim(line);
    if (!t.empty() && t[0] == '[') {
        const std::size_t close = t.find(']');
        l.kind = Line::Kind::Section;
        l.name = trim(t.substr(1, close == Bytes::npos ? Bytes::npos : close - 1));
    } else if (!t.empty() && t[0] == ';') {
        l.kind = Line::Kind::Other;
    } else if (const std::size_t eq = line.find('='); eq != Bytes::npos) {
        l.kind = Line::Kind::Entry;
        l.name = trim(line.substr(0, eq));
        l.valueStart = eq + 1;
        l.value = line.substr(eq + 1);
    }
    return l;
}

// Calls f(line) for each line of the bytes, without its end (CR LF, CR or LF); stops when f
// returns false.
template <class F>
void forEachLine(Bytes bytes, F f) {
    std::size_t start = 0;
    const std::size_t n = bytes.size();
    while (start < n) {
        std::size_t end = start;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        if (!f(bytes.substr(start, end - start))) return;
        if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

// Calls f(entry) for each entry of the first section named `section`, until f returns false;
// false when there is no such section.
template <class F>
bool forEachEntry(Bytes bytes, Bytes section, F f) {
    bool found = false, inside = false;
    forEachLine(bytes, [&](Bytes text) {
        // Outside the section only its header matters.
        if (!inside) {
            std::size_t i = 0;
            while (i < text.size() && isBlank(text[i])) ++i;
            if (i == text.size() || text[i] != '[') return true;
        }
        const Line l = parse(text);
        if (l.kind == Line::Kind::Section) {
            if (inside) return false;
            inside = found = sameName(l.name, section);
            return true;
        }
        if (inside && l.kind == Line::Kind::Entry) return f(l);
        return true;
    });
    return found;
}

// The file's bytes, or nullopt when it is missing or cannot be read.
std::optional<std::string> readFile(const Text& file) {
    try {
        return platform().readWhole(file);
    } catch (...) { return std::nullopt; }
}

// A text as the ANSI calls take it.
std::string ansi(TextView s) { return codepage::toCp1252(s); }

Text cutTo(Text s, int32_t room) {
    if (room <= 0) return Text();
    if (s.size() > static_cast<std::size_t>(room)) s.resize(static_cast<std::size_t>(room));
    return s;
}

bool staysOneLine(TextView s) { return s.find_first_of(Text(L"\r\n\0", 3)) == TextView::npos; }

}  // namespace

int32_t iniReadString(const Text& file, const Text& section, const Text& key, const Text& defaultValue, int32_t size,
                      Text& value) {
    value.clear();
    if (size <= 0) return 0;
    std::optional<Text> found;
    if (const auto bytes = readFile(file)) {
        const std::string wantedSection = ansi(section), wantedKey = ansi(key);
        forEachEntry(*bytes, trim(wantedSection), [&](const Line& l) {
            if (!sameName(l.name, trim(wantedKey))) return true;
            found = codepage::fromCp1252(l.value);
            return false;
        });
    }
    value = cutTo(found ? std::move(*found) : codepage::fromCp1252(ansi(defaultValue)), size - 1);
    return static_cast<int32_t>(value.size());
}

int32_t iniReadKeyNames(const Text& file, const Text& section, int32_t size, Text& names) {
    names.clear();
    if (size < 2) return 0;
    const auto bytes = readFile(file);
    if (!bytes) return 0;
    std::vector<Bytes> seen;
    std::string list;
    const std::string wanted = ansi(section);
    forEachEntry(*bytes, trim(wanted), [&](const Line& l) {
        for (Bytes s : seen)
            if (sameName(s, l.name)) return true;
        seen.push_back(l.name);
        list.append(l.name);
        list.push_back('\0');
        return true;
    });
    // Room for the list and its final NUL; else the list is cut, ending in two NULs.
    if (list.size() + 1 > static_cast<std::size_t>(size)) list.resize(static_cast<std::size_t>(size) - 2);
    names = codepage::fromCp1252(list);
    return static_cast<int32_t>(names.size());
}

bool iniWriteString(const Text& file, const Text& section, const Text& key, const Text& value) {
    if (!staysOneLine(section) || !staysOneLine(key) || !staysOneLine(value)) return false;
    if (section.find(L']') != Text::npos || key.find(L'=') != Text::npos) return false;
    const std::string sectionBytes(trim(ansi(section))), keyBytes(trim(ansi(key))), valueBytes = ansi(value);
    if (!keyBytes.empty() && (keyBytes[0] == '[' || keyBytes[0] == ';')) return false;

    std::string bytes;
    FileInfo info;
    if (int e = platform().stat(file, info); e == 0) {
        if (info.kind != FileInfo::Kind::File || info.readOnly) return false;
        auto old = readFile(file);
        if (!old) return false;  // never replace what could not be read
        bytes = std::move(*old);
    } else if (e != ENOENT) {
        return false;
    }

    std::vector<std::string> lines;
    forEachLine(bytes, [&](Bytes l) {
        lines.emplace_back(l);
        return true;
    });
    const std::string entry = keyBytes + "=" + valueBytes;
    // The first section of that name: its entry for the key, or the place after its last entry.
    std::size_t header = lines.size(), insertAt = lines.size();
    bool replaced = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line l = parse(lines[i]);
        if (l.kind == Line::Kind::Section) {
            if (header != lines.size()) break;
            if (sameName(l.name, sectionBytes)) header = insertAt = i;
        } else if (header != lines.size() && l.kind == Line::Kind::Entry) {
            if (sameName(l.name, keyBytes)) {
                lines[i].replace(l.valueStart, Bytes::npos, valueBytes);
                replaced = true;
                break;
            }
            insertAt = i;
        }
    }
    if (!replaced) {
        if (header == lines.size()) {
            lines.push_back("[" + sectionBytes + "]");
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt + 1), entry);
        }
    }
    std::string out;
    std::size_t total = 0;
    for (const auto& l : lines) total += l.size() + 2;
    out.reserve(total);
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    try {
        platform().writeWhole(file, out);
        return true;
    } catch (...) { return false; }
}

}  // namespace qm::sys
