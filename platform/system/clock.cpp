#include "platform/system/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

#include "platform/automation/convert.h"

namespace qm::sys {

namespace {
std::mutex g_mutex;
std::optional<Date> g_fixed;
}  // namespace

Date now() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_fixed) return *g_fixed;
    }
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    Date d = DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return Date{d.serial + TimeSerial(local.tm_hour, local.tm_min, local.tm_sec).serial};
}

Date today() { return Date{std::trunc(now().serial)}; }

void setClock(std::optional<Date> fixed) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_fixed = fixed;
}

}  // namespace qm::sys
