#include "support/layout_workbook.h"

#include "cells/workbook.h"
#include "support/xlsx_builder.h"

namespace tvdispo::testing {

namespace {

// A cell of the given kind at its place; the builders below set its content.
layout_cell placed(layout_cell::kind what, int row, int column) {
    layout_cell c;
    c.what = what;
    c.row = row;
    c.column = column;
    return c;
}

}  // namespace

layout_cell text_cell(int row, int column, std::string text, std::uint32_t fill) {
    layout_cell c = placed(layout_cell::kind::text, row, column);
    c.text = std::move(text);
    c.fill = fill;
    return c;
}

layout_cell number_cell(int row, int column, double number) {
    layout_cell c = placed(layout_cell::kind::number, row, column);
    c.number = number;
    return c;
}

layout_cell date_cell(int row, int column, int year, int month, int day) {
    layout_cell c = placed(layout_cell::kind::date, row, column);
    c.year = year;
    c.month = month;
    c.day = day;
    return c;
}

layout_cell time_cell(int row, int column, int hour, int minute) {
    layout_cell c = placed(layout_cell::kind::time, row, column);
    c.hour = hour;
    c.minute = minute;
    return c;
}

layout_cell fill_cell(int row, int column, std::uint32_t fill) {
    layout_cell c = placed(layout_cell::kind::blank, row, column);
    c.fill = fill;
    return c;
}

void write_layout(const std::string& path, const std::vector<layout_sheet>& sheets) {
    xlsx_builder builder(path);
    for (const layout_sheet& sheet : sheets) {
        lxw_worksheet* ws = builder.add_sheet(sheet.name);
        for (const layout_cell& c : sheet.cells) {
            lxw_format* format = c.fill ? builder.format("", c.fill) : nullptr;
            switch (c.what) {
                case layout_cell::kind::text:
                    builder.text(ws, c.row, c.column, c.text, format);
                    break;
                case layout_cell::kind::number:
                    builder.number(ws, c.row, c.column, c.number, format);
                    break;
                case layout_cell::kind::date:
                    builder.date(ws, c.row, c.column, c.year, c.month, c.day);
                    break;
                case layout_cell::kind::time:
                    builder.time(ws, c.row, c.column, c.hour, c.minute);
                    break;
                case layout_cell::kind::blank:
                    builder.blank(ws, c.row, c.column, format);
                    break;
            }
        }
    }
    builder.close();
}

std::vector<sheet_snapshot> layout_snapshots(const temp_folder& folder,
                                             const std::vector<layout_sheet>& sheets) {
    std::string path = folder.file("layout.xlsx");
    write_layout(path, sheets);
    workbook wb = open_workbook_cached(path);
    return snapshot_workbook(wb, true);
}

sheet_snapshot layout_snapshot(const layout_sheet& sheet) {
    temp_folder folder;
    return layout_snapshots(folder, {sheet}).front();
}

void add_row(layout_sheet& sheet, int row, int column, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        if (!text.empty())
            sheet.cells.push_back(text_cell(row, column, text));
        ++column;
    }
}

void add_day_numbers(layout_sheet& sheet, int row, int column, int first_day, int last_day) {
    for (int day = first_day; day <= last_day; ++day)
        sheet.cells.push_back(number_cell(row, column++, day));
}

void add_dates(layout_sheet& sheet, int row, int column, int year, int month, int first_day,
               int last_day) {
    for (int day = first_day; day <= last_day; ++day)
        sheet.cells.push_back(date_cell(row, column++, year, month, day));
}

}  // namespace tvdispo::testing
