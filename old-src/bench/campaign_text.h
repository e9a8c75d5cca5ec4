#pragma once
// The model's values as the plan and the forms write them.

#include <string>

#include "campaign_model.h"

namespace bench {

// `number` with at least two digits (07).
std::string two_digits(int number);

// A time of day as the forms write it, hours not wrapped at 24 (25:15).
std::string clock_text(int minutes);

// The weekdays of a mask as a list such as 1,2,3,4,5.
std::string weekdays_text(int weekdays);

// A show as the plan and the blank write it.
std::string show_text(const show_ref& show);

// A show in upper case, as the programme row copy writes it.
std::string show_upper(const show_ref& show);

}  // namespace bench
