#include "dovrel/app/viewmodels/TweakCatalogState.h"

#include "dovrel/app/viewmodels/TweakSearchFolding.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace dovrel {

namespace {

constexpr std::array<std::string_view, 3> kIconWords{"icon", "ikon", "simge"};

bool isIconWord(std::string_view token) {
    return std::find(kIconWords.begin(), kIconWords.end(), token) != kIconWords.end();
}

std::vector<std::string> searchTokens(const std::string& foldedQuery) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    while (start <= foldedQuery.size()) {
        const auto end = std::min(foldedQuery.find(' ', start), foldedQuery.size());
        if (end > start) {
            tokens.push_back(foldedQuery.substr(start, end - start));
        }
        start = end + 1;
    }
    return tokens;
}

std::string foldedSearchText(const TweakDescriptor& tweak) {
    const std::array<std::string_view, 9> parts{
        tweak.titleEN, tweak.titleTR, tweak.descriptionEN,     tweak.descriptionTR,    tweak.domain,
        tweak.key,     tweak.id,      titleEN(tweak.category), titleTR(tweak.category)};
    std::string joined;
    for (const auto part : parts) {
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += part;
    }
    // Folding runs ICU's transliterator, and the list is filtered again on every keystroke and
    // every engine copy; the texts of a catalog never change, so each is folded once.
    static std::mutex lock;
    static std::unordered_map<std::string, std::string> folded;
    const std::lock_guard guard(lock);
    auto found = folded.find(joined);
    if (found == folded.end()) {
        std::string text = foldForSearch(joined);
        found = folded.emplace(std::move(joined), std::move(text)).first;
    }
    return found->second;
}

bool isGuided(const TweakDescriptor& tweak) {
    return tweak.safetyLevel == TweakSafetyLevel::guidedManual;
}

// Whether both maps hold the same entry for the id, or neither holds one.
bool sameEntry(const std::map<std::string, TweakValue>& lhs,
               const std::map<std::string, TweakValue>& rhs, const std::string& id) {
    const auto left = lhs.find(id);
    const auto right = rhs.find(id);
    if (left == lhs.end() || right == rhs.end()) {
        return (left == lhs.end()) == (right == rhs.end());
    }
    return left->second == right->second;
}

bool sameMembership(const std::set<std::string>& lhs, const std::set<std::string>& rhs,
                    const std::string& id) {
    return lhs.contains(id) == rhs.contains(id);
}

}  // namespace

bool tweakMatchesSearch(const TweakDescriptor& tweak, const std::string& foldedQuery) {
    const auto text = foldedSearchText(tweak);
    const auto contains = [&text](std::string_view word) {
        return text.find(word) != std::string::npos;
    };
    for (const auto& token : searchTokens(foldedQuery)) {
        const bool found =
            contains(token) ||
            (isIconWord(token) && std::any_of(kIconWords.begin(), kIconWords.end(), contains));
        if (!found) {
            return false;
        }
    }
    return true;
}

TweakValue TweakCatalogState::liveValue(const TweakDescriptor& tweak) const {
    const auto found = liveValues.find(tweak.id);
    return found == liveValues.end() ? TweakValue::makeUnset() : found->second;
}

TweakValue TweakCatalogState::effectiveValue(const TweakDescriptor& tweak) const {
    auto live = liveValue(tweak);
    return live.isUnset() ? tweak.macOSDefaultValue : live;
}

const TweakDescriptor* TweakCatalogState::countableProfileTweak(const std::string& tweakId) const {
    const auto found = std::find_if(catalog->begin(), catalog->end(),
                                    [&tweakId](const auto& tweak) { return tweak.id == tweakId; });
    if (found == catalog->end() ||
        (found->requiresFullDiskAccess() && !includeProtectedAppsInModes)) {
        return nullptr;
    }
    return &*found;
}

ProfileMatchProgress TweakCatalogState::profileMatchProgress(const TweakProfile& profile) const {
    ProfileMatchProgress progress;
    for (const auto& [id, target] : profile.values) {
        if (const auto* tweak = countableProfileTweak(id)) {
            ++progress.total;
            progress.matched +=
                !isUnknown(*tweak) && tweak->valuesMatch(effectiveValue(*tweak), target) ? 1 : 0;
        }
    }
    return progress;
}

std::vector<TweakProfileDiffItem> TweakCatalogState::profileDiff(
    const TweakProfile& profile) const {
    // The values are a map, so already in tweak-id order.
    std::vector<TweakProfileDiffItem> rows;
    for (const auto& [id, target] : profile.values) {
        const auto* tweak = countableProfileTweak(id);
        if (!tweak || isGuided(*tweak)) {
            continue;
        }
        auto current = effectiveValue(*tweak);
        if (isUnknown(*tweak) || !tweak->valuesMatch(current, target)) {
            rows.push_back({*tweak, std::move(current), target});
        }
    }
    return rows;
}

bool TweakCatalogState::isUnknown(const TweakDescriptor& tweak) const {
    return !isGuided(tweak) &&
           (!liveValuesLoaded || isUnread(tweak) || placeholderTweakIds.contains(tweak.id));
}

std::set<std::string> TweakCatalogState::unknownTweakIds() const {
    std::set<std::string> unknown;
    for (const auto& tweak : *catalog) {
        if (isUnknown(tweak)) {
            unknown.insert(tweak.id);
        }
    }
    return unknown;
}

bool TweakCatalogState::isModified(const TweakDescriptor& tweak) const {
    if (isGuided(tweak) || liveValues.empty() || isUnknown(tweak)) {
        return false;
    }
    if (tweak.requiresFullDiskAccess() && !includeProtectedAppsInModes) {
        return false;
    }
    const auto live = liveValue(tweak);
    if (const auto baseline = originalBaseline.find(tweak.id);
        baseline != originalBaseline.end() && !tweak.valuesMatch(live, baseline->second)) {
        return true;
    }
    return !live.isUnset() && !tweak.valuesMatch(live, tweak.macOSDefaultValue);
}

std::vector<const TweakDescriptor*> TweakCatalogState::modifiedTweaks() const {
    std::vector<const TweakDescriptor*> modified;
    for (const auto& tweak : *catalog) {
        if (isModified(tweak)) {
            modified.push_back(&tweak);
        }
    }
    return modified;
}

std::vector<const TweakDescriptor*> TweakCatalogState::favoriteTweaks() const {
    std::vector<const TweakDescriptor*> favorites;
    for (const auto& tweak : *catalog) {
        if (favoriteTweakIDs.count(tweak.id) != 0) {
            favorites.push_back(&tweak);
        }
    }
    return favorites;
}

int TweakCatalogState::modifiedCount(TweakCategory category) const {
    return static_cast<int>(std::count_if(catalog->begin(), catalog->end(), [&](const auto& tweak) {
        return tweak.category == category && isModified(tweak);
    }));
}

std::vector<const TweakDescriptor*> TweakCatalogState::destinationTweaks() const {
    using Kind = TweakSidebarDestination::Kind;
    switch (selectedDestination.kind()) {
        case Kind::favorites:
            return favoriteTweaks();
        case Kind::modified:
            return modifiedTweaks();
        default:
            break;
    }
    const auto category = selectedDestination.sectionCategory();
    std::vector<const TweakDescriptor*> tweaks;
    for (const auto& tweak : *catalog) {
        if (!category || tweak.category == *category) {
            tweaks.push_back(&tweak);
        }
    }
    return tweaks;
}

bool TweakCatalogState::passesStatusFilter(const TweakDescriptor& tweak) const {
    switch (statusFilter) {
        case TweakStatusFilter::all:
            return true;
        case TweakStatusFilter::modifiedOnly:
            return isModified(tweak);
        case TweakStatusFilter::differsFromRecommended:
            // Neither the nothing-loaded-yet rule nor the Full Disk Access rule of isModified:
            // the filter compares what the user would see with the recommendation, and a value
            // nobody read is not known to match it.
            return !isGuided(tweak) &&
                   (isUnknown(tweak) ||
                    !tweak.valuesMatch(effectiveValue(tweak), tweak.recommendedValue));
    }
    return true;
}

std::vector<const TweakDescriptor*> TweakCatalogState::filteredTweaks() const {
    const auto foldedQuery = foldForSearch(searchQuery);
    auto tweaks = destinationTweaks();
    std::erase_if(tweaks, [&](const TweakDescriptor* tweak) {
        return (safetyFilter && tweak->safetyLevel != *safetyFilter) ||
               !passesStatusFilter(*tweak) ||
               (!foldedQuery.empty() && !tweakMatchesSearch(*tweak, foldedQuery));
    });
    return tweaks;
}

std::vector<std::string> TweakCatalogState::tweaksChangedSince(
    const TweakCatalogState& earlier) const {
    // Whether anything is loaded, and which tweaks count as modified, change every card at once;
    // comparing the inputs costs far less than what each card would derive from them.
    const bool everyTweak = liveValuesLoaded != earlier.liveValuesLoaded ||
                            includeProtectedAppsInModes != earlier.includeProtectedAppsInModes ||
                            liveValues.empty() != earlier.liveValues.empty();
    std::vector<std::string> changed;
    for (const auto& tweak : *catalog) {
        const std::string& id = tweak.id;
        if (everyTweak || !sameEntry(liveValues, earlier.liveValues, id) ||
            !sameEntry(originalBaseline, earlier.originalBaseline, id) ||
            !sameMembership(unreadTweakIds, earlier.unreadTweakIds, id) ||
            !sameMembership(placeholderTweakIds, earlier.placeholderTweakIds, id) ||
            !sameMembership(favoriteTweakIDs, earlier.favoriteTweakIDs, id)) {
            changed.push_back(id);
        }
    }
    return changed;
}

std::vector<std::string> TweakCatalogState::sortedFavoriteTweakIDs() const {
    return {favoriteTweakIDs.begin(), favoriteTweakIDs.end()};
}

void TweakCatalogState::toggleFavorite(const std::string& tweakId) {
    if (favoriteTweakIDs.erase(tweakId) == 0) {
        favoriteTweakIDs.insert(tweakId);
    }
}

}  // namespace dovrel
