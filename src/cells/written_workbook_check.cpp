// The check of a workbook just written, read back whole from its bytes.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <numeric>
#include <optional>

#include "cells/format_limits.h"
#include "cells/workbook.h"
#include "cells/workbook_data.h"
#include "cells/xml_part.h"
#include "cells/xml_stream_check.h"
#include "platform/background_work.h"

namespace tvdispo {

namespace {

// The threads that share the entries of a workbook: its largest part (a
// report's spot list) takes one, the rest share the others.
constexpr std::size_t read_back_workers = 4;

// The value of the r attribute of a row or cell start tag: libxlsxwriter
// writes it first, so it is looked for there before anywhere else.
std::string_view reference_attribute(std::string_view attributes) {
    constexpr std::string_view first = " r=\"";
    if (attributes.starts_with(first)) {
        std::size_t close = attributes.find('"', first.size());
        if (close != std::string_view::npos)
            return attributes.substr(first.size(), close - first.size());
    }
    return detail::xml_stream_attribute(attributes, "r");
}
// Counts a worksheet part's rows and its cells in column A, as their r
// attributes give them (libxlsxwriter writes one on every row and cell).
void count_start_tag(void* context, std::string_view element, std::string_view attributes) {
    written_sheet& shape = *static_cast<written_sheet*>(context);
    // Most tags are the <is>, <t> and <v> inside cells: told apart from <row>
    // and <c> by their last letter before their prefix is sought.
    if (element.empty() || (element.back() != 'c' && element.back() != 'w'))
        return;
    if (element != "c" && element != "row")
        element = detail::xml_local_part(element);
    if (element == "row") {
        std::string_view r = reference_attribute(attributes);
        std::int64_t row = 0;
        for (char digit : r)
            row = digit >= '0' && digit <= '9' && row < last_row_of_format * 10
                      ? row * 10 + (digit - '0')
                      : row;
        shape.last_row = std::max(shape.last_row, row);
    } else if (element == "c") {
        std::string_view r = reference_attribute(attributes);
        if (r.size() >= 2 && r[0] == 'A' && r[1] >= '0' && r[1] <= '9')
            ++shape.first_column_cells;
    }
}

// How far the inflating of a worksheet has come, shared by the thread that
// inflates it and the one that checks it.
struct arriving_part {
    std::mutex lock;
    std::condition_variable grown;
    std::size_t ready = 0;
    bool complete = false;  // inflated whole, its size and CRC checked
    bool failed = false;    // the inflating ended with a fault
};

// Thrown to end the check of a part whose inflating failed.
struct part_not_inflated {};

detail::xml_arrival wait_for_part(void* context, std::size_t seen) {
    arriving_part& part = *static_cast<arriving_part*>(context);
    std::unique_lock<std::mutex> held(part.lock);
    part.grown.wait(held, [&] { return part.ready > seen || part.complete || part.failed; });
    if (part.failed)
        throw part_not_inflated{};
    return detail::xml_arrival{part.ready, part.complete};
}

// A part that large is checked while it is inflated, on two threads, so
// that it costs about the longer of the two rather than their sum.
constexpr std::uint64_t checked_while_inflated = 1024 * 1024;
// The largest part inflated so: its bytes are set aside whole before they
// are inflated, which no larger declared size (a bomb in the making) gets.
constexpr std::uint64_t largest_checked_while_inflated = 64 * 1024 * 1024;

// The worksheet `entry` inflated on a thread of its own while this one
// checks it; empty when no thread could be had (nothing was read then).
std::optional<written_sheet> worksheet_checked_while_inflated(detail::zip_archive& archive,
                                                              const std::string& entry,
                                                              const std::string& name,
                                                              std::uint64_t size) {
    // Not set to zeros first: the inflating writes every byte before the
    // check reads it, and a large part's zeros would cost as much as a tenth
    // of its inflating, all before the inflating starts.
    std::size_t length = static_cast<std::size_t>(size);
    std::unique_ptr<char[]> content = std::make_unique_for_overwrite<char[]>(length);
    arriving_part part;
    auto tell = [&part](bool complete, bool failed, std::size_t ready) {
        {
            std::lock_guard<std::mutex> held(part.lock);
            part.ready = ready;
            part.complete = complete;
            part.failed = failed;
        }
        part.grown.notify_one();
    };
    std::future<void> inflating = background_start([&] {
        try {
            detail::zip_archive_read_into(archive, entry, content.get(), length,
                                          [&](std::size_t ready) { tell(false, false, ready); });
        } catch (...) {
            tell(false, true, 0);
            throw;
        }
        tell(true, false, length);
    });
    if (inflating.wait_for(std::chrono::seconds(0)) == std::future_status::deferred)
        return std::nullopt;
    written_sheet shape{name, 0, 0};
    try {
        detail::xml_stream_check_arriving(std::string_view(content.get(), length),
                                          detail::zip_archive_where(archive, entry),
                                          count_start_tag, &shape, wait_for_part, &part);
    } catch (const part_not_inflated&) {
        inflating.get();  // throws the fault of the inflating
        throw;
    }
    inflating.get();
    return shape;
}

// One entry of the archive, and what its check found.
struct entry_check {
    std::string entry;
    const std::string* sheet_name = nullptr;  // set for a worksheet
    std::uint64_t declared_size = 0;
    std::optional<written_sheet> shape;  // a worksheet's, once checked
    std::exception_ptr fault;
};

// Inflates the entry (its size and CRC checked) and checks its XML: a
// worksheet without a tree, any other part by the parser.
void check_entry(detail::zip_archive& archive, entry_check& check) {
    if (check.sheet_name != nullptr && check.declared_size >= checked_while_inflated &&
        check.declared_size <= largest_checked_while_inflated) {
        detail::zip_archive_ptr inflating = detail::zip_archive_open_again(archive);
        check.shape = worksheet_checked_while_inflated(*inflating, check.entry, *check.sheet_name,
                                                       check.declared_size);
        if (check.shape)
            return;
    }
    std::string content = detail::zip_archive_read(archive, check.entry);
    std::string where = detail::zip_archive_where(archive, check.entry);
    if (check.sheet_name != nullptr) {
        written_sheet shape{*check.sheet_name, 0, 0};
        detail::xml_stream_check(content, where, count_start_tag, &shape);
        check.shape = shape;
    } else if (check.entry.ends_with(".xml") || check.entry.ends_with(".rels")) {
        pugi::xml_document document;
        detail::xml_part_parse(document, content, where);
    }
}

// Every entry checked, the largest first, on threads that share them (each
// reads through a handle of its own); an entry whose thread ran short of
// memory beside the others is checked again here, alone. Each entry's fault
// stays with it, so that the caller tells the first in archive order.
void check_entries(detail::zip_archive& archive, std::vector<entry_check>& checks) {
    std::vector<std::size_t> order(checks.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
        return checks[left].declared_size > checks[right].declared_size;
    });
    std::vector<detail::zip_archive_ptr> handles(read_back_workers);
    auto work = [&](std::size_t worker, std::size_t index) {
        entry_check& check = checks[order[index]];
        try {
            if (worker != 0 && !handles[worker])
                handles[worker] = detail::zip_archive_open_again(archive);
            check_entry(worker == 0 ? archive : *handles[worker], check);
        } catch (...) {
            check.fault = std::current_exception();
        }
    };
    background_share(checks.size(), read_back_workers, work);
    handles.clear();
    for (entry_check& check : checks) {
        if (!check.fault)
            continue;
        try {
            std::rethrow_exception(check.fault);
        } catch (const std::bad_alloc&) {
            check.fault = nullptr;
            try {
                check_entry(archive, check);
            } catch (...) {
                check.fault = std::current_exception();
            }
        } catch (...) {
        }
    }
}

}  // namespace

std::vector<written_sheet> check_written_workbook(const std::string& name,
                                                  const std::string& bytes) {
    workbook wb = detail::open_workbook(name, detail::zip_archive_open_bytes(name, bytes), false);
    detail::workbook_data& book = wb.data();
    std::map<std::string, std::string> worksheet_names;
    for (const detail::worksheet_data& each : book.sheets)
        worksheet_names.emplace(each.part, each.name);
    std::vector<entry_check> checks;
    for (const std::string& entry : detail::zip_archive_names(*book.archive)) {
        auto worksheet = worksheet_names.find(entry);
        checks.push_back(entry_check{
            entry, worksheet == worksheet_names.end() ? nullptr : &worksheet->second,
            detail::zip_archive_declared_size(*book.archive, entry), std::nullopt, nullptr});
    }
    check_entries(*book.archive, checks);
    std::map<std::string, written_sheet> shapes;
    for (const entry_check& check : checks) {
        if (check.fault)
            std::rethrow_exception(check.fault);
        if (check.shape)
            shapes[check.entry] = *check.shape;
    }
    std::vector<written_sheet> sheets;
    for (const detail::worksheet_data& each : book.sheets) {
        auto found = shapes.find(each.part);
        if (found == shapes.end())
            throw fatal_error(name + ": its sheet '" + each.name + "' (" + each.part +
                              ") is missing");
        sheets.push_back(found->second);
    }
    return sheets;
}

}  // namespace tvdispo
