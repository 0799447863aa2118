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

}  // namespace

std::optional<TweakProfile> findProfile(Invocation& invocation, const std::string& reference,
                                        ProfileOrder order) {
    if (order == ProfileOrder::builtInFirst) {
        if (auto profile = builtInProfile(reference)) {
            return profile;
        }
        return invocation.store().customProfile(reference);
    }
    if (auto profile = invocation.store().customProfile(reference)) {
        return profile;
    }
    return builtInProfile(reference);
}

}  // namespace dovrel::cli
