// Batches and their wrappers, over the fake executor.

#include "dovrel/core/engine/TweakEngine.h"

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "tests/dovrel/core/engine/TweakEngineTestSupport.h"
#include "tests/support/ScopedTestHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace dovrel {
namespace {

using namespace testing;
using test_support::FakeDefaultsExecutor;

using Values = std::map<std::string, TweakValue>;

class BatchTest : public EngineTest {
  protected:
    static std::vector<std::string> ids(const std::vector<TweakChangeRecord>& records) {
        std::vector<std::string> result;
        for (const auto& record : records) {
            result.push_back(record.tweakId);
        }
        return result;
    }
    static std::vector<std::string> ids(const std::vector<TweakSkippedItem>& items) {
        std::vector<std::string> result;
        for (const auto& item : items) {
            result.push_back(item.tweakId);
        }
        return result;
    }
    std::vector<std::string> writtenKeys() const {
        std::vector<std::string> keys;
        for (const auto& call : executor_->calls()) {
            if (call.operation == Op::write || call.operation == Op::deleteKey) {
                keys.push_back(call.key);
            }
        }
        return keys;
    }
};

TEST_F(BatchTest, EmptyBatchTouchesNothingButStillRestartsWhatIsPending) {
    const TweakBatchReport quiet = engine().applyValuesBatchDetailed({}, "manual", false, true);
    EXPECT_EQ(quiet, TweakBatchReport{});
    EXPECT_TRUE(fake().calls().empty());
    EXPECT_FALSE(std::filesystem::exists(storeFile("")));

    engine().apply(B(true), "finder.show-pathbar", "manual");
    engine().apply(I(64), "dock.tilesize", "manual");
    const TweakBatchReport report = engine().applyValuesBatchDetailed({}, "manual", true, true);
    EXPECT_EQ(report.restartedTargets,
              (std::vector{TweakServiceTarget::dock, TweakServiceTarget::finder}));
    EXPECT_TRUE(engine().currentState().pendingRestartTargets.empty());
}

TEST_F(BatchTest, WritesInIdOrderAndHistoryEndsNewestFirst) {
    const TweakBatchReport report = engine().applyValuesBatchDetailed(
        {{"finder.show-pathbar", B(true)}, {"dock.autohide", B(true)}}, "profile:focus", false,
        true);
    EXPECT_EQ(ids(report.applied),
              (std::vector<std::string>{"dock.autohide", "finder.show-pathbar"}));
    EXPECT_EQ(report.applied[0].source, "profile:focus");
    EXPECT_EQ(historyIds(), (std::vector<std::string>{"finder.show-pathbar", "dock.autohide"}));
    EXPECT_EQ(engine().currentState().pendingRestartTargets,
              (std::set{TweakServiceTarget::dock, TweakServiceTarget::finder}));
}

TEST_F(BatchTest, UnknownGuidedAndExcludedEntriesAreDroppedWithoutTrace) {
    setLive("apps.safari-develop", B(false));
    const TweakBatchReport report =
        engine().applyValuesBatchDetailed({{"nope.tweak", B(true)},
                                           {"privacy.guided", B(true)},
                                           {"apps.safari-develop", B(true)},
                                           {"dock.autohide", B(true)}},
                                          "manual", false, false);
    EXPECT_EQ(ids(report.applied), (std::vector<std::string>{"dock.autohide"}));
    EXPECT_TRUE(report.skipped.empty());
    EXPECT_EQ(live("apps.safari-develop"), B(false));
    for (const auto& call : fake().calls()) {
        EXPECT_NE(call.domain, "com.apple.Safari");
    }
}

TEST_F(BatchTest, OneInvalidEntryFailsTheBatchBeforeAnythingIsReadOrWritten) {
    try {
        engine().applyValuesBatchDetailed(
            {{"dock.autohide", B(true)}, {"dock.tilesize", I(129)}, {"screenshots.name", S("x")}},
            "manual", false, true);
        FAIL() << "expected outOfRange";
    } catch (const TweakEngineError& error) {
        EXPECT_EQ(error, TweakEngineError::outOfRange("dock.tilesize", 16, 128));
    }
    EXPECT_TRUE(fake().calls().empty());
}

TEST_F(BatchTest, UnchangedEntriesAreNeitherWrittenNorRecorded) {
    setLive("dock.autohide-delay", F(0.2));
    setLive("dock.autohide", B(true));
    const TweakBatchReport report =
        engine().applyValuesBatchDetailed({{"dock.autohide-delay", F(0.2004)},
                                           {"dock.autohide", B(true)},
                                           {"input.key-repeat", U()},
                                           {"dock.tilesize", I(64)}},
                                          "manual", false, true);
    EXPECT_EQ(ids(report.applied), (std::vector<std::string>{"dock.tilesize"}));
    EXPECT_EQ(writtenKeys(), (std::vector<std::string>{"tilesize"}));
    EXPECT_EQ(store().loadOriginalBaseline(), (Values{{"dock.tilesize", U()}}));
}

// The executor stores the screenshot folder with "~" written out. Read back, it is still the
// "~/Desktop" a profile names: not modified, not written again, not recorded.
TEST_F(BatchTest, TheScreenshotFolderWrittenOutIsTheFolderAProfileNames) {
    test_support::ScopedTestHome scopedHome;
    catalog_.push_back(makeTweak("screenshots.location", "com.apple.screencapture", "location",
                                 TweakValueType::stringType(), S("~/Desktop"),
                                 TweakServiceTarget::systemUIServer));
    const std::string home = scopedHome.home().string();
    setLive("screenshots.location", S(home + "/Desktop"));
    engine().loadAllLiveStates(false);
    EXPECT_FALSE(engine().isModified("screenshots.location"));

    const TweakBatchReport same = engine().applyValuesBatchDetailed(
        {{"screenshots.location", S("~/Desktop")}}, "manual", false, true);
    EXPECT_TRUE(same.applied.empty());
    EXPECT_TRUE(writtenKeys().empty());

    const TweakBatchReport other = engine().applyValuesBatchDetailed(
        {{"screenshots.location", S("~/Pictures")}}, "manual", false, true);
    EXPECT_EQ(ids(other.applied), (std::vector<std::string>{"screenshots.location"}));
    EXPECT_EQ(writtenKeys(), (std::vector<std::string>{"location"}));
    EXPECT_TRUE(engine().isModified("screenshots.location"));
}

// The cache may be stale: another program changed the value after the last reload. The batch
// refreshes its domains first, one whole-domain read each, so the change is not taken for "already
// active" and no key is read on its own.
TEST_F(BatchTest, StaleCacheIsRefreshedWithOneReadPerDomain) {
    setLive("dock.autohide", B(true));
    engine().loadAllLiveStates(false);
    setLive("dock.autohide", B(false));  // someone else turned it off
    fake().clearCalls();

    const TweakBatchReport report = engine().applyValuesBatchDetailed(
        {{"dock.autohide", B(true)}, {"dock.tilesize", I(64)}, {"finder.show-pathbar", B(true)}},
        "manual", false, true);
    EXPECT_EQ(ids(report.applied),
              (std::vector<std::string>{"dock.autohide", "dock.tilesize", "finder.show-pathbar"}));
    EXPECT_EQ(report.applied[0].previousValue, B(false));
    EXPECT_EQ(live("dock.autohide"), B(true));
    EXPECT_EQ(fake().calls(Op::readDomain).size(), 2u);
    EXPECT_TRUE(fake().calls(Op::read).empty());
    EXPECT_EQ(fake().calls(Op::write).size(), 3u);
}

TEST_F(BatchTest, RefusedContainerIsSkippedWithItsDomainBlocked) {
    // Readable, but every write is refused: the first refusal blocks the rest of the domain.
    setLive("apps.safari-develop", B(false));
    setLive("apps.safari-status-bar", B(false));
    fake().failChanges("com.apple.Safari", "",
                       DefaultsExecutorError::containerPermissionDenied("com.apple.Safari", "x"));
    const TweakBatchReport report =
        engine().applyValuesBatchDetailed({{"apps.safari-develop", B(true)},
                                           {"apps.safari-status-bar", B(true)},
                                           {"dock.autohide", B(true)}},
                                          "manual", false, true);
    EXPECT_EQ(ids(report.applied), (std::vector<std::string>{"dock.autohide"}));
    EXPECT_EQ(ids(report.skipped),
              (std::vector<std::string>{"apps.safari-develop", "apps.safari-status-bar"}));
    EXPECT_EQ(writtenKeys(), (std::vector<std::string>{"IncludeDevelopMenu", "autohide"}));
    for (const TweakSkippedItem& item : report.skipped) {
        EXPECT_EQ(item.domain, "com.apple.Safari");
        EXPECT_TRUE(item.requiresFullDiskAccess);
        EXPECT_EQ(item.reason,
                  DefaultsExecutorError::containerPermissionDenied("com.apple.Safari", "")
                      .errorDescription());
    }
    EXPECT_EQ(report.fdaBlockedDomains(), std::vector<std::string>{"com.apple.Safari"});
}

// Without Full Disk Access the container cannot even be read: nothing is known to replace, so
// its entries are skipped without a write, and no placeholder becomes a baseline.
TEST_F(BatchTest, UnreadableContainerIsSkippedWithoutAWrite) {
    fake().denyDomain("com.apple.Safari");
    const TweakBatchReport report = engine().applyValuesBatchDetailed(
        {{"apps.safari-develop", B(true)}, {"apps.safari-status-bar", U()}}, "manual", false, true);
    EXPECT_TRUE(report.applied.empty());
    EXPECT_EQ(ids(report.skipped),
              (std::vector<std::string>{"apps.safari-develop", "apps.safari-status-bar"}));
    EXPECT_TRUE(writtenKeys().empty());
    EXPECT_TRUE(fake().calls(Op::read).empty());
    EXPECT_TRUE(store().loadOriginalBaseline().empty());
}

// A failed batch keeps the writes it made; each of them already has its baseline (the batch's
// originals are saved once, before its first write) and gets its history record before the
// failure travels on.
TEST_F(BatchTest, FailureMidwayKeepsHistoryAndBaselineOfWhatWasWritten) {
    setLive("dock.autohide", B(false));
    setLive("dock.autohide-delay", F(0.5));
    setLive("dock.tilesize", I(40));
    fake().failChanges("com.apple.dock", "tilesize",
                       DefaultsExecutorError::commandFailed("defaults write com.apple.dock "
                                                            "tilesize",
                                                            1, "boom"));
    const Values values = {{"dock.autohide", B(true)},
                           {"dock.autohide-delay", F(0.0)},
                           {"dock.tilesize", I(64)},
                           {"finder.show-pathbar", B(true)},
                           {"screenshots.name", S("Shot")}};
    try {
        engine().applyValuesBatchDetailed(values, "manual", true, true);
        FAIL() << "expected the write failure";
    } catch (const DefaultsExecutorError& error) {
        EXPECT_EQ(error.errorCase(), DefaultsExecutorError::Case::commandFailed);
    }
    EXPECT_EQ(writtenKeys(), (std::vector<std::string>{"autohide", "autohide-delay", "tilesize"}));
    EXPECT_EQ(historyIds(), (std::vector<std::string>{"dock.autohide-delay", "dock.autohide"}));
    EXPECT_EQ(store().loadOriginalBaseline(),
              (Values{{"dock.autohide", B(false)},
                      {"dock.autohide-delay", F(0.5)},
                      {"dock.tilesize", I(40)},
                      {"finder.show-pathbar", U()},
                      {"screenshots.name", U()}}));  // saved before the first write
    const TweakEngineStateSnapshot state = engine().currentState();
    EXPECT_EQ(state.liveValues.at("dock.autohide"), B(true));
    EXPECT_EQ(state.liveValues.at("dock.tilesize"), I(40));
    EXPECT_EQ(state.pendingRestartTargets, std::set{TweakServiceTarget::dock});  // no restart ran
    EXPECT_TRUE(fake().calls(Op::restartService).empty());
}

// A batch tells how far it has come: first that it starts, then after each entry it deals with,
// written, already in place or skipped; entries it drops are not counted, and a batch that fails
// stops telling where it failed.
TEST_F(BatchTest, ProgressCountsTheEntriesDealtWith) {
    using Progress = std::vector<std::pair<std::size_t, std::size_t>>;
    struct Case {
        const char* name;
        Values values;
        bool fails;
        Progress expected;
    };
    const Case cases[] = {
        {"nothing to deal with", {{"nope.tweak", B(true)}, {"privacy.guided", B(true)}}, false, {}},
        {"written, in place and dropped",
         {{"dock.autohide", B(true)},
          {"dock.tilesize", I(40)},
          {"finder.show-pathbar", B(true)},
          {"privacy.guided", B(true)},
          {"nope.tweak", B(true)}},
         false,
         {{0, 3}, {1, 3}, {2, 3}, {3, 3}}},
        {"failing at the third",
         {{"dock.autohide", B(true)},
          {"dock.autohide-delay", F(0.0)},
          {"dock.tilesize", I(64)},
          {"finder.show-pathbar", B(true)}},
         true,
         {{0, 4}, {1, 4}, {2, 4}}},
    };
    int run = 0;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A Mac and a store of each case's own.
        auto executor = std::make_shared<FakeDefaultsExecutor>();
        const TweakDescriptor& tilesize = tweak("dock.tilesize");
        executor->set(tilesize.domain, tilesize.key, I(40), tilesize.useCurrentHost);
        if (testCase.fails) {
            executor->failChanges(
                tilesize.domain, tilesize.key,
                DefaultsExecutorError::commandFailed("defaults write", 1, "boom"));
        }
        TweakEngine batchEngine(catalog_, executor,
                                std::make_shared<TweakSnapshotStore>(
                                    folder_.path() / ("case-" + std::to_string(++run))),
                                [](const std::string&) {});
        Progress progress;
        batchEngine.setBatchProgressHandler([&progress](std::size_t done, std::size_t total) {
            progress.emplace_back(done, total);
        });
        if (testCase.fails) {
            EXPECT_THROW(
                batchEngine.applyValuesBatchDetailed(testCase.values, "manual", false, true),
                DefaultsExecutorError);
        } else {
            batchEngine.applyValuesBatchDetailed(testCase.values, "manual", false, true);
        }
        EXPECT_EQ(progress, testCase.expected);
    }
}

// Every kind of batch tells its progress; a single change and a batch run without a handler
// tell nothing.
TEST_F(BatchTest, EveryKindOfBatchTellsItsProgress) {
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    const auto record = [&progress](std::size_t done, std::size_t total) {
        progress.emplace_back(done, total);
    };
    engine().setBatchProgressHandler(record);
    engine().apply(B(true), "dock.autohide", "manual");
    EXPECT_TRUE(progress.empty());

    const std::vector<std::pair<const char*, std::function<void()>>> batches = {
        {"category",
         [this] { engine().applyCategoryRecommendedWithReport(TweakCategory::dock, false, true); }},
        {"category defaults",
         [this] { engine().resetCategoryToDefaultsWithReport(TweakCategory::dock, false, true); }},
        {"baseline", [this] { engine().restoreAllToOriginalBaselineWithReport(false); }},
    };
    for (const auto& [name, run] : batches) {
        SCOPED_TRACE(name);
        progress.clear();
        run();
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.front().first, 0U);
        EXPECT_EQ(progress.back().first, progress.back().second);
        EXPECT_EQ(progress.size(), progress.back().second + 1);
    }

    engine().setBatchProgressHandler({});
    progress.clear();
    engine().applyCategoryRecommendedWithReport(TweakCategory::dock, false, true);
    EXPECT_TRUE(progress.empty());
}

// Every value a batch replaces is read before its first write: one that cannot be read fails the
// batch before anything is changed.
TEST_F(BatchTest, UnreadableValueFailsTheBatchBeforeAnyWrite) {
    fake().makeUnreadable("com.apple.finder", "ShowPathbar");
    EXPECT_THROW(
        engine().applyValuesBatchDetailed(
            {{"dock.autohide", B(true)}, {"finder.show-pathbar", B(true)}}, "manual", false, true),
        DefaultsExecutorError);
    EXPECT_TRUE(writtenKeys().empty());
    EXPECT_TRUE(historyIds().empty());
    EXPECT_FALSE(store().loadOriginalBaseline().contains("finder.show-pathbar"));
}

TEST_F(BatchTest, AutoRestartRestartsInRawValueOrder) {
    const TweakBatchReport report =
        engine().applyValuesBatchDetailed({{"screenshots.name", S("Shot")},
                                           {"finder.show-pathbar", B(true)},
                                           {"system.flush", B(true)},
                                           {"dock.autohide", B(true)}},
                                          "manual", true, true);
    EXPECT_EQ(report.restartedTargets,
              (std::vector{TweakServiceTarget::cfprefsd, TweakServiceTarget::dock,
                           TweakServiceTarget::finder, TweakServiceTarget::systemUIServer}));
    EXPECT_TRUE(engine().currentState().pendingRestartTargets.empty());
}

TEST_F(BatchTest, BaselineRestoreWritesBackWhatDiffersAndKeepsTheBaseline) {
    // 120 lies outside the slider's 1 to 12, and 3 is not one of the choice's options: both are
    // values this Mac held, so a restore puts them back.
    const Values baseline = {{"input.key-repeat", I(120)},
                             {"input.keyboard-ui-mode", I(3)},
                             {"dock.autohide", U()},
                             {"dock.tilesize", I(48)},
                             {"apps.safari-develop", B(false)}};
    store().saveOriginalBaseline(baseline);
    setLive("input.key-repeat", I(2));
    setLive("input.keyboard-ui-mode", I(2));
    setLive("dock.autohide", B(true));
    setLive("dock.tilesize", I(48));
    setLive("apps.safari-develop", B(true));

    const TweakBatchReport report = engine().restoreAllToOriginalBaselineWithReport(false);
    EXPECT_EQ(ids(report.applied),
              (std::vector<std::string>{"apps.safari-develop", "dock.autohide", "input.key-repeat",
                                        "input.keyboard-ui-mode"}));
    EXPECT_EQ(report.applied[0].source, "baseline-restore");
    EXPECT_EQ(live("input.key-repeat"), I(120));
    EXPECT_EQ(live("input.keyboard-ui-mode"), I(3));
    EXPECT_FALSE(live("dock.autohide"));
    EXPECT_EQ(store().loadOriginalBaseline(), baseline);
}

TEST_F(BatchTest, RestoresCheckOnlyTheKind) {
    TweakSnapshot snapshot;
    snapshot.name = " Before  upgrade ";
    snapshot.entries = {{"dock.tilesize", S("big")}};
    try {
        engine().restoreSnapshotWithReport(snapshot, false);
        FAIL() << "expected typeMismatch";
    } catch (const TweakEngineError& error) {
        EXPECT_EQ(error, TweakEngineError::typeMismatch("dock.tilesize", "int"));
    }
    snapshot.entries = {{"finder.view-style", I(1)}};
    EXPECT_THROW(engine().restoreSnapshotWithReport(snapshot, false), TweakEngineError);
    EXPECT_TRUE(fake().calls().empty());

    // An ordinary batch keeps the range check.
    EXPECT_THROW(
        engine().applyValuesBatchDetailed({{"input.key-repeat", I(120)}}, "manual", false, true),
        TweakEngineError);
}

TEST_F(BatchTest, SnapshotRestoreIncludesContainersAndNamesItsSource) {
    TweakSnapshot snapshot;
    snapshot.name = " Before  upgrade ";
    snapshot.entries = {{"apps.safari-develop", B(true)},
                        {"finder.view-style", S("clmv")},  // not an option, but a string
                        {"privacy.guided", B(true)}};
    const std::vector<TweakChangeRecord> applied = engine().restoreSnapshot(snapshot, false);
    EXPECT_EQ(ids(applied), (std::vector<std::string>{"apps.safari-develop", "finder.view-style"}));
    EXPECT_EQ(applied[0].source, "snapshot: Before  upgrade ");
    EXPECT_EQ(live("finder.view-style"), S("clmv"));
}

TEST_F(BatchTest, WrappersBuildTheirValuesAndSourceWords) {
    struct Case {
        std::string name;
        std::function<std::vector<TweakChangeRecord>(TweakEngine&)> run;
        std::string source;
        std::vector<std::string> applied;
    };
    TweakProfile profile;
    profile.id = "Focus Mode";
    profile.values = {{"dock.autohide", B(true)}, {"apps.safari-develop", B(true)}};
    const std::vector<Case> cases = {
        {"category recommended",
         [](TweakEngine& engine) {
             return engine.applyCategoryRecommendedWithReport(TweakCategory::dock, false, true)
                 .applied;
         },
         "category-recommended:dock",
         {"dock.autohide", "dock.autohide-delay", "dock.tilesize"}},
        {"category defaults (values already in place are skipped)",
         [](TweakEngine& engine) {
             return engine.resetCategoryToDefaults(TweakCategory::finder, false);
         },
         "category-defaults:finder",
         {"finder.view-style"}},
        {"profile, containers included",
         [&](TweakEngine& engine) { return engine.applyProfile(profile, false); },
         "profile:Focus Mode",
         {"apps.safari-develop", "dock.autohide"}},
        {"profile, containers left out",
         [&](TweakEngine& engine) {
             return engine.applyProfileWithReport(profile, false, false).applied;
         },
         "profile:Focus Mode",
         {"dock.autohide"}},
        {"values batch",
         [](TweakEngine& engine) {
             return engine.applyValuesBatch({{"apps.safari-develop", B(true)}}, "cli-audit", false);
         },
         "cli-audit",
         {"apps.safari-develop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.reset();
        executor_ = std::make_shared<FakeDefaultsExecutor>();
        setLive("finder.show-pathbar", B(false));
        const auto applied = c.run(engine());
        EXPECT_EQ(ids(applied), c.applied);
        for (const auto& record : applied) {
            EXPECT_EQ(record.source, c.source);
        }
    }
}

TEST_F(BatchTest, CategoryBatchesUseTheCatalogValues) {
    engine().applyCategoryRecommended(TweakCategory::dock, false);
    EXPECT_EQ(live("dock.tilesize"), I(56));
    EXPECT_EQ(live("dock.autohide"), B(true));
    EXPECT_EQ(live("dock.autohide-delay"), F(0.0));
    engine().resetCategoryToDefaultsWithReport(TweakCategory::dock, false, true);
    EXPECT_EQ(live("dock.tilesize"), I(48));
    EXPECT_EQ(live("dock.autohide"), B(false));
}

}  // namespace
}  // namespace dovrel
