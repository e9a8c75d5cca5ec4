#pragma once
// Cell values: what a cell holds, as a plain copy that outlives its workbook.
// Also the calendar date of the cover page and the text forms of values.

#include <cstdint>
#include <string>

#include "cells/calendar.h"

namespace tvdispo {

enum class value_kind { empty, text, number, date, other };

// The values of kind other: truth values and error values as stored, formulas
// (read in the editing mode), and configuration entries that are lists or
// objects, which compare unequal to every cell and cannot be written.
enum class other_kind { boolean, error, formula, unwritable };

// A date value: a date-time, or a time of day alone. Year, month and day are
// kept as fields (not as a day count) because the 1900 date system has a
// 29 February 1900 that the calendar lacks.
struct date_value {
    bool time_only = false;
    std::int64_t year = 0;                // unused when time_only
    int month = 0;                        // 1..12, unused when time_only
    int day = 0;                          // 1..31, unused when time_only
    std::int64_t microsecond_of_day = 0;  // 0 .. 86'399'999'999
};

struct value {
    value_kind kind = value_kind::empty;
    std::string text;                        // kind text; kind other: TRUE/FALSE, the error code,
                                             // the formula without "=", or the JSON text
    double number = 0;                       // kind number
    date_value date;                         // kind date
    other_kind other = other_kind::boolean;  // kind other
};

value make_empty();
value make_text(std::string text);
value make_number(double number);
value make_date(const date_value& date);
value make_calendar_date(const calendar_date& date);  // a date-time at midnight
value make_boolean(bool truth);
value make_error(std::string code);
value make_formula(std::string formula);
value make_unwritable(std::string json_text);

bool is_empty(const value& v);

// Equality of values: same kind and same value. Texts compare by their
// characters, numbers by value, dates as instants; the empty value equals only
// the empty value; values of different kinds are never equal.
bool operator==(const value& a, const value& b);

// Chronological order of two date values (date-time before later date-time).
// Time-only values sort before date-time values.
bool date_less(const date_value& a, const date_value& b);

// The calendar date of a date value in the date-time form. Throws fatal_error
// (naming `what`) for a time-only value, which has no calendar date.
calendar_date calendar_date_of(const date_value& date, const std::string& what);

// The text form of a value: "None" for empty, the text itself, the digits of a
// whole number below 1e16 in magnitude (negative zero gives 0), the shortest round-trip form of a
// real number, YYYY-MM-DD HH:MM:SS[.ffffff] or HH:MM:SS[.ffffff] for dates; TRUE/FALSE, the error
// code or "=" and the formula for kind other.
std::string cell_text(const value& v);

// The text form of a real number: shortest round-trip digits, positional from
// 1e-4 up to below 1e16 with at least one digit after the point, with an
// exponent (1e-05, 1.5e+16) otherwise. Used for times in messages too.
// Zero is 0.0, negative zero -0.0; NaN and the infinities read nan, inf, -inf.
std::string real_text(double number);

// YYYY-MM-DD, as calendar dates read in the log and in messages. Years
// beyond 9999 show all their digits, years below 0 a minus sign before four
// digits at least (-0001).
std::string calendar_date_text(const calendar_date& date);

// The date value of a serial number in the 1900 or the 1904 date system; a
// serial below 1 gives a time of day alone (from the fraction above the next
// lower whole number: -0.25 is 18:00:00). Times are rounded to the nearest
// millisecond, so a serial standing for a whole second gives that second.
// Serial 60 of the 1900 system is 1900-02-29. Fatal error (naming `where`,
// the file and cell) for NaN, infinities and magnitudes of 9e18 or more.
date_value date_from_serial(double serial, bool date1904, const std::string& where = "");

// The serial number of a date value, the inverse of date_from_serial. Fatal
// error (naming `where`) for a date-time before the first date that the date
// system stores as a serial of 1 or more (1900-01-01, 1904-01-02): any smaller
// serial would read back as a time of day.
double serial_from_date(const date_value& date, bool date1904, const std::string& where = "");

}  // namespace tvdispo
