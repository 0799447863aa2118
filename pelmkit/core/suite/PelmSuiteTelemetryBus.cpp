/*
 * Moves suite records between processes through files and notifications. Every publish encodes a
 * record to compact JSON and writes it under the base folder, and every read decodes the file and
 * keeps it only when the record's own freshness check passes. Status files sit at fixed names in
 * the base folder, while tiles go one file per app under LiveTiles; both paths derive from
 * baseDirectory_, so publishers and readers must share it. Announcements and observers go through
 * the notification center chosen at construction. The memory summary merges a kernel reading with
 * a fresh memory-sibling status, and falls back to sparse disks found on disk when there is none.
 */
#include "pelmkit/core/suite/PelmSuiteTelemetryBus.h"

#include "pelmkit/core/files/PelmApplicationSupport.h"
#include "pelmkit/core/suite/PelmSuiteFiles.h"

#include <algorithm>
#include <system_error>

namespace pelm {
namespace {

namespace fs = std::filesystem;

// Fixed file names for each app's status record; statusFileName maps the apps to these same
// constants, so clearStatus removes exactly the file the matching publish method wrote.
constexpr const char* vimbrelStatusFile = "vimbrel-live.json";
constexpr const char* ardeskStatusFile = "ardesk-live.json";
constexpr const char* zarnikStatusFile = "zarnik-live.json";
constexpr const char* delbracStatusFile = "delbrac-live.json";
constexpr const char* marlivoStatusFile = "marlivo-live.json";
constexpr const char* plenricStatusFile = "plenric-live.json";
constexpr const char* dravikStatusFile = "dravik-live.json";

// Compact JSON of a record, or absent when it holds a number JSON cannot carry.
template <typename Record>
std::optional<std::string> encoded(const Record& record) {
    // The encoding error is caught here, so a record holding a non-finite number makes writeRecord
    // and publishLiveTile skip the write instead of throwing to their caller.
    try {
        return dumpSuiteJSON(record.toJSON());
    } catch (const PelmSuiteEncodingError&) {
        return std::nullopt;
    }
}

// Three failures all map to absent: the file cannot be read, its bytes cannot be parsed as a JSON
// object, or the record's fromJSON throws a decoding error. Callers cannot tell these cases apart.
template <typename Record>
std::optional<Record> decoded(const fs::path& file) {
    const std::optional<std::string> bytes = PelmSuiteFiles::readWholeFile(file);
    if (!bytes) {
        return std::nullopt;
    }
    const std::optional<PelmSuiteJSONObject> json = parseSuiteJSON(*bytes);
    if (!json) {
        return std::nullopt;
    }
    try {
        return Record::fromJSON(*json);
    } catch (const PelmSuiteDecodingError&) {
        return std::nullopt;
    }
}

// Freshness is decided by the record type itself; for ArdeskLiveStatus it is isPublisherFresh on
// its timestamp and sender PID. A stale record is dropped like an unreadable one, and its file
// stays on disk.
template <typename Record>
std::optional<Record> readFreshRecord(const fs::path& file, PelmSuiteDate now,
                                      double maxAgeSeconds) {
    std::optional<Record> record = decoded<Record>(file);
    if (!record || !record->isFresh(now, maxAgeSeconds)) {
        return std::nullopt;
    }
    return record;
}

// The folder is created before encoding, so it can exist even when the record is then skipped
// because it holds a number that cannot be encoded.
template <typename Record>
void writeRecord(const fs::path& folder, const char* fileName, const Record& record) {
    PelmSuiteFiles::createPrivateDirectories(folder);
    if (const std::optional<std::string> bytes = encoded(record)) {
        PelmSuiteFiles::writeFileAtomically(folder / fileName, *bytes);
    }
}

// Any app outside the seven listed, including enum values with no name, yields absent, which
// clearStatus treats as nothing to remove.
std::optional<const char*> statusFileName(PelmSuiteApp app) {
    switch (app) {
        case PelmSuiteApp::vimbrel:
            return vimbrelStatusFile;
        case PelmSuiteApp::ardesk:
            return ardeskStatusFile;
        case PelmSuiteApp::zarnik:
            return zarnikStatusFile;
        case PelmSuiteApp::delbrac:
            return delbracStatusFile;
        case PelmSuiteApp::marlivo:
            return marlivoStatusFile;
        case PelmSuiteApp::plenric:
            return plenricStatusFile;
        case PelmSuiteApp::dravik:
            return dravikStatusFile;
        default:
            return std::nullopt;
    }
}

// Only the letters A to Z change, by adding the ASCII case offset of 32; every other byte, UTF-8
// sequences included, is kept. The unsigned char parameter stops bytes above 127 from comparing as
// negative.
std::string lowercasedASCII(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char character) {
        return static_cast<char>(character >= 'A' && character <= 'Z' ? character + 32 : character);
    });
    return text;
}

// The platform's rectangle rules: a negative size extends the other way; the minimum edges
// belong to the rectangle and the maximum edges do not.
struct Box {
    double minX, minY, maxX, maxY;
    // Normalises a rect to its min and max edges: x 10 with width -4 gives minX 6 and maxX 10, so
    // width() returns 4.
    explicit Box(const PelmScreenRect& rect)
        : minX(std::min(rect.x, rect.x + rect.width)),
          minY(std::min(rect.y, rect.y + rect.height)),
          maxX(std::max(rect.x, rect.x + rect.width)),
          maxY(std::max(rect.y, rect.y + rect.height)) {}
    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
    // Half-open: a point exactly at maxX or maxY is outside, so two boxes that only share an edge
    // never both contain it.
    bool contains(double x, double y) const {
        return x >= minX && x < maxX && y >= minY && y < maxY;
    }
};

// A missing target, or either box 1 point or less in width or height, never counts. Otherwise the
// dragged box's centre inside the target wins at once; failing that, the overlap must cover at
// least 22% of the dragged box's own area. Example: a 100x100 dragged box with a 50x50 overlap
// gives 2500/10000 = 25%, which counts; a 40x50 overlap gives 20%, which does not.
bool isOverTarget(const Box& dragged, const std::optional<PelmScreenRect>& target) {
    if (!target) {
        return false;
    }
    const Box box(*target);
    if (dragged.width() <= 1 || dragged.height() <= 1 || box.width() <= 1 || box.height() <= 1) {
        return false;
    }
    if (box.contains((dragged.minX + dragged.maxX) / 2, (dragged.minY + dragged.maxY) / 2)) {
        return true;
    }
    const double overlapWidth = std::min(dragged.maxX, box.maxX) - std::max(dragged.minX, box.minX);
    const double overlapHeight =
        std::min(dragged.maxY, box.maxY) - std::max(dragged.minY, box.minY);
    // A non-positive extent means the boxes are disjoint or only touch, so the ratio below never
    // works with a negative area.
    if (overlapWidth <= 0 || overlapHeight <= 0) {
        return false;
    }
    return overlapWidth * overlapHeight / (dragged.width() * dragged.height()) >= 0.22;
}

}  // namespace

// A null center falls back to the default center. The pointer is stored raw and not owned, so a
// center passed in must outlive the bus.
PelmSuiteTelemetryBus::PelmSuiteTelemetryBus(std::optional<fs::path> baseDirectory,
                                             PelmDistributedNotificationCenter* center,
                                             PelmVirtualMemorySources memorySources)
    : baseDirectory_(baseDirectory ? *baseDirectory : fennimorDirectory() / "SuiteTelemetry"),
      center_(center != nullptr ? center : &PelmDistributedNotificationCenter::defaultCenter()),
      memorySources_(std::move(memorySources)) {}

// A function-local static built with every default on first use and kept for the rest of the
// process; C++ makes its first-time construction thread-safe.
PelmSuiteTelemetryBus& PelmSuiteTelemetryBus::shared() {
    static PelmSuiteTelemetryBus bus;
    return bus;
}

void PelmSuiteTelemetryBus::announceUpdate() const {
    center_->post(telemetryUpdatedNotification);
}

// The file is named with lowercasedName of the tile's app, the same name clearLiveTile removes, so
// a later tile from the same app replaces the earlier one.
void PelmSuiteTelemetryBus::publishLiveTile(const PelmLiveActivityTile& tile,
                                            bool notifyPeers) const {
    PelmSuiteFiles::createPrivateDirectories(tilesDirectory());
    const std::optional<std::string> bytes = encoded(tile);
    if (!bytes) {
        return;
    }
    PelmSuiteFiles::writeFileAtomically(tilesDirectory() / (lowercasedName(tile.app) + ".json"),
                                        *bytes);
    if (notifyPeers) {
        announceUpdate();
    }
}

void PelmSuiteTelemetryBus::clearLiveTile(PelmSuiteApp app) const {
    // The error_code overload keeps fs::remove from throwing; any failure, a file already gone
    // included, is ignored.
    std::error_code ignored;
    fs::remove(tilesDirectory() / (lowercasedName(app) + ".json"), ignored);
}

// A missing or unreadable LiveTiles folder gives an empty list. Hidden files and files whose
// extension is not .json in any letter case are skipped; every remaining file must decode and be
// fresh to be kept.
std::vector<PelmLiveActivityTile> PelmSuiteTelemetryBus::readLiveTiles(PelmSuiteDate now,
                                                                       double maxAgeSeconds) const {
    std::vector<PelmLiveActivityTile> tiles;
    std::error_code error;
    fs::directory_iterator entries(tilesDirectory(), error);
    if (error) {
        return tiles;
    }
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.' ||
            lowercasedASCII(entry.path().extension().string()) != ".json") {
            continue;
        }
        if (std::optional<PelmLiveActivityTile> tile =
                readFreshRecord<PelmLiveActivityTile>(entry.path(), now, maxAgeSeconds)) {
            tiles.push_back(std::move(*tile));
        }
    }
    // stable_sort keeps directory order for tiles equal in both keys. Example: priority 2 at t=5,
    // priority 2 at t=9 and priority 3 at t=1 come out as 3/t1, then 2/t9, then 2/t5.
    std::stable_sort(tiles.begin(), tiles.end(),
                     [](const PelmLiveActivityTile& left, const PelmLiveActivityTile& right) {
                         if (left.priority != right.priority) {
                             return left.priority > right.priority;
                         }
                         return left.timestamp > right.timestamp;
                     });
    return tiles;
}

void PelmSuiteTelemetryBus::publishVimbrelStatus(const VimbrelLiveStatus& status,
                                                 bool notifyPeers) const {
    writeRecord(baseDirectory_, vimbrelStatusFile, status);
    if (notifyPeers) {
        announceUpdate();
    }
}

// The Ardesk and Zarnik publishers take no notifyPeers flag and never announce, so observers learn
// of these records only when they next read.
void PelmSuiteTelemetryBus::publishArdeskStatus(const ArdeskLiveStatus& status) const {
    writeRecord(baseDirectory_, ardeskStatusFile, status);
}

void PelmSuiteTelemetryBus::publishZarnikStatus(const ZarnikLiveStatus& status) const {
    writeRecord(baseDirectory_, zarnikStatusFile, status);
}

void PelmSuiteTelemetryBus::publishDelbracStatus(const DelbracLiveStatus& status,
                                                 bool notifyPeers) const {
    writeRecord(baseDirectory_, delbracStatusFile, status);
    if (notifyPeers) {
        announceUpdate();
    }
}

void PelmSuiteTelemetryBus::publishMarlivoStatus(const MarlivoLiveStatus& status,
                                                 bool notifyPeers) const {
    writeRecord(baseDirectory_, marlivoStatusFile, status);
    if (notifyPeers) {
        announceUpdate();
    }
}

void PelmSuiteTelemetryBus::publishPlenricStatus(const PlenricLiveStatus& status,
                                                 bool notifyPeers) const {
    writeRecord(baseDirectory_, plenricStatusFile, status);
    if (notifyPeers) {
        announceUpdate();
    }
}

void PelmSuiteTelemetryBus::publishDravikStatus(const DravikLiveStatus& status,
                                                bool notifyPeers) const {
    writeRecord(baseDirectory_, dravikStatusFile, status);
    if (notifyPeers) {
        announceUpdate();
    }
}

std::optional<VimbrelLiveStatus> PelmSuiteTelemetryBus::readVimbrelStatus(
    PelmSuiteDate now, double maxAgeSeconds) const {
    return readFreshRecord<VimbrelLiveStatus>(baseDirectory_ / vimbrelStatusFile, now,
                                              maxAgeSeconds);
}

std::optional<ArdeskLiveStatus> PelmSuiteTelemetryBus::readArdeskStatus(
    PelmSuiteDate now, double maxAgeSeconds) const {
    return readFreshRecord<ArdeskLiveStatus>(baseDirectory_ / ardeskStatusFile, now, maxAgeSeconds);
}

std::optional<ZarnikLiveStatus> PelmSuiteTelemetryBus::readZarnikStatus(
    PelmSuiteDate now, double maxAgeSeconds) const {
    return readFreshRecord<ZarnikLiveStatus>(baseDirectory_ / zarnikStatusFile, now, maxAgeSeconds);
}

std::optional<DelbracLiveStatus> PelmSuiteTelemetryBus::readDelbracStatus(
    PelmSuiteDate now, double maxAgeSeconds) const {
    return readFreshRecord<DelbracLiveStatus>(baseDirectory_ / delbracStatusFile, now,
                                              maxAgeSeconds);
}

std::optional<MarlivoLiveStatus> PelmSuiteTelemetryBus::readMarlivoStatus(
    PelmSuiteDate now, double maxAgeSeconds) const {
    return readFreshRecord<MarlivoLiveStatus>(baseDirectory_ / marlivoStatusFile, now,
                                              maxAgeSeconds);
}

std::optional<PlenricLiveStatus> PelmSuiteTelemetryBus::readPlenricStatus(
    PelmSuiteDate now, double maxAgeSeconds) const {
    return readFreshRecord<PlenricLiveStatus>(baseDirectory_ / plenricStatusFile, now,
                                              maxAgeSeconds);
}

std::optional<DravikLiveStatus> PelmSuiteTelemetryBus::readDravikStatus(
    PelmSuiteDate now, double maxAgeSeconds) const {
    return readFreshRecord<DravikLiveStatus>(baseDirectory_ / dravikStatusFile, now, maxAgeSeconds);
}

void PelmSuiteTelemetryBus::clearStatus(PelmSuiteApp app) const {
    if (const std::optional<const char*> fileName = statusFileName(app)) {
        std::error_code ignored;
        fs::remove(baseDirectory_ / *fileName, ignored);
    }
}

// An empty handler returns absent before the center is touched. The handler is moved into a
// wrapper that ignores the notification's payload, and the dispatcher is handed on to addObserver.
std::optional<PelmSuiteTelemetryBus::ObserverToken> PelmSuiteTelemetryBus::observeTelemetryUpdates(
    std::shared_ptr<PelmMainThreadDispatcher> dispatcher, std::function<void()> handler) const {
    if (!handler) {
        return std::nullopt;
    }
    return center_->addObserver(
        telemetryUpdatedNotification, std::move(dispatcher),
        [handler = std::move(handler)](const PelmDistributedNotification&) { handler(); });
}

// An absent target is sent as the string none, so the payload always carries an object key;
// observePlenricDockHover turns none back into absent.
void PelmSuiteTelemetryBus::postPlenricDockHoverTarget(
    const std::optional<std::string>& target) const {
    center_->post(plenricDockHoverNotification,
                  nlohmann::json{{"object", target.value_or("none")}});
}

std::optional<PelmSuiteTelemetryBus::ObserverToken> PelmSuiteTelemetryBus::observePlenricDockHover(
    std::shared_ptr<PelmMainThreadDispatcher> dispatcher,
    std::function<void(const std::optional<std::string>&)> handler) const {
    if (!handler) {
        return std::nullopt;
    }
    return center_->addObserver(
        plenricDockHoverNotification, std::move(dispatcher),
        [handler = std::move(handler)](const PelmDistributedNotification& notification) {
            // Only a string equal to mini or studio is passed on. Missing user information, a
            // missing key, a non-string value or none all reach the handler as absent, so it never
            // sees any other text a sender posted.
            std::optional<std::string> target;
            if (notification.userInfo) {
                const auto object = notification.userInfo->find("object");
                if (object != notification.userInfo->end() && object->is_string() &&
                    (*object == "mini" || *object == "studio")) {
                    target = object->get<std::string>();
                }
            }
            handler(target);
        });
}

// Static and free of bus state: the answer depends on the three rectangles alone.
std::optional<std::string> PelmSuiteTelemetryBus::detectDockDropTarget(
    const PelmScreenRect& draggedFrame, const std::optional<PelmScreenRect>& miniTarget,
    const std::optional<PelmScreenRect>& studioTarget) {
    const Box dragged(draggedFrame);
    if (isOverTarget(dragged, miniTarget)) {
        return "mini";
    }
    if (isOverTarget(dragged, studioTarget)) {
        return "studio";
    }
    return std::nullopt;
}

// The kernel reading is taken on every call. Without a fresh status, isVimbrelRunning stays false
// and the swap file count, disk pools, RAM disks and frozen applications keep their zero or empty
// defaults.
PelmVirtualMemorySummary PelmSuiteTelemetryBus::readVirtualMemorySummary(PelmSuiteDate now) const {
    const PelmKernelMemoryReading kernel =
        PelmSuiteMemoryReadings::readKernelMemoryAndSwap(memorySources_);
    const std::optional<VimbrelLiveStatus> status = readFreshRecord<VimbrelLiveStatus>(
        baseDirectory_ / vimbrelStatusFile, now, virtualMemoryStatusMaxAgeSeconds);

    PelmVirtualMemorySummary summary;
    if (!status) {
        const PelmSparseDiskReading disks =
            PelmSuiteMemoryReadings::detectMountedVimbrelSparseDisks(memorySources_);
        summary.physicalTotalBytes = kernel.physicalTotal;
        summary.physicalUsedBytes = kernel.physicalUsed;
        summary.compressedBytes = kernel.compressed;
        summary.swapTotalBytes = kernel.swapTotal;
        summary.swapUsedBytes = kernel.swapUsed;
        summary.swapEncrypted = kernel.swapEncrypted;
        summary.pressureLevel = kernel.pressureLevel;
        summary.mountedSparseDiskCount = disks.count;
        summary.sparseDiskVirtualBytes = disks.totalCapacityBytes;
        summary.sparseDiskActualBytes = disks.usedBytes;
        summary.sparseDiskNames = disks.names;
        return summary;
    }
    // A sibling value wins only when it is positive; 0 or less falls back to the kernel figure.
    // Example: status physicalUsedBytes 0 with a kernel reading of 6 GB gives 6 GB.
    const auto positiveOr = [](std::int64_t preferred, std::int64_t fallback) {
        return preferred > 0 ? preferred : fallback;
    };
    summary.physicalTotalBytes = positiveOr(status->physicalTotalBytes, kernel.physicalTotal);
    summary.physicalUsedBytes = positiveOr(status->physicalUsedBytes, kernel.physicalUsed);
    summary.compressedBytes = positiveOr(status->compressedBytes, kernel.compressed);
    // Swap takes the larger of the two sources instead. Example: kernel swap total 2 GB and status
    // swap total 3 GB give 3 GB.
    summary.swapTotalBytes = std::max(kernel.swapTotal, status->swapTotalBytes);
    summary.swapUsedBytes = std::max(kernel.swapUsed, status->swapUsedBytes);
    summary.swapFileCount = status->swapFileCount;
    // Encryption and pressure come from the status alone, even when the kernel reading differs.
    summary.swapEncrypted = status->swapEncrypted;
    summary.pressureLevel = status->pressureLevel;
    summary.isVimbrelRunning = true;
    summary.activeDiskPoolCount = status->activeDiskPoolCount;
    summary.diskPoolVirtualBytes = status->diskPoolVirtualBytes;
    summary.diskPoolActualDiskBytes = status->diskPoolActualDiskBytes;
    summary.diskPoolNames = status->diskPoolNames;
    summary.mountedSparseDiskCount = status->mountedSparseDiskCount;
    summary.sparseDiskVirtualBytes = status->sparseDiskVirtualBytes;
    summary.sparseDiskActualBytes = status->sparseDiskActualBytes;
    summary.sparseDiskNames = status->sparseDiskNames;
    summary.mountedRAMDiskCount = status->mountedRAMDiskCount;
    summary.ramDiskTotalBytes = status->ramDiskTotalBytes;
    summary.ramDiskNames = status->ramDiskNames;
    summary.frozenAppCount = status->frozenAppCount;
    summary.frozenPIDs = status->frozenPIDs;
    summary.reclaimedFromFrozenBytes = status->reclaimedFromFrozenBytes;
    return summary;
}

}  // namespace pelm
