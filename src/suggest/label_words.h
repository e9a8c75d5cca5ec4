#pragma once
// The words that label a field in plans and forms, in the languages the trade
// uses (English, Croatian and its neighbours, German, Spanish and a few more).
// A label matches when its label_key equals one of its field's words.

#include <string_view>

#include "cells/value.h"

namespace tvdispo {

enum class label_field {
    client,
    brand,
    campaign,
    start_date,
    end_date,
    station,
    show,
    time,
    days,
    position,
    spot_label,
    spot_name,
    duration,
};

// Whether the value is a text that labels `field`.
bool label_means(const value& v, label_field field);

// Whether the value is a text that labels any field: such a cell is a label,
// never the value of another one.
bool is_any_label(const value& v);

// The English name of the field for the listing ("client", "start date").
std::string_view field_name(label_field field);

}  // namespace tvdispo
