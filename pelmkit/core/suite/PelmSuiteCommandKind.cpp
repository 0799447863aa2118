/*
 * Holds one table that pairs each command kind with its raw string and its execution style, and
 * answers every per-kind question from that table. rawValue and executionStyle find a kind's row
 * through rowOf, suiteCommandKindFromRawValue searches the raw-string column through caseForRaw,
 * and isHeadlessFeature is built on executionStyle. The JSON hooks turn a kind into its raw string
 * and back, and they are compiled here only for nlohmann::json and nlohmann::ordered_json. A
 * static_assert on the table runs at compile time, so adding a kind means adding an enumerator, a
 * row in the matching place and a higher count together.
 */
#include "pelmkit/core/suite/PelmSuiteCommandKind.h"

#include "pelmkit/core/suite/PelmSuiteJSON.h"
#include "pelmkit/core/text/PelmRawValueTable.h"

#include <nlohmann/json.hpp>

#include <string>

namespace pelm {
namespace {

// One table row. rawValue is a string_view over a string literal, so the row can stay constexpr
// and every view handed out from it stays valid for the whole program.
struct CommandKindRow {
    // This is the column passed by member pointer to rowsFollowDeclarationOrder below.
    PelmSuiteCommandKind kind;
    // Spelled exactly like the enumerator, for example holliskToggleTopUp maps to
    // "holliskToggleTopUp". rawValue returns this text and suiteCommandKindFromRawValue searches
    // it, so renaming it changes both the JSON that is written and the JSON that is accepted.
    std::string_view rawValue;
    // Only executionStyle reads this column, and isHeadlessFeature reads it through
    // executionStyle. Changing a row's style changes those answers but not the JSON form.
    PelmSuiteCommandExecutionStyle style;
};

// The length is fixed at suiteCommandKindCount, so an extra row fails to compile. A missing row
// would not fail: the trailing elements would be value-initialized to vimbrelSmartOffload, an
// empty raw value and headlessFeature, and would then not match the last enumerators.
constexpr std::array<CommandKindRow, suiteCommandKindCount> commandKindRows{{
    {PelmSuiteCommandKind::vimbrelSmartOffload, "vimbrelSmartOffload",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::vimbrelBalancedOffload, "vimbrelBalancedOffload",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::vimbrelThawAll, "vimbrelThawAll",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::vimbrelFreezePID, "vimbrelFreezePID",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::vimbrelOpenDiskLab, "vimbrelOpenDiskLab",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::vimbrelOpenAppFreezer, "vimbrelOpenAppFreezer",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::vimbrelToggleHUD, "vimbrelToggleHUD",
     PelmSuiteCommandExecutionStyle::overlayOrMiniUI},
    {PelmSuiteCommandKind::zarnikAllFrozen, "zarnikAllFrozen",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::zarnikOpenCrosshair, "zarnikOpenCrosshair",
     PelmSuiteCommandExecutionStyle::overlayOrMiniUI},
    {PelmSuiteCommandKind::zarnikToggleQuickHUD, "zarnikToggleQuickHUD",
     PelmSuiteCommandExecutionStyle::overlayOrMiniUI},
    {PelmSuiteCommandKind::zarnikProcessTree, "zarnikProcessTree",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::zarnikInspectPID, "zarnikInspectPID",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::zarnikOpenAnalytics24h, "zarnikOpenAnalytics24h",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::zarnikOpenStartup, "zarnikOpenStartup",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::zarnikOpenPorts, "zarnikOpenPorts",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::ardeskToggleHUD, "ardeskToggleHUD",
     PelmSuiteCommandExecutionStyle::overlayOrMiniUI},
    {PelmSuiteCommandKind::ardeskOpenMemoryDisk, "ardeskOpenMemoryDisk",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::ardeskOpenThermalsPower, "ardeskOpenThermalsPower",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::ardeskStartThermalBenchmark, "ardeskStartThermalBenchmark",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::holliskToggleTopUp, "holliskToggleTopUp",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::sennackToggleDictation, "sennackToggleDictation",
     PelmSuiteCommandExecutionStyle::overlayOrMiniUI},
    {PelmSuiteCommandKind::emmerikNewIdentity, "emmerikNewIdentity",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::emmerikToggleConnection, "emmerikToggleConnection",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::brisvelToggleCapture, "brisvelToggleCapture",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::cazmorToggleExpanded, "cazmorToggleExpanded",
     PelmSuiteCommandExecutionStyle::overlayOrMiniUI},
    {PelmSuiteCommandKind::pondrelImportRequest, "pondrelImportRequest",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::lamvikOpenMediaURL, "lamvikOpenMediaURL",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::corbiskOpenSFTPHost, "corbiskOpenSFTPHost",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::talvorkToggleShield, "talvorkToggleShield",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::talvorkSwitchProfile, "talvorkSwitchProfile",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::mirvaneRunWorkflow, "mirvaneRunWorkflow",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::heskarQuickSearch, "heskarQuickSearch",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::quilvanSaveURL, "quilvanSaveURL",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::tarvishOpenAudioFile, "tarvishOpenAudioFile",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::yelmorNewBoard, "yelmorNewBoard",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::pristelToggleRuler, "pristelToggleRuler",
     PelmSuiteCommandExecutionStyle::overlayOrMiniUI},
    {PelmSuiteCommandKind::marlivoTogglePlayPause, "marlivoTogglePlayPause",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::marlivoNextTrack, "marlivoNextTrack",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::marlivoPreviousTrack, "marlivoPreviousTrack",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::marlivoSetVolume, "marlivoSetVolume",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::wystrelConnectDevice, "wystrelConnectDevice",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::delbracToggleAppMute, "delbracToggleAppMute",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::delbracMuteAllActive, "delbracMuteAllActive",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::delbracUnmuteAll, "delbracUnmuteAll",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::ilvaneAskPrompt, "ilvaneAskPrompt",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::ilvaneIndexFolder, "ilvaneIndexFolder",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::ilvaneToggleQuickBar, "ilvaneToggleQuickBar",
     PelmSuiteCommandExecutionStyle::overlayOrMiniUI},
    {PelmSuiteCommandKind::trosselCompose, "trosselCompose",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::trosselSyncNow, "trosselSyncNow",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::trosselOpenUnread, "trosselOpenUnread",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::stornelOpenConnection, "stornelOpenConnection",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::stornelRunQuery, "stornelRunQuery",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::stornelOpenSQLiteFile, "stornelOpenSQLiteFile",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::mivrakStartAll, "mivrakStartAll",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::mivrakStopAll, "mivrakStopAll",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::mivrakOpenSite, "mivrakOpenSite",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::mivrakParkFolder, "mivrakParkFolder",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::mivrakToggleTLS, "mivrakToggleTLS",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::dunvaleLockVault, "dunvaleLockVault",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::dunvaleUnlockVault, "dunvaleUnlockVault",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::dunvaleQuickSearch, "dunvaleQuickSearch",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::dunvaleCopyTOTP, "dunvaleCopyTOTP",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::dunvaleInjectEnv, "dunvaleInjectEnv",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::helvaskRefresh, "helvaskRefresh",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::helvaskStartAll, "helvaskStartAll",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::helvaskStopAll, "helvaskStopAll",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::helvaskOpenLogs, "helvaskOpenLogs",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::helvaskPruneDangling, "helvaskPruneDangling",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::tavrellOpenRepo, "tavrellOpenRepo",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::tavrellRefresh, "tavrellRefresh",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::tavrellOpenWorktrees, "tavrellOpenWorktrees",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::tavrellGenerateAICommit, "tavrellGenerateAICommit",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::nimskerRefreshDrives, "nimskerRefreshDrives",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::nimskerEjectAllExternal, "nimskerEjectAllExternal",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::nimskerInspectLocks, "nimskerInspectLocks",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::nimskerOpenFlasher, "nimskerOpenFlasher",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::nimskerOpenBenchmark, "nimskerOpenBenchmark",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::venkarrOpenFile, "venkarrOpenFile",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::venkarrRunSQL, "venkarrRunSQL",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::venkarrOpenDemo, "venkarrOpenDemo",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::kessmorToggleLockdown, "kessmorToggleLockdown",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::kessmorSetMode, "kessmorSetMode",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::kessmorSwitchProfile, "kessmorSwitchProfile",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::kessmorBlockProcess, "kessmorBlockProcess",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::kessmorOpenAudit, "kessmorOpenAudit",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::kessmorSimulateAlert, "kessmorSimulateAlert",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::bralvinRefresh, "bralvinRefresh",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::bralvinStartMachine, "bralvinStartMachine",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::bralvinStopMachine, "bralvinStopMachine",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::bralvinCreateSnapshot, "bralvinCreateSnapshot",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::bralvinLaunchBurner, "bralvinLaunchBurner",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::kelvardOpenImage, "kelvardOpenImage",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::kelvardQuickUpscale, "kelvardQuickUpscale",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::kelvardRemoveBackground, "kelvardRemoveBackground",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::kelvardOpenBatch, "kelvardOpenBatch",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::quennorScanDevices, "quennorScanDevices",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::quennorStartBackup, "quennorStartBackup",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::quennorExportMessages, "quennorExportMessages",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::quennorOpenFiles, "quennorOpenFiles",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::velkastScanSnapshots, "velkastScanSnapshots",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::velkastStartCarve, "velkastStartCarve",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::velkastOpenRepair, "velkastOpenRepair",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::velkastOpenDiskImage, "velkastOpenDiskImage",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::farniskConnect, "farniskConnect",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::farniskDisconnect, "farniskDisconnect",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::farniskToggle, "farniskToggle",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::farniskSwitchTopology, "farniskSwitchTopology",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::farniskNewTorIdentity, "farniskNewTorIdentity",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::farniskToggleKillSwitch, "farniskToggleKillSwitch",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::farniskImportURI, "farniskImportURI",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::morvellOpenPath, "morvellOpenPath",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::morvellRevealPath, "morvellRevealPath",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::morvellOpenDualPane, "morvellOpenDualPane",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::morvellOpenDiff, "morvellOpenDiff",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::morvellOpenBatchRename, "morvellOpenBatchRename",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::morvellToggleShelf, "morvellToggleShelf",
     PelmSuiteCommandExecutionStyle::overlayOrMiniUI},
    {PelmSuiteCommandKind::lorvaneRunAll, "lorvaneRunAll",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::lorvaneRunPlan, "lorvaneRunPlan",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::lorvaneOpenTimeTravel, "lorvaneOpenTimeTravel",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::lorvaneOpenVerify, "lorvaneOpenVerify",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::lorvaneBindVolume, "lorvaneBindVolume",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::plenricStartTaskSession, "plenricStartTaskSession",
     PelmSuiteCommandExecutionStyle::overlayOrMiniUI},
    {PelmSuiteCommandKind::plenricOpenMiniHUD, "plenricOpenMiniHUD",
     PelmSuiteCommandExecutionStyle::overlayOrMiniUI},
    {PelmSuiteCommandKind::plenricTogglePause, "plenricTogglePause",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::plenricStopSession, "plenricStopSession",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::plenricAddFiveMinutes, "plenricAddFiveMinutes",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::plenricCompleteSession, "plenricCompleteSession",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::plenricToggleHUD, "plenricToggleHUD",
     PelmSuiteCommandExecutionStyle::overlayOrMiniUI},
    {PelmSuiteCommandKind::plenricToggleShield, "plenricToggleShield",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::plenricToggleAmbient, "plenricToggleAmbient",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::plenricUndockFromDravik, "plenricUndockFromDravik",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::plenricSyncProjectRules, "plenricSyncProjectRules",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::dravikOpenQuickCapture, "dravikOpenQuickCapture",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::dravikOpenMiniCompanion, "dravikOpenMiniCompanion",
     PelmSuiteCommandExecutionStyle::overlayOrMiniUI},
    {PelmSuiteCommandKind::dravikDockPlenricHUD, "dravikDockPlenricHUD",
     PelmSuiteCommandExecutionStyle::overlayOrMiniUI},
    {PelmSuiteCommandKind::dravikSelectTask, "dravikSelectTask",
     PelmSuiteCommandExecutionStyle::openUI},
    {PelmSuiteCommandKind::dravikCompleteTask, "dravikCompleteTask",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::dravikRefreshFromPlenric, "dravikRefreshFromPlenric",
     PelmSuiteCommandExecutionStyle::headlessFeature},
    {PelmSuiteCommandKind::dravikOpenToday, "dravikOpenToday",
     PelmSuiteCommandExecutionStyle::openUI},
}};
// Compilation stops unless rowsFollowDeclarationOrder accepts this table, read through each row's
// kind column. Reordering rows or leaving a gap is therefore caught at build time rather than at
// lookup.
static_assert(rowsFollowDeclarationOrder(commandKindRows, &CommandKindRow::kind));

}  // namespace

// The strings returned are literals, so the views never dangle.
std::string_view rawValue(PelmSuiteCommandExecutionStyle style) {
    switch (style) {
        case PelmSuiteCommandExecutionStyle::headlessFeature:
            return "headlessFeature";
        case PelmSuiteCommandExecutionStyle::overlayOrMiniUI:
            return "overlayOrMiniUI";
        case PelmSuiteCommandExecutionStyle::openUI:
            return "openUI";
    }
    // Reached only for a value outside the three enumerators, for example
    // static_cast<PelmSuiteCommandExecutionStyle>(7), which then reads as "headlessFeature".
    return "headlessFeature";
}

const std::array<PelmSuiteCommandKind, suiteCommandKindCount>& allSuiteCommandKinds() {
    // A function-local static constexpr array, built once, so the reference returned below stays
    // valid for the whole program and callers never copy the 139 kinds.
    static constexpr auto kinds = allCasesOf<PelmSuiteCommandKind, suiteCommandKindCount>();
    return kinds;
}

// Returns the row's view into its literal, so the result outlives the call. For example,
// vimbrelToggleHUD gives "vimbrelToggleHUD".
std::string_view rawValue(PelmSuiteCommandKind kind) {
    return rowOf(commandKindRows, kind).rawValue;
}

// Both envelope decoding and from_json use this lookup, so a kind string is accepted in one path
// exactly when it is accepted in the other. A miss gives an empty optional and never throws here.
std::optional<PelmSuiteCommandKind> suiteCommandKindFromRawValue(std::string_view raw) {
    return caseForRaw<PelmSuiteCommandKind>(commandKindRows, raw, &CommandKindRow::rawValue);
}

// Reads the style column. For example, vimbrelOpenDiskLab gives openUI, zarnikOpenCrosshair gives
// overlayOrMiniUI and vimbrelThawAll gives headlessFeature.
PelmSuiteCommandExecutionStyle executionStyle(PelmSuiteCommandKind kind) {
    return rowOf(commandKindRows, kind).style;
}

// True only for the headlessFeature style. Both overlayOrMiniUI and openUI give false, so
// vimbrelThawAll is true while vimbrelToggleHUD and vimbrelOpenDiskLab are false.
bool isHeadlessFeature(PelmSuiteCommandKind kind) {
    return executionStyle(kind) == PelmSuiteCommandExecutionStyle::headlessFeature;
}

template <PelmJSONValue Json>
void to_json(Json& json, PelmSuiteCommandKind kind) {
    // Stores the raw string, so kessmorSetMode is written as the JSON string "kessmorSetMode", the
    // same text the envelope's "kind" key carries.
    json = rawValue(kind);
}

template <PelmJSONValue Json>
void from_json(const Json& json, PelmSuiteCommandKind& kind) {
    // Passes the raw-string lookup and the label "suite command kind" to suiteCaseFromRawValue.
    // kind is assigned only if that call returns, so a throw leaves the caller's value unchanged.
    kind = suiteCaseFromRawValue(json, suiteCommandKindFromRawValue, "suite command kind");
}

// The template bodies exist only in this file, so these four instantiations are the only ones
// other files can link against. Using another JSON type with PelmSuiteCommandKind needs a new pair
// of lines here.
template void to_json(nlohmann::json&, PelmSuiteCommandKind);
template void to_json(nlohmann::ordered_json&, PelmSuiteCommandKind);
template void from_json(const nlohmann::json&, PelmSuiteCommandKind&);
template void from_json(const nlohmann::ordered_json&, PelmSuiteCommandKind&);

}  // namespace pelm
