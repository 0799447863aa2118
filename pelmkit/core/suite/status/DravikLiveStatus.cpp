#include "pelmkit/core/suite/status/DravikLiveStatus.h"

#include "pelmkit/core/suite/PelmSuiteFiles.h"

#include <algorithm>
#include <utility>

namespace pelm {
namespace {

std::optional<PelmScreenRect> optionalFrame(const PelmSuiteJSONReader& reader,
                                            std::string_view key) {
    if (const PelmSuiteJSONObject* frame = reader.optionalObject(key)) {
        return PelmScreenRect::fromJSON(*frame);
    }
    return std::nullopt;
}

}  // namespace

DravikLiveStatus DravikLiveStatus::make(
    PelmSuiteDate timestamp, std::int32_t senderPID, std::int64_t openTodayCount,
    std::int64_t completedTodayCount, std::int64_t overdueCount, std::int64_t inProgressCount,
    std::int64_t plannedMinutesToday, std::int64_t dailyCapacityMinutes,
    std::optional<std::string> nextBestTaskID, std::optional<std::string> nextBestTaskTitle,
    std::int64_t nextBestTaskMinutes, std::optional<PelmScreenRect> miniPanelFrame,
    std::optional<PelmScreenRect> studioWindowFrame, bool isPlenricDockedInside) {
    DravikLiveStatus status;
    status.timestamp = timestamp;
    status.senderPID = senderPID;
    status.openTodayCount = std::max<std::int64_t>(openTodayCount, 0);
    status.completedTodayCount = std::max<std::int64_t>(completedTodayCount, 0);
    status.overdueCount = std::max<std::int64_t>(overdueCount, 0);
    status.inProgressCount = std::max<std::int64_t>(inProgressCount, 0);
    status.plannedMinutesToday = std::max<std::int64_t>(plannedMinutesToday, 0);
    status.dailyCapacityMinutes = std::max<std::int64_t>(dailyCapacityMinutes, 30);
    status.nextBestTaskID = std::move(nextBestTaskID);
    status.nextBestTaskTitle = std::move(nextBestTaskTitle);
    status.nextBestTaskMinutes = std::max<std::int64_t>(nextBestTaskMinutes, 5);
    status.miniPanelFrame = miniPanelFrame;
    status.studioWindowFrame = studioWindowFrame;
    status.isPlenricDockedInside = isPlenricDockedInside;
    return status;
}

bool DravikLiveStatus::isFresh(PelmSuiteDate now, double maxAgeSeconds) const {
    return PelmSuiteFiles::isPublisherFresh(timestamp, senderPID, now, maxAgeSeconds);
}

PelmSuiteJSONObject DravikLiveStatus::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["timestamp"] = encodeSuiteDate(timestamp);
    json["senderPID"] = senderPID;
    json["openTodayCount"] = openTodayCount;
    json["completedTodayCount"] = completedTodayCount;
    json["overdueCount"] = overdueCount;
    json["inProgressCount"] = inProgressCount;
    json["plannedMinutesToday"] = plannedMinutesToday;
    json["dailyCapacityMinutes"] = dailyCapacityMinutes;
    if (nextBestTaskID) {
        json["nextBestTaskID"] = *nextBestTaskID;
    }
    if (nextBestTaskTitle) {
        json["nextBestTaskTitle"] = *nextBestTaskTitle;
    }
    json["nextBestTaskMinutes"] = nextBestTaskMinutes;
    if (miniPanelFrame) {
        json["miniPanelFrame"] = miniPanelFrame->toJSON();
    }
    if (studioWindowFrame) {
        json["studioWindowFrame"] = studioWindowFrame->toJSON();
    }
    json["isPlenricDockedInside"] = isPlenricDockedInside;
    return json;
}

DravikLiveStatus DravikLiveStatus::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    const DravikLiveStatus defaults;
    return make(
        reader.requiredDate("timestamp"), reader.requiredInt32("senderPID"),
        reader.optionalInt64("openTodayCount").value_or(defaults.openTodayCount),
        reader.optionalInt64("completedTodayCount").value_or(defaults.completedTodayCount),
        reader.optionalInt64("overdueCount").value_or(defaults.overdueCount),
        reader.optionalInt64("inProgressCount").value_or(defaults.inProgressCount),
        reader.optionalInt64("plannedMinutesToday").value_or(defaults.plannedMinutesToday),
        reader.optionalInt64("dailyCapacityMinutes").value_or(defaults.dailyCapacityMinutes),
        reader.optionalString("nextBestTaskID"), reader.optionalString("nextBestTaskTitle"),
        reader.optionalInt64("nextBestTaskMinutes").value_or(defaults.nextBestTaskMinutes),
        optionalFrame(reader, "miniPanelFrame"), optionalFrame(reader, "studioWindowFrame"),
        reader.optionalBool("isPlenricDockedInside").value_or(defaults.isPlenricDockedInside));
}

}  // namespace pelm
