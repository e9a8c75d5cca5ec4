#include "cells/styles.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cells/package.h"
#include "cells/zip_archive.h"
#include "errors/fatal_error.h"
#include "support/corpus.h"
#include "support/schema_check.h"

namespace tvdispo::detail {
namespace {

const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const std::string main_namespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

struct code_case {
    const char* code;
    bool is_date;
};

TEST(NumberFormatCode, DateFieldsOutsideLiteralsAndBrackets) {
    const std::vector<code_case> cases = {
        {"General", false},
        {"0", false},
        {"0.00", false},
        {"#,##0.00", false},
        {"0.00E+00", false},
        {"##0.0E+0", false},
        {"0%", false},
        {"@", false},
        {"# ?/?", false},
        {"yyyy-mm-dd", true},
        {"dd.mm.yyyy.", true},
        {"d", true},
        {"D", true},
        {"h", true},
        {"s", true},
        {"M", true},
        {"YY", true},
        {"hh:mm", true},
        {"h:mm AM/PM", true},
        {"[h]:mm:ss", true},
        {"[hh]:mm", true},
        {"[mm]:ss", true},
        {"[s]", true},
        {"[H]", true},
        {"mmss.0", true},
        {"AM/PM", false},
        {"am/pm", false},
        {"A/P", false},
        {"a/p 0", false},
        {"[Red]0.00", false},
        {"[Red][<=100]0;[Blue]0", false},
        {"[$-409]0.00", false},
        {"[$-F800]dddd\\, mmmm dd\\, yyyy", true},
        {"[$-409]h:mm:ss AM/PM", true},
        {"[>100]0;0", false},
        {"[DBNum1]0", false},
        {"[$€-2] #,##0.00", false},
        {"[$USD] 0", false},
        {"\"day\" 0", false},
        {"0 \"hours\"", false},
        {"0\" dmy hs\"", false},
        {"\\d\\m\\y 0", false},
        {"0\\h", false},
        {"*d0", false},
        {"_m0_)", false},
        {"#,##0_);[Red](#,##0)", false},
        {"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)", false},
        {"0;0;0;\"text\"@", false},
        {"0;[Red]-0;yyyy", true},
        {"0;0;\"zero\";d", true},
        {"\"unclosed d", false},
        {"[unclosed d", false},
        {"0\\", false},
        {"0*", false},
        {"", false},
        {"\"Kč\" 0", false},
        {"#,##0 \"Kč\";-#,##0 \"Kč\"", false},
        {"0 K\\č", false},
        {"e", false},
        {"B2yyyy", true},
    };
    for (const code_case& c : cases) {
        EXPECT_EQ(number_format_code_is_date(c.code), c.is_date) << c.code;
    }
}

std::string styles_part(const std::string& number_formats, const std::string& fills,
                        const std::string& cell_formats) {
    return declaration + "<styleSheet xmlns=\"" + main_namespace + "\">" + number_formats +
           "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>" +
           fills +
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
           "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
           "borderId=\"0\"/></cellStyleXfs>" +
           cell_formats +
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
           "</cellStyles><dxfs count=\"0\"/></styleSheet>";
}

const std::string fills =
    "<fills count=\"7\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill>"
    "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/><bgColor indexed=\"64\"/>"
    "</patternFill></fill>"
    "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"ff00ff00\"/></patternFill></fill>"
    "<fill><patternFill patternType=\"solid\"><fgColor theme=\"4\" "
    "tint=\"0.5\"/></patternFill></fill>"
    "<fill><patternFill patternType=\"solid\"><fgColor indexed=\"13\"/></patternFill></fill>"
    "<fill><gradientFill degree=\"90\"><stop position=\"0\"><color rgb=\"FF00FF00\"/></stop>"
    "</gradientFill></fill></fills>";

// Real files carry six-digit colours too, which the schema would not accept.
const std::string six_digit_fills = [] {
    std::string xml = fills;
    return xml.replace(xml.find("ff00ff00"), 8, "ffff00");
}();

TEST(StylesParse, FillColoursAndDateFormatsByStyleIndex) {
    const std::string xml = styles_part(
        "<numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
        "<numFmt numFmtId=\"14\" formatCode=\"0.00\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"&quot;d&quot;0\"/></numFmts>",
        six_digit_fills,
        "<cellXfs count=\"99\">"
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"0\" fillId=\"2\" applyFill=\"1\"/>"
        "<xf numFmtId=\"164\" fillId=\"3\"/>"
        "<xf numFmtId=\"14\" fillId=\"4\" applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"22\" fillId=\"5\" applyNumberFormat=\"0\"/>"
        "<xf numFmtId=\"165\" fillId=\"6\"/>"
        "<xf numFmtId=\"47\" fillId=\"1\"/>"
        "<xf fillId=\"99\"/>"
        "<xf numFmtId=\"200\" fillId=\"x\"/>"
        "<xf numFmtId=\"81\"/><xf numFmtId=\"82\"/><xf numFmtId=\"27\"/><xf numFmtId=\"26\"/>"
        "</cellXfs>");
    styles table = styles_parse(xml, "book.xlsx: xl/styles.xml");
    struct expected_format {
        int id;
        bool is_date;
        const char* fill;
    };
    const std::vector<expected_format> expected = {
        {0, false, ""},   {0, false, "FFFFFF00"}, {164, true, "ffff00"}, {14, false, ""},
        {22, true, ""},   {165, false, ""},       {47, true, ""},        {0, false, ""},
        {200, false, ""}, {81, true, ""},         {82, false, ""},       {27, true, ""},
        {26, false, ""},
    };
    ASSERT_EQ(table.cell_formats.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const cell_format& format = styles_format(table, static_cast<std::int64_t>(i), "cell");
        EXPECT_EQ(format.number_format_id, expected[i].id) << i;
        EXPECT_EQ(format.is_date, expected[i].is_date) << i;
        EXPECT_EQ(format.fill_color, expected[i].fill) << i;
    }
    EXPECT_EQ(table.original_xml, xml);
}

TEST(StylesParse, PrefixedAndStrictPartsReadAlike) {
    const std::string prefixed =
        "<x:styleSheet xmlns:x=\"" + main_namespace +
        "\"><x:numFmts><x:numFmt numFmtId=\"170\" formatCode=\"hh:mm\"/></x:numFmts><x:fills>"
        "<x:fill><x:patternFill><x:fgColor rgb=\"FF112233\"/></x:patternFill></x:fill></x:fills>"
        "<x:cellXfs><x:xf numFmtId=\"170\" fillId=\"0\"/></x:cellXfs></x:styleSheet>";
    const std::string strict =
        "<styleSheet xmlns=\"http://purl.oclc.org/ooxml/spreadsheetml/main\"><numFmts>"
        "<numFmt numFmtId=\"170\" formatCode=\"hh:mm\"/></numFmts><fills><fill><patternFill>"
        "<fgColor rgb=\"FF112233\"/></patternFill></fill></fills><cellXfs>"
        "<xf numFmtId=\"170\" fillId=\"0\"/></cellXfs></styleSheet>";
    for (const std::string& xml : {prefixed, strict}) {
        styles table = styles_parse(xml, "part");
        ASSERT_EQ(table.cell_formats.size(), 1u);
        EXPECT_TRUE(table.cell_formats[0].is_date);
        EXPECT_EQ(table.cell_formats[0].fill_color, "FF112233");
    }
}

TEST(StylesFormat, OutOfRangeIndicesNameThePlaceAndTheIndex) {
    styles none = styles_parse("", "part");
    EXPECT_FALSE(styles_format(none, 0, "cell").is_date);
    EXPECT_EQ(styles_format(none, 0, "cell").fill_color, "");
    styles two =
        styles_parse(styles_part("", fills, "<cellXfs><xf/><xf fillId=\"2\"/></cellXfs>"), "part");
    EXPECT_EQ(styles_format(two, 1, "cell").fill_color, "FFFFFF00");
    struct fault {
        const styles* table;
        std::int64_t index;
    };
    for (const fault& each : {fault{&none, 1}, fault{&none, -1}, fault{&two, 2}, fault{&two, -3},
                              fault{&two, 1LL << 40}}) {
        try {
            styles_format(*each.table, each.index, "plan.xlsx, sheet TV A, cell C4");
            ADD_FAILURE() << each.index;
        } catch (const fatal_error& error) {
            std::string message = error.what();
            EXPECT_EQ(message.rfind("plan.xlsx, sheet TV A, cell C4: ", 0), 0u) << message;
            EXPECT_NE(message.find(std::to_string(each.index)), std::string::npos) << message;
        }
    }
}

TEST(StylesParse, RefusesMalformedParts) {
    for (const std::string xml : {"<styleSheet><cellXfs></styleSheet>", "<sst/>"}) {
        EXPECT_THROW(styles_parse(xml, "book.xlsx: xl/styles.xml"), fatal_error) << xml;
    }
}

const std::string cell_formats =
    "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"4\" fontId=\"0\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFill=\"1\">"
    "<alignment horizontal=\"center\"/></xf>"
    "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"3\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\"/></cellXfs>";

TEST(StylesForDate, ClonesOncePerSourceAndNeedKeepingTheRestOfTheFormat) {
    const std::string xml = styles_part("", fills, cell_formats);
    styles table = styles_parse(xml, "part");
    EXPECT_EQ(styles_for_date(table, 2, date_format_need::date_time), 2);
    EXPECT_FALSE(table.changed);
    EXPECT_EQ(styles_serialize(table), xml);

    EXPECT_EQ(styles_for_date(table, 1, date_format_need::date_time), 3);
    EXPECT_EQ(styles_for_date(table, 1, date_format_need::date_only), 4);
    EXPECT_EQ(styles_for_date(table, 1, date_format_need::time_only), 5);
    EXPECT_EQ(styles_for_date(table, 0, date_format_need::date_time), 6);
    EXPECT_EQ(styles_for_date(table, 1, date_format_need::date_time), 3);
    EXPECT_EQ(styles_for_date(table, 0, date_format_need::date_time), 6);
    EXPECT_EQ(styles_for_date(table, 3, date_format_need::date_only), 3);
    EXPECT_TRUE(table.changed);
    for (int index : {3, 4, 5, 6}) {
        EXPECT_TRUE(styles_format(table, index, "cell").is_date) << index;
    }
    EXPECT_EQ(styles_format(table, 3, "cell").fill_color, "FFFFFF00");
    EXPECT_EQ(styles_format(table, 6, "cell").fill_color, "");

    std::string saved = styles_serialize(table);
    const std::string expected = styles_part(
        "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd hh:mm:ss\"/>"
        "</numFmts>",
        fills,
        "<cellXfs count=\"7\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
        "xfId=\"0\"/>"
        "<xf numFmtId=\"4\" fontId=\"0\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFill=\"1\">"
        "<alignment horizontal=\"center\"/></xf>"
        "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"3\" borderId=\"0\" xfId=\"0\" "
        "applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFill=\"1\" "
        "applyNumberFormat=\"1\"><alignment horizontal=\"center\"/></xf>"
        "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFill=\"1\" "
        "applyNumberFormat=\"1\"><alignment horizontal=\"center\"/></xf>"
        "<xf numFmtId=\"21\" fontId=\"0\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFill=\"1\" "
        "applyNumberFormat=\"1\"><alignment horizontal=\"center\"/></xf>"
        "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
        "applyNumberFormat=\"1\"/></cellXfs>");
    EXPECT_EQ(saved, expected);
    testing::expect_schema_valid(saved);

    styles reread = styles_parse(saved, "saved");
    ASSERT_EQ(reread.cell_formats.size(), 7u);
    EXPECT_TRUE(reread.cell_formats[3].is_date);
    EXPECT_EQ(reread.cell_formats[5].fill_color, "FFFFFF00");
}

TEST(StylesForDate, OutOfRangeSourceNamesTheCell) {
    styles table = styles_parse(styles_part("", fills, cell_formats), "part");
    try {
        styles_for_date(table, 3, date_format_need::date_only, "form.xlsx, sheet TV A, cell D9");
        FAIL() << "style 3 does not exist";
    } catch (const fatal_error& error) {
        EXPECT_EQ(
            std::string(error.what()).rfind("form.xlsx, sheet TV A, cell D9: has style index 3", 0),
            0u)
            << error.what();
    }
    EXPECT_FALSE(table.changed);
}

TEST(StylesForDate, UsesTheNextFreeCustomIdOrAnExistingSameCode) {
    styles table = styles_parse(
        styles_part("<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"0.0\"/>"
                    "<numFmt numFmtId=\"165\" formatCode=\"0.00\"/></numFmts>",
                    fills, cell_formats),
        "part");
    EXPECT_EQ(styles_for_date(table, 0, date_format_need::date_time), 3);
    EXPECT_EQ(table.cell_formats[3].number_format_id, 166);
    std::string saved = styles_serialize(table);
    EXPECT_NE(saved.find("<numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"0.0\"/>"
                         "<numFmt numFmtId=\"165\" formatCode=\"0.00\"/><numFmt numFmtId=\"166\" "
                         "formatCode=\"yyyy-mm-dd hh:mm:ss\"/></numFmts>"),
              std::string::npos)
        << saved;

    styles same = styles_parse(styles_part("<numFmts count=\"1\"><numFmt numFmtId=\"170\" "
                                           "formatCode=\"yyyy-mm-dd hh:mm:ss\"/></numFmts>",
                                           fills, cell_formats),
                               "part");
    EXPECT_EQ(styles_for_date(same, 1, date_format_need::date_time), 3);
    EXPECT_EQ(same.cell_formats[3].number_format_id, 170);
    EXPECT_TRUE(same.added_number_formats.empty());
    EXPECT_NE(styles_serialize(same).find("<numFmts count=\"1\">"), std::string::npos);
}

TEST(StylesSerialize, PrefixedPartGetsPrefixedNewElements) {
    const std::string xml =
        "<x:styleSheet xmlns:x=\"" + main_namespace +
        "\"><x:fonts count=\"1\"><x:font/></x:fonts><x:fills count=\"1\"><x:fill/></x:fills>"
        "<x:borders count=\"1\"><x:border/></x:borders><x:cellXfs count=\"1\">"
        "<x:xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></x:cellXfs>"
        "</x:styleSheet>";
    styles table = styles_parse(xml, "part");
    EXPECT_EQ(styles_for_date(table, 0, date_format_need::date_time), 1);
    EXPECT_EQ(styles_serialize(table),
              "<x:styleSheet xmlns:x=\"" + main_namespace +
                  "\"><x:numFmts count=\"1\"><x:numFmt numFmtId=\"164\" "
                  "formatCode=\"yyyy-mm-dd hh:mm:ss\"/></x:numFmts><x:fonts count=\"1\"><x:font/>"
                  "</x:fonts><x:fills count=\"1\"><x:fill/></x:fills><x:borders count=\"1\">"
                  "<x:border/></x:borders><x:cellXfs count=\"2\"><x:xf numFmtId=\"0\" fontId=\"0\" "
                  "fillId=\"0\" borderId=\"0\"/><x:xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" "
                  "borderId=\"0\" applyNumberFormat=\"1\"/></x:cellXfs></x:styleSheet>");
}

TEST(StylesSerialize, PartWithoutCellFormatsGetsTheDefaultFirst) {
    const std::string xml = styles_part("", fills, "<cellXfs count=\"0\"/>");
    styles table = styles_parse(xml, "part");
    EXPECT_EQ(styles_for_date(table, 0, date_format_need::date_only), 1);
    std::string saved = styles_serialize(table);
    EXPECT_NE(saved.find("<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
                         "borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" "
                         "borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"),
              std::string::npos)
        << saved;
    testing::expect_schema_valid(saved);

    std::string without = styles_part("", fills, "");
    styles missing = styles_parse(without, "part");
    EXPECT_EQ(styles_for_date(missing, 0, date_format_need::time_only), 1);
    saved = styles_serialize(missing);
    EXPECT_NE(saved.find("</cellStyleXfs><cellXfs count=\"2\"><xf numFmtId=\"0\""),
              std::string::npos)
        << saved;
    testing::expect_schema_valid(saved);
}

TEST(StylesSerialize, WorkbookWithoutStylesGetsAMinimalValidPart) {
    styles table = styles_parse("", "part");
    EXPECT_EQ(styles_serialize(table), "");
    EXPECT_EQ(styles_for_date(table, 0, date_format_need::date_time), 1);
    EXPECT_EQ(styles_for_date(table, 0, date_format_need::date_only), 2);
    EXPECT_EQ(styles_for_date(table, 0, date_format_need::date_time), 1);
    EXPECT_FALSE(styles_format(table, 0, "cell").is_date);
    EXPECT_TRUE(styles_format(table, 2, "cell").is_date);
    std::string saved = styles_serialize(table);
    testing::expect_schema_valid(saved);
    styles reread = styles_parse(saved, "saved");
    ASSERT_EQ(reread.cell_formats.size(), 3u);
    EXPECT_FALSE(reread.cell_formats[0].is_date);
    EXPECT_EQ(reread.cell_formats[1].number_format_id, 164);
    EXPECT_TRUE(reread.cell_formats[1].is_date);
    EXPECT_EQ(reread.cell_formats[2].number_format_id, 14);
    EXPECT_EQ(reread.number_formats.at(164), "yyyy-mm-dd hh:mm:ss");
}

std::vector<std::vector<std::string>> tsv_lines(const std::string& path) {
    std::vector<std::vector<std::string>> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::stringstream fields_in(line);
        for (std::string field; std::getline(fields_in, field, '\t');)
            fields.push_back(field);
        if (line.ends_with('\t'))
            fields.emplace_back();
        lines.push_back(fields);
    }
    return lines;
}

// The corpus workbooks that have a reading, with the content of their styles
// part (empty when they have none).
struct corpus_styles {
    std::string name;
    std::string xml;
    std::string reading_path;
};

std::vector<corpus_styles> corpus_styles_parts() {
    std::vector<corpus_styles> parts;
    for (const testing::corpus_workbook& workbook : testing::corpus_xlsx_workbooks()) {
        if (!workbook.note.empty())
            continue;
        zip_archive_ptr archive = zip_archive_open(workbook.path);
        package_info info = package_read(*archive);
        std::string xml =
            info.styles_part.empty() ? "" : zip_archive_read(*archive, info.styles_part);
        parts.push_back({workbook.name, xml, workbook.reading_path});
    }
    return parts;
}

// Every cell's style index, fill colour and kind (number or date) in the
// readings agree with the styles part of its workbook.
TEST(StylesCorpus, StyleIndicesFillsAndDateFormatsAgreeWithTheReadings) {
    TVDISPO_SKIP_WITHOUT_CORPUS();
    std::vector<corpus_styles> parts = corpus_styles_parts();
    int numeric_cells = 0;
    for (const corpus_styles& part : parts) {
        styles table = styles_parse(part.xml, part.name);
        for (const std::vector<std::string>& fields : tsv_lines(part.reading_path)) {
            ASSERT_EQ(fields.size(), 6u) << part.name;
            const cell_format& format = styles_format(table, std::stoll(fields[4]), part.name);
            EXPECT_EQ(format.fill_color, fields[5]) << part.name << " " << fields[1];
            // The corpus's date-type cells all stand under date formats too.
            if (fields[2] == "number" || fields[2] == "date") {
                EXPECT_EQ(format.is_date, fields[2] == "date") << part.name << " " << fields[1];
                ++numeric_cells;
            }
        }
    }
    EXPECT_GT(parts.size(), 200u);
    EXPECT_GT(numeric_cells, 10000);
}

// Cloning the first and the last cell format of every corpus workbook keeps
// its cell formats, adds date formats, and leaves a part that validated
// valid.
TEST(StylesCorpus, ClonedPartsReadBackAndStayValid) {
    TVDISPO_SKIP_WITHOUT_CORPUS();
    std::vector<corpus_styles> parts = corpus_styles_parts();
    std::vector<std::string> originals, saved;
    for (const corpus_styles& part : parts) {
        styles table = styles_parse(part.xml, part.name);
        styles before = table;
        int last = std::max<int>(static_cast<int>(table.cell_formats.size()) - 1, 0);
        std::vector<int> clones;
        for (int source : {0, last}) {
            for (date_format_need need : {date_format_need::date_time, date_format_need::date_only,
                                          date_format_need::time_only}) {
                clones.push_back(styles_for_date(table, source, need));
            }
        }
        std::string xml = styles_serialize(table);
        styles reread = styles_parse(xml, part.name + " saved");
        ASSERT_EQ(reread.cell_formats.size(), table.cell_formats.size()) << part.name;
        for (std::size_t i = 0; i < before.cell_formats.size(); ++i) {
            EXPECT_EQ(reread.cell_formats[i].number_format_id,
                      before.cell_formats[i].number_format_id);
            EXPECT_EQ(reread.cell_formats[i].is_date, before.cell_formats[i].is_date);
            EXPECT_EQ(reread.cell_formats[i].fill_color, before.cell_formats[i].fill_color);
        }
        for (int index : clones) {
            EXPECT_TRUE(reread.cell_formats[index].is_date) << part.name << " " << index;
        }
        if (table.cell_formats.size() > 0 && before.cell_formats.size() > 0) {
            EXPECT_EQ(reread.cell_formats[clones[3]].fill_color,
                      before.cell_formats[last].fill_color);
        }
        if (!part.xml.empty())
            originals.push_back(part.xml);
        saved.push_back(xml);
    }
    if (!testing::schema_check_absence().empty())
        GTEST_SKIP() << testing::schema_check_absence();
    std::vector<bool> original_valid = testing::schema_valid_each(originals);
    std::vector<bool> saved_valid = testing::schema_valid_each(saved);
    std::size_t original = 0;
    int checked = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        bool had_part = !parts[i].xml.empty();
        if (had_part && !original_valid[original++])
            continue;
        EXPECT_TRUE(saved_valid[i]) << parts[i].name;
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace tvdispo::detail
