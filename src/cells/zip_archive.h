#pragma once
// The zip container of a workbook (internal to the workbook layer).
//
// Reads are bounded: a declared size is never trusted. An entry is read up to
// its declared size after that size is capped and checked, and one more read
// must then yield nothing; a CRC mismatch is an error. Zip bombs are refused:
// an entry that inflates past 1 GiB, or to more than 100 times its compressed
// size once past 1 MiB. An archive with two entries of one name is refused.
// Writing copies untouched entries as they stand (compressed bytes unchanged)
// and deflates the replaced ones (the large ones side by side, each on a
// thread of its own), into a temporary file beside the target that is
// renamed over it only when complete.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tvdispo::detail {

struct zip_archive;  // libzip inside
struct zip_archive_closer {
    void operator()(zip_archive* archive) const;
};
using zip_archive_ptr = std::unique_ptr<zip_archive, zip_archive_closer>;

// Opens the archive at `path`, read-only; the file's bytes are read once into
// memory, so later changes of the file do not reach the open archive. Fatal
// error naming the path: missing, unreadable, a folder or other non-regular
// file, larger than 2 GiB, not a zip, truncated or damaged, two entry names
// alike (also under the matching of zip_archive_find).
zip_archive_ptr zip_archive_open(const std::string& path);

// Opens the archive whose file content is `bytes`, read from `path` (which
// messages name). Fatal error as above.
zip_archive_ptr zip_archive_open_bytes(const std::string& path, std::string bytes);

// Another handle on the archive `archive` was opened from, sharing its file
// content (never copied): each handle is read by one thread at a time, and
// several handles at once. Fatal error as above, or std::bad_alloc.
zip_archive_ptr zip_archive_open_again(const zip_archive& archive);

// The file content the archive was opened from.
const std::string& zip_archive_bytes(const zip_archive& archive);

// The path the archive was opened from.
const std::string& zip_archive_path(const zip_archive& archive);

// The entry names as stored, in archive order.
std::vector<std::string> zip_archive_names(const zip_archive& archive);

// The stored name of the entry for the part `part_name` (without a leading
// "/"): the exact name, else the name that matches once backslashes read as
// "/" and letter case is ignored (ASCII); nullopt when none matches.
std::optional<std::string> zip_archive_find(const zip_archive& archive, std::string_view part_name);

// How messages name the entry `name`: "PATH: NAME".
std::string zip_archive_where(const zip_archive& archive, const std::string& name);

// The size that the stored entry `name` declares for its inflated bytes, as
// its zip directory gives it (not checked: zip_archive_read checks it); 0 for
// an entry that is not there or whose header cannot be read.
std::uint64_t zip_archive_declared_size(const zip_archive& archive, const std::string& name);

// The inflated bytes of the stored entry `name`. Fatal error naming the path
// and the entry: missing, bomb, size or CRC mismatch, damaged data.
std::string zip_archive_read(zip_archive& archive, const std::string& name);

// Reads the stored entry `name` as zip_archive_read does, into the `size`
// bytes at `into`, which must be its declared size (zip_archive_declared_size):
// `on_read(count)` is told after each piece how many bytes are read so far,
// so that another thread may use them while the rest is inflated. The entry
// is whole (its size and CRC checked) only once this returns. Fatal error as
// zip_archive_read's, or when `size` is not the declared size.
void zip_archive_read_into(zip_archive& archive, const std::string& name, char* into,
                           std::size_t size, const std::function<void(std::size_t)>& on_read);

// Writes a new archive at `target_path`: every entry of `source` in archive
// order, copied unchanged unless `replaced` holds new content for it
// (deflated) or `removed` names it; then the entries of `replaced` that the
// source lacks, in name order. A new name that matches an existing one under
// zip_archive_find's rule is refused. `source` is left as it was, so it can be
// written again. The file keeps the mode of the file it replaces (a new one
// gets 0644 less the umask). Temporary file in the target's folder, renamed
// over the target when complete, removed on failure. Fatal error naming
// `target_path`; what stood there then stays as it was.
void zip_archive_write(zip_archive& source, const std::map<std::string, std::string>& replaced,
                       const std::set<std::string>& removed, const std::string& target_path);

// zip_archive_write in two steps. zip_archive_build makes the new archive's
// bytes in memory and writes nothing (it reads `source` alone, so it may run
// on another thread while other archives are used); zip_archive_place writes
// such bytes at `target_path` through a temporary file renamed over it.
// Fatal errors as zip_archive_write's.
std::string zip_archive_build(zip_archive& source,
                              const std::map<std::string, std::string>& replaced,
                              const std::set<std::string>& removed, const std::string& target_path);
void zip_archive_place(const std::string& bytes, const std::string& target_path);

}  // namespace tvdispo::detail
