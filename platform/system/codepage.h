#pragma once
// Encodings at the system's edges: Windows-1252 text files, code page 850 OEM texts and UTF-8.

#include <string>
#include <string_view>

#include "platform/system/text.h"

namespace qm::codepage {

// Windows-1252. A character the code page cannot hold is written as "?"; the five undefined
// bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D map to U+0081, U+008D, U+008F, U+0090, U+009D and back.
std::string toCp1252(TextView s);
Text fromCp1252(std::string_view bytes);

// Code page 850 (OEM). Unmappable characters become "?".
std::string toCp850(TextView s);
Text fromCp850(std::string_view bytes);

// UTF-8. Invalid sequences decode to U+FFFD.
std::string toUtf8(TextView s);
Text fromUtf8(std::string_view bytes);

}  // namespace qm::codepage
