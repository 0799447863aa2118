/*
 * Holds the profiles page's state changes: toggling difference cards, opening and closing the
 * creator with a pre-selected source, and loading or clearing the inline edit form. The free
 * functions pick the creator's starting source and what the custom section shows.
 */
#include "dovrel/app/pages/TweakProfilesUIState.h"

namespace dovrel {

void TweakProfilesUIState::toggleDiff(const std::string& profileId) {
    // A zero from erase means the card was collapsed, so it is expanded.
    if (expandedDiffProfileIDs.erase(profileId) == 0) {
        expandedDiffProfileIDs.insert(profileId);
    }
}

void TweakProfilesUIState::resetCreatorForm() {
    newProfileName.clear();
    newProfileDescription.clear();
    isCreatorExpanded = false;
}

void TweakProfilesUIState::toggleBuilder(std::size_t modifiedCount, std::size_t favoriteCount) {
    // The source is chosen before the flag flips, so only the opening toggle resets it.
    if (!isCreatorExpanded) {
        selectedSource = preselectCustomProfileSource(modifiedCount, favoriteCount);
    }
    isCreatorExpanded = !isCreatorExpanded;
}

void TweakProfilesUIState::openCreator(std::size_t modifiedCount, std::size_t favoriteCount) {
    selectedSource = preselectCustomProfileSource(modifiedCount, favoriteCount);
    isCreatorExpanded = true;
}

void TweakProfilesUIState::beginEditing(const TweakProfile& profile, pelm::PelmLanguage language) {
    const bool turkish = language == pelm::PelmLanguage::tr;
    editingProfileID = profile.id;
    editName = turkish ? profile.nameTR : profile.nameEN;
    editDescription = turkish ? profile.descriptionTR : profile.descriptionEN;
    editSymbolName = profile.symbolName;
    // Clearing the refresh source keeps a choice from an earlier edit out of this one.
    editRefreshSource.reset();
}

void TweakProfilesUIState::endEditing() {
    editingProfileID.reset();
    editRefreshSource.reset();
}

CustomProfileSource preselectCustomProfileSource(std::size_t modifiedCount,
                                                 std::size_t favoriteCount) {
    if (modifiedCount > 0) {
        return CustomProfileSource::modifiedTweaks;
    }
    if (favoriteCount > 0) {
        return CustomProfileSource::favoriteTweaks;
    }
    return CustomProfileSource::allLiveCoreTweaks;
}

CustomSectionBody customSectionBody(std::size_t customProfileCount, bool creatorOpen) {
    // Example: any custom profile gives grid; none with the creator open gives nothing; none with
    // it closed gives emptyCard.
    if (customProfileCount > 0) {
        return CustomSectionBody::grid;
    }
    return creatorOpen ? CustomSectionBody::nothing : CustomSectionBody::emptyCard;
}

}  // namespace dovrel
