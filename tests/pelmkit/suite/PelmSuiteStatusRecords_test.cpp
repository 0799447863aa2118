#include "pelmkit/core/suite/status/ArdeskLiveStatus.h"
#include "pelmkit/core/suite/status/DelbracLiveStatus.h"
#include "pelmkit/core/suite/status/DravikLiveStatus.h"
#include "pelmkit/core/suite/status/MarlivoLiveStatus.h"
#include "pelmkit/core/suite/status/PlenricLiveStatus.h"
#include "pelmkit/core/suite/status/VimbrelLiveStatus.h"
#include "pelmkit/core/suite/status/ZarnikLiveStatus.h"

#include "tests/pelmkit/PelmSuiteTestSupport.h"
#include "tests/support/CommaLocale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace pelm {
namespace {

using namespace std::chrono_literals;
using Json = PelmSuiteJSONObject;

const char* const stamp = "2025-03-01T09:30:00Z";

Json parsed(const std::string& text) {
    return Json::parse(text);
}

// A record's JSON with one key replaced (or removed when `value` is absent).
Json with(Json json, const std::string& key, const std::optional<Json>& value) {
    if (value) {
        json[key] = *value;
    } else {
        json.erase(key);
    }
    return json;
}

template <typename Record>
bool decodes(const Json& json) {
    try {
        Record::fromJSON(json);
        return true;
    } catch (const PelmSuiteDecodingError&) {
        return false;
    }
}

Json vimbrelJSON() {
    return parsed(std::string(R"({"timestamp":")") + stamp + R"(","senderPID":10,)" +
                  R"("physicalTotalBytes":1,"physicalUsedBytes":2,"compressedBytes":3,)"
                  R"("usedPercent":4.5,"swapTotalBytes":5,"swapUsedBytes":6,"swapFileCount":7,)"
                  R"("swapEncrypted":true,"pressureLevel":"normal","healthScore":90,)"
                  R"("activeDiskPoolCount":1,"diskPoolVirtualBytes":8,)"
                  R"("diskPoolActualDiskBytes":9,"diskPoolNames":["p"],)"
                  R"("mountedSparseDiskCount":0,"sparseDiskVirtualBytes":0,)"
                  R"("sparseDiskActualBytes":0,"sparseDiskNames":[],"mountedRAMDiskCount":0,)"
                  R"("ramDiskTotalBytes":0,"ramDiskNames":[],"frozenAppCount":1,)"
                  R"("frozenPIDs":[812],"reclaimedFromFrozenBytes":100})");
}

Json offloadJSON() {
    return parsed(std::string(R"({"timestamp":")") + stamp + R"(","isRunning":true,)" +
                  R"("isCompletedSummary":false,"stepIndex":1,"totalSteps":0,)"
                  R"("fractionCompleted":1.7,"phaseTitleEN":"a","phaseTitleTR":"b",)"
                  R"("detailEN":"c","detailTR":"d","allocatedBytes":1,"targetBytes":2,)"
                  R"("frozenAppNames":["Safari"],"livePressure":"warning"})");
}

TEST(PelmSuiteDate, WholeSecondsInUTCWithZ) {
    const PelmSuiteDate date = *decodeSuiteDate("2025-03-01T09:30:00Z");
    EXPECT_EQ(encodeSuiteDate(date), "2025-03-01T09:30:00Z");
    EXPECT_EQ(encodeSuiteDate(date + 999ms), "2025-03-01T09:30:00Z");
    EXPECT_EQ(decodeSuiteDate("2025-03-01T10:30:00+01:00"), date);
    EXPECT_EQ(encodeSuiteDate(PelmSuiteDate{}), "1970-01-01T00:00:00Z");
    for (const char* bad : {"2025-03-01 09:30:00Z", "2025-03-01T09:30:00", "2025-02-30T09:30:00Z",
                            "2025-03-01T09:30:00.5Z", "2025-03-01T24:00:00Z", ""}) {
        EXPECT_FALSE(decodeSuiteDate(bad)) << bad;
    }
}

TEST(VimbrelLiveStatus, DecodingRules) {
    struct Case {
        const char* label;
        Json json;
        bool decodes;
    };
    const Json base = vimbrelJSON();
    const std::vector<Case> cases = {
        {"complete without offload progress", base, true},
        {"offload progress null", with(base, "offloadProgress", Json()), true},
        {"missing health score", with(base, "healthScore", std::nullopt), false},
        {"null required key", with(base, "pressureLevel", Json()), false},
        {"offload progress without live pressure",
         with(base, "offloadProgress", with(offloadJSON(), "livePressure", std::nullopt)), false},
        {"pid beyond 32 bits", with(base, "senderPID", Json(4294967296LL)), false},
        {"frozen pid beyond 32 bits", with(base, "frozenPIDs", parsed("[1, 2147483648]")), false},
        {"null inside an array", with(base, "diskPoolNames", parsed("[\"a\", null]")), false},
        {"fraction in an integer field", with(base, "healthScore", Json(90.5)), false},
        {"whole float in an integer field", with(base, "healthScore", Json(90.0)), true},
        {"text for a number", with(base, "swapTotalBytes", Json("5")), false},
        {"number for a Boolean", with(base, "swapEncrypted", Json(1)), false},
        {"date with fraction", with(base, "timestamp", Json("2025-03-01T09:30:00.250Z")), false},
        {"unknown keys", with(base, "extra", Json(true)), true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        EXPECT_EQ(decodes<VimbrelLiveStatus>(testCase.json), testCase.decodes);
    }
    EXPECT_FALSE(VimbrelLiveStatus::fromJSON(with(base, "offloadProgress", Json()))
                     .offloadProgress.has_value());
}

TEST(VimbrelLiveStatus, InitializerLimitsProgressWhileDecodingKeepsValues) {
    const VimbrelOffloadLiveProgress decoded = VimbrelOffloadLiveProgress::fromJSON(offloadJSON());
    EXPECT_EQ(decoded.totalSteps, 0);
    EXPECT_EQ(decoded.fractionCompleted, 1.7);

    const auto made = [](std::int64_t steps, double fraction) {
        return VimbrelOffloadLiveProgress::make({}, false, false, 0, steps, fraction, "", "", "",
                                                "", 0, 0, {}, "");
    };
    EXPECT_EQ(made(0, 1.7).totalSteps, 1);
    EXPECT_EQ(made(0, 1.7).fractionCompleted, 1.0);
    EXPECT_EQ(made(4, -0.3).totalSteps, 4);
    EXPECT_EQ(made(4, -0.3).fractionCompleted, 0.0);
    EXPECT_EQ(made(4, std::nan("")).fractionCompleted, 0.0);
}

TEST(VimbrelLiveStatus, DerivedValuesAndEquality) {
    VimbrelLiveStatus status;
    status.diskPoolVirtualBytes = 64000000000;
    status.sparseDiskVirtualBytes = 32000000000;
    status.ramDiskTotalBytes = 8000000000;
    EXPECT_EQ(status.totalVirtualPoolCapacityBytes(), 96000000000);
    EXPECT_FALSE(status.hasVirtualDiskExpansion());
    status.mountedRAMDiskCount = 1;
    EXPECT_TRUE(status.hasVirtualDiskExpansion());

    status.diskPoolActualDiskBytes = std::numeric_limits<std::int64_t>::max();
    status.sparseDiskActualBytes = 5;
    EXPECT_EQ(status.totalVirtualDiskActualBytes(), std::numeric_limits<std::int64_t>::max());

    VimbrelLiveStatus reordered = status;
    status.frozenPIDs = {1, 2};
    reordered.frozenPIDs = {2, 1};
    EXPECT_NE(status, reordered);
}

TEST(ArdeskLiveStatus, OptionalReadingsAndHeadlineTemperature) {
    const Json minimal = parsed(std::string(R"({"timestamp":")") + stamp + R"(","senderPID":3,)" +
                                R"("cpuTotalPercent":1,"gpuTotalPercent":2,"memoryUsedPercent":3,)"
                                R"("swapUsedBytes":4,"healthScore":5,"thermalState":"nominal"})");
    const ArdeskLiveStatus status = ArdeskLiveStatus::fromJSON(minimal);
    EXPECT_FALSE(status.cpuTempCelsius || status.gpuTempCelsius || status.socTempCelsius ||
                 status.fanMaxRPM || status.systemWatts || status.nvmeHealthPercent);
    EXPECT_EQ(status.headlineTempCelsius(), std::nullopt);
    // Encoding leaves the absent readings out, and the output decodes to an equal record.
    const std::string encoded = dumpSuiteJSON(status.toJSON());
    EXPECT_THAT(encoded, ::testing::Not(::testing::HasSubstr("Temp")));
    EXPECT_EQ(ArdeskLiveStatus::fromJSON(Json::parse(encoded)), status);

    struct Case {
        std::optional<double> cpu, gpu, soc, headline;
    };
    for (const Case& testCase : std::vector<Case>{{std::nullopt, 61.5, std::nullopt, 61.5},
                                                  {std::nullopt, 61.5, 48, 48},
                                                  {70, 61.5, 48, 70}}) {
        ArdeskLiveStatus temperatures;
        temperatures.cpuTempCelsius = testCase.cpu;
        temperatures.gpuTempCelsius = testCase.gpu;
        temperatures.socTempCelsius = testCase.soc;
        EXPECT_EQ(temperatures.headlineTempCelsius(), testCase.headline);
    }
}

TEST(ZarnikAndMarlivoLiveStatus, RequiredAndOptionalKeys) {
    const Json zarnik =
        parsed(std::string(R"({"timestamp":")") + stamp + R"(","senderPID":3,)" +
               R"("totalProcessCount":1,"unresponsiveCount":0,"problematicCount":2,)"
               R"("unresponsiveAppNames":[],"memoryLeakCount":0,"autoFrozenPIDs":[],)"
               R"("reclaimedFocusBytes":0,"listeningPortCount":4})");
    EXPECT_EQ(ZarnikLiveStatus::fromJSON(zarnik).activeFocusProfileName, std::nullopt);
    EXPECT_FALSE(decodes<ZarnikLiveStatus>(with(zarnik, "listeningPortCount", std::nullopt)));
    EXPECT_FALSE(decodes<ZarnikLiveStatus>(with(zarnik, "unresponsiveAppNames", parsed("[null]"))));

    const Json marlivo =
        parsed(std::string(R"({"timestamp":")") + stamp + R"(","senderPID":3,"title":"t",)" +
               R"("artist":"a","album":"b","qualityBadge":"q","isPlaying":true,)"
               R"("elapsedSeconds":-3,"durationSeconds":120,"volume":1.5})");
    const MarlivoLiveStatus decoded = MarlivoLiveStatus::fromJSON(marlivo);
    EXPECT_EQ(decoded.elapsedSeconds, -3);  // decoding keeps values as stored
    EXPECT_EQ(decoded.volume, 1.5);
    EXPECT_FALSE(decodes<MarlivoLiveStatus>(with(marlivo, "album", std::nullopt)));
}

TEST(MarlivoLiveStatus, InitializerLimitsAndProgress) {
    const auto made = [](double elapsed, double duration, double volume) {
        return MarlivoLiveStatus::make({}, 1, "", "", "", "", true, elapsed, duration, volume);
    };
    EXPECT_EQ(made(-5, -1, -0.5).elapsedSeconds, 0);
    EXPECT_EQ(made(-5, -1, -0.5).durationSeconds, 0);
    EXPECT_EQ(made(0, 0, -0.5).volume, 0);
    EXPECT_EQ(made(0, 0, 1.5).volume, 1);
    EXPECT_EQ(made(30, 0, 0).progress(), 0);
    EXPECT_EQ(made(30, 120, 0).progress(), 0.25);
    EXPECT_EQ(made(300, 200, 0).progress(), 1);
}

TEST(DelbracLiveStatus, LimitsCountsAndEquality) {
    const DelbracAudioAppItem loud =
        DelbracAudioAppItem::make("1", "b", "A", true, false, 3, -0.2F);
    EXPECT_EQ(loud.volume, 2);
    EXPECT_EQ(loud.rmsLevel, 0.0F);
    EXPECT_EQ(DelbracAudioAppItem::make("1", "b", "A", true, false, -1, 0).volume, 0);
    EXPECT_EQ(DelbracLiveStatus::make({}, 1, 1.5, "", {}).masterVolume, 1);

    const Json json = parsed(std::string(R"({"timestamp":")") + stamp +
                             R"(","senderPID":3,"masterVolume":1.5,"outputDeviceName":"o",)" +
                             R"("channels":[]})");
    EXPECT_EQ(DelbracLiveStatus::fromJSON(json).masterVolume, 1.5);
    EXPECT_FALSE(decodes<DelbracLiveStatus>(with(json, "channels", parsed(R"([{"id":"1"}])"))));
    EXPECT_FALSE(decodes<DelbracLiveStatus>(with(json, "channels", parsed("[null]"))));

    const auto row = [](const char* id, bool playing, bool muted) {
        return DelbracAudioAppItem::make(id, "", "", playing, muted, 1, 0.5F);
    };
    DelbracLiveStatus status =
        DelbracLiveStatus::make({}, 1, 0.5, "",
                                {row("a", true, false), row("b", true, true), row("c", false, true),
                                 row("d", false, false)});
    EXPECT_EQ(status.activePlayingCount(), 1);
    EXPECT_EQ(status.mutedCount(), 2);

    DelbracLiveStatus reordered = status;
    std::swap(reordered.channels[0], reordered.channels[1]);
    EXPECT_NE(status, reordered);
    DelbracLiveStatus quieter = status;
    quieter.channels[0].rmsLevel = 0.25F;
    EXPECT_NE(status, quieter);
}

// A program of the suite runs in the user's locale; a level is written with its point whatever
// that locale's decimal mark.
TEST(DelbracLiveStatus, LevelsAreWrittenWholeUnderACommaLocale) {
    const test_support::CommaLocale commaLocale;
    if (!commaLocale.active()) {
        GTEST_SKIP() << "no decimal-comma locale on this machine";
    }
    struct Case {
        float level;
        double written;
    };
    for (const Case& c : {Case{0.2F, 0.2}, Case{0.25F, 0.25}, Case{0.75F, 0.75}}) {
        SCOPED_TRACE(c.written);
        const Json json =
            DelbracAudioAppItem::make("1", "b", "A", true, false, 1, c.level).toJSON();
        EXPECT_EQ(json["rmsLevel"], c.written);
    }
}

TEST(PlenricLiveStatus, DecodingFillsDefaultsAndAppliesLimits) {
    const Json minimal = parsed(std::string(R"({"timestamp":")") + stamp + R"(","senderPID":3})");
    const PlenricLiveStatus defaults = PlenricLiveStatus::fromJSON(minimal);
    EXPECT_FALSE(defaults.isRunning || defaults.isBreak || defaults.isShieldActive ||
                 defaults.isStrictMode || defaults.isAmbientPlaying ||
                 defaults.isDockedInsideDravik);
    EXPECT_EQ(defaults.sessionModeRaw, "pomodoro25");
    EXPECT_EQ(defaults.remainingSeconds, 1500);
    EXPECT_EQ(defaults.totalSeconds, 1500);
    EXPECT_EQ(defaults.currentIntention, "");
    EXPECT_FALSE(defaults.activeTaskID || defaults.activeTaskTitle || defaults.activeProjectName);
    EXPECT_EQ(defaults.focusScorePercent + defaults.completedSessionsToday +
                  defaults.currentStreakDays + defaults.lockedAppsCount +
                  defaults.blockedDomainsCount,
              0);
    EXPECT_EQ(defaults.todayProductiveSeconds, 0);
    EXPECT_EQ(defaults.progress(), 0);

    const PlenricLiveStatus limited = PlenricLiveStatus::fromJSON(
        with(with(with(minimal, "remainingSeconds", Json(-5)), "totalSeconds", Json(0)),
             "focusScorePercent", Json(140)));
    EXPECT_EQ(limited.remainingSeconds, 0);
    EXPECT_EQ(limited.totalSeconds, 1);
    EXPECT_EQ(limited.focusScorePercent, 100);
    EXPECT_EQ(
        PlenricLiveStatus::fromJSON(with(minimal, "focusScorePercent", Json(-3))).focusScorePercent,
        0);
    EXPECT_FALSE(PlenricLiveStatus::fromJSON(with(minimal, "isRunning", Json())).isRunning);
    EXPECT_FALSE(decodes<PlenricLiveStatus>(with(minimal, "isRunning", Json("yes"))));
    EXPECT_FALSE(decodes<PlenricLiveStatus>(with(minimal, "senderPID", std::nullopt)));

    PlenricLiveStatus half = defaults;
    half.remainingSeconds = 750;
    EXPECT_EQ(half.progress(), 0.5);
    half.remainingSeconds = 2000;
    EXPECT_EQ(half.progress(), 0);
}

TEST(DravikLiveStatus, DecodingFillsDefaultsAppliesLimitsAndNeedsWholeFrames) {
    const Json minimal = parsed(std::string(R"({"timestamp":")") + stamp + R"(","senderPID":3})");
    const DravikLiveStatus defaults = DravikLiveStatus::fromJSON(minimal);
    EXPECT_EQ(defaults.openTodayCount + defaults.completedTodayCount + defaults.overdueCount +
                  defaults.inProgressCount + defaults.plannedMinutesToday,
              0);
    EXPECT_EQ(defaults.dailyCapacityMinutes, 360);
    EXPECT_EQ(defaults.nextBestTaskMinutes, 25);
    EXPECT_FALSE(defaults.nextBestTaskID || defaults.miniPanelFrame || defaults.studioWindowFrame);
    EXPECT_FALSE(defaults.isPlenricDockedInside);

    struct Case {
        std::int64_t capacity, minutes, storedCapacity, storedMinutes;
    };
    for (const Case& testCase : std::vector<Case>{{10, 0, 30, 5}, {45, 7, 45, 7}}) {
        const DravikLiveStatus decoded = DravikLiveStatus::fromJSON(
            with(with(minimal, "dailyCapacityMinutes", Json(testCase.capacity)),
                 "nextBestTaskMinutes", Json(testCase.minutes)));
        EXPECT_EQ(decoded.dailyCapacityMinutes, testCase.storedCapacity);
        EXPECT_EQ(decoded.nextBestTaskMinutes, testCase.storedMinutes);
    }
    EXPECT_FALSE(
        decodes<DravikLiveStatus>(with(minimal, "miniPanelFrame", parsed(R"({"x":1,"y":2})"))));
    EXPECT_FALSE(DravikLiveStatus::fromJSON(with(minimal, "miniPanelFrame", Json()))
                     .miniPanelFrame.has_value());

    // Without next task and frames none of those keys is written; the output decodes back.
    const std::string encoded = dumpSuiteJSON(defaults.toJSON());
    for (const char* key :
         {"nextBestTaskID", "nextBestTaskTitle", "miniPanelFrame", "studioWindowFrame"}) {
        EXPECT_THAT(encoded, ::testing::Not(::testing::HasSubstr(key)));
    }
    EXPECT_EQ(DravikLiveStatus::fromJSON(Json::parse(encoded)), defaults);
}

TEST(PelmScreenRect, InitializerRaisesNegativeSizesWhileDecodingKeepsThem) {
    EXPECT_EQ(PelmScreenRect::make(1, 2, -5, 4), (PelmScreenRect{1, 2, 0, 4}));
    EXPECT_EQ(PelmScreenRect::fromJSON(parsed(R"({"x":1,"y":2,"width":-5,"height":4})")).width, -5);
}

TEST(PelmSuiteStatusFreshness, AgeSenderAndLiveness) {
    const PelmSuiteDate now = wholeSeconds(std::chrono::system_clock::now());
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);

    struct Case {
        const char* label;
        PelmSuiteDate timestamp;
        std::int32_t pid;
        bool fresh;
    };
    const std::vector<Case> cases = {
        {"exactly the greatest age", now - 10s, getpid(), true},
        {"as far in the future", now + 10s, getpid(), true},
        {"a second older", now - 11s, getpid(), false},
        {"no sender", now, 0, false},
        {"negative sender", now, -1, false},
        {"ended sender", now, child, false},
        {"sender of another user or ours", now, 1, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        EXPECT_EQ((ZarnikLiveStatus{.timestamp = testCase.timestamp, .senderPID = testCase.pid})
                      .isFresh(now, 10),
                  testCase.fresh);
        VimbrelLiveStatus vimbrel;
        vimbrel.timestamp = testCase.timestamp;
        vimbrel.senderPID = testCase.pid;
        EXPECT_EQ(vimbrel.isFresh(now, 10), testCase.fresh);
    }
}

}  // namespace
}  // namespace pelm
