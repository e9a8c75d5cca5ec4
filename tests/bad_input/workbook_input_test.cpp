// Hostile plan and blank workbooks, each given to the real program in a
// working folder that holds a sound campaign otherwise. Each case spoils one
// sound workbook written with libxlsxwriter: its bytes, its container or one
// of its parts; the cell cases spoil a cell that the run reads (the client on
// the plan's cover page, the start time of the blank's programme row).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bad_input/bad_input_checks.h"
#include "support/campaign_fixture.h"
#include "support/hostile_workbook.h"
#include "support/irregular_files.h"
#include "support/soffice.h"
#include "support/temp_folder.h"
#include "support/watched_run.h"
#include "support/zip_builder.h"

namespace tvdispo::testing {
namespace {

const std::vector<std::string> campaign_inputs = {"config.json", "plan.xlsx", "blank_alpha.xlsx"};
const std::string first_sheet = "xl/worksheets/sheet1.xml";

// Which workbook a case spoils, and the cell of its first sheet that the run reads.
// A blank's faults may show only once its copy, named as the output, is
// opened: the message may name either.
struct spoiled_file {
    std::string name;
    std::string file;
    std::string cell;
    std::vector<std::string> named_as;
};
const spoiled_file the_plan{"plan", "plan.xlsx", "B1", {"plan.xlsx"}};
const spoiled_file the_blank{
    "blank", "blank_alpha.xlsx", "C3", {"blank_alpha.xlsx", "Dispozicija"}};

struct workbook_case {
    std::string name;
    std::function<void(const std::string& path, const std::string& cell)> spoil;
};

void replace_bytes(const std::string& path, const std::string& bytes) {
    write_file(path, bytes);
}

void patch_header(const std::string& path, zip_field field, std::uint32_t value) {
    std::string bytes = read_file(path);
    zip_patch(bytes, first_sheet, field, value);
    write_file(path, bytes);
}

// The first sheet with its cell `cell` written as `cell_xml`.
void replace_cell(const std::string& path, const std::string& cell, const std::string& cell_xml) {
    workbook_rebuild(
        path, {{first_sheet, cell_replaced(workbook_part(path, first_sheet), cell, cell_xml)}});
}

// The first sheet with a DOCTYPE after its XML declaration and the cell
// holding an inline text that uses the entity `entity`.
void add_doctype(const std::string& path, const std::string& cell, const std::string& doctype,
                 const std::string& entity) {
    std::string xml = workbook_part(path, first_sheet);
    xml = cell_replaced(
        xml, cell, "<c r=\"" + cell + "\" t=\"inlineStr\"><is><t>&" + entity + ";</t></is></c>");
    std::size_t declaration_end = xml.find("?>") + 2;
    workbook_rebuild(path, {{first_sheet, xml.insert(declaration_end, doctype)}});
}

std::string nested_entities() {
    std::string doctype = "<!DOCTYPE worksheet [<!ENTITY e0 \"laugh\">";
    for (int level = 1; level < 10; ++level) {
        std::string previous = "&e" + std::to_string(level - 1) + ";";
        std::string ten;
        for (int copy = 0; copy < 10; ++copy)
            ten += previous;
        doctype += "<!ENTITY e" + std::to_string(level) + " \"" + ten + "\">";
    }
    return doctype + "]>";
}

std::string shared_text_cell(const std::string& cell, const std::string& index) {
    return "<c r=\"" + cell + "\" t=\"s\"><v>" + index + "</v></c>";
}

// An inline-string cell holding `text` (XML, escaped by the caller).
std::string inline_text_cell(const std::string& cell, const std::string& text) {
    return "<c r=\"" + cell + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

std::vector<workbook_case> workbook_cases() {
    using std::string;
    std::vector<workbook_case> cases = {
        {"not_a_zip",
         [](const string& path, const string&) {
             replace_bytes(path, "Subject: the plan\n\nsee attachment\n");
         }},
        {"empty_file", [](const string& path, const string&) { replace_bytes(path, ""); }},
        {"truncated",
         [](const string& path, const string&) {
             string bytes = read_file(path);
             replace_bytes(path, bytes.substr(0, bytes.size() / 2));
         }},
        {"tail_cut_off",
         [](const string& path, const string&) {
             string bytes = read_file(path);
             replace_bytes(path, bytes.substr(0, bytes.size() - 10));
         }},
        {"zip_bomb",
         [](const string& path, const string&) {
             // 256 MiB of blanks deflate to about 256 KiB.
             workbook_rebuild(path, {{first_sheet, "<worksheet>" + string(256 << 20, ' ')}});
         }},
        {"size_understated",
         [](const string& path, const string&) { patch_header(path, zip_field::size, 16); }},
        {"size_overstated",
         [](const string& path, const string&) {
             patch_header(path, zip_field::size, 0xFFFFFFF0u);
         }},
        {"compressed_size_lies",
         [](const string& path, const string&) {
             patch_header(path, zip_field::compressed_size, 5);
         }},
        {"crc_lies", [](const string& path,
                        const string&) { patch_header(path, zip_field::crc, 0x12345678u); }},
        {"malformed_xml",
         [](const string& path, const string&) {
             string xml = workbook_part(path, first_sheet);
             workbook_rebuild(path, {{first_sheet, xml.substr(0, xml.size() / 2)}});
         }},
        {"unclosed_cell",
         [](const string& path, const string& cell) {
             replace_cell(path, cell, "<c r=\"" + cell + "\" t=\"s\"><v>0</v>");
         }},
        {"external_entity",
         [](const string& path, const string& cell) {
             add_doctype(path, cell,
                         "<!DOCTYPE worksheet [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>",
                         "secret");
         }},
        {"nested_entities",
         [](const string& path, const string& cell) {
             add_doctype(path, cell, nested_entities(), "e9");
         }},
        {"forbidden_character_reference",
         [](const string& path, const string& cell) {
             replace_cell(path, cell, inline_text_cell(cell, "Cli&#0;ent"));
         }},
        {"raw_control_character",
         [](const string& path, const string& cell) {
             replace_cell(path, cell,
                          inline_text_cell(cell,
                                           "Cli\x01"
                                           "ent"));
         }},
        {"shared_index_past_end",
         [](const string& path, const string& cell) {
             replace_cell(path, cell, shared_text_cell(cell, "99999"));
         }},
        {"shared_index_negative",
         [](const string& path, const string& cell) {
             replace_cell(path, cell, shared_text_cell(cell, "-1"));
         }},
        {"shared_index_huge",
         [](const string& path, const string& cell) {
             replace_cell(path, cell, shared_text_cell(cell, "184467440737095516160"));
         }},
        {"shared_index_not_a_number",
         [](const string& path, const string& cell) {
             replace_cell(path, cell, shared_text_cell(cell, "first"));
         }},
        {"shared_strings_part_missing",
         [](const string& path, const string&) {
             workbook_rebuild(path, {{"xl/sharedStrings.xml", std::nullopt}});
         }},
        {"sheet_part_missing",
         [](const string& path, const string&) {
             workbook_rebuild(path, {{first_sheet, std::nullopt}});
         }},
        {"workbook_part_missing",
         [](const string& path, const string&) {
             workbook_rebuild(path, {{"xl/workbook.xml", std::nullopt}});
         }},
    };
    const std::pair<const char*, const char*> references[] = {
        {"A0", "row_zero"},
        {"XFE1", "column_past_the_last"},
        {"A1048577", "row_past_the_last"},
        {"1A", "row_before_column"},
        {"", "empty"},
        {"B-1", "negative_row"},
        {"B99999999999999999999", "row_past_64_bits"}};
    for (const auto& [reference, name] : references) {
        cases.push_back({std::string("cell_reference_") + name,
                         [reference = reference](const string& path, const string& cell) {
                             string element = cell_element(workbook_part(path, first_sheet), cell);
                             replace_cell(path, cell, with_attribute(element, "r", reference));
                         }});
    }
    return cases;
}

// gtest names the cases by these, instead of dumping their bytes.
void PrintTo(const spoiled_file& file, std::ostream* out) {
    *out << file.name;
}
void PrintTo(const workbook_case& each, std::ostream* out) {
    *out << each.name;
}

class hostile_workbook : public ::testing::TestWithParam<std::tuple<spoiled_file, workbook_case>> {
};

TEST_P(hostile_workbook, is_refused_naming_the_file) {
    const auto& [spoiled, spoil] = GetParam();
    watched_folder folder;
    write_campaign(default_campaign(), folder.work());
    spoil.spoil(folder.file(spoiled.file), spoiled.cell);
    watched_run_result result = folder.run(campaign_inputs);
    expect_contained(result);
    EXPECT_EQ(result.run.exit_status, 1) << result.run.standard_output;
    std::vector<::testing::Matcher<std::string>> names;
    for (const std::string& name : spoiled.named_as)
        names.push_back(::testing::HasSubstr(name));
    EXPECT_THAT(result.run.standard_error, ::testing::AnyOfArray(names));
    EXPECT_THAT(result.run.standard_error, ::testing::Not(::testing::HasSubstr("root:")));
}

INSTANTIATE_TEST_SUITE_P(cases, hostile_workbook,
                         ::testing::Combine(::testing::Values(the_plan, the_blank),
                                            ::testing::ValuesIn(workbook_cases())),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_" +
                                    std::get<1>(info.param).name;
                         });

// The cell with a style index that the styles part lacks.
void give_missing_style(const std::string& path, const std::string& cell,
                        const std::string& index) {
    std::string element = cell_element(workbook_part(path, first_sheet), cell);
    replace_cell(path, cell, with_attribute(element, "s", index));
}

// A style index past the cell formats, where the run needs the format (a
// number cell, read as a date only by its format): refused naming the cell.
TEST(hostile_style_index, on_a_number_cell_is_refused) {
    for (const char* index : {"99999", "-3", "99999999999999999999"}) {
        watched_folder folder;
        write_campaign(default_campaign(), folder.work());
        give_missing_style(folder.file("plan.xlsx"), "B4", index);
        watched_run_result result = folder.run(campaign_inputs);
        expect_refused(result, "plan.xlsx");
        EXPECT_THAT(result.run.standard_error, ::testing::HasSubstr("B4")) << index;
    }
}

// Where the run never needs the format (a text cell of the plan or of the
// blank), the index is carried along as the file holds it and the run
// completes; the output keeps the cell as the blank had it.
TEST(hostile_style_index, on_a_text_cell_is_carried_along) {
    for (const spoiled_file& spoiled : {the_plan, the_blank}) {
        watched_folder folder;
        write_campaign(default_campaign(), folder.work());
        give_missing_style(folder.file(spoiled.file), spoiled.cell, "99999");
        watched_run_result result = folder.run(campaign_inputs);
        expect_contained(result);
        EXPECT_EQ(result.run.exit_status, 0) << spoiled.name << ": " << result.run.standard_error;
        if (spoiled.name == "blank") {
            std::string output =
                folder.file("Dispozicija ALPHA  - Acme Cola 1.2.2024-29.2.2024.xlsx");
            EXPECT_THAT(cell_element(workbook_part(output, first_sheet), spoiled.cell),
                        ::testing::HasSubstr("s=\"99999\""));
        }
    }
}

// Date serials that no calendar date has, in the start date cell of the
// cover page (a date-formatted number cell): refused naming the cell. A
// serial of a date far in the future is a date, and the month check refuses it.
struct serial_case {
    std::string name;
    std::string serial;
    std::string what;  // in the message (standard error, or the log's refusal)
};

void PrintTo(const serial_case& each, std::ostream* out) {
    *out << each.name;
}

class hostile_date_serial : public ::testing::TestWithParam<serial_case> {};

TEST_P(hostile_date_serial, is_refused) {
    watched_folder folder;
    write_campaign(default_campaign(), folder.work());
    std::string path = folder.file("plan.xlsx");
    std::string element = cell_element(workbook_part(path, first_sheet), "B4");
    replace_cell(path, "B4", with_stored_value(element, GetParam().serial));
    watched_run_result result = folder.run(campaign_inputs);
    expect_contained(result);
    EXPECT_EQ(result.run.exit_status, 1) << result.run.standard_output;
    EXPECT_THAT(result.run.standard_error + result.run.standard_output,
                ::testing::HasSubstr(GetParam().what));
    EXPECT_THAT(files_in(folder.work()),
                ::testing::Not(::testing::Contains(::testing::StartsWith("Dispozicija"))));
}

INSTANTIATE_TEST_SUITE_P(
    serials, hostile_date_serial,
    ::testing::Values(serial_case{"huge", "1e308", "B4"},
                      serial_case{"huge_negative", "-1e308", "B4"},
                      serial_case{"negative", "-5", "B4"},
                      serial_case{"past_64_bits", "9.3e18", "B4"},
                      serial_case{"year_27_million", "9999999999", "must belong to the same month"},
                      serial_case{"not_a_number", "first", "B4"}, serial_case{"nan", "NaN", "B4"},
                      serial_case{"infinity", "INF", "B4"}, serial_case{"empty", "", "B4"},
                      serial_case{"hexadecimal", "0x10", "B4"}),
    [](const auto& info) { return info.param.name; });

// Legacy blanks that are no workbook. Text is refused before conversion; a
// compound file of junk goes to LibreOffice, which reads it as some sheet of
// text, so the run is refused as the blank has no station's sheet. Either way
// the message names the blank and LibreOffice is not left behind.
TEST(hostile_legacy_blank, is_refused_and_leaves_no_converter) {
    TVDISPO_SKIP_WITHOUT_SOFFICE();
    const std::string compound_file_signature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    std::string signature_then_junk = compound_file_signature;
    signature_then_junk.append(4096, '\x5A');
    const std::pair<std::string, std::string> blanks[] = {
        {"signature_then_junk", signature_then_junk},
        {"signature_alone", compound_file_signature},
        {"text", "Station;Show;Time\nTV One;News;20:00\n"}};
    for (const auto& [name, bytes] : blanks) {
        watched_folder folder;
        campaign_fixture campaign = default_campaign();
        campaign.profiles[0].blank = "blank_alpha.xls";
        campaign.profiles[0].write_blank = false;
        write_campaign(campaign, folder.work());
        write_file(folder.file("blank_alpha.xls"), bytes);
        watched_run_result result =
            folder.run({"config.json", "plan.xlsx", "blank_alpha.xls"}, 300);
        expect_contained(result);
        EXPECT_EQ(result.run.exit_status, 1) << name << ": " << result.run.standard_output;
        EXPECT_THAT(result.run.standard_error, ::testing::HasSubstr("blank")) << name;
    }
}

// 8 MiB of letters that deflate no better than text does (a text of one
// letter repeated would be refused as a zip bomb).
std::string enormous_text() {
    std::string text(8 << 20, ' ');
    std::uint32_t state = 12345;
    for (char& c : text) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>('a' + (state >> 16) % 26);
    }
    return text;
}

// The plan with the shared text `text` made 8 MiB long (past what a
// spreadsheet program itself would store in a cell).
void make_text_enormous(const std::string& path, const std::string& text) {
    std::string xml = workbook_part(path, "xl/sharedStrings.xml");
    std::string item = "<t>" + text + "</t>";
    std::size_t at = xml.find(item);
    ASSERT_NE(at, std::string::npos) << text;
    workbook_rebuild(path, {{"xl/sharedStrings.xml",
                             xml.replace(at, item.size(), "<t>" + enormous_text() + "</t>")}});
}

// An enormous text where the run only carries it along (a note on the cover
// page) costs nothing; as the client it would become part of the output
// file's name, which no file system takes, and is refused.
TEST(hostile_cell_text, enormous_note_is_carried_along) {
    watched_folder folder;
    campaign_fixture campaign = default_campaign();
    campaign.edit_cover = [](xlsx_builder& book, lxw_worksheet* ws) {
        book.text(ws, 30, 1, "a note");
    };
    write_campaign(campaign, folder.work());
    make_text_enormous(folder.file("plan.xlsx"), "a note");
    watched_run_result result = folder.run(campaign_inputs);
    expect_contained(result);
    EXPECT_EQ(result.run.exit_status, 0) << result.run.standard_error;
}

TEST(hostile_cell_text, enormous_client_is_refused_briefly) {
    watched_folder folder;
    write_campaign(default_campaign(), folder.work());
    make_text_enormous(folder.file("plan.xlsx"), "Acme");
    watched_run_result result = folder.run(campaign_inputs);
    expect_contained(result);
    EXPECT_EQ(result.run.exit_status, 1);
    EXPECT_FALSE(result.run.standard_error.empty());
    EXPECT_LT(result.run.standard_error.size(), 4096u) << "the message repeats the whole text";
    EXPECT_THAT(files_in(folder.work()),
                ::testing::Not(::testing::Contains(::testing::StartsWith("Dispozicija"))));
}

// Blanks that are no regular file, or no workbook of either format, are
// refused before anything is copied.
TEST(hostile_blank_file, that_cannot_be_copied_is_refused) {
    namespace fs = std::filesystem;
    const std::string device = irregular_file_device();
    std::vector<bad_input> inputs = {
        {"a device as legacy blank",
         [&](campaign_fixture& c) {
             c.profiles[0].blank = device;
             c.profiles[0].write_blank = false;
         },
         nullptr, "The blank disposition \"" + device + "\" is not a regular file"},
        {"a missing blank", [](campaign_fixture& c) { c.profiles[0].write_blank = false; }, nullptr,
         "The blank disposition \"blank_alpha.xlsx\" cannot be read"},
        {"a text file named .xls",
         [](campaign_fixture& c) {
             c.profiles[0].blank = "blank.xls";
             c.profiles[0].write_blank = false;
         },
         [](const watched_folder& f) {
             write_file(f.file("blank.xls"), "Show;Time\nNews;20:00\n");
         },
         "The blank disposition \"blank.xls\" is neither a legacy Excel workbook (.xls) nor an "
         ".xlsx workbook"},
    };
#ifndef _WIN32
    // A symbolic link needs a privilege on Windows, and it has no FIFOs.
    inputs.push_back(
        {"a device as modern blank",
         [](campaign_fixture& c) {
             c.profiles[0].blank = "zero.xlsx";
             c.profiles[0].write_blank = false;
         },
         [](const watched_folder& f) { fs::create_symlink("/dev/zero", f.file("zero.xlsx")); },
         "The blank disposition \"zero.xlsx\" is not a regular file"});
    inputs.push_back({"a FIFO as blank",
                      [](campaign_fixture& c) { c.profiles[0].write_blank = false; },
                      [](const watched_folder& f) {
                          ASSERT_TRUE(irregular_file_make_fifo(f.file("blank_alpha.xlsx")));
                      },
                      "The blank disposition \"blank_alpha.xlsx\" is not a regular file"});
#endif
    for (const bad_input& input : inputs)
        expect_fatal(input);
}

// A NUL in the client's name would end it there ("Cli&#0;ent" as "Cli"), and
// the output's name with it: the plan is refused instead.
TEST(hostile_cell_text, forbidden_character_in_the_client_is_refused) {
    watched_folder folder;
    write_campaign(default_campaign(), folder.work());
    std::string plan = folder.file("plan.xlsx");
    std::string strings = workbook_part(plan, "xl/sharedStrings.xml");
    std::size_t at = strings.find(">Acme<");
    ASSERT_NE(at, std::string::npos);
    workbook_rebuild(plan, {{"xl/sharedStrings.xml", strings.replace(at + 1, 4, "Cli&#0;ent")}});
    watched_run_result result = folder.run(campaign_inputs);
    expect_contained(result);
    EXPECT_EQ(result.run.exit_status, 1);
    EXPECT_THAT(result.run.standard_error,
                ::testing::HasSubstr("plan.xlsx: xl/sharedStrings.xml: malformed XML"));
    EXPECT_THAT(result.run.standard_error, ::testing::HasSubstr("U+0000"));
    EXPECT_THAT(files_in(folder.work()),
                ::testing::Not(::testing::Contains(::testing::StartsWith("Dispozicija"))));
}

}  // namespace
}  // namespace tvdispo::testing
