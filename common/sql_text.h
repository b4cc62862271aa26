#pragma once
// Values pasted into SQL text, as the system writes them: a text between single quotes with every
// quote inside it doubled; a number unquoted only when it is a plain number.

#include "platform/system/text.h"

namespace qm {

// The text as an SQL literal: 'O''Donnell'.
Text sqlTextLiteral(TextView s);

// An optional "-", digits, and at most one "." followed by digits.
bool isPlainNumber(TextView s) noexcept;

}  // namespace qm
