// Dovrel's live tile in the suite: published after each copy of the engine's state and each
// choice of language, again every heartbeat, and taken away at tear-down.

#include "dovrel/app/viewmodels/LiveTilePublisher.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "pelmkit/core/suite/PelmSuiteJSON.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using namespace std::chrono_literals;
using test_support::processEventsUntil;

class LiveTilePublisherTest : public test_support::StudioViewModelFixture {
  protected:
    std::optional<pelm::PelmLiveActivityTile> tile() const {
        const auto file = home.root() / "suite" / "LiveTiles" / "dovrel.json";
        if (!std::filesystem::exists(file)) {
            return std::nullopt;
        }
        const auto json = pelm::parseSuiteJSON(test_support::readFile(file));
        return json ? std::optional(pelm::PelmLiveActivityTile::fromJSON(*json)) : std::nullopt;
    }
};

TEST_F(LiveTilePublisherTest, TheLiveTileFollowsTheStateAndGoesAtTearDown) {
    auto& model = viewModel();
    EXPECT_FALSE(tile());  // construction publishes none
    ASSERT_TRUE(reloadAndWait(false));
    ASSERT_TRUE(processEventsUntil([&] { return tile().has_value(); }));
    EXPECT_EQ(tile()->primaryMetric, "1 modified");
    EXPECT_EQ(tile()->secondaryMetric,
              std::to_string(TweakCatalog::executableTweaks().size()) + " tweaks");
    EXPECT_EQ(tile()->senderPID, 4242);

    model.chooseLanguage(QString("tr"));
    EXPECT_EQ(model.language(), pelm::PelmLanguage::tr);
    ASSERT_TRUE(processEventsUntil([&] { return tile()->primaryMetric == "1 aktif"; }));
    EXPECT_EQ(storedLanguages(), std::vector<pelm::PelmLanguage>{pelm::PelmLanguage::tr});

    // The heartbeat publishes again every 20 seconds.
    std::filesystem::remove(home.root() / "suite" / "LiveTiles" / "dovrel.json");
    clock.advance(LiveTilePublisher::kHeartbeatInterval - 1ms);
    EXPECT_FALSE(tile());
    clock.advance(1ms);
    ASSERT_TRUE(processEventsUntil([&] { return tile().has_value(); }));
    std::filesystem::remove(home.root() / "suite" / "LiveTiles" / "dovrel.json");
    clock.advance(LiveTilePublisher::kHeartbeatInterval);
    ASSERT_TRUE(processEventsUntil([&] { return tile().has_value(); }));

    model.tearDown();
    ASSERT_TRUE(processEventsUntil([&] { return !tile().has_value(); }));
    clock.advance(LiveTilePublisher::kHeartbeatInterval * 3);
    EXPECT_FALSE(tile());
}

// Before the first live values arrive the tile says they are being read: it neither calls the
// Mac "Defaults" nor counts what nobody read.
TEST_F(LiveTilePublisherTest, BeforeTheFirstLoadTheTileSaysTheValuesAreBeingRead) {
    viewModel();
    clock.advance(LiveTilePublisher::kHeartbeatInterval);
    ASSERT_TRUE(processEventsUntil([&] { return tile().has_value(); }));
    EXPECT_EQ(tile()->primaryMetric, "Reading…");
    EXPECT_EQ(tile()->progress, 0.0);

    ASSERT_TRUE(reloadAndWait(false));
    EXPECT_TRUE(processEventsUntil([&] { return tile()->primaryMetric == "1 modified"; }));
}

}  // namespace
}  // namespace dovrel
