#pragma once
// Plan workbooks for the plan reading tests: sheets described as lists of
// cells, written with libxlsxwriter into a temporary working folder (where the
// run log goes), opened for cached values, with a configuration beside them.

#include <sstream>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "config/config.h"
#include "log/run_log.h"
#include "support/temp_folder.h"
#include "support/xlsx_builder.h"

namespace tvdispo::testing {

// One cell of a test sheet.
struct plan_cell {
    enum class kind { text, number, date, time, blank };
    kind what = kind::text;
    int row = 0;
    int column = 0;
    std::string text;
    double number = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

inline plan_cell placed(plan_cell::kind what, int row, int column) {
    plan_cell made;
    made.what = what, made.row = row, made.column = column;
    return made;
}

inline plan_cell text_at(int row, int column, std::string text) {
    plan_cell made = placed(plan_cell::kind::text, row, column);
    made.text = std::move(text);
    return made;
}

inline plan_cell number_at(int row, int column, double number) {
    plan_cell made = placed(plan_cell::kind::number, row, column);
    made.number = number;
    return made;
}

// A date-time cell (midnight unless an hour and minute are given).
inline plan_cell date_at(int row, int column, int year, int month, int day, int hour = 0,
                         int minute = 0) {
    plan_cell made = placed(plan_cell::kind::date, row, column);
    made.year = year, made.month = month, made.day = day, made.hour = hour, made.minute = minute;
    return made;
}

// A time of day alone under a time format.
inline plan_cell time_at(int row, int column, int hour, int minute) {
    plan_cell made = placed(plan_cell::kind::time, row, column);
    made.hour = hour, made.minute = minute;
    return made;
}

// A cell stored with a fill and no value.
inline plan_cell blank_at(int row, int column) {
    return placed(plan_cell::kind::blank, row, column);
}

struct plan_sheet {
    std::string name;
    std::vector<plan_cell> cells;
};

inline void write_plan_cell(xlsx_builder& builder, lxw_worksheet* ws, const plan_cell& each) {
    switch (each.what) {
        case plan_cell::kind::text:
            return builder.text(ws, each.row, each.column, each.text);
        case plan_cell::kind::number:
            return builder.number(ws, each.row, each.column, each.number);
        case plan_cell::kind::date:
            return builder.date(ws, each.row, each.column, each.year, each.month, each.day,
                                each.hour, each.minute, "yyyy-mm-dd hh:mm");
        case plan_cell::kind::time:
            return builder.time(ws, each.row, each.column, each.hour, each.minute);
        case plan_cell::kind::blank:
            return builder.blank(ws, each.row, each.column, builder.format("", 0xFFFF00));
    }
}

// Writes a workbook holding `sheets`, in this order, to `path`.
inline void write_plan(const std::string& path, const std::vector<plan_sheet>& sheets) {
    xlsx_builder builder(path);
    for (const plan_sheet& each : sheets) {
        lxw_worksheet* ws = builder.add_sheet(each.name);
        for (const plan_cell& c : each.cells)
            write_plan_cell(builder, ws, c);
    }
    builder.close();
}

// A plan workbook opened in a temporary working folder, with its config.json
// text parsed. The run log of the test lands in that folder.
struct plan_fixture {
    plan_fixture(const std::vector<plan_sheet>& sheets, const std::string& config_json)
        : cwd(folder.path()) {
        write_plan(folder.file("plan.xlsx"), sheets);
        wb = open_workbook_cached(folder.file("plan.xlsx"));
        conf = parse_config(config_json);
    }

    sheet ws(const std::string& name) const { return sheet_by_name(wb, name); }
    config_section section(const std::string& name) const {
        return config_section_named(conf, name);
    }

    // The lines of this test's log file (none when nothing was logged).
    std::vector<std::string> log_lines() const {
        std::istringstream content(read_file(folder.file(log_file_name())));
        std::vector<std::string> lines;
        for (std::string line; std::getline(content, line);)
            lines.push_back(line);
        return lines;
    }

    temp_folder folder;
    working_folder cwd;
    workbook wb;
    config conf;
};

}  // namespace tvdispo::testing
