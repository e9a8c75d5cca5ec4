#pragma once
// The optional columns of a plan row that only the programme row copy uses:
// the allowed days of the slot and its position value.

#include <cstdint>

#include "cells/value.h"
#include "cells/workbook.h"
#include "config/config.h"

namespace tvdispo {

// The columns of a plan profile; 0 where the read is switched off.
struct extra_columns {
    std::int64_t col_allowed_days = 0;
    std::int64_t col_position = 0;
};

// Looks up col_allowed_days and col_position (both required; above 0 switches
// the read on). Fatal error when one is missing, or is above 0 and no column.
extra_columns extra_columns_of(const config_section& p_conf);

// allowed_days_text of the row's allowed-days cell as a text ("None" for an
// empty cell); the empty value when the read is off.
value read_allowed_days(const sheet& ws, std::int64_t row, const extra_columns& columns);

// The row's position cell's value, unchanged; the empty value when the read is off.
value read_position(const sheet& ws, std::int64_t row, const extra_columns& columns);

}  // namespace tvdispo
