#include "platform/system/processes.h"

#include "platform/platform.h"
#include "platform/ui/desktop.h"

namespace qm::sys {

std::optional<Text> computerName() {
    Text name;
    if (platform().computerName(name) != 0) return std::nullopt;
    return name;
}

void sleepMilliseconds(int32_t milliseconds) {
    if (milliseconds > 0) platform().sleep(static_cast<uint32_t>(milliseconds));
}

int32_t mainWindowOf(int32_t process) {
    for (const ui::TopLevelWindow& w : platform().desktop().topLevelWindows())
        if (w.parent == 0 && w.process == process) return w.handle;
    return 0;
}

}  // namespace qm::sys
