#pragma once
// Today's date and the time, from a clock tests can set.

#include <optional>

#include "platform/automation/variant.h"

namespace qm::sys {

// Now, local time, as a Date (days since 1899-12-30 with the time as fraction).
Date now();
// Today's date without time.
Date today();
// Fixes the clock at a moment; nullopt returns it to the system clock.
void setClock(std::optional<Date> fixed);

}  // namespace qm::sys
