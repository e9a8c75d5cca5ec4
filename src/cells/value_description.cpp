#include "cells/value_description.h"

namespace tvdispo {

// Names the kind first, because a planner who typed a date as text sees the
// same characters either way and needs the kind to find the fault.
std::string value_description(const value& v) {
    switch (v.kind) {
        case value_kind::empty:
            return "nothing (the cell is empty)";
        case value_kind::text:
            return "the text \"" + v.text + "\"";
        case value_kind::number:
            return "the number " + cell_text(v);
        case value_kind::date:
            return (v.date.time_only ? "the time of day " : "the date-time ") + cell_text(v);
        case value_kind::other:
            break;
    }
    return "the value " + cell_text(v);
}

}  // namespace tvdispo
