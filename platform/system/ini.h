#pragma once
// Private-profile (INI) files, with the platform's semantics as the libraries use them; every
// library reads and writes them through these calls.
//
// - The file is read anew by every call; nothing is cached between calls.
// - Files are Windows-1252 with lines ending in CR LF (CR or LF alone are read too). Texts are
//   taken as the ANSI calls take them: a character Windows-1252 cannot hold is "?".
// - A section starts at a line "[name]"; an entry is a line "key=value" inside it. Section and key
//   names match without regard to case; blanks and tabs around them do not belong to them. The
//   value is everything after the first "=", blanks included. Lines starting with ";" and lines
//   without "=" are no entries. Of sections with the same name only the first is read and
//   written, and of entries with the same key the first.
// - A missing file, section or key gives the default as given, cut to the buffer; "key=" gives "".
// - Writing creates the file and the section when missing, never folders. The file is written
//   whole through a temporary file renamed over it, with CR LF.

#include <cstdint>

#include "platform/system/text.h"

namespace qm::sys {

// Reads one value into a buffer of `size` characters, as the platform's read does: the value, or
// the default when there is none, cut to size - 1 characters (the last is the terminating NUL).
// `value` gets those characters; the count is returned.
int32_t iniReadString(const Text& file, const Text& section, const Text& key, const Text& defaultValue, int32_t size,
                      Text& value);

// Reads the names of a section's entries into a buffer of `size` characters: each name followed
// by NUL, then a final NUL. When they do not fit, the list is cut at size - 2 characters and ended
// by two NULs. `names` gets the characters before the final NUL, whose count is returned; a
// missing file or section gives 0.
int32_t iniReadKeyNames(const Text& file, const Text& section, int32_t size, Text& names);

// Writes key=value into the section, replacing the value of an entry that is there. False when it
// was not written: the file exists but cannot be read, is read-only or is no file, the folder is
// missing or refuses the file, or the texts would not stay one entry of that section (a line
// break or NUL in any of them, "=" in the key or a key starting with "[" or ";", "]" in the
// section).
bool iniWriteString(const Text& file, const Text& section, const Text& key, const Text& value);

}  // namespace qm::sys
