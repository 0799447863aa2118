#include "pelmkit/core/text/PelmOutsideJSON.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iterator>
#include <string>

namespace pelm {

namespace {

// How often a stoppable reading looks at its stop request: a few kilobytes take a moment even
// for a slow parser.
constexpr std::size_t kBytesBetweenStopChecks = 16 * 1024;

// Follows the nesting of arrays and objects outside strings, piece after piece of one text.
class NestingScanner {
  public:
    explicit NestingScanner(std::size_t maximumDepth) : maximumDepth_(maximumDepth) {}

    // The offset in the whole text (`piece` starts at `start`) at which the nesting goes too
    // deep; absent while it does not.
    std::optional<std::size_t> scan(std::string_view piece, std::size_t start) {
        for (std::size_t offset = 0; offset < piece.size(); ++offset) {
            const char c = piece[offset];
            if (inString_) {
                if (escaped_) {
                    escaped_ = false;
                } else if (c == '\\') {
                    escaped_ = true;
                } else if (c == '"') {
                    inString_ = false;
                }
            } else if (c == '"') {
                inString_ = true;
            } else if (c == '[' || c == '{') {
                if (++depth_ > maximumDepth_) {
                    return start + offset;
                }
            } else if ((c == ']' || c == '}') && depth_ > 0) {
                --depth_;
            }
        }
        return std::nullopt;
    }

  private:
    std::size_t maximumDepth_;
    std::size_t depth_ = 0;
    bool inString_ = false;
    bool escaped_ = false;
};

// The bytes of a text as nlohmann's parser reads them, one after the other, throwing
// PelmOutsideJSONStopped at the next check after a stop request.
class StopCheckingIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    StopCheckingIterator(const char* at, const std::stop_token* stop) : at_(at), stop_(stop) {}

    reference operator*() const { return *at_; }
    StopCheckingIterator& operator++() {
        ++at_;
        if (--untilCheck_ == 0) {
            untilCheck_ = kBytesBetweenStopChecks;
            if (stop_->stop_requested()) {
                throw PelmOutsideJSONStopped();
            }
        }
        return *this;
    }
    StopCheckingIterator operator++(int) {
        StopCheckingIterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const StopCheckingIterator& left, const StopCheckingIterator& right) {
        return left.at_ == right.at_;
    }

  private:
    const char* at_;
    const std::stop_token* stop_;
    std::size_t untilCheck_ = kBytesBetweenStopChecks;
};

}  // namespace

std::optional<std::size_t> excessiveJSONNestingOffset(std::string_view text,
                                                      std::size_t maximumDepth) {
    return NestingScanner(maximumDepth).scan(text, 0);
}

nlohmann::json parseOutsideJSON(std::string_view text, const std::stop_token& stop) {
    NestingScanner nesting(maximumOutsideJSONDepth);
    for (std::size_t start = 0; start < text.size(); start += kBytesBetweenStopChecks) {
        if (stop.stop_requested()) {
            throw PelmOutsideJSONStopped();
        }
        if (nesting.scan(text.substr(start, kBytesBetweenStopChecks), start)) {
            return nlohmann::json(nlohmann::json::value_t::discarded);
        }
    }
    return nlohmann::json::parse(StopCheckingIterator(text.data(), &stop),
                                 StopCheckingIterator(text.data() + text.size(), &stop), nullptr,
                                 false);
}

template <PelmJSONValue Json>
Json parseOutsideJSON(std::string_view text) {
    if (excessiveJSONNestingOffset(text, maximumOutsideJSONDepth)) {
        return Json(Json::value_t::discarded);
    }
    return Json::parse(text, nullptr, false);
}

template <PelmJSONValue Json>
Json parseOutsideJSONOrThrow(std::string_view text) {
    if (const std::optional<std::size_t> offset =
            excessiveJSONNestingOffset(text, maximumOutsideJSONDepth)) {
        // Byte positions of nlohmann's parse errors count from 1.
        throw Json::parse_error::create(101, *offset + 1,
                                        "syntax error while parsing value - nesting deeper than " +
                                            std::to_string(maximumOutsideJSONDepth) + " levels",
                                        nullptr);
    }
    return Json::parse(text);
}

template nlohmann::json parseOutsideJSON<nlohmann::json>(std::string_view);
template nlohmann::ordered_json parseOutsideJSON<nlohmann::ordered_json>(std::string_view);
template nlohmann::json parseOutsideJSONOrThrow<nlohmann::json>(std::string_view);
template nlohmann::ordered_json parseOutsideJSONOrThrow<nlohmann::ordered_json>(std::string_view);

}  // namespace pelm
