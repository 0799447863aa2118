#pragma once

#include "dovrel/core/models/TweakDescriptor.h"

#include <vector>

// The twelve category lists of the catalog, written one or more categories per source file. Only
// the catalog's own lookups read them; everything else goes through TweakCatalog.
namespace dovrel::TweakCatalogTables {

const std::vector<TweakDescriptor>& dockTweaks();
const std::vector<TweakDescriptor>& finderTweaks();
const std::vector<TweakDescriptor>& screenshotTweaks();
const std::vector<TweakDescriptor>& windowTweaks();
const std::vector<TweakDescriptor>& appearanceTweaks();
const std::vector<TweakDescriptor>& inputTweaks();
const std::vector<TweakDescriptor>& menuBarTweaks();
const std::vector<TweakDescriptor>& performanceTweaks();
const std::vector<TweakDescriptor>& privacyTweaks();
const std::vector<TweakDescriptor>& appsTweaks();
const std::vector<TweakDescriptor>& developerTweaks();
const std::vector<TweakDescriptor>& systemTweaks();

}  // namespace dovrel::TweakCatalogTables
