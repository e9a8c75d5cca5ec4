#include "cells/styles.h"

#include <algorithm>
#include <charconv>

#include "cells/ascii_text.h"
#include "cells/xml_part.h"
#include "cells/xml_splice.h"
#include "errors/fatal_error.h"

namespace tvdispo::detail {

namespace {

constexpr const char* main_namespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Number formats that written dates get: a custom ISO date-time (the
// built-in date-time 22 shows no seconds and a month-first date), the
// built-in short date 14 (shown in the reader's own short-date form) and the
// built-in time 21 (h:mm:ss).
constexpr const char* date_time_code = "yyyy-mm-dd hh:mm:ss";
constexpr int date_only_format_id = 14;
constexpr int time_only_format_id = 21;
constexpr int first_custom_format_id = 164;

// The cell format of a workbook without cell formats (or of a style index
// that a cell omits).
const cell_format default_format{};
constexpr const char* default_xf =
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";

// The built-in number formats (ids below 164) that show a date or a time.
bool is_builtin_date_format(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58) || (id >= 71 && id <= 81);
}

// A whole-number attribute; `fallback` when absent or no whole number.
int int_attribute(const pugi::xml_node& node, std::string_view name, int fallback) {
    std::string_view text = xml_attribute(node, name).value();
    int number = fallback;
    auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return fallback;
    return number;
}

// A bracketed part that counts as a date field: elapsed hours, minutes or
// seconds ([h], [mm], [ss] and the like). Colours, locales and conditions
// ([Red], [$-409], [>100]) do not.
bool is_elapsed_time_field(std::string_view inside) {
    if (inside.empty())
        return false;
    char first = ascii_lower(inside.front());
    if (first != 'h' && first != 'm' && first != 's')
        return false;
    return std::all_of(inside.begin(), inside.end(),
                       [&](char c) { return ascii_lower(c) == first; });
}

// The fill colours of the fills, by fill index: the rgb attribute of a
// pattern fill's foreground colour, exactly as stored; empty for anything
// else (theme, indexed or automatic colours, gradient fills).
std::vector<std::string> parse_fill_colors(const pugi::xml_node& root) {
    std::vector<std::string> colors;
    for (pugi::xml_node fill = xml_child(root, "fills").first_child(); fill;
         fill = fill.next_sibling()) {
        if (fill.type() != pugi::node_element || xml_local_name(fill) != "fill")
            continue;
        pugi::xml_node foreground = xml_child(xml_child(fill, "patternFill"), "fgColor");
        colors.emplace_back(xml_attribute(foreground, "rgb").value());
    }
    return colors;
}

// Reads the custom number formats (<numFmts>) by id.
void parse_number_formats(const pugi::xml_node& root, styles& table) {
    for (pugi::xml_node format = xml_child(root, "numFmts").first_child(); format;
         format = format.next_sibling()) {
        if (format.type() != pugi::node_element || xml_local_name(format) != "numFmt")
            continue;
        int id = int_attribute(format, "numFmtId", -1);
        if (id >= 0)
            table.number_formats[id] = xml_attribute(format, "formatCode").value();
    }
}

// True when the number format shows a date or time: a custom code read for
// date fields, else the built-in table.
bool format_id_is_date(const styles& table, int id) {
    auto custom = table.number_formats.find(id);
    if (custom != table.number_formats.end())
        return number_format_code_is_date(custom->second);
    return is_builtin_date_format(id);
}

// Reads each cell format (<cellXfs>) with its date flag and fill colour.
void parse_cell_formats(const pugi::xml_node& root, styles& table) {
    std::vector<std::string> fill_colors = parse_fill_colors(root);
    table.fill_count = fill_colors.size();
    table.has_fills = static_cast<bool>(xml_child(root, "fills"));
    for (pugi::xml_node xf = xml_child(root, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
        if (xf.type() != pugi::node_element || xml_local_name(xf) != "xf")
            continue;
        cell_format format;
        format.number_format_id = int_attribute(xf, "numFmtId", 0);
        format.is_date = format_id_is_date(table, format.number_format_id);
        int fill_id = int_attribute(xf, "fillId", 0);
        if (fill_id >= 0 && fill_id < static_cast<int>(fill_colors.size())) {
            format.fill_color = fill_colors[fill_id];
        }
        table.cell_formats.push_back(format);
    }
}

// The id of the custom format with `code`, added when the table lacks it.
int custom_format_id(styles& table, const std::string& code) {
    for (const auto& [id, existing] : table.number_formats) {
        if (existing == code && id >= first_custom_format_id)
            return id;
    }
    int id = first_custom_format_id;
    while (table.number_formats.count(id) != 0)
        ++id;
    table.number_formats[id] = code;
    table.added_number_formats.emplace_back(id, code);
    return id;
}

// The number format for a written date: built-in for a day or a time, a
// custom one (added once) for both.
int format_id_for(styles& table, date_format_need need) {
    switch (need) {
        case date_format_need::date_only:
            return date_only_format_id;
        case date_format_need::time_only:
            return time_only_format_id;
        case date_format_need::date_time:
            break;
    }
    return custom_format_id(table, date_time_code);
}

// The <xf> text of the cell format at `style_index` as the part stores it;
// the default cell format when the part has none there. The places of the
// part's <xf> elements are found on the first clone, in one scan.
std::string source_xf(styles& table, int style_index) {
    if (!table.format_places_found) {
        table.format_places_found = true;
        std::optional<xml_span> root = xml_splice_root(table.original_xml);
        std::optional<xml_span> cell_xfs;
        if (root)
            cell_xfs = xml_splice_child(table.original_xml, *root, "cellXfs");
        if (cell_xfs) {
            for (const xml_span& xf : xml_splice_children(table.original_xml, *cell_xfs, "xf")) {
                table.format_places.emplace_back(xf.start, xf.end);
            }
        }
    }
    if (style_index >= static_cast<int>(table.format_places.size()))
        return default_xf;
    auto [start, end] = table.format_places[style_index];
    return table.original_xml.substr(start, end - start);
}

// The source's <xf> with the new number format; everything else (font,
// fill, border, alignment, protection) stays as it was.
std::string cloned_xf(const std::string& source, int number_format_id) {
    std::optional<xml_span> xf = xml_splice_root(source);
    std::string tag(xml_splice_start_tag(source, *xf));
    tag = xml_splice_set_attribute(tag, "numFmtId", std::to_string(number_format_id));
    tag = xml_splice_set_attribute(tag, "applyNumberFormat", "1");
    return tag + source.substr(xf->start_tag_end);
}

// The source's <xf> with the fill `fill_id`; everything else stays.
std::string fill_cloned_xf(const std::string& source, std::size_t fill_id) {
    std::optional<xml_span> xf = xml_splice_root(source);
    std::string tag(xml_splice_start_tag(source, *xf));
    tag = xml_splice_set_attribute(tag, "fillId", std::to_string(fill_id));
    tag = xml_splice_set_attribute(tag, "applyFill", "1");
    return tag + source.substr(xf->start_tag_end);
}

// The <fill> elements of the solid fills added by this run.
std::string fills_xml(const styles& table, const std::string& prefix) {
    std::string xml;
    for (const std::string& argb : table.added_fills) {
        xml += "<" + prefix + "fill><" + prefix + "patternFill patternType=\"solid\"><" + prefix +
               "fgColor rgb=\"" + xml_escape(argb) + "\"/><" + prefix +
               "bgColor indexed=\"64\"/></" + prefix + "patternFill></" + prefix + "fill>";
    }
    return xml;
}

// The two fills that the format reserves (none, gray125), which a part
// without fills is given before the ones added.
std::string reserved_fills_xml(const std::string& prefix) {
    return "<" + prefix + "fill><" + prefix + "patternFill patternType=\"none\"/></" + prefix +
           "fill><" + prefix + "fill><" + prefix + "patternFill patternType=\"gray125\"/></" +
           prefix + "fill>";
}

// The <numFmt> elements of the number formats added by this run.
std::string number_formats_xml(const styles& table, const std::string& prefix) {
    std::string xml;
    for (const auto& [id, code] : table.added_number_formats) {
        xml += "<" + prefix + "numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" +
               xml_escape(code) + "\"/>";
    }
    return xml;
}

// The pieces one after the other.
std::string joined(const std::vector<std::string>& pieces) {
    std::string xml;
    for (const std::string& piece : pieces)
        xml += piece;
    return xml;
}

// A count attribute, with its leading blank.
std::string count_attribute(std::size_t count) {
    return " count=\"" + std::to_string(count) + "\"";
}

// A complete styles part for a workbook that had none: the one font, the two
// fills that the format reserves (none, gray125), one border, the Normal
// cell style, and the cell formats (the default one first).
std::string new_part(const styles& table) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<styleSheet xmlns=\"";
    xml += main_namespace;
    xml += "\">";
    if (!table.added_number_formats.empty()) {
        xml += "<numFmts" + count_attribute(table.added_number_formats.size()) + ">" +
               number_formats_xml(table, "") + "</numFmts>";
    }
    xml +=
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>"
        "</font></fonts>"
        "<fills" +
        count_attribute(2 + table.added_fills.size()) + ">" + reserved_fills_xml("") +
        fills_xml(table, "") +
        "</fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
        "</borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
        "</cellStyleXfs>";
    xml += "<cellXfs" + count_attribute(table.added_formats.size()) + ">" +
           joined(table.added_formats) + "</cellXfs>";
    xml +=
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
        "</cellStyles></styleSheet>";
    return xml;
}

// Appends the new <numFmt> elements to numFmts, or makes numFmts, which
// comes first among the children of styleSheet.
void add_number_format_edits(const styles& table, const xml_span& root,
                             std::vector<xml_edit>& edits) {
    if (table.added_number_formats.empty())
        return;
    const std::string& xml = table.original_xml;
    std::string prefix = xml_prefix(root.name);
    if (std::optional<xml_span> formats = xml_splice_child(xml, root, "numFmts")) {
        std::size_t count =
            xml_splice_children(xml, *formats, "numFmt").size() + table.added_number_formats.size();
        std::string tag = xml_splice_set_attribute(xml_splice_start_tag(xml, *formats), "count",
                                                   std::to_string(count));
        xml_splice_append(edits, *formats, tag, number_formats_xml(table, prefix));
        return;
    }
    edits.push_back({root.start_tag_end, root.start_tag_end,
                     "<" + prefix + "numFmts" + count_attribute(table.added_number_formats.size()) +
                         ">" + number_formats_xml(table, prefix) + "</" + prefix + "numFmts>"});
}

// Appends the new <fill> elements to fills, or makes fills (with the two
// reserved ones first) before the first child that follows it.
void add_fill_edits(const styles& table, const xml_span& root, std::vector<xml_edit>& edits) {
    if (table.added_fills.empty())
        return;
    const std::string& xml = table.original_xml;
    std::string prefix = xml_prefix(root.name);
    if (std::optional<xml_span> fills = xml_splice_child(xml, root, "fills")) {
        std::size_t count = table.fill_count + table.added_fills.size();
        std::string tag = xml_splice_set_attribute(xml_splice_start_tag(xml, *fills), "count",
                                                   std::to_string(count));
        xml_splice_append(edits, *fills, tag, fills_xml(table, prefix));
        return;
    }
    std::size_t place = root.content_end;
    for (const char* later : {"borders", "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                              "tableStyles", "colors", "extLst"}) {
        if (std::optional<xml_span> child = xml_splice_child(xml, root, later)) {
            place = child->start;
            break;
        }
    }
    edits.push_back({place, place,
                     "<" + prefix + "fills" + count_attribute(2 + table.added_fills.size()) + ">" +
                         reserved_fills_xml(prefix) + fills_xml(table, prefix) + "</" + prefix +
                         "fills>"});
}

// Where a missing cellXfs goes: before the first child that follows it in
// the schema's order, else at the end of styleSheet.
std::size_t cell_formats_place(std::string_view xml, const xml_span& root) {
    for (const char* later : {"cellStyles", "dxfs", "tableStyles", "colors", "extLst"}) {
        if (std::optional<xml_span> child = xml_splice_child(xml, root, later))
            return child->start;
    }
    return root.content_end;
}

void add_cell_format_edits(const styles& table, const xml_span& root,
                           std::vector<xml_edit>& edits) {
    if (table.added_formats.empty())
        return;
    const std::string& xml = table.original_xml;
    std::string count = std::to_string(table.cell_formats.size());
    if (std::optional<xml_span> formats = xml_splice_child(xml, root, "cellXfs")) {
        std::string tag =
            xml_splice_set_attribute(xml_splice_start_tag(xml, *formats), "count", count);
        xml_splice_append(edits, *formats, tag, joined(table.added_formats));
        return;
    }
    std::string prefix = xml_prefix(root.name);
    std::size_t place = cell_formats_place(xml, root);
    edits.push_back({place, place,
                     "<" + prefix + "cellXfs count=\"" + count + "\">" +
                         joined(table.added_formats) + "</" + prefix + "cellXfs>"});
}

}  // namespace

styles styles_parse(std::string_view xml, const std::string& where) {
    styles table;
    if (xml.empty())
        return table;
    pugi::xml_document document;
    xml_part_parse(document, xml, where);
    pugi::xml_node root = xml_part_root(document, "styleSheet", "a styles part", where);
    parse_number_formats(root, table);
    parse_cell_formats(root, table);
    table.original_xml = xml_text_as_utf8(xml, document);
    return table;
}

// Scans the code once, skipping what shows as literal text or is no field.
bool number_format_code_is_date(std::string_view code) {
    std::size_t at = 0;
    while (at < code.size()) {
        char c = code[at];
        if (c == '"') {
            std::size_t closing = code.find('"', at + 1);
            at = closing == std::string_view::npos ? code.size() : closing + 1;
        } else if (c == '\\' || c == '*' || c == '_') {
            at += 2;
        } else if (c == '[') {
            std::size_t closing = code.find(']', at + 1);
            if (closing == std::string_view::npos)
                return false;
            if (is_elapsed_time_field(code.substr(at + 1, closing - at - 1)))
                return true;
            at = closing + 1;
        } else if (starts_with_ignoring_ascii_case(code.substr(at), "am/pm")) {
            at += 5;
        } else if (starts_with_ignoring_ascii_case(code.substr(at), "a/p")) {
            at += 3;
        } else {
            char lower = ascii_lower(c);
            if (lower == 'd' || lower == 'm' || lower == 'y' || lower == 'h' || lower == 's') {
                return true;
            }
            ++at;
        }
    }
    return false;
}

const cell_format& styles_format(const styles& table, std::int64_t style_index,
                                 const std::string& where) {
    if (style_index == 0 && table.cell_formats.empty())
        return default_format;
    if (style_index < 0 || style_index >= static_cast<std::int64_t>(table.cell_formats.size())) {
        throw fatal_error(
            where + ": has style index " + std::to_string(style_index) + ", but the workbook has " +
            std::to_string(table.cell_formats.size()) + " cell formats (indices 0 to " +
            std::to_string(std::max<std::int64_t>(table.cell_formats.size(), 1) - 1) + ")");
    }
    return table.cell_formats[style_index];
}

namespace {

// The clones of styles_for_number are keyed with this in place of a need.
constexpr int general_need = -1;

// What a clone was made for: a number written into a date style, or a date
// written into a style that shows no date.
enum class clone_made_for { number, date };

// The source style of the clone at `style_index` when that clone was made
// for `purpose`; -1 when that index is no such clone. Going back to the
// source keeps a cell that takes turns between numbers and dates from piling
// up clones of clones.
int clone_source(const styles& table, int style_index, clone_made_for purpose) {
    auto found = table.clone_origins.find(style_index);
    if (found == table.clone_origins.end())
        return -1;
    auto [source, need] = found->second;
    bool made_for_number = need == general_need;
    return made_for_number == (purpose == clone_made_for::number) ? source : -1;
}

// Appends `clone`, made from the <xf> text `source_text` with its number
// format, as a new cell format registered under `key`; gives its index.
int add_clone(styles& table, const std::pair<int, int>& key, const std::string& source_text,
              const cell_format& clone) {
    table.cell_formats.push_back(clone);
    table.added_formats.push_back(cloned_xf(source_text, clone.number_format_id));
    int index = static_cast<int>(table.cell_formats.size()) - 1;
    table.clones[key] = index;
    table.clone_origins[index] = key;
    table.changed = true;
    return index;
}

}  // namespace

int styles_for_date(styles& table, int style_index, date_format_need need,
                    const std::string& where) {
    cell_format clone = styles_format(table, style_index, where);
    if (clone.is_date)
        return style_index;
    // A date written where a number once stood goes back to the date style.
    if (int source = clone_source(table, style_index, clone_made_for::number); source >= 0)
        return source;
    std::pair<int, int> key{style_index, static_cast<int>(need)};
    auto found = table.clones.find(key);
    if (found != table.clones.end())
        return found->second;
    std::string source_text = source_xf(table, style_index);
    // A workbook without cell formats first gets the default one at index 0,
    // so that cells without a style keep meaning the default after saving.
    if (table.cell_formats.empty()) {
        table.cell_formats.push_back(default_format);
        table.added_formats.push_back(default_xf);
    }
    clone.number_format_id = format_id_for(table, need);
    clone.is_date = true;
    return add_clone(table, key, source_text, clone);
}

std::string styles_serialize(const styles& table) {
    if (!table.changed)
        return table.original_xml;
    std::optional<xml_span> root = xml_splice_root(table.original_xml);
    if (!root)
        return new_part(table);
    std::vector<xml_edit> edits;
    add_number_format_edits(table, *root, edits);
    add_fill_edits(table, *root, edits);
    add_cell_format_edits(table, *root, edits);
    if (root->self_closing) {
        // A styleSheet without children: open it and put the new ones inside.
        std::string inner;
        for (xml_edit& edit : edits)
            inner += edit.text;
        edits.clear();
        xml_splice_append(edits, *root, xml_splice_start_tag(table.original_xml, *root), inner);
    }
    return xml_splice_apply(table.original_xml, std::move(edits));
}

int styles_for_number(styles& table, int style_index, const std::string& where) {
    cell_format clone = styles_format(table, style_index, where);
    if (!clone.is_date)
        return style_index;
    // A number written where a date once stood goes back to the number style.
    if (int source = clone_source(table, style_index, clone_made_for::date); source >= 0)
        return source;
    std::pair<int, int> key{style_index, general_need};
    auto found = table.clones.find(key);
    if (found != table.clones.end())
        return found->second;
    std::string source_text = source_xf(table, style_index);
    clone.number_format_id = 0;
    clone.is_date = false;
    return add_clone(table, key, source_text, clone);
}

int styles_for_fill(styles& table, int style_index, const std::string& argb,
                    const std::string& where) {
    cell_format clone = styles_format(table, style_index, where);
    if (clone.fill_color == argb)
        return style_index;
    std::pair<int, std::string> key{style_index, argb};
    auto found = table.fill_clones.find(key);
    if (found != table.fill_clones.end())
        return found->second;
    std::string source_text = source_xf(table, style_index);
    if (table.cell_formats.empty()) {
        table.cell_formats.push_back(default_format);
        table.added_formats.push_back(default_xf);
    }
    // A part without fills gets the two reserved ones first.
    std::size_t first_added = table.has_fills ? table.fill_count : 2;
    auto known = std::find(table.added_fills.begin(), table.added_fills.end(), argb);
    std::size_t fill_id = first_added + static_cast<std::size_t>(known - table.added_fills.begin());
    if (known == table.added_fills.end())
        table.added_fills.push_back(argb);
    clone.fill_color = argb;
    table.cell_formats.push_back(clone);
    table.added_formats.push_back(fill_cloned_xf(source_text, fill_id));
    int index = static_cast<int>(table.cell_formats.size()) - 1;
    table.fill_clones[key] = index;
    table.changed = true;
    return index;
}

}  // namespace tvdispo::detail
