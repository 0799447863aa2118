#pragma once

// A custom profile for tests of long batches: many values that a fresh Mac (no key set at all)
// does not have, each of which reads back as it was written.

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/ScreenshotLocation.h"
#include "dovrel/core/models/TweakProfile.h"

#include <cstddef>
#include <set>
#include <string>

namespace test_support {

// Up to `count` recommended values, in catalog order. Protected containers are left out (their
// writes are refused without Full Disk Access), and so is the screenshot folder, which is stored
// with "~" expanded and so reads back as another text than the one recorded.
inline dovrel::TweakProfile profileOfRecommendedValues(std::string id, std::string nameEN,
                                                       std::string nameTR, std::size_t count) {
    const std::set<std::string>& protectedDomains =
        dovrel::TweakDescriptor::sandboxedContainerDomains();
    dovrel::TweakProfile profile;
    profile.id = std::move(id);
    profile.nameEN = std::move(nameEN);
    profile.nameTR = std::move(nameTR);
    profile.tier = dovrel::TweakProfileTier::custom;
    for (const dovrel::TweakDescriptor& tweak : dovrel::TweakCatalog::executableTweaks()) {
        if (profile.values.size() < count && !protectedDomains.contains(tweak.domain) &&
            !tweak.recommendedValue.isUnset() &&
            !dovrel::ScreenshotLocation::isScreenshotFolderSetting(tweak.domain, tweak.key,
                                                                   tweak.useCurrentHost)) {
            profile.values.emplace(tweak.id, tweak.recommendedValue);
        }
    }
    return profile;
}

}  // namespace test_support
