#pragma once

#include "dovrel/core/models/TweakCategory.h"
#include "dovrel/core/models/TweakDescriptor.h"
#include "dovrel/core/models/TweakProfile.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

// The one read-only source of tweaks and built-in profiles. Every list is built once, on first use
// (safely when several threads ask at the same moment), and never changes afterwards, so the
// references and pointers handed out stay valid for the life of the process.
namespace dovrel::TweakCatalog {

// The twelve category lists joined in category order: 198 descriptors.
const std::vector<TweakDescriptor>& allTweaks();
// The same list, for holders that share it rather than copy it (a TweakEngine).
std::shared_ptr<const std::vector<TweakDescriptor>> sharedAllTweaks();
// allTweaks without the guided manual ones: the tweaks the engine may write.
const std::vector<TweakDescriptor>& executableTweaks();
// Every descriptor of allTweaks by its id; the keys view the descriptors' own ids.
const std::unordered_map<std::string_view, const TweakDescriptor*>& tweaksByID();

// Exact look-up (no trimming, no case folding); nullptr for an id that is not in the catalog.
const TweakDescriptor* tweak(std::string_view id);
// The descriptors of one category in catalog order, guided ones included.
std::vector<TweakDescriptor> tweaks(TweakCategory category);

// The seven built-in profiles: the four quick modes, then the three workflow profiles.
const std::vector<TweakProfile>& profiles();
std::vector<TweakProfile> quickModeProfiles();
// Every built-in profile whose tier is not quickMode.
std::vector<TweakProfile> workflowProfiles();
// A built-in profile by its id or one of its aliases, after trimming and Unicode lower-casing;
// canonically equivalent spellings match. nullptr when none matches or the name is blank.
const TweakProfile* profile(std::string_view nameOrAlias);

}  // namespace dovrel::TweakCatalog
