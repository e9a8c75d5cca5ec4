#include "suggest/draft_output.h"

namespace tvdispo {

std::string draft_json(const config_draft& draft) {
    std::string out = "{\n";
    for (std::size_t s = 0; s < draft.sections.size(); ++s) {
        const draft_section& section = draft.sections[s];
        out += "  " + draft_value_text(draft_text(section.name)) + ": {";
        for (std::size_t k = 0; k < section.keys.size(); ++k) {
            const draft_key& key = section.keys[k];
            out += std::string(k ? "," : "") + "\n    " + draft_value_text(draft_text(key.key)) +
                   ": " + draft_value_text(key.value);
        }
        out += section.keys.empty() ? "}" : "\n  }";
        out += s + 1 < draft.sections.size() ? ",\n" : "\n";
    }
    return out + "}\n";
}

namespace {

// The column key that goes with a row key, when the two name one cell:
// client_name_row and client_name_col, row_disp_client and col_disp_client.
std::string column_key_of(const std::string& key) {
    if (key.ends_with("_row"))
        return key.substr(0, key.size() - 4) + "_col";
    if (key.starts_with("row_disp_") && key != "row_disp_area_start" &&
        key != "row_disp_spot_start")
        return "col_" + key.substr(4);
    return {};
}

// Whether `row` and `column` name one cell on the same evidence.
bool one_cell(const draft_key& row, const draft_key& column) {
    return column.key == column_key_of(row.key) && row.evidence == column.evidence &&
           row.sure == column.sure && row.candidates.size() == column.candidates.size();
}

// One key, its evidence and, for a guess, the other values; counts guesses.
std::string listed_key(const draft_key& key, std::size_t& guesses) {
    std::string out = "  " + key.key + ": " + draft_value_text(key.value) + "  (" +
                      confidence_word(key.sure) + ")\n";
    if (!key.evidence.empty())
        out += "      " + key.evidence + "\n";
    if (key.sure == confidence::guess) {
        ++guesses;
        for (const draft_candidate& candidate : key.candidates)
            out +=
                "      or " + draft_value_text(candidate.value) + ": " + candidate.evidence + "\n";
    }
    return out;
}

// A cell's two keys on one line, its candidates as cells too.
std::string listed_cell(const draft_key& row, const draft_key& column, std::size_t& guesses) {
    std::string out = "  " + row.key + ", " + column.key + ": " + draft_value_text(row.value) +
                      ", " + draft_value_text(column.value) + "  (" + confidence_word(row.sure) +
                      ")\n";
    if (!row.evidence.empty())
        out += "      " + row.evidence + "\n";
    if (row.sure == confidence::guess) {
        ++guesses;
        for (std::size_t i = 0; i < row.candidates.size(); ++i)
            out += "      or " + draft_value_text(row.candidates[i].value) + ", " +
                   draft_value_text(column.candidates[i].value) + ": " +
                   row.candidates[i].evidence + "\n";
    }
    return out;
}

}  // namespace

std::string draft_listing(const config_draft& draft, const std::string& written) {
    std::string out;
    std::size_t guesses = 0;
    for (const draft_section& section : draft.sections) {
        out += section.name + "\n";
        for (std::size_t k = 0; k < section.keys.size(); ++k) {
            const draft_key& key = section.keys[k];
            if (k + 1 < section.keys.size() && one_cell(key, section.keys[k + 1])) {
                out += listed_cell(key, section.keys[k + 1], guesses);
                ++k;
            } else {
                out += listed_key(key, guesses);
            }
        }
        for (const draft_gap& gap : section.gaps) {
            out += "  " + gap.key + ": not decided" +
                   (gap.places_spots ? " (it decides where spots go)" : "") + "\n      " +
                   gap.look_at + "\n";
        }
    }
    if (!draft.notes.empty()) {
        out += "Notes\n";
        for (const std::string& note : draft.notes)
            out += "  " + note + "\n";
    }
    out += "\nWrote " + written + ".";
    if (guesses > 0 || draft_has_guess_on_placement(draft))
        out += " Look at every guess and undecided key above first.";
    out +=
        " Next: copy it to config.json and run tvdispo --check, which shows where each "
        "spot would go.\n";
    return out;
}
}  // namespace tvdispo
