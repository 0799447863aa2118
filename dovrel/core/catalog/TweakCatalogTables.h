#pragma once

#include "dovrel/core/models/TweakDescriptor.h"

#include <cstddef>
#include <iterator>
#include <vector>

// The twelve category lists of the catalog, written one or more categories per source file. Only
// the catalog's own lookups read them; everything else goes through TweakCatalog. Each call builds
// its rows afresh, so the catalog holds the only copy.
namespace dovrel::TweakCatalogTables {

// The rows of a table, moved rather than copied into their list (an initializer list would copy
// every string once more).
template <std::size_t Count>
std::vector<TweakDescriptor> moveRows(TweakDescriptor (&rows)[Count]) {
    return std::vector<TweakDescriptor>(std::make_move_iterator(std::begin(rows)),
                                        std::make_move_iterator(std::end(rows)));
}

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
