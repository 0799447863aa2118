#pragma once

#include "dovrel/app/viewmodels/StudioDependencies.h"
#include "dovrel/app/viewmodels/StudioDialogs.h"
#include "dovrel/core/engine/TweakEngine.h"
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/log/PelmAppLogger.h"

#include <QObject>
#include <QThreadPool>

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dovrel {

class StudioTimer;
struct TweakBatchReport;

// One copy of the engine's state, and what the engine could not read when it was made, with the
// cause most of those reads share.
struct StudioEngineCopy {
    TweakEngineStateSnapshot state;
    std::set<std::string> unreadTweakIds;
    std::optional<std::string> unreadReason;
};

// What the parts of the Studio's view model share, and nothing else: the services they were built
// over, the thread pools the engine, the store and the system are called on, the busy guard of the
// engine writes, the toast, the interface language, the log and the settings file, the panels and
// the clipboard, the full reload and the copies of the engine's state. Every part holds a reference
// to it; it knows none of them. What a copy of the engine's state changes, and what else a finished
// reload does, the view model tells it through its hooks.
//
// It lives on the GUI thread. Work runs on its pools and its results come back to the GUI thread as
// calls queued to this object, so they are dropped should it be destroyed first.
class StudioSession : public QObject {
    Q_OBJECT

  public:
    explicit StudioSession(StudioDependencies dependencies, QObject* parent = nullptr);
    ~StudioSession() override;

    static constexpr std::chrono::milliseconds kToastDuration{3200};
    // Imported snapshots and profiles are a few kilobytes; anything far larger is the wrong file.
    static constexpr std::size_t kMaximumImportFileSize = 4 * 1024 * 1024;

    const StudioDependencies& dependencies() const { return dependencies_; }
    Timestamp now() const { return dependencies_.now(); }
    // A moment's clock time in the user's locale ("14:05:09").
    std::string timeText(Timestamp moment) const { return dependencies_.formatTime(moment); }

    pelm::PelmLanguage language() const { return language_; }
    void setLanguage(pelm::PelmLanguage language);
    // The text in the current language.
    std::string text(std::string_view en, std::string_view tr) const;

    // --- Work off the GUI thread ----------------------------------------------------------------

    // Runs `work` on the thread pool, then `done` on the GUI thread with what it threw.
    void runOffGuiThread(std::function<void()> work, std::function<void(std::exception_ptr)> done);
    // Queues a call to the GUI thread from any thread.
    void post(std::function<void()> call);
    // Lets go of something on the thread pool: should this be the last hold on it (a list of
    // thousands of snapshots), it is destroyed there, not on the GUI thread.
    void releaseOffGuiThread(std::shared_ptr<const void> held);
    // Settings, log lines and tiles are files: they are written on one thread, in the order made.
    void runOrdered(std::function<void()> work);
    void storeSettingLater(std::function<void(StudioSettings&)> write);
    void logLater(pelm::PelmLogLevel level, std::string category, std::string message);
    // The error's description in the current language.
    std::string errorDescription(std::exception_ptr error) const;
    // Logs "<lead><description>" at level error and shows "<toastLead><description>" as an
    // error toast.
    void logAndShowError(const std::string& category, const std::string& lead,
                         std::exception_ptr error, const std::string& toastLead = {});

    // --- The operation pattern of the engine writes ---------------------------------------------

    enum class BusyGuard {
        // Refused, silently, while another guarded operation runs.
        refuseWhileBusy,
        // Runs whatever else runs (restarting the pending services); still counts as busy.
        runAlongside,
        // Neither refused nor counted (a change of one tweak, one service's restart).
        unguarded,
    };
    // True while at least one guarded operation runs.
    bool isBusy() const { return busyCount_ > 0; }
    // How far the engine's batch has come while one runs: the entries dealt with and the total.
    struct BatchProgress {
        std::size_t done = 0;
        std::size_t total = 0;

        friend bool operator==(const BatchProgress&, const BatchProgress&) = default;
    };
    // Nothing while no guarded operation runs, and until its batch starts.
    const std::optional<BatchProgress>& batchProgress() const { return batchProgress_; }
    // Runs `work` on the engine off the GUI thread while isBusy holds; then, on every path (a
    // failure may come after some writes), copies the engine's state back, calls `finished` on
    // the GUI thread with the work's exception (null on success), and only then gives up its
    // share of isBusy. False when refused: nothing ran and nothing changed.
    bool runEngineOperation(BusyGuard guard, std::function<void(TweakEngine&)> work,
                            std::function<void(std::exception_ptr)> finished);
    // The same without touching the engine; `finished` gets what `work` threw.
    bool runBusyWork(BusyGuard guard, std::function<void()> work,
                     std::function<void(std::exception_ptr)> finished);
    // Runs `work` off the GUI thread while a part's own flag holds; refused while it already
    // holds. `flagChanged` follows each change of the flag, which is cleared after `finished`.
    bool runUnderFlag(bool& flag, std::function<void()> flagChanged, std::function<void()> work,
                      std::function<void(std::exception_ptr)> finished);

    // --- Warnings of the engine and the store ----------------------------------------------------

    // A fault the engine or the store survived without failing the operation (a change that could
    // not be added to the history, a damaged file set aside): logged at once at level error under
    // "store", and shown as an error toast. One that comes while work is off the GUI thread is
    // shown once all such work has ended, after whatever toast that work ended with, so that a
    // success toast never hides it. Any thread may call it.
    void warn(const std::string& message);

    // --- The toast ------------------------------------------------------------------------------

    // Shows the text for kToastDuration; a newer toast replaces it and starts the time again.
    void showToast(const std::string& message, bool isError);
    const std::optional<std::string>& toastMessage() const { return toastMessage_; }
    bool toastIsError() const { return toastIsError_; }
    // Before the application ends: no pending dismissal (the text stays).
    void stopToastTimer();
    // What a page's banner tells now (none: nothing). One message shows once: the toast does
    // not repeat the banner's text, and a toast still telling it ends when the banner lets it go
    // (closed, or its page left).
    void setBannerText(std::optional<std::string> text);
    // The toast as the window shows it: none while a page's banner tells the same text.
    std::optional<std::string> shownToastMessage() const;

    // --- Reloads and copies of the engine's state -----------------------------------------------

    struct EngineHooks {
        // The container setting a reload reads when it starts.
        std::function<bool()> includeProtectedApps;
        // Hands one copy of the engine's state to the parts that show it, in their order; they
        // may take what they keep out of it.
        std::function<void(StudioEngineCopy&)> takeEngineCopy;
        // What a reload does besides its copy, once the copy is in.
        std::function<void(bool includedContainers)> reloaded;
    };
    void setEngineHooks(EngineHooks hooks) { hooks_ = std::move(hooks); }

    bool isLoading() const { return isLoading_; }
    // Reads every live value again (protected containers as the setting is now) and copies the
    // engine's state. A request while a reload runs is not lost: one more reload follows the
    // current one, with a toast when any of the waiting requests asked for one.
    void reloadAllLiveStates(bool showToastOnComplete);
    static StudioEngineCopy readEngineCopy(const TweakEngine& engine);
    // Hands the copy to the parts, which may take parts of it; engineCopyApplied follows once
    // all of them have it.
    void applyEngineCopy(StudioEngineCopy& copy);
    // Whether an engine copy has arrived: the store's lists read at construction are older.
    bool hasEngineCopy() const { return hasEngineCopy_; }
    // True while a copy is being handed to the parts.
    bool isApplyingEngineCopy() const { return applyingEngineCopy_; }
    // A full read of the live values came back (with or without the protected containers: the
    // engine's copy tells which values it left out).
    void noteLiveValuesRead();
    bool liveValuesLoaded() const { return liveValuesLoaded_; }
    // Why what needs the live values (a capture, an export) cannot run before they are loaded:
    // they are still being read, or no read brought them (then a reload is due).
    std::string liveValuesNotLoadedText() const;
    // Why the engine could not read some values at its last copy; which ones, the catalog's
    // state holds.
    const std::optional<std::string>& unreadReason() const { return unreadReason_; }

    // --- Panels, files, the clipboard and launches ----------------------------------------------

    // A panel's answer; nothing (with an error toast) when the frame supplied no panels.
    std::optional<std::filesystem::path> askSaveLocation(
        const std::string& title, const std::string& suggestedName,
        const std::vector<StudioDialogs::FileFilter>& filters);
    std::optional<std::filesystem::path> askFileToOpen(const std::string& title);
    std::optional<std::filesystem::path> askFolder(const std::string& title);
    // Writes a file the user chose off the GUI thread (atomically; given permissions are set
    // exactly afterwards, a failure to set them ignored), then calls `written` on the GUI thread;
    // a failure to write is an error toast.
    void writeChosenFile(const std::filesystem::path& file, std::string bytes,
                         std::optional<mode_t> permissions, std::function<void()> written);
    // Reads a file the user chose, off the GUI thread and at most kMaximumImportFileSize bytes,
    // then hands its bytes to `imported` there; failures go to `failed` with their description.
    void readImportFile(const std::filesystem::path& file,
                        std::function<void(std::string)> imported,
                        std::function<void(const std::string&)> failed);
    // Offers a shell script in a save panel and writes it executable.
    void saveScriptToDisk(const std::string& script, const std::string& suggestedFileName);
    // Throws when the frame supplied no clipboard.
    void copyToClipboard(const std::string& text,
                         StudioClipboard::Mark mark = StudioClipboard::Mark::plain);
    // The same; false, with an error toast, when there is no clipboard.
    bool copyTextToClipboard(const std::string& text,
                             StudioClipboard::Mark mark = StudioClipboard::Mark::plain);
    // Runs a launch off the GUI thread; its failure is an error toast with the reason.
    void launch(std::function<void(StudioWorkspace&)> open, std::function<void()> started = {});

    // The toast of a batch: what was applied, skipped and restarted, or that nothing was to do.
    void presentBatchToast(const std::string& name, const TweakBatchReport& report,
                           const std::string& alreadyActiveEN, const std::string& alreadyActiveTR,
                           bool didAutoRestart);

  signals:
    void languageChanged();
    void isBusyChanged();
    void batchProgressChanged();
    void isLoadingChanged();
    void toastMessageChanged();
    void toastIsErrorChanged();
    // After a copy of the engine's state reached every part: the change signals of the copied
    // properties all came before it, so a view that follows several of them can redraw once here.
    void engineCopyApplied();

  private:
    void startReload(bool showToastOnComplete);
    void finishReload(bool showToastOnComplete);
    void leaveBusy();
    void setBatchProgress(std::optional<BatchProgress> progress);
    void dismissToast();
    void receiveWarning(const std::string& message);
    void workEnded();

    StudioDependencies dependencies_;
    EngineHooks hooks_;
    pelm::PelmLanguage language_;
    std::unique_ptr<StudioTimer> toastTimer_;
    std::optional<std::string> toastMessage_;
    bool toastIsError_ = false;
    std::optional<std::string> bannerText_;
    int busyCount_ = 0;
    std::optional<BatchProgress> batchProgress_;

    bool isLoading_ = false;
    // A reload asked for while one ran, and whether any such request wanted a toast.
    bool reloadRequestedWhileLoading_ = false;
    bool reloadToastRequested_ = false;
    bool hasEngineCopy_ = false;
    bool applyingEngineCopy_ = false;
    bool liveValuesLoaded_ = false;
    std::optional<std::string> unreadReason_;

    // Work handed to the pools whose result has not yet been taken on the GUI thread, and the
    // warnings that came meanwhile.
    int worksInFlight_ = 0;
    std::vector<std::string> heldWarnings_;
    // Where warnings from other threads are posted; cleared when this object goes, so that none
    // is posted to it afterwards.
    struct WarningInbox;
    std::shared_ptr<WarningInbox> warningInbox_;

    // One thread: settings, log lines and tiles reach their files in the order they were made.
    QThreadPool orderedPool_;
    // Last, so destroyed first: its destructor waits for the running work, which holds only
    // shared parts (engine, store), while every member above is still alive.
    QThreadPool pool_;
};

}  // namespace dovrel
