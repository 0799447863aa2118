/*
 * Maps the three profile sources to and from their raw string ids. Parsing walks
 * allCustomProfileSources, so a source missing from that array can never be parsed back, even with
 * a case in rawValue.
 */
#include "dovrel/app/viewmodels/CustomProfileSource.h"

namespace dovrel {

const std::array<CustomProfileSource, 3>& allCustomProfileSources() {
    // A function-local static, so the returned reference stays valid for the whole program.
    static constexpr std::array<CustomProfileSource, 3> kSources = {
        CustomProfileSource::modifiedTweaks, CustomProfileSource::favoriteTweaks,
        CustomProfileSource::allLiveCoreTweaks};
    return kSources;
}

std::string_view rawValue(CustomProfileSource source) {
    switch (source) {
        case CustomProfileSource::modifiedTweaks:
            return "modifiedTweaks";
        case CustomProfileSource::favoriteTweaks:
            return "favoriteTweaks";
        case CustomProfileSource::allLiveCoreTweaks:
            return "allLiveCoreTweaks";
    }
    // Reached only for a value outside the enumerators, such as a cast integer; it falls back to
    // the first source's id.
    return "modifiedTweaks";
}

std::optional<CustomProfileSource> customProfileSourceFromRaw(std::string_view raw) {
    for (const auto source : allCustomProfileSources()) {
        if (rawValue(source) == raw) {
            return source;
        }
    }
    return std::nullopt;
}

}  // namespace dovrel
