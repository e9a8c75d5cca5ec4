#include "campaign_text.h"

#include <cstdio>

namespace bench {

std::string two_digits(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

// A time of day as the forms write it, hours not wrapped at 24 (25:15).
std::string clock_text(int minutes) {
    return two_digits(minutes / 60) + ":" + two_digits(minutes % 60);
}

// The weekdays of a mask as a list such as 1,2,3,4,5.
std::string weekdays_text(int weekdays) {
    std::string text;
    for (int weekday = 1; weekday <= 7; ++weekday) {
        if ((weekdays & (1 << (weekday - 1))) == 0)
            continue;
        if (!text.empty())
            text += ",";
        text += std::to_string(weekday);
    }
    return text;
}

std::string show_text(const show_ref& show) {
    return (show.promo ? std::string("Promo ") : std::string()) + show_titles[show.title].text;
}

std::string show_upper(const show_ref& show) {
    return (show.promo ? std::string("PROMO ") : std::string()) + show_titles[show.title].upper;
}

}  // namespace bench
