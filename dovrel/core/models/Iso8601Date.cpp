#include "dovrel/core/models/Iso8601Date.h"

#include <array>
#include <cstdio>

namespace dovrel {

namespace {

using namespace std::chrono;

// Reads `count` decimal digits at `at`; -1 when any of them is not a digit.
int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) {
        return -1;
    }
    int value = 0;
    for (std::size_t index = at; index < at + count; ++index) {
        const char character = text[index];
        if (character < '0' || character > '9') {
            return -1;
        }
        value = value * 10 + (character - '0');
    }
    return value;
}

bool charAt(std::string_view text, std::size_t at, char expected) {
    return at < text.size() && text[at] == expected;
}

// The offset east of UTC that the zone designator at `at` names, or absent when it is malformed.
std::optional<minutes> zoneOffsetAt(std::string_view text, std::size_t at) {
    if (text.size() == at + 1 && text[at] == 'Z') {
        return minutes(0);
    }
    if (text.size() != at + 6 || (text[at] != '+' && text[at] != '-') ||
        !charAt(text, at + 3, ':')) {
        return std::nullopt;
    }
    const int hours = digitsAt(text, at + 1, 2);
    const int mins = digitsAt(text, at + 4, 2);
    if (hours < 0 || hours > 23 || mins < 0 || mins > 59) {
        return std::nullopt;
    }
    const minutes offset = std::chrono::hours(hours) + minutes(mins);
    return text[at] == '-' ? -offset : offset;
}

}  // namespace

std::string iso8601Text(Timestamp timestamp) {
    const auto wholeSeconds = floor<seconds>(timestamp);
    const auto day = floor<days>(wholeSeconds);
    const year_month_day date(day);
    const hh_mm_ss<seconds> time(wholeSeconds - day);
    std::array<char, 40> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%04d-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer.data();
}

std::optional<Timestamp> parseIso8601(std::string_view text) {
    const int yearValue = digitsAt(text, 0, 4);
    const int monthValue = digitsAt(text, 5, 2);
    const int dayValue = digitsAt(text, 8, 2);
    const int hourValue = digitsAt(text, 11, 2);
    const int minuteValue = digitsAt(text, 14, 2);
    const int secondValue = digitsAt(text, 17, 2);
    if (yearValue < 0 || monthValue < 0 || dayValue < 0 || hourValue < 0 || minuteValue < 0 ||
        secondValue < 0 || !charAt(text, 4, '-') || !charAt(text, 7, '-') ||
        !charAt(text, 10, 'T') || !charAt(text, 13, ':') || !charAt(text, 16, ':')) {
        return std::nullopt;
    }
    const year_month_day date{year(yearValue), month(static_cast<unsigned>(monthValue)),
                              day(static_cast<unsigned>(dayValue))};
    if (!date.ok() || hourValue > 23 || minuteValue > 59 || secondValue > 59) {
        return std::nullopt;
    }
    const std::optional<minutes> offset = zoneOffsetAt(text, 19);
    if (!offset) {
        return std::nullopt;
    }
    const auto local =
        sys_days(date) + hours(hourValue) + minutes(minuteValue) + seconds(secondValue);
    return Timestamp(local - *offset);
}

}  // namespace dovrel
