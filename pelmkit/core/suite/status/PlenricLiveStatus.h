#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelm {

// The focus-timer sibling's status: the current session, its shield, today's score
// ("plenric-live.json").
struct PlenricLiveStatus {
    PelmSuiteDate timestamp;
    std::int32_t senderPID = 0;
    bool isRunning = false;
    bool isBreak = false;
    std::string sessionModeRaw = "pomodoro25";
    std::int64_t remainingSeconds = 1500;
    std::int64_t totalSeconds = 1500;
    std::string currentIntention;
    std::optional<std::string> activeTaskID;
    std::optional<std::string> activeTaskTitle;
    std::optional<std::string> activeProjectName;
    bool isShieldActive = false;
    std::int64_t lockedAppsCount = 0;
    std::int64_t blockedDomainsCount = 0;
    bool isStrictMode = false;
    bool isAmbientPlaying = false;
    std::int64_t focusScorePercent = 0;
    std::int64_t completedSessionsToday = 0;
    std::int64_t currentStreakDays = 0;
    double todayProductiveSeconds = 0;
    bool isDockedInsideDravik = false;

    // The record's initializer, with the limits that decoding applies as well: counts and
    // remaining time at least 0, `totalSeconds` at least 1, the score within 0...100.
    static PlenricLiveStatus make(
        PelmSuiteDate timestamp, std::int32_t senderPID, bool isRunning, bool isBreak,
        std::string sessionModeRaw, std::int64_t remainingSeconds, std::int64_t totalSeconds,
        std::string currentIntention, std::optional<std::string> activeTaskID,
        std::optional<std::string> activeTaskTitle, std::optional<std::string> activeProjectName,
        bool isShieldActive, std::int64_t lockedAppsCount, std::int64_t blockedDomainsCount,
        bool isStrictMode, bool isAmbientPlaying, std::int64_t focusScorePercent,
        std::int64_t completedSessionsToday, std::int64_t currentStreakDays,
        double todayProductiveSeconds, bool isDockedInsideDravik);

    // The share of the session that has passed, 0...1.
    double progress() const;

    bool isFresh(PelmSuiteDate now, double maxAgeSeconds) const;

    PelmSuiteJSONObject toJSON() const;
    // "timestamp" and "senderPID" are required; every other key may be missing or null and then
    // takes its default; present values pass the initializer's limits.
    static PlenricLiveStatus fromJSON(const PelmSuiteJSONObject& json);

    friend bool operator==(const PlenricLiveStatus&, const PlenricLiveStatus&) = default;
};

}  // namespace pelm
