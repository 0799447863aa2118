#pragma once

#include <nlohmann/json_fwd.hpp>

#include <concepts>

namespace pelm {

// The two JSON types our records are written to: nlohmann::json, which sorts an object's keys
// (the store's documents and exports), and nlohmann::ordered_json, which keeps them in the order
// written (the suite's files). A type's to_json/from_json is one function template over this
// concept, defined in the type's .cpp and instantiated there for exactly these two: the header
// needs no more than json_fwd.hpp, and each form is written once for both.
template <class Json>
concept PelmJSONValue =
    std::same_as<Json, nlohmann::json> || std::same_as<Json, nlohmann::ordered_json>;

}  // namespace pelm
