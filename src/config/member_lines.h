#pragma once
// Where the member names of a JSON text stand, so that a message can send
// the planner to a line of config.json. The JSON library gives no positions
// for what it parsed, so the text is scanned for them once it has parsed.
// Internal to the config room (config.cpp).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tvdispo {

inline constexpr std::size_t no_object = static_cast<std::size_t>(-1);

// One member name of an object.
struct json_member_place {
    std::size_t object = 0;  // the object it belongs to, numbered from 0 by its "{" in the text
    std::vector<std::string> path;  // the names and list places ("[2]") that lead to the object
    std::string key;                // the name, its escapes resolved
    std::size_t line = 0;           // from 1
    std::size_t value_object = no_object;  // the object that is its value, if it is one
};

// Every member name of `text` in the order of the text. `text` must be JSON
// that the parser accepted; anything else gives a partial list, never a fault.
std::vector<json_member_place> json_member_places(std::string_view text);

}  // namespace tvdispo
