#pragma once

#include "dovrel/app/viewmodels/TweakSidebarDestination.h"
#include "dovrel/app/viewmodels/TweakStatusFilter.h"
#include "dovrel/core/models/TweakCategory.h"
#include "dovrel/core/models/TweakDescriptor.h"
#include "dovrel/core/models/TweakProfile.h"
#include "dovrel/core/models/TweakValue.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dovrel {

// How many of a profile's countable tweaks already hold the profile's value.
struct ProfileMatchProgress {
    int matched = 0;
    int total = 0;

    friend bool operator==(const ProfileMatchProgress&, const ProfileMatchProgress&) = default;
};

// The Studio's catalog as the views see it: the published fields that decide which tweaks are
// modified, starred and listed, and the values derived from them. Every derived value is computed
// when it is asked for: with a catalog of about two hundred tweaks, a cache would only be one
// more thing to keep in step. The lists point into `catalog`.
struct TweakCatalogState {
    std::shared_ptr<const std::vector<TweakDescriptor>> catalog;
    std::map<std::string, TweakValue> liveValues;
    std::map<std::string, TweakValue> originalBaseline;
    // The tweaks whose live value the engine could not read (a missing `defaults`, a time-out, a
    // damaged domain file): their value is unknown, neither the live one nor the macOS default.
    std::set<std::string> unreadTweakIds;
    // The tweaks whose entry in liveValues stands for no value that was read: besides the unread
    // ones, those a reload left out (protected containers while they are not included).
    std::set<std::string> placeholderTweakIds;
    // A full read of the live values has come back. Until then nothing stands for the Mac: no
    // count of modified tweaks, no score and no mode is known, and the views say they are loading.
    bool liveValuesLoaded = false;
    bool includeProtectedAppsInModes = false;
    // Ids that name no tweak of the catalog stay here and are never listed.
    std::set<std::string> favoriteTweakIDs;
    TweakSidebarDestination selectedDestination = TweakSidebarDestination::all();
    std::string searchQuery;
    std::optional<TweakSafetyLevel> safetyFilter;  // none: every level
    TweakStatusFilter statusFilter = TweakStatusFilter::all;

    // The value in liveValues, `unset` when there is none.
    TweakValue liveValue(const TweakDescriptor& tweak) const;
    // The live value unless it is absent or unset; then the macOS default.
    TweakValue effectiveValue(const TweakDescriptor& tweak) const;
    bool isUnread(const TweakDescriptor& tweak) const { return unreadTweakIds.contains(tweak.id); }
    // Whether the tweak's live value is not known: not loaded yet, left out of the reload or not
    // read. Such a value is shown as unknown, never as its `unset` stand-in. Never for a guided
    // tweak, which has no live value to know.
    bool isUnknown(const TweakDescriptor& tweak) const;
    // The tweaks whose value is unknown.
    std::set<std::string> unknownTweakIds() const;
    // Never for a tweak whose value is unknown: nobody knows whether it changed.
    bool isModified(const TweakDescriptor& tweak) const;

    std::vector<const TweakDescriptor*> modifiedTweaks() const;
    std::vector<const TweakDescriptor*> favoriteTweaks() const;
    int modifiedCount(TweakCategory category) const;
    // The catalog page's list: the destination's tweaks, then the safety and status filters,
    // then the search, all in catalog order.
    std::vector<const TweakDescriptor*> filteredTweaks() const;

    // A profile's tweaks the Studio would write (known to the catalog, protected ones only while
    // they are included), and how many of them already match; one whose value is unknown does
    // not, so a profile is never active on values nobody read.
    ProfileMatchProgress profileMatchProgress(const TweakProfile& profile) const;
    // The profile's writable tweaks whose value differs from its target, or is unknown, in
    // tweak-id order.
    std::vector<TweakProfileDiffItem> profileDiff(const TweakProfile& profile) const;

    // The tweaks of which a view may show something else than under `earlier`: their live value,
    // whether it is known, their baseline entry or their star differ. Every tweak when whether
    // live values are loaded, or protected containers are included, differs. In catalog order.
    std::vector<std::string> tweaksChangedSince(const TweakCatalogState& earlier) const;

    // The favourites as they are stored: ascending.
    std::vector<std::string> sortedFavoriteTweakIDs() const;
    // Removes the id when present, inserts it otherwise.
    void toggleFavorite(const std::string& tweakId);

  private:
    std::vector<const TweakDescriptor*> destinationTweaks() const;
    // The profile entry's tweak, unless the catalog lacks it or it is a protected one left out.
    const TweakDescriptor* countableProfileTweak(const std::string& tweakId) const;
    bool passesStatusFilter(const TweakDescriptor& tweak) const;
};

// Whether every search token of `foldedQuery` (already folded, split at single spaces) is found
// in the tweak's folded texts; "icon", "ikon" and "simge" stand for one another.
bool tweakMatchesSearch(const TweakDescriptor& tweak, const std::string& foldedQuery);

}  // namespace dovrel
