/*
 * Checks message boxes and the screen's mouse pointer through the public functions. The box tests
 * install a scripted desktop, raise boxes, and then compare the results and the recorded boxes
 * with what the style and title call for.
 */
#include "platform/ui/desktop.h"

#include <gtest/gtest.h>

#include "common/failure.h"
#include "common/testing.h"

namespace qm {
namespace {

TEST(MessageBoxes, TitleLeftOutShowsTheLibraryNameAndEmptyTitleStaysEmpty) {
    testing::ScopedDesktop desk;
    ui::MsgBox(L"uno", ui::mb::Information, std::nullopt, L"QM47_Entities");
    // Text() is a title that was given, though empty, so the library name must not replace it.
    ui::MsgBox(L"dos", 0, Text(), L"QM47_Entities");
    ui::MsgBox(L"tres", 0, Text(L"Cargar"), L"QM47_Entities");
    ASSERT_EQ(desk->boxes().size(), 3u);
    EXPECT_FALSE(desk->boxes()[0].title.has_value());
    EXPECT_EQ(desk->boxes()[0].shownTitle, L"QM47_Entities");
    EXPECT_EQ(desk->boxes()[0].icon(), ui::mb::Information);
    ASSERT_TRUE(desk->boxes()[1].title.has_value());
    EXPECT_EQ(desk->boxes()[1].shownTitle, L"");
    EXPECT_EQ(desk->boxes()[2].shownTitle, L"Cargar");
}

TEST(MessageBoxes, ScriptedAnswersThenDefaultButtons) {
    testing::ScopedDesktop desk;
    // Only one answer is queued: the first box takes it, and the later ones fall back to their
    // default buttons.
    desk->answerNext(ui::mb::Cancel);
    EXPECT_EQ(ui::MsgBox(L"a", ui::mb::RetryCancel, std::nullopt, L"x"), ui::mb::Cancel);
    EXPECT_EQ(ui::MsgBox(L"b", ui::mb::RetryCancel, std::nullopt, L"x"), ui::mb::Retry);
    EXPECT_EQ(ui::MsgBox(L"c", ui::mb::YesNo | ui::mb::DefaultButton2, std::nullopt, L"x"), ui::mb::No);
    // 3 + 512 selects the third button of Yes, No, Cancel.
    EXPECT_EQ(ui::MsgBox(L"d", ui::mb::YesNoCancel | ui::mb::DefaultButton3, std::nullopt, L"x"), ui::mb::Cancel);
    EXPECT_EQ(ui::MsgBox(L"e", 0, std::nullopt, L"x"), ui::mb::OK);
}

TEST(MessageBoxes, AnUndefinedButtonSetShowsOKWithoutIcon) {
    // Styles 10 and 7 lie above the last defined set, 6, so buttons and icon both read 0 even with
    // Information added. DefaultButton2 changes nothing for style 10, as the OK row holds OK in
    // each column. For set 6 it picks TryAgain.
    const struct {
        int style;
        int buttons;
        int icon;
        int result;
    } cases[] = {
        {10, ui::mb::OKOnly, 0, ui::mb::OK},
        {10 | ui::mb::DefaultButton2, ui::mb::OKOnly, 0, ui::mb::OK},
        {7 | ui::mb::Information, ui::mb::OKOnly, 0, ui::mb::OK},
        {ui::mb::CancelTryContinue | ui::mb::DefaultButton2, ui::mb::CancelTryContinue, 0, ui::mb::TryAgain},
        {ui::mb::YesNo | ui::mb::Information, ui::mb::YesNo, ui::mb::Information, ui::mb::Yes},
    };
    testing::ScopedDesktop desk;
    for (const auto& c : cases) {
        EXPECT_EQ(ui::MsgBox(L"Error de validación", c.style, Text(L"Validar"), L"QM47_Toolkit"), c.result) << c.style;
        EXPECT_EQ(desk->boxes().back().buttons(), c.buttons) << c.style;
        EXPECT_EQ(desk->boxes().back().icon(), c.icon) << c.style;
        EXPECT_EQ(desk->boxes().back().style, c.style);  // the style as given stays recorded
    }
}

TEST(MessageBoxes, StepHelperReportsUnderItsCaptionAndGoesOn) {
    testing::ScopedDesktop desk;
    bool ran = false;
    // step catches the failure, shows its description in a box titled with the caption and returns
    // false, so the next step still runs.
    EXPECT_FALSE(step(L"Cargar Interfaces", [] { raise(err::DuplicateKey); }));
    EXPECT_TRUE(step(L"Otro", [&] { ran = true; }));
    EXPECT_TRUE(ran);
    ASSERT_EQ(desk->boxes().size(), 1u);
    EXPECT_EQ(desk->boxes()[0].prompt, L"Esta clave ya está asociada a un elemento de esta colección");
    EXPECT_EQ(desk->boxes()[0].shownTitle, L"Cargar Interfaces");
    EXPECT_EQ(desk->boxes()[0].style, ui::mb::Information);
    // Without a caption, the box shows the library name.
    box(L"sin título");
    EXPECT_EQ(desk->boxes()[1].shownTitle, QM47_LIBRARY);
}

TEST(Screen, MousePointer) {
    ui::setScreenMousePointer(11);
    EXPECT_EQ(ui::screenMousePointer(), 11);
    // The pointer outlives the test, so it is put back to the default.
    ui::setScreenMousePointer(0);
    EXPECT_EQ(ui::screenMousePointer(), 0);
}

}  // namespace
}  // namespace qm
