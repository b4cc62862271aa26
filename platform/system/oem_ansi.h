#pragma once
// The platform's OEM <-> ANSI conversions: the OEM code page is 850, the ANSI code page
// Windows-1252. Both take texts as a program hands them to the ANSI calls (each character one byte
// of Windows-1252) and give one byte for each, read back as Windows-1252.
//
// A character with no counterpart in the other code page takes its nearest plain character where
// there is an obvious one (line drawing becomes "-", "|" or "+"; curly quotes ' and "; dashes "-";
// a letter with a caron or a ligature its bare first letter; "…" "."; "ı" "i"), else "?".

#include "platform/system/text.h"

namespace qm::codepage {

// The text's bytes read as code page 850, written in Windows-1252.
Text oemToAnsi(TextView s);
// The text's Windows-1252 bytes written in code page 850, read back as Windows-1252.
Text ansiToOem(TextView s);

}  // namespace qm::codepage
