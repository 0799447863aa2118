#pragma once

#include "dovrel/core/models/TweakCategory.h"
#include "dovrel/core/models/TweakValue.h"
#include "pelmkit/core/text/PelmJSONValue.h"

#include <optional>
#include <set>
#include <string>

namespace dovrel {

// One catalog entry: where a tweak's value lives, what it takes, and how it is applied.
// The eighteen fields keep the model's order so that catalog rows can be written as designated
// initialisers.
struct TweakDescriptor {
    std::string id;
    TweakCategory category = TweakCategory::dock;
    std::string titleEN;
    std::string titleTR;
    std::string descriptionEN;
    std::string descriptionTR;
    std::string domain;
    std::string key;
    bool useCurrentHost = false;
    TweakValueType valueType;
    TweakValue recommendedValue;
    TweakValue macOSDefaultValue;
    TweakSafetyLevel safetyLevel = TweakSafetyLevel::instantSafe;
    TweakServiceTarget restartTarget = TweakServiceTarget::none;
    std::optional<TweakNumericRange> numericRange;
    std::optional<std::string> guidedStepsEN;
    std::optional<std::string> guidedStepsTR;
    std::optional<std::string> guidedCommand;

    bool requiresFullDiskAccess() const;
    // Whether the value names a folder in which a leading "~" stands for the user's home: the
    // screenshot folder, which the executor stores expanded.
    bool holdsHomeFolderPath() const;
    // Whether two values of this tweak set the same thing: TweakValue::matches, and for a
    // home-folder path also the same folder written with "~" and written out in full. Every
    // comparison of a live value with a target (modes, counters, differences, the audit, the
    // engine's own checks) goes through here, so a value the executor stored expanded still
    // counts as the "~/Desktop" a profile or the catalog names.
    bool valuesMatch(const TweakValue& value, const TweakValue& other) const;
    // The shell command shown (and copied) for writing `value` to this tweak. The domain, the key
    // and the value are quoted for a POSIX shell, so that a pasted preview runs exactly the write
    // that the engine would make, whatever the value holds.
    std::string commandPreview(const TweakValue& value) const;
    std::string commandPreview() const { return commandPreview(recommendedValue); }

    // The application-container domains that only a process with Full Disk Access can reach.
    static const std::set<std::string>& sandboxedContainerDomains();
    static std::string friendlyContainerName(const std::string& domain, bool turkish);

    friend bool operator==(const TweakDescriptor&, const TweakDescriptor&) = default;
};

template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakDescriptor& descriptor);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakDescriptor& descriptor);

}  // namespace dovrel
