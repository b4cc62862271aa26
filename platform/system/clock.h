#pragma once
// Today's date and the time, from the clock of the platform in effect (tests fix it through a
// ForwardingPlatform).

#include "platform/automation/variant.h"

namespace qm::sys {

// Now, local time, as a Date (days since 1899-12-30 with the time as fraction).
Date now();
// Today's date without time.
Date today();

}  // namespace qm::sys
