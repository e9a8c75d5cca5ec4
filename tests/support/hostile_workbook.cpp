#include "support/hostile_workbook.h"

#include <stdexcept>
#include <vector>

#include "support/temp_folder.h"
#include "support/zip_builder.h"

namespace tvdispo::testing {

std::string workbook_rebuilt(const std::string& path,
                             const std::map<std::string, std::optional<std::string>>& edits) {
    std::vector<zip_entry> entries;
    for (const std::string& name : zip_names(path)) {
        auto edit = edits.find(name);
        if (edit == edits.end())
            entries.push_back({name, zip_content(path, name)});
        else if (edit->second)
            entries.push_back({name, *edit->second});
    }
    for (const auto& [name, content] : edits) {
        bool present = false;
        for (const zip_entry& entry : entries)
            present |= entry.name == name;
        if (content && !present)
            entries.push_back({name, *content});
    }
    return zip_build(entries);
}

void workbook_rebuild(const std::string& path,
                      const std::map<std::string, std::optional<std::string>>& edits) {
    write_file(path, workbook_rebuilt(path, edits));
}

namespace {

// Where the <c> element of `reference` starts and ends in `sheet_xml`.
std::pair<std::size_t, std::size_t> cell_span(const std::string& sheet_xml,
                                              const std::string& reference) {
    std::size_t start = sheet_xml.find("<c r=\"" + reference + "\"");
    if (start == std::string::npos)
        throw std::runtime_error("no cell " + reference + " in the sheet");
    std::size_t open_end = sheet_xml.find('>', start);
    std::size_t end =
        sheet_xml[open_end - 1] == '/' ? open_end + 1 : sheet_xml.find("</c>", start) + 4;
    return {start, end};
}

}  // namespace

std::string cell_replaced(const std::string& sheet_xml, const std::string& reference,
                          const std::string& cell_xml) {
    auto [start, end] = cell_span(sheet_xml, reference);
    return sheet_xml.substr(0, start) + cell_xml + sheet_xml.substr(end);
}

std::string cell_element(const std::string& sheet_xml, const std::string& reference) {
    auto [start, end] = cell_span(sheet_xml, reference);
    return sheet_xml.substr(start, end - start);
}

std::string with_attribute(const std::string& element, const std::string& name,
                           const std::string& value) {
    std::size_t tag_end = element.find('>');
    std::size_t at = element.find(" " + name + "=\"");
    if (at == std::string::npos || at > tag_end) {
        std::size_t insert_at = element[tag_end - 1] == '/' ? tag_end - 1 : tag_end;
        return element.substr(0, insert_at) + " " + name + "=\"" + value + "\"" +
               element.substr(insert_at);
    }
    std::size_t value_start = at + name.size() + 3;
    std::size_t value_end = element.find('"', value_start);
    return element.substr(0, value_start) + value + element.substr(value_end);
}

std::string with_stored_value(const std::string& element, const std::string& text) {
    std::size_t start = element.find("<v>");
    std::size_t end = element.find("</v>");
    if (start == std::string::npos || end == std::string::npos)
        throw std::runtime_error("the cell holds no <v>: " + element);
    return element.substr(0, start + 3) + text + element.substr(end);
}

std::string workbook_part(const std::string& path, const std::string& part) {
    return zip_content(path, part);
}

void workbook_enlarge_first_sheet(const std::string& path) {
    const std::string sheet = "xl/worksheets/sheet1.xml";
    std::string xml = workbook_part(path, sheet);
    std::string rows;
    for (int row = 200; row < 20'200; ++row) {
        std::string r = std::to_string(row);
        rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + r + "</v></c><c r=\"B" + r +
                "\" t=\"inlineStr\"><is><t>note " + r + "</t></is></c></row>";
    }
    xml.insert(xml.find("</sheetData>"), rows);
    workbook_rebuild(path, {{sheet, xml}});
}

}  // namespace tvdispo::testing
