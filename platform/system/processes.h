#pragma once
// The computer, sleeping, starting programs and the windows of processes, over the platform in
// effect (platform/platform.h) and its desktop service.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/system/text.h"

namespace qm::sys {

// The computer's name; nullopt when it cannot be read.
std::optional<Text> computerName();

// Suspends the calling thread for that many milliseconds; none for 0 or less.
void sleepMilliseconds(int32_t milliseconds);

// A command line split into the program and its arguments, as the original platform splits it.
// The program is the first word: up to the next blank or tab, or, when it begins with a double
// quote, up to the next double quote (the quotes dropped). The arguments follow its runtime's
// rules: blanks and tabs outside quotes separate them; a double quote begins or ends a quoted
// part ("" inside one is a quote); 2n backslashes before a quote give n backslashes and the quote
// keeps its role, 2n + 1 give n backslashes and a literal quote; other backslashes stay.
std::vector<Text> splitCommandLine(TextView commandLine);

// Starts the program of a command line (split as above) and gives its process number. Raises 53
// when the program cannot be found, 70 when it may not be run, 5 for a blank command line or any
// other failure.
int32_t startProgram(const Text& commandLine);

// Waits, without processing window messages, until a process started with startProgram has
// ended; false when it cannot be waited on (it has already ended and been reaped).
bool waitForProcess(int32_t process);

// The main window of a process: the first top-level window without a parent that the process
// owns, in window order, among those the desktop service can see; 0 when there is none.
int32_t mainWindowOf(int32_t process);

}  // namespace qm::sys
