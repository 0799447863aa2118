#pragma once

#include "pelmkit/core/suite/status/ArdeskLiveStatus.h"
#include "pelmkit/core/suite/status/DelbracLiveStatus.h"
#include "pelmkit/core/suite/status/DravikLiveStatus.h"
#include "pelmkit/core/suite/status/MarlivoLiveStatus.h"
#include "pelmkit/core/system/PelmDistributedNotificationCenter.h"
#include "pelmkit/core/suite/PelmLiveActivityTile.h"
#include "pelmkit/core/system/PelmMainThreadDispatcher.h"
#include "pelmkit/core/system/PelmScreenRect.h"
#include "pelmkit/core/suite/PelmSuiteApp.h"
#include "pelmkit/core/suite/PelmSuiteMemoryReadings.h"
#include "pelmkit/core/suite/PelmVirtualMemorySummary.h"
#include "pelmkit/core/suite/status/PlenricLiveStatus.h"
#include "pelmkit/core/suite/status/VimbrelLiveStatus.h"
#include "pelmkit/core/suite/status/ZarnikLiveStatus.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// The suite's shared blackboard: live tiles ("LiveTiles/<app>.json") and the siblings' status
// records ("<app>-live.json") in the suite folder, which readers take only while a live process
// wrote them recently; the update notification; and the dock hover signal with its geometry.
// No operation reports a failure or logs. Folders it creates are private (0700), files are
// written private (0600) and replaced whole.
class PelmSuiteTelemetryBus {
  public:
    using ObserverToken = PelmDistributedNotificationCenter::ObserverToken;

    static constexpr const char* telemetryUpdatedNotification =
        "com.fennimor.suite.telemetryUpdated";
    // Its user information carries the hovered dock target under the key "object".
    static constexpr const char* plenricDockHoverNotification =
        "com.fennimor.suite.plenricDockHover";
    // The greatest age of the memory sibling's status that the memory summary takes.
    static constexpr double virtualMemoryStatusMaxAgeSeconds = 18;

    // `baseDirectory` is the suite folder, used as given; none means
    // "<Application Support>/Fennimor/SuiteTelemetry". Creates nothing on disk.
    explicit PelmSuiteTelemetryBus(
        std::optional<std::filesystem::path> baseDirectory = std::nullopt,
        PelmDistributedNotificationCenter* center = nullptr,
        PelmVirtualMemorySources memorySources = {});

    static PelmSuiteTelemetryBus& shared();

    const std::filesystem::path& baseDirectory() const { return baseDirectory_; }

    // Live tiles. A tile that cannot be encoded is neither written nor announced.
    void publishLiveTile(const PelmLiveActivityTile& tile, bool notifyPeers) const;
    void clearLiveTile(PelmSuiteApp app) const;
    // Fresh tiles of live publishers, highest priority first, then newest first.
    std::vector<PelmLiveActivityTile> readLiveTiles(PelmSuiteDate now, double maxAgeSeconds) const;

    // Status records. With peers notified the update is announced even when nothing could be
    // written.
    void publishVimbrelStatus(const VimbrelLiveStatus& status, bool notifyPeers) const;
    void publishArdeskStatus(const ArdeskLiveStatus& status) const;
    void publishZarnikStatus(const ZarnikLiveStatus& status) const;
    void publishDelbracStatus(const DelbracLiveStatus& status, bool notifyPeers) const;
    void publishMarlivoStatus(const MarlivoLiveStatus& status, bool notifyPeers) const;
    void publishPlenricStatus(const PlenricLiveStatus& status, bool notifyPeers) const;
    void publishDravikStatus(const DravikLiveStatus& status, bool notifyPeers) const;

    std::optional<VimbrelLiveStatus> readVimbrelStatus(PelmSuiteDate now,
                                                       double maxAgeSeconds) const;
    std::optional<ArdeskLiveStatus> readArdeskStatus(PelmSuiteDate now, double maxAgeSeconds) const;
    std::optional<ZarnikLiveStatus> readZarnikStatus(PelmSuiteDate now, double maxAgeSeconds) const;
    std::optional<DelbracLiveStatus> readDelbracStatus(PelmSuiteDate now,
                                                       double maxAgeSeconds) const;
    std::optional<MarlivoLiveStatus> readMarlivoStatus(PelmSuiteDate now,
                                                       double maxAgeSeconds) const;
    std::optional<PlenricLiveStatus> readPlenricStatus(PelmSuiteDate now,
                                                       double maxAgeSeconds) const;
    std::optional<DravikLiveStatus> readDravikStatus(PelmSuiteDate now, double maxAgeSeconds) const;

    // Removes the application's status file; nothing for an application without one.
    void clearStatus(PelmSuiteApp app) const;

    // Absent without a session bus.
    std::optional<ObserverToken> observeTelemetryUpdates(
        std::shared_ptr<PelmMainThreadDispatcher> dispatcher, std::function<void()> handler) const;

    // Announces the dock target being hovered ("mini" or "studio"), or "none".
    void postPlenricDockHoverTarget(const std::optional<std::string>& target) const;
    // The handler receives "mini" or "studio", and none for anything else.
    std::optional<ObserverToken> observePlenricDockHover(
        std::shared_ptr<PelmMainThreadDispatcher> dispatcher,
        std::function<void(const std::optional<std::string>&)> handler) const;

    // "mini" when the dragged frame is over the mini target, else "studio" for the studio
    // target, else none: its centre lies inside the target, or at least 22% of its area does.
    static std::optional<std::string> detectDockDropTarget(
        const PelmScreenRect& draggedFrame, const std::optional<PelmScreenRect>& miniTarget,
        const std::optional<PelmScreenRect>& studioTarget);

    // Physical memory, swap and pressure of this machine, merged with a fresh (18 seconds)
    // status of a live memory sibling when there is one.
    PelmVirtualMemorySummary readVirtualMemorySummary(PelmSuiteDate now) const;

  private:
    std::filesystem::path tilesDirectory() const { return baseDirectory_ / "LiveTiles"; }
    void announceUpdate() const;

    std::filesystem::path baseDirectory_;
    PelmDistributedNotificationCenter* center_;
    PelmVirtualMemorySources memorySources_;
};

}  // namespace pelm
