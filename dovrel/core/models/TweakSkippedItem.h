#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace dovrel {

// A tweak that a batch did not write, and why.
struct TweakSkippedItem {
    std::string tweakId;
    std::string domain;
    // The description of the failure that kept the tweak from being written.
    std::string reason;
    // The domain lies in a protected application container that needs Full Disk Access.
    bool requiresFullDiskAccess = false;

    friend bool operator==(const TweakSkippedItem&, const TweakSkippedItem&) = default;
};

void to_json(nlohmann::json& json, const TweakSkippedItem& item);
void from_json(const nlohmann::json& json, TweakSkippedItem& item);
void to_json(nlohmann::ordered_json& json, const TweakSkippedItem& item);
void from_json(const nlohmann::ordered_json& json, TweakSkippedItem& item);

}  // namespace dovrel
