#pragma once
// The one door to spreadsheet files (Office Open XML workbooks, .xlsx).
//
// A workbook is opened for cached values (formula cells read as their stored
// results; never written) or for editing (formula cells read as kind other;
// written and saved). Each part of the file is inflated and parsed once, a
// sheet on its first use; a parsed sheet keeps an index from position to
// cell, so no lookup scans XML. Values are plain copies that outlive their
// workbook. Every failure is a fatal_error naming the file and the fault.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cells/format_limits.h"
#include "cells/value.h"
#include "errors/fatal_error.h"

namespace tvdispo {

namespace detail {
struct workbook_data;
}

// An open workbook. Movable, not copyable; closing (or destruction) ends it.
// The handles' constness is shallow: reading parses parts into the workbook's
// data, so a const handle still reaches it mutably. The functions that write
// a workbook take non-const handles (workbook&, sheet&, cell&), so that a
// const one tells the reader that its holder only reads.
class workbook {
  public:
    workbook();
    explicit workbook(std::unique_ptr<detail::workbook_data> data);
    workbook(workbook&&) noexcept;
    workbook& operator=(workbook&&) noexcept;
    ~workbook();
    detail::workbook_data& data() const;  // fatal_error once closed

  private:
    std::unique_ptr<detail::workbook_data> data_;
};

// A sheet of an open workbook; valid while the workbook is open.
class sheet {
  public:
    sheet(detail::workbook_data* book, int position) : book_(book), position_(position) {}
    detail::workbook_data& book() const { return *book_; }
    int position() const { return position_; }

  private:
    detail::workbook_data* book_;
    int position_;
};

// A position of a sheet; obtaining one changes nothing. Two handles on one
// position see the same cell.
class cell {
  public:
    cell(sheet on, std::int64_t row, std::int64_t column)
        : sheet_(on), row_(row), column_(column) {}
    const sheet& on() const { return sheet_; }
    std::int64_t row() const { return row_; }
    std::int64_t column() const { return column_; }

  private:
    sheet sheet_;
    std::int64_t row_;
    std::int64_t column_;
};

// Opens `path` for cached values. Fatal error if the path is missing,
// unreadable, a folder, or not a sound Office Open XML workbook.
workbook open_workbook_cached(const std::string& path);

// Opens `path` for editing; formula cells then read as kind other.
workbook open_workbook_for_editing(const std::string& path);

// Opens for editing the workbook whose file content is `bytes`, as read from
// the file `name` (which messages name; it is never read). So what later
// stands at that path cannot change the workbook. Fatal error as above.
workbook open_workbook_for_editing_from(const std::string& name, std::string bytes);

// Opens for cached values the workbook whose file content is `bytes`, as
// written to the file `name` (which messages name), after checking it whole
// as a file just written must be: every entry read (its size and CRC
// checked), every XML part (.xml, .rels) well-formed. Each worksheet is
// parsed in turn, given to `each_sheet` (when set) while it is parsed, and
// then let go, so that one sheet at a time is held; a sheet read later is
// parsed again. Fatal error naming the part and its fault; what `each_sheet`
// throws goes on.
workbook open_workbook_checked(const std::string& name, std::string bytes,
                               const std::function<void(const sheet&)>& each_sheet = {});

// A worksheet of a workbook just written, as check_written_workbook finds it.
struct written_sheet {
    std::string name;
    std::int64_t last_row = 0;            // the last row that the part holds (0: none)
    std::int64_t first_column_cells = 0;  // the cells it holds in column A
};

// Checks the workbook whose file content is `bytes`, as written to the file
// `name` (which messages name), whole as a file just written must be: a
// sound package, every entry read (its size and CRC checked), every XML part
// (.xml, .rels) well-formed; the worksheets by a check that builds no tree,
// so that a large sheet costs little memory. Gives the worksheets in tab
// order. Fatal error naming the part and its fault.
std::vector<written_sheet> check_written_workbook(const std::string& name,
                                                  const std::string& bytes);

// The file content the workbook was opened from, as it was read.
const std::string& workbook_file_bytes(const workbook& wb);

// The names of the sheets, in the order of the tabs, exactly as stored.
std::vector<std::string> sheet_names(const workbook& wb);

// The sheet whose name equals `name` exactly; fatal error when none has it.
// A package may hold several sheets of one name: this gives the first of them
// in tab order, so a walk of every sheet goes by position (sheet_at).
sheet sheet_by_name(const workbook& wb, std::string_view name);

// The number of sheets, each reached by sheet_at.
int sheet_count(const workbook& wb);

// The sheet at `position` (from 0, in the order of sheet_names); fatal error
// outside 0 .. sheet_count - 1.
sheet sheet_at(const workbook& wb, int position);

std::string sheet_title(const sheet& ws);

// A handle on row `row`, column `column` (both from 1). Fatal error below 1 or
// past the format's last row or column.
cell cell_at(const sheet& ws, std::int64_t row, std::int64_t column);

// The current value: what the file holds there, or what was last written.
value cell_value(const cell& c);

// Writes `v` (editing mode only). The cell keeps its formatting; a date or
// time gets a date or time number format when its own is not one (a cloned
// cell format, so only then does the style index change). The empty value
// empties the cell and keeps its style. Fatal error for a value of kind
// other/unwritable, for a date before the first day of the workbook's date
// system, and for a workbook opened for cached values; each names the file,
// sheet and cell, and leaves the cell and the styles as they were.
void set_cell_value(cell& c, const value& v);

// Gives the cell a solid fill of the colour `argb` (eight hex digits, alpha
// first, as is_argb takes them), keeping its value and every other attribute
// of its format (number format, font, border, alignment, protection): its
// cell format is cloned with that fill, once per format and colour. A
// position without a stored cell gets one, empty, with the style its row or
// column gives it. Editing mode only. Fatal error naming the file, sheet and
// cell for a colour that is no ARGB text, a workbook opened for cached
// values, or a style index the workbook lacks; the cell and the styles then
// stay as they were.
void set_cell_fill(cell& c, const std::string& argb);

// True exactly when the cell's value is of the date kind, in either form.
bool holds_date(const cell& c);

// The A1 reference: column letters, then the row number (AB17).
std::string cell_coordinate(const cell& c);

// The column letters of a column number (1 -> A, 28 -> AB, 703 -> AAA).
std::string column_letters(std::int64_t column);

// The A1 name of a cell by its row and column, both from 1 ("E7"), as the
// messages and the report name a cell.
std::string cell_name(std::int64_t row, std::int64_t column);

// The rgb attribute of the foreground colour of the cell's pattern fill,
// exactly as stored; empty when there is none (no pattern fill, or a theme,
// indexed or automatic colour).
std::string fill_color_text(const cell& c);

// Whether `text` can be a fill colour as fill_color_text gives it: eight hex
// digits (alpha, red, green, blue). A setting that is not one matches no cell.
bool is_argb(const std::string& text);

// The index into the workbook's cell formats as stored; 0 when none.
int style_index(const cell& c);

// An inclusive rectangle of positions.
struct cell_area {
    std::int64_t row_first;
    std::int64_t row_last;
    std::int64_t column_first;
    std::int64_t column_last;
};

// The positions inside `area` that the sheet stores a cell element for (with
// or without a value, written cells included), rows top-down and, within a
// row, columns left to right. Every other position of the area reads empty,
// so a scan that skips empty cells may visit only these.
std::vector<cell> stored_cells(const sheet& ws, const cell_area& area);

// The style index (as style_index gives it) of each cell that
// stored_cells(ws, area) gives, in that order; each stored style text is read
// once, however many cells share it. The first cell whose style is unsound
// is refused as style_index refuses it.
std::vector<int> stored_cell_styles(const sheet& ws, const cell_area& area);

// The positions inside `area` that the sheet stores no cell element for but
// that take a format from their row (a row with a custom format) or their
// column (a column with a style), as rectangles of positions that read alike
// (empty, with one style index and one fill colour), adjacent rows that read
// alike joined: ordered by first row, then first column. With stored_cells
// they cover every position of the area that reads other than an empty cell
// of style 0. Their number follows the rows and column styles the sheet
// stores, not the size of the area, so a formatted whole column is one area.
std::vector<cell_area> formatted_empty_areas(const sheet& ws, const cell_area& area);

// The last row that holds a stored cell or carries a row format (0 when the
// sheet has neither). Every position below it reads as an empty cell whose
// formatting is its column's alone, so all rows below it read alike.
std::int64_t last_stored_row(const sheet& ws);

// The first row from `row` down that holds a stored cell or carries a row
// format; 0 when there is none. The rows between two such rows read alike: as
// empty cells whose formatting is their column's alone.
std::int64_t next_stored_row(const sheet& ws, std::int64_t row);

// Writes the whole workbook to `path` in the Office Open XML format, whatever
// the extension: untouched parts byte for byte, touched parts with everything
// the edits did not change. Written to a temporary file beside the target and
// renamed over it when complete. The workbook stays open. Fatal error naming
// the path when it cannot be written; what stood there then stays as it was.
void save_workbook(workbook& wb, const std::string& path);

// save_workbook in two steps, for the building to run apart from the
// writing. saved_workbook_bytes gives the complete file that save_workbook
// would write at `path`, built in memory; it writes nothing and touches only
// `wb`, so it may run on another thread while other workbooks are used, as
// long as nothing else uses `wb` meanwhile. place_saved_workbook writes those
// bytes at `path` as save_workbook does (temporary file, renamed over the
// target when complete). Fatal errors as save_workbook's.
std::string saved_workbook_bytes(workbook& wb, const std::string& path);
void place_saved_workbook(const std::string& bytes, const std::string& path);

// Parses now every sheet that would otherwise be parsed on its first use,
// so that the work can be done ahead (on another thread, while nothing else
// uses `wb`). A sheet that cannot be parsed, or finds no memory, is left as
// it was, for its first use to tell the fault as it would have.
void parse_sheets_ahead(workbook& wb);

// Frees the parsed part of a sheet that the caller is done with; a later use
// of the sheet parses it again. Fatal error for a sheet written since opening,
// whose changes would be lost.
void release_sheet(const sheet& ws);

// Ends the work with the workbook; saves nothing. Values read stay valid.
void close_workbook(workbook& wb);

}  // namespace tvdispo
