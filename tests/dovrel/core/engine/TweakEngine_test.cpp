// The engine's state, its loading and its validation, over the fake executor.

#include "dovrel/core/engine/TweakEngine.h"

#include "tests/dovrel/core/engine/TweakEngineTestSupport.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <latch>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using namespace testing;
using test_support::FakeDefaultsExecutor;
using test_support::TemporaryDirectory;
using test_support::writeFile;

TEST(TweakEngineConstructionTest, DuplicateIdStopsTheProgram) {
    TemporaryDirectory folder;
    auto catalog = testCatalog();
    // Appending the first entry again duplicates "dock.tilesize". EXPECT_DEATH requires the
    // constructor to end the process, not to throw.
    catalog.push_back(catalog.front());
    EXPECT_DEATH(TweakEngine(catalog, std::make_shared<FakeDefaultsExecutor>(),
                             std::make_shared<TweakSnapshotStore>(folder.path())),
                 "duplicate tweak id 'dock.tilesize'");
}

TEST_F(EngineTest, ConstructionLoadsTheBaselineAndReadsNothing) {
    // Saved before engine() runs, so construction loads it; no executor call is expected, and live
    // values stay empty until something reads them.
    store().saveOriginalBaseline({{"dock.autohide", B(false)}, {"dock.tilesize", I(36)}});
    const TweakEngineStateSnapshot state = engine().currentState();
    EXPECT_EQ(state.originalBaseline, (std::map<std::string, TweakValue>{
                                          {"dock.autohide", B(false)}, {"dock.tilesize", I(36)}}));
    EXPECT_TRUE(state.liveValues.empty());
    EXPECT_TRUE(state.pendingRestartTargets.empty());
    // Missing snapshots.json and history.json read as empty lists beside the memory state.
    EXPECT_TRUE(state.snapshots.empty());
    EXPECT_TRUE(state.history.empty());
    EXPECT_TRUE(fake().calls().empty());
}

TEST_F(EngineTest, DamagedBaselineReadsAsEmptyAtConstructionAndReload) {
    for (const std::string content :
         {"", "null", "[]", "{\"dock.autohide\": {\"type\": \"date\"}", "{\"dock.autohide\": 3}"}) {
        SCOPED_TRACE(content);
        writeFile(storeFile("baseline.json"), content);
        engine_.reset();
        EXPECT_TRUE(engine().currentState().originalBaseline.empty());
        engine().loadAllLiveStates(false);
        EXPECT_TRUE(engine().currentState().originalBaseline.empty());
    }
}

TEST_F(EngineTest, ReloadReadsEachDomainGroupOnceAndFillsEveryTweak) {
    setLive("dock.tilesize", I(64));
    setLive("dock.autohide", B(true));
    setLive("input.key-repeat", I(2));
    setLive("appearance.font-smoothing", I(0));
    setLive("apps.safari-develop", B(true));

    // false leaves container domains out of the reload.
    const auto values = engine().loadAllLiveStates(false);

    // One whole-domain read per (domain, current host), keys in catalog order; the protected
    // container and the guided tweak are not read.
    std::multiset<std::tuple<std::string, bool, std::string>> reads;
    // A whole-domain read records the keys it asked for joined by commas in the call's key field,
    // as the expected set shows.
    for (const auto& call : fake().calls(Op::readDomain)) {
        reads.insert({call.domain, call.useCurrentHost, call.key});
    }
    EXPECT_EQ(reads, (std::multiset<std::tuple<std::string, bool, std::string>>{
                         {"NSGlobalDomain", false,
                          "KeyRepeat,AppleKeyboardUIMode,com.apple.scrollwheel.scaling"},
                         {"NSGlobalDomain", true, "AppleFontSmoothing"},
                         {"com.apple.dock", false, "tilesize,autohide,autohide-delay"},
                         {"com.apple.finder", false, "ShowPathbar,FXPreferredViewStyle"},
                         {"com.apple.screencapture", false, "name"},
                         {"com.apple.systempolicy", false, "flush"},
                     }));
    // A reload only uses whole-domain reads, never single-key reads.
    EXPECT_TRUE(fake().calls(Op::read).empty());

    // Every catalog id gets an entry, with U() for an absent key, a left-out container and the
    // never-read guided tweak alike.
    EXPECT_EQ(values.size(), catalog_.size());
    EXPECT_EQ(values.at("dock.tilesize"), I(64));
    EXPECT_EQ(values.at("dock.autohide"), B(true));
    EXPECT_EQ(values.at("input.key-repeat"), I(2));
    EXPECT_EQ(values.at("appearance.font-smoothing"), I(0));
    EXPECT_EQ(values.at("finder.show-pathbar"), U());  // absent key
    EXPECT_EQ(values.at("apps.safari-develop"), U());  // container left out
    EXPECT_EQ(values.at("privacy.guided"), U());       // never read
    EXPECT_EQ(engine().currentState().liveValues, values);

    fake().clearCalls();
    const auto withContainers = engine().loadAllLiveStates(true);
    EXPECT_EQ(withContainers.at("apps.safari-develop"), B(true));
    // Seven groups: the six above plus com.apple.Safari. The guided tweak's domain is still not
    // read.
    EXPECT_EQ(fake().calls(Op::readDomain).size(), 7u);
}

TEST_F(EngineTest, ReloadReplacesLiveValuesInsteadOfMerging) {
    // The cached true is replaced by U() after the key is removed, so a reload cannot leave a
    // stale value behind.
    setLive("dock.autohide", B(true));
    engine().readLiveValue("dock.autohide");
    setLive("dock.autohide", U());
    engine().loadAllLiveStates(false);
    EXPECT_EQ(engine().currentState().liveValues.at("dock.autohide"), U());
}

TEST_F(EngineTest, ReloadRunsAtMostEightDomainReadsAtOnce) {
    // Twenty tweaks in twenty domains give twenty read groups. The catalog is replaced before
    // engine() runs, so the engine sees only these.
    catalog_.clear();
    for (int index = 0; index < 20; ++index) {
        catalog_.push_back(makeTweak("t." + std::to_string(index),
                                     "com.example.d" + std::to_string(index), "k",
                                     TweakValueType::boolType()));
    }
    // The first eight reads wait for each other, so eight must be able to run together; the
    // count shows that no ninth ever joined them.
    std::latch firstEight(8);
    std::atomic<int> arrivals{0};
    // The hook runs on every read. The first eight arrivals block until all eight are present, so
    // an engine that never ran eight reads at once would hang here; later arrivals pass straight
    // through. maxConcurrentReads of exactly 8 then shows that no ninth read ran alongside them.
    fake().setReadHook([&] {
        if (arrivals.fetch_add(1) < 8) {
            firstEight.arrive_and_wait();
        }
    });
    engine().loadAllLiveStates(true);
    EXPECT_EQ(fake().maxConcurrentReads(), 8);
    EXPECT_EQ(fake().calls(Op::readDomain).size(), 20u);
}

TEST_F(EngineTest, ReadLiveValue) {
    setLive("dock.tilesize", I(72));
    EXPECT_EQ(engine().readLiveValue("dock.tilesize"), I(72));
    EXPECT_EQ(engine().currentState().liveValues.at("dock.tilesize"), I(72));

    // A single read does not look at the container list.
    setLive("apps.safari-develop", B(true));
    EXPECT_EQ(engine().readLiveValue("apps.safari-develop"), B(true));

    fake().clearCalls();
    // A guided tweak is answered and cached as U() without any executor call.
    EXPECT_EQ(engine().readLiveValue("privacy.guided"), U());
    EXPECT_EQ(engine().currentState().liveValues.at("privacy.guided"), U());
    EXPECT_TRUE(fake().calls().empty());

    try {
        engine().readLiveValue("nope.tweak");
        FAIL() << "expected unknownTweak";
    } catch (const TweakEngineError& error) {
        EXPECT_EQ(error, TweakEngineError::unknownTweak("nope.tweak"));
        EXPECT_EQ(error.errorDescription(pelm::PelmLanguage::en),
                  "Unknown tweak identifier: 'nope.tweak'.");
    }
}

TEST_F(EngineTest, FailedReadLeavesTheCacheAsItWas) {
    // The read of this key throws, and the cache gets no entry at all, not even U().
    catalog_.push_back(makeTweak("bad.key", "com.apple.dock", "-bad", TweakValueType::boolType()));
    EXPECT_THROW(engine().readLiveValue("bad.key"), DefaultsExecutorError);
    EXPECT_FALSE(engine().currentState().liveValues.contains("bad.key"));
}

// What could not be read is known apart from what was left out by choice, so that a front end
// never shows the stand-in `unset` of a failed read as the macOS default.
TEST_F(EngineTest, UnreadTweaksAreKnownApartFromTweaksLeftOut) {
    // Two kinds of failure: a single unreadable key and a whole denied domain. With containers
    // left out, only dock.autohide is unread; with them included, both Safari tweaks join it.
    fake().makeUnreadable("com.apple.dock", "autohide");
    fake().denyDomain("com.apple.Safari");

    engine().loadAllLiveStates(false);
    EXPECT_EQ(engine().unreadTweakIds(), (std::set<std::string>{"dock.autohide"}));
    engine().loadAllLiveStates(true);
    EXPECT_EQ(
        engine().unreadTweakIds(),
        (std::set<std::string>{"apps.safari-develop", "apps.safari-status-bar", "dock.autohide"}));

    // The plain read keeps its contract; the checked one reports the read that did not happen.
    EXPECT_EQ(engine().readLiveValue("dock.autohide"), U());
    struct Case {
        std::string id;
        DefaultsExecutorError expected;
    };
    // The errors must match exactly: a command failure carrying the command text, code -1 and
    // message, or a container permission denial naming the domain and key.
    const Case cases[] = {
        {"dock.autohide",
         DefaultsExecutorError::commandFailed("defaults read com.apple.dock autohide", -1,
                                              "The current value could not be read.")},
        {"apps.safari-develop", DefaultsExecutorError::containerPermissionDenied(
                                    "com.apple.Safari", "IncludeDevelopMenu")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        try {
            engine().readLiveResult(c.id);
            ADD_FAILURE() << "a read that did not happen was returned";
        } catch (const DefaultsExecutorError& error) {
            EXPECT_EQ(error, c.expected);
        }
    }

    setLive("dock.tilesize", I(40));
    EXPECT_EQ(engine().readLiveResult("dock.tilesize"), DefaultsReadResult::read(I(40)));
    fake().clearCalls();
    // The guided tweak yields notRead, which is not the same as a read that returned unset, and no
    // executor call is made.
    EXPECT_EQ(engine().readLiveResult("privacy.guided"), DefaultsReadResult::notRead());
    EXPECT_TRUE(fake().calls().empty());

    // A reload that leaves the containers out forgets they were unread.
    engine().loadAllLiveStates(false);
    EXPECT_EQ(engine().unreadTweakIds(), (std::set<std::string>{"dock.autohide"}));
}

// validate is static and takes the descriptor directly, so these checks need no engine. The cases
// pin the order of the checks: the guided refusal comes even for U(), a wrong type beats a range
// check, NaN counts as a type mismatch and not as out of range, ints and floats never stand in for
// each other, choices compare strings case-sensitively, and a value of the wrong type for a choice
// reports invalidChoice.
TEST(TweakEngineValidationTest, ChecksInOrderAndReportsTheFirstFailure) {
    const auto catalog = testCatalog();
    auto find = [&](const std::string& id) {
        for (const auto& descriptor : catalog) {
            if (descriptor.id == id) {
                return descriptor;
            }
        }
        throw std::out_of_range(id);
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string tweak;
        TweakValue value;
        std::optional<TweakEngineError> error;
    };
    const std::vector<Case> cases = {
        {"privacy.guided", U(), TweakEngineError::guidedManualOnly("privacy.guided")},
        {"privacy.guided", B(true), TweakEngineError::guidedManualOnly("privacy.guided")},
        {"finder.view-style", U(), std::nullopt},
        {"dock.autohide", I(1), TweakEngineError::typeMismatch("dock.autohide", "bool")},
        {"dock.tilesize", I(128), std::nullopt},
        {"dock.tilesize", I(16), std::nullopt},
        {"dock.tilesize", I(129), TweakEngineError::outOfRange("dock.tilesize", 16, 128)},
        {"dock.tilesize", I(15), TweakEngineError::outOfRange("dock.tilesize", 16, 128)},
        {"dock.tilesize", F(48), TweakEngineError::typeMismatch("dock.tilesize", "int")},
        {"dock.autohide-delay", F(2.00009), std::nullopt},
        {"dock.autohide-delay", F(-0.00009), std::nullopt},
        {"dock.autohide-delay", F(2.0002),
         TweakEngineError::outOfRange("dock.autohide-delay", 0, 2)},
        {"dock.autohide-delay", F(nan),
         TweakEngineError::typeMismatch("dock.autohide-delay", "float")},
        {"dock.autohide-delay", I(1),
         TweakEngineError::typeMismatch("dock.autohide-delay", "float")},
        {"screenshots.name", S(""), std::nullopt},
        {"screenshots.name", B(true), TweakEngineError::typeMismatch("screenshots.name", "string")},
        {"finder.view-style", S("Nlsv"), std::nullopt},
        {"finder.view-style", S("nlsv"), TweakEngineError::invalidChoice("finder.view-style")},
        {"finder.view-style", I(1), TweakEngineError::invalidChoice("finder.view-style")},
        {"input.keyboard-ui-mode", I(2), std::nullopt},
        {"input.keyboard-ui-mode", I(3), TweakEngineError::invalidChoice("input.keyboard-ui-mode")},
        {"appearance.scroll-scale", F(0.5004), std::nullopt},
        {"appearance.scroll-scale", F(0.5006),
         TweakEngineError::invalidChoice("appearance.scroll-scale")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tweak + " " + c.value.compactDisplay());
        if (!c.error) {
            EXPECT_NO_THROW(TweakEngine::validate(c.value, find(c.tweak)));
            continue;
        }
        try {
            TweakEngine::validate(c.value, find(c.tweak));
            ADD_FAILURE() << "expected a refusal";
        } catch (const TweakEngineError& error) {
            EXPECT_EQ(error, *c.error);
        }
    }

    auto empty = find("finder.view-style");
    // With an empty option list no value can match, so even a formerly valid choice is refused.
    empty.valueType = TweakValueType::choice({});
    EXPECT_THROW(TweakEngine::validate(S("Nlsv"), empty), TweakEngineError);
}

TEST(TweakEngineErrorTest, DescriptionsInEnglishAndTurkish) {
    struct Case {
        TweakEngineError error;
        std::string english;
        std::string turkish;
    };
    // Bounds are printed with at least one decimal: 16 becomes "16.0", while 0.25 and 2.5 stay as
    // they are.
    const std::vector<Case> cases = {
        {TweakEngineError::outOfRange("dock.tilesize", 16, 128),
         "Value for 'dock.tilesize' must be between 16.0 and 128.0.",
         "'dock.tilesize' değeri 16.0 ile 128.0 arasında olmalıdır."},
        {TweakEngineError::outOfRange("d", 0.25, 2.5),
         "Value for 'd' must be between 0.25 and 2.5.",
         "'d' değeri 0.25 ile 2.5 arasında olmalıdır."},
        {TweakEngineError::typeMismatch("x", "float"),
         "Value for 'x' does not match expected type (float).",
         "'x' için verilen değer beklenen tiple (float) uyuşmuyor."},
        {TweakEngineError::guidedManualOnly("g"),
         "'g' is a guided manual recommendation and is never applied automatically for security.",
         "'g' güvenlik nedeniyle yalnızca rehberli manuel adımdır ve otomatik uygulanmaz."},
        {TweakEngineError::invalidChoice("c"), "Selected option is not valid for 'c'.",
         "Seçilen değer 'c' için geçerli seçenekler arasında değil."},
        {TweakEngineError::unknownTweak("u"), "Unknown tweak identifier: 'u'.",
         "Bilinmeyen ayar kimliği: 'u'."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.errorDescription(pelm::PelmLanguage::en), c.english);
        EXPECT_EQ(c.error.errorDescription(pelm::PelmLanguage::tr), c.turkish);
    }
    // Equality compares the bounds and the kind of error, not only the tweak id.
    EXPECT_NE(TweakEngineError::outOfRange("a", 1, 2), TweakEngineError::outOfRange("a", 1, 3));
    EXPECT_NE(TweakEngineError::unknownTweak("a"), TweakEngineError::invalidChoice("a"));
}

// Each case rebuilds the engine, stores the live value and reads it once so the cache holds it,
// then sets the key back to U() so the next case starts clean. A baseline takes precedence over
// the macOS default: key-repeat at 6 equals its default but differs from its baseline of 2, so it
// counts as modified. Unknown ids and guided tweaks give false rather than throwing.
TEST_F(EngineTest, IsModifiedWorksOnCachedValuesOnly) {
    store().saveOriginalBaseline({{"dock.tilesize", I(48)}, {"input.key-repeat", I(2)}});
    struct Case {
        std::string tweak;
        std::optional<TweakValue> live;  // nothing: never read
        bool modified;
    };
    const std::vector<Case> cases = {
        {"nope.tweak", std::nullopt, false},
        {"privacy.guided", B(true), false},
        {"dock.autohide", std::nullopt, false},  // unset, no baseline, default false
        {"dock.autohide", B(false), false},      // equals the macOS default
        {"dock.autohide", B(true), true},
        {"dock.tilesize", I(48), false},  // at its baseline, which is the default
        {"dock.tilesize", I(64), true},
        {"input.key-repeat", I(6), true},           // differs from baseline, equals default
        {"dock.autohide-delay", F(0.5004), false},  // within 0.0005 of the default
        {"dock.autohide-delay", F(0.5006), true},
        {"screenshots.name", U(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tweak);
        engine_.reset();
        // Keeps setLive, which throws for unknown ids, away from the unknown-tweak case.
        if (c.live && c.tweak != "nope.tweak") {
            setLive(c.tweak, *c.live);
            engine().readLiveValue(c.tweak);
        }
        EXPECT_EQ(engine().isModified(c.tweak), c.modified);
        if (c.live && c.tweak != "nope.tweak") {
            setLive(c.tweak, U());
        }
    }
}

}  // namespace
}  // namespace dovrel
