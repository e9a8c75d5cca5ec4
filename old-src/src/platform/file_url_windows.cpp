#include "platform/file_url.h"

namespace tvdispo {

// C:\Users\x becomes file:///C:/Users/x; a share's \\server\folder becomes
// file://server/folder.
std::string file_url(const std::string& path) {
    std::string forward = path;
    for (char& character : forward) {
        if (character == '\\')
            character = '/';
    }
    if (forward.starts_with("//"))
        return "file:" + url_path_encoded(forward, "");
    return "file:///" + url_path_encoded(forward, ":");
}

}  // namespace tvdispo
