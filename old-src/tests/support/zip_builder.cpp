#include "support/zip_builder.h"

#include <zip.h>

#include <cstring>
#include <stdexcept>

#include "support/temp_folder.h"

namespace tvdispo::testing {

namespace {

void require(bool holds, const std::string& what) {
    if (!holds)
        throw std::runtime_error("zip fixture: " + what);
}

zip_t* open_for_reading(const std::string& path) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    require(archive != nullptr, "cannot open " + path);
    return archive;
}

// Offsets of the local header and of the central directory record of `name`.
std::vector<std::size_t> header_offsets(const std::string& bytes, const std::string& name) {
    std::vector<std::size_t> offsets;
    struct kind {
        const char* signature;
        std::size_t length_offset;
        std::size_t name_offset;
    };
    const kind kinds[] = {{"PK\x03\x04", 26, 30}, {"PK\x01\x02", 28, 46}};
    for (const kind& each : kinds) {
        for (std::size_t at = bytes.find(each.signature, 0, 4); at != std::string::npos;
             at = bytes.find(each.signature, at + 1, 4)) {
            std::size_t length =
                static_cast<unsigned char>(bytes[at + each.length_offset]) +
                256 * static_cast<unsigned char>(bytes[at + each.length_offset + 1]);
            if (length == name.size() && bytes.compare(at + each.name_offset, length, name) == 0) {
                offsets.push_back(at);
                break;
            }
        }
    }
    require(offsets.size() == 2, "no headers for " + name);
    return offsets;
}

void put_u32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int shift = 0; shift < 4; ++shift) {
        bytes[at + shift] = static_cast<char>((value >> (8 * shift)) & 0xff);
    }
}

}  // namespace

std::string zip_build(const std::vector<zip_entry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    require(archive != nullptr, "cannot start an archive");
    zip_source_keep(buffer);
    for (const zip_entry& entry : entries) {
        zip_source_t* source =
            zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_GUESS);
        require(index >= 0, "cannot add " + entry.name);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 entry.deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    require(zip_close(archive) == 0, "cannot close the archive");
    zip_stat_t status;
    zip_source_stat(buffer, &status);
    std::string bytes(status.size, '\0');
    zip_source_open(buffer);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

void zip_write(const std::string& path, const std::vector<zip_entry>& entries) {
    write_file(path, zip_build(entries));
}

std::vector<std::string> zip_names(const std::string& path) {
    zip_t* archive = open_for_reading(path);
    std::vector<std::string> names;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
        names.emplace_back(zip_get_name(archive, static_cast<zip_uint64_t>(index), 0));
    }
    zip_discard(archive);
    return names;
}

namespace {

std::string read_entry(const std::string& path, const std::string& name, zip_flags_t flags,
                       zip_stat_t& status) {
    zip_t* archive = open_for_reading(path);
    zip_stat_init(&status);
    require(zip_stat(archive, name.c_str(), 0, &status) == 0, "no entry " + name);
    zip_file_t* file = zip_fopen(archive, name.c_str(), flags);
    require(file != nullptr, "cannot open entry " + name);
    std::string content((flags & ZIP_FL_COMPRESSED) != 0 ? status.comp_size : status.size, '\0');
    zip_int64_t count = zip_fread(file, content.data(), content.size());
    zip_fclose(file);
    zip_discard(archive);
    require(count == static_cast<zip_int64_t>(content.size()), "short read of " + name);
    return content;
}

}  // namespace

zip_raw_entry zip_raw(const std::string& path, const std::string& name) {
    zip_stat_t status;
    zip_raw_entry raw;
    raw.compressed = read_entry(path, name, ZIP_FL_COMPRESSED, status);
    raw.method = status.comp_method;
    raw.crc = status.crc;
    return raw;
}

std::string zip_content(const std::string& path, const std::string& name) {
    zip_stat_t status;
    return read_entry(path, name, 0, status);
}

void zip_patch(std::string& bytes, const std::string& name, zip_field field, std::uint32_t value) {
    std::vector<std::size_t> offsets = header_offsets(bytes, name);
    // Field offsets in the local header; the central record has them 2 bytes later.
    std::size_t local = field == zip_field::crc               ? 14
                        : field == zip_field::compressed_size ? 18
                                                              : 22;
    put_u32(bytes, offsets[0] + local, value);
    put_u32(bytes, offsets[1] + local + 2, value);
}

void zip_patch_name(std::string& bytes, const std::string& name, const std::string& renamed) {
    require(name.size() == renamed.size(), "renames must keep the length");
    std::vector<std::size_t> offsets = header_offsets(bytes, name);
    bytes.replace(offsets[0] + 30, name.size(), renamed);
    bytes.replace(offsets[1] + 46, name.size(), renamed);
}

}  // namespace tvdispo::testing
