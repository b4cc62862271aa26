/*
 * Holds the model behind a grid control: the texts of its rows, the settings of its columns, a
 * current cell and the end of a selection. Calls by member name arrive through the table built in
 * describe, and each setter checks its arguments before it touches any state, then reports the
 * member through changed(). Operations that take rows or columns away also pull the current cell
 * and the selection end back inside the new counts. The entry points for user actions return false
 * where the scripting setters raise, and they store their results in the same fields.
 */
#include "platform/ui/grid.h"

#include <algorithm>
#include <limits>

#include "platform/automation/convert.h"

namespace qm::ui {

void Grid::describe(Members<Grid>& m) {
    describeControl(m, kPlace | kFont | kBack | kFore | kFocus | kTabIndex | kToolTip | kEnabled);
    m.property(L"Rows", &Grid::Rows, &Grid::setRows)
        .property(L"Cols", &Grid::Cols, &Grid::setCols)
        .property(L"FixedRows", &Grid::FixedRows, &Grid::setFixedRows)
        .property(L"FixedCols", &Grid::FixedCols, &Grid::setFixedCols)
        .property(L"Row", &Grid::Row, &Grid::setRow)
        .property(L"Col", &Grid::Col, &Grid::setCol)
        .property(L"RowSel", &Grid::RowSel, &Grid::setRowSel)
        .property(L"ColSel", &Grid::ColSel, &Grid::setColSel)
        .property(L"Text", &Grid::text, &Grid::setText)
        .property(L"TextMatrix", &Grid::TextMatrix, &Grid::setTextMatrix)
        .method(L"AddItem", &Grid::AddItem, {Variant::missing()})
        .method(L"RemoveItem", &Grid::RemoveItem)
        .method(L"Clear", &Grid::Clear)
        .property(L"ColWidth", &Grid::ColWidth, &Grid::setColWidth)
        .property(L"ColAlignment", &Grid::ColAlignment, &Grid::setColAlignment)
        .property(L"WordWrap", &Grid::WordWrap, &Grid::setWordWrap)
        .method(L"Refresh", &Grid::Refresh);
}

Grid::Grid(Form& form, const ControlDecl& decl) : Dispatchable(form, decl) {}

// --- Cells of one row ---------------------------------------------------------------------

TextView Grid::Cells::get(std::size_t col) const {
    // Rows are not touched when columns are added, so a column past the last stored end is normal
    // and reads as blank.
    if (col >= ends.size()) return TextView();
    std::size_t start = col == 0 ? 0 : ends[col - 1];
    return TextView(chars).substr(start, ends[col] - start);
}

void Grid::Cells::set(std::size_t col, TextView v) {
    // A column just past the stored ones starts at the last end; one further out starts at the end
    // of the text. With ends {1, 2}, column 2 starts at ends[1] = 2.
    std::size_t start = col == 0 ? 0 : col <= ends.size() ? ends[col - 1] : chars.size();
    std::size_t old = col < ends.size() ? ends[col] - start : 0;
    // Ends are 32-bit, so the resulting length is tested before anything changes; a refused text
    // leaves the row as it was.
    if (chars.size() - old + v.size() > std::numeric_limits<uint32_t>::max()) raise(err::OutOfMemory);
    if (col >= ends.size()) {
        if (v.empty()) return;
        // The skipped cells get the current length as their end, which makes them empty. Setting
        // column 4 to "x" in "ab" with ends {1, 2} gives "abx" with ends {1, 2, 2, 2, 3}.
        ends.resize(col, static_cast<uint32_t>(chars.size()));
        chars.append(v);
        ends.push_back(static_cast<uint32_t>(chars.size()));
        return;
    }
    chars.replace(start, old, v);
    // Signed, since the new text may be shorter. Blanking column 1 of "abc" with ends {1, 2, 3}
    // gives a delta of -1 and ends {1, 1, 2}.
    const int64_t delta = static_cast<int64_t>(v.size()) - static_cast<int64_t>(old);
    for (std::size_t i = col; i < ends.size(); ++i) ends[i] = static_cast<uint32_t>(ends[i] + delta);
}

void Grid::Cells::truncate(std::size_t cols) {
    if (ends.size() <= cols) return;
    // The text is cut first because its new length is read from ends, which the next line
    // shortens.
    chars.resize(cols == 0 ? 0 : ends[cols - 1]);
    ends.resize(cols);
}

// --- Design -------------------------------------------------------------------------------

void Grid::applyDesign() {
    Control::applyDesign();
    const ControlDecl& d = design_;
    backColor_ = d.backColor.value_or(color::Window);
    foreColor_ = d.foreColor.value_or(color::WindowText);
    // The tests run before any row is allocated. Fixed counts of at least 0, together with counts
    // strictly above them, guarantee one row and one column; the product is taken in 64 bits so
    // that it cannot wrap.
    if (d.fixedRows < 0 || d.fixedCols < 0 || d.rows <= d.fixedRows || d.cols <= d.fixedCols ||
        int64_t{d.rows} * d.cols > kMaxCells || d.rows > kMaxRows)
        raise(err::InvalidPropertyValue, L"La cuadrícula '" + d.name + L"' no tiene filas y columnas válidas");
    rows_.assign(static_cast<std::size_t>(d.rows), Cells{});
    columns_.assign(static_cast<std::size_t>(d.cols), Column{});
    fixedRows_ = d.fixedRows, fixedCols_ = d.fixedCols;
    // The first cell past the fixed ones exists, because the counts were just found to be greater
    // than the fixed counts.
    row_ = rowSel_ = fixedRows_;
    col_ = colSel_ = fixedCols_;
    wordWrap_ = false;
}

void Grid::copyFrom(const Control& element) {
    Control::copyFrom(element);
    // The cast is unchecked: the element passed in must be a Grid.
    const auto& e = static_cast<const Grid&>(element);
    rows_ = e.rows_, columns_ = e.columns_;
    fixedRows_ = e.fixedRows_, fixedCols_ = e.fixedCols_;
    row_ = e.row_, col_ = e.col_, rowSel_ = e.rowSel_, colSel_ = e.colSel_;
    wordWrap_ = e.wordWrap_;
}

// --- Counts -------------------------------------------------------------------------------

void Grid::checkSize(int64_t rows, int64_t cols) const {
    // The 64-bit parameters keep the product of two 32-bit counts from overflowing. There is no
    // lower limit here; the callers test that themselves.
    if (rows > kMaxRows || rows * cols > kMaxCells) raise(err::OutOfMemory);
}

void Grid::keepInside() {
    const int32_t lastRow = Rows() - 1, lastCol = Cols() - 1;
    // Only the upper side needs clamping, as positions are never negative and the counts stay at 1
    // or more. Going from 3 rows to 2 moves a current row 2 to 1.
    row_ = std::min(row_, lastRow), rowSel_ = std::min(rowSel_, lastRow);
    col_ = std::min(col_, lastCol), colSel_ = std::min(colSel_, lastCol);
}

void Grid::setRows(int32_t v) {
    // Fixed rows are never negative, so passing this test also means at least one row remains.
    if (v <= fixedRows_) raise(err::InvalidPropertyValue);
    if (v == Rows()) return;
    checkSize(v, Cols());
    rows_.resize(static_cast<std::size_t>(v));
    keepInside();
    changed(L"Rows");
}

void Grid::setCols(int32_t v) {
    if (v <= fixedCols_) raise(err::InvalidPropertyValue);
    if (v == Cols()) return;
    checkSize(Rows(), v);
    // Cells past the new count must really be dropped: get() knows nothing of the column count, so
    // their old texts would show again once Cols grew.
    if (v < Cols())
        for (Cells& r : rows_) r.truncate(static_cast<std::size_t>(v));
    columns_.resize(static_cast<std::size_t>(v));
    keepInside();
    changed(L"Cols");
}

void Grid::setFixedRows(int32_t v) {
    // The current cell is not moved, so it may end up among the fixed rows, where setRow also
    // allows it.
    if (v < 0 || v >= Rows()) raise(err::InvalidPropertyValue);
    if (v == fixedRows_) return;
    fixedRows_ = v;
    changed(L"FixedRows");
}

void Grid::setFixedCols(int32_t v) {
    if (v < 0 || v >= Cols()) raise(err::InvalidPropertyValue);
    if (v == fixedCols_) return;
    fixedCols_ = v;
    changed(L"FixedCols");
}

// --- Current cell and selection -----------------------------------------------------------

void Grid::checkRow(int32_t row) const {
    if (row < 0 || row >= Rows()) raise(err::InvalidRowValue);
}

void Grid::checkCol(int32_t col) const {
    if (col < 0 || col >= Cols()) raise(err::InvalidColValue);
}

void Grid::setRow(int32_t v) {
    checkRow(v);
    row_ = v;
    // Both ends of the selection collapse onto the current cell, so a caller wanting a range has
    // to set RowSel and ColSel after Row and Col.
    rowSel_ = v;
    colSel_ = col_;
    for (const wchar_t* p : {L"Row", L"RowSel", L"ColSel"}) changed(p);
}

void Grid::setCol(int32_t v) {
    checkCol(v);
    col_ = v;
    colSel_ = v;
    rowSel_ = row_;
    for (const wchar_t* p : {L"Col", L"RowSel", L"ColSel"}) changed(p);
}

void Grid::setRowSel(int32_t v) {
    checkRow(v);
    // The end may lie above the current row; the two are never put in order.
    rowSel_ = v;
    changed(L"RowSel");
}

void Grid::setColSel(int32_t v) {
    checkCol(v);
    colSel_ = v;
    changed(L"ColSel");
}

// --- Texts --------------------------------------------------------------------------------

TextView Grid::cell(int32_t row, int32_t col) const {
    return rows_[static_cast<std::size_t>(row)].get(static_cast<std::size_t>(col));
}

void Grid::setText(const Text& v) { setTextMatrix(row_, col_, v); }

Text Grid::TextMatrix(int32_t row, int32_t col) const {
    checkRow(row);
    checkCol(col);
    return Text(cell(row, col));
}

void Grid::setTextMatrix(int32_t row, int32_t col, const Text& v) {
    checkRow(row);
    checkCol(col);
    rows_[static_cast<std::size_t>(row)].set(static_cast<std::size_t>(col), v);
    changed(L"TextMatrix");
}

void Grid::AddItem(const Text& item, const Variant& index) {
    int32_t at = Rows();
    // A missing index and an empty one both mean appending. Any other value is converted, so the
    // text "1" inserts at row 1.
    if (!index.isMissing() && !index.isEmpty()) {
        at = CLng(index);
        if (at < 0 || at > Rows()) raise(err::InvalidRowValue);
    }
    checkSize(int64_t{Rows()} + 1, Cols());
    Cells r;
    const std::size_t cols = columns_.size();
    r.chars.reserve(item.size());
    // One more cell than there are TABs, but no more than the columns: four TABs in a three-column
    // grid reserve three ends.
    r.ends.reserve(
        std::min<std::size_t>(cols, static_cast<std::size_t>(std::count(item.begin(), item.end(), L'\t')) + 1));
    std::size_t from = 0;
    // The number of ends doubles as the column being filled. With three columns "a\tb\tc\td\te"
    // stops after "c", while a text without TABs fills column 0 and leaves through the break.
    while (r.ends.size() < cols) {
        std::size_t tab = item.find(L'\t', from);
        std::size_t to = tab == Text::npos ? item.size() : tab;
        if (r.chars.size() + (to - from) > std::numeric_limits<uint32_t>::max()) raise(err::OutOfMemory);
        r.chars.append(item, from, to - from);
        r.ends.push_back(static_cast<uint32_t>(r.chars.size()));
        if (tab == Text::npos) break;
        from = tab + 1;
    }
    rows_.insert(rows_.begin() + at, std::move(r));
    changed(L"Rows");
}

void Grid::RemoveItem(int32_t row) {
    checkRow(row);
    // Counts the rows left after the removal. A fixed row may go as well, provided enough rows
    // remain; fixedRows_ stays, so the row below it takes its place among the fixed ones.
    if (Rows() - 1 <= fixedRows_) raise(err::LastNonFixedRow);
    rows_.erase(rows_.begin() + row);
    keepInside();
    changed(L"Rows");
}

void Grid::Clear() {
    for (Cells& r : rows_) r = Cells{};
    changed(L"TextMatrix");
}

// --- Columns ------------------------------------------------------------------------------

int32_t Grid::ColWidth(int32_t col) const {
    checkCol(col);
    int32_t w = columns_[static_cast<std::size_t>(col)].width;
    // The stored -1 never reaches a reader, who gets the default in its place; a 0 is returned as
    // it is.
    return w < 0 ? kDefaultColWidth : w;
}

void Grid::setColWidth(int32_t col, int32_t width) {
    checkCol(col);
    if (width < -1) raise(err::InvalidPropertyValue);
    Column& c = columns_[static_cast<std::size_t>(col)];
    if (c.width == width) return;
    c.width = width;
    changed(L"ColWidth");
}

int16_t Grid::ColAlignment(int32_t col) const {
    checkCol(col);
    return columns_[static_cast<std::size_t>(col)].alignment;
}

void Grid::setColAlignment(int32_t col, int16_t v) {
    checkCol(col);
    if (v < 0 || v > kAlignGeneral) raise(err::InvalidPropertyValue);
    Column& c = columns_[static_cast<std::size_t>(col)];
    if (c.alignment == v) return;
    c.alignment = v;
    changed(L"ColAlignment");
}

void Grid::setWordWrap(bool v) {
    if (wordWrap_ == v) return;
    wordWrap_ = v;
    changed(L"WordWrap");
}

void Grid::Refresh() { changed(L"Refresh"); }

// --- The user -----------------------------------------------------------------------------

bool Grid::userSelectRows(int32_t from, int32_t to) {
    auto reachable = [this](int32_t r) { return r >= fixedRows_ && r < Rows(); };
    if (!reachable(from) || !reachable(to)) return false;
    // The selection spans the columns from the first one not fixed to the last. The drag direction
    // survives: selecting from 2 to 0 leaves row_ at 2 and rowSel_ at 0.
    row_ = from, col_ = fixedCols_;
    rowSel_ = to, colSel_ = Cols() - 1;
    for (const wchar_t* p : {L"Row", L"Col", L"RowSel", L"ColSel"}) changed(p);
    // Fired last, so a handler already reads the new selection.
    fire(Event::Click);
    return true;
}

bool Grid::userDblClickRow(int32_t row) {
    if (!userSelectRows(row, row)) return false;
    // The Click handler may have taken the grid away from the user.
    if (form_ && shownOnScreen() && enabledForUser()) fire(Event::DblClick);
    // Still true when DblClick was withheld, because the row was selected and Click was raised.
    return true;
}

bool Grid::userColWidth(int32_t col, int32_t width) {
    // Negative widths are refused here, so -1, which setColWidth takes as the default, cannot come
    // from a drag.
    if (col < 0 || col >= Cols() || width < 0) return false;
    setColWidth(col, width);
    return true;
}

}  // namespace qm::ui
