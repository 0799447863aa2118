/*
 * Implements the credits formatting functions. formatCredits formats through ICU's number
 * formatter for the display language, and falls back to a one-decimal printf text when the locale
 * or formatting fails. formatBytes and the decimal helpers print with snprintf. parseLimitInput
 * and editableNumberText turn a typed limit into a value and a stored value back into field text.
 */
#include "pelmkit/ui/ai/PelmCreditsUIFormatter.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pelm::PelmCreditsUIFormatter {

namespace {

using PrintBuffer = std::array<char, 64>;

std::string printedText(const PrintBuffer& buffer, int length) {
    return length > 0 ? std::string(buffer.data(), static_cast<std::size_t>(length))
                      : std::string();
}

std::string oneDecimal(double value) {
    PrintBuffer buffer{};
    return printedText(buffer, std::snprintf(buffer.data(), buffer.size(), "%.1f", value));
}

std::string twoDecimals(double value) {
    PrintBuffer buffer{};
    return printedText(buffer, std::snprintf(buffer.data(), buffer.size(), "%.2f", value));
}

// strtod without the process locale: the point is the only decimal separator.
std::optional<double> wholeTextAsDouble(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const char* begin = text.data();
    // from_chars refuses a leading "+", which the locale-free reading of the field accepts.
    if (begin != end && *begin == '+') {
        ++begin;
        // Only one sign is accepted: "+-5" is refused rather than read as -5.
        if (begin != end && *begin == '-') {
            return std::nullopt;
        }
    }
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The whole text must be consumed, so "1.5x" is refused, as is an empty text or a lone "+".
    if (error != std::errc() || stop != end || begin == end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string formatCredits(double amount, PelmLanguage language) {
    const double sanitized = std::isfinite(amount) && amount > 0 ? amount : 0;
    const double fraction = std::fabs(sanitized - std::round(sanitized));
    int minimumDigits = 0;
    int maximumDigits = 0;
    // E.g. 12.5 gets one to two fraction digits and reads "12.5"; 12.001 gets at most one and
    // reads "12"; 150.75 gets none and reads "151".
    if (sanitized < 100) {
        minimumDigits = fraction >= 0.005 ? 1 : 0;
        maximumDigits = fraction >= 0.005 ? 2 : 1;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale =
        icu::Locale::forLanguageTag(std::string(language.rawValue()), status);
    // An unparseable language tag takes the printf fallback.
    if (U_FAILURE(status)) {
        return oneDecimal(sanitized);
    }
    const icu::number::LocalizedNumberFormatter formatter =
        icu::number::NumberFormatter::withLocale(locale)
            .precision(icu::number::Precision::minMaxFraction(minimumDigits, maximumDigits))
            .roundingMode(UNUM_ROUND_HALFEVEN);
    // ICU calls do nothing once the shared status holds a failure, so one check after both calls
    // covers either.
    const icu::UnicodeString text = formatter.formatDouble(sanitized, status).toString(status);
    std::string result;
    if (U_FAILURE(status) || text.isEmpty()) {
        return oneDecimal(sanitized);
    }
    return text.toUTF8String(result);
}

std::string formatBytes(std::int64_t bytes) {
    if (bytes <= 0) {
        return {};
    }
    // Binary units: 1,610,612,736 bytes read "1.5 GB" and 524,288,000 bytes read "500 MB".
    const double gigabytes = static_cast<double>(bytes) / 1073741824.0;
    if (gigabytes >= 1) {
        PrintBuffer buffer{};
        return printedText(buffer,
                           std::snprintf(buffer.data(), buffer.size(), "%.1f GB", gigabytes));
    }
    PrintBuffer buffer{};
    return printedText(buffer, std::snprintf(buffer.data(), buffer.size(), "%.0f MB",
                                             static_cast<double>(bytes) / 1048576.0));
}

PelmLimitInput parseLimitInput(std::string_view text) {
    const std::string kept = unicode::trimmed(text);
    if (kept.empty()) {
        return {true, std::nullopt};
    }
    std::string normalized;
    for (const char character : kept) {
        // Dropping inner spaces and mapping commas to points reads "1 250,5" as 1250.5, and
        // "1,250" as 1.25.
        if (character == ' ') {
            continue;
        }
        normalized.push_back(character == ',' ? '.' : character);
    }
    const std::optional<double> number = wholeTextAsDouble(normalized);
    if (!number || std::isnan(*number) || *number < 0 || std::isinf(*number)) {
        return {false, std::nullopt};
    }
    if (*number == 0) {
        return {true, std::nullopt};
    }
    return {true, *number};
}

std::string editableNumberText(std::optional<double> value) {
    if (!value || !std::isfinite(*value) || *value <= 0) {
        return {};
    }
    const double rounded = std::round(*value);
    // E.g. 0.001 rounds to 0 and is printed by to_chars as "0.001", the shortest text that reads
    // back as the same double.
    if (rounded == 0 && *value < 0.005) {
        // A stored cap this small would read "0", and saving the field unchanged would remove
        // the cap: it is shown as it is instead.
        PrintBuffer buffer{};
        const auto [end, error] =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), *value);
        return error == std::errc() ? std::string(buffer.data(), end) : twoDecimals(*value);
    }
    // Within 0.005 of a whole number the fraction is dropped: 25.004 gives "25", while 25.3 gives
    // "25.30".
    if (std::fabs(rounded - *value) < 0.005) {
        // From 2^63 up the int64 cast would overflow, so such values are printed with snprintf.
        if (rounded >= 9223372036854775808.0) {
            PrintBuffer buffer{};
            return printedText(buffer,
                               std::snprintf(buffer.data(), buffer.size(), "%.0f", rounded));
        }
        return std::to_string(static_cast<std::int64_t>(rounded));
    }
    return twoDecimals(*value);
}

}  // namespace pelm::PelmCreditsUIFormatter
