#pragma once
// The styles part of a workbook (internal to the workbook layer): number
// formats and date detection, fills, cell formats cloned with a date or
// time number format for written dates, and cell formats cloned with a
// solid fill of another colour.
//
// A number format is a date or time format when it is a built-in one (ids
// 14-22, 27-36, 45-47, 50-58, 71-81, unless the file redefines the id) or a
// format code with a day, month, year, hour, minute or second field (d m y h
// s in either case, [h] [m] [s]) in any section, not counting quoted text,
// escaped characters, fill and padding characters (*x, _x), other bracketed
// parts and the AM/PM and A/P markers.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tvdispo::detail {

struct cell_format {
    int number_format_id = 0;
    bool is_date = false;
    std::string fill_color;  // rgb of the pattern fill's foreground; empty when none
};

// Which date or time format a written date value needs.
enum class date_format_need { date_time, date_only, time_only };

struct styles {
    std::vector<cell_format> cell_formats;      // cellXfs, by style index
    std::map<int, std::string> number_formats;  // custom codes by id
    std::string original_xml;                   // the part as read; empty when none
    std::vector<std::string> added_formats;     // serialized <xf> elements appended to cellXfs
    std::vector<std::pair<int, std::string>> added_number_formats;  // new <numFmt> id, code
    std::map<std::pair<int, int>, int> clones;         // (source style, need) -> new style index
    std::map<int, std::pair<int, int>> clone_origins;  // new style index -> (source, need)
    std::vector<std::pair<std::size_t, std::size_t>> format_places;  // cellXfs <xf> spans in
                                                                     // original_xml, by index
    bool format_places_found = false;      // format_places is filled on the first clone
    std::size_t fill_count = 0;            // the <fill> elements of the part as read
    bool has_fills = false;                // the part has a <fills> element
    std::vector<std::string> added_fills;  // ARGB of the solid fills appended to <fills>
    std::map<std::pair<int, std::string>, int> fill_clones;  // (source style, ARGB) -> index
    bool changed = false;
};

// Parses the styles part. Fatal error naming `where` on malformed XML.
// A workbook without a styles part gets styles_parse("").
styles styles_parse(std::string_view xml, const std::string& where);

// True when the number format code is a date or time format (rules above).
bool number_format_code_is_date(std::string_view code);

// The cell format at `style_index`; fatal error naming `where` when out of
// range (index 0 of a workbook without cell formats reads as the default).
const cell_format& styles_format(const styles& table, std::int64_t style_index,
                                 const std::string& where);

// The style index that a cell of `style_index` needs for a written date
// value: `style_index` itself when its number format is already a date or
// time format, else a clone of its cell format with a suitable number
// format, made once per (source, need) and reused: date_time gets the custom
// format yyyy-mm-dd hh:mm:ss (id 164 or the next free one, or an existing
// custom format of that code), date_only the built-in 14 (the reader's short
// date), time_only the built-in 21 (h:mm:ss). Fatal error naming `where`
// when `style_index` is out of range.
int styles_for_date(styles& table, int style_index, date_format_need need,
                    const std::string& where = "a cell written with a date");

// The style index that a cell of `style_index` needs for a written number to
// read back as a number: `style_index` itself unless its number format is a
// date or time format; a clone that styles_for_date made gives back its
// source; any other gets a clone with the General number format (id 0), made
// once per source and reused (styles_for_date of that clone gives back its
// source). Fatal error naming `where` when `style_index` is out of range.
int styles_for_number(styles& table, int style_index,
                      const std::string& where = "a cell written with a number");

// The style index of a clone of the cell format at `style_index` whose fill
// is a solid pattern of the colour `argb` (eight hex digits, as is_argb
// takes them), with every other attribute (number format, font, border,
// alignment, protection) as it was; made once per (source, colour) and
// reused, each colour's fill appended to the part once. `style_index` itself
// when its fill already has that colour. Fatal error naming `where` when
// `style_index` is out of range.
int styles_for_fill(styles& table, int style_index, const std::string& argb,
                    const std::string& where = "a cell given a fill");

// The part's XML with the cloned formats appended and the counts set right.
std::string styles_serialize(const styles& table);

}  // namespace tvdispo::detail
