#pragma once
// Access to config.json. The parsed document is kept unchanged and each part
// of the run looks its keys up at the point of use; nothing is tested in
// advance and nothing has a default. Each lookup applies one of the switch
// rules: required, presence, equals true, set, above 0, pair. Every fault is a
// fatal_error that says where the key is and what is wrong, for instance
//   config.json: general.row_max is missing
//   config.json: "alpha_disp".col_disp_area_start must be a whole number, not the text "B"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cells/value.h"

namespace tvdispo {

struct config_document;  // the parsed JSON, private to config.cpp

struct config {
    std::shared_ptr<const config_document> document;
};

// A top-level section (general, a plan or a disposition profile).
struct config_section {
    std::shared_ptr<const config_document> document;
    std::string name;
};

// Reads and parses `path` (config.json). Fatal error when it is missing,
// unreadable, not a regular file, empty, not JSON (with the line and column of
// the fault: bad syntax, ill-formed UTF-8, a number too large for a double,
// nesting deeper than 256 levels) or not an object at the top level.
config read_config(const std::string& path);

// Parses `text` as the content of config.json (same errors as read_config).
config parse_config(std::string_view text);

// The section `name`: a top-level member that must be an object. Fatal error
// when missing or of another kind; `named_by` (the mapping that gave the name,
// when one did) goes into that message.
config_section config_section_named(const config& conf, const std::string& name,
                                    std::string_view named_by = {});

// The entry under `key` of the top-level mapping `mapping` (an object of
// texts, such as sheet_plan_mappings). The mapping is required; a missing
// entry gives nullopt; an entry that is not text is a fatal error.
std::optional<std::string> config_mapping_entry(const config& conf, const std::string& mapping,
                                                const std::string& key);

// presence: the key is present, whatever its value.
bool config_has(const config_section& section, std::string_view key);

// required whole number (a JSON integer that fits in 64 bits).
std::int64_t config_whole(const config_section& section, std::string_view key);

// required whole number of at least 1 (a count, such as days_per_sheet).
std::int64_t config_count(const config_section& section, std::string_view key);

// required text.
std::string config_text(const config_section& section, std::string_view key);

// required path: a text that is not empty and holds no NUL character (which
// would cut the path short where the system reads it).
std::string config_path(const config_section& section, std::string_view key);

// required value of any kind, as a cell value (text, number, truth value, or
// kind other/unwritable for a list, an object or null).
value config_value(const config_section& section, std::string_view key);

// required list, each entry as config_value gives it.
std::vector<value> config_value_list(const config_section& section, std::string_view key);

// required list of whole numbers; an entry of another kind is a fatal error
// that names its place in the list.
std::vector<std::int64_t> config_whole_list(const config_section& section, std::string_view key);

// equals true: the value is true or the number 1 (1.0 too); absent or anything
// else, the text "yes" included: false.
bool config_equals_true(const config_section& section, std::string_view key);

// set: present and not false, null, 0, "", [] or {}.
bool config_is_set(const config_section& section, std::string_view key);

// above 0: required whole number; true when it is greater than 0.
bool config_above_zero(const config_section& section, std::string_view key);

// pair: both keys present gives (row, column), each a whole number; else nullopt.
std::optional<std::pair<std::int64_t, std::int64_t>> config_pair(const config_section& section,
                                                                 std::string_view row_key,
                                                                 std::string_view column_key);

// Whether the top-level member `name` is there and is an object (a section):
// config_section_named would then give it without an error.
bool config_has_section(const config& conf, const std::string& name);

// The names of the top-level members that are objects (the sections).
std::vector<std::string> config_section_names(const config& conf);

// The keys of a section, in the order of their names.
std::vector<std::string> config_keys(const config_section& section);

// How the value under a present key reads in messages: the text "B", the
// number 3, a list, true, null.
std::string config_value_description(const config_section& section, std::string_view key);

// How a key reads in messages: general.row_max, "alpha_disp".col_disp_area_start.
std::string config_key_name(const config_section& section, std::string_view key);

// The line of config.json (from 1) where the section's member `key` stands:
// the last of that name in the section's object, whose value the run takes;
// nullopt when the section has no such member.
std::optional<std::size_t> config_key_line(const config_section& section, std::string_view key);

// Where a key stands, as an item sends the planner there: "config.json:
// general.row_max (line 14)", without the line when the key is absent.
std::string config_key_place(const config_section& section, std::string_view key);

// The line of the top-level member `name` (the last of that name); nullopt
// when there is none.
std::optional<std::size_t> config_section_line(const config& conf, const std::string& name);

// A name given more than once in one object of config.json. The parser
// keeps the last one's value, as every reading of the file does.
struct config_repeated_key {
    std::string name;  // as messages name a key: general.row_max, "alpha_disp".row_disp_brand,
                       // "tv_disp_mappings"."tv aurora"
    std::vector<std::size_t> lines;  // each place, in the text's order
};

// Every name given twice or more in one object, anywhere in the file, in the
// order of their first place.
std::vector<config_repeated_key> config_repeated_keys(const config& conf);

}  // namespace tvdispo
