#pragma once
// The grid: rows and columns of texts, the leading ones fixed (headers), a current cell and a
// selection reaching from it to a selection end, column widths (0 hides a column) and column
// alignments. Counts and positions are 32-bit; rows and columns count from 0 and include the
// fixed ones. At least one row and one column always lie below and beside the fixed ones.
//
// The cells of a row are kept one after another in one text with the place each ends, so a
// grid of many rows costs little more than its characters.

#include <vector>

#include "platform/ui/control.h"

namespace qm::ui {

class Grid : public Dispatchable<Grid, Control> {
public:
    static constexpr const wchar_t* kClassName = L"Grid";
    static void describe(Members<Grid>& m);
    Grid(Form& form, const ControlDecl& decl);

    // The most cells and rows the model holds; beyond them error 7.
    static constexpr int64_t kMaxCells = int64_t{1} << 27;
    static constexpr int32_t kMaxRows = int32_t{1} << 24;
    // The width a column has until one is set (and after -1 is set).
    static constexpr int32_t kDefaultColWidth = 960;
    // The alignment codes: 0-2 left, 3-5 centre, 6-8 right (top, centre, bottom each), 9
    // general (texts left, numbers right), the default.
    static constexpr int16_t kAlignGeneral = 9;

    // Counts. Rows and Cols added come blank, those taken away go from the end; the fixed ones
    // leave one row and one column beside them. 380 for a count out of range, 7 beyond the
    // model's size.
    int32_t Rows() const { return static_cast<int32_t>(rows_.size()); }
    void setRows(int32_t v);
    int32_t Cols() const { return static_cast<int32_t>(columns_.size()); }
    void setCols(int32_t v);
    int32_t FixedRows() const { return fixedRows_; }
    void setFixedRows(int32_t v);
    int32_t FixedCols() const { return fixedCols_; }
    void setFixedCols(int32_t v);

    // The current cell; setting either also puts the selection end on that cell. The selection
    // end is set afterwards when wanted. 30009 for a row, 30010 for a column out of range.
    int32_t Row() const { return row_; }
    void setRow(int32_t v);
    int32_t Col() const { return col_; }
    void setCol(int32_t v);
    int32_t RowSel() const { return rowSel_; }
    void setRowSel(int32_t v);
    int32_t ColSel() const { return colSel_; }
    void setColSel(int32_t v);

    // The current cell's text, and any cell's.
    Text text() const { return Text(cell(row_, col_)); }
    void setText(const Text& v);
    Text TextMatrix(int32_t row, int32_t col) const;
    void setTextMatrix(int32_t row, int32_t col, const Text& v);
    TextView cell(int32_t row, int32_t col) const;  // no check: row and col in range

    // Inserts a row at `index` (0..Rows; left out: at the end): the rows from there move down.
    // Its cells come from the text split at each TAB, from column 0 on; texts beyond the last
    // column are dropped. The current cell and the selection keep their numbers.
    void AddItem(const Text& item, const Variant& index);
    // Removes a row (30009 out of range); the rows below move up. 30015 when it would leave no
    // row below the fixed rows.
    void RemoveItem(int32_t row);
    void Clear();  // every cell's text; the counts stay

    int32_t ColWidth(int32_t col) const;
    void setColWidth(int32_t col, int32_t width);  // twips; 0 hides it, -1 the default; else 380
    int16_t ColAlignment(int32_t col) const;
    void setColAlignment(int32_t col, int16_t v);  // 0..9 kept as given; else 380
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    void Refresh();

    bool takesFocus() const override { return true; }

    // The user (a view or the scripted user feeds these; the form checks the grid is available
    // first). Each returns false for what the user cannot reach.
    // Selects whole rows from `from` (the current row) to `to` (the selection end), either
    // way up; fixed rows cannot be selected. Raises Click.
    bool userSelectRows(int32_t from, int32_t to);
    // Selects the row, then raises Click and DblClick.
    bool userDblClickRow(int32_t row);
    // Drags a column's border: its width becomes `width` (0 hides it).
    bool userColWidth(int32_t col, int32_t width);

protected:
    void applyDesign() override;
    void copyFrom(const Control& element) override;

private:
    struct Column {
        int32_t width = -1;  // -1: the default width
        int16_t alignment = kAlignGeneral;
    };
    struct Cells {
        Text chars;                  // the cells' texts one after another
        std::vector<uint32_t> ends;  // where each cell's text ends; cells past the last are ""
        TextView get(std::size_t col) const;
        void set(std::size_t col, TextView v);
        void truncate(std::size_t cols);
    };

    void checkRow(int32_t row) const;
    void checkCol(int32_t col) const;
    void checkSize(int64_t rows, int64_t cols) const;
    void keepInside();  // the current cell and the selection end after the counts shrank

    std::vector<Cells> rows_;
    std::vector<Column> columns_;
    int32_t fixedRows_ = 0, fixedCols_ = 0;
    int32_t row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    bool wordWrap_ = false;
};

}  // namespace qm::ui
