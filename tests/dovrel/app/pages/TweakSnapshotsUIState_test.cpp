#include "dovrel/app/pages/TweakSnapshotsUIState.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dovrel {
namespace {

TEST(TweakSnapshotsUIState, SaveArgumentsKeepTheNotesOfABlankName) {
    struct Case {
        std::string name;
        std::string notes;
        std::optional<std::string> passedNotes;
        bool cleared;
    };
    const Case cases[] = {
        {"Before update", "", std::nullopt, true},
        {"Before update", "  ", std::optional<std::string>("  "), true},
        {"Before update", "kept", std::optional<std::string>("kept"), true},
        // The view model refuses these with a toast; what the user typed stays in the fields.
        {"", "long notes typed first", std::optional<std::string>("long notes typed first"), false},
        {" \t\n", "notes", std::optional<std::string>("notes"), false},
        {"\u3000", "notes", std::optional<std::string>("notes"), false},
    };
    for (const auto& testCase : cases) {
        TweakSnapshotsUIState state;
        state.snapshotName = testCase.name;
        state.snapshotNotes = testCase.notes;
        const auto arguments = state.takeSaveArguments();
        EXPECT_EQ(arguments.name, testCase.name);
        EXPECT_EQ(arguments.notes, testCase.passedNotes) << testCase.name;
        EXPECT_EQ(state.snapshotName.empty() && state.snapshotNotes.empty(), testCase.cleared)
            << testCase.name;
        if (!testCase.cleared) {
            EXPECT_EQ(state.snapshotNotes, testCase.notes);
        }
    }
}

TEST(TweakSnapshotsUIState, BaselineButtonsFollowCountAndBusy) {
    struct Case {
        std::size_t count;
        bool busy;
        bool exportEnabled;
        bool restoreEnabled;
    };
    const Case cases[] = {{0, false, false, false},
                          {0, true, false, false},
                          {3, false, true, true},
                          {3, true, true, false}};
    for (const auto& testCase : cases) {
        const auto buttons = TweakSnapshotsUIState::baselineButtons(testCase.count, testCase.busy);
        EXPECT_EQ(buttons.exportEnabled, testCase.exportEnabled);
        EXPECT_EQ(buttons.restoreEnabled, testCase.restoreEnabled);
    }
}

TEST(TweakSnapshotsUIState, HistoryTitleByLanguageAndUndoOnlyForCatalogTweaks) {
    TweakChangeRecord known;
    known.tweakId = "dock.magnification";
    TweakChangeRecord unknown;
    unknown.tweakId = "removed-tweak";
    const auto english = TweakSnapshotsUIState::historyTitle(known, pelm::PelmLanguage::en);
    const auto turkish = TweakSnapshotsUIState::historyTitle(known, pelm::PelmLanguage::tr);
    EXPECT_NE(english, "dock.magnification");
    EXPECT_NE(english, turkish);
    EXPECT_EQ(TweakSnapshotsUIState::historyTitle(known, pelm::PelmLanguage::de), english);
    EXPECT_TRUE(TweakSnapshotsUIState::historyHasUndo(known));
    EXPECT_EQ(TweakSnapshotsUIState::historyTitle(unknown, pelm::PelmLanguage::tr),
              "removed-tweak");
    EXPECT_FALSE(TweakSnapshotsUIState::historyHasUndo(unknown));
}

TEST(TweakSnapshotsUIState, DiffToggleFlipsPerSnapshot) {
    TweakSnapshotsUIState state;
    state.toggleDiff("a");
    state.toggleDiff("b");
    state.toggleDiff("a");
    EXPECT_EQ(state.expandedDiffSnapshotIDs, (std::set<std::string>{"b"}));
}

}  // namespace
}  // namespace dovrel
