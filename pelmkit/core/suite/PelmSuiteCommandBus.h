#pragma once

#include "pelmkit/core/system/PelmDistributedNotificationCenter.h"
#include "pelmkit/core/system/PelmMainThreadDispatcher.h"
#include "pelmkit/core/suite/PelmSuiteApp.h"
#include "pelmkit/core/suite/PelmSuiteCommandEnvelope.h"
#include "pelmkit/core/suite/PelmSuiteCommandKind.h"
#include "pelmkit/core/suite/PelmSuiteCommandResult.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// Commands between the suite's applications: through the target's command-line tool, through a
// command file in the suite folder and a notification to the running target, or by launching the
// target, which takes the waiting file when it starts listening. Also the receiving side and the
// observer of an application's data-changed signal. Never throws and never logs.
//
// A command file is taken only when it is a regular file of our own user, and it is claimed by a
// rename before it is read; a command notification is acted on only when its sender runs as our
// own user. Operations run on the caller's thread; handlers run through the given dispatcher.
class PelmSuiteCommandBus {
  public:
    using EnvelopeHandler = std::function<void(const PelmSuiteCommandEnvelope&)>;
    using ObserverToken = PelmDistributedNotificationCenter::ObserverToken;

    // The greatest age of a command that is still carried out, and the wait before a starting
    // listener takes a command that was queued before it ran.
    static constexpr double pendingCommandMaxAgeSeconds = 25;
    static constexpr double listeningPickUpDelaySeconds = 0.35;

    // `baseDirectory` is the suite folder ("Commands" is made inside it); none means
    // "<Application Support>/Fennimor/SuiteTelemetry". Creates nothing on disk. Notifications go
    // through `center`, the process's default center when none is given.
    explicit PelmSuiteCommandBus(std::optional<std::filesystem::path> baseDirectory = std::nullopt,
                                 PelmDistributedNotificationCenter* center = nullptr);
    ~PelmSuiteCommandBus();
    PelmSuiteCommandBus(const PelmSuiteCommandBus&) = delete;
    PelmSuiteCommandBus& operator=(const PelmSuiteCommandBus&) = delete;

    static PelmSuiteCommandBus& shared();

    const std::filesystem::path& commandsDirectory() const;
    PelmDistributedNotificationCenter& notificationCenter() const;

    // "com.fennimor.suite.command." followed by the lower-cased raw value.
    static std::string notificationName(PelmSuiteApp app);

    // Writes the envelope as its target's pending command, replacing an earlier one.
    bool enqueue(const PelmSuiteCommandEnvelope& envelope) const;
    // The pending command of `app` when it is well formed, addressed to `app` and at most
    // `maxAgeSeconds` away from `now` (either way); the file stays.
    std::optional<PelmSuiteCommandEnvelope> peekPendingCommand(PelmSuiteApp app, PelmSuiteDate now,
                                                               double maxAgeSeconds) const;
    // The same, and the file is taken away whether or not it is delivered.
    std::optional<PelmSuiteCommandEnvelope> consumePendingCommand(PelmSuiteApp app,
                                                                  PelmSuiteDate now,
                                                                  double maxAgeSeconds) const;

    // Hands `app`'s fresh pending commands to `handler` on each command notification, and once
    // shortly after listening starts. Absent when notifications cannot be observed (the start-up
    // pick-up still happens).
    std::optional<ObserverToken> startListening(
        PelmSuiteApp app, std::shared_ptr<PelmMainThreadDispatcher> dispatcher,
        EnvelopeHandler handler) const;
    // Calls `handler` on each data-changed signal of `app`. Absent without a session bus.
    std::optional<ObserverToken> observeDataChanged(
        PelmSuiteApp app, std::shared_ptr<PelmMainThreadDispatcher> dispatcher,
        std::function<void()> handler) const;

    // Carries a command out by the fixed rule and reports how; blocks while a tool runs.
    PelmSuiteCommandResult execute(PelmSuiteCommandKind kind, PelmSuiteApp source,
                                   PelmSuiteApp target, std::optional<std::int32_t> targetPID,
                                   std::optional<std::string> targetName,
                                   std::optional<std::string> payload, bool launchIfNeeded,
                                   bool bringToFront,
                                   const std::vector<std::string>& extraCLISearchDirectories,
                                   double timeoutSeconds) const;
    // Hands a command on without waiting for a tool (which then runs on a thread of its own with a
    // 45-second time-out); true when it was handed on.
    bool send(PelmSuiteCommandKind kind, PelmSuiteApp source, PelmSuiteApp target,
              std::optional<std::int32_t> targetPID, std::optional<std::string> targetName,
              std::optional<std::string> payload, bool launchIfNeeded, bool bringToFront) const;

    struct State;

  private:
    std::shared_ptr<const State> state_;
};

}  // namespace pelm
