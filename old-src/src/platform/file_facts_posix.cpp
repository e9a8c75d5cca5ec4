#include "platform/file_facts.h"

#include <sys/stat.h>

namespace tvdispo {

namespace {

file_facts facts_from(const struct stat& status) {
    file_facts facts;
    facts.kind = S_ISREG(status.st_mode)   ? file_kind::regular
                 : S_ISDIR(status.st_mode) ? file_kind::folder
                                           : file_kind::other;
    facts.size = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    facts.volume = static_cast<std::uint64_t>(status.st_dev);
    facts.identity = static_cast<std::uint64_t>(status.st_ino);
    return facts;
}

}  // namespace

bool file_facts_of(int file, file_facts& facts) {
    struct stat status {};
    if (::fstat(file, &status) != 0)
        return false;
    facts = facts_from(status);
    return true;
}

bool path_facts_of(const std::string& path, file_facts& facts) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    facts = facts_from(status);
    return true;
}

}  // namespace tvdispo
