#include "pelmkit/core/suite/status/PlenricLiveStatus.h"

#include "pelmkit/core/suite/PelmSuiteFiles.h"

#include <algorithm>
#include <utility>

namespace pelm {

PlenricLiveStatus PlenricLiveStatus::make(
    PelmSuiteDate timestamp, std::int32_t senderPID, bool isRunning, bool isBreak,
    std::string sessionModeRaw, std::int64_t remainingSeconds, std::int64_t totalSeconds,
    std::string currentIntention, std::optional<std::string> activeTaskID,
    std::optional<std::string> activeTaskTitle, std::optional<std::string> activeProjectName,
    bool isShieldActive, std::int64_t lockedAppsCount, std::int64_t blockedDomainsCount,
    bool isStrictMode, bool isAmbientPlaying, std::int64_t focusScorePercent,
    std::int64_t completedSessionsToday, std::int64_t currentStreakDays,
    double todayProductiveSeconds, bool isDockedInsideDravik) {
    PlenricLiveStatus status;
    status.timestamp = timestamp;
    status.senderPID = senderPID;
    status.isRunning = isRunning;
    status.isBreak = isBreak;
    status.sessionModeRaw = std::move(sessionModeRaw);
    status.remainingSeconds = std::max<std::int64_t>(remainingSeconds, 0);
    status.totalSeconds = std::max<std::int64_t>(totalSeconds, 1);
    status.currentIntention = std::move(currentIntention);
    status.activeTaskID = std::move(activeTaskID);
    status.activeTaskTitle = std::move(activeTaskTitle);
    status.activeProjectName = std::move(activeProjectName);
    status.isShieldActive = isShieldActive;
    status.lockedAppsCount = std::max<std::int64_t>(lockedAppsCount, 0);
    status.blockedDomainsCount = std::max<std::int64_t>(blockedDomainsCount, 0);
    status.isStrictMode = isStrictMode;
    status.isAmbientPlaying = isAmbientPlaying;
    status.focusScorePercent =
        std::min<std::int64_t>(std::max<std::int64_t>(focusScorePercent, 0), 100);
    status.completedSessionsToday = std::max<std::int64_t>(completedSessionsToday, 0);
    status.currentStreakDays = std::max<std::int64_t>(currentStreakDays, 0);
    status.todayProductiveSeconds = todayProductiveSeconds >= 0 ? todayProductiveSeconds : 0;
    status.isDockedInsideDravik = isDockedInsideDravik;
    return status;
}

double PlenricLiveStatus::progress() const {
    const double total = static_cast<double>(std::max<std::int64_t>(totalSeconds, 1));
    const double fraction = 1 - static_cast<double>(remainingSeconds) / total;
    return std::min(std::max(fraction, 0.0), 1.0);
}

bool PlenricLiveStatus::isFresh(PelmSuiteDate now, double maxAgeSeconds) const {
    return PelmSuiteFiles::isPublisherFresh(timestamp, senderPID, now, maxAgeSeconds);
}

PelmSuiteJSONObject PlenricLiveStatus::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["timestamp"] = encodeSuiteDate(timestamp);
    json["senderPID"] = senderPID;
    json["isRunning"] = isRunning;
    json["isBreak"] = isBreak;
    json["sessionModeRaw"] = sessionModeRaw;
    json["remainingSeconds"] = remainingSeconds;
    json["totalSeconds"] = totalSeconds;
    json["currentIntention"] = currentIntention;
    if (activeTaskID) {
        json["activeTaskID"] = *activeTaskID;
    }
    if (activeTaskTitle) {
        json["activeTaskTitle"] = *activeTaskTitle;
    }
    if (activeProjectName) {
        json["activeProjectName"] = *activeProjectName;
    }
    json["isShieldActive"] = isShieldActive;
    json["lockedAppsCount"] = lockedAppsCount;
    json["blockedDomainsCount"] = blockedDomainsCount;
    json["isStrictMode"] = isStrictMode;
    json["isAmbientPlaying"] = isAmbientPlaying;
    json["focusScorePercent"] = focusScorePercent;
    json["completedSessionsToday"] = completedSessionsToday;
    json["currentStreakDays"] = currentStreakDays;
    json["todayProductiveSeconds"] =
        finiteForEncoding(todayProductiveSeconds, "todayProductiveSeconds");
    json["isDockedInsideDravik"] = isDockedInsideDravik;
    return json;
}

PlenricLiveStatus PlenricLiveStatus::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    const PlenricLiveStatus defaults;
    return make(
        reader.requiredDate("timestamp"), reader.requiredInt32("senderPID"),
        reader.optionalBool("isRunning").value_or(defaults.isRunning),
        reader.optionalBool("isBreak").value_or(defaults.isBreak),
        reader.optionalString("sessionModeRaw").value_or(defaults.sessionModeRaw),
        reader.optionalInt64("remainingSeconds").value_or(defaults.remainingSeconds),
        reader.optionalInt64("totalSeconds").value_or(defaults.totalSeconds),
        reader.optionalString("currentIntention").value_or(defaults.currentIntention),
        reader.optionalString("activeTaskID"), reader.optionalString("activeTaskTitle"),
        reader.optionalString("activeProjectName"),
        reader.optionalBool("isShieldActive").value_or(defaults.isShieldActive),
        reader.optionalInt64("lockedAppsCount").value_or(defaults.lockedAppsCount),
        reader.optionalInt64("blockedDomainsCount").value_or(defaults.blockedDomainsCount),
        reader.optionalBool("isStrictMode").value_or(defaults.isStrictMode),
        reader.optionalBool("isAmbientPlaying").value_or(defaults.isAmbientPlaying),
        reader.optionalInt64("focusScorePercent").value_or(defaults.focusScorePercent),
        reader.optionalInt64("completedSessionsToday").value_or(defaults.completedSessionsToday),
        reader.optionalInt64("currentStreakDays").value_or(defaults.currentStreakDays),
        reader.optionalDouble("todayProductiveSeconds").value_or(defaults.todayProductiveSeconds),
        reader.optionalBool("isDockedInsideDravik").value_or(defaults.isDockedInsideDravik));
}

}  // namespace pelm
