#include "dovrel/app/viewmodels/TweakStudioViewModel.h"

#include "dovrel/app/viewmodels/AuditViewModel.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/CompanionsViewModel.h"
#include "dovrel/app/viewmodels/DockExtrasViewModel.h"
#include "dovrel/app/viewmodels/FullDiskAccessViewModel.h"
#include "dovrel/app/viewmodels/HotCornersViewModel.h"
#include "dovrel/app/viewmodels/LiveTilePublisher.h"
#include "dovrel/app/viewmodels/PerAppViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/SnapshotsViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/app/viewmodels/TweakBatchMessage.h"
#include "dovrel/app/viewmodels/URLCommandsViewModel.h"
#include "dovrel/app/viewmodels/WiFiQRViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace dovrel {

TweakStudioViewModel::Dependencies TweakStudioViewModel::systemDependencies() {
    return StudioDependencies::system();
}

TweakStudioViewModel::TweakStudioViewModel(Dependencies dependencies, QObject* parent)
    : QObject(parent), session_(std::make_unique<StudioSession>(std::move(dependencies))) {
    auto& session = *session_;
    fullDiskAccess_ = new FullDiskAccessViewModel(session, this);
    catalog_ = new CatalogViewModel(session, *fullDiskAccess_, this);
    // Scores the audit at once: until the first reload every tweak counts at its macOS default.
    audit_ = new AuditViewModel(session, *catalog_, *fullDiskAccess_, this);
    liveTile_ = std::make_unique<LiveTilePublisher>(session, [this] { return liveTileInputs(); });
    snapshots_ = new SnapshotsViewModel(session, *catalog_, *fullDiskAccess_, *liveTile_, this);
    profiles_ = new ProfilesViewModel(session, *catalog_, *fullDiskAccess_, *liveTile_, this);
    perApp_ = new PerAppViewModel(session, *fullDiskAccess_, this);
    hotCorners_ = new HotCornersViewModel(session, this);
    dockExtras_ = new DockExtrasViewModel(session, this);
    companions_ = new CompanionsViewModel(session, this);
    wifi_ = new WiFiQRViewModel(session, this);
    urlCommands_ = new URLCommandsViewModel(session, *catalog_, *profiles_, this);
    connectSession();
    loadStoredLists();
    companions_->refreshSystemCompanions(false);
    dockExtras_->refreshLoginWindowText(false);
}

TweakStudioViewModel::~TweakStudioViewModel() = default;

void TweakStudioViewModel::connectSession() {
    auto* session = session_.get();
    connect(session, &StudioSession::languageChanged, this, &TweakStudioViewModel::languageChanged);
    connect(session, &StudioSession::isBusyChanged, this, &TweakStudioViewModel::isBusyChanged);
    connect(session, &StudioSession::batchProgressChanged, this,
            &TweakStudioViewModel::batchProgressChanged);
    // The text is in the current language.
    connect(session, &StudioSession::languageChanged, this, [this] {
        if (session_->batchProgress()) {
            emit batchProgressChanged();
        }
    });
    connect(session, &StudioSession::isLoadingChanged, this,
            &TweakStudioViewModel::isLoadingChanged);
    connect(session, &StudioSession::toastMessageChanged, this,
            &TweakStudioViewModel::toastMessageChanged);
    connect(session, &StudioSession::toastIsErrorChanged, this,
            &TweakStudioViewModel::toastIsErrorChanged);
    session->setEngineHooks(
        {.includeProtectedApps = [this] { return catalog_->includeProtectedAppsInModes(); },
         .takeEngineCopy = [this](StudioEngineCopy& copy) { takeEngineCopy(copy); },
         .reloaded =
             [this](bool includeContainers) {
                 dockExtras_->refreshLoginWindowText(false);
                 // Tweaks left out (protected containers) or whose read failed are no values
                 // loaded; guided tweaks have none to read.
                 const auto& state = catalog_->catalogState();
                 const auto notRead = state.unknownTweakIds().size();
                 const auto readable = static_cast<std::size_t>(
                     std::count_if(state.catalog->begin(), state.catalog->end(),
                                   [](const TweakDescriptor& tweak) {
                                       return tweak.safetyLevel != TweakSafetyLevel::guidedManual;
                                   }));
                 session_->logLater(
                     pelm::PelmLogLevel::info, "engine",
                     "Loaded live defaults for " + std::to_string(readable - notRead) +
                         " tweaks (" + std::to_string(notRead) + " not read, " +
                         std::to_string(catalog_->modifiedTweakCount()) +
                         " modified, containers=" + (includeContainers ? "true" : "false") + ")");
             }});
}

// --- The store's lists, reloads and the engine copy ----------------------------------------------

void TweakStudioViewModel::loadStoredLists() {
    struct StoredLists {
        TweakSnapshotStore::Baseline baseline;
        SharedList<TweakSnapshot> snapshots;
        std::vector<TweakProfile> customProfiles;
        SharedList<TweakChangeRecord> history;
    };
    auto lists = std::make_shared<StoredLists>();
    session_->runOffGuiThread(
        [engine = session_->dependencies().engine, store = session_->dependencies().store, lists] {
            // Through the engine, which keeps the lists it read: the first reload's copy, under
            // way at the same time, then reads the files once between the two of them, which
            // matters for a store of thousands of snapshots.
            auto state = engine->currentState();
            lists->baseline = std::move(state.originalBaseline);
            lists->snapshots = std::move(state.snapshots);
            lists->customProfiles = store->loadCustomProfiles();
            lists->history = std::move(state.history);
        },
        [this, lists](std::exception_ptr error) {
            if (error) {
                return;  // the store reads leniently; nothing to show but empty lists
            }
            // Once an engine copy has arrived, these lists are older than what it showed.
            if (!session_->hasEngineCopy()) {
                catalog_->takeStoredBaseline(std::move(lists->baseline));
            }
            profiles_->takeStoredProfiles(std::move(lists->customProfiles));
            if (!session_->hasEngineCopy()) {
                snapshots_->takeStoredLists(lists->snapshots, lists->history);
                catalog_->notifyViewChanged();
            }
        });
}

void TweakStudioViewModel::reloadAllLiveStates(bool showToastOnComplete) {
    session_->reloadAllLiveStates(showToastOnComplete);
}

void TweakStudioViewModel::handleDataChanged() {
    reloadAllLiveStates(false);
    profiles_->reloadCustomProfiles();
}

void TweakStudioViewModel::takeEngineCopy(StudioEngineCopy& copy) {
    const bool unreadChanged = copy.unreadTweakIds != catalog_->catalogState().unreadTweakIds;
    catalog_->takeEngineState(copy.state, copy.unreadTweakIds);
    snapshots_->takeEngineState(copy.state);
    catalog_->notifyViewChanged();
    audit_->evaluate();
    liveTile_->publish();
    if (unreadChanged || !copy.unreadTweakIds.empty()) {
        emit unreadValuesChanged();
    }
}

// --- The values every page shows -----------------------------------------------------------------

bool TweakStudioViewModel::isLoading() const {
    return session_->isLoading();
}

bool TweakStudioViewModel::isBusy() const {
    return session_->isBusy();
}

pelm::PelmLanguage TweakStudioViewModel::language() const {
    return session_->language();
}

void TweakStudioViewModel::setLanguage(pelm::PelmLanguage language) {
    session_->setLanguage(language);
}

const std::optional<std::string>& TweakStudioViewModel::toastMessage() const {
    return session_->toastMessage();
}

bool TweakStudioViewModel::toastIsError() const {
    return session_->toastIsError();
}

void TweakStudioViewModel::showToast(const std::string& message, bool isError) {
    session_->showToast(message, isError);
}

bool TweakStudioViewModel::copyTextToClipboard(const std::string& text,
                                               StudioClipboard::Mark mark) {
    return session_->copyTextToClipboard(text, mark);
}

std::string TweakStudioViewModel::timeText(Timestamp moment) const {
    return session_->timeText(moment);
}

int TweakStudioViewModel::unreadTweakCount() const {
    return static_cast<int>(catalog_->catalogState().unreadTweakIds.size());
}

const std::optional<std::string>& TweakStudioViewModel::unreadReason() const {
    return session_->unreadReason();
}

QString TweakStudioViewModel::unreadReasonText() const {
    return qTextOrEmpty(session_->unreadReason());
}

void TweakStudioViewModel::tearDown() {
    liveTile_->stop();
    session_->stopToastTimer();
}

// --- The live tile and the language menu ---------------------------------------------------------

StudioLiveTileInputs TweakStudioViewModel::liveTileInputs() const {
    StudioLiveTileInputs inputs;
    inputs.modifiedCount = catalog_->knownModifiedTweakCount();
    inputs.pendingRestarts = catalog_->pendingRestartList();
    if (const auto& applied = profiles_->lastAppliedProfileID()) {
        if (const auto profile = profiles_->profile(*applied)) {
            inputs.lastProfileNameEN = profile->nameEN;
            inputs.lastProfileNameTR = profile->nameTR;
        }
    }
    inputs.snapshotCount = static_cast<int>(snapshots_->snapshots().size());
    inputs.executableTweakCount = static_cast<int>(TweakCatalog::executableTweaks().size());
    return inputs;
}

void TweakStudioViewModel::chooseLanguage(const QString& code) {
    const auto language = pelm::PelmLanguage::fromRawValue(stdText(code));
    if (!language) {
        return;
    }
    // Stored now, while the language menu is still handling the choice: a choice to follow the
    // system keeps its stored "system" only for as long as that handling lasts, so a store made
    // later (on the thread of ordered writes, say) would replace it by the system's language.
    session_->dependencies().storeLanguage(*language);
    session_->setLanguage(*language);
    liveTile_->publish();
}

QString TweakStudioViewModel::languageCode() const {
    return qText(session_->language().rawValue());
}

void TweakStudioViewModel::setLanguageCode(const QString& code) {
    if (const auto language = pelm::PelmLanguage::fromRawValue(stdText(code))) {
        setLanguage(*language);
    }
}

QString TweakStudioViewModel::toastMessageText() const {
    return qTextOrEmpty(session_->shownToastMessage());
}

QString TweakStudioViewModel::batchProgressText() const {
    const auto& progress = session_->batchProgress();
    return progress ? qText(tweakBatchProgressText(progress->done, progress->total, language()))
                    : QString();
}

double TweakStudioViewModel::batchProgressFraction() const {
    const auto& progress = session_->batchProgress();
    return progress ? tweakBatchProgressFraction(progress->done, progress->total) : 0.0;
}

}  // namespace dovrel
