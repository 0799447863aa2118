#pragma once

#include "dovrel/core/models/TweakProfile.h"

#include <vector>

namespace dovrel::TweakProfiles {

// The seven built-in profiles in their fixed order: the quick modes "defaults", "recommended",
// "pro-performance" and "ultra-producer", then the workflow profiles "developer", "minimal" and
// "creator". "defaults" is computed from the catalog's executable tweaks, and an entry given by id
// alone takes that tweak's recommended value, so build them only through TweakCatalog::profiles().
std::vector<TweakProfile> builtInProfiles();

}  // namespace dovrel::TweakProfiles
