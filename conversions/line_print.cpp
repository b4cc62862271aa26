/*
 * Sets the current printer up for fixed-pitch text on a transparent background and then prints one
 * line, with each action in a step of its own so that a refused setting does not cost the line.
 */
#include "conversions/line_print.h"

#include "common/failure.h"
#include "platform/ui/printer.h"

namespace qm::conv {

void ImprimirCadena(bool p_booFontBold, const Text& p_strRegImp, int32_t p_lngTamaLetra) {
    // Every step stands alone: one the printer refuses is passed over and the next is tried.
    auto printer = [] { return &ui::currentPrinter(); };
    // The printer is fetched anew inside each step, so a failure to get it also stays within that
    // step.
    quietStep([&] { printer()->setScaleMode(ui::printer::ScaleTwips); });
    quietStep([&] { printer()->setFontTransparent(true); });
    quietStep([&] { printer()->setFontName(L"Courier new"); });
    quietStep([&] { printer()->setFontSize(p_lngTamaLetra); });
    quietStep([&] { printer()->setFontBold(p_booFontBold); });
    quietStep([&] { ui::SetBkMode(printer()->hDC(), ui::printer::BkTransparent); });
    quietStep([&] {
        // The name is read back because the printer may have kept another font. The inner steps
        // let "Courier" be tried even when the size is refused.
        if (toUpper(trimBlanks(printer()->FontName())).starts_with(L"COURIER NEW")) return;
        quietStep([&] { printer()->setFontSize(p_lngTamaLetra); });
        quietStep([&] { printer()->setFontName(L"Courier"); });
        quietStep([&] { printer()->setFontBold(p_booFontBold); });
    });
    quietStep([&] { printer()->Print(p_strRegImp); });
}

}  // namespace qm::conv
