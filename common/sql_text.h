#pragma once
// Values and names pasted into SQL text, as the system writes them: a text between single quotes
// with every quote inside it doubled; a number unquoted only when it is a plain number; a table or
// column name between square brackets.

#include <optional>

#include "platform/system/text.h"

namespace qm {

// The text as an SQL literal: 'O''Donnell'.
Text sqlTextLiteral(TextView s);

// An optional "-", digits, and at most one "." followed by digits.
bool isPlainNumber(TextView s) noexcept;

// A table or column name between square brackets, taken as it stands: [NIF].
Text sqlBracketed(TextView name);
// The same for a name a caller gives: nothing when it holds "[" or "]", which would end the
// bracketed name early and let the rest of it pass as SQL text.
std::optional<Text> sqlQuotedName(TextView name);
// A table or column name the host configured, bracketed for a statement; a name already written
// in brackets is taken as it stands inside them. An empty name, one holding a control character
// and one that brackets cannot hold raise 3125 rather than reach the SQL text.
Text sqlConfiguredName(TextView name);

}  // namespace qm
