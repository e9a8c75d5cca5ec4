#include "report/mapping_hint.h"

#include <vector>

#include "cells/unicode_text.h"
#include "report/attention_config.h"

namespace tvdispo {

std::string mapping_hint(const config& conf, const std::string& mapping, const std::string& key) {
    if (!config_has_section(conf, mapping))
        return "";
    std::vector<std::string> keys = config_keys(config_section_named(conf, mapping));
    std::string wanted = lower_unicode(trim_unicode(key));
    std::vector<std::string> lowered;
    for (const std::string& candidate : keys) {
        if (lower_unicode(trim_unicode(candidate)) == wanted) {
            return "its key \"" + candidate +
                   "\" differs in letter case or blanks alone: write \"" + key + "\"";
        }
        lowered.push_back(lower_unicode(candidate));
    }
    std::string closest = closest_known_key(key, lowered);
    if (closest.empty())
        return "";
    for (std::size_t index = 0; index < lowered.size(); ++index) {
        if (lowered[index] == closest)
            return "its key \"" + keys[index] + "\" is near: if it is meant, write it \"" + key +
                   "\"";
    }
    return "";
}

}  // namespace tvdispo
