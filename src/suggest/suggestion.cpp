#include "suggest/suggestion.h"

#include <cstdio>
#include <utility>

#include "cells/unicode_text.h"

namespace tvdispo {

draft_value draft_whole(std::int64_t whole) {
    draft_value v;
    v.is = draft_value::kind::whole;
    v.whole = whole;
    return v;
}

draft_value draft_text(std::string text) {
    draft_value v;
    v.is = draft_value::kind::text;
    v.text = std::move(text);
    return v;
}

draft_value draft_truth(bool truth) {
    draft_value v;
    v.is = draft_value::kind::truth;
    v.truth = truth;
    return v;
}

draft_value draft_list(std::vector<draft_value> items) {
    draft_value v;
    v.is = draft_value::kind::list;
    v.items = std::move(items);
    return v;
}

bool operator==(const draft_value& a, const draft_value& b) {
    if (a.is != b.is)
        return false;
    switch (a.is) {
        case draft_value::kind::whole:
            return a.whole == b.whole;
        case draft_value::kind::text:
            return a.text == b.text;
        case draft_value::kind::truth:
            return a.truth == b.truth;
        case draft_value::kind::list:
            return a.items == b.items;
    }
    return false;
}

namespace {

// A JSON string literal. Cell texts may hold ill-formed UTF-8, which JSON
// cannot carry, so they are mended first; control characters are escaped.
std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (char character : valid_utf8(text)) {
        unsigned char byte = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\') {
            out += '\\';
            out += character;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += character;
        }
    }
    return out + "\"";
}

}  // namespace

std::string draft_value_text(const draft_value& v) {
    switch (v.is) {
        case draft_value::kind::whole:
            return std::to_string(v.whole);
        case draft_value::kind::text:
            return json_string(v.text);
        case draft_value::kind::truth:
            return v.truth ? "true" : "false";
        case draft_value::kind::list: {
            std::string out = "[";
            for (std::size_t i = 0; i < v.items.size(); ++i)
                out += (i ? ", " : "") + draft_value_text(v.items[i]);
            return out + "]";
        }
    }
    return "null";
}

void draft_set(draft_section& section, draft_key key) {
    for (draft_key& present : section.keys) {
        if (present.key == key.key) {
            present = std::move(key);
            return;
        }
    }
    section.keys.push_back(std::move(key));
}

const draft_key* draft_find(const draft_section& section, const std::string& key) {
    for (const draft_key& present : section.keys) {
        if (present.key == key)
            return &present;
    }
    return nullptr;
}

const draft_section* draft_section_named(const config_draft& draft, const std::string& name) {
    for (const draft_section& section : draft.sections) {
        if (section.name == name)
            return &section;
    }
    return nullptr;
}

draft_section* draft_section_named(config_draft& draft, const std::string& name) {
    for (draft_section& section : draft.sections) {
        if (section.name == name)
            return &section;
    }
    return nullptr;
}

bool draft_has_guess_on_placement(const config_draft& draft) {
    for (const draft_section& section : draft.sections) {
        for (const draft_key& key : section.keys) {
            if (key.places_spots && key.sure == confidence::guess)
                return true;
        }
        for (const draft_gap& gap : section.gaps) {
            if (gap.places_spots)
                return true;
        }
    }
    return false;
}

std::string confidence_word(confidence c) {
    switch (c) {
        case confidence::sure:
            return "sure";
        case confidence::likely:
            return "likely";
        case confidence::guess:
            return "guess";
    }
    return "guess";
}

}  // namespace tvdispo
