// floor: the least work that any xlsx tool needs for tvdispo's job on a
// generated campaign, with the libraries tvdispo uses (libzip, pugixml).
//
// It inflates and parses every XML part of the plan and of every blank, one
// part at a time, puts the cells that a full run writes (bench_expected.tsv)
// into the parsed sheets, and writes one archive per output: unchanged entries
// copied raw, changed sheet parts serialised and deflated. It finds no spot and matches no slot:
// that work is tvdispo's alone, so the ratio of the two times shows what
// tvdispo's own work costs over the file handling that it cannot avoid.
//
//     floor CAMPAIGN_FOLDER OUTPUT_FOLDER

#include <filesystem>
#include <iostream>
#include <list>
#include <map>
#include <stdexcept>
#include <string>

#include "expected_cells.h"
#include "package_parts.h"

namespace {

namespace fs = std::filesystem;

// zlib's own default level, the one spreadsheet programs commonly write with.
// (libzip's default is level 9, which on these sheets takes about six times as
// long and gives no smaller archives.)
constexpr zip_uint32_t deflate_level = 6;

// The rows of one sheet's <sheetData> by number, found in one pass.
struct sheet_rows {
    pugi::xml_node data;
    std::map<int, pugi::xml_node> rows;
};

sheet_rows index_rows(pugi::xml_document& sheet) {
    sheet_rows indexed{sheet.document_element().child("sheetData"), {}};
    if (!indexed.data)
        throw std::runtime_error("a sheet has no sheetData");
    for (pugi::xml_node row : indexed.data.children("row"))
        indexed.rows[row.attribute("r").as_int()] = row;
    return indexed;
}

// The <row> element of row `number`, made in row order when missing.
pugi::xml_node row_node(sheet_rows& indexed, int number) {
    auto found = indexed.rows.lower_bound(number);
    if (found != indexed.rows.end() && found->first == number)
        return found->second;
    pugi::xml_node made = found == indexed.rows.end()
                              ? indexed.data.append_child("row")
                              : indexed.data.insert_child_before("row", found->second);
    made.append_attribute("r") = number;
    indexed.rows.emplace(number, made);
    return made;
}

// The <c> element of column `column` in a row, made in column order when missing.
pugi::xml_node cell_node(pugi::xml_node row, int row_number, int column) {
    for (pugi::xml_node cell : row.children("c")) {
        int at = bench::reference_position(cell.attribute("r").value()).second;
        if (at == column)
            return cell;
        if (at > column) {
            pugi::xml_node made = row.insert_child_before("c", cell);
            made.append_attribute("r") =
                (bench::column_letters(column) + std::to_string(row_number)).c_str();
            return made;
        }
    }
    pugi::xml_node made = row.append_child("c");
    made.append_attribute("r") =
        (bench::column_letters(column) + std::to_string(row_number)).c_str();
    return made;
}

// Writes a value into a cell element, keeping its reference and style.
void put_value(pugi::xml_node cell, const bench::expected_cell& wanted) {
    cell.remove_attribute("t");
    while (cell.first_child())
        cell.remove_child(cell.first_child());
    if (wanted.kind == 's') {
        cell.append_attribute("t") = "inlineStr";
        pugi::xml_node text = cell.append_child("is").append_child("t");
        text.text() = wanted.value.c_str();
        if (!wanted.value.empty() && (wanted.value.front() == ' ' || wanted.value.back() == ' '))
            text.append_attribute("xml:space") = "preserve";
    } else {
        cell.append_child("v").text() = wanted.value.c_str();
    }
}

// Puts the expected cells of one sheet into its parsed part.
void apply_cells(pugi::xml_document& sheet, const std::vector<const bench::expected_cell*>& cells) {
    sheet_rows indexed = index_rows(sheet);
    for (const bench::expected_cell* wanted : cells) {
        pugi::xml_node row = row_node(indexed, wanted->row);
        put_value(cell_node(row, wanted->row, wanted->column), *wanted);
    }
}

// The expected cells of an output by the index of their sheet's part.
std::map<std::size_t, std::vector<const bench::expected_cell*>> cells_by_part(
    const bench::package& blank, const bench::expected_output& output) {
    std::map<std::size_t, std::vector<const bench::expected_cell*>> parts;
    for (const bench::expected_cell& wanted : output.cells) {
        auto found = blank.sheet_parts.find(wanted.sheet);
        if (found == blank.sheet_parts.end())
            throw std::runtime_error(blank.path + ": no sheet named " + wanted.sheet);
        parts[found->second].push_back(&wanted);
    }
    return parts;
}

struct string_writer : pugi::xml_writer {
    std::string bytes;
    void write(const void* data, std::size_t size) override {
        bytes.append(static_cast<const char*>(data), size);
    }
};

// Adds one entry to the output: a changed sheet serialised (to be deflated
// when the archive is closed), any other entry copied raw from the blank.
zip_int64_t add_entry(zip_t* out, bench::package& blank, std::size_t index,
                      const std::vector<const bench::expected_cell*>* cells,
                      std::list<string_writer>& serialised) {
    bench::package_entry& entry = blank.entries[index];
    zip_source_t* source = nullptr;
    if (cells != nullptr) {
        apply_cells(*entry.document, *cells);
        entry.document->save(serialised.emplace_back(), "", pugi::format_raw);
        source = zip_source_buffer(out, serialised.back().bytes.data(),
                                   serialised.back().bytes.size(), 0);
    } else {
        source = zip_source_zip(out, blank.archive, index, 0, 0, -1);
    }
    zip_int64_t added =
        source ? zip_file_add(out, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (added < 0 && source)
        zip_source_free(source);
    if (added >= 0 && cells != nullptr)
        zip_set_file_compression(out, added, ZIP_CM_DEFLATE, deflate_level);
    return added;
}

// Writes one output archive from its blank, parsing the blank's parts one at
// a time, so that no more than one part is held parsed at once.
void write_output(const fs::path& blank_path, const bench::expected_output& output,
                  const fs::path& path) {
    auto blank = bench::package_open(blank_path.string(), false);
    auto parts = cells_by_part(*blank, output);
    int error = 0;
    zip_t* out = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (out == nullptr)
        throw std::runtime_error("cannot create " + path.string());
    std::list<string_writer> serialised;  // must outlive zip_close
    for (std::size_t index = 0; index < blank->entries.size(); ++index) {
        bench::package_load(*blank, index);
        auto found = parts.find(index);
        if (add_entry(out, *blank, index, found == parts.end() ? nullptr : &found->second,
                      serialised) < 0) {
            zip_discard(out);
            throw std::runtime_error("cannot add " + blank->entries[index].name + " to " +
                                     path.string());
        }
        bench::package_unload(*blank, index);
    }
    if (zip_close(out) != 0) {
        std::string reason = zip_strerror(out);
        zip_discard(out);
        throw std::runtime_error("cannot write " + path.string() + ": " + reason);
    }
}

// Inflates and parses every XML part of the plan, one at a time.
void parse_plan(const fs::path& path) {
    auto plan = bench::package_open(path.string(), false);
    for (std::size_t index = 0; index < plan->entries.size(); ++index) {
        bench::package_load(*plan, index);
        bench::package_unload(*plan, index);
    }
}

int run(const fs::path& campaign_folder, const fs::path& output_folder) {
    bench::expected_campaign campaign = bench::expected_read(campaign_folder.string());
    parse_plan(campaign_folder / campaign.plan_file);
    fs::create_directories(output_folder);
    for (const bench::expected_output& output : campaign.outputs)
        write_output(campaign_folder / output.blank_file, output,
                     output_folder / output.output_name);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: floor CAMPAIGN_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        return run(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "floor: " << error.what() << "\n";
        return 1;
    }
}
