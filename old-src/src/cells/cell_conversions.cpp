#include "cells/cell_conversions.h"

#include "cells/unicode_text.h"

namespace tvdispo {

// Shows and stations typed with stray blanks or in another letter case still
// meet: both sides of every comparison go through this key.
std::string name_key(const value& v) {
    return lower_unicode(trim_unicode(cell_text(v)));
}

// A date typed into a weekday column stands for its day of month.
std::string allowed_days_text(const value& v) {
    if (v.kind == value_kind::date && !v.date.time_only)
        return std::to_string(v.date.day);
    return cell_text(v);
}

}  // namespace tvdispo
