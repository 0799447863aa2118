#include "pelmkit/core/suite/PelmSuiteTelemetryBus.h"

#include "tests/pelmkit/PelmSuiteTestSupport.h"
#include "tests/support/PrivateSessionBus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::PrivateSessionBus;
using test_support::readFile;
using test_support::TemporaryDirectory;
using test_support::writeFile;
using testing::QueueDispatcher;
using Tone = PelmLiveActivityTile::Tone;

const char* const sentinel = "com.fennimor.test.sentinel";

// A process id that belonged to a process which has ended and been reaped.
std::int32_t endedProcessID() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

unsigned modeOf(const fs::path& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

PelmSuiteDate nowWholeSeconds() {
    return wholeSeconds(std::chrono::system_clock::now());
}

PelmLiveActivityTile tile(PelmSuiteApp app, PelmSuiteDate timestamp, std::int32_t pid,
                          std::int64_t priority) {
    return PelmLiveActivityTile::make(app, timestamp, pid, "Title", "Başlık", "42%", std::nullopt,
                                      std::nullopt, std::nullopt, Tone::active, priority);
}

class PelmSuiteTelemetryBusTest : public ::testing::Test {
  protected:
    TemporaryDirectory root;
    fs::path suite = root.path() / "Fennimor" / "SuiteTelemetry";
    PelmDistributedNotificationCenter center;
    PelmSuiteTelemetryBus bus{suite, &center};
};

TEST(PelmLiveActivityTile, MakeClampsProgressAndTakesTheApplicationsSymbol) {
    struct Case {
        std::optional<double> given;
        std::optional<double> stored;
    };
    for (const Case& testCase : std::vector<Case>{{1.7, 1.0},
                                                  {-0.2, 0.0},
                                                  {0.25, 0.25},
                                                  {std::nan(""), 0.0},
                                                  {std::nullopt, std::nullopt}}) {
        const PelmLiveActivityTile made =
            PelmLiveActivityTile::make(PelmSuiteApp::dovrel, {}, 1, "", "", "", std::nullopt,
                                       testCase.given, std::nullopt, Tone::neutral, 0);
        EXPECT_EQ(made.progress, testCase.stored);
        EXPECT_EQ(made.symbolName, "slider.horizontal.2.square.on.square");
    }
    EXPECT_EQ(PelmLiveActivityTile::make(PelmSuiteApp::dovrel, {}, 1, "", "", "", std::nullopt,
                                         std::nullopt, "star", Tone::neutral, 0)
                  .symbolName,
              "star");
}

TEST_F(PelmSuiteTelemetryBusTest, TileFileIsCompactPrivateAndKeepsFieldOrder) {
    PelmLiveActivityTile published =
        tile(PelmSuiteApp::dovrel, *decodeSuiteDate("2025-03-01T09:30:00Z"), 4321, 3);
    published.secondaryMetric = "12 modified";
    bus.publishLiveTile(published, false);

    const fs::path file = suite / "LiveTiles" / "dovrel.json";
    EXPECT_EQ(readFile(file),
              R"({"app":"Dovrel","timestamp":"2025-03-01T09:30:00Z","senderPID":4321,)"
              R"("titleEN":"Title","titleTR":"Başlık","primaryMetric":"42%",)"
              R"("secondaryMetric":"12 modified","symbolName":)"
              R"("slider.horizontal.2.square.on.square","tone":"active","priority":3})");
    EXPECT_EQ(modeOf(file), 0600U);
    EXPECT_EQ(modeOf(suite / "LiveTiles"), 0700U);
    EXPECT_EQ(modeOf(suite), 0700U);
    EXPECT_EQ(modeOf(root.path() / "Fennimor"), 0700U);

    published.progress = 0.5;
    published.secondaryMetric.reset();
    bus.publishLiveTile(published, false);
    EXPECT_THAT(readFile(file), ::testing::HasSubstr(R"("primaryMetric":"42%","progress":0.5,)"));
    // Nothing but the tile is left in the folder: the temporary file was renamed into place.
    EXPECT_EQ(std::distance(fs::directory_iterator(suite / "LiveTiles"), fs::directory_iterator()),
              1);
}

TEST_F(PelmSuiteTelemetryBusTest, ReadTilesTakesOnlyFreshTilesOfLivePublishersInOrder) {
    const PelmSuiteDate now = nowWholeSeconds();
    const std::int32_t self = getpid();
    bus.publishLiveTile(tile(PelmSuiteApp::vimbrel, now - 1s, self, 2), false);
    bus.publishLiveTile(tile(PelmSuiteApp::ardesk, now - 3s, self, 5), false);
    bus.publishLiveTile(tile(PelmSuiteApp::zarnik, now - 1s, self, 5), false);
    bus.publishLiveTile(tile(PelmSuiteApp::jennick, now + 5s, self, 1), false);   // future
    bus.publishLiveTile(tile(PelmSuiteApp::glaskor, now - 10s, self, 0), false);  // exactly max
    bus.publishLiveTile(tile(PelmSuiteApp::sulvane, now - 11s, self, 9), false);  // stale
    bus.publishLiveTile(tile(PelmSuiteApp::plenric, now, 0, 9), false);
    bus.publishLiveTile(tile(PelmSuiteApp::dravik, now, -4, 9), false);
    bus.publishLiveTile(tile(PelmSuiteApp::pondrel, now, endedProcessID(), 9), false);
    // pid 1 always exists; without privileges the probe is refused, which still counts as alive.
    bus.publishLiveTile(tile(PelmSuiteApp::corbisk, now, 1, -1), false);

    const fs::path tiles = suite / "LiveTiles";
    const std::string fresh = readFile(tiles / "vimbrel.json");
    writeFile(tiles / "capital.JSON", readFile(tiles / "jennick.json"));
    fs::remove(tiles / "jennick.json");
    writeFile(tiles / "note.txt", fresh);
    writeFile(tiles / ".hidden.json", fresh);
    writeFile(tiles / "broken.json", "{\"app\":");
    std::string deep = fresh;
    deep.insert(deep.rfind('}'), ",\"x\":" + std::string(100000, '[') + std::string(100000, ']'));
    writeFile(tiles / "nested-too-deep.json", deep);
    writeFile(tiles / "unknown-app.json", R"({"app":"Nobody"})");

    std::vector<std::string> order;
    for (const PelmLiveActivityTile& read : bus.readLiveTiles(now, 10)) {
        order.push_back(read.id());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Zarnik", "Ardesk", "Vimbrel", "Jennick", "Glaskor",
                                               "Corbisk"}));
    // Readers leave what they skip where it is.
    EXPECT_TRUE(fs::exists(tiles / "broken.json"));
    EXPECT_TRUE(fs::exists(tiles / "nested-too-deep.json"));
    EXPECT_TRUE(fs::exists(tiles / "sulvane.json"));
}

TEST_F(PelmSuiteTelemetryBusTest, NoTileFolderGivesNothingAndCreatesNothing) {
    EXPECT_TRUE(bus.readLiveTiles(std::chrono::system_clock::now(), 60).empty());
    EXPECT_FALSE(fs::exists(suite));
}

TEST_F(PelmSuiteTelemetryBusTest, ClearingRemovesOnlyTheApplicationsOwnFiles) {
    const PelmSuiteDate now = nowWholeSeconds();
    bus.publishLiveTile(tile(PelmSuiteApp::dovrel, now, getpid(), 1), false);
    bus.publishLiveTile(tile(PelmSuiteApp::vimbrel, now, getpid(), 1), false);
    bus.publishZarnikStatus(ZarnikLiveStatus{.timestamp = now, .senderPID = getpid()});

    bus.clearLiveTile(PelmSuiteApp::dovrel);
    bus.clearLiveTile(PelmSuiteApp::drummel);  // never published: nothing happens
    bus.clearStatus(PelmSuiteApp::dovrel);     // no status file of its own
    EXPECT_FALSE(fs::exists(suite / "LiveTiles" / "dovrel.json"));
    EXPECT_TRUE(fs::exists(suite / "LiveTiles" / "vimbrel.json"));
    EXPECT_TRUE(fs::exists(suite / "zarnik-live.json"));

    bus.clearStatus(PelmSuiteApp::zarnik);
    EXPECT_FALSE(fs::exists(suite / "zarnik-live.json"));
}

TEST_F(PelmSuiteTelemetryBusTest, StatusRecordsRoundTripThroughTheirFiles) {
    const PelmSuiteDate now = nowWholeSeconds();
    const std::int32_t self = getpid();

    const VimbrelLiveStatus vimbrel{.timestamp = now,
                                    .senderPID = self,
                                    .physicalTotalBytes = 17179869184,
                                    .usedPercent = 61.5,
                                    .pressureLevel = "warning",
                                    .diskPoolNames = {"Pool A"},
                                    .frozenPIDs = {812, 90},
                                    .offloadProgress = VimbrelOffloadLiveProgress::make(
                                        now, true, false, 2, 5, 0.4, "Freezing", "Donduruluyor",
                                        "Safari", "Safari", 10, 20, {"Safari"}, "warning")};
    bus.publishVimbrelStatus(vimbrel, false);
    EXPECT_EQ(bus.readVimbrelStatus(now, 10), vimbrel);

    const ArdeskLiveStatus ardesk{.timestamp = now,
                                  .senderPID = self,
                                  .cpuTotalPercent = 12.5,
                                  .gpuTempCelsius = 61.5,
                                  .thermalState = "nominal"};
    bus.publishArdeskStatus(ardesk);
    EXPECT_EQ(bus.readArdeskStatus(now, 10), ardesk);

    const ZarnikLiveStatus zarnik{.timestamp = now,
                                  .senderPID = self,
                                  .problematicCount = 2,
                                  .unresponsiveAppNames = {"Mail"},
                                  .autoFrozenPIDs = {4}};
    bus.publishZarnikStatus(zarnik);
    EXPECT_EQ(bus.readZarnikStatus(now, 10), zarnik);

    const DelbracLiveStatus delbrac = DelbracLiveStatus::make(
        now, self, 0.8, "Speakers",
        {DelbracAudioAppItem::make("1", "com.a", "A", true, false, 1.2, 0.2F)});
    bus.publishDelbracStatus(delbrac, false);
    EXPECT_EQ(bus.readDelbracStatus(now, 10), delbrac);
    EXPECT_THAT(readFile(suite / "delbrac-live.json"), ::testing::HasSubstr(R"("rmsLevel":0.2})"));

    const MarlivoLiveStatus marlivo =
        MarlivoLiveStatus::make(now, self, "Song", "Artist", "Album", "Hi-Res", true, 30, 120, 0.5);
    bus.publishMarlivoStatus(marlivo, false);
    EXPECT_EQ(bus.readMarlivoStatus(now, 10), marlivo);

    PlenricLiveStatus plenric;
    plenric.timestamp = now;
    plenric.senderPID = self;
    plenric.activeTaskTitle = "Write report";
    bus.publishPlenricStatus(plenric, false);
    EXPECT_EQ(bus.readPlenricStatus(now, 10), plenric);

    DravikLiveStatus dravik;
    dravik.timestamp = now;
    dravik.senderPID = self;
    dravik.studioWindowFrame = PelmScreenRect{10, 20, 800, 600};
    bus.publishDravikStatus(dravik, false);
    EXPECT_EQ(bus.readDravikStatus(now, 10), dravik);

    for (const char* file :
         {"vimbrel-live.json", "ardesk-live.json", "zarnik-live.json", "delbrac-live.json",
          "marlivo-live.json", "plenric-live.json", "dravik-live.json"}) {
        EXPECT_EQ(modeOf(suite / file), 0600U) << file;
    }
}

TEST_F(PelmSuiteTelemetryBusTest, StatusOfAnEndedOrSilentPublisherIsNotReturned) {
    const PelmSuiteDate now = nowWholeSeconds();
    bus.publishZarnikStatus(ZarnikLiveStatus{.timestamp = now, .senderPID = endedProcessID()});
    EXPECT_FALSE(bus.readZarnikStatus(now, 10));
    EXPECT_TRUE(fs::exists(suite / "zarnik-live.json"));

    bus.publishZarnikStatus(ZarnikLiveStatus{.timestamp = now - 11s, .senderPID = getpid()});
    EXPECT_FALSE(bus.readZarnikStatus(now, 10));
    EXPECT_TRUE(bus.readZarnikStatus(now, 11));

    writeFile(suite / "ardesk-live.json", R"({"timestamp":"2025-03-01T09:30:00Z"})");
    EXPECT_FALSE(bus.readArdeskStatus(now, 1e9));
}

TEST_F(PelmSuiteTelemetryBusTest, RecordThatCannotBeEncodedIsNotWritten) {
    const PelmSuiteDate now = nowWholeSeconds();
    const MarlivoLiveStatus good =
        MarlivoLiveStatus::make(now, getpid(), "Song", "", "", "", false, 0, 0, 0);
    bus.publishMarlivoStatus(good, false);
    MarlivoLiveStatus bad = good;
    bad.elapsedSeconds = std::numeric_limits<double>::infinity();
    bus.publishMarlivoStatus(bad, false);
    EXPECT_EQ(bus.readMarlivoStatus(now, 10), good);

    PelmLiveActivityTile badTile = tile(PelmSuiteApp::dovrel, now, getpid(), 0);
    badTile.progress = std::nan("");
    bus.publishLiveTile(badTile, false);
    EXPECT_FALSE(fs::exists(suite / "LiveTiles" / "dovrel.json"));
}

TEST(PelmSuiteTelemetryBusNotifications, UpdatesAreAnnouncedWhenPeersAreToBeNotified) {
    PrivateSessionBus session;
    TemporaryDirectory root;
    PelmDistributedNotificationCenter center;
    const PelmSuiteTelemetryBus bus(root.path(), &center);
    auto dispatcher = std::make_shared<QueueDispatcher>();
    int updates = 0;
    bool sentinelSeen = false;
    ASSERT_TRUE(bus.observeTelemetryUpdates(dispatcher, [&] { ++updates; }));
    ASSERT_TRUE(center.addObserver(
        sentinel, dispatcher, [&](const PelmDistributedNotification&) { sentinelSeen = true; }));
    const auto settle = [&] {
        sentinelSeen = false;
        center.post(sentinel);
        return dispatcher->runUntil([&] { return sentinelSeen; });
    };
    const PelmSuiteDate now = nowWholeSeconds();

    bus.publishLiveTile(tile(PelmSuiteApp::dovrel, now, getpid(), 0), true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(updates, 1);

    bus.publishLiveTile(tile(PelmSuiteApp::dovrel, now, getpid(), 0), false);
    bus.publishArdeskStatus(ArdeskLiveStatus{.timestamp = now, .senderPID = getpid()});
    ASSERT_TRUE(settle());
    EXPECT_EQ(updates, 1);

    // A status publisher announces even when its record could not be written; a tile that
    // could not be encoded is not announced.
    MarlivoLiveStatus unwritable;
    unwritable.volume = std::numeric_limits<double>::infinity();
    bus.publishMarlivoStatus(unwritable, true);
    PelmLiveActivityTile unwritableTile = tile(PelmSuiteApp::dovrel, now, getpid(), 0);
    unwritableTile.progress = std::numeric_limits<double>::infinity();
    bus.publishLiveTile(unwritableTile, true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(updates, 2);
}

TEST(PelmSuiteTelemetryBusNotifications, DockHoverPassesOnlyTheTwoTargetNames) {
    PrivateSessionBus session;
    TemporaryDirectory root;
    PelmDistributedNotificationCenter center;
    const PelmSuiteTelemetryBus bus(root.path(), &center);
    auto dispatcher = std::make_shared<QueueDispatcher>();
    std::vector<std::optional<std::string>> seen;
    bool sentinelSeen = false;
    ASSERT_TRUE(bus.observePlenricDockHover(
        dispatcher, [&](const std::optional<std::string>& target) { seen.push_back(target); }));
    ASSERT_TRUE(center.addObserver(
        sentinel, dispatcher, [&](const PelmDistributedNotification&) { sentinelSeen = true; }));

    bus.postPlenricDockHoverTarget("mini");
    bus.postPlenricDockHoverTarget("studio");
    bus.postPlenricDockHoverTarget("Mini");
    bus.postPlenricDockHoverTarget(std::nullopt);
    center.post(PelmSuiteTelemetryBus::plenricDockHoverNotification);
    center.post(PelmSuiteTelemetryBus::plenricDockHoverNotification, nlohmann::json{{"object", 3}});
    center.post(sentinel);
    ASSERT_TRUE(dispatcher->runUntil([&] { return sentinelSeen; }));
    EXPECT_EQ(seen, (std::vector<std::optional<std::string>>{
                        "mini", "studio", std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
}

TEST(PelmSuiteTelemetryBusDockDrop, DecidesTheTargetByCentreThenOverlap) {
    const PelmScreenRect mini{0, 0, 100, 100};
    const PelmScreenRect studio{200, 0, 400, 400};
    struct Case {
        const char* label;
        PelmScreenRect dragged;
        std::optional<PelmScreenRect> mini;
        std::optional<PelmScreenRect> studio;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"centre in mini, also over studio", {40, 40, 200, 20}, mini, studio, "mini"},
        {"touching the mini's edge only", {100, 0, 50, 50}, mini, std::nullopt, std::nullopt},
        {"22% of its area over studio, centre outside",
         {122, 0, 100, 100},
         std::nullopt,
         studio,
         "studio"},
        {"21% of its area over studio", {121, 0, 100, 100}, std::nullopt, studio, std::nullopt},
        {"one point wide", {50, 50, 1, 50}, mini, studio, std::nullopt},
        {"target one point tall",
         {0, 0, 10, 10},
         PelmScreenRect{0, 0, 100, 1},
         std::nullopt,
         std::nullopt},
        {"no targets", {0, 0, 10, 10}, std::nullopt, std::nullopt, std::nullopt},
        {"negative size extends the other way", {60, 60, -20, -20}, mini, std::nullopt, "mini"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        EXPECT_EQ(PelmSuiteTelemetryBus::detectDockDropTarget(testCase.dragged, testCase.mini,
                                                              testCase.studio),
                  testCase.expected);
    }
}

}  // namespace
}  // namespace pelm
