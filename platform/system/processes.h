#pragma once
// The computer, sleeping and the windows of processes, over the platform in effect
// (platform/platform.h) and its desktop service.

#include <cstdint>
#include <optional>

#include "platform/system/text.h"

namespace qm::sys {

// The computer's name; nullopt when it cannot be read.
std::optional<Text> computerName();

// Suspends the calling thread for that many milliseconds; none for 0 or less.
void sleepMilliseconds(int32_t milliseconds);

// The main window of a process: the first top-level window without a parent that the process
// owns, in window order, among those the desktop service can see; 0 when there is none.
int32_t mainWindowOf(int32_t process);

}  // namespace qm::sys
