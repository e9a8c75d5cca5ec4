#pragma once
// Unicode text helpers over UTF-8 strings (ICU underneath).

#include <string>
#include <string_view>

namespace tvdispo {

// Removes Unicode white space (the no-break space included) from both ends.
std::string trim_unicode(std::string_view text);

// The full Unicode lower-case and upper-case mappings (ß -> SS).
std::string lower_unicode(std::string_view text);
std::string upper_unicode(std::string_view text);

}  // namespace tvdispo
