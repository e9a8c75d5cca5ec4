#pragma once
// How a cell's value reads in a message about bad input (the plan, the cover
// page, config.json's lists), so that the planner sees what the cell held:
// the one phrasing of a value's kind for messages.

#include <string>

#include "cells/value.h"

namespace tvdispo {

// A phrase for "what the cell holds": nothing (empty), the text "...",
// the number 5, the date-time ..., the time of day ..., the value TRUE.
std::string value_description(const value& v);

}  // namespace tvdispo
