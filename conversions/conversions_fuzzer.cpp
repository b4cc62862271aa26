// Feeds arbitrary texts to the readers and checks that what the writers make reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "conversions/conversions.h"
#include "platform/platform.h"
#include "platform/ui/desktop.h"

namespace {

// Answers every box with its default button, silently.
class SilentDesktop : public qm::ui::DesktopService {
public:
    int messageBox(const qm::ui::MessageBox& box) override { return box.defaultResult(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace qm;
    using namespace qm::conv;
    // Installed for the whole run, and never taken down: the process ends with it.
    static ForwardingPlatform* const silent = [] {
        auto* p = new ForwardingPlatform(platform());
        p->setDesktop(std::make_shared<SilentDesktop>());
        installPlatform(p);
        return p;
    }();
    (void)silent;
    if (size < 2) return 0;
    int32_t length = data[0] % 24;
    int32_t decimals = data[1] % 6;
    Text text;
    for (std::size_t i = 2; i < size; ++i) text.push_back(static_cast<wchar_t>(data[i]));

    bool ok = false;
    Currency amount = curPAN_MEM(text, decimals, &ok);
    if (ok) {
        // An amount shown grouped with four decimals reads back as itself.
        Text shown = str_currencyMEM_PAN(amount, true, 4, true);
        if (curPAN_MEM(shown, 4) != amount) std::abort();
        if (currencyBAS_MEM(str_currencyMEM_BAS(amount, 4), 4) != amount) std::abort();
    }
    int32_t whole = lngPAN_MEM(text, &ok);
    if (ok) {
        // A whole number shown grouped (the minus after the digits) reads back as itself.
        if (lngPAN_MEM(str_longMEM_PAN(whole, 0, true, true, false, false, false)) != whole) std::abort();
    }
    for (const wchar_t* type : {L"CUR", L"LNG", L"STR", L"BOO", L"DBL"}) {
        Text screen = text;
        Variant v = varPAN_MEM(screen, type, length, decimals, L"FECHA", data[0] & 1, data[1] & 1);
        (void)strMEM_PAN(v, length, decimals, true, data[0] & 2, data[0] & 4, L"", data[0] & 8, data[0] & 16);
        (void)strMEM_BAS(v, length);
    }
    Text date = strFechaFormateada(text);
    if (!date.empty() && strFechaFormateada(date) != date) std::abort();
    Text time = strHoraFormateada(text);
    if (!time.empty() && strHoraFormateada(time) != time) std::abort();
    (void)strFechaBAS_MEM(text);
    (void)strFechaMEM_BAS(text);
    (void)strCDate(text);
    (void)longBAS_MEM(text, length);
    (void)stringBAS_MEM(text, length, L"FEC");
    (void)strConversionPuntoSeparadorDecimal(text);
    (void)strPonerSeparadoresMiles(text);
    (void)strJustificar(text, data[0] & 1 ? 33 : 31, static_cast<int16_t>(10 + data[1] % 4), length);
    return 0;
}
