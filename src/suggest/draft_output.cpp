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

std::string draft_listing(const config_draft& draft, const std::string& written) {
    std::string out;
    std::size_t guesses = 0;
    for (const draft_section& section : draft.sections) {
        out += section.name + "\n";
        for (const draft_key& key : section.keys) {
            out += "  " + key.key + ": " + draft_value_text(key.value) + "  (" +
                   confidence_word(key.sure) + ")\n";
            if (!key.evidence.empty())
                out += "      " + key.evidence + "\n";
            if (key.sure == confidence::guess) {
                ++guesses;
                for (const draft_candidate& candidate : key.candidates)
                    out += "      or " + draft_value_text(candidate.value) + ": " +
                           candidate.evidence + "\n";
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
