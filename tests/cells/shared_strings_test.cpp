#include "cells/shared_strings.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cells/package.h"
#include "cells/xml_part.h"
#include "cells/zip_archive.h"
#include "errors/fatal_error.h"
#include "support/corpus.h"
#include "support/schema_check.h"

namespace tvdispo::detail {
namespace {

const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const std::string main_namespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

std::string sst(const std::string& attributes, const std::string& items) {
    return declaration + "<sst xmlns=\"" + main_namespace + "\"" + attributes + ">" + items +
           "</sst>";
}

TEST(SharedStringsParse, PlainCharactersOfEveryItemForm) {
    const std::string xml =
        sst(" count=\"99\" uniqueCount=\"1000000000\"",
            "<si><t>plain</t></si>"
            "<si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r></si>"
            "<si><t>東京</t><rPh sb=\"0\" eb=\"2\"><t>トウキョウ</t></rPh>"
            "<phoneticPr fontId=\"1\"/></si>"
            "<si><r><t>a</t></r><rPh sb=\"0\" eb=\"1\"><t>ei</t></rPh><r><t>b</t></r></si>"
            "<si><t xml:space=\"preserve\">  blanks around  </t></si>"
            "<si><t> </t></si>"
            "<si><t>line&#13;\nbreak</t></si>"
            "<si><t/></si>"
            "<si/>"
            "<si><t><![CDATA[<raw> & ]]>cdata</t></si>"
            "<si><t>&lt;&amp;&gt;&quot;</t></si>"
            "<si><t>a_x000D_b_x005F_x0030_</t></si>");
    shared_strings table = shared_strings_parse(xml, "book.xlsx: xl/sharedStrings.xml");
    const std::vector<std::string> expected = {
        "plain", "rich", "東京",          "ab",    "  blanks around  ", " ", "line\r\nbreak",
        "",      "",     "<raw> & cdata", "<&>\"", "a\rb_x0030_",
    };
    EXPECT_EQ(table.texts, expected);
    EXPECT_EQ(table.is_plain, (std::vector<bool>{true, false, false, false, true, true, true, true,
                                                 false, true, true, true}));
    EXPECT_EQ(table.original_xml, xml);
}

TEST(SharedStringsParse, PrefixedAndStrictNamespacesReadAlike) {
    const std::string prefixed =
        "<x:sst xmlns:x=\"" + main_namespace +
        "\"><x:si><x:t>one</x:t></x:si><x:si><x:r><x:t>t</x:t></x:r><x:r><x:t>wo</x:t></x:r>"
        "</x:si></x:sst>";
    const std::string strict =
        "<sst xmlns=\"http://purl.oclc.org/ooxml/spreadsheetml/main\"><si><t>one</t></si>"
        "<si><r><t>two</t></r></si></sst>";
    for (const std::string& xml : {prefixed, strict}) {
        EXPECT_EQ(shared_strings_parse(xml, "part").texts,
                  (std::vector<std::string>{"one", "two"}));
    }
}

TEST(SharedStringsParse, RefusesMalformedPartsNamingThem) {
    for (const std::string xml :
         {"<sst><si><t>a</si></sst>", "<styleSheet/>",
          "<!DOCTYPE sst [<!ENTITY a 'x'>]><sst><si><t>&a;</t></si></sst>"}) {
        try {
            shared_strings_parse(xml, "book.xlsx: xl/sharedStrings.xml");
            ADD_FAILURE() << xml;
        } catch (const fatal_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("book.xlsx: xl/sharedStrings.xml: ", 0), 0u)
                << error.what();
        }
    }
    EXPECT_TRUE(shared_strings_parse("", "part").texts.empty());
}

TEST(SharedStringsParse, ReadsAPartInUtf16AndKeepsItAsUtf8) {
    std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><sst xmlns=\"" + main_namespace +
                       "\"><si><t>Ž</t></si></sst>";
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?><sst xmlns=\"" +
                              main_namespace + "\"><si><t>")) {
        utf16 += c;
        utf16 += '\0';
    }
    utf16 += "\x7D\x01";  // Ž, U+017D
    for (char c : std::string("</t></si></sst>")) {
        utf16 += c;
        utf16 += '\0';
    }
    shared_strings table = shared_strings_parse(utf16, "part");
    EXPECT_EQ(table.texts, std::vector<std::string>{"Ž"});
    shared_strings_add(table, "new");
    std::string saved = shared_strings_serialize(table);
    EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u) << saved;
    EXPECT_EQ(shared_strings_parse(saved, "saved").texts, (std::vector<std::string>{"Ž", "new"}));
}

struct escape_case {
    const char* stored;
    const char* text;
};

TEST(DecodeEscapes, DecodesValidEscapesAndLeavesTheRest) {
    const std::vector<escape_case> cases = {
        {"line_x000D_\nwith", "line\r\nwith"},
        {"A_x005F_x0030_B", "A_x0030_B"},
        {"ABC_x0031__x0032__x0033_DEF", "ABC123DEF"},
        {"_xC1EF_", "쇯"},
        {"_x00e9_ and _x00E9_", "é and é"},
        {"_xD801__xDC05_", "\xF0\x90\x90\x85"},
        {"_xD801__x0038_",
         "\xED\xA0\x81"
         "8"},
        {"_x0039__xDC05_", "9\xED\xB0\x85"},
        {"_xDF39__xDC05_", "\xED\xBC\xB9\xED\xB0\x85"},
        {"_", "_"},
        {"_x", "_x"},
        {"_x0000", "_x0000"},
        {"_x000G_", "_x000G_"},
        {"_X0041_", "_X0041_"},
        {"_x005F_x005F_", "_x005F_"},
        {"_x005F_x0000__x005F_x0000_", "_x0000__x0000_"},
        {"__x005F_x0000__", "__x0000__"},
        {"_x0041__", "A_"},
        {"__x0041_", "_A"},
    };
    for (const escape_case& c : cases) {
        EXPECT_EQ(decode_escapes(c.stored), std::string(c.text)) << c.stored;
    }
    EXPECT_EQ(decode_escapes("a_x0000_b"), std::string("a\0b", 3));
}

// What an XML parser gives back from a <t> whose content is `escaped`.
std::string read_back(const std::string& escaped) {
    pugi::xml_document document;
    xml_part_parse(document, "<si><t>" + escaped + "</t></si>", "round trip");
    return shared_strings_item_text(document.document_element());
}

struct encode_case {
    const char* text;
    const char* stored;
};

TEST(EncodeEscapes, EscapesWhatXmlCannotCarry) {
    const std::vector<encode_case> cases = {
        {"plain", "plain"},
        {"a & b < c > d", "a &amp; b &lt; c &gt; d"},
        {"cr\r\nlf\ttab", "cr&#13;\nlf\ttab"},
        {"bell\x07", "bell_x0007_"},
        {"_x0000_", "_x005F_x0000_"},
        {"_x0000_x0000_", "_x005F_x0000_x005F_x0000_"},
        {"_x005F_", "_x005F_x005F_"},
        {"_x5DD5\x01", "_x005F_x5DD5_x0001_"},
        {"_x5DD5\r", "_x5DD5&#13;"},
        {"_x5DD5\n", "_x5DD5\n"},
        {"_X0041_ _x41_", "_X0041_ _x41_"},
        {"\xED\xA0\x81"
         "8",
         "_xD801_8"},
        {"\xEF\xBF\xBE", "_xFFFE_"},
        {"bad \xFF byte \xC3", "bad \xEF\xBF\xBD byte \xEF\xBF\xBD"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"Žđ€𐐅", "Žđ€𐐅"},
    };
    for (const encode_case& c : cases) {
        EXPECT_EQ(encode_escapes(c.text), c.stored) << c.text;
    }
    EXPECT_EQ(encode_escapes(std::string("a\0b", 3)), "a_x0000_b");
}

TEST(EncodeEscapes, EveryTextOfTrickyPiecesSurvivesWritingAndReading) {
    const std::vector<std::string> pieces = {"_",
                                             "x",
                                             "0",
                                             "0",
                                             "5",
                                             "F",
                                             "f",
                                             "D",
                                             "8",
                                             "_x",
                                             "\r",
                                             "\n",
                                             " ",
                                             "&",
                                             "<",
                                             "\x01",
                                             "é",
                                             "\xED\xA0\x81",
                                             "\xED\xB0\x85",
                                             "\xF0\x90\x90\x85"};
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    const std::string high = "\xED\xA0\x81", low = "\xED\xB0\x85";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int i = 0; i < 12; ++i) {
            const std::string& piece = pieces[pick(random)];
            // A high surrogate right before a low one is no valid text: the pair is one character.
            if (!(piece == low && text.ends_with(high)))
                text += piece;
        }
        std::string stored = encode_escapes(text);
        ASSERT_EQ(read_back(stored), text) << stored;
    }
}

TEST(SharedStringsText, GivesTheTextOrNamesTheFault) {
    shared_strings table = shared_strings_parse(sst("", "<si><t>a</t></si>"), "part");
    EXPECT_EQ(shared_strings_text(table, 0, "cell"), "a");
    for (std::int64_t index : {-1LL, 1LL, 1LL << 40}) {
        try {
            shared_strings_text(table, index, "book.xlsx, sheet TV A, cell B3");
            ADD_FAILURE() << index;
        } catch (const fatal_error& error) {
            std::string message = error.what();
            EXPECT_NE(message.find("book.xlsx, sheet TV A, cell B3"), std::string::npos);
            EXPECT_NE(message.find(std::to_string(index)), std::string::npos);
        }
    }
}

TEST(SharedStringsAdd, ReusesPlainItemsAndAppendsTheRest) {
    shared_strings table = shared_strings_parse(
        sst("",
            "<si><t>A</t></si><si><r><t>B</t></r></si><si><t>A</t></si><si><t>B</t>"
            "<rPh sb=\"0\" eb=\"1\"><t>b</t></rPh></si>"),
        "part");
    EXPECT_TRUE(table.index_of.empty());
    EXPECT_EQ(shared_strings_add(table, "A"), 0);
    EXPECT_FALSE(table.changed);
    EXPECT_EQ(shared_strings_add(table, "B"), 4);
    EXPECT_EQ(shared_strings_add(table, "C"), 5);
    EXPECT_EQ(shared_strings_add(table, "B"), 4);
    EXPECT_EQ(shared_strings_add(table, ""), 6);
    EXPECT_EQ(shared_strings_add(table, "a"), 7);
    EXPECT_TRUE(table.changed);
    EXPECT_EQ(table.added, (std::vector<std::string>{"B", "C", "", "a"}));
    EXPECT_EQ(shared_strings_text(table, 5, "cell"), "C");
}

TEST(SharedStringsSerialize, UnchangedTableGivesTheSameBytes) {
    const std::string xml = sst(" count=\"3\" uniqueCount=\"2\"",
                                "<si><t>a</t></si>\n  <!-- kept --><si><r><t>b</t></r></si>");
    shared_strings table = shared_strings_parse(xml, "part");
    shared_strings_add(table, "a");
    EXPECT_EQ(shared_strings_serialize(table), xml);
}

TEST(SharedStringsSerialize, AppendsItemsAndCorrectsCountsOnly) {
    const std::string items =
        "<si><t>a</t></si>\n  <!-- a </sst> in a comment --><si><r><rPr><b/>"
        "</rPr><t>b</t></r><phoneticPr fontId=\"0\"/></si>";
    const std::string xml =
        sst(" count='3' uniqueCount=\"7\" "
            "xmlns:x14=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\"",
            items);
    shared_strings table = shared_strings_parse(xml, "part");
    shared_strings_add(table, "new");
    shared_strings_add(table, " padded ");
    shared_strings_add(table, "_x0041_ & \r");
    table.reference_delta = 4;
    std::string saved = shared_strings_serialize(table);
    EXPECT_EQ(saved,
              sst(" count='7' uniqueCount=\"5\" "
                  "xmlns:x14=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\"",
                  items + "<si><t>new</t></si><si><t xml:space=\"preserve\"> padded </t></si>"
                          "<si><t xml:space=\"preserve\">_x005F_x0041_ &amp; &#13;</t></si>"));
    EXPECT_EQ(shared_strings_parse(saved, "saved").texts,
              (std::vector<std::string>{"a", "b", "new", " padded ", "_x0041_ & \r"}));
    testing::expect_schema_valid(saved);
}

TEST(SharedStringsSerialize, CountsFollowTheReferencesAndStayAbsentWhenAbsent) {
    struct count_case {
        std::string attributes;
        std::int64_t delta;
        std::string expected_attributes;
    };
    const std::vector<count_case> cases = {
        {" count=\"10\" uniqueCount=\"1\"", -3, " count=\"7\" uniqueCount=\"2\""},
        {" count=\"1\" uniqueCount=\"1\"", -5, " count=\"0\" uniqueCount=\"2\""},
        {" uniqueCount=\"1\"", 2, " uniqueCount=\"2\""},
        {"", 2, ""},
        {" count=\"lots\" uniqueCount=\"1\"", 2, " count=\"lots\" uniqueCount=\"2\""},
    };
    for (const count_case& c : cases) {
        shared_strings table = shared_strings_parse(sst(c.attributes, "<si><t>a</t></si>"), "part");
        shared_strings_add(table, "b");
        table.reference_delta = c.delta;
        EXPECT_EQ(shared_strings_serialize(table),
                  sst(c.expected_attributes, "<si><t>a</t></si><si><t>b</t></si>"))
            << c.attributes;
    }
}

TEST(SharedStringsSerialize, OnlyReferencesMovedChangesTheCountAlone) {
    shared_strings table =
        shared_strings_parse(sst(" count=\"2\" uniqueCount=\"1\"", "<si><t>a</t></si>"), "part");
    EXPECT_EQ(shared_strings_add(table, "a"), 0);
    table.reference_delta = 1;
    EXPECT_EQ(shared_strings_serialize(table),
              sst(" count=\"3\" uniqueCount=\"1\"", "<si><t>a</t></si>"));
}

TEST(SharedStringsSerialize, KeepsThePrefixOfTheRootAndOpensAnEmptyRoot) {
    const std::string prefixed = "<x:sst xmlns:x=\"" + main_namespace +
                                 "\" uniqueCount=\"1\"><x:si><x:t>a</x:t></x:si></x:sst>";
    shared_strings table = shared_strings_parse(prefixed, "part");
    shared_strings_add(table, "b");
    EXPECT_EQ(
        shared_strings_serialize(table),
        "<x:sst xmlns:x=\"" + main_namespace +
            "\" uniqueCount=\"2\"><x:si><x:t>a</x:t></x:si><x:si><x:t>b</x:t></x:si></x:sst>");

    const std::string empty =
        "<sst xmlns=\"" + main_namespace + "\" count=\"0\" uniqueCount=\"0\"/>";
    table = shared_strings_parse(empty, "part");
    shared_strings_add(table, "b");
    table.reference_delta = 1;
    std::string saved = shared_strings_serialize(table);
    EXPECT_EQ(saved, "<sst xmlns=\"" + main_namespace +
                         "\" count=\"1\" uniqueCount=\"1\"><si><t>b</t></si></sst>");
    testing::expect_schema_valid(saved);
}

TEST(SharedStringsSerialize, MakesACompletePartForAWorkbookThatHadNone) {
    shared_strings table = shared_strings_parse("", "part");
    EXPECT_EQ(shared_strings_serialize(table), "");
    EXPECT_EQ(shared_strings_add(table, "A"), 0);
    EXPECT_EQ(shared_strings_add(table, "  B"), 1);
    EXPECT_EQ(shared_strings_add(table, "A"), 0);
    table.reference_delta = 3;
    std::string saved = shared_strings_serialize(table);
    EXPECT_EQ(saved, sst(" count=\"3\" uniqueCount=\"2\"",
                         "<si><t>A</t></si><si><t xml:space=\"preserve\">  B</t></si>"));
    EXPECT_EQ(shared_strings_parse(saved, "saved").texts, (std::vector<std::string>{"A", "  B"}));
    testing::expect_schema_valid(saved);
}

// Appending to the shared-string table of every corpus workbook keeps every
// text it had, and a part that validated stays valid.
TEST(SharedStringsCorpus, AppendedPartsReadBackAndStayValid) {
    TVDISPO_SKIP_WITHOUT_CORPUS();
    std::vector<testing::corpus_workbook> workbooks = testing::corpus_xlsx_workbooks();
    const std::vector<std::string> added = {"tvdispo", " padded ", "_x0041_", "a\rb", "<&>"};
    std::vector<std::string> names, originals, saved;
    for (const testing::corpus_workbook& workbook : workbooks) {
        if (!workbook.note.empty())
            continue;
        const std::string& name = workbook.name;
        zip_archive_ptr archive = zip_archive_open(workbook.path);
        package_info info = package_read(*archive);
        std::string xml = info.shared_strings_part.empty()
                              ? ""
                              : zip_archive_read(*archive, info.shared_strings_part);
        shared_strings table = shared_strings_parse(xml, name);
        std::vector<std::string> expected = table.texts;
        for (const std::string& text : added) {
            if (shared_strings_add(table, text) == static_cast<int>(expected.size())) {
                expected.push_back(text);
            }
        }
        table.reference_delta = static_cast<std::int64_t>(added.size());
        std::string written = shared_strings_serialize(table);
        ASSERT_EQ(shared_strings_parse(written, name + " saved").texts, expected) << name;
        names.push_back(name);
        originals.push_back(xml);
        saved.push_back(written);
    }
    ASSERT_GT(names.size(), 200u);
    if (!testing::schema_check_absence().empty())
        GTEST_SKIP() << testing::schema_check_absence();
    std::vector<bool> original_valid = testing::schema_valid_each(originals);
    std::vector<bool> saved_valid = testing::schema_valid_each(saved);
    int checked = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!originals[i].empty() && !original_valid[i])
            continue;
        EXPECT_TRUE(saved_valid[i]) << names[i];
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace tvdispo::detail
