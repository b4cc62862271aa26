/*
 * Reads the platform's clock and drops the fraction for today's date.
 */
#include "platform/system/clock.h"

#include <cmath>

#include "platform/platform.h"

namespace qm::sys {

Date now() { return platform().now(); }

Date today() { return Date{std::trunc(now().serial)}; }

}  // namespace qm::sys
