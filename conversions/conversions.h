#pragma once
// The value conversions and text helpers, all modules.

#include "conversions/dates.h"
#include "conversions/from_text.h"
#include "conversions/justify.h"
#include "conversions/line_print.h"
#include "conversions/numbers.h"
#include "conversions/to_text.h"
