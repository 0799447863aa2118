#pragma once

#include "pelmkit/core/system/PelmScreenRect.h"
#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelm {

// The task sibling's status: today's counts, capacity, next best task and its window frames
// ("dravik-live.json").
struct DravikLiveStatus {
    PelmSuiteDate timestamp;
    std::int32_t senderPID = 0;
    std::int64_t openTodayCount = 0;
    std::int64_t completedTodayCount = 0;
    std::int64_t overdueCount = 0;
    std::int64_t inProgressCount = 0;
    std::int64_t plannedMinutesToday = 0;
    std::int64_t dailyCapacityMinutes = 360;
    std::optional<std::string> nextBestTaskID;
    std::optional<std::string> nextBestTaskTitle;
    std::int64_t nextBestTaskMinutes = 25;
    std::optional<PelmScreenRect> miniPanelFrame;
    std::optional<PelmScreenRect> studioWindowFrame;
    bool isPlenricDockedInside = false;

    // The record's initializer, with the limits that decoding applies as well: counts at least
    // 0, `dailyCapacityMinutes` at least 30, `nextBestTaskMinutes` at least 5.
    static DravikLiveStatus make(
        PelmSuiteDate timestamp, std::int32_t senderPID, std::int64_t openTodayCount,
        std::int64_t completedTodayCount, std::int64_t overdueCount, std::int64_t inProgressCount,
        std::int64_t plannedMinutesToday, std::int64_t dailyCapacityMinutes,
        std::optional<std::string> nextBestTaskID, std::optional<std::string> nextBestTaskTitle,
        std::int64_t nextBestTaskMinutes, std::optional<PelmScreenRect> miniPanelFrame,
        std::optional<PelmScreenRect> studioWindowFrame, bool isPlenricDockedInside);

    bool isFresh(PelmSuiteDate now, double maxAgeSeconds) const;

    PelmSuiteJSONObject toJSON() const;
    // "timestamp" and "senderPID" are required; every other key may be missing or null and then
    // takes its default; present values pass the initializer's limits. A present frame must be
    // complete.
    static DravikLiveStatus fromJSON(const PelmSuiteJSONObject& json);

    friend bool operator==(const DravikLiveStatus&, const DravikLiveStatus&) = default;
};

}  // namespace pelm
