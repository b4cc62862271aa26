/*
 * Splits command lines, starts and waits for processes, and finds their windows, leaving the
 * system work to the platform in effect. startProgram hands the split words to the platform and
 * returns the process number that waitForProcess and mainWindowOf take. Nothing is stored here
 * between calls. Failed starts are raised as errors, while the other calls report failure in their
 * result.
 */
#include "platform/system/processes.h"

#include <cerrno>

#include "platform/automation/error.h"
#include "platform/platform.h"
#include "platform/ui/desktop.h"

namespace qm::sys {

namespace {
bool isSpace(wchar_t c) { return c == L' ' || c == L'\t'; }
}  // namespace

std::vector<Text> splitCommandLine(TextView line) {
    std::vector<Text> words;
    std::size_t i = 0, n = line.size();
    while (i < n && isSpace(line[i])) ++i;
    if (i == n) return words;
    // The program's name: no backslash or doubled-quote rules apply to it.
    Text program;
    if (line[i] == L'"') {
        ++i;
        while (i < n && line[i] != L'"') program += line[i++];
        if (i < n) ++i;
    } else {
        while (i < n && !isSpace(line[i])) program += line[i++];
    }
    words.push_back(std::move(program));
    for (;;) {
        while (i < n && isSpace(line[i])) ++i;
        if (i == n) break;
        Text word;
        // Quotes may open and close within one word, so ab"c d"e gives the single argument abc de;
        // a quote left open runs to the end of the line.
        bool quoted = false;
        while (i < n && (quoted || !isSpace(line[i]))) {
            if (line[i] == L'\\') {
                std::size_t backslashes = 0;
                while (i < n && line[i] == L'\\') ++backslashes, ++i;
                if (i < n && line[i] == L'"') {
                    word.append(backslashes / 2, L'\\');
                    // With an even count the quote is not consumed, so the next round treats it as
                    // opening or closing. Three backslashes and a quote give one backslash and a
                    // literal quote, which is skipped here.
                    if (backslashes % 2 == 1) {
                        word += L'"';
                        ++i;
                    }
                } else {
                    word.append(backslashes, L'\\');
                }
            } else if (line[i] == L'"') {
                // Outside quotes a pair opens and closes at once, which is how "" alone becomes an
                // empty argument.
                if (quoted && i + 1 < n && line[i + 1] == L'"') {
                    word += L'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

int32_t startProgram(const Text& commandLine) {
    std::vector<Text> arguments = splitCommandLine(commandLine);
    // A line starting with "" gives an empty program name, refused here just like a blank line.
    if (arguments.empty() || arguments[0].empty()) raise(err::InvalidCall);
    int32_t process = 0;
    switch (platform().startProcess(arguments, process)) {
        case 0: return process;
        case ENOENT:
        case ENOTDIR: raise(err::FileNotFound);
        case EACCES:
        case EPERM: raise(err::PermissionDenied);
        default: raise(err::InvalidCall);
    }
}

bool waitForProcess(int32_t process) { return process != 0 && platform().waitProcess(process) == 0; }

std::optional<Text> computerName() {
    Text name;
    if (platform().computerName(name) != 0) return std::nullopt;
    return name;
}

void sleepMilliseconds(int32_t milliseconds) {
    // The test must come before the cast: -1 as unsigned would sleep for 4294967295 milliseconds.
    if (milliseconds > 0) platform().sleep(static_cast<uint32_t>(milliseconds));
}

int32_t mainWindowOf(int32_t process) {
    // Owned windows are passed over even when they come first: with window 78 owned by 77, and 79
    // unowned, a process having 78 and 79 gets 79.
    for (const ui::TopLevelWindow& w : platform().desktop().topLevelWindows())
        if (w.parent == 0 && w.process == process) return w.handle;
    return 0;
}

}  // namespace qm::sys
