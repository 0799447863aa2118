#pragma once

#include "pelmkit/core/text/PelmJSONValue.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string_view>

namespace pelm {

// The one way into the kit and into Dovrel for JSON that this process did not write itself:
// replies of servers and local peers, streamed lines, files other programs share or the user
// imports, messages of the suite's siblings, tool-call arguments a model wrote.
//
// nlohmann's parser itself is iterative, but copying, comparing and writing a parsed value recurse
// once per level of nesting, so a text nested a hundred thousand arrays deep overflows the stack
// of whichever code touches the value next. No document of ours comes near this depth; a text
// that goes beyond it is treated as text that is not JSON at all.
inline constexpr std::size_t maximumOutsideJSONDepth = 256;

// The offset of the byte at which arrays and objects of `text` open more than `maximumDepth`
// levels deep, counted outside strings in one pass without recursion; absent when they never
// do. Text that is not JSON is measured as far as this reading goes; the parser rejects it anyway.
std::optional<std::size_t> excessiveJSONNestingOffset(std::string_view text,
                                                      std::size_t maximumDepth);

// `text` parsed as one whole JSON document, as nlohmann's non-throwing parse gives it: a
// discarded value (is_discarded()) when it is not JSON or nests deeper than
// maximumOutsideJSONDepth.
template <PelmJSONValue Json = nlohmann::json>
Json parseOutsideJSON(std::string_view text);

// The same for callers whose error handling rests on nlohmann's exceptions: throws
// nlohmann::json::parse_error, also for a text that nests too deep (naming the byte where it went
// too deep).
template <PelmJSONValue Json = nlohmann::json>
Json parseOutsideJSONOrThrow(std::string_view text);

// A reading of outside JSON given up on a stop request.
class PelmOutsideJSONStopped : public std::runtime_error {
  public:
    PelmOutsideJSONStopped() : std::runtime_error("The reading of the JSON text was stopped.") {}
};

// parseOutsideJSON that also gives up, throwing PelmOutsideJSONStopped, once `stop` is
// requested: it looks at the request after every few kilobytes, so that a reader of a reply of
// megabytes (a model's tool calls) can be told to stop at any point of it.
nlohmann::json parseOutsideJSON(std::string_view text, const std::stop_token& stop);

}  // namespace pelm
