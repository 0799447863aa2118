#include "dovrel/app/viewmodels/StudioSession.h"

#include "dovrel/app/viewmodels/LiveValuesLoading.h"
#include "dovrel/app/viewmodels/TweakBatchMessage.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/TweakEngineError.h"
#include "dovrel/core/store/TweakSnapshotStoreError.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/process/PelmProcessRunner.h"

#include <QMetaObject>
#include <QThread>
#include <QtConcurrent/QtConcurrent>

#include <algorithm>
#include <mutex>
#include <utility>

namespace dovrel {

struct StudioSession::WarningInbox {
    std::mutex mutex;
    StudioSession* session = nullptr;
};

StudioSession::StudioSession(StudioDependencies dependencies, QObject* parent)
    : QObject(parent),
      dependencies_(std::move(dependencies)),
      language_(dependencies_.language),
      toastTimer_(dependencies_.makeTimer()),
      warningInbox_(std::make_shared<WarningInbox>()) {
    orderedPool_.setMaxThreadCount(1);
    // Its work waits on child processes, not on the processor: a long batch must not hold back
    // a reload or a restart on a machine with few cores.
    pool_.setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
    // Told on the batch's thread; shown on this one, in the order told, before the batch's end.
    if (dependencies_.engine) {
        dependencies_.engine->setBatchProgressHandler([this](std::size_t done, std::size_t total) {
            post([this, done, total] { setBatchProgress(BatchProgress{done, total}); });
        });
    }
    warningInbox_->session = this;
    if (dependencies_.assembly) {
        dependencies_.assembly->setWarningSink([inbox = warningInbox_](const std::string& message) {
            std::lock_guard lock(inbox->mutex);
            if (inbox->session != nullptr) {
                inbox->session->warn(message);
            }
        });
    }
}

StudioSession::~StudioSession() {
    // The engine may outlive the session; a batch still running finishes without telling it.
    if (dependencies_.engine) {
        dependencies_.engine->setBatchProgressHandler({});
    }
    if (dependencies_.assembly) {
        dependencies_.assembly->setWarningSink({});
    }
    // A warning on its way from a pool thread finishes posting before this object goes on.
    std::lock_guard lock(warningInbox_->mutex);
    warningInbox_->session = nullptr;
}

void StudioSession::setLanguage(pelm::PelmLanguage language) {
    language_ = language;
    emit languageChanged();
}

std::string StudioSession::text(std::string_view en, std::string_view tr) const {
    return pelm::pelmText(en, tr, std::nullopt, language_);
}

std::string StudioSession::liveValuesNotLoadedText() const {
    // "Reload first" would send the user to start what is already running.
    if (isLoading_) {
        return text(LiveValuesLoading::stillReadingEN, LiveValuesLoading::stillReadingTR);
    }
    return text("Live values are not loaded yet — reload first.",
                "Canlı değerler henüz yüklenmedi — önce yenileyin.");
}

// --- Running work off the GUI thread -------------------------------------------------------------

void StudioSession::runOffGuiThread(std::function<void()> work,
                                    std::function<void(std::exception_ptr)> done) {
    ++worksInFlight_;
    auto future =
        QtConcurrent::run(&pool_, [this, work = std::move(work), done = std::move(done)]() mutable {
            std::exception_ptr error;
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
            post([this, done = std::move(done), error] {
                done(error);
                workEnded();
            });
        });
    Q_UNUSED(future)
}

void StudioSession::post(std::function<void()> call) {
    // Queued to this object: should it be destroyed first, the call is dropped with it.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void StudioSession::releaseOffGuiThread(std::shared_ptr<const void> held) {
    if (!held) {
        return;
    }
    auto future = QtConcurrent::run(&pool_, [held = std::move(held)]() mutable { held.reset(); });
    Q_UNUSED(future)
}

void StudioSession::runOrdered(std::function<void()> work) {
    auto future = QtConcurrent::run(&orderedPool_, std::move(work));
    Q_UNUSED(future)
}

void StudioSession::storeSettingLater(std::function<void(StudioSettings&)> write) {
    runOrdered([settings = dependencies_.settings, write = std::move(write)] { write(*settings); });
}

void StudioSession::logLater(pelm::PelmLogLevel level, std::string category, std::string message) {
    runOrdered([logger = dependencies_.logger, level, category = std::move(category),
                message = std::move(message)] { logger->log(level, category, message); });
}

std::string StudioSession::errorDescription(std::exception_ptr error) const {
    try {
        std::rethrow_exception(error);
    } catch (const DefaultsExecutorError& failure) {
        return failure.errorDescription(language_);
    } catch (const TweakEngineError& refusal) {
        return refusal.errorDescription(language_);
    } catch (const TweakSnapshotStoreError& refusal) {
        return refusal.errorDescription(language_);
    } catch (const pelm::PelmProcessError& failure) {
        return failure.errorDescription();
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return text("Unknown error.", "Bilinmeyen hata.");
    }
}

void StudioSession::logAndShowError(const std::string& category, const std::string& lead,
                                    std::exception_ptr error, const std::string& toastLead) {
    const auto description = errorDescription(error);
    logLater(pelm::PelmLogLevel::error, category, lead + description);
    showToast(toastLead + description, true);
}

// --- The operation pattern -----------------------------------------------------------------------

bool StudioSession::runBusyWork(BusyGuard guard, std::function<void()> work,
                                std::function<void(std::exception_ptr)> finished) {
    if (guard == BusyGuard::refuseWhileBusy && isBusy()) {
        return false;
    }
    const bool countsAsBusy = guard != BusyGuard::unguarded;
    if (countsAsBusy) {
        ++busyCount_;
        emit isBusyChanged();
    }
    runOffGuiThread(std::move(work),
                    [this, finished = std::move(finished), countsAsBusy](std::exception_ptr error) {
                        if (finished) {
                            finished(error);
                        }
                        if (countsAsBusy) {
                            leaveBusy();
                        }
                    });
    return true;
}

bool StudioSession::runEngineOperation(BusyGuard guard, std::function<void(TweakEngine&)> work,
                                       std::function<void(std::exception_ptr)> finished) {
    auto workError = std::make_shared<std::exception_ptr>();
    auto copy = std::make_shared<StudioEngineCopy>();
    return runBusyWork(
        guard,
        [engine = dependencies_.engine, work = std::move(work), workError, copy] {
            try {
                work(*engine);
            } catch (...) {
                *workError = std::current_exception();
            }
            *copy = readEngineCopy(*engine);
        },
        [this, finished = std::move(finished), workError, copy](std::exception_ptr copyError) {
            if (!copyError) {
                applyEngineCopy(*copy);
            }
            if (finished) {
                finished(*workError ? *workError : copyError);
            }
        });
}

bool StudioSession::runUnderFlag(bool& flag, std::function<void()> flagChanged,
                                 std::function<void()> work,
                                 std::function<void(std::exception_ptr)> finished) {
    if (flag) {
        return false;
    }
    flag = true;
    flagChanged();
    runOffGuiThread(std::move(work), [&flag, flagChanged = std::move(flagChanged),
                                      finished = std::move(finished)](std::exception_ptr error) {
        finished(error);
        flag = false;
        flagChanged();
    });
    return true;
}

void StudioSession::leaveBusy() {
    --busyCount_;
    if (busyCount_ == 0) {
        setBatchProgress(std::nullopt);
    }
    emit isBusyChanged();
}

void StudioSession::setBatchProgress(std::optional<BatchProgress> progress) {
    // A batch tells nothing after its operation has ended; should a late word arrive anyway, it
    // finds nothing running and is dropped.
    if (progress && busyCount_ == 0) {
        return;
    }
    if (progress == batchProgress_) {
        return;
    }
    batchProgress_ = progress;
    emit batchProgressChanged();
}

// --- Warnings of the engine and the store -------------------------------------------------------

void StudioSession::warn(const std::string& message) {
    if (QThread::currentThread() == thread()) {
        receiveWarning(message);
        return;
    }
    post([this, message] { receiveWarning(message); });
}

void StudioSession::receiveWarning(const std::string& message) {
    logLater(pelm::PelmLogLevel::error, "store", message);
    if (worksInFlight_ > 0) {
        heldWarnings_.push_back(message);
        return;
    }
    showToast(message, true);
}

void StudioSession::workEnded() {
    --worksInFlight_;
    if (worksInFlight_ > 0 || heldWarnings_.empty()) {
        return;
    }
    std::string shown;
    for (const auto& warning : std::exchange(heldWarnings_, {})) {
        shown += (shown.empty() ? "" : "\n") + warning;
    }
    showToast(shown, true);
}

// --- The toast -----------------------------------------------------------------------------------

void StudioSession::showToast(const std::string& message, bool isError) {
    toastTimer_->stop();
    toastIsError_ = isError;
    emit toastIsErrorChanged();
    toastMessage_ = message;
    emit toastMessageChanged();
    toastTimer_->start(kToastDuration, [this] { dismissToast(); });
}

void StudioSession::dismissToast() {
    toastMessage_.reset();
    emit toastMessageChanged();
}

void StudioSession::stopToastTimer() {
    toastTimer_->stop();
}

void StudioSession::setBannerText(std::optional<std::string> text) {
    const bool toastWasTheBanners = bannerText_ && bannerText_ == toastMessage_;
    bannerText_ = std::move(text);
    if (toastWasTheBanners && bannerText_ != toastMessage_) {
        toastTimer_->stop();
        dismissToast();
        return;
    }
    emit toastMessageChanged();
}

std::optional<std::string> StudioSession::shownToastMessage() const {
    return toastMessage_ == bannerText_ ? std::nullopt : toastMessage_;
}

void StudioSession::presentBatchToast(const std::string& name, const TweakBatchReport& report,
                                      const std::string& alreadyActiveEN,
                                      const std::string& alreadyActiveTR, bool didAutoRestart) {
    showToast(tweakBatchMessage(name, report, alreadyActiveEN, alreadyActiveTR, didAutoRestart,
                                language_),
              false);
}

// --- Reloads and the engine copy -----------------------------------------------------------------

StudioEngineCopy StudioSession::readEngineCopy(const TweakEngine& engine) {
    StudioEngineCopy copy{engine.currentState(), engine.unreadTweakIds(), std::nullopt};
    copy.unreadReason = engine.unreadReason(copy.unreadTweakIds);
    return copy;
}

void StudioSession::reloadAllLiveStates(bool showToastOnComplete) {
    if (isLoading_) {
        // Dropping it would keep what the running reload may have read before the change that
        // prompted this request.
        reloadRequestedWhileLoading_ = true;
        reloadToastRequested_ = reloadToastRequested_ || showToastOnComplete;
        return;
    }
    startReload(showToastOnComplete);
}

void StudioSession::startReload(bool showToastOnComplete) {
    const bool includeContainers = hooks_.includeProtectedApps && hooks_.includeProtectedApps();
    isLoading_ = true;
    emit isLoadingChanged();
    auto copy = std::make_shared<StudioEngineCopy>();
    runOffGuiThread(
        [engine = dependencies_.engine, includeContainers, copy] {
            engine->loadAllLiveStates(includeContainers);
            *copy = readEngineCopy(*engine);
        },
        [this, copy, includeContainers, showToastOnComplete](std::exception_ptr error) {
            if (!error) {
                noteLiveValuesRead();
                applyEngineCopy(*copy);
                if (hooks_.reloaded) {
                    hooks_.reloaded(includeContainers);
                }
            }
            finishReload(showToastOnComplete && !error);
        });
}

void StudioSession::finishReload(bool showToastOnComplete) {
    if (showToastOnComplete) {
        showToast(text("Live macOS defaults refreshed.", "Canlı macOS ayarları yenilendi."), false);
    }
    isLoading_ = false;
    emit isLoadingChanged();
    if (std::exchange(reloadRequestedWhileLoading_, false)) {
        startReload(std::exchange(reloadToastRequested_, false));
    }
}

void StudioSession::noteLiveValuesRead() {
    liveValuesLoaded_ = true;
}

void StudioSession::applyEngineCopy(StudioEngineCopy& copy) {
    hasEngineCopy_ = true;
    unreadReason_ = copy.unreadReason;
    applyingEngineCopy_ = true;
    if (hooks_.takeEngineCopy) {
        hooks_.takeEngineCopy(copy);
    }
    applyingEngineCopy_ = false;
    emit engineCopyApplied();
}

}  // namespace dovrel
