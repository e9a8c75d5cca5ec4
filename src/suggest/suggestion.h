#pragma once
// A drafted configuration: plain values with the evidence for each, as the
// detectors found them in the plan and the blank forms. Nothing here reads a
// file; the detectors fill it and the listing and the JSON text show it.

#include <cstdint>
#include <string>
#include <vector>

namespace tvdispo {

// How far a drafted value can be trusted. sure: the cells say it plainly (a
// label and its value side by side); likely: one reading of the cells fits
// and no other does; guess: several readings fit about as well.
enum class confidence { sure, likely, guess };

// A value of config.json as the draft holds it.
struct draft_value {
    enum class kind { whole, text, truth, list };
    kind is = kind::whole;
    std::int64_t whole = 0;
    std::string text;
    bool truth = false;
    std::vector<draft_value> items;  // kind list
};

// A value of each kind, holding what is given.
draft_value draft_whole(std::int64_t whole);
draft_value draft_text(std::string text);
draft_value draft_truth(bool truth);
draft_value draft_list(std::vector<draft_value> items);

// Equal in kind and in what that kind holds (a list item by item, in order).
bool operator==(const draft_value& a, const draft_value& b);

// The value as config.json shows it: 3, "Time", true, ["A", "B"].
std::string draft_value_text(const draft_value& v);

// Another value that the cells would allow, with why.
struct draft_candidate {
    draft_value value;
    std::string evidence;
};

// One key of a section: its value, the evidence, how sure, and, for a guess,
// the other values that fit.
struct draft_key {
    std::string key;
    draft_value value;
    std::string evidence;  // such as "cell B3 'Acme' right of 'Client:' (A3)"
    confidence sure = confidence::sure;
    bool places_spots = false;  // the key decides where spots go
    std::vector<draft_candidate> candidates;
};

// A key the detectors could not decide, and where to look.
struct draft_gap {
    std::string key;
    std::string look_at;
    bool places_spots = false;
};

// A top-level section (general, a mapping or a profile).
struct draft_section {
    std::string name;
    std::vector<draft_key> keys;
    std::vector<draft_gap> gaps;
};

struct config_draft {
    std::vector<draft_section> sections;  // in the order of the file
    std::vector<std::string> notes;       // what the planner should know besides
};

// Adds a key at the end of the section; a key of that name already there is
// replaced in its place.
void draft_set(draft_section& section, draft_key key);

// The key of that name in the section; nullptr when it has none.
const draft_key* draft_find(const draft_section& section, const std::string& key);

// The section of that name; nullptr when the draft has none.
const draft_section* draft_section_named(const config_draft& draft, const std::string& name);
draft_section* draft_section_named(config_draft& draft, const std::string& name);

// Whether a key that decides where spots go rests on a guess or is missing:
// such a draft must not pass as ready.
bool draft_has_guess_on_placement(const config_draft& draft);

// "sure", "likely", "guess".
std::string confidence_word(confidence c);

}  // namespace tvdispo
