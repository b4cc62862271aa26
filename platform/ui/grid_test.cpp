/*
 * Tests the grid through the names its member table publishes, and through scripted user actions
 * on a shown form. The fixture builds a three-column grid whose cells hold their own position, so
 * that a row or column moved, lost or brought back shows up in the text. Two helpers flatten the
 * contents and the selection into strings, which the case tables compare whole. Cases that change
 * a grid build a new one each time and unload the forms in between. The last tests build their own
 * forms, since they need event handlers or another shape of grid.
 */
#include "platform/ui/grid.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "common/testing.h"
#include "platform/automation/convert.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/form.h"
#include "platform/ui/scripted_user.h"

namespace qm::ui {
namespace {

using qm::testing::errorOf;

// Every row of the grid, its cells joined by "|".
std::vector<Text> rowsOf(const ObjectRef& grid) {
    std::vector<Text> out;
    // The counts are read once, up front, and fixed rows and columns are included, since both
    // loops start at 0.
    const int32_t rows = CLng(getProperty(grid, L"Rows")), cols = CLng(getProperty(grid, L"Cols"));
    for (int32_t r = 0; r < rows; ++r) {
        Text line;
        for (int32_t c = 0; c < cols; ++c) {
            if (c) line += L"|";
            line += CStr(getProperty(grid, L"TextMatrix", {Variant(r), Variant(c)}));
        }
        out.push_back(line);
    }
    return out;
}

// Row, Col, RowSel and ColSel as "Row,Col-RowSel,ColSel".
Text selectionOf(const ObjectRef& grid) {
    // Reads one position by name, so the test sees what a script would see rather than the C++
    // accessors.
    auto n = [&](const wchar_t* m) { return std::to_wstring(CLng(getProperty(grid, m))); };
    return n(L"Row") + L"," + n(L"Col") + L"-" + n(L"RowSel") + L"," + n(L"ColSel");
}

class GridTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so forms are unloaded while the desktop
    // still exists, even after a failed assertion.
    void TearDown() override { unloadAllForms(); }

    // A form with one grid of `rows` rows (`fixed` of them fixed) and three columns, every cell
    // holding its place ("1.2"); reached as the libraries reach it, by member name.
    ObjectRef makeGrid(int32_t rows, int32_t fixed) {
        FormDecl d(L"F_REJILLA");
        // The last 0 means no fixed columns, so a new grid's current cell is in column 0, on the
        // first row below the fixed ones.
        d.add(ControlType::Grid, L"grd").place(120, 90, 4035, 2805).cells(rows, 3, fixed, 0);
        form = createForm<Form>(d);
        ObjectRef grid = form->control(L"grd");
        // The value comes before the row and column that say where it goes. Fixed rows are filled
        // like the others, as TextMatrix makes no difference between them.
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < 3; ++c)
                letProperty(grid, L"TextMatrix", Variant(std::to_wstring(r) + L"." + std::to_wstring(c)),
                            {Variant(r), Variant(c)});
        return grid;
    }

    // Declared before the form so that it is built first and destroyed last.
    qm::testing::ScopedDesktop desk;
    FormRef form;
};

TEST_F(GridTest, AddItemAtEveryPositionSplitsAtTabs) {
    struct Case {
        Variant index;
        Text item;
        std::vector<Text> rows;
    };
    // Indexes 0 to 3 cover every insertion point of three rows, 0 being above the fixed row. The
    // texts cover too few cells, too many (d and e are dropped), leading blanks and an empty item,
    // which still adds a row; Variant(L"1") shows that an index given as text is converted.
    const Case cases[] = {
        {Variant(0), L"a\tb\tc", {L"a|b|c", L"0.0|0.1|0.2", L"1.0|1.1|1.2", L"2.0|2.1|2.2"}},
        {Variant(1), L"sin tabuladores", {L"0.0|0.1|0.2", L"sin tabuladores||", L"1.0|1.1|1.2", L"2.0|2.1|2.2"}},
        {Variant(2), L"a\tb", {L"0.0|0.1|0.2", L"1.0|1.1|1.2", L"a|b|", L"2.0|2.1|2.2"}},
        {Variant(3), L"a\tb\tc\td\te", {L"0.0|0.1|0.2", L"1.0|1.1|1.2", L"2.0|2.1|2.2", L"a|b|c"}},
        {Variant::missing(), L"\t\tc", {L"0.0|0.1|0.2", L"1.0|1.1|1.2", L"2.0|2.1|2.2", L"||c"}},
        {Variant(L"1"), L"", {L"0.0|0.1|0.2", L"||", L"1.0|1.1|1.2", L"2.0|2.1|2.2"}},
    };
    // Each case starts from a new grid, since the expected rows name cells by their original
    // positions.
    for (const Case& c : cases) {
        ObjectRef grid = makeGrid(3, 1);
        callMethod(grid, L"AddItem", {Variant(c.item), c.index});
        EXPECT_EQ(rowsOf(grid), c.rows) << CStr(c.index) << " " << c.item.size();
        unloadAllForms();
    }
    // Out of range: nothing added.
    for (int32_t index : {-1, 4}) {
        // With three rows, 3 is still valid and appends, so 4 is the first index refused at the
        // upper end.
        ObjectRef grid = makeGrid(3, 1);
        EXPECT_EQ(errorOf([&] {
                      callMethod(grid, L"AddItem", {Variant(L"x"), Variant(index)});
                  }),
                  err::InvalidRowValue);
        // The index is tested before the insertion, so the count must not have changed.
        EXPECT_EQ(CLng(getProperty(grid, L"Rows")), 3);
    }
}

TEST_F(GridTest, TheLastRowBelowTheFixedRowsCannotBeRemoved) {
    struct Case {
        int32_t rows, fixed, remove;
        int32_t error;
        std::vector<Text> after;
    };
    // An error of 0 stands for a removal that succeeds. With two rows and one fixed, even removing
    // the fixed row is refused: only one row would remain, and the fixed count of 1 would claim
    // it. Rows out of range give their own error, because the range is tested first.
    const Case cases[] = {
        {3, 1, 2, 0, {L"0.0|0.1|0.2", L"1.0|1.1|1.2"}},
        {3, 1, 1, 0, {L"0.0|0.1|0.2", L"2.0|2.1|2.2"}},
        {3, 1, 0, 0, {L"1.0|1.1|1.2", L"2.0|2.1|2.2"}},  // the next row becomes the fixed one
        {2, 1, 1, err::LastNonFixedRow, {L"0.0|0.1|0.2", L"1.0|1.1|1.2"}},
        {2, 1, 0, err::LastNonFixedRow, {L"0.0|0.1|0.2", L"1.0|1.1|1.2"}},
        {1, 0, 0, err::LastNonFixedRow, {L"0.0|0.1|0.2"}},
        {2, 0, 2, err::InvalidRowValue, {L"0.0|0.1|0.2", L"1.0|1.1|1.2"}},
        {2, 0, -1, err::InvalidRowValue, {L"0.0|0.1|0.2", L"1.0|1.1|1.2"}},
    };
    for (const Case& c : cases) {
        ObjectRef grid = makeGrid(c.rows, c.fixed);
        EXPECT_EQ(errorOf([&] { callMethod(grid, L"RemoveItem", {Variant(c.remove)}); }), c.error)
            << c.rows << " rows, " << c.fixed << " fixed, row " << c.remove;
        EXPECT_EQ(rowsOf(grid), c.after);
        unloadAllForms();
    }

    // Emptying a list as the libraries do: remove row 1 while more than one row is below the
    // fixed one. The current row stays inside the grid.
    ObjectRef grid = makeGrid(6, 1);
    // Puts the current row on the last one, so each removal in the loop takes away the row number
    // it stands on.
    letProperty(grid, L"Row", Variant(5));
    // Stops at two rows, where one more removal would raise. Four removals bring the current row
    // from 5 down to 1, one step each time the last row number falls.
    while (CLng(getProperty(grid, L"Rows")) > CLng(getProperty(grid, L"FixedRows")) + 1)
        callMethod(grid, L"RemoveItem", {Variant(1)});
    // Row 1 is removed over and over, so the original last row moves up and is the one that
    // survives.
    EXPECT_EQ(rowsOf(grid), (std::vector<Text>{L"0.0|0.1|0.2", L"5.0|5.1|5.2"}));
    EXPECT_EQ(selectionOf(grid), L"1,0-1,0");
}

TEST_F(GridTest, SettingTheCurrentCellCollapsesTheSelection) {
    using Step = std::pair<const wchar_t*, int32_t>;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Text selection;
    };
    // Each case lists the settings in order, because the order decides the result: Row or Col set
    // last wipes out an earlier RowSel and ColSel, while the selection end set last survives. For
    // example RowSel 4, ColSel 2, Row 3 ends as 3,0-3,0.
    const Case cases[] = {
        {"at design: the first cell below and beside the fixed ones", {}, L"1,0-1,0"},
        {"Row", {{L"Row", 4}}, L"4,0-4,0"},
        {"Col", {{L"Col", 2}}, L"1,2-1,2"},
        {"a row of the fixed ones", {{L"Row", 0}, {L"Col", 1}}, L"0,1-0,1"},
        {"the selection end after", {{L"Row", 2}, {L"RowSel", 4}, {L"ColSel", 2}}, L"2,0-4,2"},
        {"Row after the selection end", {{L"RowSel", 4}, {L"ColSel", 2}, {L"Row", 3}}, L"3,0-3,0"},
        {"Col after the selection end", {{L"ColSel", 2}, {L"RowSel", 3}, {L"Col", 1}}, L"1,1-1,1"},
        {"a row marked: Col 0, Row r, ColSel last, RowSel r",
         {{L"Col", 0}, {L"Row", 3}, {L"ColSel", 2}, {L"RowSel", 3}},
         L"3,0-3,2"},
        {"select all: Row 1, Col 0, RowSel last, ColSel last",
         {{L"Row", 1}, {L"Col", 0}, {L"RowSel", 4}, {L"ColSel", 2}},
         L"1,0-4,2"},
        {"bottom up", {{L"Row", 4}, {L"RowSel", 1}}, L"4,0-1,0"},
    };
    for (const Case& c : cases) {
        // Five rows with one fixed: rows 0 to 4 and columns 0 to 2 are valid, and the selection
        // starts at 1,0.
        ObjectRef grid = makeGrid(5, 1);
        for (const auto& [member, value] : c.steps) letProperty(grid, member, Variant(value));
        EXPECT_EQ(selectionOf(grid), c.selection) << c.what;
        unloadAllForms();
    }

    ObjectRef grid = makeGrid(5, 1);
    const std::pair<const wchar_t*, int32_t> outside[] = {
        {L"Row", err::InvalidRowValue},
        {L"RowSel", err::InvalidRowValue},
        {L"Col", err::InvalidColValue},
        {L"ColSel", err::InvalidColValue},
    };
    // The value 5 equals the row count and so is the first row refused; it is also beyond the
    // three columns. Rows and columns report different errors.
    for (const auto& [member, error] : outside) {
        EXPECT_EQ(errorOf([&] { letProperty(grid, member, Variant(-1)); }), error) << member;
        EXPECT_EQ(errorOf([&] { letProperty(grid, member, Variant(5)); }), error) << member;
    }
    // The refused settings must leave no trace: the position is checked before it is stored.
    EXPECT_EQ(selectionOf(grid), L"1,0-1,0");

    // Text is the current cell's: the header row is written as the grid controller writes it.
    letProperty(grid, L"Row", Variant(0));
    // Setting Col keeps the current row at 0, so Text walks along the header.
    for (int32_t c = 0; c < 3; ++c) {
        letProperty(grid, L"Col", Variant(c));
        letProperty(grid, L"Text", Variant(L"Columna " + std::to_wstring(c)));
    }
    EXPECT_EQ(rowsOf(grid).front(), L"Columna 0|Columna 1|Columna 2");
    // The loop left Col at 2 and setting Row does not alter it, hence "3.2".
    letProperty(grid, L"Row", Variant(3));
    EXPECT_EQ(CStr(getProperty(grid, L"Text")), L"3.2");
}

TEST_F(GridTest, ColumnWidthsHideColumnsAndAlignmentsAreKeptAsGiven) {
    ObjectRef grid = makeGrid(2, 1);
    // Reads the width by name, where a column without one of its own reports the default rather
    // than -1.
    auto width = [&](int32_t c) { return CLng(getProperty(grid, L"ColWidth", {Variant(c)})); };
    EXPECT_EQ(width(0), Grid::kDefaultColWidth);
    letProperty(grid, L"ColWidth", Variant(0), {Variant(1)});  // hidden
    letProperty(grid, L"ColWidth", Variant(3500), {Variant(2)});
    // A width of 0 has to come back as 0 and not as the default; only negative stored widths are
    // replaced.
    EXPECT_EQ((std::vector<int32_t>{width(0), width(1), width(2)}),
              (std::vector<int32_t>{Grid::kDefaultColWidth, 0, 3500}));
    letProperty(grid, L"ColWidth", Variant(-1), {Variant(2)});  // the default again
    EXPECT_EQ(width(2), Grid::kDefaultColWidth);
    // -1 is the lowest width accepted, so -2 is the first one refused.
    EXPECT_EQ(errorOf([&] { letProperty(grid, L"ColWidth", Variant(-2), {Variant(0)}); }), err::InvalidPropertyValue);
    // Reading checks the column too: with three columns, 3 is just past the end.
    EXPECT_EQ(errorOf([&] { getProperty(grid, L"ColWidth", {Variant(3)}); }), err::InvalidColValue);
    // A hidden column keeps its texts.
    EXPECT_EQ(CStr(getProperty(grid, L"TextMatrix", {Variant(1), Variant(1)})), L"1.1");

    EXPECT_EQ(CLng(getProperty(grid, L"ColAlignment", {Variant(0)})), Grid::kAlignGeneral);
    for (int16_t code = 0; code <= 9; ++code) {
        letProperty(grid, L"ColAlignment", Variant(code), {Variant(1)});
        EXPECT_EQ(CLng(getProperty(grid, L"ColAlignment", {Variant(1)})), code);
    }
    // The nearest codes on either side of the valid range 0 to 9.
    for (int16_t code : {int16_t{-1}, int16_t{10}}) {
        EXPECT_EQ(errorOf([&] { letProperty(grid, L"ColAlignment", Variant(code), {Variant(1)}); }),
                  err::InvalidPropertyValue)
            << code;
    }
    // The loop's last accepted code is still there, so the refused ones changed nothing.
    EXPECT_EQ(CLng(getProperty(grid, L"ColAlignment", {Variant(1)})), 9);
    letProperty(grid, L"WordWrap", Variant(true));
    EXPECT_TRUE(CBool(getProperty(grid, L"WordWrap")));
    callMethod(grid, L"Refresh");
}

TEST_F(GridTest, CountsGrowAndShrinkWithinWhatTheModelHolds) {
    ObjectRef grid = makeGrid(3, 1);
    // Row 2 and ColSel 2 put the selection at 2,0-2,2. Taking Cols to 2 pulls ColSel to 1, and
    // taking Rows to 2 pulls Row and RowSel to 1, which gives 1,0-1,1.
    letProperty(grid, L"Row", Variant(2));
    letProperty(grid, L"ColSel", Variant(2));
    letProperty(grid, L"Cols", Variant(2));  // the last column goes, the selection stays inside
    letProperty(grid, L"Rows", Variant(2));
    EXPECT_EQ(rowsOf(grid), (std::vector<Text>{L"0.0|0.1", L"1.0|1.1"}));
    EXPECT_EQ(selectionOf(grid), L"1,0-1,1");
    // Fails if shrinking only lowered the count and left the old texts stored in the rows.
    letProperty(grid, L"Cols", Variant(3));  // it comes back blank
    letProperty(grid, L"Rows", Variant(3));
    EXPECT_EQ(rowsOf(grid), (std::vector<Text>{L"0.0|0.1|", L"1.0|1.1|", L"||"}));

    // Beyond a 16-bit count.
    letProperty(grid, L"Rows", Variant(int32_t{40000}));
    letProperty(grid, L"TextMatrix", Variant(L"última"), {Variant(int32_t{39999}), Variant(2)});
    // Col is still 0, so Text reads a blank cell on the last row until Col moves to 2.
    letProperty(grid, L"Row", Variant(int32_t{39999}));
    EXPECT_EQ(CStr(getProperty(grid, L"Text")), L"");
    letProperty(grid, L"Col", Variant(2));
    EXPECT_EQ(CStr(getProperty(grid, L"Text")), L"última");

    // At this point the grid has 40000 rows and 3 columns, with one fixed row. A fixed count equal
    // to the total is refused as well, as it would leave nothing beside the fixed part.
    const std::pair<const wchar_t*, int32_t> refused[] = {
        {L"Rows", 1},  // no row left below the fixed one
        {L"Cols", 0},  // nor a column
        {L"FixedRows", 40000}, {L"FixedRows", -1}, {L"FixedCols", 3},
    };
    for (const auto& [member, value] : refused)
        EXPECT_EQ(errorOf([&] { letProperty(grid, member, Variant(value)); }), err::InvalidPropertyValue)
            << member << " " << value;
    // The largest 32-bit count is above kMaxRows, so it is refused before any allocation.
    EXPECT_EQ(errorOf([&] { letProperty(grid, L"Rows", Variant(std::numeric_limits<int32_t>::max())); }),
              err::OutOfMemory);
    // Here the product decides: 1048576 columns by 40000 rows is about 42 thousand million cells,
    // against a limit of 134217728.
    EXPECT_EQ(errorOf([&] { letProperty(grid, L"Cols", Variant(int32_t{1} << 20)); }), err::OutOfMemory);
    // Both counts are read again to show that the refusals came before any resizing.
    EXPECT_EQ(CLng(getProperty(grid, L"Rows")), 40000);
    EXPECT_EQ(CLng(getProperty(grid, L"Cols")), 3);

    // Two is the most that three columns allow. Clear then blanks fixed cells too and keeps the
    // counts, so the first row still shows three cells.
    letProperty(grid, L"FixedCols", Variant(2));
    callMethod(grid, L"Clear");
    EXPECT_EQ(rowsOf(grid).front(), L"||");
    EXPECT_EQ(errorOf([&] {
                  getProperty(grid, L"TextMatrix", {Variant(int32_t{40000}), Variant(0)});
              }),
              err::InvalidRowValue);
}

TEST(GridDeclarations, AGridWithoutARowOrColumnBesideTheFixedOnesIsNotBuilt) {
    qm::testing::ScopedDesktop desk;
    // In order: every row fixed, every column fixed, no rows at all, and a negative number of
    // fixed rows. Each one breaks a different condition of the design check.
    for (auto [rows, cols, fixedRows, fixedCols] :
         {std::array{1, 2, 1, 0}, std::array{2, 2, 0, 2}, std::array{0, 1, 0, 0}, std::array{2, 2, -1, 0}}) {
        FormDecl d(L"F_MAL");
        d.add(ControlType::Grid, L"grd").cells(rows, cols, fixedRows, fixedCols);
        EXPECT_EQ(errorOf([&] { createForm<Form>(d); }), err::InvalidPropertyValue)
            << rows << " " << cols << " " << fixedRows << " " << fixedCols;
    }
}

// A pick list as the system's own is built: a grid of codes and descriptions, filled by AddItem
// at Load, whose double click accepts the row at RowSel; its columns widths are read at unload.
TEST_F(GridTest, TheUserSelectsRowsDoubleClicksAndWidensColumns) {
    FormDecl d(L"F_LISTA");
    d.place(60, 345, 4230, 3435);
    // A grid cannot be declared without rows, so the list starts with one blank row that the Load
    // handler has to remove.
    d.add(ControlType::Grid, L"grdLista").place(120, 90, 4035, 2805).cells(1, 2, 0, 0);
    d.add(ControlType::CommandButton, L"cmd", 0).place(1770, 2970, 1155, 435).text(L"&Aceptar").asDefault();
    form = createForm<Form>(d);
    std::vector<Text> log;
    form->on(Event::Load, [&](EventArgs& e) {
        ObjectRef g = e.form.control(L"grdLista");
        const wchar_t* entries[] = {L"01\tÁlava", L"20\tGipuzkoa", L"48\tBizkaia"};
        // Inserting at i keeps the entries in order and pushes the blank row down by one each
        // time, from 0 to 3.
        for (int32_t i = 0; i < 3; ++i) callMethod(g, L"AddItem", {Variant(entries[i]), Variant(i)});
        callMethod(g, L"RemoveItem", {Variant(3)});  // the design's empty row, moved to the end
        letProperty(g, L"ColWidth", Variant(1000), {Variant(0)});
    });
    // Logs the selection as the handler sees it, which shows that the positions are stored before
    // Click is raised.
    form->on(L"grdLista", Event::Click,
             [&](EventArgs& e) { log.push_back(L"Click " + selectionOf(e.control->shared_from_this())); });
    // A double click puts Row and RowSel on the same row, so RowSel names the row that was
    // clicked. Unloading from inside this handler sets off the Unload handler below, which logs
    // the widths last.
    form->on(L"grdLista", Event::DblClick, [&](EventArgs& e) {
        ObjectRef g = e.control->shared_from_this();
        int32_t row = CLng(getProperty(g, L"RowSel"));
        log.push_back(L"DblClick " + CStr(getProperty(g, L"TextMatrix", {Variant(row), Variant(0)})));
        e.form.Unload();
    });
    form->on(Event::Unload, [&](EventArgs& e) {
        ObjectRef g = e.form.control(L"grdLista");
        log.push_back(L"widths " + std::to_wstring(CLng(getProperty(g, L"ColWidth", {Variant(0)}))) + L" " +
                      std::to_wstring(CLng(getProperty(g, L"ColWidth", {Variant(1)}))));
    });

    // The actions are queued before Show, and the log and the refusals are compared once it
    // returns.
    desk->user()
        .script(L"F_LISTA")
        .selectRows(L"grdLista", -1, 2, 0)  // from the bottom up
        .check([&](Form& f) {
            ObjectRef g = f.control(L"grdLista");
            // The drag starts at row 2 and ends at row 0, so Row is greater than RowSel; the
            // columns run from 0 to the last, 1.
            EXPECT_EQ(selectionOf(g), L"2,0-0,1");
            EXPECT_EQ(f.ActiveControl(), g);
        })
        .selectRow(L"grdLista", -1, 3)  // no such row
        .colWidth(L"grdLista", -1, 1, 2500)
        .colWidth(L"grdLista", -1, 2, 100)  // no such column
        .dblClickRow(L"grdLista", -1, 1);
    form->Show(1);

    // The refused selection of row 3 leaves no Click. The double click on row 1 logs Click first,
    // then DblClick with that row's code; width 1000 comes from Load and 2500 from the user's
    // drag.
    EXPECT_EQ(log, (std::vector<Text>{L"Click 2,0-0,1", L"Click 1,0-1,1", L"DblClick 20", L"widths 1000 2500"}));
    EXPECT_EQ(desk->user().refused(),
              (std::vector<Text>{L"F_LISTA: select rows 3 to 3 in grdLista",
                                 L"F_LISTA: width of column 2 in grdLista to 100"}));
    EXPECT_FALSE(desk->user().ranOutOfScript());
}

TEST_F(GridTest, FixedRowsAndAGridTheUserCannotReachAreRefused) {
    FormDecl d(L"F_SELECCION");
    d.add(ControlType::Grid, L"grdPresentacion").cells(4, 25, 1, 0);
    d.add(ControlType::CommandButton, L"cmd");
    form = createForm<Form>(d);
    desk->user()
        .script(L"F_SELECCION")
        .selectRow(L"grdPresentacion", -1, 0)  // the header
        .check([](Form& f) { f.control(L"grdPresentacion")->setEnabled(false); })
        .selectRow(L"grdPresentacion", -1, 2)
        .dblClickRow(L"cmd", -1, 1)  // not a grid
        .close();
    form->Show(1);
    // Row 2 lies below the fixed row and could otherwise be selected, so its refusal comes from
    // the grid being disabled.
    EXPECT_EQ(desk->user().refused(),
              (std::vector<Text>{L"F_SELECCION: select rows 0 to 0 in grdPresentacion",
                                 L"F_SELECCION: select rows 2 to 2 in grdPresentacion",
                                 L"F_SELECCION: double-click row 1 in cmd"}));
}

}  // namespace
}  // namespace qm::ui
