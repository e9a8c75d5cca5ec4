// Opening and closing workbooks, their sheets, and cell handles.
#include "cells/workbook.h"

#include <new>
#include <set>

#include "cells/cell_coordinates.h"
#include "cells/workbook_data.h"
#include "cells/xml_part.h"

namespace tvdispo {

namespace detail {

namespace {

// The file, sheet and part, for messages about a sheet.
std::string sheet_where(const workbook_data& book, const worksheet_data& sheet) {
    return book.path + ": sheet '" + sheet.name + "' (" + sheet.part + ")";
}

// The shared-string table; an empty one when the workbook has none.
shared_strings read_shared_strings(workbook_data& book) {
    const std::string& part = book.package.shared_strings_part;
    if (part.empty())
        return shared_strings{};
    return shared_strings_parse(zip_archive_read(*book.archive, part), book.path + ": " + part);
}

// The styles; the defaults when the workbook has no styles part.
styles read_styles(workbook_data& book) {
    const std::string& part = book.package.styles_part;
    if (part.empty())
        return styles_parse("", book.path);
    return styles_parse(zip_archive_read(*book.archive, part), book.path + ": " + part);
}

// Chart and dialog sheets hold no cell grid; only worksheets are listed.
std::vector<worksheet_data> list_worksheets(const workbook_data& book) {
    std::vector<worksheet_data> sheets;
    for (const package_sheet& each : book.package.sheets) {
        if (each.is_worksheet)
            sheets.push_back(worksheet_data{each.name, each.part, nullptr, false});
    }
    if (sheets.empty())
        throw fatal_error(book.path + ": the workbook holds no worksheet");
    return sheets;
}

}  // namespace

// Sheets are parsed when first used.
workbook open_workbook(const std::string& path, zip_archive_ptr archive, bool editing) {
    auto book = std::make_unique<workbook_data>();
    book->path = path;
    book->editing = editing;
    book->archive = std::move(archive);
    book->package = package_read(*book->archive);
    book->sheets = list_worksheets(*book);
    for (std::size_t i = 0; i < book->sheets.size(); ++i)
        book->sheet_named.emplace(book->sheets[i].name, static_cast<int>(i));
    book->strings = read_shared_strings(*book);
    book->style_table = read_styles(*book);
    return workbook(std::move(book));
}

sheet_xml& workbook_sheet_xml(workbook_data& book, int position) {
    worksheet_data& sheet = book.sheets.at(static_cast<std::size_t>(position));
    if (!sheet.xml) {
        sheet.xml =
            sheet_xml_parse(zip_archive_read(*book.archive, sheet.part), sheet_where(book, sheet));
    }
    return *sheet.xml;
}

cell_source workbook_cell_source(const workbook_data& book, int position) {
    const worksheet_data& sheet = book.sheets.at(static_cast<std::size_t>(position));
    return cell_source{book.strings, book.style_table, book.package.date1904,
                       book.editing, book.path,        sheet.name};
}

}  // namespace detail

workbook::workbook() = default;
workbook::workbook(std::unique_ptr<detail::workbook_data> data) : data_(std::move(data)) {}
workbook::workbook(workbook&&) noexcept = default;
workbook& workbook::operator=(workbook&&) noexcept = default;
workbook::~workbook() = default;

detail::workbook_data& workbook::data() const {
    if (!data_)
        throw fatal_error("the workbook is closed (or was never opened)");
    return *data_;
}

workbook open_workbook_cached(const std::string& path) {
    return detail::open_workbook(path, detail::zip_archive_open(path), false);
}

workbook open_workbook_for_editing(const std::string& path) {
    return detail::open_workbook(path, detail::zip_archive_open(path), true);
}

// The worksheets are parsed as the workbook's sheets, one at a time, so that
// a large workbook is never held parsed whole; every other XML part on its
// own, once.
workbook open_workbook_checked(const std::string& name, std::string bytes,
                               const std::function<void(const sheet&)>& each_sheet) {
    workbook wb =
        detail::open_workbook(name, detail::zip_archive_open_bytes(name, std::move(bytes)), false);
    detail::workbook_data& book = wb.data();
    std::set<std::string> worksheets;
    for (const detail::worksheet_data& each : book.sheets)
        worksheets.insert(each.part);
    for (const std::string& entry : detail::zip_archive_names(*book.archive)) {
        std::string content = detail::zip_archive_read(*book.archive, entry);
        bool xml = entry.ends_with(".xml") || entry.ends_with(".rels");
        if (!xml || worksheets.contains(entry))
            continue;
        pugi::xml_document document;
        detail::xml_part_parse(document, content, detail::zip_archive_where(*book.archive, entry));
    }
    for (std::size_t position = 0; position < book.sheets.size(); ++position) {
        sheet ws(&book, static_cast<int>(position));
        detail::workbook_sheet_xml(book, ws.position());
        if (each_sheet)
            each_sheet(ws);
        release_sheet(ws);
    }
    return wb;
}

workbook open_workbook_for_editing_from(const std::string& name, std::string bytes) {
    return detail::open_workbook(name, detail::zip_archive_open_bytes(name, std::move(bytes)),
                                 true);
}

const std::string& workbook_file_bytes(const workbook& wb) {
    return detail::zip_archive_bytes(*wb.data().archive);
}

std::vector<std::string> sheet_names(const workbook& wb) {
    std::vector<std::string> names;
    for (const detail::worksheet_data& each : wb.data().sheets)
        names.push_back(each.name);
    return names;
}

sheet sheet_by_name(const workbook& wb, std::string_view name) {
    detail::workbook_data& book = wb.data();
    auto found = book.sheet_named.find(std::string(name));
    if (found != book.sheet_named.end())
        return sheet(&book, found->second);
    std::string listed;
    for (std::size_t i = 0; i < book.sheets.size(); ++i)
        listed += (i == 0 ? "'" : ", '") + book.sheets[i].name + "'";
    throw fatal_error(book.path + ": no sheet is named '" + std::string(name) +
                      "' (letter case counts); its sheets are " + listed);
}

int sheet_count(const workbook& wb) {
    return static_cast<int>(wb.data().sheets.size());
}

sheet sheet_at(const workbook& wb, int position) {
    detail::workbook_data& book = wb.data();
    if (position < 0 || position >= static_cast<int>(book.sheets.size())) {
        throw fatal_error(book.path + ": there is no sheet at position " +
                          std::to_string(position) + " (counted from 0; the workbook has " +
                          std::to_string(book.sheets.size()) + " sheets)");
    }
    return sheet(&book, position);
}

std::string sheet_title(const sheet& ws) {
    return ws.book().sheets.at(static_cast<std::size_t>(ws.position())).name;
}

cell cell_at(const sheet& ws, std::int64_t row, std::int64_t column) {
    if (!detail::cell_position_in_format(row, column)) {
        throw fatal_error(
            ws.book().path + ": sheet '" + sheet_title(ws) + "': row " + std::to_string(row) +
            ", column " + std::to_string(column) +
            " lies outside a sheet (rows 1 to 1048576, columns 1 to 16384, A1:XFD1048576)");
    }
    return cell(ws, row, column);
}

void release_sheet(const sheet& ws) {
    detail::worksheet_data& data = ws.book().sheets.at(static_cast<std::size_t>(ws.position()));
    if (data.touched) {
        throw fatal_error(ws.book().path + ": sheet '" + data.name +
                          "' was written and not saved, so its cells cannot be let go");
    }
    data.xml.reset();
}

// A fault is not told here: the sheet may never be used.
void parse_sheets_ahead(workbook& wb) {
    detail::workbook_data& book = wb.data();
    for (std::size_t position = 0; position < book.sheets.size(); ++position) {
        try {
            detail::workbook_sheet_xml(book, static_cast<int>(position));
        } catch (const fatal_error&) {
        } catch (const std::bad_alloc&) {
        }
    }
}

void close_workbook(workbook& wb) {
    wb = workbook();
}

}  // namespace tvdispo
