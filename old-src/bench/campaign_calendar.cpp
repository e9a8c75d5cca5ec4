#include "campaign_calendar.h"

#include <chrono>

namespace bench {

int month_days(int year, int month) {
    using namespace std::chrono;
    auto last = year_month_day_last{
        std::chrono::year{year}, month_day_last{std::chrono::month(static_cast<unsigned>(month))}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

int weekday_of(int year, int month, int day) {
    using namespace std::chrono;
    year_month_day date{std::chrono::year{year}, std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))};
    return static_cast<int>(std::chrono::weekday{sys_days{date}}.iso_encoding());
}

double date_serial(int year, int month, int day) {
    using namespace std::chrono;
    year_month_day date{std::chrono::year{year}, std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))};
    year_month_day epoch{std::chrono::year{1899}, December, std::chrono::day{30}};
    return static_cast<double>((sys_days{date} - sys_days{epoch}).count());
}

std::vector<calendar_day> plan_days(const options& chosen) {
    std::vector<calendar_day> days;
    int next_year = chosen.month == 12 ? chosen.year + 1 : chosen.year;
    int next_month = chosen.month == 12 ? 1 : chosen.month + 1;
    for (int day = 1; day <= month_days(chosen.year, chosen.month); ++day)
        days.push_back(
            {chosen.year, chosen.month, day, weekday_of(chosen.year, chosen.month, day), false});
    for (int day = 1; day <= month_days(next_year, next_month); ++day)
        days.push_back({next_year, next_month, day, weekday_of(next_year, next_month, day), true});
    return days;
}

}  // namespace bench
