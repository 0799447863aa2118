#pragma once

#include "dovrel/core/models/TweakDescriptor.h"

#include <vector>

// The twelve category lists of the catalog, one source file per category under categories/. Only
// the catalog's own lookups read them; everything else goes through TweakCatalog. Each call builds
// its rows afresh, so the catalog holds the only copy.
namespace dovrel::TweakCatalogTables {

std::vector<TweakDescriptor> dockTweaks();
std::vector<TweakDescriptor> finderTweaks();
std::vector<TweakDescriptor> screenshotTweaks();
std::vector<TweakDescriptor> windowTweaks();
std::vector<TweakDescriptor> appearanceTweaks();
std::vector<TweakDescriptor> inputTweaks();
std::vector<TweakDescriptor> menuBarTweaks();
std::vector<TweakDescriptor> performanceTweaks();
std::vector<TweakDescriptor> privacyTweaks();
std::vector<TweakDescriptor> appsTweaks();
std::vector<TweakDescriptor> developerTweaks();
std::vector<TweakDescriptor> systemTweaks();

}  // namespace dovrel::TweakCatalogTables
