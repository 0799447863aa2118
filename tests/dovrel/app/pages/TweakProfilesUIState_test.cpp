#include "dovrel/app/pages/CappedRows.h"
#include "dovrel/app/pages/PageSymbol.h"
#include "dovrel/app/pages/ProfileCardFacts.h"
#include "dovrel/app/pages/TweakProfilesUIState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dovrel {
namespace {

TweakProfile importedProfile() {
    TweakProfile profile;
    profile.id = "custom-desk-1a2b";
    profile.nameEN = "Office Desk";
    profile.nameTR = "Ofis Masası";
    profile.descriptionEN = "Custom profile captured from 3 active modified tweaks.";
    profile.descriptionTR = "3 aktif değiştirilmiş ayardan oluşturulan özel profil.";
    profile.symbolName = "briefcase.fill";
    profile.tier = TweakProfileTier::custom;
    return profile;
}

TEST(TweakProfilesUIState, EditFormIsPrefilledInTheInterfaceLanguage) {
    struct Case {
        pelm::PelmLanguage language;
        std::string name;
        std::string description;
    };
    const auto profile = importedProfile();
    const Case cases[] = {
        {pelm::PelmLanguage::en, profile.nameEN, profile.descriptionEN},
        {pelm::PelmLanguage::tr, profile.nameTR, profile.descriptionTR},
        // Every other language reads the English texts, as the catalog's own titles do.
        {pelm::PelmLanguage::de, profile.nameEN, profile.descriptionEN},
    };
    for (const auto& testCase : cases) {
        TweakProfilesUIState state;
        state.editRefreshSource = CustomProfileSource::favoriteTweaks;
        state.beginEditing(profile, testCase.language);
        EXPECT_EQ(state.editingProfileID, profile.id);
        EXPECT_EQ(state.editName, testCase.name);
        EXPECT_EQ(state.editDescription, testCase.description);
        EXPECT_EQ(state.editSymbolName, "briefcase.fill");
        EXPECT_EQ(state.editRefreshSource, std::nullopt);
    }
}

TEST(TweakProfilesUIState, EndingAnEditKeepsTheTypedTextsForTheNextPrefillToReplace) {
    TweakProfilesUIState state;
    state.beginEditing(importedProfile(), pelm::PelmLanguage::en);
    state.editName = "Changed";
    state.editRefreshSource = CustomProfileSource::modifiedTweaks;
    state.endEditing();
    EXPECT_EQ(state.editingProfileID, std::nullopt);
    EXPECT_EQ(state.editRefreshSource, std::nullopt);
    state.beginEditing(importedProfile(), pelm::PelmLanguage::en);
    EXPECT_EQ(state.editName, "Office Desk");
}

TEST(TweakProfilesUIState, SourceIsPreselectedFromWhatHasSomethingToCapture) {
    struct Case {
        std::size_t modified;
        std::size_t favorites;
        CustomProfileSource source;
    };
    const Case cases[] = {
        {3, 2, CustomProfileSource::modifiedTweaks},
        {0, 2, CustomProfileSource::favoriteTweaks},
        {0, 0, CustomProfileSource::allLiveCoreTweaks},
        {1, 0, CustomProfileSource::modifiedTweaks},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(preselectCustomProfileSource(testCase.modified, testCase.favorites),
                  testCase.source);
    }
}

TEST(TweakProfilesUIState, BuilderTogglePreselectsOnlyWhenOpeningAndCreateProfileAlways) {
    TweakProfilesUIState state;
    state.toggleBuilder(0, 4);
    EXPECT_TRUE(state.isCreatorExpanded);
    EXPECT_EQ(state.selectedSource, CustomProfileSource::favoriteTweaks);

    state.selectedSource = CustomProfileSource::allLiveCoreTweaks;
    state.newProfileName = "Night";
    state.toggleBuilder(5, 4);
    EXPECT_FALSE(state.isCreatorExpanded);
    EXPECT_EQ(state.selectedSource, CustomProfileSource::allLiveCoreTweaks);
    EXPECT_EQ(state.newProfileName, "Night");

    state.openCreator(5, 0);
    state.openCreator(5, 0);
    EXPECT_TRUE(state.isCreatorExpanded);
    EXPECT_EQ(state.selectedSource, CustomProfileSource::modifiedTweaks);
}

TEST(TweakProfilesUIState, ResetKeepsIconAndSourceAndDiffToggleFlips) {
    TweakProfilesUIState state;
    state.isCreatorExpanded = true;
    state.newProfileName = "Night";
    state.newProfileDescription = "Dark";
    state.selectedSymbolName = "moon.stars.fill";
    state.selectedSource = CustomProfileSource::favoriteTweaks;
    state.resetCreatorForm();
    EXPECT_FALSE(state.isCreatorExpanded);
    EXPECT_EQ(state.newProfileName, "");
    EXPECT_EQ(state.newProfileDescription, "");
    EXPECT_EQ(state.selectedSymbolName, "moon.stars.fill");
    EXPECT_EQ(state.selectedSource, CustomProfileSource::favoriteTweaks);

    state.toggleDiff("developer");
    EXPECT_TRUE(state.expandedDiffProfileIDs.contains("developer"));
    state.toggleDiff("developer");
    EXPECT_FALSE(state.expandedDiffProfileIDs.contains("developer"));
}

TEST(TweakProfilesUIState, CustomSectionShowsGridEmptyCardOrNothing) {
    EXPECT_EQ(customSectionBody(2, false), CustomSectionBody::grid);
    EXPECT_EQ(customSectionBody(2, true), CustomSectionBody::grid);
    EXPECT_EQ(customSectionBody(0, false), CustomSectionBody::emptyCard);
    EXPECT_EQ(customSectionBody(0, true), CustomSectionBody::nothing);
}

TEST(ProfileCardFacts, MatchIsActiveOnlyWithKnownTweaksAllMatching) {
    struct Case {
        int matched;
        int total;
        bool active;
        double fraction;
    };
    const Case cases[] = {{12, 12, true, 1.0}, {11, 12, false, 11.0 / 12}, {0, 0, false, 0}};
    for (const auto& testCase : cases) {
        const auto match = ProfileCardFacts::match(testCase.matched, testCase.total);
        EXPECT_EQ(match.active, testCase.active) << testCase.matched << "/" << testCase.total;
        EXPECT_DOUBLE_EQ(match.fraction, testCase.fraction);
    }
}

TEST(ProfileCardFacts, ToneFollowsTierThenExactIds) {
    using Tone = ProfileCardFacts::Tone;
    struct Case {
        std::string id;
        TweakProfileTier tier;
        Tone tone;
    };
    const Case cases[] = {
        {"defaults", TweakProfileTier::quickMode, Tone::deepCyan},
        {"recommended", TweakProfileTier::quickMode, Tone::deepEmerald},
        {"pro-performance", TweakProfileTier::quickMode, Tone::deepViolet},
        {"ultra-producer", TweakProfileTier::quickMode, Tone::deepAmber},
        {"Ultra-Producer", TweakProfileTier::quickMode, Tone::pageAccent},
        {"developer", TweakProfileTier::workflow, Tone::pageAccent},
        {"defaults", TweakProfileTier::custom, Tone::custom},
    };
    for (const auto& testCase : cases) {
        TweakProfile profile;
        profile.id = testCase.id;
        profile.tier = testCase.tier;
        EXPECT_EQ(ProfileCardFacts::tone(profile), testCase.tone) << testCase.id;
    }
}

// The share menu in its separated groups, each item with its symbol: the scripts to apply, the
// rollback scripts, and a custom profile's own file and address.
TEST(ProfileCardFacts, ShareMenuGroupsAndSymbols) {
    using Item = ProfileCardFacts::ShareItem;
    using Groups = std::vector<std::vector<Item>>;
    EXPECT_EQ(
        ProfileCardFacts::shareGroups(TweakProfileTier::quickMode),
        (Groups{{Item::copyApply, Item::exportApply}, {Item::copyRollback, Item::exportRollback}}));
    EXPECT_EQ(ProfileCardFacts::shareGroups(TweakProfileTier::custom),
              (Groups{{Item::copyApply, Item::exportApply},
                      {Item::copyRollback, Item::exportRollback},
                      {Item::exportJSON, Item::copyURL}}));
    struct Case {
        Item item;
        std::string_view symbol;
    };
    const Case cases[] = {
        {Item::copyApply, "doc.on.doc"},
        {Item::exportApply, "square.and.arrow.up"},
        {Item::copyRollback, "arrow.uturn.backward"},
        {Item::exportRollback, "arrow.uturn.backward.circle"},
        {Item::exportJSON, "square.and.arrow.up"},
        {Item::copyURL, "link"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ProfileCardFacts::shareSymbol(test.item), test.symbol)
            << static_cast<int>(test.item);
    }
}

TEST(ProfileCardFacts, ShareMenuBadgeAndUrl) {
    using Item = ProfileCardFacts::ShareItem;
    EXPECT_EQ(ProfileCardFacts::shareItems(TweakProfileTier::workflow),
              (std::vector<Item>{Item::copyApply, Item::exportApply, Item::copyRollback,
                                 Item::exportRollback}));
    EXPECT_EQ(ProfileCardFacts::shareItems(TweakProfileTier::custom).size(), 6U);
    EXPECT_EQ(ProfileCardFacts::shareItems(TweakProfileTier::custom).back(), Item::copyURL);

    TweakProfile profile;
    profile.badgeEN = "PRO";
    EXPECT_FALSE(ProfileCardFacts::showsBadge(profile));
    profile.badgeTR = "PRO";
    EXPECT_TRUE(ProfileCardFacts::showsBadge(profile));

    EXPECT_EQ(ProfileCardFacts::profileURL("custom-a&b-1f2e"),
              "dovrel://profile?id=custom-a&b-1f2e");
}

TEST(CappedRows, CapsAtTheLimitAndCountsTheRest) {
    struct Case {
        std::size_t count;
        std::size_t cap;
        std::size_t shown;
        std::size_t overflow;
    };
    const Case cases[] = {{18, 18, 18, 0}, {19, 18, 18, 1}, {20, 20, 20, 0},
                          {21, 20, 20, 1}, {61, 60, 60, 1}, {0, 18, 0, 0}};
    for (const auto& testCase : cases) {
        const std::vector<int> rows(testCase.count, 7);
        const auto capped = CappedRows<int>::of(rows, testCase.cap);
        EXPECT_EQ(capped.rows.size(), testCase.shown) << testCase.count;
        EXPECT_EQ(capped.overflow, testCase.overflow) << testCase.count;
    }
}

TEST(PageSymbol, StoredNamesResolveOnlyThroughTheSymbolTable) {
    struct Case {
        std::string stored;
        std::string shown;
    };
    const Case cases[] = {
        {"briefcase.fill", "briefcase.fill"},       {"no.such.symbol", "star.fill"},
        {"../../etc/passwd", "star.fill"},          {"qrc:/icons/star.fill.svg", "star.fill"},
        {"https://example.com/x.svg", "star.fill"}, {"", "star.fill"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(pageSymbolName(testCase.stored), testCase.shown) << testCase.stored;
    }
}

}  // namespace
}  // namespace dovrel
