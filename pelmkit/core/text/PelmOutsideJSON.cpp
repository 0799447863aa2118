#include "pelmkit/core/text/PelmOutsideJSON.h"

#include <nlohmann/json.hpp>

#include <string>

namespace pelm {

std::optional<std::size_t> excessiveJSONNestingOffset(std::string_view text,
                                                      std::size_t maximumDepth) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        const char c = text[offset];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maximumDepth) {
                return offset;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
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
