#pragma once
// The width and height of a text in a font, in twips, as the headless screen measures them: a
// deterministic table per font, so tests and layouts come out the same on every machine. A
// fixed-pitch font has one width per size; a proportional font has a width per character. The
// graphical view measures with the real toolkit's metrics instead.

#include <cstdint>

#include "platform/system/text.h"
#include "platform/ui/window_decl.h"

namespace qm::ui {

bool isFixedPitch(const Text& fontName);
// The widest line (lines end at CR LF, CR or LF).
int32_t textWidthTwips(const FontDecl& font, TextView text);
// The height of the text's lines.
int32_t textHeightTwips(const FontDecl& font, TextView text);

}  // namespace qm::ui
