#include "suggest/station_matching.h"

#include <filesystem>
#include <set>

#include "cells/unicode_text.h"

namespace tvdispo {

std::string station_key(const std::string& text) {
    return lower_unicode(trim_unicode(text));
}

std::string loose_name(const std::string& text) {
    std::string out;
    for (char c : lower_unicode(text)) {
        unsigned char byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || byte >= 0x80)
            out += c;
    }
    return out;
}

namespace {

// Whether a grid sheet of the form is named like one of the stations.
bool sheet_named_for_any(const form_input& form, const std::set<std::string>& keys) {
    for (int position : form.grid_sheets) {
        if (keys.count(lower_unicode(form.sheets[position].name)))
            return true;
    }
    return false;
}

// Where a form that is not split by station names the station: its file name
// or a text of its first grid sheet. Empty when it does not.
std::string named_in(const form_input& form, const std::string& key) {
    std::string loose = loose_name(key);
    if (loose.empty())
        return {};
    std::string stem = std::filesystem::path(form.path).stem().string();
    if (loose_name(stem).find(loose) != std::string::npos)
        return "the file name " + form.path + " names it";
    if (form.grid_sheets.empty())
        return {};
    const sheet_snapshot& first = form.sheets[form.grid_sheets.front()];
    for (const snapshot_cell& c : first.cells) {
        if (c.v.kind == value_kind::text && loose_name(c.v.text).find(loose) != std::string::npos)
            return "cell " + position_name(c.row, c.column) + " '" + c.v.text + "' of " +
                   first.name + " names it";
    }
    return {};
}

// How many of `shows` the first grid sheet of the form holds as texts.
std::size_t shows_held(const form_input& form, const std::set<std::string>& shows) {
    if (form.grid_sheets.empty() || shows.empty())
        return 0;
    std::set<std::string> held;
    for (const snapshot_cell& c : form.sheets[form.grid_sheets.front()].cells) {
        if (c.v.kind != value_kind::text)
            continue;
        std::string key = lower_unicode(trim_unicode(c.v.text));
        if (shows.count(key))
            held.insert(key);
    }
    return held.size();
}

// Among the forms `unsplit`, the one whose programme rows hold most of the
// station's shows; a guess when another holds as many.
station_match best_by_shows(const std::vector<form_input>& forms, const std::vector<int>& unsplit,
                            const std::map<std::string, std::set<std::string>>& shows,
                            const std::string& key) {
    station_match best;
    auto listed = shows.find(key);
    if (listed == shows.end())
        return best;
    std::size_t most = 0;
    for (int f : unsplit) {
        std::size_t held = shows_held(forms[f], listed->second);
        if (held > most) {
            most = held;
            best.form = f;
            best.other_forms.clear();
        } else if (held == most && held > 0) {
            best.other_forms.push_back(f);
        }
    }
    if (best.form < 0)
        return best;
    best.sure = best.other_forms.empty() ? confidence::likely : confidence::guess;
    best.evidence = "the programme rows of " + forms[best.form].path + " hold " +
                    std::to_string(most) + " of the station's " +
                    std::to_string(listed->second.size()) + " shows";
    if (!best.other_forms.empty())
        best.evidence += ", as many as another form's";
    best.evidence += "; its sheets are named after no station";
    return best;
}

}  // namespace

std::vector<station_match> match_stations(
    const std::vector<std::string>& stations, const std::vector<form_input>& forms,
    const std::map<std::string, std::set<std::string>>& shows) {
    std::set<std::string> keys(stations.begin(), stations.end());
    std::vector<station_match> matches;
    for (const std::string& key : stations) {
        station_match match;
        match.station = key;
        std::vector<int> by_sheet;
        for (std::size_t f = 0; f < forms.size(); ++f) {
            for (int position : forms[f].grid_sheets) {
                if (lower_unicode(forms[f].sheets[position].name) == key) {
                    by_sheet.push_back(static_cast<int>(f));
                    break;
                }
            }
        }
        if (!by_sheet.empty()) {
            match.form = by_sheet.front();
            match.by_sheet_name = true;
            match.evidence = "sheet '" + forms[match.form].sheets[0].name + "'";
            for (int position : forms[match.form].grid_sheets) {
                if (lower_unicode(forms[match.form].sheets[position].name) == key)
                    match.evidence = "sheet '" + forms[match.form].sheets[position].name + "'";
            }
            match.evidence += " of " + forms[match.form].path + " is named like the station";
            if (by_sheet.size() > 1) {
                match.sure = confidence::guess;
                match.evidence +=
                    "; " + std::to_string(by_sheet.size()) + " forms have such a sheet";
                match.other_forms.assign(by_sheet.begin() + 1, by_sheet.end());
            }
            matches.push_back(match);
            continue;
        }
        // Forms whose sheets serve no station by name take their stations from the first sheet.
        std::vector<int> naming;
        std::vector<std::string> why;
        std::vector<int> unsplit;
        for (std::size_t f = 0; f < forms.size(); ++f) {
            if (forms[f].grid_sheets.empty() || sheet_named_for_any(forms[f], keys))
                continue;
            unsplit.push_back(static_cast<int>(f));
            std::string said = named_in(forms[f], key);
            if (!said.empty()) {
                naming.push_back(static_cast<int>(f));
                why.push_back(said);
            }
        }
        if (naming.size() == 1) {
            match.form = naming.front();
            match.evidence = why.front() + "; its sheets are named after no station";
            match.sure = confidence::likely;
        } else if (naming.size() > 1) {
            match.form = naming.front();
            match.evidence = why.front() + "; " + std::to_string(naming.size()) + " forms name it";
            match.sure = confidence::guess;
            match.other_forms.assign(naming.begin() + 1, naming.end());
        } else if (auto by_shows = best_by_shows(forms, unsplit, shows, key); by_shows.form >= 0) {
            match.form = by_shows.form;
            match.evidence = by_shows.evidence;
            match.sure = by_shows.sure;
            match.other_forms = by_shows.other_forms;
        } else if (unsplit.size() == 1) {
            match.form = unsplit.front();
            match.evidence = forms[match.form].path +
                             " is the one form whose sheets are named after no station, though "
                             "it does not name this one";
            match.sure = confidence::guess;
        }
        matches.push_back(match);
    }
    return matches;
}

}  // namespace tvdispo
