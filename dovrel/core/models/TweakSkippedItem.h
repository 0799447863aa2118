#pragma once

#include "pelmkit/core/text/PelmJSONValue.h"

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

template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakSkippedItem& item);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakSkippedItem& item);

}  // namespace dovrel
