#pragma once
// Writing the campaign information into a disposition sheet.

#include "cells/workbook.h"
#include "config/config.h"
#include "plan/cover_page.h"

namespace tvdispo {

// Writes client, brand, campaign, start and end date into the cells whose row
// and column keys d_conf both has, and, when row_disp_spot_start is present,
// one spot row per entry of spots_info. Missing keys write nothing.
void fill_general_info(sheet& ws, const config_section& d_conf, const cover_page_info& cover);

}  // namespace tvdispo
