#pragma once
// UTF-8 and the UTF-16 of the Windows API, for the Windows sources of this
// folder alone.

#include <string>
#include <string_view>

namespace tvdispo {

// The UTF-16 form of UTF-8 `text`; ill-formed bytes become U+FFFD.
std::wstring wide_from_utf8(std::string_view text);

// The UTF-8 form of UTF-16 `text`; a lone surrogate becomes U+FFFD.
std::string utf8_from_wide(std::wstring_view text);

}  // namespace tvdispo
