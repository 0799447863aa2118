/*
 * Finds a profile by reference in two sources, the built-in catalog and the user's store, and
 * tries them in the order the caller picks. The first source that answers wins, and the other
 * source is then not consulted.
 */
#include "dovrel/cli/ProfileLookup.h"

#include "dovrel/core/catalog/TweakCatalog.h"

namespace dovrel::cli {
namespace {

std::optional<TweakProfile> builtInProfile(const std::string& reference) {
    if (const TweakProfile* profile = TweakCatalog::profile(reference)) {
        return *profile;
    }
    return std::nullopt;
}

std::optional<TweakProfile> customProfile(Invocation& invocation, const std::string& reference) {
    std::optional<std::string> problem;
    std::optional<TweakProfile> profile = invocation.store().customProfile(reference, &problem);
    // A store problem becomes a warning, not a failure, even when a profile still came back.
    if (problem) {
        invocation.warn(*problem);
    }
    return profile;
}

}  // namespace

std::optional<TweakProfile> findProfile(Invocation& invocation, const std::string& reference,
                                        ProfileOrder order) {
    if (order == ProfileOrder::builtInFirst) {
        if (auto profile = builtInProfile(reference)) {
            return profile;
        }
        return customProfile(invocation, reference);
    }
    if (auto profile = customProfile(invocation, reference)) {
        return profile;
    }
    return builtInProfile(reference);
}

}  // namespace dovrel::cli
