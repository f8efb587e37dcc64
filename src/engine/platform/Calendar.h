#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Local calendar days: today's date from one clock that tests can set, and the day/month/year text form.
class Calendar {
public:
    using Date = std::chrono::year_month_day;

    // Today's date on this machine's local calendar, or the date a test has set.
    static Date Today();
    // Fixes Today() to `date` until cleared with an empty value. For tests.
    static void SetToday(std::optional<Date> date);
    static void Reset() { SetToday(std::nullopt); }

    // "dd/MM/yyyy": two-digit day, two-digit month, four-digit year, slashes between; a real date only.
    static std::optional<Date> ParseDayMonthYear(std::string_view text);
    static std::string FormatDayMonthYear(Date date);
};

}  // namespace engine
