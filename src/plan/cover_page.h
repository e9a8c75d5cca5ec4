#pragma once
// Reading the campaign information from the plan's cover page.

#include <string>
#include <vector>

#include "cells/value.h"
#include "cells/workbook.h"
#include "config/config.h"

namespace tvdispo {

// One spot of the campaign: its label (an entry of spot_labels, by place),
// its name (never empty) and its duration (may be empty).
struct spot_info {
    value lab;
    value name;
    value duration;
};

struct cover_page_info {
    value client;  // empty when the cell is empty
    value brand;
    // Where the client and the brand were read ("sheet Cover, cell C2"), for
    // a message that asks to change them.
    std::string client_cell;
    std::string brand_cell;
    value campaign;
    calendar_date start_date;
    calendar_date end_date;
    std::vector<spot_info> spots_info;
};

// Reads the six cover values from the cells that g_conf names. Fatal error
// when a date cell holds no date-time, when there are more spot rows than
// spot_labels, or when a key is missing or cannot address a cell.
cover_page_info extract_cover_page_info(const sheet& ws, const config_section& g_conf);

}  // namespace tvdispo
