/*
 * Checks that dates in day/month/year text are read strictly and written back the same, and that
 * today's date can be set by hand and given back to the clock.
 */
#include <gtest/gtest.h>

#include "engine/platform/Calendar.h"

namespace {

using engine::Calendar;
using namespace std::chrono;

TEST(CalendarTest, ReadsAndWritesDayMonthYearStrictly) {
    // The refused texts include days that the calendar lacks, such as 29/02 in 2023, which is no
    // leap year, and fields without their leading zero.
    const std::vector<std::pair<std::string, std::optional<Calendar::Date>>> cases = {
        {"22/11/2020", year(2020) / November / 22},
        {"05/01/2021", year(2021) / January / 5},
        {"29/02/2024", year(2024) / February / 29},
        {"29/02/2023", std::nullopt},
        {"31/04/2021", std::nullopt},
        {"00/01/2021", std::nullopt},
        {"01/13/2021", std::nullopt},
        {"5/1/2021", std::nullopt},
        {"05-01-2021", std::nullopt},
        {"05/01/21", std::nullopt},
        {" 05/01/2021", std::nullopt},
        {"2021-01-05", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, date] : cases) {
        EXPECT_EQ(Calendar::ParseDayMonthYear(text), date) << text;
        if (date) {
            EXPECT_EQ(Calendar::FormatDayMonthYear(*date), text);
        }
    }
    EXPECT_EQ(Calendar::FormatDayMonthYear(year(987) / March / 4), "04/03/0987");
}

TEST(CalendarTest, TodayIsTheLocalDayUnlessATestSetsIt) {
    EXPECT_TRUE(Calendar::Today().ok());
    // Holds for the whole process until Reset, so the test has to undo it.
    Calendar::SetToday(year(2021) / January / 6);
    EXPECT_EQ(Calendar::Today(), year(2021) / January / 6);
    Calendar::Reset();
    EXPECT_TRUE(Calendar::Today().ok());
}

}  // namespace
