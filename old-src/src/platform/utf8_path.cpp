#include "platform/utf8_path.h"

namespace tvdispo {

// char8_t text is UTF-8 for std::filesystem on every system.
std::filesystem::path utf8_path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string utf8_text(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace tvdispo
