#include "conversion/blank_batch.h"

#include <optional>
#include <string_view>
#include <utility>

#include "cells/workbook_format.h"
#include "errors/fatal_error.h"
#include "files/blank_copy.h"
#include "platform/file_facts.h"
#include "platform/utf8_path.h"

namespace tvdispo {

namespace {

// The file a path names, for telling two names of one blank; nullopt when
// nothing is there (the blank's turn then says so).
std::optional<std::pair<std::uint64_t, std::uint64_t>> identity_of(const std::string& path) {
    file_facts facts;
    if (!path_facts_of(path, facts))
        return std::nullopt;
    return std::pair(facts.volume, facts.identity);
}

// The blank's bytes when they start as a legacy workbook; nullopt otherwise.
// A fault here is not told: the profile's turn reads the blank again and
// tells it in its place, after the profiles before it are made.
std::optional<std::string> legacy_bytes(const std::string& source) {
    try {
        std::string bytes = read_input_file(source, "blank disposition");
        if (workbook_format_of_bytes(bytes) == workbook_format::legacy_workbook)
            return bytes;
    } catch (const fatal_error&) {
    }
    return std::nullopt;
}

// Copies each distinct legacy blank of `sources` into the folder as
// blank-N.xls; the others are left out.
void copy_blanks(const std::vector<std::string>& sources, blank_batch& batch) {
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> by_file;
    for (const std::string& source : sources) {
        if (batch.by_source.contains(source))
            continue;
        std::optional<std::pair<std::uint64_t, std::uint64_t>> file = identity_of(source);
        if (!file)
            continue;
        if (auto known = by_file.find(*file); known != by_file.end()) {
            batch.by_source[source] = known->second;
            continue;
        }
        std::optional<std::string> bytes = legacy_bytes(source);
        if (!bytes)
            continue;
        batch_blank blank;
        blank.source = source;
        blank.copy =
            batch.folder->path / ("blank-" + std::to_string(batch.blanks.size() + 1) + ".xls");
        blank.said = batch.folder->path / "soffice.log";
        write_as_new_file(utf8_text(blank.copy), *bytes);
        by_file[*file] = batch.blanks.size();
        batch.by_source[source] = batch.blanks.size();
        batch.blanks.push_back(std::move(blank));
    }
}

// Converts the copies by one call. A call that overran its time limit was
// killed, perhaps halfway through a file: none of its files is taken
// (converter_convert gives none). Of a call that ended, each file that came
// out starting as a zip is taken, to be checked in full at its turn.
void convert_copies(blank_batch& batch, const conversion_settings& settings) {
    std::optional<std::string> program = converter_program(settings);
    if (!program)
        return;
    std::filesystem::path out = batch.folder->path / "out";
    make_folder(out);
    std::vector<std::filesystem::path> inputs;
    for (const batch_blank& blank : batch.blanks)
        inputs.push_back(blank.copy);
    conversion_result result = converter_convert(
        {*program, *batch.folder, inputs, "xlsx", out, batch.blanks[0].said, settings});
    for (std::size_t index = 0; index < batch.blanks.size(); ++index) {
        if (result.end.outcome == child_outcome::timed_out)
            batch.blanks[index].stopped_after_seconds = result.time_limit_seconds;
        batch.blanks[index].only_file = batch.blanks.size() == 1;
        const std::filesystem::path& converted = result.files[index].output;
        if (!converted.empty() &&
            workbook_format_of_file(utf8_text(converted)) == workbook_format::zipped_workbook)
            batch.blanks[index].converted = converted;
    }
}

}  // namespace

blank_batch convert_blank_batch(const std::vector<std::string>& sources,
                                const conversion_settings& settings) {
    blank_batch batch;
    if (sources.empty())
        return batch;
    // The batch only saves time: whatever fails here (the private folder, a
    // copy, the call) leaves its blanks to be converted alone at their turn,
    // where the same fault is told in its place.
    try {
        batch.folder = std::make_shared<conversion_folder>();
        copy_blanks(sources, batch);
        if (!batch.blanks.empty())
            convert_copies(batch, settings);
    } catch (const fatal_error&) {
        for (batch_blank& blank : batch.blanks)
            blank.converted.clear();
    }
    if (batch.blanks.empty())
        batch.folder.reset();
    return batch;
}

const batch_blank* batch_blank_of(const blank_batch& batch, const std::string& source) {
    auto found = batch.by_source.find(source);
    return found == batch.by_source.end() ? nullptr : &batch.blanks[found->second];
}

}  // namespace tvdispo
