#include "dovrel/app/viewmodels/TweakStudioViewModel.h"

#include "dovrel/app/viewmodels/AuditViewModel.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/HotCornersViewModel.h"
#include "dovrel/app/viewmodels/LiveTilePublisher.h"
#include "dovrel/app/viewmodels/PerAppViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/SnapshotsViewModel.h"
#include "dovrel/app/viewmodels/WiFiQRViewModel.h"
#include "dovrel/app/viewmodels/PreferenceStoreStudioSettings.h"
#include "dovrel/app/viewmodels/ProcessStudioWorkspace.h"
#include "dovrel/app/viewmodels/QtStudioTimer.h"
#include "dovrel/app/viewmodels/CompanionsViewModel.h"
#include "dovrel/app/viewmodels/DockExtrasViewModel.h"
#include "dovrel/app/viewmodels/FullDiskAccessViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/TweakBatchMessage.h"
#include "dovrel/app/viewmodels/TweakValueFromQml.h"
#include "dovrel/core/audit/TweakAuditService.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/companions/MacOSAppInstallationChecker.h"
#include "dovrel/core/companions/PelmSystemCompanionCatalog.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/TweakEngineError.h"
#include "dovrel/core/engine/TweakEngineAssembly.h"
#include "dovrel/core/perapp/PerAppOverrideService.h"
#include "dovrel/core/perapp/SystemPerAppDefaultsExecutor.h"
#include "dovrel/core/store/TweakSnapshotStoreError.h"
#include "pelmkit/core/process/PelmProcessRunner.h"
#include "pelmkit/core/localization/PelmLocalization.h"

#include <QDateTime>
#include <QLocale>
#include <QMetaObject>
#include <QThread>
#include <QtConcurrent/QtConcurrent>

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace dovrel {

struct TweakStudioViewModel::StoredLists {
    TweakSnapshotStore::Baseline baseline;
    std::vector<TweakSnapshot> snapshots;
    std::vector<TweakProfile> customProfiles;
    std::vector<TweakChangeRecord> history;
};

TweakStudioViewModel::Dependencies TweakStudioViewModel::systemDependencies() {
    return StudioDependencies::system();
}

TweakStudioViewModel::TweakStudioViewModel(Dependencies dependencies, QObject* parent)
    : QObject(parent), session_(std::make_unique<StudioSession>(std::move(dependencies))) {
    fullDiskAccess_ = new FullDiskAccessViewModel(*session_, this);
    catalog_ = new CatalogViewModel(*session_, *fullDiskAccess_, this);
    // Scores the audit at once: until the first reload every tweak counts at its macOS default.
    audit_ = new AuditViewModel(*session_, *catalog_, *fullDiskAccess_, this);
    liveTile_ = std::make_unique<LiveTilePublisher>(*session_, [this] { return liveTileInputs(); });
    snapshots_ = new SnapshotsViewModel(*session_, *catalog_, *fullDiskAccess_, *liveTile_, this);
    profiles_ = new ProfilesViewModel(*session_, *catalog_, *fullDiskAccess_, *liveTile_, this);
    perApp_ = new PerAppViewModel(*session_, *fullDiskAccess_, this);
    hotCorners_ = new HotCornersViewModel(*session_, this);
    dockExtras_ = new DockExtrasViewModel(*session_, this);
    companions_ = new CompanionsViewModel(*session_, this);
    wifi_ = new WiFiQRViewModel(*session_, this);
    connect(session_.get(), &StudioSession::languageChanged, this,
            &TweakStudioViewModel::languageChanged);
    connect(session_.get(), &StudioSession::isBusyChanged, this,
            &TweakStudioViewModel::isBusyChanged);
    connect(session_.get(), &StudioSession::isLoadingChanged, this,
            &TweakStudioViewModel::isLoadingChanged);
    connect(session_.get(), &StudioSession::toastMessageChanged, this,
            &TweakStudioViewModel::toastMessageChanged);
    connect(session_.get(), &StudioSession::toastIsErrorChanged, this,
            &TweakStudioViewModel::toastIsErrorChanged);
    session_->setEngineHooks(
        {.includeProtectedApps = [this] { return catalog_->includeProtectedAppsInModes(); },
         .takeEngineCopy = [this](const StudioEngineCopy& copy) { takeEngineCopy(copy); },
         .reloaded =
             [this](bool includeContainers) {
                 dockExtras_->refreshLoginWindowText(false);
                 session_->logLater(
                     pelm::PelmLogLevel::info, "engine",
                     "Loaded live defaults for " +
                         std::to_string(catalog_->catalogState().catalog->size()) + " tweaks (" +
                         std::to_string(catalog_->modifiedTweakCount()) +
                         " modified, containers=" + (includeContainers ? "true" : "false") + ")");
             }});
    loadStoredLists();
    companions_->refreshSystemCompanions(false);
    dockExtras_->refreshLoginWindowText(false);
}

TweakStudioViewModel::~TweakStudioViewModel() = default;

std::string TweakStudioViewModel::text(std::string_view en, std::string_view tr) const {
    return session_->text(en, tr);
}

// --- Construction's store read, reloads and the engine copy --------------------------------------

void TweakStudioViewModel::loadStoredLists() {
    auto lists = std::make_shared<StoredLists>();
    session_->runOffGuiThread(
        [store = session_->dependencies().store, lists] {
            lists->baseline = store->loadOriginalBaseline();
            lists->snapshots = store->loadSnapshots();
            lists->customProfiles = store->loadCustomProfiles();
            lists->history = store->loadHistory();
        },
        [this, lists](std::exception_ptr error) {
            if (error) {
                return;  // the store reads leniently; nothing to show but empty lists
            }
            if (!session_->hasEngineCopy()) {
                catalog_->takeStoredBaseline(std::move(lists->baseline));
            }
            profiles_->takeStoredProfiles(std::move(lists->customProfiles));
            if (!session_->hasEngineCopy()) {
                snapshots_->takeStoredLists(std::move(lists->snapshots), std::move(lists->history));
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

void TweakStudioViewModel::takeEngineCopy(const StudioEngineCopy& copy) {
    catalog_->takeEngineState(copy.state);
    snapshots_->takeEngineState(copy.state);
    catalog_->notifyViewChanged();
    audit_->evaluate();
    liveTile_->publish();
}

// --- The operation pattern -----------------------------------------------------------------------

bool TweakStudioViewModel::runUnderFlag(bool TweakStudioViewModel::*flag, FlagSignal changed,
                                        std::function<void()> work,
                                        std::function<void(std::exception_ptr)> finished) {
    return session_->runUnderFlag(
        this->*flag, [this, changed] { emit(this->*changed)(); }, std::move(work),
        std::move(finished));
}

void TweakStudioViewModel::setFlag(bool TweakStudioViewModel::*flag, FlagSignal changed,
                                   bool value) {
    this->*flag = value;
    emit(this->*changed)();
}

void TweakStudioViewModel::setText(std::optional<std::string> TweakStudioViewModel::*field,
                                   FlagSignal changed, std::optional<std::string> value) {
    this->*field = std::move(value);
    emit(this->*changed)();
}

void TweakStudioViewModel::report(std::optional<std::string> TweakStudioViewModel::*status,
                                  FlagSignal changed, const std::string& message, bool isError) {
    setText(status, changed, message);
    showToast(message, isError);
}

// --- Profiles and category batches ---------------------------------------------------------------

// --- The toast -----------------------------------------------------------------------------------

void TweakStudioViewModel::showToast(const std::string& message, bool isError) {
    session_->showToast(message, isError);
}

void TweakStudioViewModel::tearDown() {
    liveTile_->stop();
    session_->stopToastTimer();
}

// --- The live tile and the language menu ---------------------------------------------------------

StudioLiveTileInputs TweakStudioViewModel::liveTileInputs() const {
    StudioLiveTileInputs inputs;
    inputs.modifiedCount = catalog_->modifiedTweakCount();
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
    session_->setLanguage(*language);
    session_->runOrdered(
        [store = session_->dependencies().storeLanguage, chosen = *language] { store(chosen); });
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
    return qTextOrEmpty(session_->toastMessage());
}

QVariantList TweakStudioViewModel::diffRowsForView(
    const std::vector<TweakProfileDiffItem>& items) const {
    QVariantList rows;
    for (const auto& item : items) {
        rows.append(
            QVariantMap{{"tweakId", qText(item.descriptor.id)},
                        {"title", qText(text(item.descriptor.titleEN, item.descriptor.titleTR))},
                        {"currentValue", qText(item.currentValue.compactDisplay())},
                        {"targetValue", qText(item.targetValue.compactDisplay())}});
    }
    return rows;
}

void TweakStudioViewModel::dismissPageStatus(const QString& page) {
    if (page == QStringLiteral("profiles")) {
        profiles_->dismissActionStatus();
    } else if (page == QStringLiteral("audit")) {
        audit_->dismissSummary();
    } else if (page == QStringLiteral("perApp")) {
        perApp_->dismissActionStatus();
    }
}

void TweakStudioViewModel::setLanguage(pelm::PelmLanguage language) {
    session_->setLanguage(language);
}

}  // namespace dovrel
