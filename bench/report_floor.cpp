// report_floor: what libxlsxwriter alone needs to write the cells of a booking
// report, the floor of the report's own cost.
//
// It reads a report that tvdispo wrote (libzip and pugixml: every sheet's
// cells with their values, kinds and formats, the row heights, column widths,
// frozen panes, filters and page setup), untimed; then writes the same cells
// into a new workbook with libxlsxwriter, each format made once, row after
// row, and times that writing alone, from the new workbook to its closing.
// It does so twice: in constant-memory mode (strings written inline, rows
// straight to a temporary file) and in the default mode (strings shared, the
// whole sheet held until the end), and prints both times:
//
//     report_floor REPORT.xlsx OUTPUT_FOLDER
//     inline_seconds=0.310 shared_seconds=0.402
//
// The output workbooks stay in OUTPUT_FOLDER (inline.xlsx, shared.xlsx).

#include <malloc.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "package_parts.h"

namespace {

namespace fs = std::filesystem;

// One stored cell: a text, a number, or a blank that carries a format.
struct floor_cell {
    int column = 0;  // from 0
    enum class kind { text, number, blank } what = kind::blank;
    std::string text;
    double number = 0;
    int style = 0;
    std::string link;  // the text's hyperlink as libxlsxwriter takes it, "" for none
};

struct floor_row {
    int row = 0;        // from 0
    double height = 0;  // 0: the default height
    std::vector<floor_cell> cells;
};

struct floor_column {
    int first = 0, last = 0;  // from 0
    double width = 0;
};

struct floor_sheet {
    std::string name;
    std::vector<floor_column> columns;
    std::vector<floor_row> rows;
    int freeze_row = 0, freeze_column = 0;
    std::string filter;  // the autoFilter's reference, "" for none
    bool landscape = false;
    bool fit_to_width = false;
};

// A cell format as the styles part gives it.
struct floor_style {
    std::string number_format;  // "" for General
    std::uint32_t fill = 0;     // RGB, 0 for none
    bool bold = false;
    bool wrap = false;
    std::string horizontal;  // "" for the default
};

// The RGB of an ARGB (or RGB) hex text, as libxlsxwriter takes a colour.
std::uint32_t rgb_of(const char* argb) {
    std::string text = argb;
    if (text.size() == 8)
        text = text.substr(2);
    return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

// The parsed part of that name, loaded on first use; an error when the
// report has none, as a floor without it would measure something else.
const pugi::xml_document& part(bench::package& opened, const std::string& name) {
    for (std::size_t index = 0; index < opened.entries.size(); ++index) {
        if (opened.entries[index].name == name) {
            bench::package_load(opened, index);
            return *opened.entries[index].document;
        }
    }
    throw std::runtime_error(opened.path + " has no part " + name);
}

// The cell formats of the styles part, by their index (a cell's s attribute),
// with what of them the report uses: number format, solid fill, bold, wrap,
// alignment.
std::vector<floor_style> read_styles(bench::package& opened) {
    pugi::xml_node styles = part(opened, "xl/styles.xml").document_element();
    std::map<int, std::string> codes;
    for (pugi::xml_node format : styles.child("numFmts").children("numFmt"))
        codes[format.attribute("numFmtId").as_int()] = format.attribute("formatCode").value();
    std::vector<bool> bold_fonts;
    for (pugi::xml_node font : styles.child("fonts").children("font"))
        bold_fonts.push_back(static_cast<bool>(font.child("b")));
    std::vector<std::uint32_t> fills;
    for (pugi::xml_node fill : styles.child("fills").children("fill")) {
        pugi::xml_node pattern = fill.child("patternFill");
        bool solid = std::strcmp(pattern.attribute("patternType").value(), "solid") == 0;
        fills.push_back(solid ? rgb_of(pattern.child("fgColor").attribute("rgb").value()) : 0);
    }
    std::vector<floor_style> made;
    for (pugi::xml_node xf : styles.child("cellXfs").children("xf")) {
        floor_style style;
        auto code = codes.find(xf.attribute("numFmtId").as_int());
        if (code != codes.end())
            style.number_format = code->second;
        std::size_t font = xf.attribute("fontId").as_uint();
        style.bold = font < bold_fonts.size() && bold_fonts[font];
        std::size_t fill = xf.attribute("fillId").as_uint();
        style.fill = fill < fills.size() ? fills[fill] : 0;
        pugi::xml_node alignment = xf.child("alignment");
        style.wrap = alignment.attribute("wrapText").as_bool();
        style.horizontal = alignment.attribute("horizontal").value();
        made.push_back(style);
    }
    return made;
}

// A relationship's target as written, its %XX escapes undone: libxlsxwriter
// takes the target plain and escapes it again itself.
std::string unescaped(const std::string& target) {
    std::string plain;
    for (std::size_t at = 0; at < target.size(); ++at) {
        if (target[at] == '%' && at + 2 < target.size()) {
            plain += static_cast<char>(std::stoi(target.substr(at + 1, 2), nullptr, 16));
            at += 2;
        } else {
            plain += target[at];
        }
    }
    return plain;
}

// The hyperlinks of the sheet whose part is `sheet_part`, by cell reference,
// each as libxlsxwriter's worksheet_write_url takes it: "external:FILE#PLACE"
// for a link to another file (its target in the sheet's relationships),
// "internal:PLACE" for one inside the report.
std::map<std::string, std::string> read_links(bench::package& opened, pugi::xml_node root,
                                              const std::string& sheet_part) {
    std::map<std::string, std::string> links;
    pugi::xml_node listed = root.child("hyperlinks");
    if (!listed)
        return links;
    std::string folder = sheet_part.substr(0, sheet_part.rfind('/') + 1);
    std::string file = sheet_part.substr(sheet_part.rfind('/') + 1);
    std::map<std::string, std::string> targets;
    for (pugi::xml_node relation :
         part(opened, folder + "_rels/" + file + ".rels").document_element().children())
        targets[relation.attribute("Id").value()] = relation.attribute("Target").value();
    for (pugi::xml_node link : listed.children("hyperlink")) {
        std::string place = link.attribute("location").value();
        std::string id = link.attribute("r:id").value();
        links[link.attribute("ref").value()] =
            id.empty() ? "internal:" + place
                       : "external:" + unescaped(targets[id]) + (place.empty() ? "" : "#" + place);
    }
    return links;
}

// One sheet as the report wrote it: its columns, panes, filter, page setup and
// stored cells with their links, texts taken from `shared` where they are
// shared.
floor_sheet read_sheet(bench::package& opened, const std::string& name,
                       const std::vector<std::string>& shared) {
    floor_sheet sheet;
    sheet.name = name;
    pugi::xml_node root = bench::package_sheet(opened, name).document_element();
    std::map<std::string, std::string> links =
        read_links(opened, root, opened.entries[opened.sheet_parts.at(name)].name);
    for (pugi::xml_node column : root.child("cols").children("col"))
        sheet.columns.push_back({column.attribute("min").as_int() - 1,
                                 column.attribute("max").as_int() - 1,
                                 column.attribute("width").as_double()});
    pugi::xml_node pane = root.child("sheetViews").child("sheetView").child("pane");
    if (std::strcmp(pane.attribute("state").value(), "frozen") == 0) {
        sheet.freeze_row = pane.attribute("ySplit").as_int();
        sheet.freeze_column = pane.attribute("xSplit").as_int();
    }
    sheet.filter = root.child("autoFilter").attribute("ref").value();
    sheet.landscape =
        std::strcmp(root.child("pageSetup").attribute("orientation").value(), "landscape") == 0;
    sheet.fit_to_width =
        root.child("sheetPr").child("pageSetUpPr").attribute("fitToPage").as_bool();
    for (pugi::xml_node row : root.child("sheetData").children("row")) {
        floor_row read{
            row.attribute("r").as_int() - 1,
            row.attribute("customHeight").as_bool() ? row.attribute("ht").as_double() : 0.0,
            {}};
        for (pugi::xml_node cell : row.children("c")) {
            floor_cell made;
            made.column = bench::reference_position(cell.attribute("r").value()).second - 1;
            made.style = cell.attribute("s").as_int();
            std::string type = cell.attribute("t").value();
            if (type == "s" || type == "inlineStr" || type == "str") {
                made.what = floor_cell::kind::text;
                made.text = bench::cell_value_text(cell, shared);
                if (auto link = links.find(cell.attribute("r").value()); link != links.end())
                    made.link = link->second;
            } else if (cell.child("v")) {
                made.what = floor_cell::kind::number;
                made.number = cell.child("v").text().as_double();
            }
            read.cells.push_back(std::move(made));
        }
        sheet.rows.push_back(std::move(read));
    }
    return sheet;
}

// A libxlsxwriter format with what `style` holds, made once per style.
lxw_format* format_of(lxw_workbook* book, const floor_style& style) {
    lxw_format* format = workbook_add_format(book);
    if (!style.number_format.empty())
        format_set_num_format(format, style.number_format.c_str());
    if (style.fill != 0) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, style.fill);
    }
    if (style.bold)
        format_set_bold(format);
    if (style.wrap)
        format_set_text_wrap(format);
    if (style.horizontal == "center")
        format_set_align(format, LXW_ALIGN_CENTER);
    else if (style.horizontal == "right")
        format_set_align(format, LXW_ALIGN_RIGHT);
    else if (style.horizontal == "left")
        format_set_align(format, LXW_ALIGN_LEFT);
    return format;
}

// Writes the sheet's cells row after row, then its panes, filter and page
// setup, as the report's writer does.
void write_sheet(lxw_workbook* book, const floor_sheet& sheet,
                 const std::vector<lxw_format*>& formats) {
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name.c_str());
    if (ws == nullptr)
        throw std::runtime_error("libxlsxwriter could not add the sheet " + sheet.name);
    for (const floor_column& column : sheet.columns)
        worksheet_set_column(ws, column.first, column.last, column.width, nullptr);
    auto format = [&](int style) {
        return style > 0 && static_cast<std::size_t>(style) < formats.size() ? formats[style]
                                                                             : nullptr;
    };
    for (const floor_row& row : sheet.rows) {
        if (row.height > 0)
            worksheet_set_row(ws, row.row, row.height, nullptr);
        for (const floor_cell& cell : row.cells) {
            switch (cell.what) {
                case floor_cell::kind::text:
                    if (cell.link.empty())
                        worksheet_write_string(ws, row.row, cell.column, cell.text.c_str(),
                                               format(cell.style));
                    else
                        worksheet_write_url_opt(ws, row.row, cell.column, cell.link.c_str(),
                                                format(cell.style), cell.text.c_str(), nullptr);
                    break;
                case floor_cell::kind::number:
                    worksheet_write_number(ws, row.row, cell.column, cell.number,
                                           format(cell.style));
                    break;
                case floor_cell::kind::blank:
                    worksheet_write_blank(ws, row.row, cell.column, format(cell.style));
                    break;
            }
        }
    }
    if (sheet.freeze_row > 0 || sheet.freeze_column > 0)
        worksheet_freeze_panes(ws, sheet.freeze_row, sheet.freeze_column);
    if (!sheet.filter.empty()) {
        std::string first = sheet.filter.substr(0, sheet.filter.find(':'));
        std::string last = sheet.filter.substr(sheet.filter.find(':') + 1);
        auto [first_row, first_column] = bench::reference_position(first.c_str());
        auto [last_row, last_column] = bench::reference_position(last.c_str());
        worksheet_autofilter(ws, first_row - 1, first_column - 1, last_row - 1, last_column - 1);
    }
    if (sheet.landscape)
        worksheet_set_landscape(ws);
    if (sheet.fit_to_width)
        worksheet_fit_to_pages(ws, 1, 0);
}

// Writes every sheet into `path`; the seconds from the new workbook to its
// closing.
double write_workbook(const std::vector<floor_sheet>& sheets,
                      const std::vector<floor_style>& styles, const fs::path& path,
                      bool constant_memory) {
    std::string folder = path.parent_path().string();
    auto start = std::chrono::steady_clock::now();
    lxw_workbook_options options{};
    options.constant_memory = constant_memory ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = folder.data();
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    if (book == nullptr)
        throw std::runtime_error("libxlsxwriter could not start " + path.string());
    std::vector<lxw_format*> formats;
    for (const floor_style& style : styles)
        formats.push_back(format_of(book, style));
    for (const floor_sheet& sheet : sheets)
        write_sheet(book, sheet, formats);
    lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        throw std::runtime_error(path.string() + ": " + lxw_strerror(closed));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Reads the report, then writes and times its cells in both modes (see the top).
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: report_floor REPORT.xlsx OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        std::unique_ptr<bench::package> report = bench::package_open(argv[1]);
        std::vector<floor_style> styles = read_styles(*report);
        std::vector<std::string> shared = bench::shared_strings_of(*report);
        // The sheets in tab order, as xl/workbook.xml lists them.
        std::vector<floor_sheet> sheets;
        for (pugi::xml_node listed :
             part(*report, "xl/workbook.xml").document_element().child("sheets").children())
            sheets.push_back(read_sheet(*report, listed.attribute("name").value(), shared));
        report.reset();
        // The parsed parts just freed would otherwise serve libxlsxwriter's
        // allocations from pages already touched, which a program that
        // writes a report from its own data does not have at hand: given
        // back to the system, the timed writing meets memory as tvdispo's
        // does, each new page faulted in on first use.
        malloc_trim(0);
        fs::path folder = argv[2];
        fs::create_directories(folder);
        double inline_seconds = write_workbook(sheets, styles, folder / "inline.xlsx", true);
        double shared_seconds = write_workbook(sheets, styles, folder / "shared.xlsx", false);
        std::printf("inline_seconds=%.4f shared_seconds=%.4f\n", inline_seconds, shared_seconds);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "report_floor: " << error.what() << "\n";
        return 1;
    }
}
