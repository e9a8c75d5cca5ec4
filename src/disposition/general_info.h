#pragma once
// Writing the campaign information into a disposition sheet.

#include <cstdint>
#include <string>
#include <vector>

#include "cells/workbook.h"
#include "config/config.h"
#include "plan/cover_page.h"

namespace tvdispo {

// A cell of the block that held another value in the blank, which the block
// wrote over: the keys that name it (the spot table's rows by
// row_disp_spot_start), where it is and what it held.
struct general_info_overwrite {
    std::string what;  // "client name", "spot table"
    std::string row_key;
    std::string column_key;
    std::string sheet;
    std::int64_t row = 0;
    std::int64_t column = 0;
    std::string held;  // the text form of what the cell held
};

// Writes client, brand, campaign, start and end date into the cells whose row
// and column keys d_conf both has, and, when row_disp_spot_start is present,
// one spot row per entry of spots_info. Missing keys write nothing. Gives the
// cells that held a value other than the one written (a caption the keys
// point at by mistake, say), in the order written.
std::vector<general_info_overwrite> fill_general_info(sheet& ws, const config_section& d_conf,
                                                      const cover_page_info& cover);

}  // namespace tvdispo
