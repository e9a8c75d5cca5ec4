#include "platform/file_url.h"

namespace tvdispo {

std::string file_url(const std::string& path) {
    return "file://" + url_path_encoded(path, "");
}

}  // namespace tvdispo
