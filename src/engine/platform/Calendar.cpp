/*
 * Supplies the current local date, unless a fixed one overrides it, and converts dates to and from
 * strict ten-character text.
 */
#include "engine/platform/Calendar.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {

std::optional<Calendar::Date>& Fixed() {
    static std::optional<Calendar::Date> fixed;
    return fixed;
}

// Does no bounds check: the caller must ensure that from + count lies within the text. On failure
// `out` may hold a partial number.
bool Digits(std::string_view text, size_t from, size_t count, unsigned& out) {
    out = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return true;
}

}  // namespace

Calendar::Date Calendar::Today() {
    if (Fixed()) return *Fixed();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 124 and 0 become January 2024.
    return Date{std::chrono::year(local.tm_year + 1900), std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

void Calendar::SetToday(std::optional<Date> date) { Fixed() = date; }

std::optional<Calendar::Date> Calendar::ParseDayMonthYear(std::string_view text) {
    unsigned d = 0, m = 0, y = 0;
    // The length check comes first, which makes the fixed indexes here and in Digits valid.
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
    if (!Digits(text, 0, 2, d) || !Digits(text, 3, 2, m) || !Digits(text, 6, 4, y)) return std::nullopt;
    const Date date{std::chrono::year(static_cast<int>(y)), std::chrono::month(m), std::chrono::day(d)};
    // Digits alone would let 31/02/2024 through; ok() rejects days the month lacks.
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string Calendar::FormatDayMonthYear(Date date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return text;
}

}  // namespace engine
