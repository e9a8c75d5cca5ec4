#include "config/config.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cells/unicode_text.h"
#include "config/member_lines.h"
#include "errors/fatal_error.h"
#include "platform/file_error_text.h"
#include "platform/file_reading.h"
#include "platform/utf8_path.h"

namespace tvdispo {

using json = nlohmann::json;

namespace {

// Empties `value` from its leaves up, so that no list or object is destroyed
// while it still holds another value: the JSON library's destructor of a
// non-empty one allocates (a stack of its elements), and an allocation that
// fails there ends the process instead of telling that memory ran out. The
// recursion is as deep as the nesting, which parsing bounds.
void json_dismantle(json& value) noexcept {
    if (value.is_array()) {
        auto& items = value.get_ref<json::array_t&>();
        while (!items.empty()) {
            json_dismantle(items.back());
            items.pop_back();
        }
    } else if (value.is_object()) {
        auto& members = value.get_ref<json::object_t&>();
        while (!members.empty()) {
            auto last = std::prev(members.end());
            json_dismantle(last->second);
            members.erase(last);
        }
    }
}

}  // namespace

struct config_document {
    json root;
    std::string file_name;                   // as messages name it: config.json
    std::vector<json_member_place> members;  // where each member name stands in the text

    config_document() = default;
    config_document(const config_document&) = delete;
    config_document& operator=(const config_document&) = delete;
    // Ends as it can also under a memory shortage (json_dismantle).
    ~config_document() { json_dismantle(root); }
};

namespace {

// Deeper nesting has no use in a configuration, and the parts of the JSON
// library that recurse (writing a value as text) would run out of stack.
constexpr int deepest_nesting = 256;

// Tokens quoted in the parser's messages are cut to this many bytes.
constexpr std::size_t longest_quoted_token = 40;

// Refuses the configuration: a message that begins with the file's name.
[[noreturn]] void fail(const std::string& file_name, const std::string& what) {
    throw fatal_error(file_name + ": " + what);
}

// Texts in messages are written as JSON writes them (quotes, escapes). The
// parser has checked every text for well-formed UTF-8, but a bad byte must
// never turn an error message into a crash, so it is replaced.
std::string json_quoted(std::string_view text) {
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// What a value found in the file is, as a message names it.
std::string description(const json& found) {
    switch (found.type()) {
        case json::value_t::string:
            return "the text " + json_quoted(found.get_ref<const std::string&>());
        case json::value_t::boolean:
            return found.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "the number " + found.dump();
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        case json::value_t::null:
            return "null";
        default:
            return "a value of another kind";
    }
}

// --- Reading and parsing ---------------------------------------------------

// A UTF-8 byte that continues a sequence (10xxxxxx), never the start of a character.
bool is_continuation_byte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Line and column (both from 1, columns in characters) of a byte offset; an
// offset inside a character stands for the character.
std::string line_and_column(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    for (int step = 0;
         step < 3 && offset > 0 && offset < text.size() && is_continuation_byte(text[offset]);
         ++step)
        --offset;
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t index = 0; index < offset; ++index) {
        if (text[index] == '\n') {
            ++line;
            column = 1;
        } else if (!is_continuation_byte(text[index])) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the bracket that opens one level too many, or npos. Brackets
// inside texts do not count.
std::size_t too_deep_offset(std::string_view text) {
    int depth = 0;
    bool in_text = false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        char character = text[index];
        if (in_text) {
            if (character == '\\')
                ++index;
            else if (character == '"')
                in_text = false;
        } else if (character == '"') {
            in_text = true;
        } else if (character == '[' || character == '{') {
            if (++depth > deepest_nesting)
                return index;
        } else if (character == ']' || character == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Builds the document from the parser's events, through the library's public
// SAX interface, and keeps the position of a fault instead of throwing: the
// library's exceptions for numbers out of range carry no position at all.
struct json_tree_builder final : nlohmann::json_sax<json> {
    explicit json_tree_builder(json& root) : root(root) {}

    bool null() override { return add(nullptr); }
    bool boolean(bool found) override { return add(found); }
    bool number_integer(number_integer_t found) override { return add(found); }
    bool number_unsigned(number_unsigned_t found) override { return add(found); }
    bool number_float(number_float_t found, const string_t&) override { return add(found); }
    bool string(string_t& found) override { return add(std::move(found)); }
    bool binary(binary_t& found) override { return add(std::move(found)); }
    bool start_object(std::size_t) override { return open(json::object()); }
    bool key(string_t& name) override {
        // A name given twice keeps its last value, as the library's own parser does.
        member = &(*open_values.back())[name];
        names.resize(open_values.size());
        names.back() = name;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string& last_token,
                     const json::exception& error) override {
        fault_position = position;
        fault_token = last_token;
        fault_what = error.what();
        return false;
    }

    json& root;
    // The lists and objects still open, innermost last. Only the innermost
    // grows, so the pointers to those around it stay valid.
    std::vector<json*> open_values;
    json* member = nullptr;  // the member whose name came last, awaiting its value
    // By open list or object: the name of its member that came last ("" in
    // a list), so that a fault in a value can name its key.
    std::vector<std::string> names;
    std::size_t fault_position = 0;
    std::string fault_token;
    std::string fault_what;

  private:
    // Puts a value where the text has it: the whole document, the next item
    // of the innermost list, or the member whose name came last.
    json& place(json&& found) {
        if (open_values.empty()) {
            root = std::move(found);
            return root;
        }
        json& innermost = *open_values.back();
        if (innermost.is_array()) {
            innermost.push_back(std::move(found));
            return innermost.back();
        }
        *member = std::move(found);
        return *member;
    }
    bool add(json&& found) {
        place(std::move(found));
        return true;
    }
    bool open(json&& empty) {
        open_values.push_back(&place(std::move(empty)));
        return true;
    }
    bool close() {
        open_values.pop_back();
        names.resize(std::min(names.size(), open_values.size()));
        return true;
    }
};

// The token the parser quotes, cut to its last bytes when it is long (it can
// be a whole text of the file).
std::string shortened(const std::string& token) {
    if (token.size() <= longest_quoted_token)
        return token;
    return "..." + token.substr(token.size() - longest_quoted_token);
}

// The parser's own explanation, without its id and its (wrong for a line end
// inside a text) position, and with the quoted token kept short.
std::string fault_reason(const json_tree_builder& parser) {
    std::string reason = parser.fault_what;
    std::size_t id_end = reason.find("] ");
    if (id_end != std::string::npos)
        reason.erase(0, id_end + 2);
    if (reason.rfind("parse error", 0) == 0) {
        std::size_t position_end = reason.find(": ");
        if (position_end != std::string::npos)
            reason.erase(0, position_end + 2);
    }
    std::string token = "'" + parser.fault_token + "'";
    std::size_t at = reason.find(token);
    if (at != std::string::npos)
        reason.replace(at, token.size(), "'" + shortened(parser.fault_token) + "'");
    return valid_utf8(reason);
}

// The parser reports a syntax fault at the byte it stopped on (counted from
// 1), a number out of range just after the number.
std::size_t fault_offset(const json_tree_builder& parser) {
    std::size_t position = parser.fault_position;
    bool after_token = parser.fault_what.find("out_of_range") != std::string::npos;
    std::size_t back = after_token ? parser.fault_token.size() : 1;
    return position >= back ? position - back : 0;
}

// The offset of a comma that stands just before the closing bracket at
// `offset` (JSON white space between), or npos. The parser stops at the
// bracket, but the fault to mend is the comma, which JSON allows only between
// members and items.
std::size_t trailing_comma_offset(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset >= text.size() || (text[offset] != '}' && text[offset] != ']'))
        return std::string_view::npos;
    std::size_t before = text.find_last_not_of(" \t\r\n", offset - 1);
    if (before == std::string_view::npos || text[before] != ',')
        return std::string_view::npos;
    return before;
}

// Whether `letter` can begin a JSON value (or a member's name), and whether
// it can end one.
bool begins_value(char letter) {
    return std::string_view("\"-0123456789[{tfn").find(letter) != std::string_view::npos;
}
bool ends_value(char letter) {
    return std::string_view("\"0123456789]}el").find(letter) != std::string_view::npos;
}

// The offset of the last byte of a value that a comma should follow, or npos.
// The parser, wanting the end of a list or an object, met the start of the
// next member or item instead, so it stops there, on the line after the
// fault when each member has a line of its own.
std::size_t missing_comma_offset(std::string_view text, const json_tree_builder& parser) {
    bool in_object = parser.fault_what.find("expected '}'") != std::string::npos;
    if (!in_object && parser.fault_what.find("expected ']'") == std::string::npos)
        return std::string_view::npos;
    std::size_t token_size = parser.fault_token.size();
    if (token_size == 0 || parser.fault_position < token_size ||
        parser.fault_position > text.size())
        return std::string_view::npos;
    // The parser's token text runs on from earlier tokens for a bracket, which
    // is a token of one byte.
    std::size_t last = parser.fault_position - 1;
    bool bracket = text[last] == '[' || text[last] == '{';
    std::size_t start = bracket ? last : parser.fault_position - token_size;
    // A member begins with its name, a text.
    if (start == 0 || !begins_value(text[start]) || (in_object && text[start] != '"'))
        return std::string_view::npos;
    std::size_t before = text.find_last_not_of(" \t\r\n", start - 1);
    if (before == std::string_view::npos || !ends_value(text[before]))
        return std::string_view::npos;
    return before;
}

// What JSON does not allow but a hand-written file often holds, in plain
// words, when the parser stopped on it; "" otherwise.
std::string plain_fault(std::string_view text, std::size_t offset,
                        const json_tree_builder& parser) {
    if (offset >= text.size() || parser.fault_what.find("invalid literal") == std::string::npos)
        return "";
    if (text[offset] == '/' || text[offset] == '#')
        return "JSON allows no comments; remove the comment";
    if (text[offset] == '\'')
        return "texts and names are written between double quotes (\"), not single ones";
    return "";
}

// The key of the value being read when the parser stopped ("general.row_max"),
// "" when it stopped outside a member's value.
std::string fault_key(const json_tree_builder& parser) {
    std::string key;
    for (std::size_t depth = 0; depth < parser.names.size() && depth < parser.open_values.size();
         ++depth) {
        const std::string& name = parser.names[depth];
        if (name.empty() || !parser.open_values[depth]->is_object())
            return "";
        key += (key.empty() ? "" : ".") + name;
    }
    return valid_utf8(key);
}

// The fatal error for text that the parser refused, at the place to mend.
[[noreturn]] void fail_to_parse(std::string_view text, const std::string& file_name,
                                const json_tree_builder& parser) {
    std::size_t offset = fault_offset(parser);
    std::string key = fault_key(parser);
    if (parser.fault_what.find("out_of_range") != std::string::npos && !key.empty()) {
        fail(file_name, key + " is " + shortened(parser.fault_token) + " (at " +
                            line_and_column(text, offset) +
                            "), a number too large to be held; give a number within range");
    }
    std::size_t comma = trailing_comma_offset(text, offset);
    if (comma != std::string_view::npos) {
        const char* what = text[offset] == '}' ? "member of an object" : "item of a list";
        fail(file_name, "not valid JSON at " + line_and_column(text, comma) +
                            ": a comma after the last " + what +
                            " (JSON allows commas only between them); remove it");
    }
    std::size_t value_end = missing_comma_offset(text, parser);
    if (value_end != std::string_view::npos) {
        const char* what = parser.fault_what.find("expected '}'") != std::string::npos
                               ? "member of the object"
                               : "item of the list";
        fail(file_name, "not valid JSON at " + line_and_column(text, value_end) +
                            ": a comma is missing after this value, before the next " + what +
                            "; add one");
    }
    std::string plain = plain_fault(text, offset, parser);
    fail(file_name, "not valid JSON at " + line_and_column(text, offset) + ": " +
                        (plain.empty() ? fault_reason(parser) : plain));
}

// True when the text holds only JSON white space (or nothing).
bool is_blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// What a planner does about a file in another encoding than UTF-8.
std::string save_as_utf8(const std::string& file_name) {
    return "save " + file_name + " as UTF-8 (in Notepad: Save as, Encoding: UTF-8)";
}

// Refuses a text that is not UTF-8 before the parser quotes its bytes: UTF-16
// (Notepad's "Unicode", with its byte order mark or with the zero bytes of
// ASCII letters) or an 8-bit code page ("ANSI").
void check_utf8(std::string_view text, const std::string& file_name) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
        text.substr(0, 2).find('\0') != std::string_view::npos) {
        fail(file_name,
             "the file is saved as UTF-16 (\"Unicode\"), not as UTF-8; " + save_as_utf8(file_name));
    }
    std::size_t bad = ill_formed_utf8_offset(text);
    if (bad != std::string_view::npos) {
        fail(file_name, "the file is not saved as UTF-8 (at " + line_and_column(text, bad) +
                            ": a byte that is no UTF-8, as an \"ANSI\" code page writes it); " +
                            save_as_utf8(file_name));
    }
}

// The JSON document of the text, or a fatal error saying where and why it is no
// sound JSON; nesting is checked first, so deep lists cannot exhaust the stack.
json parsed_json(std::string_view text, const std::string& file_name) {
    check_utf8(text, file_name);
    if (is_blank(text))
        fail(file_name, "the file is empty; it must hold one JSON object");
    std::size_t too_deep = too_deep_offset(text);
    if (too_deep != std::string_view::npos) {
        fail(file_name, "not valid JSON at " + line_and_column(text, too_deep) +
                            ": lists and objects are nested deeper than " +
                            std::to_string(deepest_nesting) + " levels");
    }
    json root;
    json_tree_builder parser(root);
    try {
        if (!json::sax_parse(text, &parser))
            fail_to_parse(text, file_name, parser);
    } catch (...) {
        // What was built so far goes without allocating; the caller tells
        // the shortage (or the parse error).
        json_dismantle(root);
        throw;
    }
    if (!root.is_object())
        fail(file_name, "the top level must be an object ({ ... }), not " + description(root));
    return root;
}

// The configuration over the parsed text, shared by every section handle.
config parsed_config(std::string_view text, const std::string& file_name) {
    auto document = std::make_shared<config_document>();
    document->root = parsed_json(text, file_name);
    document->file_name = file_name;
    document->members = json_member_places(text);
    return config{document};
}

// Refuses a configuration file that cannot be read; a missing one is told
// where it is looked for.
[[noreturn]] void fail_to_read(const std::string& path, int error) {
    if (error == ENOENT) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(utf8_path(path + ".txt"), ignored)) {
            fail(path, "the file is missing, but " + path +
                           ".txt is here: an editor added \".txt\" "
                           "to its name; rename it to " +
                           path +
                           " (in Explorer, first tick View, "
                           "File name extensions, to see the whole name)");
        }
        fail(path, "the file is missing (it is read from the folder in which tvdispo is started)");
    }
    fail(path, "cannot read the file: " + file_error_text(error, path));
}

// Opened without blocking and checked to be a regular file, so that a FIFO or
// a device under that name cannot stall or flood the run.
std::string file_content(const std::string& path) {
    file_reading reading = file_read_whole(path);
    switch (reading.fault) {
        case file_read_fault::none:
            return std::move(reading.bytes);
        case file_read_fault::cannot_stat:
        case file_read_fault::folder:
        case file_read_fault::not_regular:
        case file_read_fault::too_large:
            break;
        case file_read_fault::cannot_open:
        case file_read_fault::cannot_read:
            fail_to_read(path, reading.error);
    }
    fail(path, "not a regular file");
}

// --- Lookups -----------------------------------------------------------------

// The document behind a handle; a handle made before reading is a fault.
const config_document& document_of(const std::shared_ptr<const config_document>& document) {
    if (!document)
        throw fatal_error("config.json: the configuration has not been read");
    return *document;
}

// General is a name of the format and reads bare; profile names are the
// user's and read quoted, so that blanks and odd characters show.
std::string section_label(const std::string& name) {
    return name == "general" ? name : json_quoted(name);
}

// The section's object. Handles come only from config_section_named, which
// checked that the section is there and is an object, and the document never
// changes after parsing.
const json& section_object(const config_section& section) {
    return document_of(section.document).root.at(section.name);
}

// The key's value in the section; nullptr when the key is absent.
const json* find_key(const config_section& section, std::string_view key) {
    const json& object = section_object(section);
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// The key's value in the section; a fatal error naming the key when absent.
const json& required(const config_section& section, std::string_view key) {
    const json* found = find_key(section, key);
    if (found == nullptr)
        fail(section.document->file_name, config_key_name(section, key) + " is missing");
    return *found;
}

// The whole number that `found` holds, or nullopt with `fault` saying why
// not. The caller names the key only on failure: building that name on every
// lookup would cost more than the lookup itself.
std::optional<std::int64_t> whole_number(const json& found, std::string& fault) {
    if (found.is_number_unsigned()) {
        auto number = found.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(number);
        fault = " must be a whole number, not " + description(found) + ", which is too large";
        return std::nullopt;
    }
    if (found.is_number_integer())
        return found.get<std::int64_t>();
    fault = " must be a whole number, not " + description(found);
    return std::nullopt;
}

// A config value as a cell value, so that it compares with cell contents;
// lists, objects and null become an unwritable value carrying their JSON text.
value value_of(const json& found) {
    switch (found.type()) {
        case json::value_t::string:
            return make_text(found.get<std::string>());
        case json::value_t::number_integer:
            return make_number(static_cast<double>(found.get<std::int64_t>()));
        case json::value_t::number_unsigned:
            return make_number(static_cast<double>(found.get<std::uint64_t>()));
        case json::value_t::number_float:
            return make_number(found.get<double>());
        case json::value_t::boolean:
            return make_boolean(found.get<bool>());
        default:
            return make_unwritable(found.dump(-1, ' ', false, json::error_handler_t::replace));
    }
}

// The key's value, which must be a list.
const json& required_list(const config_section& section, std::string_view key) {
    const json& found = required(section, key);
    if (!found.is_array()) {
        fail(section.document->file_name,
             config_key_name(section, key) + " must be a list, not " + description(found));
    }
    return found;
}

// True for the number 1 in any of JSON's number forms (1, 1.0).
bool is_number_one(const json& found) {
    if (found.is_number_unsigned())
        return found.get<std::uint64_t>() == 1;
    if (found.is_number_integer())
        return found.get<std::int64_t>() == 1;
    return found.is_number_float() && found.get<double>() == 1.0;
}

// True for the number 0 in any of JSON's number forms; `found` is a number.
bool is_zero(const json& found) {
    if (found.is_number_float())
        return found.get<double>() == 0.0;
    return found.get<std::int64_t>() == 0;
}

}  // namespace

config read_config(const std::string& path) {
    return parsed_config(file_content(path), path);
}

config parse_config(std::string_view text) {
    return parsed_config(text, "config.json");
}

config_section config_section_named(const config& conf, const std::string& name,
                                    std::string_view named_by) {
    const config_document& document = document_of(conf.document);
    std::string label = "the section " + section_label(name);
    if (!named_by.empty())
        label += " that " + std::string(named_by) + " names";
    auto found = document.root.find(name);
    if (found == document.root.end())
        fail(document.file_name, label + " is missing");
    if (!found->is_object())
        fail(document.file_name, label + " must be an object, not " + description(*found));
    return config_section{conf.document, name};
}

std::optional<std::string> config_mapping_entry(const config& conf, const std::string& mapping,
                                                const std::string& key) {
    const config_document& document = document_of(conf.document);
    auto found = document.root.find(mapping);
    if (found == document.root.end())
        fail(document.file_name, mapping + " is missing");
    if (!found->is_object()) {
        fail(document.file_name,
             mapping + " must be an object of names and section names, not " + description(*found));
    }
    auto entry = found->find(key);
    if (entry == found->end())
        return std::nullopt;
    if (!entry->is_string()) {
        fail(document.file_name,
             mapping + "." + json_quoted(key) + " must be a text, not " + description(*entry));
    }
    return entry->get<std::string>();
}

bool config_has(const config_section& section, std::string_view key) {
    return find_key(section, key) != nullptr;
}

std::int64_t config_whole(const config_section& section, std::string_view key) {
    std::string fault;
    std::optional<std::int64_t> number = whole_number(required(section, key), fault);
    if (!number)
        fail(section.document->file_name, config_key_name(section, key) + fault);
    return *number;
}

// A count below 1 would make a loop that never moves on; refused up front.
std::int64_t config_count(const config_section& section, std::string_view key) {
    std::int64_t number = config_whole(section, key);
    if (number < 1) {
        fail(section.document->file_name, config_key_name(section, key) + " is " +
                                              std::to_string(number) +
                                              ", but it must be a whole number of at least 1");
    }
    return number;
}

std::string config_text(const config_section& section, std::string_view key) {
    const json& found = required(section, key);
    if (!found.is_string()) {
        fail(section.document->file_name,
             config_key_name(section, key) + " must be a text, not " + description(found));
    }
    return found.get<std::string>();
}

std::string config_path(const config_section& section, std::string_view key) {
    std::string path = config_text(section, key);
    if (path.empty())
        fail(section.document->file_name, config_key_name(section, key) + " must name a file");
    if (path.find('\0') != std::string::npos) {
        fail(section.document->file_name, config_key_name(section, key) +
                                              " must name a file, not " + json_quoted(path) +
                                              ", which holds a NUL character");
    }
    return path;
}

value config_value(const config_section& section, std::string_view key) {
    return value_of(required(section, key));
}

std::vector<value> config_value_list(const config_section& section, std::string_view key) {
    std::vector<value> values;
    for (const json& entry : required_list(section, key))
        values.push_back(value_of(entry));
    return values;
}

std::vector<std::int64_t> config_whole_list(const config_section& section, std::string_view key) {
    std::vector<std::int64_t> numbers;
    for (const json& entry : required_list(section, key)) {
        std::string fault;
        std::optional<std::int64_t> number = whole_number(entry, fault);
        if (!number) {
            fail(section.document->file_name, config_key_name(section, key) + ", entry " +
                                                  std::to_string(numbers.size() + 1) + "," + fault);
        }
        numbers.push_back(*number);
    }
    return numbers;
}

bool config_equals_true(const config_section& section, std::string_view key) {
    const json* found = find_key(section, key);
    if (found == nullptr)
        return false;
    if (found->is_boolean())
        return found->get<bool>();
    return found->is_number() && is_number_one(*found);
}

bool config_is_set(const config_section& section, std::string_view key) {
    const json* found = find_key(section, key);
    if (found == nullptr || found->is_null())
        return false;
    if (found->is_boolean())
        return found->get<bool>();
    if (found->is_number())
        return !is_zero(*found);
    if (found->is_string())
        return !found->get_ref<const std::string&>().empty();
    return !found->empty();
}

bool config_above_zero(const config_section& section, std::string_view key) {
    return config_whole(section, key) > 0;
}

std::optional<std::pair<std::int64_t, std::int64_t>> config_pair(const config_section& section,
                                                                 std::string_view row_key,
                                                                 std::string_view column_key) {
    if (!config_has(section, row_key) || !config_has(section, column_key))
        return std::nullopt;
    return std::make_pair(config_whole(section, row_key), config_whole(section, column_key));
}

bool config_has_section(const config& conf, const std::string& name) {
    const json& root = document_of(conf.document).root;
    auto found = root.find(name);
    return found != root.end() && found->is_object();
}

std::vector<std::string> config_section_names(const config& conf) {
    std::vector<std::string> names;
    for (const auto& [name, found] : document_of(conf.document).root.items()) {
        if (found.is_object())
            names.push_back(name);
    }
    return names;
}

std::vector<std::string> config_keys(const config_section& section) {
    std::vector<std::string> keys;
    for (const auto& [key, found] : section_object(section).items())
        keys.push_back(key);
    return keys;
}

std::string config_value_description(const config_section& section, std::string_view key) {
    return description(required(section, key));
}

std::string config_key_name(const config_section& section, std::string_view key) {
    return section_label(section.name) + "." + std::string(key);
}

namespace {

// The object that holds the section's members: the value of the last
// top-level member of its name, which is the one the parser kept.
std::size_t section_object_number(const config_document& document, const std::string& name) {
    std::size_t number = no_object;
    for (const json_member_place& member : document.members) {
        if (member.path.empty() && member.key == name)
            number = member.value_object;
    }
    return number;
}

// How the object at `path` reads in messages: general, "alpha_disp",
// "alpha_disp".list[2].
// A member's name after a dot: bare when it is a plain word (row_max), quoted
// when it holds a blank or other signs, as station names do ("tv aurora"), so
// that the planner sees where the name ends.
std::string member_label(const std::string& key) {
    bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char letter) {
        return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') ||
               (letter >= '0' && letter <= '9') || letter == '_';
    });
    return plain ? key : json_quoted(key);
}

std::string path_label(const std::vector<std::string>& path) {
    std::string label;
    for (const std::string& step : path) {
        if (label.empty())
            label = section_label(step);
        else if (step.starts_with("["))
            label += step;
        else
            label.append(".").append(member_label(step));
    }
    return label;
}

}  // namespace

std::optional<std::size_t> config_key_line(const config_section& section, std::string_view key) {
    const config_document& document = document_of(section.document);
    std::size_t object = section_object_number(document, section.name);
    std::optional<std::size_t> line;
    for (const json_member_place& member : document.members) {
        if (object != no_object && member.object == object && member.key == key)
            line = member.line;
    }
    return line;
}

std::string config_key_place(const config_section& section, std::string_view key) {
    std::optional<std::size_t> line = config_key_line(section, key);
    return document_of(section.document).file_name + ": " + config_key_name(section, key) +
           (line ? " (line " + std::to_string(*line) + ")" : "");
}

std::optional<std::size_t> config_section_line(const config& conf, const std::string& name) {
    std::optional<std::size_t> line;
    for (const json_member_place& member : document_of(conf.document).members) {
        if (member.path.empty() && member.key == name)
            line = member.line;
    }
    return line;
}

std::vector<config_repeated_key> config_repeated_keys(const config& conf) {
    std::vector<config_repeated_key> repeated;
    std::map<std::pair<std::size_t, std::string>, std::size_t> index;
    const std::vector<json_member_place>& members = document_of(conf.document).members;
    for (const json_member_place& member : members) {
        auto [found, added] = index.try_emplace({member.object, member.key}, repeated.size());
        if (added) {
            std::string where = path_label(member.path);
            std::string name =
                where.empty() ? section_label(member.key) : where + "." + member_label(member.key);
            repeated.push_back({name, {}});
        }
        repeated[found->second].lines.push_back(member.line);
    }
    std::erase_if(repeated, [](const config_repeated_key& key) { return key.lines.size() < 2; });
    return repeated;
}

}  // namespace tvdispo
