// The account store's sign-in and sign-out flows.
#include "pelmkit/core/credits/PelmCreditsAccountStore.h"

#include "pelmkit/core/credits/PelmCreditsError.h"
#include "pelmkit/core/credits/PelmCreditsToken.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/net/PelmURLComponents.h"

#include <algorithm>
#include <utility>

namespace pelm {
namespace {

using std::chrono::seconds;

// Server-given times are bounded so that adding them to a clock cannot overflow.
constexpr seconds kLongestServerDuration{24 * 60 * 60};
// Floor for the server's expires_in: 10 becomes 60 seconds, 200000 becomes 86400.
constexpr seconds kShortestDeviceLifetime{60};
// Floor for the poll interval: an interval of 0 becomes 3 seconds.
constexpr seconds kShortestPollInterval{3};
// RFC 8628, section 3.5: each slow_down adds five seconds to the interval; it never shortens it.
constexpr seconds kSlowDownStep{5};

// A negative or oversized server value is clamped into [shortest, one day]; for example, -5 with a
// 3-second floor gives 3.
seconds boundedSeconds(std::int64_t value, seconds shortest) {
    return std::clamp(seconds(value), shortest, kLongestServerDuration);
}

// These are plain functions so pollDeviceSignIn can pass them to failWith as pointers; the text is
// built inside the main-thread work, when that work runs.
std::string expiredText() {
    return pelmText("Device approval code expired.", "Onay kodunun süresi doldu.");
}

std::string deniedText() {
    return pelmText("Device connection was denied.", "Cihaz bağlantısı reddedildi.");
}

std::string emptyTokenText() {
    return pelmText("Please paste a valid Fennimor token.",
                    "Lütfen geçerli bir Fennimor jetonu yapıştırın.");
}

// The verification page the gateway named, when it is an address at all: the complete one
// first.
std::optional<std::string> verificationAddress(const PelmDeviceSignInStart& start) {
    // An empty or unparsable address is skipped; when both fail, runDeviceSignIn opens no browser.
    for (const std::string* address : {&start.verificationURIComplete, &start.verificationURI}) {
        if (!address->empty() && PelmURLComponents::parse(*address)) {
            return *address;
        }
    }
    return std::nullopt;
}

}  // namespace

// Stops any running flow and drops it, so its queued main-thread work no longer matches, then
// publishes the signing-in state with no error.
std::uint64_t PelmCreditsAccountStore::beginSignInFlow() {
    cancelPendingSignIn();
    assign(isSigningIn_, true, Property::isSigningIn);
    assign(lastError_, std::optional<std::string>(), Property::lastError);
    // Each call takes a number one above the last, so work left over from flow 1 fails
    // isCurrentFlow once flow 2 is active.
    activeSignInTask_ = SignInFlow{++lastSignInGeneration_, std::stop_source()};
    return activeSignInTask_->generation;
}

// False for every generation once endSignInFlow or cancelPendingSignIn has reset the active flow.
bool PelmCreditsAccountStore::isCurrentFlow(std::uint64_t generation) const {
    return activeSignInTask_ && activeSignInTask_->generation == generation;
}

void PelmCreditsAccountStore::onMainThreadForFlow(std::uint64_t generation,
                                                  std::function<void()> work) {
    // The generation is checked when the work runs on the main thread, not when it is queued, so
    // work from a flow replaced in the meantime is dropped.
    onMainThread([this, generation, work = std::move(work)] {
        if (isCurrentFlow(generation)) {
            work();
        }
    });
}

void PelmCreditsAccountStore::endSignInFlow(std::uint64_t generation) {
    // Guarded by generation, so a stale flow ending late cannot clear a newer flow's state; it
    // only queues work, so workers may call it.
    onMainThreadForFlow(generation, [this] {
        assign(isSigningIn_, false, Property::isSigningIn);
        assign(pendingConnectURL_, std::optional<std::string>(), Property::pendingConnectURL);
        assign(pendingDeviceSignIn_, std::optional<PelmDeviceSignInStart>(),
               Property::pendingDeviceSignIn);
        activeSignInTask_.reset();
    });
}

void PelmCreditsAccountStore::startOneClickSignIn() {
    const std::uint64_t generation = beginSignInFlow();
    const std::string portal = portalBase();
    // The worker ignores its own stop token and waits on the flow's, which is the one
    // cancelPendingSignIn stops.
    const std::stop_token stop = activeSignInTask_->stop.get_token();
    startWorker([this, generation, portal, stop](std::stop_token) {
        try {
            manager_->startOneClickSignIn(
                portal, environment_.browserSignInTimeoutSeconds, true, false,
                [this, generation](const std::string& address) {
                    // Publishes the connect address for the interface while the manager waits for
                    // the browser.
                    onMainThreadForFlow(generation, [this, address] {
                        assign(pendingConnectURL_, std::optional(address),
                               Property::pendingConnectURL);
                    });
                },
                stop);
            onMainThreadForFlow(generation, [this, generation] {
                // The flow ends only after refresh completes, so isSigningIn_ stays true
                // throughout.
                refresh([this, generation] { endSignInFlow(generation); });
            });
            return;
        } catch (const PelmCreditsError& error) {
            // A signInCancelled error ends the flow without an error; any other PelmCreditsError
            // is reported through fail.
            if (error.errorCase() != PelmCreditsError::Case::signInCancelled) {
                onMainThreadForFlow(generation,
                                    [this, error] { fail(std::make_exception_ptr(error)); });
            }
        } catch (...) {
            // Other exceptions are reported only if no stop was requested.
            if (!stop.stop_requested()) {
                onMainThreadForFlow(generation,
                                    [this, error = std::current_exception()] { fail(error); });
            }
        }
        // Reached only after a caught exception; success returned above.
        endSignInFlow(generation);
    });
}

void PelmCreditsAccountStore::startDeviceSignIn() {
    const std::uint64_t generation = beginSignInFlow();
    const std::stop_token stop = activeSignInTask_->stop.get_token();
    startWorker([this, generation, stop](std::stop_token) { runDeviceSignIn(generation, stop); });
}

void PelmCreditsAccountStore::runDeviceSignIn(std::uint64_t generation, std::stop_token stop) {
    try {
        const PelmDeviceSignInStart start =
            manager_->startDeviceSignIn(environment_.currentAppName(), stop);
        // Publishes the start, including the user code, for the interface to show.
        onMainThreadForFlow(generation, [this, start] {
            assign(pendingDeviceSignIn_, std::optional(start), Property::pendingDeviceSignIn);
        });
        if (const std::optional<std::string> address = verificationAddress(start)) {
            environment_.openBrowser(PelmCreditsAccountManager::openableServerAddress(*address));
        }
        // pollDeviceSignIn ends the flow on each of its own exits, so the return skips the
        // endSignInFlow below.
        pollDeviceSignIn(generation, start, stop);
        return;
    } catch (...) {
        // A stop request ends the flow silently, whichever error it surfaced as.
        if (!stop.stop_requested()) {
            onMainThreadForFlow(generation,
                                [this, error = std::current_exception()] { fail(error); });
        }
    }
    endSignInFlow(generation);
}

void PelmCreditsAccountStore::pollDeviceSignIn(std::uint64_t generation,
                                               const PelmDeviceSignInStart& start,
                                               std::stop_token stop) {
    // For example, expiresIn 600 gives now plus 600 seconds; 30 is raised to 60.
    const Clock::time_point deadline =
        environment_.now() + boundedSeconds(start.expiresIn, kShortestDeviceLifetime);
    seconds interval = boundedSeconds(start.interval, kShortestPollInterval);
    // Sets lastError_ directly with a fixed text rather than through fail, then ends the flow.
    const auto failWith = [this, generation](std::string (*text)()) {
        onMainThreadForFlow(generation, [this, text] {
            assign(lastError_, std::optional(text()), Property::lastError);
        });
        endSignInFlow(generation);
    };
    // The deadline is looked at before each pass only: a poll that began in time counts.
    while (environment_.now() < deadline) {
        // Stop is checked before and after the sleep; a sleep returning false also ends the flow
        // without an error.
        if (stop.stop_requested() || !environment_.sleep(interval, stop) || stop.stop_requested()) {
            endSignInFlow(generation);
            return;
        }
        // A throw here leaves the loop; runDeviceSignIn's handler reports it unless stopped, then
        // ends the flow.
        const PelmDevicePollResult result = manager_->pollDeviceSignIn(start.deviceCode, stop);
        switch (result.kind) {
            case PelmDevicePollResult::Kind::pending:
                break;
            case PelmDevicePollResult::Kind::slowDown:
                // For example, 3 seconds becomes 8, then 13, and never exceeds one day.
                interval = std::min(interval + kSlowDownStep, kLongestServerDuration);
                break;
            case PelmDevicePollResult::Kind::denied:
                failWith(deniedText);
                return;
            case PelmDevicePollResult::Kind::expired:
                failWith(expiredText);
                return;
            case PelmDevicePollResult::Kind::approved:
                // Clears the pending start, then ends the flow once refresh completes.
                onMainThreadForFlow(generation, [this, generation] {
                    assign(pendingDeviceSignIn_, std::optional<PelmDeviceSignInStart>(),
                           Property::pendingDeviceSignIn);
                    refresh([this, generation] { endSignInFlow(generation); });
                });
                return;
        }
    }
    // The deadline passed with no final answer, so this counts as expired.
    failWith(expiredText);
}

// Stops the flow's work, drops the active flow so its queued main-thread work fails isCurrentFlow,
// and clears the published state at once rather than through a queued end.
void PelmCreditsAccountStore::cancelPendingSignIn() {
    if (activeSignInTask_) {
        activeSignInTask_->stop.request_stop();
    }
    activeSignInTask_.reset();
    assign(isSigningIn_, false, Property::isSigningIn);
    assign(pendingConnectURL_, std::optional<std::string>(), Property::pendingConnectURL);
    assign(pendingDeviceSignIn_, std::optional<PelmDeviceSignInStart>(),
           Property::pendingDeviceSignIn);
}

void PelmCreditsAccountStore::saveManualToken(const std::string& token,
                                              std::function<void(bool)> done) {
    const std::optional<std::string> normalized = normalizedAccountToken(token);
    // A refused token reports the error and calls done(false) at once, with no worker started and
    // no running flow cancelled.
    if (!normalized) {
        assign(lastError_, std::optional(emptyTokenText()), Property::lastError);
        if (done) {
            done(false);
        }
        return;
    }
    // Only a valid token cancels a running sign-in flow.
    cancelPendingSignIn();
    startWorker([this, token = *normalized, done = std::move(done)](std::stop_token) {
        try {
            manager_->saveToken(token);
        } catch (...) {
            onMainThread([this, error = std::current_exception(), done] {
                fail(error);
                if (done) {
                    done(false);
                }
            });
            return;
        }
        // done receives isSignedIn_ as refresh left it, not merely whether the save succeeded.
        onMainThread([this, done] {
            refresh([this, done] {
                if (done) {
                    done(isSignedIn_);
                }
            });
        });
    });
}

void PelmCreditsAccountStore::signOut(std::function<void()> done) {
    // The running flow is asked to stop before the token goes, so that it cannot save one after.
    cancelPendingSignIn();
    // This worker uses its own stop token, since it belongs to no sign-in flow.
    startWorker([this, done = std::move(done)](std::stop_token stop) {
        std::exception_ptr error;
        try {
            manager_->signOut(stop);
        } catch (...) {
            error = std::current_exception();
        }
        onMainThread([this, error, done] {
            // Runs whether or not signOut threw; the error follows, and done is called in every
            // case.
            settleSignedOut();
            // A token file that could not be rewritten still holds the token: say so.
            if (error) {
                fail(error);
            }
            if (done) {
                done();
            }
        });
    });
}

}  // namespace pelm
