#pragma once

#include "pelmkit/core/text/PelmJSONValue.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace pelm {

// How a command is carried out by its target.
enum class PelmSuiteCommandExecutionStyle {
    headlessFeature,  // the target works without showing a window
    overlayOrMiniUI,  // the target shows an overlay, heads-up display or small companion window
    openUI,           // the target opens a view of its main window
};

std::string_view rawValue(PelmSuiteCommandExecutionStyle style);

// The commands that suite applications accept from each other, in declaration order. Each name
// begins with the lower-cased raw value of the application that carries it out.
enum class PelmSuiteCommandKind {
    vimbrelSmartOffload,
    vimbrelBalancedOffload,
    vimbrelThawAll,
    vimbrelFreezePID,
    vimbrelOpenDiskLab,
    vimbrelOpenAppFreezer,
    vimbrelToggleHUD,
    zarnikAllFrozen,
    zarnikOpenCrosshair,
    zarnikToggleQuickHUD,
    zarnikProcessTree,
    zarnikInspectPID,
    zarnikOpenAnalytics24h,
    zarnikOpenStartup,
    zarnikOpenPorts,
    ardeskToggleHUD,
    ardeskOpenMemoryDisk,
    ardeskOpenThermalsPower,
    ardeskStartThermalBenchmark,
    holliskToggleTopUp,
    sennackToggleDictation,
    emmerikNewIdentity,
    emmerikToggleConnection,
    brisvelToggleCapture,
    cazmorToggleExpanded,
    pondrelImportRequest,
    lamvikOpenMediaURL,
    corbiskOpenSFTPHost,
    talvorkToggleShield,
    talvorkSwitchProfile,
    mirvaneRunWorkflow,
    heskarQuickSearch,
    quilvanSaveURL,
    tarvishOpenAudioFile,
    yelmorNewBoard,
    pristelToggleRuler,
    marlivoTogglePlayPause,
    marlivoNextTrack,
    marlivoPreviousTrack,
    marlivoSetVolume,
    wystrelConnectDevice,
    delbracToggleAppMute,
    delbracMuteAllActive,
    delbracUnmuteAll,
    ilvaneAskPrompt,
    ilvaneIndexFolder,
    ilvaneToggleQuickBar,
    trosselCompose,
    trosselSyncNow,
    trosselOpenUnread,
    stornelOpenConnection,
    stornelRunQuery,
    stornelOpenSQLiteFile,
    mivrakStartAll,
    mivrakStopAll,
    mivrakOpenSite,
    mivrakParkFolder,
    mivrakToggleTLS,
    dunvaleLockVault,
    dunvaleUnlockVault,
    dunvaleQuickSearch,
    dunvaleCopyTOTP,
    dunvaleInjectEnv,
    helvaskRefresh,
    helvaskStartAll,
    helvaskStopAll,
    helvaskOpenLogs,
    helvaskPruneDangling,
    tavrellOpenRepo,
    tavrellRefresh,
    tavrellOpenWorktrees,
    tavrellGenerateAICommit,
    nimskerRefreshDrives,
    nimskerEjectAllExternal,
    nimskerInspectLocks,
    nimskerOpenFlasher,
    nimskerOpenBenchmark,
    venkarrOpenFile,
    venkarrRunSQL,
    venkarrOpenDemo,
    kessmorToggleLockdown,
    kessmorSetMode,
    kessmorSwitchProfile,
    kessmorBlockProcess,
    kessmorOpenAudit,
    kessmorSimulateAlert,
    bralvinRefresh,
    bralvinStartMachine,
    bralvinStopMachine,
    bralvinCreateSnapshot,
    bralvinLaunchBurner,
    kelvardOpenImage,
    kelvardQuickUpscale,
    kelvardRemoveBackground,
    kelvardOpenBatch,
    quennorScanDevices,
    quennorStartBackup,
    quennorExportMessages,
    quennorOpenFiles,
    velkastScanSnapshots,
    velkastStartCarve,
    velkastOpenRepair,
    velkastOpenDiskImage,
    farniskConnect,
    farniskDisconnect,
    farniskToggle,
    farniskSwitchTopology,
    farniskNewTorIdentity,
    farniskToggleKillSwitch,
    farniskImportURI,
    morvellOpenPath,
    morvellRevealPath,
    morvellOpenDualPane,
    morvellOpenDiff,
    morvellOpenBatchRename,
    morvellToggleShelf,
    lorvaneRunAll,
    lorvaneRunPlan,
    lorvaneOpenTimeTravel,
    lorvaneOpenVerify,
    lorvaneBindVolume,
    plenricStartTaskSession,
    plenricOpenMiniHUD,
    plenricTogglePause,
    plenricStopSession,
    plenricAddFiveMinutes,
    plenricCompleteSession,
    plenricToggleHUD,
    plenricToggleShield,
    plenricToggleAmbient,
    plenricUndockFromDravik,
    plenricSyncProjectRules,
    dravikOpenQuickCapture,
    dravikOpenMiniCompanion,
    dravikDockPlenricHUD,
    dravikSelectTask,
    dravikCompleteTask,
    dravikRefreshFromPlenric,
    dravikOpenToday,
};

inline constexpr std::size_t suiteCommandKindCount = 139;

const std::array<PelmSuiteCommandKind, suiteCommandKindCount>& allSuiteCommandKinds();
// The case name ("vimbrelSmartOffload").
std::string_view rawValue(PelmSuiteCommandKind kind);
// Exactly one of the case names, compared case-sensitively.
std::optional<PelmSuiteCommandKind> suiteCommandKindFromRawValue(std::string_view raw);
PelmSuiteCommandExecutionStyle executionStyle(PelmSuiteCommandKind kind);
bool isHeadlessFeature(PelmSuiteCommandKind kind);

// A JSON string holding the raw value; decoding any other value throws nlohmann::json::exception.
template <PelmJSONValue Json>
void to_json(Json& json, PelmSuiteCommandKind kind);
template <PelmJSONValue Json>
void from_json(const Json& json, PelmSuiteCommandKind& kind);

}  // namespace pelm
