/*
 * Builds command envelopes, carries them to a sibling application and takes them back on the
 * receiving side. execute and send choose by kind: headless kinds try the target's command-line
 * tool first and fall back to a command file plus a notification when the target is running, while
 * the other kinds go through dispatchToApplication, which notifies a running target or launches an
 * installed one. Receivers take the file through consume and acceptedEnvelope, which drop
 * malformed, misaddressed or stale commands. The directory and notification center sit in a shared
 * State, and listener callbacks hold it only weakly, so they do nothing once the bus is destroyed.
 */
#include "pelmkit/core/suite/PelmSuiteCommandBus.h"

#include "pelmkit/core/files/PelmApplicationSupport.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/suite/PelmSuiteCLIBridge.h"
#include "pelmkit/core/suite/PelmSuiteFiles.h"
#include "pelmkit/core/text/PelmUUID.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace pelm {

namespace fs = std::filesystem;

// Held by shared_ptr in the bus and by weak_ptr in every listener callback, so callbacks can
// detect that the bus is gone.
struct PelmSuiteCommandBus::State {
    fs::path commandsDirectory;
    // Set once in the constructor and never null afterwards; it is a raw pointer, so a center
    // passed in has to outlive every use through this state.
    PelmDistributedNotificationCenter* center = nullptr;

    // There is one file per target, so a newer command for the same target overwrites an older one
    // that is still waiting. An application whose lower-cased name is "dovrel" gets "<commands
    // directory>/dovrel-cmd.json".
    fs::path commandFile(PelmSuiteApp app) const {
        return commandsDirectory / (lowercasedName(app) + "-cmd.json");
    }
};

namespace {

using State = PelmSuiteCommandBus::State;

// A missing file, unparsable JSON, a decoding error, an envelope addressed to another application
// or a stale timestamp each yield absent.
std::optional<PelmSuiteCommandEnvelope> acceptedEnvelope(const std::optional<std::string>& bytes,
                                                         PelmSuiteApp app, PelmSuiteDate now,
                                                         double maxAgeSeconds) {
    if (!bytes) {
        return std::nullopt;
    }
    const std::optional<PelmSuiteJSONObject> json = parseSuiteJSON(*bytes);
    if (!json) {
        return std::nullopt;
    }
    PelmSuiteCommandEnvelope envelope;
    try {
        envelope = PelmSuiteCommandEnvelope::fromJSON(*json);
    } catch (const PelmSuiteDecodingError&) {
        return std::nullopt;
    }
    if (envelope.targetApp != app) {
        return std::nullopt;
    }
    // The absolute value makes a timestamp ahead of `now` count as old too. With a maximum of 25,
    // commands stamped 30 seconds behind or ahead are both dropped. A command exactly 25 seconds
    // away passes, because the test is strictly greater.
    const double age = std::fabs(std::chrono::duration<double>(now - envelope.timestamp).count());
    if (age > maxAgeSeconds) {
        return std::nullopt;
    }
    return envelope;
}

std::optional<PelmSuiteCommandEnvelope> consume(const State& state, PelmSuiteApp app,
                                                PelmSuiteDate now, double maxAgeSeconds) {
    // The file is claimed before it is validated, so a rejected command is gone as well and is not
    // retried on the next notification.
    return acceptedEnvelope(PelmSuiteFiles::takeOwnFile(state.commandFile(app)), app, now,
                            maxAgeSeconds);
}

// Runs on the dispatcher's thread: takes the pending command, if the bus still exists.
void consumeAndHandle(const std::weak_ptr<const State>& weakState, PelmSuiteApp app,
                      const PelmSuiteCommandBus::EnvelopeHandler& handler) {
    // Locking fails once the bus is destroyed. While it succeeds, it keeps the state alive for the
    // rest of this call.
    const std::shared_ptr<const State> state = weakState.lock();
    if (!state) {
        return;
    }
    if (std::optional<PelmSuiteCommandEnvelope> envelope =
            consume(*state, app, std::chrono::system_clock::now(),
                    PelmSuiteCommandBus::pendingCommandMaxAgeSeconds)) {
        handler(*envelope);
    }
}

// Fills every result field in one place, so each outcome helper below differs only in its values.
PelmSuiteCommandResult makeResult(bool succeeded, std::int32_t exitCode, std::string stderrText,
                                  PelmSuiteCommandTransport transport, std::string summary) {
    PelmSuiteCommandResult result;
    result.succeeded = succeeded;
    result.exitCode = exitCode;
    result.stderrText = std::move(stderrText);
    result.transport = std::move(transport);
    result.summary = std::move(summary);
    return result;
}

// Within this file, exit code 2 marks a refused PID, 1 marks a queueing or availability failure,
// and 127 marks a missing tool.
PelmSuiteCommandResult invalidProcessResult() {
    return makeResult(false, 2, "Invalid target PID.", PelmSuiteCommandTransport::unavailable(),
                      pelmText("Invalid target process ID.", "Geçersiz hedef süreç kimliği."));
}

PelmSuiteCommandResult sentSilentlyResult(PelmSuiteCommandKind kind, const std::string& target) {
    return makeResult(
        true, 0, "", PelmSuiteCommandTransport::liveDaemonSilentIPC(),
        pelmText("Sent " + std::string(rawValue(kind)) + " silently to running " + target + ".",
                 target + " arka plan işlemine sessizce iletildi."));
}

PelmSuiteCommandResult queueingFailedResult(const std::string& target) {
    return makeResult(false, 1, "Failed to enqueue silent IPC command.",
                      PelmSuiteCommandTransport::liveDaemonSilentIPC(),
                      pelmText("Failed to send command to " + target + ".",
                               target + " uygulamasına komut gönderilemedi."));
}

// Uses 127, the same exit code runRawCLI gives when there is no tool.
PelmSuiteCommandResult noToolNotRunningResult(const std::string& target) {
    return makeResult(false, 127, target + " CLI is unavailable and " + target + " is not running.",
                      PelmSuiteCommandTransport::unavailable(),
                      pelmText(target + " CLI not found and app is not running in background.",
                               target + " CLI bulunamadı ve arka planda çalışmıyor."));
}

PelmSuiteCommandResult dispatchedResult(PelmSuiteCommandKind kind, const std::string& target,
                                        PelmSuiteCommandTransport transport) {
    return makeResult(true, 0, "", std::move(transport),
                      pelmText("Dispatched " + std::string(rawValue(kind)) + " to " + target + ".",
                               target + " uygulamasına iletildi."));
}

PelmSuiteCommandResult unavailableResult(const std::string& target) {
    return makeResult(false, 1, target + " is not installed or unavailable.",
                      PelmSuiteCommandTransport::unavailable(),
                      pelmText(target + " is not installed.", target + " kurulu değil."));
}

// An absent PID passes. A given PID passes only when it is above 1, so 1 → refused, 0 or -5 →
// refused, 2 → accepted.
bool isInvalidProcess(const std::optional<std::int32_t>& targetPID) {
    return targetPID && *targetPID <= 1;
}

// The fresh timestamp is what the receiver's age check measures against, so a command that waits
// too long before it is taken is dropped.
PelmSuiteCommandEnvelope makeEnvelope(PelmSuiteCommandKind kind, PelmSuiteApp source,
                                      PelmSuiteApp target, std::optional<std::int32_t> targetPID,
                                      std::optional<std::string> targetName,
                                      std::optional<std::string> payload) {
    PelmSuiteCommandEnvelope envelope;
    envelope.id = makeUUIDString();
    envelope.timestamp = std::chrono::system_clock::now();
    envelope.sourceApp = source;
    envelope.targetApp = target;
    envelope.kind = kind;
    envelope.targetPID = targetPID;
    envelope.targetName = std::move(targetName);
    envelope.payload = std::move(payload);
    return envelope;
}

// The road of overlay and open-UI commands: to the running target through a command file and
// its notification, or by launching the installed target, which then takes the file.
PelmSuiteCommandResult dispatchToApplication(const PelmSuiteCommandBus& bus,
                                             const PelmSuiteCommandEnvelope& envelope,
                                             bool launchIfNeeded, bool bringToFront) {
    const PelmSuiteApp target = envelope.targetApp;
    const std::string targetText(rawValue(target));
    // An overlay never takes the focus from the application the user is in.
    const bool activate =
        executionStyle(envelope.kind) == PelmSuiteCommandExecutionStyle::openUI && bringToFront;
    // The file is written before the notification is posted; otherwise the woken listener could
    // find nothing to take.
    if (isRunning(target)) {
        if (!bus.enqueue(envelope)) {
            return unavailableResult(targetText);
        }
        bus.notificationCenter().post(PelmSuiteCommandBus::notificationName(target));
        if (activate) {
            // launch is called on a running target only when activation is wanted; the command
            // itself still travels by the file.
            launch(target);
        }
        return dispatchedResult(envelope.kind, targetText,
                                PelmSuiteCommandTransport::liveDaemonSilentIPC());
    }
    if (!launchIfNeeded || !isInstalled(target)) {
        return unavailableResult(targetText);
    }
    // The file is queued before the launch so that it is waiting when the started application
    // begins listening. If that application first picks it up more than 25 seconds after the
    // envelope's timestamp, it is dropped as stale.
    if (!bus.enqueue(envelope)) {
        return unavailableResult(targetText);
    }
    const std::optional<fs::path> bundle = installedURL(target);
    if (!bundle) {
        return unavailableResult(targetText);
    }
    // The launched application takes the queued command when it starts listening; the launch
    // itself is not awaited.
    openApplicationBundle(*bundle, activate);
    return dispatchedResult(envelope.kind, targetText, PelmSuiteCommandTransport::guiLaunch());
}

}  // namespace

PelmSuiteCommandBus::PelmSuiteCommandBus(std::optional<fs::path> baseDirectory,
                                         PelmDistributedNotificationCenter* center) {
    auto state = std::make_shared<State>();
    // With no base given, the commands land in "<fennimorDirectory()>/SuiteTelemetry/Commands".
    const fs::path base = baseDirectory ? *baseDirectory : fennimorDirectory() / "SuiteTelemetry";
    state->commandsDirectory = base / "Commands";
    state->center =
        center != nullptr ? center : &PelmDistributedNotificationCenter::defaultCenter();
    state_ = std::move(state);
}

PelmSuiteCommandBus::~PelmSuiteCommandBus() = default;

// A function-local static: built with the default folder and center on first call, initialized
// once even under concurrent first calls, and kept until the program exits.
PelmSuiteCommandBus& PelmSuiteCommandBus::shared() {
    static PelmSuiteCommandBus bus;
    return bus;
}

const fs::path& PelmSuiteCommandBus::commandsDirectory() const {
    return state_->commandsDirectory;
}

PelmDistributedNotificationCenter& PelmSuiteCommandBus::notificationCenter() const {
    return *state_->center;
}

// Differs from the data-changed name only in its middle segment, so command and data-changed
// observers never receive each other's notifications.
std::string PelmSuiteCommandBus::notificationName(PelmSuiteApp app) {
    return "com.fennimor.suite.command." + lowercasedName(app);
}

// The directory is created only on the first write, which lets the constructor leave the disk
// untouched. A failure to create it returns false with nothing written.
bool PelmSuiteCommandBus::enqueue(const PelmSuiteCommandEnvelope& envelope) const {
    if (!PelmSuiteFiles::createPrivateDirectories(state_->commandsDirectory)) {
        return false;
    }
    return PelmSuiteFiles::writeFileAtomically(state_->commandFile(envelope.targetApp),
                                               dumpSuiteJSON(envelope.toJSON()));
}

std::optional<PelmSuiteCommandEnvelope> PelmSuiteCommandBus::peekPendingCommand(
    PelmSuiteApp app, PelmSuiteDate now, double maxAgeSeconds) const {
    const fs::path file = state_->commandFile(app);
    // The same ownership rule as consuming: a file of another user is not ours to act on.
    struct stat status {};
    // lstat rather than stat, so a symbolic link at the command path is refused instead of
    // followed.
    if (lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != geteuid()) {
        return std::nullopt;
    }
    // Reads without removing, so a later consume may see a different command if an enqueue came in
    // between.
    return acceptedEnvelope(PelmSuiteFiles::readWholeFile(file), app, now, maxAgeSeconds);
}

std::optional<PelmSuiteCommandEnvelope> PelmSuiteCommandBus::consumePendingCommand(
    PelmSuiteApp app, PelmSuiteDate now, double maxAgeSeconds) const {
    return consume(*state_, app, now, maxAgeSeconds);
}

std::optional<PelmSuiteCommandBus::ObserverToken> PelmSuiteCommandBus::startListening(
    PelmSuiteApp app, std::shared_ptr<PelmMainThreadDispatcher> dispatcher,
    EnvelopeHandler handler) const {
    // Without a dispatcher or handler, nothing is registered and no pick-up thread is started.
    if (!dispatcher || !handler) {
        return std::nullopt;
    }
    // Weak captures keep the observer and the pick-up thread from prolonging the state beyond the
    // bus.
    const std::weak_ptr<const State> weakState = state_;
    std::optional<ObserverToken> token =
        state_->center->addObserver(notificationName(app), dispatcher,
                                    [weakState, app, handler](const PelmDistributedNotification&) {
                                        consumeAndHandle(weakState, app, handler);
                                    },
                                    {.onlyFromSameUser = true});
    // A command queued before this application ran (the launch road) has no notification left
    // to wake us; it is taken once, shortly after listening starts.
    std::thread([weakState, app, handler, dispatcher] {
        std::this_thread::sleep_for(std::chrono::duration<double>(listeningPickUpDelaySeconds));
        dispatcher->dispatch(
            [weakState, app, handler] { consumeAndHandle(weakState, app, handler); });
    }).detach();
    return token;
}

std::optional<PelmSuiteCommandBus::ObserverToken> PelmSuiteCommandBus::observeDataChanged(
    PelmSuiteApp app, std::shared_ptr<PelmMainThreadDispatcher> dispatcher,
    std::function<void()> handler) const {
    if (!handler) {
        return std::nullopt;
    }
    return state_->center->addObserver(
        PelmSuiteCLIBridge::dataChangedNotificationName(app), std::move(dispatcher),
        [handler = std::move(handler)](const PelmDistributedNotification&) { handler(); });
}

PelmSuiteCommandResult PelmSuiteCommandBus::execute(
    PelmSuiteCommandKind kind, PelmSuiteApp source, PelmSuiteApp target,
    std::optional<std::int32_t> targetPID, std::optional<std::string> targetName,
    std::optional<std::string> payload, bool launchIfNeeded, bool bringToFront,
    const std::vector<std::string>& extraCLISearchDirectories, double timeoutSeconds) const {
    // Checked before an envelope is built, so a refused PID neither writes a file nor starts a
    // tool.
    if (isInvalidProcess(targetPID)) {
        return invalidProcessResult();
    }
    const PelmSuiteCommandEnvelope envelope =
        makeEnvelope(kind, source, target, targetPID, std::move(targetName), std::move(payload));
    const std::string targetText(rawValue(target));

    if (isHeadlessFeature(kind)) {
        if (std::optional<PelmSuiteCommandResult> ran =
                PelmSuiteCLIBridge::runCLI(envelope, extraCLISearchDirectories, timeoutSeconds)) {
            // Any result from a tool that ran is returned, even a failure; the fallback below
            // applies only when there is no invocation or no tool.
            return *ran;
        }
        // A headless command never launches its target.
        if (!isRunning(target)) {
            return noToolNotRunningResult(targetText);
        }
        if (!enqueue(envelope)) {
            return queueingFailedResult(targetText);
        }
        // Posted after the successful enqueue, for the same ordering reason as in
        // dispatchToApplication.
        state_->center->post(notificationName(target));
        return sentSilentlyResult(kind, targetText);
    }

    return dispatchToApplication(*this, envelope, launchIfNeeded, bringToFront);
}

bool PelmSuiteCommandBus::send(PelmSuiteCommandKind kind, PelmSuiteApp source, PelmSuiteApp target,
                               std::optional<std::int32_t> targetPID,
                               std::optional<std::string> targetName,
                               std::optional<std::string> payload, bool launchIfNeeded,
                               bool bringToFront) const {
    if (isInvalidProcess(targetPID)) {
        return false;
    }
    const PelmSuiteCommandEnvelope envelope =
        makeEnvelope(kind, source, target, targetPID, std::move(targetName), std::move(payload));

    // For these kinds, send reports only whether dispatchToApplication succeeded and discards its
    // details.
    if (!isHeadlessFeature(kind)) {
        return dispatchToApplication(*this, envelope, launchIfNeeded, bringToFront).succeeded;
    }
    // The tool is looked up here without extra search directories; runCLI then repeats the search
    // on its own thread.
    if (const std::optional<PelmSuiteCLIInvocation> planned =
            PelmSuiteCLIBridge::invocation(envelope);
        planned && cliExecutableURL(planned->targetApp, {})) {
        // The envelope is copied into the thread and the result is discarded, so true means only
        // that a tool was found, not that it succeeded.
        std::thread([envelope] { PelmSuiteCLIBridge::runCLI(envelope, {}, 45); }).detach();
        return true;
    }
    // As in execute, a headless command is queued only for a running target and never causes a
    // launch.
    if (isRunning(target) && enqueue(envelope)) {
        state_->center->post(notificationName(target));
        return true;
    }
    return false;
}

}  // namespace pelm
