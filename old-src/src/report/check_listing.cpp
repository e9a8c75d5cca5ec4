#include "report/check_listing.h"

#include <algorithm>
#include <vector>

#include "report/run_summary.h"

namespace tvdispo {

namespace {

const std::vector<std::string> count_titles = {"spots", "exact",      "relaxed",
                                               "moved", "next month", "no cell"};

std::string padded(const std::string& text, std::size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

std::string table_row(const std::string& first, std::size_t first_width,
                      const std::vector<std::string>& cells) {
    std::string line = padded(first, first_width);
    for (std::size_t index = 0; index < cells.size(); ++index)
        line += "  " + padded(cells[index], count_titles[index].size());
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line + "\n";
}

std::vector<std::string> counts_of(const station_tally& tally) {
    std::int64_t counts[] = {tally.read,  tally.exact,      tally.relaxed,
                             tally.moved, tally.next_month, tally.no_cell};
    std::vector<std::string> cells;
    for (std::int64_t count : counts)
        cells.push_back(std::to_string(count));
    return cells;
}

std::string station_table(const run_record& record) {
    std::vector<station_tally> tallies = station_tallies(record);
    std::size_t width = std::string("station").size();
    for (const station_record& station : record.stations)
        width = std::max(width, station.tv.size() + (station.profile.empty() ? 13 : 0));
    std::string text = table_row("station", width, count_titles);
    for (std::size_t index = 0; index < record.stations.size(); ++index) {
        const station_record& station = record.stations[index];
        std::string name = station.tv + (station.profile.empty() ? " (no profile)" : "");
        text += table_row(name, width, counts_of(tallies[index]));
    }
    return text + table_row("total", width, counts_of(tallies.back()));
}

std::string verdict(const run_record& record) {
    switch (record.outcome) {
        case run_outcome::complete:
            return "Check: a run would complete.\n";
        case run_outcome::refused:
            return "Check: a run would be refused.\n";
        case run_outcome::stopped:
            break;
    }
    return "Check: a run would stop with an error.\n";
}

}  // namespace

std::string check_listing(const run_record& record) {
    std::string text = std::string(35, '-') + "\n" + station_table(record);
    text += "Problems: " + std::to_string(record.problems.size()) + "\n";
    for (const std::string& problem : record.problems)
        text += "  " + problem + "\n";
    std::vector<attention_item> items = attention_items(record);
    text += "Attention: " + std::to_string(items.size()) + "\n";
    for (const attention_item& item : items) {
        text += "  " + item.what + "\n";
        text += "    where: " + item.where + "\n";
        text += "    check: " + item.check + "\n";
    }
    return text + verdict(record);
}

}  // namespace tvdispo
