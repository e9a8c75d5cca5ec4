#include "cells/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <new>
#include <unordered_map>

#include "cells/ascii_text.h"
#include "cells/format_limits.h"
#include "cells/workbook_format.h"
#include "errors/fatal_error.h"
#include "platform/background_work.h"
#include "platform/file_error_text.h"
#include "platform/file_facts.h"
#include "platform/file_reading.h"
#include "platform/file_replacing.h"
#include "platform/utf8_path.h"

namespace tvdispo::detail {

struct zip_archive {
    std::string path;
    // The whole file; the libzip buffer source reads from it, and so do the
    // handles that zip_archive_open_again gives for other threads.
    std::shared_ptr<const std::string> bytes;
    zip_t* handle = nullptr;
    std::vector<std::string> names;                          // in archive order
    std::unordered_map<std::string, zip_uint64_t> index_of;  // stored name -> index
    std::unordered_map<std::string, std::string> by_key;     // normalised name -> stored name
};

void zip_archive_closer::operator()(zip_archive* archive) const {
    if (archive->handle != nullptr)
        zip_discard(archive->handle);
    delete archive;
}

namespace {

constexpr std::uint64_t mebibyte = 1024 * 1024;
constexpr std::uint64_t gibibyte = 1024 * mebibyte;
// No entry may inflate past this, whatever it declares.
constexpr std::uint64_t entry_size_limit = gibibyte;
// Past this size an entry may inflate to at most ratio_limit times its
// compressed size; XML compresses well, but not a thousandfold.
constexpr std::uint64_t ratio_free_size = mebibyte;
constexpr std::uint64_t ratio_limit = 100;
// zlib's own default level, the one spreadsheet programs commonly write
// with. libzip's default (9) takes several times as long on sheet XML and
// makes archives barely smaller.
constexpr zip_uint32_t deflate_level = 6;

// The messages for a workbook that cannot be opened or saved.
std::string open_failure(const std::string& path, const std::string& what) {
    return "Cannot open the workbook \"" + path + "\": " + what;
}

std::string save_failure(const std::string& path, const std::string& what) {
    return "Cannot save the workbook \"" + path + "\": " + what;
}

// The system's words for the last failed call (errno).
std::string system_error_text() {
    return std::strerror(errno);
}

// libzip's report of a failed allocation is no fault of the file: it is
// raised as the standard out-of-memory exception, which the run names.
void throw_if_out_of_memory(int libzip_code) {
    if (libzip_code == ZIP_ER_MEMORY)
        throw std::bad_alloc();
}

// Backslashes read as "/" and ASCII letters in lower case: the form under
// which names written by careless zip tools still find their part.
std::string normalised_name(std::string_view name) {
    std::string key(name);
    for (char& each : key) {
        if (each == '\\')
            each = '/';
        each = ascii_lower(each);
    }
    return key;
}

// The whole content of the regular file at `path`, refusing folders, devices
// and files past the size limit.
std::string read_whole_file(const std::string& path) {
    file_reading reading = file_read_whole(path, largest_workbook_file);
    switch (reading.fault) {
        case file_read_fault::none:
            return std::move(reading.bytes);
        case file_read_fault::cannot_open:
            if (reading.error == ENOENT)
                throw fatal_error(open_failure(path, "no such file"));
            break;
        case file_read_fault::folder:
            throw fatal_error(open_failure(path, "it is a folder, not a file"));
        case file_read_fault::not_regular:
            throw fatal_error(open_failure(path, "it is not a regular file"));
        case file_read_fault::too_large:
            throw fatal_error(
                open_failure(path, "it is larger than 2 GiB, too large for a workbook"));
        case file_read_fault::cannot_stat:
        case file_read_fault::cannot_read:
            break;
    }
    throw fatal_error(open_failure(path, file_error_text(reading.error, path)));
}

// Spreadsheet programs keep legacy .xls workbooks, and workbooks saved with
// a password, in a compound file (workbook_format.h); the name of the stream
// that holds an encrypted workbook is stored in UTF-16.
const std::string encrypted_stream_name("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);

// Why `bytes`, which are no zip archive, are no workbook: a file that a
// spreadsheet program can open is told as what it is, with what to do.
std::string not_zip_meaning(const std::string& bytes) {
    if (workbook_format_of_bytes(bytes) != workbook_format::legacy_workbook)
        return "it is not a zip archive, so not an Office Open XML workbook";
    if (bytes.find(encrypted_stream_name) != std::string::npos)
        return "it is protected by a password: save a copy without the password as an Excel "
               "workbook (.xlsx)";
    return "it is in the legacy binary format (.xls), not an Office Open XML workbook (.xlsx): "
           "save it as an Excel workbook (.xlsx) in a spreadsheet program";
}

// What a libzip error code means for someone holding the workbook `bytes`.
std::string zip_error_meaning(int code, const std::string& detail, const std::string& bytes) {
    switch (code) {
        case ZIP_ER_NOZIP:
            return not_zip_meaning(bytes);
        case ZIP_ER_INCONS:
            return "its zip structure is damaged (" + detail + ")";
        case ZIP_ER_EOF:
            return "it is truncated (" + detail + ")";
        case ZIP_ER_EXISTS:
            return "its zip archive holds two entries of one name; a workbook needs unique part "
                   "names";
        case ZIP_ER_MULTIDISK:
            return "it is a multi-part zip archive, which a workbook cannot be";
        default:
            return "its zip structure cannot be read (" + detail + ")";
    }
}

// Indexes the entries by normalised name, refusing nameless and clashing ones.
void index_names(zip_archive& archive) {
    zip_int64_t count = zip_get_num_entries(archive.handle, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* name = zip_get_name(archive.handle, static_cast<zip_uint64_t>(index), 0);
        if (name == nullptr) {
            throw fatal_error(
                open_failure(archive.path, "an entry of its zip directory has no name"));
        }
        auto [stored, fresh] = archive.by_key.emplace(normalised_name(name), name);
        if (!fresh) {
            throw fatal_error(open_failure(
                archive.path, "its zip archive holds two entries named \"" + stored->second +
                                  "\" and \"" + name + "\"; a workbook needs unique part names"));
        }
        archive.index_of.emplace(name, static_cast<zip_uint64_t>(index));
        archive.names.emplace_back(name);
    }
}

std::string entry_failure(const zip_archive& archive, const std::string& name,
                          const std::string& what) {
    return "Cannot read the workbook \"" + archive.path + "\", part \"" + name + "\": " + what;
}

// A size as messages give it.
std::string size_text(std::uint64_t bytes) {
    return std::to_string(bytes) + " bytes";
}

// The declared sizes of an entry, refused when they show a zip bomb.
zip_stat_t checked_entry_stat(const zip_archive& archive, const std::string& name,
                              zip_uint64_t index) {
    zip_stat_t status;
    zip_stat_init(&status);
    if (zip_stat_index(archive.handle, index, 0, &status) != 0 ||
        (status.valid & ZIP_STAT_SIZE) == 0 || (status.valid & ZIP_STAT_COMP_SIZE) == 0) {
        throw fatal_error(entry_failure(archive, name, "its zip entry header cannot be read"));
    }
    if (status.size > entry_size_limit) {
        throw fatal_error(entry_failure(archive, name,
                                        "zip bomb refused: it declares " + size_text(status.size) +
                                            " inflated, past the limit of 1 GiB"));
    }
    if (status.comp_size > archive.bytes->size()) {
        throw fatal_error(entry_failure(archive, name,
                                        "its zip entry declares more compressed data than the "
                                        "file holds"));
    }
    if (status.size > ratio_free_size && status.size / ratio_limit > status.comp_size) {
        throw fatal_error(entry_failure(archive, name,
                                        "zip bomb refused: " + size_text(status.comp_size) +
                                            " would inflate to " + size_text(status.size) +
                                            ", more than 100 times their size"));
    }
    return status;
}

// Closes a libzip file when it goes out of scope.
struct entry_file {
    zip_file_t* handle = nullptr;
    ~entry_file() {
        if (handle != nullptr)
            zip_fclose(handle);
    }
};

std::string entry_read_failure(const zip_archive& archive, const std::string& name,
                               zip_file_t* file) {
    zip_error_t* error = zip_file_get_error(file);
    int code = zip_error_code_zip(error);
    throw_if_out_of_memory(code);
    if (code == ZIP_ER_CRC) {
        return entry_failure(archive, name, "CRC mismatch: its data is damaged");
    }
    if (code == ZIP_ER_INCONS) {
        return entry_failure(archive, name,
                             "size mismatch: it inflates to another size than its header declares");
    }
    return entry_failure(archive, name,
                         std::string("its data is damaged (") + zip_error_strerror(error) + ")");
}

// The size mismatch of an entry that inflated to `filled` bytes, short of
// the `declared` ones; else, once one more read yields nothing, none: the
// inflater would otherwise go on past the declared size.
void require_entry_end(const zip_archive& archive, const std::string& name, zip_file_t* file,
                       std::uint64_t filled, std::uint64_t declared) {
    if (filled < declared) {
        throw fatal_error(entry_failure(archive, name,
                                        "size mismatch: it inflates to " + size_text(filled) +
                                            " but declares " + size_text(declared)));
    }
    char beyond_byte;
    zip_int64_t beyond = zip_fread(file, &beyond_byte, 1);
    if (beyond < 0)
        throw fatal_error(entry_read_failure(archive, name, file));
    if (beyond > 0) {
        throw fatal_error(entry_failure(
            archive, name,
            "size mismatch: it inflates to more than the " + size_text(declared) + " it declares"));
    }
}

// Reads at most `declared` bytes, then requires the entry to end there.
std::string read_entry_bounded(const zip_archive& archive, const std::string& name,
                               zip_file_t* file, std::uint64_t declared) {
    std::string content;
    content.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(declared, 64 * mebibyte)));
    char buffer[64 * 1024];
    while (content.size() < declared) {
        std::uint64_t wanted = std::min<std::uint64_t>(sizeof buffer, declared - content.size());
        zip_int64_t count = zip_fread(file, buffer, wanted);
        if (count < 0)
            throw fatal_error(entry_read_failure(archive, name, file));
        if (count == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(count));
    }
    require_entry_end(archive, name, file, content.size(), declared);
    return content;
}

}  // namespace

zip_archive_ptr zip_archive_open(const std::string& path) {
    return zip_archive_open_bytes(path, read_whole_file(path));
}

namespace {

// Opens libzip's handle on the archive's bytes; on failure, what the bytes
// are told as for `path`.
void open_handle(zip_archive& archive, const std::string& path) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(archive.bytes->data(), archive.bytes->size(), 0, &error);
    if (source != nullptr) {
        // Not ZIP_CHECKCONS: it refuses sound workbooks whose local headers
        // differ from the central directory in the time stamp or the version
        // needed (Excel and other writers make such files). Reads take their
        // sizes from the central directory and are bounded either way, and
        // index_names refuses duplicate names itself.
        archive.handle = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (archive.handle == nullptr)
            zip_source_free(source);
    }
    if (archive.handle == nullptr) {
        throw_if_out_of_memory(zip_error_code_zip(&error));
        std::string meaning = zip_error_meaning(zip_error_code_zip(&error),
                                                zip_error_strerror(&error), *archive.bytes);
        zip_error_fini(&error);
        throw fatal_error(open_failure(path, meaning));
    }
    zip_error_fini(&error);
}

}  // namespace

zip_archive_ptr zip_archive_open_bytes(const std::string& path, std::string bytes) {
    if (bytes.size() > largest_workbook_file) {
        throw fatal_error(open_failure(path, "it is larger than 2 GiB, too large for a workbook"));
    }
    zip_archive_ptr archive(new zip_archive);
    archive->path = path;
    archive->bytes = std::make_shared<const std::string>(std::move(bytes));
    open_handle(*archive, path);
    index_names(*archive);
    return archive;
}

// The names were checked when `archive` was opened; they are taken over.
zip_archive_ptr zip_archive_open_again(const zip_archive& archive) {
    zip_archive_ptr again(new zip_archive);
    again->path = archive.path;
    again->bytes = archive.bytes;
    open_handle(*again, archive.path);
    again->names = archive.names;
    again->index_of = archive.index_of;
    again->by_key = archive.by_key;
    return again;
}

const std::string& zip_archive_bytes(const zip_archive& archive) {
    return *archive.bytes;
}

const std::string& zip_archive_path(const zip_archive& archive) {
    return archive.path;
}

std::vector<std::string> zip_archive_names(const zip_archive& archive) {
    return archive.names;
}

std::optional<std::string> zip_archive_find(const zip_archive& archive,
                                            std::string_view part_name) {
    if (archive.index_of.count(std::string(part_name)) != 0)
        return std::string(part_name);
    auto found = archive.by_key.find(normalised_name(part_name));
    if (found == archive.by_key.end())
        return std::nullopt;
    return found->second;
}

std::string zip_archive_where(const zip_archive& archive, const std::string& name) {
    return archive.path + ": " + name;
}

std::uint64_t zip_archive_declared_size(const zip_archive& archive, const std::string& name) {
    auto found = archive.index_of.find(name);
    zip_stat_t status;
    zip_stat_init(&status);
    if (found == archive.index_of.end() ||
        zip_stat_index(archive.handle, found->second, 0, &status) != 0 ||
        (status.valid & ZIP_STAT_SIZE) == 0)
        return 0;
    return status.size;
}

namespace {

// The entry `name` opened for reading, with its declared sizes checked.
struct opened_entry {
    zip_stat_t status;
    entry_file file;
};

void open_entry(zip_archive& archive, const std::string& name, opened_entry& opened) {
    auto found = archive.index_of.find(name);
    if (found == archive.index_of.end()) {
        throw fatal_error(entry_failure(archive, name, "no such part in the zip archive"));
    }
    opened.status = checked_entry_stat(archive, name, found->second);
    opened.file.handle = zip_fopen_index(archive.handle, found->second, 0);
    if (opened.file.handle == nullptr) {
        zip_error_t* error = zip_get_error(archive.handle);
        throw_if_out_of_memory(zip_error_code_zip(error));
        throw fatal_error(entry_failure(
            archive, name,
            std::string("its data cannot be read (") + zip_error_strerror(error) + ")"));
    }
}

}  // namespace

std::string zip_archive_read(zip_archive& archive, const std::string& name) {
    opened_entry opened;
    open_entry(archive, name, opened);
    return read_entry_bounded(archive, name, opened.file.handle, opened.status.size);
}

// Read straight into the caller's bytes, a piece at a time, so that the
// pieces are checksummed while they are still in the cache.
void zip_archive_read_into(zip_archive& archive, const std::string& name, char* into,
                           std::size_t size, const std::function<void(std::size_t)>& on_read) {
    opened_entry opened;
    open_entry(archive, name, opened);
    if (opened.status.size != size) {
        throw fatal_error(entry_failure(archive, name,
                                        "size mismatch: it declares " +
                                            size_text(opened.status.size) + ", not the " +
                                            size_text(size) + " it was read for"));
    }
    constexpr std::size_t piece = 256 * 1024;
    std::size_t filled = 0;
    while (filled < size) {
        std::size_t wanted = std::min(piece, size - filled);
        zip_int64_t count = zip_fread(opened.file.handle, into + filled, wanted);
        if (count < 0)
            throw fatal_error(entry_read_failure(archive, name, opened.file.handle));
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
        on_read(filled);
    }
    require_entry_end(archive, name, opened.file.handle, filled, size);
}

namespace {

// Owns the libzip objects of an archive being built in memory.
struct archive_in_memory {
    zip_source_t* buffer = nullptr;  // kept past zip_close, it then holds the archive
    zip_t* handle = nullptr;
    ~archive_in_memory() {
        if (handle != nullptr)
            zip_discard(handle);
        if (buffer != nullptr)
            zip_source_free(buffer);
    }
};

// libzip's words for the archive's last error.
std::string libzip_error_text(zip_t* handle) {
    return zip_error_strerror(zip_get_error(handle));
}

// Adds `name` read from `source` (which the archive then owns) to `out`;
// returns its new index.
zip_uint64_t add_entry(zip_t* out, const std::string& name, zip_source_t* source,
                       const std::string& target_path) {
    if (source == nullptr) {
        throw fatal_error(save_failure(target_path, "cannot prepare the part \"" + name + "\" (" +
                                                        libzip_error_text(out) + ")"));
    }
    zip_int64_t index = zip_file_add(out, name.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
        zip_source_free(source);
        throw fatal_error(save_failure(
            target_path, "cannot add the part \"" + name + "\" (" + libzip_error_text(out) + ")"));
    }
    return static_cast<zip_uint64_t>(index);
}

// Adds `content` under `name`, deflated at deflate_level.
void add_new_content(zip_t* out, const std::string& name, const std::string& content,
                     const std::string& target_path) {
    zip_source_t* source = zip_source_buffer(out, content.data(), content.size(), 0);
    zip_uint64_t index = add_entry(out, name, source, target_path);
    if (zip_set_file_compression(out, index, ZIP_CM_DEFLATE, deflate_level) != 0) {
        throw fatal_error(save_failure(target_path, "cannot compress the part \"" + name + "\" (" +
                                                        libzip_error_text(out) + ")"));
    }
}

// Copies entry `index` of `source` as it is stored: its compressed bytes, CRC
// and time stamp go over unchanged, and so do its file attributes.
void add_stored_copy(zip_t* out, zip_archive& source, zip_uint64_t index,
                     const std::string& target_path) {
    const std::string& name = source.names[index];
    zip_source_t* copy = zip_source_zip(out, source.handle, index, ZIP_FL_COMPRESSED, 0, -1);
    zip_uint64_t added = add_entry(out, name, copy, target_path);
    // Left at its default, libzip would deflate an entry that was stored.
    zip_stat_t status;
    zip_stat_init(&status);
    if (zip_stat_index(source.handle, index, 0, &status) != 0 ||
        (status.valid & ZIP_STAT_COMP_METHOD) == 0 ||
        zip_set_file_compression(out, added, status.comp_method, 0) != 0) {
        throw fatal_error(save_failure(
            target_path, "cannot copy the part \"" + name + "\" (" + libzip_error_text(out) + ")"));
    }
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(source.handle, index, 0, &system, &attributes) == 0) {
        zip_file_set_external_attributes(out, added, 0, system, attributes);
    }
}

// A new name that would read as an existing one once letter case and
// backslashes are ignored makes an archive that reading refuses.
void check_new_names(const zip_archive& source, const std::map<std::string, std::string>& replaced,
                     const std::set<std::string>& removed, const std::string& target_path) {
    for (const auto& [name, content] : replaced) {
        if (source.index_of.count(name) != 0)
            continue;
        auto clash = source.by_key.find(normalised_name(name));
        if (clash != source.by_key.end() && removed.count(clash->second) == 0) {
            throw fatal_error(save_failure(
                target_path,
                "the new part \"" + name + "\" clashes with the part \"" + clash->second + "\""));
        }
    }
}

// Parts deflated ahead, each in an archive of its own that holds it alone.
using deflated_parts = std::map<std::string, zip_archive_ptr>;

// Adds the new content of `name`: copied as deflated ahead, else deflated now.
void add_changed_part(zip_t* out, const std::string& name, const std::string& content,
                      const deflated_parts& deflated, const std::string& target_path) {
    auto ahead = deflated.find(name);
    if (ahead != deflated.end())
        add_stored_copy(out, *ahead->second, 0, target_path);
    else
        add_new_content(out, name, content, target_path);
}

void fill_archive(zip_t* out, zip_archive& source,
                  const std::map<std::string, std::string>& replaced,
                  const std::set<std::string>& removed, const deflated_parts& deflated,
                  const std::string& target_path) {
    for (zip_uint64_t index = 0; index < source.names.size(); ++index) {
        const std::string& name = source.names[index];
        if (removed.count(name) != 0)
            continue;
        auto change = replaced.find(name);
        if (change != replaced.end()) {
            add_changed_part(out, name, change->second, deflated, target_path);
        } else {
            add_stored_copy(out, source, index, target_path);
        }
    }
    for (const auto& [name, content] : replaced) {
        if (source.index_of.count(name) == 0 && removed.count(name) == 0) {
            add_changed_part(out, name, content, deflated, target_path);
        }
    }
}

// The bytes that libzip left in the memory buffer after closing.
std::string buffer_bytes(zip_source_t* buffer, const std::string& target_path) {
    zip_stat_t status;
    zip_stat_init(&status);
    if (zip_source_stat(buffer, &status) != 0 || (status.valid & ZIP_STAT_SIZE) == 0 ||
        zip_source_open(buffer) != 0) {
        throw fatal_error(save_failure(target_path, "the new zip archive cannot be read back"));
    }
    std::string bytes(status.size, '\0');
    zip_int64_t count = zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    if (count < 0 || static_cast<std::uint64_t>(count) != status.size) {
        throw fatal_error(save_failure(target_path, "the new zip archive cannot be read back"));
    }
    return bytes;
}

// The archive in memory that `fill` makes in a new archive, closed.
template <typename Fill>
std::string archive_bytes(const std::string& target_path, Fill fill) {
    archive_in_memory out;
    zip_error_t error;
    zip_error_init(&error);
    out.buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (out.buffer != nullptr)
        out.handle = zip_open_from_source(out.buffer, ZIP_TRUNCATE, &error);
    if (out.handle == nullptr) {
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw fatal_error(save_failure(target_path, "cannot start a zip archive (" + text + ")"));
    }
    zip_error_fini(&error);
    zip_source_keep(out.buffer);
    fill(out.handle);
    if (zip_close(out.handle) != 0) {
        throw_if_out_of_memory(zip_error_code_zip(zip_get_error(out.handle)));
        throw fatal_error(save_failure(
            target_path, "cannot write the zip archive (" + libzip_error_text(out.handle) + ")"));
    }
    out.handle = nullptr;
    return buffer_bytes(out.buffer, target_path);
}

// A changed part this large is deflated on a thread of its own, beside the
// others (a form's station sheets), and then copied deflated.
constexpr std::size_t part_deflated_apart = 64 * 1024;

// `content` deflated under `name` in an archive that holds it alone.
zip_archive_ptr deflated_alone(const std::string& name, const std::string& content,
                               const std::string& target_path) {
    std::string bytes = archive_bytes(
        target_path, [&](zip_t* out) { add_new_content(out, name, content, target_path); });
    return zip_archive_open_bytes(target_path, std::move(bytes));
}

// The large parts of `replaced` that stay in the archive, deflated side by
// side.
deflated_parts deflate_large_parts(const std::map<std::string, std::string>& replaced,
                                   const std::set<std::string>& removed,
                                   const std::string& target_path) {
    std::vector<std::pair<std::string, std::future<zip_archive_ptr>>> started;
    // The entry is named, not bound in parts: a lambda may not capture a
    // structured binding in every compiler the build uses.
    for (const auto& entry : replaced) {
        const std::string& name = entry.first;
        const std::string& content = entry.second;
        if (content.size() < part_deflated_apart || removed.count(name) != 0)
            continue;
        started.emplace_back(name, background_start([&name, &content, &target_path] {
                                 return deflated_alone(name, content, target_path);
                             }));
    }
    // A part that its thread could not deflate (its memory ran short beside
    // the others) is deflated in place instead, which tells a true fault.
    deflated_parts deflated;
    for (auto& [name, part] : started) {
        try {
            deflated[name] = part.get();
        } catch (const std::bad_alloc&) {
        } catch (const fatal_error&) {
        }
    }
    return deflated;
}

// The complete new archive, built in memory so that nothing reaches the
// disk before it is whole.
std::string build_archive(zip_archive& source, const std::map<std::string, std::string>& replaced,
                          const std::set<std::string>& removed, const std::string& target_path) {
    check_new_names(source, replaced, removed, target_path);
    deflated_parts deflated = deflate_large_parts(replaced, removed, target_path);
    return archive_bytes(target_path, [&](zip_t* out) {
        fill_archive(out, source, replaced, removed, deflated, target_path);
    });
}

// Refuses, before anything is written, a target that cannot take a file.
void check_target(const std::string& target_path, const std::string& folder) {
    file_facts facts;
    if (!path_facts_of(folder, facts)) {
        throw fatal_error(save_failure(
            target_path, "its folder \"" + folder + "\" does not exist or cannot be reached"));
    }
    if (facts.kind != file_kind::folder) {
        throw fatal_error(save_failure(target_path, "\"" + folder + "\" is not a folder"));
    }
    if (path_facts_of(target_path, facts)) {
        if (facts.kind == file_kind::folder)
            throw fatal_error(save_failure(target_path, "it is a folder"));
        if (facts.kind != file_kind::regular) {
            throw fatal_error(save_failure(target_path, "it is not a regular file"));
        }
    }
}

// Puts `bytes` in place of the target as one step (file_replacing.h): the
// saved file gets the permissions of the file it replaces, else those of a
// new file.
void write_file_replacing(const std::string& target_path, const std::string& bytes) {
    std::string folder = utf8_text(utf8_path(target_path).parent_path());
    if (folder.empty())
        folder.push_back('.');  // not = ".", of which GCC 12 wrongly warns (-Wrestrict)
    check_target(target_path, folder);
    file_replace_fault fault = file_replace(target_path, bytes);
    if (fault == file_replace_fault::cannot_create) {
        throw fatal_error(save_failure(
            target_path, "cannot create a file in its folder (" + system_error_text() + ")"));
    }
    if (fault != file_replace_fault::none)
        throw fatal_error(save_failure(target_path, file_error_text(errno, target_path)));
}

}  // namespace

void zip_archive_write(zip_archive& source, const std::map<std::string, std::string>& replaced,
                       const std::set<std::string>& removed, const std::string& target_path) {
    write_file_replacing(target_path, build_archive(source, replaced, removed, target_path));
}

std::string zip_archive_build(zip_archive& source,
                              const std::map<std::string, std::string>& replaced,
                              const std::set<std::string>& removed,
                              const std::string& target_path) {
    return build_archive(source, replaced, removed, target_path);
}

void zip_archive_place(const std::string& bytes, const std::string& target_path) {
    write_file_replacing(target_path, bytes);
}

}  // namespace tvdispo::detail
