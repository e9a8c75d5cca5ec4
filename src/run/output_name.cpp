#include "run/output_name.h"

#include <string_view>

#include "cells/calendar.h"
#include "cells/unicode_text.h"
#include "cells/value_description.h"
#include "errors/fatal_error.h"
#include "platform/file_name_limit.h"
#include "platform/file_name_rules.h"

namespace tvdispo {

namespace {

// Every occurrence of `piece` in `text` replaced by `replacement`, left to
// right, without rescanning what was put in.
std::string replace_all(std::string text, std::string_view piece, std::string_view replacement) {
    std::string result;
    std::size_t from = 0;
    for (std::size_t found; (found = text.find(piece, from)) != std::string::npos;
         from = found + piece.size()) {
        result.append(text, from, found - from).append(replacement);
    }
    return result.append(text, from);
}

// The profile part of the name: "disp" removed, "_" as blanks, upper case;
// nothing trimmed, so alpha_disp keeps the blank its underscore left.
std::string profile_part(const std::string& disp) {
    return upper_unicode(replace_all(replace_all(disp, "disp", ""), "_", " "));
}

// What a cell that cannot name a file held, for the message that refuses it:
// value_description's words, except that an empty cell and a date keep the
// words this message has always had.
std::string kind_words(const value& v) {
    if (v.kind == value_kind::empty)
        return "an empty cell";
    if (v.kind == value_kind::date)
        return "the date " + cell_text(v);
    return value_description(v);
}

// The text of a cover value that goes into the output name.
const std::string& name_text(const value& v, const char* what) {
    if (v.kind != value_kind::text) {
        throw fatal_error(std::string("The ") + what +
                          " on the cover page must be text to build the output file name, not " +
                          kind_words(v));
    }
    return v.text;
}

// The longest file name the working folder's file system takes.
std::size_t longest_file_name() {
    return file_name_limit(".");
}

// The name as a message shows it: a NUL as \0, so the message stays one text,
// and a name taken from an enormous cover page text cut after its first 200
// bytes (at a character's start), so the message stays readable.
std::string shown_name(const std::string& file_name) {
    constexpr std::size_t shown_bytes = 200;
    std::string shown = file_name;
    if (shown.size() > shown_bytes + 50) {
        std::size_t cut = shown_bytes;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
            --cut;
        shown =
            shown.substr(0, cut) + "... (" + std::to_string(file_name.size()) + " bytes in all)";
    }
    return replace_all(shown, std::string_view("\0", 1), "\\0");
}

}  // namespace

std::string output_name(const std::string& disp, const value& client, const value& brand,
                        std::int64_t year, int month) {
    const std::string& client_text = name_text(client, "client name");
    const std::string& brand_text = name_text(brand, "brand name");
    std::string month_year = std::to_string(month) + "." + std::to_string(year);
    return "Dispozicija " + profile_part(disp) + " - " + client_text + " " + brand_text + " 1." +
           month_year + "-" + std::to_string(calendar_days_in_month(year, month)) + "." +
           month_year;
}

std::string file_name_fault(const std::string& file_name) {
    if (file_name.empty() || file_name == "." || file_name == "..")
        return "it is no file name";
    if (file_name.size() > longest_file_name())
        return "it is longer than a file name may be";
    return file_name_system_fault(file_name);
}

void check_name_part(const value& part, const std::string& where, const char* what) {
    if (part.kind != value_kind::text)
        return;
    std::string fault = file_name_character_fault(part.text);
    if (fault.empty())
        return;
    throw fatal_error(std::string("The ") + what + " on the cover page (" + where + ") is \"" +
                      shown_name(part.text) + "\", which cannot go into the output file name: " +
                      fault + "; change it in the plan");
}

void check_profile_name_part(const std::string& disp) {
    std::string fault = file_name_character_fault(disp);
    if (fault.empty())
        return;
    throw fatal_error("config.json: the disposition profile \"" + shown_name(disp) +
                      "\" (named in tv_disp_mappings) cannot go into the output file name: " +
                      fault + "; rename the profile");
}

void check_output_file_name(const std::string& file_name) {
    std::string fault = file_name_fault(file_name);
    if (fault.empty())
        return;
    throw fatal_error("The output file name \"" + shown_name(file_name) +
                      "\" cannot be a file in the working folder: " + fault +
                      " (it is built from the disposition profile name, the client and the brand)");
}

}  // namespace tvdispo
