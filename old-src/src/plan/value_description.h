#pragma once
// How a cell's value reads in a fatal error about bad plan input, so that the
// planner sees what the cell held.

#include <string>

#include "cells/value.h"

namespace tvdispo {

// A phrase for "what the cell holds": nothing (empty), the text "...",
// the number 5, the date-time ..., the time of day ..., the value TRUE.
std::string value_description(const value& v);

}  // namespace tvdispo
