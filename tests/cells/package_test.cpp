#include "cells/package.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "cells/xml_part.h"
#include "errors/fatal_error.h"
#include "support/corpus.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"
#include "support/zip_builder.h"

namespace tvdispo::detail {
namespace {

using ::testing::HasSubstr;
using tvdispo::testing::temp_folder;
using tvdispo::testing::write_file;
using tvdispo::testing::zip_entry;
using tvdispo::testing::zip_write;

constexpr const char* transitional =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* strict = "http://purl.oclc.org/ooxml/officeDocument/relationships/";

std::string relationships_xml(const std::vector<std::vector<std::string>>& links) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const std::vector<std::string>& link : links) {
        xml += "<Relationship Id=\"" + link[0] + "\" Type=\"" + link[1] + "\" Target=\"" + link[2] +
               "\"" + (link.size() > 3 ? " " + link[3] : "") + "/>";
    }
    return xml + "</Relationships>";
}

std::string root_relationships(const std::string& workbook_target,
                               const std::string& types = transitional) {
    return relationships_xml({{"rId1", types + "officeDocument", workbook_target},
                              {"rId2", types + "extended-properties", "docProps/app.xml"}});
}

std::string workbook_xml(const std::string& sheets, const std::string& properties = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
           properties + "<sheets>" + sheets + "</sheets></workbook>";
}

std::string content_types(const std::string& overrides) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
           overrides + "</Types>";
}

std::string override_xml(const std::string& part, const std::string& kind) {
    return "<Override PartName=\"" + part +
           "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml." + kind +
           "+xml\"/>";
}

// A plain transitional package of one worksheet, styles and shared strings.
std::vector<zip_entry> plain_package() {
    return {{"[Content_Types].xml",
             content_types(override_xml("/xl/workbook.xml", "sheet.main") +
                           override_xml("/xl/worksheets/sheet1.xml", "worksheet") +
                           override_xml("/xl/styles.xml", "styles"))},
            {"_rels/.rels", root_relationships("xl/workbook.xml")},
            {"xl/workbook.xml", workbook_xml("<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>")},
            {"xl/_rels/workbook.xml.rels",
             relationships_xml(
                 {{"rId1", std::string(transitional) + "worksheet", "worksheets/sheet1.xml"},
                  {"rId2", std::string(transitional) + "styles", "styles.xml"}})},
            {"xl/worksheets/sheet1.xml", "<worksheet/>"},
            {"xl/styles.xml", "<styleSheet/>"}};
}

// `entries` with each of `changes` replacing the entry of its name, or added.
std::vector<zip_entry> with_entries(std::vector<zip_entry> entries,
                                    const std::vector<zip_entry>& changes) {
    for (const zip_entry& change : changes) {
        auto found = std::find_if(entries.begin(), entries.end(), [&](const zip_entry& entry) {
            return entry.name == change.name;
        });
        if (found != entries.end()) {
            *found = change;
        } else {
            entries.push_back(change);
        }
    }
    return entries;
}

std::vector<zip_entry> without_entry(std::vector<zip_entry> entries, const std::string& name) {
    std::erase_if(entries, [&](const zip_entry& entry) { return entry.name == name; });
    return entries;
}

package_info read_package(const std::string& path) {
    zip_archive_ptr archive = zip_archive_open(path);
    return package_read(*archive);
}

// The sheets as "name=part" with a "(no grid)" mark for chart and dialog sheets.
std::vector<std::string> sheet_lines(const package_info& info) {
    std::vector<std::string> lines;
    for (const package_sheet& sheet : info.sheets) {
        lines.push_back(sheet.name + "=" + sheet.part + (sheet.is_worksheet ? "" : " (no grid)"));
    }
    return lines;
}

struct expected_package {
    std::string workbook_part;
    std::vector<std::string> sheets;
    std::string shared_strings_part;
    std::string styles_part;
    std::string calc_chain_part;
    bool date1904;
};

void expect_package(const package_info& info, const expected_package& expected,
                    const std::string& name) {
    EXPECT_EQ(info.workbook_part, expected.workbook_part) << name;
    EXPECT_EQ(sheet_lines(info), expected.sheets) << name;
    EXPECT_EQ(info.shared_strings_part, expected.shared_strings_part) << name;
    EXPECT_EQ(info.styles_part, expected.styles_part) << name;
    EXPECT_EQ(info.calc_chain_part, expected.calc_chain_part) << name;
    EXPECT_EQ(info.date1904, expected.date1904) << name;
}

TEST(Package, ReadsTheStructureOfALibxlsxwriterWorkbook) {
    temp_folder folder;
    std::string path = folder.file("book.xlsx");
    {
        tvdispo::testing::xlsx_builder book(path);
        lxw_worksheet* summary = book.add_sheet("Summary");
        book.text(summary, 1, 1, "text");
        book.add_sheet("TV A");
        book.add_sheet("TV B");
        lxw_chartsheet* chart_sheet = workbook_add_chartsheet(book.book(), "Chart");
        lxw_chart* chart = workbook_add_chart(book.book(), LXW_CHART_LINE);
        chart_add_series(chart, nullptr, "=Summary!$A$1:$A$2");
        chartsheet_set_chart(chart_sheet, chart);
    }
    expect_package(read_package(path),
                   {"xl/workbook.xml",
                    {"Summary=xl/worksheets/sheet1.xml", "TV A=xl/worksheets/sheet2.xml",
                     "TV B=xl/worksheets/sheet3.xml", "Chart=xl/chartsheets/sheet1.xml (no grid)"},
                    "xl/sharedStrings.xml",
                    "xl/styles.xml",
                    "",
                    false},
                   "libxlsxwriter");
}

TEST(Package, ReadsUnusualButSoundPackages) {
    temp_folder folder;
    const std::string worksheet = std::string(transitional) + "worksheet";
    struct variant {
        const char* name;
        std::vector<zip_entry> entries;
        expected_package expected;
    };
    const variant variants[] = {
        {"names kept exactly, chart sheet, calc chain, date1904 true",
         with_entries(
             plain_package(),
             {{"xl/workbook.xml",
               workbook_xml("<sheet name=\" TV  A \" sheetId=\"1\" r:id=\"rId1\"/>"
                            "<sheet name=\"Chart\" sheetId=\"3\" r:id=\"rId3\"/>"
                            "<sheet name=\"tv a\" sheetId=\"2\" r:id=\"rId4\"/>",
                            "<workbookPr date1904=\"true\"/>")},
              {"xl/_rels/workbook.xml.rels",
               relationships_xml(
                   {{"rId1", worksheet, "worksheets/sheet1.xml"},
                    {"rId2", std::string(transitional) + "styles", "styles.xml"},
                    {"rId3", std::string(transitional) + "chartsheet", "chart.xml"},
                    {"rId4", worksheet, "worksheets/sheet2.xml"},
                    {"rId5", std::string(transitional) + "calcChain", "calcChain.xml"},
                    {"rId6", std::string(transitional) + "sharedStrings", "sharedStrings.xml"}})},
              {"xl/chart.xml", "<chartsheet/>"},
              {"xl/worksheets/sheet2.xml", "<worksheet/>"},
              {"xl/calcChain.xml", "<calcChain/>"},
              {"xl/sharedStrings.xml", "<sst/>"}}),
         {"xl/workbook.xml",
          {" TV  A =xl/worksheets/sheet1.xml", "Chart=xl/chart.xml (no grid)",
           "tv a=xl/worksheets/sheet2.xml"},
          "xl/sharedStrings.xml",
          "xl/styles.xml",
          "xl/calcChain.xml",
          true}},
        {"strict conformance, prefixed elements, date1904 1",
         {{"_rels/.rels", root_relationships("xl/workbook.xml", strict)},
          {"xl/workbook.xml",
           "<x:workbook xmlns:x=\"http://purl.oclc.org/ooxml/spreadsheetml/main\" "
           "xmlns:rel=\"http://purl.oclc.org/ooxml/officeDocument/relationships\">"
           "<x:workbookPr date1904=\"1\"/><x:sheets><x:sheet name=\"Prices\" sheetId=\"1\" "
           "rel:id=\"rId1\"/></x:sheets></x:workbook>"},
          {"xl/_rels/workbook.xml.rels",
           relationships_xml({{"rId1", std::string(strict) + "worksheet", "worksheets/sheet1.xml"},
                              {"rId2", std::string(strict) + "sharedStrings", "strings.xml"}})},
          {"xl/worksheets/sheet1.xml", "<worksheet/>"},
          {"xl/strings.xml", "<sst/>"}},
         {"xl/workbook.xml", {"Prices=xl/worksheets/sheet1.xml"}, "xl/strings.xml", "", "", true}},
        {"no package relationships: xl/workbook.xml, as lenient readers take it",
         without_entry(plain_package(), "_rels/.rels"),
         {"xl/workbook.xml", {"Data=xl/worksheets/sheet1.xml"}, "", "xl/styles.xml", "", false}},
        {"names with backslashes and in other letter cases",
         {{"[content_types].xml", content_types("")},
          {"_rels\\.rels", root_relationships("xl/workbook.xml")},
          {"xl\\workbook.xml", workbook_xml("<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>")},
          {"xl\\_rels\\workbook.xml.rels",
           relationships_xml(
               {{"rId1", worksheet, "worksheets/sheet1.xml"},
                {"rId2", std::string(transitional) + "sharedStrings", "sharedStrings.xml"}})},
          {"xl\\worksheets\\sheet1.xml", "<worksheet/>"},
          {"xl/SharedStrings.xml", "<sst/>"}},
         {"xl\\workbook.xml",
          {"Data=xl\\worksheets\\sheet1.xml"},
          "xl/SharedStrings.xml",
          "",
          "",
          false}},
        {"workbook at the root, absolute and parent targets",
         {{"_rels/.rels", root_relationships("/book/workbook.xml")},
          {"book/workbook.xml", workbook_xml("<sheet name=\"One\" sheetId=\"1\" r:id=\"a\"/>"
                                             "<sheet name=\"Two\" sheetId=\"2\" r:id=\"b\"/>")},
          {"book/_rels/workbook.xml.rels",
           relationships_xml({{"a", worksheet, "/xl/worksheets/data.xml"},
                              {"b", worksheet, "./../sheets/./two.xml"},
                              {"c", std::string(transitional) + "styles", "../stylesheet.xml"}})},
          {"xl/worksheets/data.xml", "<worksheet/>"},
          {"sheets/two.xml", "<worksheet/>"},
          {"stylesheet.xml", "<styleSheet/>"}},
         {"book/workbook.xml",
          {"One=xl/worksheets/data.xml", "Two=sheets/two.xml"},
          "",
          "stylesheet.xml",
          "",
          false}},
        {"no content types, shared strings part missing, external link, date1904 0",
         with_entries(
             without_entry(plain_package(), "[Content_Types].xml"),
             {{"xl/workbook.xml", workbook_xml("<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>",
                                               "<workbookPr date1904=\"0\"/>")},
              {"xl/_rels/workbook.xml.rels",
               relationships_xml(
                   {{"rId1", worksheet, "http://example.com/x.xml", "TargetMode=\"External\""},
                    {"rId1", worksheet, "worksheets/sheet1.xml"},
                    {"rId3", std::string(transitional) + "sharedStrings", "sharedStrings.xml"},
                    {"rId2", std::string(transitional) + "styles", "styles.xml"}})}}),
         {"xl/workbook.xml", {"Data=xl/worksheets/sheet1.xml"}, "", "xl/styles.xml", "", false}},
        {"sheet kind from the content type when the relationship type is unknown",
         with_entries(plain_package(),
                      {{"xl/workbook.xml",
                        workbook_xml("<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>"
                                     "<sheet name=\"Dialog\" sheetId=\"2\" r:id=\"rId3\"/>")},
                       {"xl/_rels/workbook.xml.rels",
                        relationships_xml({{"rId1", "urn:sheet", "worksheets/sheet1.xml"},
                                           {"rId3", "urn:sheet", "dialog.xml"}})},
                       {"[Content_Types].xml",
                        content_types(override_xml("/xl/worksheets/sheet1.xml", "worksheet") +
                                      override_xml("/XL/Dialog.xml", "dialogsheet"))},
                       {"xl/dialog.xml", "<dialogsheet/>"}}),
         {"xl/workbook.xml",
          {"Data=xl/worksheets/sheet1.xml", "Dialog=xl/dialog.xml (no grid)"},
          "",
          "",
          "",
          false}},
    };
    for (const variant& each : variants) {
        std::string path = folder.file("variant.xlsx");
        zip_write(path, each.entries);
        try {
            expect_package(read_package(path), each.expected, each.name);
        } catch (const fatal_error& error) {
            ADD_FAILURE() << each.name << ": " << error.what();
        }
    }
}

TEST(Package, RefusesWhatIsNoWorkbook) {
    temp_folder folder;
    const std::string worksheet = std::string(transitional) + "worksheet";
    const std::string one_sheet = "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>";
    struct fault {
        const char* name;
        std::vector<zip_entry> entries;
        std::vector<std::string> message_parts;
    };
    const fault faults[] = {
        {"no workbook part",
         {{"[Content_Types].xml", content_types("")}, {"_rels/.rels", root_relationships("a.xml")}},
         {"no workbook part"}},
        {"empty archive", {}, {"no workbook part"}},
        {"an OpenDocument file",
         {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", false},
          {"content.xml", "<office:document-content/>"}},
         {"no workbook part"}},
        {"malformed package relationships",
         with_entries(plain_package(), {{"_rels/.rels", "<?xml version=\"1.0\"?>\nCORRUPTED"}}),
         {"_rels/.rels", "malformed XML"}},
        {"malformed workbook part",
         with_entries(plain_package(), {{"xl/workbook.xml", "<workbook><sheets></workbook>"}}),
         {"xl/workbook.xml", "malformed XML"}},
        {"DOCTYPE in the workbook's relationships",
         with_entries(plain_package(),
                      {{"xl/_rels/workbook.xml.rels",
                        "<!DOCTYPE r [<!ENTITY e 'x'>]><Relationships>&e;</Relationships>"}}),
         {"xl/_rels/workbook.xml.rels", "DOCTYPE"}},
        {"workbook part of another kind",
         with_entries(plain_package(), {{"xl/workbook.xml", "<worksheet/>"}}),
         {"xl/workbook.xml", "not a workbook part"}},
        {"sheet part missing",
         without_entry(plain_package(), "xl/worksheets/sheet1.xml"),
         {"\"Data\"", "xl/worksheets/sheet1.xml", "missing"}},
        {"sheet relationship missing",
         with_entries(plain_package(),
                      {{"xl/workbook.xml",
                        workbook_xml("<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId7\"/>")}}),
         {"\"Data\"", "rId7"}},
        {"workbook relationships missing",
         without_entry(plain_package(), "xl/_rels/workbook.xml.rels"),
         {"\"Data\"", "rId1"}},
        {"no sheets",
         with_entries(plain_package(), {{"xl/workbook.xml", workbook_xml("")}}),
         {"no sheets"}},
    };
    for (const fault& each : faults) {
        std::string path = folder.file("fault.xlsx");
        zip_write(path, each.entries);
        std::string message;
        try {
            read_package(path);
            ADD_FAILURE() << "accepted: " << each.name;
        } catch (const fatal_error& error) {
            message = error.what();
        }
        EXPECT_THAT(message, HasSubstr(path)) << each.name;
        for (const std::string& part : each.message_parts) {
            EXPECT_THAT(message, HasSubstr(part)) << each.name;
        }
    }
}

std::string corpus_file(const std::string& name) {
    return (tvdispo::testing::corpus_folder() / "xlsx" / name).string();
}

TEST(Package, ReadsCorpusWorkbooks) {
    TVDISPO_SKIP_WITHOUT_CORPUS();
    struct corpus_case {
        const char* file;
        expected_package expected;
    };
    const corpus_case cases[] = {
        {"cal-any_sheets.xlsx",
         {"xl/workbook.xml",
          {"Visible=xl/worksheets/sheet1.xml", "Hidden=xl/worksheets/sheet2.xml",
           "VeryHidden=xl/worksheets/sheet3.xml", "Chart=xl/chartsheets/sheet1.xml (no grid)"},
          "xl/sharedStrings.xml",
          "xl/styles.xml",
          "",
          false}},
        {"edr-strict-roo_1904_base.xlsx",
         {"xl/workbook.xml", {"Prices=xl/worksheets/sheet1.xml"}, "", "xl/styles.xml", "", true}},
        {"cal-issue_419.xlsx",
         {"xl/workbook.xml",
          {"Sheet1=xl/worksheets/sheet1.xml"},
          "xl/SharedStrings.xml",
          "xl/styles.xml",
          "",
          false}},
        {"poi-49609.xlsx",
         {"xl\\workbook.xml",
          {"FAM=xl\\worksheets\\sheet1.xml", "VIC=xl\\worksheets\\sheet2.xml"},
          "xl\\sharedstrings.xml",
          "xl\\styles.xml",
          "",
          false}},
    };
    for (const corpus_case& each : cases) {
        expect_package(read_package(corpus_file(each.file)), each.expected, each.file);
    }
}

// The corpus readings' sheet names, in order of first appearance (sheets
// without cells and chart sheets have no lines).
std::vector<std::string> reading_sheet_names(const std::string& reading_path) {
    std::ifstream reading(reading_path);
    std::vector<std::string> names;
    std::string line;
    while (std::getline(reading, line)) {
        std::string name = line.substr(0, line.find('\t'));
        if (names.empty() || names.back() != name)
            names.push_back(name);
    }
    return names;
}

// Every name of `wanted` appears in `names`, in the same order.
bool in_order_within(const std::vector<std::string>& wanted,
                     const std::vector<std::string>& names) {
    auto next = names.begin();
    for (const std::string& name : wanted) {
        next = std::find(next, names.end(), name);
        if (next == names.end())
            return false;
        ++next;
    }
    return true;
}

// Every corpus workbook: those with a reading must read, with their sheets
// in the reading's order; the others may fail, but only with a fatal error.
TEST(Package, ReadsEveryCorpusWorkbookOrFailsCleanly) {
    TVDISPO_SKIP_WITHOUT_CORPUS();
    int files = 0;
    for (const tvdispo::testing::corpus_workbook& workbook :
         tvdispo::testing::corpus_xlsx_workbooks()) {
        const std::string& file = workbook.name;
        ++files;
        bool unreadable = !workbook.note.empty();
        try {
            package_info info = read_package(workbook.path);
            std::vector<std::string> names;
            for (const package_sheet& sheet : info.sheets)
                names.push_back(sheet.name);
            if (!unreadable) {
                std::vector<std::string> wanted = reading_sheet_names(workbook.reading_path);
                bool escaped = std::any_of(
                    wanted.begin(), wanted.end(),
                    [](const std::string& name) { return name.find('\\') != std::string::npos; });
                if (!escaped) {
                    EXPECT_TRUE(in_order_within(wanted, names)) << file;
                }
            }
        } catch (const fatal_error& error) {
            EXPECT_TRUE(unreadable) << file << ": " << error.what();
            std::cout << "refused " << file << ": " << error.what() << "\n";
        }
    }
    EXPECT_EQ(files, 265);
}

// The elements under the root of `xml` as "name attribute=value ...".
std::vector<std::string> element_lines(const std::string& xml) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml.c_str()));
    std::vector<std::string> lines;
    for (pugi::xml_node node : document.document_element().children()) {
        std::string line = node.name();
        for (pugi::xml_attribute attribute : node.attributes()) {
            line += std::string(" ") + attribute.name() + "=" + attribute.value();
        }
        lines.push_back(line);
    }
    return lines;
}

// The lines of `after` that `before` lacks, requiring that `after` keeps
// every line of `before` in its order.
std::vector<std::string> added_lines(const std::string& before, const std::string& after) {
    std::vector<std::string> old_lines = element_lines(before);
    std::vector<std::string> new_lines = element_lines(after);
    std::vector<std::string> kept;
    std::vector<std::string> added;
    for (const std::string& line : new_lines) {
        bool old = std::find(old_lines.begin(), old_lines.end(), line) != old_lines.end();
        (old ? kept : added).push_back(line);
    }
    EXPECT_EQ(kept, old_lines);
    return added;
}

TEST(Package, AddsSharedStringsToALibxlsxwriterWorkbook) {
    temp_folder folder;
    std::string path = folder.file("book.xlsx");
    {
        tvdispo::testing::xlsx_builder book(path);
        book.number(book.add_sheet("Numbers"), 1, 1, 7);
    }
    zip_archive_ptr archive = zip_archive_open(path);
    package_info info = package_read(*archive);
    ASSERT_EQ(info.shared_strings_part, "");
    package_changes changes;
    EXPECT_EQ(package_add_shared_strings(*archive, info, changes), "xl/sharedStrings.xml");
    EXPECT_EQ(info.shared_strings_part, "xl/sharedStrings.xml");
    ASSERT_EQ(changes.replaced.size(), 2u);
    EXPECT_TRUE(changes.removed.empty());
    const std::string types = zip_archive_read(*archive, "[Content_Types].xml");
    EXPECT_THAT(added_lines(types, changes.replaced.at("[Content_Types].xml")),
                ::testing::ElementsAre(
                    "Override PartName=/xl/sharedStrings.xml "
                    "ContentType=application/vnd.openxmlformats-officedocument.spreadsheetml."
                    "sharedStrings+xml"));
    const std::string links = zip_archive_read(*archive, "xl/_rels/workbook.xml.rels");
    std::vector<std::string> added =
        added_lines(links, changes.replaced.at("xl/_rels/workbook.xml.rels"));
    ASSERT_EQ(added.size(), 1u);
    EXPECT_THAT(added[0], HasSubstr(" Type=" + std::string(transitional) +
                                    "sharedStrings Target=sharedStrings.xml"));
    std::string id = added[0].substr(added[0].find("Id=") + 3);
    id = id.substr(0, id.find(' '));
    for (const std::string& line : element_lines(links)) {
        EXPECT_THAT(line, ::testing::Not(HasSubstr("Id=" + id + " "))) << "Id reused";
    }
    changes.replaced[info.shared_strings_part] = "<sst/>";
    std::string saved = folder.file("saved.xlsx");
    zip_archive_write(*archive, changes.replaced, changes.removed, saved);
    EXPECT_EQ(read_package(saved).shared_strings_part, "xl/sharedStrings.xml");
}

// A package with a calc chain but neither styles nor shared strings.
std::vector<zip_entry> calc_chain_package(const std::string& types) {
    return {{"[Content_Types].xml", content_types(override_xml("/xl/workbook.xml", "sheet.main") +
                                                  override_xml("/xl/calcChain.xml", "calcChain"))},
            {"_rels/.rels", root_relationships("xl/workbook.xml", types)},
            {"xl/workbook.xml", workbook_xml("<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId3\"/>")},
            {"xl/_rels/workbook.xml.rels",
             relationships_xml({{"rId3", types + "worksheet", "worksheets/sheet1.xml"},
                                {"rId1", types + "calcChain", "calcChain.xml"}})},
            {"xl/worksheets/sheet1.xml", "<worksheet/>"},
            {"xl/calcChain.xml", "<calcChain/>"}};
}

// Styles, then shared strings, then the calc chain: each call sees what the
// previous ones changed, and the saved package reads back as intended.
TEST(Package, RegistrationsBuildOnEachOther) {
    temp_folder folder;
    for (const std::string types : {transitional, strict}) {
        std::string path = folder.file("book.xlsx");
        std::vector<zip_entry> entries = calc_chain_package(types);
        zip_write(path, entries);
        zip_archive_ptr archive = zip_archive_open(path);
        package_info info = package_read(*archive);
        ASSERT_EQ(info.calc_chain_part, "xl/calcChain.xml");
        package_changes changes;
        EXPECT_EQ(package_add_styles(*archive, info, changes), "xl/styles.xml");
        EXPECT_EQ(package_add_shared_strings(*archive, info, changes), "xl/sharedStrings.xml");
        package_remove_calc_chain(*archive, info, changes);
        EXPECT_EQ(info.calc_chain_part, "");
        EXPECT_EQ(changes.removed, std::set<std::string>{"xl/calcChain.xml"});
        EXPECT_THAT(
            element_lines(changes.replaced.at("xl/_rels/workbook.xml.rels")),
            ::testing::ElementsAre(
                "Relationship Id=rId3 Type=" + types + "worksheet Target=worksheets/sheet1.xml",
                "Relationship Id=rId2 Type=" + types + "styles Target=styles.xml",
                "Relationship Id=rId4 Type=" + types + "sharedStrings Target=sharedStrings.xml"))
            << types;
        const std::string prefix = "Override PartName=";
        const std::string kind =
            " ContentType=application/vnd.openxmlformats-officedocument.spreadsheetml.";
        EXPECT_THAT(
            element_lines(changes.replaced.at("[Content_Types].xml")),
            ::testing::ElementsAre(::testing::StartsWith("Default Extension=rels"),
                                   ::testing::StartsWith("Default Extension=xml"),
                                   prefix + "/xl/workbook.xml" + kind + "sheet.main+xml",
                                   prefix + "/xl/styles.xml" + kind + "styles+xml",
                                   prefix + "/xl/sharedStrings.xml" + kind + "sharedStrings+xml"));
        changes.replaced[info.styles_part] = "<styleSheet/>";
        changes.replaced[info.shared_strings_part] = "<sst/>";
        std::string saved = folder.file("saved.xlsx");
        zip_archive_write(*archive, changes.replaced, changes.removed, saved);
        expect_package(read_package(saved),
                       {"xl/workbook.xml",
                        {"Data=xl/worksheets/sheet1.xml"},
                        "xl/sharedStrings.xml",
                        "xl/styles.xml",
                        "",
                        false},
                       types);
        EXPECT_THAT(tvdispo::testing::zip_names(saved),
                    ::testing::Not(::testing::Contains("xl/calcChain.xml")));
    }
}

TEST(Package, RegistrationsInUnusualPackages) {
    temp_folder folder;
    const std::string worksheet = std::string(transitional) + "worksheet";
    const std::string strings_type = std::string(transitional) + "sharedStrings";
    // A shared-strings relationship to a missing part is pointed at the new
    // part, not doubled.
    std::string path = folder.file("dangling.xlsx");
    std::vector<zip_entry> dangling = with_entries(
        plain_package(), {{"xl/_rels/workbook.xml.rels",
                           relationships_xml({{"rId1", worksheet, "worksheets/sheet1.xml"},
                                              {"rId2", strings_type, "strings/missing.xml"}})}});
    zip_write(path, dangling);
    zip_archive_ptr archive = zip_archive_open(path);
    package_info info = package_read(*archive);
    package_changes changes;
    package_add_shared_strings(*archive, info, changes);
    EXPECT_THAT(element_lines(changes.replaced.at("xl/_rels/workbook.xml.rels")),
                ::testing::ElementsAre(
                    "Relationship Id=rId1 Type=" + worksheet + " Target=worksheets/sheet1.xml",
                    "Relationship Id=rId2 Type=" + strings_type + " Target=sharedStrings.xml"));
    // Without [Content_Types].xml only the relationships change; without a
    // calc chain removing it changes nothing.
    path = folder.file("no-types.xlsx");
    zip_write(path, without_entry(plain_package(), "[Content_Types].xml"));
    archive = zip_archive_open(path);
    info = package_read(*archive);
    changes = {};
    package_remove_calc_chain(*archive, info, changes);
    EXPECT_TRUE(changes.replaced.empty());
    EXPECT_TRUE(changes.removed.empty());
    package_add_shared_strings(*archive, info, changes);
    EXPECT_EQ(changes.replaced.size(), 1u);
    EXPECT_EQ(changes.replaced.count("xl/_rels/workbook.xml.rels"), 1u);
}

}  // namespace
}  // namespace tvdispo::detail
