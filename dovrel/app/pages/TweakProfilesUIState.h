#pragma once

#include "dovrel/app/viewmodels/CustomProfileSource.h"
#include "dovrel/core/models/TweakProfile.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dovrel {

// The profiles page's own state: which cards show their differences, the creator's form and the
// inline edit form of one custom profile. It lives as long as the page does.
struct TweakProfilesUIState {
    std::set<std::string> expandedDiffProfileIDs;
    bool isCreatorExpanded = false;
    std::string newProfileName;
    std::string newProfileDescription;
    std::string selectedSymbolName = "star.fill";
    CustomProfileSource selectedSource = CustomProfileSource::modifiedTweaks;
    std::optional<std::string> editingProfileID;
    std::string editName;
    std::string editDescription;
    std::string editSymbolName = "star.fill";
    std::optional<CustomProfileSource> editRefreshSource;

    void toggleDiff(const std::string& profileId);
    // Clears the texts and closes the creator; the icon and the source stay as chosen.
    void resetCreatorForm();
    // The builder toggle: pre-selects the source only when it opens the creator.
    void toggleBuilder(std::size_t modifiedCount, std::size_t favoriteCount);
    // "Create Profile": pre-selects the source and opens the creator, every time.
    void openCreator(std::size_t modifiedCount, std::size_t favoriteCount);

    // Prefills the edit form in the interface language (the Turkish texts only for Turkish). A
    // field saved as prefilled matches a stored text, which the view model takes as unedited.
    void beginEditing(const TweakProfile& profile, pelm::PelmLanguage language);
    void endEditing();
};

// The source the creator starts with: the modified tweaks, else the favourites, else all live
// values, whichever first has something to capture.
CustomProfileSource preselectCustomProfileSource(std::size_t modifiedCount,
                                                 std::size_t favoriteCount);

// What the custom section shows below its header and the creator.
enum class CustomSectionBody { grid, emptyCard, nothing };
CustomSectionBody customSectionBody(std::size_t customProfileCount, bool creatorOpen);

}  // namespace dovrel
