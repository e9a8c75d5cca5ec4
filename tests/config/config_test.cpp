#include "config/config.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cells/unicode_text.h"
#include "errors/fatal_error.h"
#include "support/fatal_message.h"
#include "support/temp_folder.h"

namespace tvdispo {
namespace {

using tvdispo::testing::fatal_message;

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The message of the fatal error that `action` throws; fails the test when it
// A configuration whose general section holds the single key k with the JSON
// value `literal`.
config_section general_with(const std::string& literal) {
    return config_section_named(parse_config(R"({"general": {"k": )" + literal + "}}"), "general");
}

const char* const fixture = R"({
  "general": {"row_max": 400, "file_plan": "plan.xlsx", "empty_path": "",
              "nul_path": "plan\u0000.xlsx", "cover_page_sheet": 5,
              "spot_labels": ["A", 1, 2.5, true, null, [1, "a"], {"x": 1}],
              "not_a_list": "A"},
  "sheet_plan_mappings": {"national": "national_plan", "bad": 5},
  "tv_disp_mappings": {"tv one": "alpha_disp", "tv two": "beta_disp", "tv three": "list_disp"},
  "national_plan": {"col_tv": 1},
  "alpha_disp": {"col_disp_area_start": "B", "style_ids_to_avoid": [7, 9],
                 "bad_ids": [7, "x"], "row_disp_client": 2, "col_disp_client": 3,
                 "row_disp_brand": 3, "col_disp_brand": "C", "col_disp_campaign": 4},
  "list_disp": [1],
  "unnamed section": {"anything": [1, 2, 3]}
})";

struct parse_failure {
    std::string text;
    std::string message;  // the start of the message
};

TEST(ParseConfig, BadTextsGiveLineAndColumnOfTheFault) {
    const std::vector<parse_failure> cases = {
        {"", "config.json: the file is empty; it must hold one JSON object"},
        {" \n\t \r\n", "config.json: the file is empty; it must hold one JSON object"},
        {R"({"a": 1,})",
         "config.json: not valid JSON at line 1, column 8: a comma after the last member of an "
         "object"},
        {"{\n  \"a\": [1, 2 ,\n\t]\n}",
         "config.json: not valid JSON at line 2, column 14: a comma after the last item of a "
         "list"},
        {"[,]", "config.json: not valid JSON at line 1, column 2: "},
        {"{\n  \"general\": {\n    \"row_max\": yes\n  }\n}",
         "config.json: not valid JSON at line 3, column 16: "},
        {"{} x", "config.json: not valid JSON at line 1, column 4: "},
        {"{\"a\": [1,\n 1e400]}",
         "config.json: a is 1e400 (at line 2, column 2), a number too large to be held"},
        {"{\"a\": \"b\nc\"}", "config.json: not valid JSON at line 1, column 9: "},
        {"{\"\xc3\xa9t\xc3\xa9\": ?}", "config.json: not valid JSON at line 1, column 9: "},
        {"{\"a\": \"\xff\"}", "config.json: the file is not saved as UTF-8 (at line 1, column 8: "},
        {"{\"a\": \"\xed\xa0\x80\"}",
         "config.json: the file is not saved as UTF-8 (at line 1, column 8: "},
        {"{\n\"a\": \"Ko\xe8ka\"}",
         "config.json: the file is not saved as UTF-8 (at line 2, column 9: a byte that is no "
         "UTF-8, as "
         "an \"ANSI\" code page writes it); save config.json as UTF-8 (in Notepad: Save as, "
         "Encoding: UTF-8)"},
        {std::string("\xff\xfe{\0}\0", 6),
         "config.json: the file is saved as UTF-16 (\"Unicode\"), not as UTF-8; save config.json "
         "as UTF-8 (in Notepad: Save as, Encoding: UTF-8)"},
        {std::string("{\0\"\0a\0\"\0", 8), "config.json: the file is saved as UTF-16"},
        {std::string("\xfe\xff\0{\0}", 6), "config.json: the file is saved as UTF-16"},
        {"{\"a\": \"\\ud800\"}", "config.json: not valid JSON at line 1, column "},
        {"[1, 2]", "config.json: the top level must be an object ({ ... }), not a list"},
        {"\"general\"",
         "config.json: the top level must be an object ({ ... }), not the text "
         "\"general\""},
        {"null", "config.json: the top level must be an object ({ ... }), not null"},
    };
    for (const parse_failure& failure : cases) {
        std::string message = fatal_message([&] { parse_config(failure.text); });
        EXPECT_THAT(message, StartsWith(failure.message)) << failure.text;
        EXPECT_EQ(message, valid_utf8(message)) << "ill-formed UTF-8 in the message";
    }
}

// The comma is the fault to mend, not the bracket where the parser stopped:
// the place and the words must lead the user to it.
TEST(ParseConfig, TrailingCommaIsNamedAtTheComma) {
    const std::string text =
        "{\n  \"general\": {\n    \"row_max\": 400,\n    \"col_min\": 6,\n  },\n  \"x\": 1\n}";
    EXPECT_EQ(fatal_message([&] { parse_config(text); }),
              "config.json: not valid JSON at line 4, column 17: a comma after the last member of "
              "an object (JSON allows commas only between them); remove it");
    EXPECT_THAT(fatal_message([] { parse_config("{\"a\": [\"\xc3\xa9\",]}"); }),
                StartsWith("config.json: not valid JSON at line 1, column 11: a comma after the "
                           "last item of a list"));
}

// A comma left out between two members or items (the usual slip when a line
// is added by hand) is named at the end of the value it should follow, where
// the parser, stopping at the next name, cannot point.
TEST(ParseConfig, MissingCommaIsNamedAfterTheValueItFollows) {
    const std::vector<parse_failure> cases = {
        {"{\n  \"general\": {\n    \"row_max\": 400\n    \"col_min\": 6\n  }\n}",
         "config.json: not valid JSON at line 3, column 18: a comma is missing after this value, "
         "before the next member of the object; add one"},
        {"{\"a\": {\"b\": 1}\n \"c\": 2}",
         "config.json: not valid JSON at line 1, column 14: a comma is missing after this value, "
         "before the next member of the object; add one"},
        {"{\"a\": [\"x\" \"y\"]}",
         "config.json: not valid JSON at line 1, column 10: a comma is missing after this value, "
         "before the next item of the list; add one"},
        {"{\"a\": [true [1]]}",
         "config.json: not valid JSON at line 1, column 11: a comma is missing after this value, "
         "before the next item of the list; add one"},
    };
    for (const parse_failure& failure : cases)
        EXPECT_EQ(fatal_message([&] { parse_config(failure.text); }), failure.message)
            << failure.text;
    // A name without its colon, or a value where a member's name should follow,
    // is not a missing comma.
    for (const char* text : {"{\"a\" \"b\"}", "{\"a\": 1 2}"})
        EXPECT_THAT(fatal_message([&] { parse_config(text); }), Not(HasSubstr("comma"))) << text;
}

// Comments and single quotes, which JSON does not allow, are told as such at
// the character where they start.
TEST(ParseConfig, CommentsAndSingleQuotesAreToldAsSuch) {
    const std::vector<parse_failure> cases = {
        {"{\n  \"col_min\": 6, // the first day\n  \"col_max\": 37\n}",
         "config.json: not valid JSON at line 2, column 17: JSON allows no comments; remove the "
         "comment"},
        {"{\"a\": 6 /* days */}",
         "config.json: not valid JSON at line 1, column 9: JSON allows no comments; remove the "
         "comment"},
        {"{\"a\": 6,\n # days\n}",
         "config.json: not valid JSON at line 2, column 2: JSON allows no comments; remove the "
         "comment"},
        {"{'general': {}}",
         "config.json: not valid JSON at line 1, column 2: texts and names are written between "
         "double quotes (\"), not single ones"},
        {"{\"a\": 'x'}",
         "config.json: not valid JSON at line 1, column 7: texts and names are written between "
         "double quotes (\"), not single ones"},
    };
    for (const parse_failure& failure : cases)
        EXPECT_EQ(fatal_message([&] { parse_config(failure.text); }), failure.message)
            << failure.text;
    // Inside a text they are the text's own.
    EXPECT_NO_THROW(parse_config("{\"a\": \"it's // # /*\"}"));
}

// The document built from the parser's events holds what the text says, at
// every depth: the JSON text of a nested value reads back as the library's own.
TEST(ParseConfig, DocumentHoldsEveryValueAtItsPlace) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"([])", "[]"},
        {R"({})", "{}"},
        {R"([1, -2, 18446744073709551615, 2.5, "t", true, false, null])",
         R"([1,-2,18446744073709551615,2.5,"t",true,false,null])"},
        {R"([[1, [2, [3]]], {"a": [{"b": {}}]}, [[], {}]])",
         R"([[1,[2,[3]]],{"a":[{"b":{}}]},[[],{}]])"},
        {R"({"z": 1, "a": {"y": [1, {"x": null}], "b": "c"}})",
         R"({"a":{"b":"c","y":[1,{"x":null}]},"z":1})"},
        {R"({"a": 1, "a": [2]})", R"({"a":[2]})"},  // a name given twice: the last value
    };
    for (const auto& [literal, dumped] : cases) {
        value found = config_value(general_with(literal), "k");
        EXPECT_EQ(found.text, dumped) << literal;
    }
    config conf = parse_config(R"({"general": {"k": 1}, "general": {"k": 2, "l": [3, 4]}})");
    config_section general = config_section_named(conf, "general");
    EXPECT_EQ(config_whole(general, "k"), 2);
    EXPECT_EQ(config_whole_list(general, "l"), (std::vector<std::int64_t>{3, 4}));
}

TEST(ParseConfig, ExplainsTheFaultAndKeepsLongTokensShort) {
    EXPECT_THAT(fatal_message([] { parse_config("{\"a\": \"\xff\"}"); }),
                HasSubstr("save config.json as UTF-8"));
    // A number out of range names its key, at any depth.
    EXPECT_THAT(fatal_message([] { parse_config("{\"a\": 1e400}"); }),
                HasSubstr("config.json: a is 1e400 (at line 1, column 7), a number too large"));
    EXPECT_THAT(fatal_message([] { parse_config("{\"g\": {\"b\": -1e999}, \"c\": 1}"); }),
                HasSubstr("config.json: g.b is -1e999"));
    std::string long_text = "{\"a\": \"" + std::string(100000, 'x') + "\n\"}";
    EXPECT_LT(fatal_message([&] { parse_config(long_text); }).size(), 400u);
}

TEST(ParseConfig, DeepNestingIsRefusedAtTheLevelTooMany) {
    std::string deep(100000, '[');
    EXPECT_EQ(fatal_message([&] { parse_config(deep); }),
              "config.json: not valid JSON at line 1, column 257: lists and objects are nested "
              "deeper than 256 levels");
    std::string closed = "{\"a\": " + deep + std::string(100000, ']') + "}";
    EXPECT_THAT(fatal_message([&] { parse_config(closed); }), HasSubstr("deeper than 256"));
}

TEST(ParseConfig, NestingUpTo256LevelsAndBracketsInTextsAreFine) {
    std::string levels = "{\"a\": " + std::string(255, '[') + std::string(255, ']') + "}";
    EXPECT_NO_THROW(parse_config(levels));
    std::string one_more = "{\"a\": " + std::string(256, '[') + std::string(256, ']') + "}";
    EXPECT_THAT(fatal_message([&] { parse_config(one_more); }), HasSubstr("column 262"));
    std::string brackets = std::string(1000, '[') + "\\\"{{";
    config conf = parse_config("{\"s\": {\"k\": \"" + brackets + "\"}}");
    EXPECT_EQ(config_text(config_section_named(conf, "s"), "k"), std::string(1000, '[') + "\"{{");
}

TEST(ReadConfig, MissingFolderFifoAndGoodFile) {
    testing::temp_folder folder;
    std::string path = folder.file("config.json");
    EXPECT_EQ(fatal_message([&] { read_config(path); }),
              path +
                  ": the file is missing (it is read from the folder in which tvdispo is "
                  "started)");

    std::filesystem::create_directory(path);
    EXPECT_EQ(fatal_message([&] { read_config(path); }), path + ": not a regular file");
    std::filesystem::remove(path);

    // A FIFO without a writer would block a plain open for reading forever.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(fatal_message([&] { read_config(path); }), path + ": not a regular file");
    std::filesystem::remove(path);

    // Notepad, saving "config.json" as a text document, names it config.json.txt.
    testing::write_file(path + ".txt", "{}");
    EXPECT_EQ(fatal_message([&] { read_config(path); }),
              path + ": the file is missing, but " + path +
                  ".txt is here: an editor added \".txt\" to its name; rename it to " + path +
                  " (in Explorer, first tick View, File name extensions, to see the whole name)");
    std::filesystem::remove(path + ".txt");

    testing::write_file(path, "");
    EXPECT_EQ(fatal_message([&] { read_config(path); }),
              path + ": the file is empty; it must hold one JSON object");

    testing::write_file(path, "\xef\xbb\xbf{\"general\": {\"row_max\": 12}}");
    config conf = read_config(path);
    EXPECT_EQ(config_whole(config_section_named(conf, "general"), "row_max"), 12);
}

TEST(ConfigSection, MissingOrNotAnObjectSaysWhichMappingNamedIt) {
    config conf = parse_config(fixture);
    EXPECT_EQ(fatal_message([&] { config_section_named(conf, "beta_disp", "tv_disp_mappings"); }),
              "config.json: the section \"beta_disp\" that tv_disp_mappings names is missing");
    EXPECT_EQ(fatal_message([&] { config_section_named(conf, "list_disp", "tv_disp_mappings"); }),
              "config.json: the section \"list_disp\" that tv_disp_mappings names must be an "
              "object, not a list");
    EXPECT_EQ(fatal_message([] { config_section_named(parse_config("{}"), "general"); }),
              "config.json: the section general is missing");
    EXPECT_EQ(
        fatal_message([] { config_section_named(parse_config(R"({"general": 1})"), "general"); }),
        "config.json: the section general must be an object, not the number 1");
    EXPECT_EQ(config_section_named(conf, "alpha_disp", "tv_disp_mappings").name, "alpha_disp");
    // config_has_section answers, without an error, whether the lookup would succeed.
    EXPECT_TRUE(config_has_section(conf, "alpha_disp"));
    EXPECT_FALSE(config_has_section(conf, "beta_disp"));
    EXPECT_FALSE(config_has_section(conf, "list_disp"));
    EXPECT_FALSE(config_has_section(parse_config(R"({"general": 1})"), "general"));
}

TEST(ConfigMappingEntry, LookupIsExactAndEntriesMustBeTexts) {
    config conf = parse_config(fixture);
    EXPECT_EQ(config_mapping_entry(conf, "sheet_plan_mappings", "national"), "national_plan");
    EXPECT_EQ(config_mapping_entry(conf, "sheet_plan_mappings", "National"), std::nullopt);
    EXPECT_EQ(config_mapping_entry(conf, "tv_disp_mappings", "tv four"), std::nullopt);
    EXPECT_EQ(fatal_message([&] { config_mapping_entry(conf, "sheet_plan_mappings", "bad"); }),
              "config.json: sheet_plan_mappings.\"bad\" must be a text, not the number 5");
    EXPECT_EQ(fatal_message(
                  [] { config_mapping_entry(parse_config("{}"), "tv_disp_mappings", "tv one"); }),
              "config.json: tv_disp_mappings is missing");
    EXPECT_THAT(fatal_message([] { config_mapping_entry(parse_config(R"({"m": []})"), "m", "x"); }),
                StartsWith("config.json: m must be an object"));
}

TEST(ConfigKeys, MissingKeysAndWrongKindsNameTheKey) {
    config conf = parse_config(fixture);
    config_section general = config_section_named(conf, "general");
    config_section alpha = config_section_named(conf, "alpha_disp");
    EXPECT_EQ(fatal_message([&] { config_whole(general, "col_min"); }),
              "config.json: general.col_min is missing");
    EXPECT_EQ(fatal_message([&] { config_whole(alpha, "col_disp_area_start"); }),
              "config.json: \"alpha_disp\".col_disp_area_start must be a whole number, not the "
              "text \"B\"");
    EXPECT_EQ(fatal_message([&] { config_text(general, "cover_page_sheet"); }),
              "config.json: general.cover_page_sheet must be a text, not the number 5");
    EXPECT_EQ(config_key_name(general, "row_max"), "general.row_max");
    EXPECT_EQ(config_key_name(alpha, "row_max"), "\"alpha_disp\".row_max");
    EXPECT_EQ(config_whole(general, "row_max"), 400);
    EXPECT_TRUE(config_has(alpha, "col_disp_area_start"));
    EXPECT_FALSE(config_has(alpha, "row_disp_area_start"));
}

struct whole_case {
    std::string literal;
    std::optional<std::int64_t> number;  // nullopt: a fatal error
    std::string message;
};

TEST(ConfigWhole, OnlyJsonIntegersThatFitIn64Bits) {
    const std::vector<whole_case> cases = {
        {"12", 12, ""},
        {"0", 0, ""},
        {"-3", -3, ""},
        {"9223372036854775807", 9223372036854775807, ""},
        {"-9223372036854775808", INT64_MIN, ""},
        {"9223372036854775808", std::nullopt,
         "general.k must be a whole number, not the number 9223372036854775808, which is too "
         "large"},
        {"18446744073709551615", std::nullopt,
         "general.k must be a whole number, not the number 18446744073709551615, which is too "
         "large"},
        {"99999999999999999999", std::nullopt,
         "general.k must be a whole number, not the number 1e+20"},
        {"2.5", std::nullopt, "general.k must be a whole number, not the number 2.5"},
        {"5.0", std::nullopt, "general.k must be a whole number, not the number 5.0"},
        {"\"B\"", std::nullopt, "general.k must be a whole number, not the text \"B\""},
        {"\"12\"", std::nullopt, "general.k must be a whole number, not the text \"12\""},
        {"true", std::nullopt, "general.k must be a whole number, not true"},
        {"null", std::nullopt, "general.k must be a whole number, not null"},
        {"[1]", std::nullopt, "general.k must be a whole number, not a list"},
        {"{}", std::nullopt, "general.k must be a whole number, not an object"},
    };
    for (const whole_case& test : cases) {
        config_section section = general_with(test.literal);
        if (test.number) {
            EXPECT_EQ(config_whole(section, "k"), *test.number) << test.literal;
        } else {
            EXPECT_EQ(fatal_message([&] { config_whole(section, "k"); }),
                      "config.json: " + test.message);
        }
    }
}

struct switch_case {
    std::string literal;  // empty: the key is absent
    bool on;
};

std::string section_text(const std::string& literal) {
    return literal.empty() ? R"({"general": {}})" : R"({"general": {"k": )" + literal + "}}";
}

TEST(ConfigEqualsTrue, TrueAndTheNumberOneOnly) {
    const std::vector<switch_case> cases = {
        {"true", true},  {"1", true},    {"1.0", true},      {"false", false},    {"0", false},
        {"2", false},    {"-1", false},  {"\"yes\"", false}, {"\"true\"", false}, {"\"1\"", false},
        {"null", false}, {"[1]", false}, {"{}", false},      {"", false},
    };
    for (const switch_case& test : cases) {
        config_section section =
            config_section_named(parse_config(section_text(test.literal)), "general");
        EXPECT_EQ(config_equals_true(section, "k"), test.on) << test.literal;
    }
}

TEST(ConfigIsSet, PresentAndNotFalseNullZeroOrEmpty) {
    const std::vector<switch_case> cases = {
        {"true", true},  {"\"no\"", true}, {"\"0\"", true}, {"\"false\"", true},  {"5", true},
        {"-1", true},    {"0.5", true},    {"[0]", true},   {"{\"a\": 0}", true}, {"false", false},
        {"null", false}, {"0", false},     {"0.0", false},  {"-0.0", false},      {"\"\"", false},
        {"[]", false},   {"{}", false},    {"", false},
    };
    for (const switch_case& test : cases) {
        config_section section =
            config_section_named(parse_config(section_text(test.literal)), "general");
        EXPECT_EQ(config_is_set(section, "k"), test.on) << test.literal;
    }
}

TEST(ConfigAboveZero, RequiredWholeNumberGreaterThanZero) {
    EXPECT_TRUE(config_above_zero(general_with("3"), "k"));
    EXPECT_FALSE(config_above_zero(general_with("0"), "k"));
    EXPECT_FALSE(config_above_zero(general_with("-2"), "k"));
    EXPECT_EQ(fatal_message([] { config_above_zero(general_with("3"), "col_position"); }),
              "config.json: general.col_position is missing");
    EXPECT_EQ(fatal_message([] { config_above_zero(general_with("\"3\""), "k"); }),
              "config.json: general.k must be a whole number, not the text \"3\"");
    EXPECT_EQ(fatal_message([] { config_above_zero(general_with("0.5"), "k"); }),
              "config.json: general.k must be a whole number, not the number 0.5");
}

TEST(ConfigPair, BothKeysOrNothing) {
    config_section alpha = config_section_named(parse_config(fixture), "alpha_disp");
    auto client = config_pair(alpha, "row_disp_client", "col_disp_client");
    ASSERT_TRUE(client.has_value());
    EXPECT_EQ(client->first, 2);
    EXPECT_EQ(client->second, 3);
    EXPECT_EQ(config_pair(alpha, "row_disp_campaign", "col_disp_campaign"), std::nullopt);
    EXPECT_EQ(config_pair(alpha, "row_disp_client", "col_disp_end_date"), std::nullopt);
    EXPECT_EQ(config_pair(alpha, "row_disp_end_date", "col_disp_end_date"), std::nullopt);
    EXPECT_EQ(fatal_message([&] { config_pair(alpha, "row_disp_brand", "col_disp_brand"); }),
              "config.json: \"alpha_disp\".col_disp_brand must be a whole number, not the text "
              "\"C\"");
}

TEST(ConfigPath, RefusesEmptyTextsAndNulCharacters) {
    config_section general = config_section_named(parse_config(fixture), "general");
    EXPECT_EQ(config_path(general, "file_plan"), "plan.xlsx");
    EXPECT_EQ(fatal_message([&] { config_path(general, "empty_path"); }),
              "config.json: general.empty_path must name a file");
    EXPECT_EQ(fatal_message([&] { config_path(general, "nul_path"); }),
              "config.json: general.nul_path must name a file, not \"plan\\u0000.xlsx\", which "
              "holds a NUL character");
    EXPECT_EQ(fatal_message([&] { config_path(general, "row_max"); }),
              "config.json: general.row_max must be a text, not the number 400");
    // config_text gives the text whole, NUL included, for the places that are no paths.
    EXPECT_EQ(config_text(general, "nul_path"), std::string("plan\0.xlsx", 10));
}

TEST(ConfigValue, JsonValuesBecomeCellValues) {
    config_section general = config_section_named(parse_config(fixture), "general");
    std::vector<value> labels = config_value_list(general, "spot_labels");
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_EQ(labels[0], make_text("A"));
    EXPECT_EQ(labels[1], make_number(1));
    EXPECT_NE(labels[1], make_text("1"));
    EXPECT_EQ(labels[2], make_number(2.5));
    EXPECT_EQ(labels[3], make_boolean(true));
    EXPECT_EQ(cell_text(labels[3]), "TRUE");
    const std::vector<std::string> unwritable = {"null", R"([1,"a"])", R"({"x":1})"};
    for (std::size_t index = 0; index < unwritable.size(); ++index) {
        const value& label = labels[3 + 1 + index];
        EXPECT_EQ(label.kind, value_kind::other);
        EXPECT_EQ(label.other, other_kind::unwritable);
        EXPECT_EQ(label.text, unwritable[index]);
        EXPECT_NE(label, make_empty());
        EXPECT_NE(label, make_text(unwritable[index]));
    }
    EXPECT_EQ(config_value(general, "row_max"), make_number(400));
    EXPECT_EQ(fatal_message([&] { config_value_list(general, "not_a_list"); }),
              "config.json: general.not_a_list must be a list, not the text \"A\"");
    EXPECT_EQ(fatal_message([&] { config_value(general, "labels"); }),
              "config.json: general.labels is missing");
}

TEST(ConfigWholeList, EntriesMustBeWholeNumbers) {
    config_section alpha = config_section_named(parse_config(fixture), "alpha_disp");
    EXPECT_EQ(config_whole_list(alpha, "style_ids_to_avoid"), (std::vector<std::int64_t>{7, 9}));
    EXPECT_EQ(fatal_message([&] { config_whole_list(alpha, "bad_ids"); }),
              "config.json: \"alpha_disp\".bad_ids, entry 2, must be a whole number, not the "
              "text \"x\"");
    EXPECT_EQ(fatal_message([&] { config_whole_list(alpha, "col_disp_area_start"); }),
              "config.json: \"alpha_disp\".col_disp_area_start must be a list, not the text "
              "\"B\"");
}

TEST(ConfigKeys, ProfileNamesWithOddCharactersReadQuoted) {
    config conf = parse_config(R"({"tab\tdisp": {"k": "x"}})");
    config_section section = config_section_named(conf, "tab\tdisp");
    EXPECT_EQ(fatal_message([&] { config_whole(section, "k"); }),
              "config.json: \"tab\\tdisp\".k must be a whole number, not the text \"x\"");
}

// Lines go with the member the run takes: the last of a name, in the last
// section of a name; escapes in names and brackets in texts do not mislead.
TEST(ConfigKeyLines, LinesOfTheMembersTheRunTakes) {
    config conf = parse_config(
        "{\n"
        "  \"general\": {\"row_max\": 5,\n"
        "    \"note\": \"{ \\\"row_max\\\": [\",\n"
        "    \"row_max\": 6},\n"
        "  \"alpha_disp\": {\"col_a\": 1},\n"
        "  \"alpha_disp\": {\n"
        "    \"col_\\u0062\": 2, \"list\": [{\"x\": 1, \"x\": 2}, {\"x\": 3}]}\n"
        "}\n");
    config_section general = config_section_named(conf, "general");
    config_section alpha = config_section_named(conf, "alpha_disp");
    EXPECT_EQ(config_whole(general, "row_max"), 6);
    EXPECT_EQ(config_key_line(general, "row_max"), 4u);
    EXPECT_EQ(config_key_line(general, "note"), 3u);
    EXPECT_EQ(config_key_line(alpha, "col_b"), 7u);
    EXPECT_EQ(config_key_line(alpha, "col_a"), std::nullopt);  // the first section's alone
    EXPECT_EQ(config_section_line(conf, "alpha_disp"), 6u);

    std::vector<std::pair<std::string, std::vector<std::size_t>>> repeated;
    for (const config_repeated_key& key : config_repeated_keys(conf))
        repeated.push_back({key.name, key.lines});
    EXPECT_EQ(repeated, (std::vector<std::pair<std::string, std::vector<std::size_t>>>{
                            {"general.row_max", {2, 4}},
                            {"\"alpha_disp\"", {5, 6}},
                            {"\"alpha_disp\".list[0].x", {7, 7}}}));
}

}  // namespace
}  // namespace tvdispo
