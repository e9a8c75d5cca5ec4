#include "platform/file_url.h"

namespace tvdispo {

namespace {

bool is_unreserved(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

}  // namespace

std::string url_path_encoded(std::string_view path, std::string_view also_kept) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string url;
    for (unsigned char byte : path) {
        if (is_unreserved(byte) || byte == '/' || also_kept.find(byte) != std::string_view::npos) {
            url += static_cast<char>(byte);
        } else {
            url += '%';
            url += digits[byte >> 4];
            url += digits[byte & 15];
        }
    }
    return url;
}

}  // namespace tvdispo
