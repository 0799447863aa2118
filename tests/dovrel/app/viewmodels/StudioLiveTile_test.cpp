#include "dovrel/app/viewmodels/StudioLiveTile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace dovrel {
namespace {

using Tone = pelm::PelmLiveActivityTile::Tone;

TEST(StudioLiveTile, TheSecondLineIsTheFirstThatApplies) {
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    struct Case {
        const char* name;
        StudioLiveTileInputs inputs;
        pelm::PelmLanguage language;
        std::string primary;
        std::string secondary;
        Tone tone;
    };
    StudioLiveTileInputs nothing{.executableTweakCount = 193};
    StudioLiveTileInputs pending = nothing;
    pending.modifiedCount = 3;
    pending.pendingRestarts = {TweakServiceTarget::dock, TweakServiceTarget::finder};
    pending.lastProfileNameEN = "Focus";
    StudioLiveTileInputs profiled = nothing;
    profiled.modifiedCount = 12;
    profiled.lastProfileNameEN = "Focus";
    profiled.lastProfileNameTR = "Odak";
    profiled.snapshotCount = 2;
    StudioLiveTileInputs snapshots = nothing;
    snapshots.snapshotCount = 2;
    // Before the first live values arrive: neither "Defaults" nor a count.
    StudioLiveTileInputs reading = snapshots;
    reading.modifiedCount = std::nullopt;
    const Case cases[] = {
        {"nothing", nothing, pelm::PelmLanguage::en, "Defaults", "193 tweaks", Tone::neutral},
        {"nothing, Turkish", nothing, pelm::PelmLanguage::tr, "Varsayılan", "193 tweaks",
         Tone::neutral},
        {"pending", pending, pelm::PelmLanguage::en, "3 modified", "Restart Dock, Finder",
         Tone::warning},
        {"pending, Turkish", pending, pelm::PelmLanguage::tr, "3 aktif", "Dock, Finder yenile",
         Tone::warning},
        {"profile", profiled, pelm::PelmLanguage::tr, "12 aktif", "Odak", Tone::active},
        {"snapshots", snapshots, pelm::PelmLanguage::en, "Defaults", "2 snapshots", Tone::neutral},
        {"snapshots, Turkish", snapshots, pelm::PelmLanguage::tr, "Varsayılan", "2 anlık görüntü",
         Tone::neutral},
        {"reading", reading, pelm::PelmLanguage::en, "Reading…", "2 snapshots", Tone::neutral},
        {"reading, Turkish", reading, pelm::PelmLanguage::tr, "Okunuyor…", "2 anlık görüntü",
         Tone::neutral},
    };
    for (const auto& testCase : cases) {
        const auto tile = makeStudioLiveTile(testCase.inputs, testCase.language, now, 77);
        EXPECT_EQ(tile.primaryMetric, testCase.primary) << testCase.name;
        EXPECT_EQ(tile.secondaryMetric, testCase.secondary) << testCase.name;
        EXPECT_EQ(tile.tone, testCase.tone) << testCase.name;
        EXPECT_EQ(tile.app, pelm::PelmSuiteApp::dovrel);
        EXPECT_EQ(tile.titleEN, "Dovrel");
        EXPECT_EQ(tile.symbolName, "slider.horizontal.2.square.on.square");
        EXPECT_EQ(tile.priority, 45);
        EXPECT_EQ(tile.senderPID, 77);
        EXPECT_EQ(tile.timestamp, now);
        ASSERT_TRUE(tile.progress.has_value());
        EXPECT_DOUBLE_EQ(*tile.progress, testCase.inputs.modifiedCount.value_or(0) / 193.0)
            << testCase.name;
    }
}

}  // namespace
}  // namespace dovrel
