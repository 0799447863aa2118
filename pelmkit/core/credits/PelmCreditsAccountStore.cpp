/*
 * Keeps the credits account state that views observe and drives the account manager's gateway
 * calls from it. Each public operation starts on the main thread, sets a progress flag, and hands
 * the blocking call to a jthread from startWorker. The worker posts its result back through
 * onMainThread, where assign changes a field and announce tells every observer. The shared alive_
 * flag lets posted work be dropped once the store is gone, and the destructor stops and joins all
 * workers. A process-wide store is built lazily over the shared manager and the dispatcher given
 * to setSharedMainThread.
 */
#include "pelmkit/core/credits/PelmCreditsAccountStore.h"

#include "pelmkit/core/credits/PelmCreditsError.h"
#include "pelmkit/core/credits/PelmCreditsToken.h"
#include "pelmkit/core/feedback/PelmFeedbackService.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/net/PelmCurlHTTPSession.h"
#include "pelmkit/core/net/PelmHTTPSession.h"
#include "pelmkit/core/net/PelmURLComponents.h"
#include "pelmkit/core/process/PelmURLOpener.h"
#include "pelmkit/core/text/PelmUnicode.h"
#include "pelmkit/core/version/PelmBundle.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace pelm {
namespace {

// Converts credits to micros only for the placeholder profile made when no profile exists. For
// example, 3000 credits give 3,000,000 micros.
constexpr double kPlaceholderMicrosPerCredit = 1000;
// Placeholder profiles below this many micros are marked low. On the USD path, 1.5 gives 1,500,000
// micros, which is low, while 2 gives exactly 2,000,000, which is not.
constexpr std::int64_t kPlaceholderLowBalanceMicros = 2'000'000;

// The predicate always returns false, so wait_for returns only after the full duration or when
// `stop` is requested. The result is true only for an undisturbed full wait.
bool sleepUnlessStopped(std::chrono::seconds duration, std::stop_token stop) {
    std::mutex lock;
    std::condition_variable_any wake;
    std::unique_lock<std::mutex> guard(lock);
    return !wake.wait_for(guard, stop, duration, [] { return false; }) && !stop.stop_requested();
}

// Validates the environment and fills each absent hook with its real default. The clock, sleep,
// opener and app name may be replaced, but the dispatcher is required.
PelmCreditsAccountStore::Environment completed(PelmCreditsAccountStore::Environment environment) {
    // Running results on the worker that produced them would let two workers change the state
    // (and the list of workers) at once.
    if (!environment.mainThread) {
        throw std::invalid_argument("PelmCreditsAccountStore needs a main-thread dispatcher.");
    }
    if (!environment.now) {
        environment.now = [] { return PelmCreditsAccountStore::Clock::now(); };
    }
    if (!environment.sleep) {
        environment.sleep = sleepUnlessStopped;
    }
    if (!environment.openBrowser) {
        environment.openBrowser = [](const std::string& address) { PelmURLOpener::open(address); };
    }
    if (!environment.currentAppName) {
        environment.currentAppName = [] {
            return PelmFeedbackService::resolvedCurrentAppName(PelmBundle::main(), "Fennimor");
        };
    }
    return environment;
}

// A ratio of 0.8 or more counts as a warning; 0.79 does not, and an absent ratio never does.
bool atLeastWarning(std::optional<double> ratio) {
    return ratio && *ratio >= 0.8;
}

// Turns infinity and NaN into nullopt, so later arithmetic sees only finite figures.
std::optional<double> finiteOrAbsent(std::optional<double> value) {
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// Guards the dispatcher that setSharedMainThread stores and shared() reads, since either may be
// called from any thread.
std::mutex sharedLock;
std::shared_ptr<PelmMainThreadDispatcher> sharedMainThread;

std::shared_ptr<PelmMainThreadDispatcher> sharedStoreMainThread() {
    const std::lock_guard<std::mutex> guard(sharedLock);
    return sharedMainThread;
}

}  // namespace

// completed() runs in the initializer list, so an environment without a dispatcher throws before
// the store exists.
PelmCreditsAccountStore::PelmCreditsAccountStore(
    std::shared_ptr<const PelmCreditsAccountManager> manager, Environment environment)
    : manager_(std::move(manager)), environment_(completed(std::move(environment))) {}

// alive_ is cleared first, so any work a worker posts from now on is dropped by onMainThread
// instead of touching a destroyed store. Clearing the list then destroys each jthread, which
// requests a stop and joins its thread.
PelmCreditsAccountStore::~PelmCreditsAccountStore() {
    *alive_ = false;
    if (activeSignInTask_) {
        activeSignInTask_->stop.request_stop();
    }
    for (Worker& worker : workers_) {
        worker.thread.request_stop();
    }
    workers_.clear();
}

PelmCreditsAccountStore& PelmCreditsAccountStore::shared() {
    // The manager pointer gets a no-op deleter because the store does not own the shared manager.
    // If the initializer throws, the static counts as uninitialised, so a later call after
    // setSharedMainThread still builds the store. Once built, later changes to the shared
    // dispatcher do not reach it.
    static PelmCreditsAccountStore store(
        std::shared_ptr<const PelmCreditsAccountManager>(&PelmCreditsAccountManager::shared(),
                                                         [](const PelmCreditsAccountManager*) {}),
        [] {
            Environment environment;
            environment.mainThread = sharedStoreMainThread();
            if (!environment.mainThread) {
                throw std::logic_error(
                    "PelmCreditsAccountStore::shared() needs setSharedMainThread() first.");
            }
            return environment;
        }());
    return store;
}

void PelmCreditsAccountStore::setSharedMainThread(
    std::shared_ptr<PelmMainThreadDispatcher> mainThread) {
    const std::lock_guard<std::mutex> guard(sharedLock);
    sharedMainThread = std::move(mainThread);
}

void PelmCreditsAccountStore::refreshSharedStoreAndWait() {
    // Without a main thread no shared store can exist, so there is nothing to bring up to date;
    // one made later starts from the token file anyway.
    if (!sharedStoreMainThread()) {
        return;
    }
    // The refresh is posted to the main thread, and refresh's completion fulfils the promise; that
    // completion also fires at once when a refresh is already running. The local promise outlives
    // the posted work because this thread blocks on it.
    PelmCreditsAccountStore& store = shared();
    std::promise<void> refreshed;
    store.onMainThread(
        [&store, &refreshed] { store.refresh([&refreshed] { refreshed.set_value(); }); });
    refreshed.get_future().wait();
}

std::uint64_t PelmCreditsAccountStore::addObserver(Observer observer) {
    // Tokens start at 1 and only grow, so a removed token is never handed out again.
    const std::uint64_t token = nextObserverToken_++;
    observers_.emplace(token, std::move(observer));
    return token;
}

void PelmCreditsAccountStore::removeObserver(std::uint64_t token) {
    observers_.erase(token);
}

void PelmCreditsAccountStore::announce(Property property) {
    // Iterates a copy, so an observer may add or remove observers, itself included, during the
    // call. Such a change takes effect from the next announcement.
    const std::map<std::uint64_t, Observer> observers = observers_;
    for (const auto& [token, observer] : observers) {
        observer(property);
    }
}

void PelmCreditsAccountStore::onMainThread(std::function<void()> work) {
    // The alive flag is captured by shared pointer rather than through this, so the check stays
    // valid after the store is destroyed.
    environment_.mainThread->dispatch([alive = alive_, work = std::move(work)] {
        if (*alive) {
            work();
        }
    });
}

void PelmCreditsAccountStore::startWorker(std::function<void(std::stop_token)> work) {
    // Finished workers are pruned on each start. Their jthreads have already returned from work,
    // so destroying them joins at once.
    workers_.remove_if([](const Worker& worker) { return worker.finished->load(); });
    auto finished = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back(
        {finished, std::jthread([work = std::move(work), finished](std::stop_token stop) {
             work(stop);
             *finished = true;
         })});
}

// Maps an exception to the text lastError shows: a credits error's own description, or a transfer
// failure wrapped in a localised sentence. Any other std::exception gives its what(), and anything
// else a fixed fallback.
std::string PelmCreditsAccountStore::errorText(const std::exception_ptr& error) const {
    try {
        std::rethrow_exception(error);
    } catch (const PelmCreditsError& credits) {
        return credits.errorDescription();
    } catch (const PelmHTTPTransferError& transfer) {
        // The transport describes itself in English only; the sentence around its words is in
        // the interface language like every other text the views show.
        return pelmText("Could not reach the Fennimor gateway (" + std::string(transfer.what()) +
                            "). Check your connection and try again.",
                        "Fennimor ağ geçidine ulaşılamadı (" + std::string(transfer.what()) +
                            "). Bağlantınızı kontrol edip yeniden deneyin.");
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
        return "Unknown error";
    }
}

void PelmCreditsAccountStore::settleSignedOut() {
    assign(isSignedIn_, false, Property::isSignedIn);
    assign(profile_, std::optional<PelmCreditAccountProfile>(), Property::profile);
    assign(activeAIProviders_, std::vector<PelmGatewayAIProvider>(), Property::activeAIProviders);
    // Stamping the sync time means refreshIfStale treats a signed-out result as fresh.
    assign(lastSyncedAt_, std::optional(environment_.now()), Property::lastSyncedAt);
    assign(lastError_, std::optional<std::string>(), Property::lastError);
}

void PelmCreditsAccountStore::fail(const std::exception_ptr& error) {
    assign(lastError_, std::optional(errorText(error)), Property::lastError);
}

// --- Derived values ---

std::string PelmCreditsAccountStore::currentAppName() const {
    // The budget name reported by the gateway wins over the local application name when it is not
    // empty.
    if (profile_ && profile_->currentAppBudget && !profile_->currentAppBudget->app.empty()) {
        return profile_->currentAppBudget->app;
    }
    return environment_.currentAppName();
}

std::optional<PelmAppBudgetStatus> PelmCreditsAccountStore::currentAppBudget() const {
    if (!profile_) {
        return std::nullopt;
    }
    if (profile_->currentAppBudget) {
        return profile_->currentAppBudget;
    }
    if (!profile_->appBudgets) {
        return std::nullopt;
    }
    // Used when the gateway sent no current budget: returns the first entry whose name matches the
    // local app name case-insensitively.
    const std::string name = unicode::lowercased(environment_.currentAppName());
    for (const PelmAppBudgetStatus& budget : *profile_->appBudgets) {
        if (unicode::lowercased(budget.app) == name) {
            return budget;
        }
    }
    return std::nullopt;
}

std::vector<PelmBudgetWarning> PelmCreditsAccountStore::budgetWarnings() const {
    return profile_ && profile_->budgetWarnings ? *profile_->budgetWarnings
                                                : std::vector<PelmBudgetWarning>{};
}

// Checks run from worst to best. Signed out or no profile is disconnected. No available balance,
// an exceeded budget or a critical warning is critical. A low balance, a budget near its limit or
// at 80% of a daily or monthly cap, or any warning at all is warning; for example, a daily ratio
// of 0.85 with a positive balance gives warning.
PelmCreditsHealthStatus PelmCreditsAccountStore::healthStatus() const {
    if (!isSignedIn_ || !profile_) {
        return PelmCreditsHealthStatus::disconnected;
    }
    const std::optional<PelmAppBudgetStatus> budget = currentAppBudget();
    const std::vector<PelmBudgetWarning> warnings = budgetWarnings();
    if (profile_->availableMicros <= 0 || (budget && budget->exceeded) ||
        std::any_of(warnings.begin(), warnings.end(),
                    [](const PelmBudgetWarning& warning) { return warning.isCritical(); })) {
        return PelmCreditsHealthStatus::critical;
    }
    if (profile_->lowBalance ||
        (budget && (budget->nearLimit || atLeastWarning(budget->effectiveDailyRatio()) ||
                    atLeastWarning(budget->effectiveMonthlyRatio()))) ||
        !warnings.empty()) {
        return PelmCreditsHealthStatus::warning;
    }
    return PelmCreditsHealthStatus::healthy;
}

bool PelmCreditsAccountStore::hasWarningOrAlert() const {
    const PelmCreditsHealthStatus status = healthStatus();
    return status == PelmCreditsHealthStatus::warning ||
           status == PelmCreditsHealthStatus::critical;
}

// --- Refresh ---

void PelmCreditsAccountStore::refresh(std::function<void()> done) {
    // A second refresh is not queued: its completion runs immediately, before the running refresh
    // has finished.
    if (isRefreshing_) {
        if (done) {
            done();
        }
        return;
    }
    assign(isRefreshing_, true, Property::isRefreshing);
    auto finish = [this, done = std::move(done)] {
        assign(isRefreshing_, false, Property::isRefreshing);
        if (done) {
            done();
        }
    };
    // Each step posts its outcome separately. finish runs only in the last posted work of each
    // path, so isRefreshing stays true until the provider list has been handled.
    startWorker([this, finish](std::stop_token stop) {
        // No saved token means signed out, without any gateway call.
        if (!manager_->savedToken()) {
            onMainThread([this, finish] {
                settleSignedOut();
                finish();
            });
            return;
        }
        try {
            PelmCreditAccountProfile profile = manager_->fetchProfile(std::nullopt, stop);
            onMainThread([this, profile = std::move(profile)] {
                assign(profile_, std::optional(profile), Property::profile);
                assign(isSignedIn_, true, Property::isSignedIn);
                assign(lastSyncedAt_, std::optional(environment_.now()), Property::lastSyncedAt);
                assign(lastError_, std::optional<std::string>(), Property::lastError);
            });
        } catch (...) {
            onMainThread([this, finish, error = std::current_exception()] {
                try {
                    std::rethrow_exception(error);
                } catch (const PelmCreditsError& credits) {
                    // Only an unauthorized reply signs the store out; other failures keep the
                    // previous profile and just set lastError.
                    if (credits.errorCase() == PelmCreditsError::Case::unauthorized) {
                        assign(isSignedIn_, false, Property::isSignedIn);
                        assign(profile_, std::optional<PelmCreditAccountProfile>(),
                               Property::profile);
                    }
                } catch (...) {
                }
                fail(error);
                finish();
            });
            return;
        }
        // Reached only after the profile was fetched; a failure here leaves the previous provider
        // list in place.
        std::optional<std::vector<PelmGatewayAIProvider>> providers;
        try {
            providers = manager_->fetchAvailableAIProviders(std::nullopt, stop).providers;
        } catch (...) {
            // The provider list is a nicety; the account itself has been settled.
        }
        onMainThread([this, finish, providers = std::move(providers)] {
            if (providers) {
                assign(activeAIProviders_, *providers, Property::activeAIProviders);
            }
            finish();
        });
    });
}

void PelmCreditsAccountStore::refreshIfStale(double maxAgeSeconds, std::function<void()> done) {
    if (isRefreshing_) {
        if (done) {
            done();
        }
        return;
    }
    if (!lastSyncedAt_) {
        refresh(std::move(done));
        return;
    }
    // Age in seconds since the last sync. For example, with maxAgeSeconds at 60, a sync 90 s ago
    // refreshes and one 30 s ago does not.
    const double age = std::chrono::duration<double>(environment_.now() - *lastSyncedAt_).count();
    // Written as a negation so that a NaN age or limit also refreshes.
    if (!(age < maxAgeSeconds)) {
        refresh(std::move(done));
        return;
    }
    // A fresh sync still checks, on a worker, whether the token file was created or removed
    // outside the store. A mismatch with isSignedIn forces a refresh.
    startWorker([this, done = std::move(done)](std::stop_token) mutable {
        const bool hasToken = manager_->savedToken().has_value();
        onMainThread([this, hasToken, done = std::move(done)] {
            if (hasToken != isSignedIn_) {
                refresh(done);
            } else if (done) {
                done();
            }
        });
    });
}

// --- Budgets ---

void PelmCreditsAccountStore::startBudgetOperation(BudgetCall call,
                                                   const std::optional<std::string>& app,
                                                   std::function<void(bool)> done) {
    // isSavingBudget serialises budget operations: a second one is refused with false instead of
    // waiting.
    if (isSavingBudget_) {
        if (done) {
            done(false);
        }
        return;
    }
    assign(isSavingBudget_, true, Property::isSavingBudget);
    // The target is resolved here on the main thread because currentAppName reads profile_. A
    // blank or whitespace-only app falls back to it.
    std::string target = app ? unicode::trimmed(*app) : std::string();
    if (target.empty()) {
        target = currentAppName();
    }
    startWorker(
        [this, call = std::move(call), target, done = std::move(done)](std::stop_token stop) {
            std::exception_ptr error;
            try {
                call(target, stop);
            } catch (...) {
                error = std::current_exception();
            }
            // The exception is carried back to the main thread so the store's state changes only
            // there.
            onMainThread([this, error, done] { finishBudgetOperation(error, done); });
        });
}

void PelmCreditsAccountStore::finishBudgetOperation(std::exception_ptr error,
                                                    std::function<void(bool)> done) {
    // On failure the flag is cleared at once and no refresh runs.
    if (error) {
        fail(error);
        assign(isSavingBudget_, false, Property::isSavingBudget);
        if (done) {
            done(false);
        }
        return;
    }
    assign(lastError_, std::optional<std::string>(), Property::lastError);
    // On success isSavingBudget stays set through the follow-up refresh, so views see the new caps
    // before done(true) runs.
    refresh([this, done] {
        assign(isSavingBudget_, false, Property::isSavingBudget);
        if (done) {
            done(true);
        }
    });
}

void PelmCreditsAccountStore::saveAppBudget(const std::optional<std::string>& app,
                                            std::optional<double> dailyLimitCredits,
                                            std::optional<double> monthlyLimitCredits,
                                            std::optional<double> lowBalanceThresholdCredits,
                                            std::function<void(bool)> done) {
    startBudgetOperation(
        [this, dailyLimitCredits, monthlyLimitCredits, lowBalanceThresholdCredits](
            const std::string& target, std::stop_token stop) {
            manager_->saveAppBudget(target, dailyLimitCredits, monthlyLimitCredits,
                                    lowBalanceThresholdCredits, std::nullopt, std::move(stop));
        },
        app, std::move(done));
}

void PelmCreditsAccountStore::deleteAppBudget(const std::optional<std::string>& app,
                                              std::function<void(bool)> done) {
    startBudgetOperation(
        [this](const std::string& target, std::stop_token stop) {
            manager_->deleteAppBudget(target, std::nullopt, std::move(stop));
        },
        app, std::move(done));
}

// --- Live balance and portal pages ---

void PelmCreditsAccountStore::applyLiveBillingBalance(std::optional<double> availableUSD,
                                                      std::optional<double> creditsAvailable) {
    availableUSD = finiteOrAbsent(availableUSD);
    creditsAvailable = finiteOrAbsent(creditsAvailable);
    // Nothing changes when neither figure is usable.
    if (!availableUSD && !creditsAvailable) {
        return;
    }
    PelmCreditAccountProfile updated;
    if (profile_) {
        updated = profile_->updatingBalance(availableUSD, creditsAvailable);
    } else {
        // USD is used when present, otherwise credits at the placeholder rate. For example, 1.5
        // USD gives 1,500,000 micros.
        const std::optional<std::int64_t> micros = PelmCreditAccountProfile::wholeMicros(
            availableUSD ? *availableUSD * 1'000'000
                         : *creditsAvailable * kPlaceholderMicrosPerCredit);
        // A balance beyond whole micros is no balance to show.
        if (!micros) {
            return;
        }
        updated.balanceMicros = *micros;
        updated.availableMicros = *micros;
        updated.lowBalance = *micros < kPlaceholderLowBalanceMicros;
        updated.portalUrl = std::string(PelmCreditsAccountManager::defaultPortalURL);
    }
    assign(profile_, std::optional(std::move(updated)), Property::profile);
    // A live balance marks the store as signed in and freshly synced, whether it updated an
    // existing profile or created a placeholder.
    assign(isSignedIn_, true, Property::isSignedIn);
    assign(lastSyncedAt_, std::optional(environment_.now()), Property::lastSyncedAt);
}

// Without a profile the default portal is used. Otherwise the profile's portal, with surrounding
// slashes removed, goes through openableServerAddress.
std::string PelmCreditsAccountStore::portalBase() const {
    if (!profile_) {
        return std::string(PelmCreditsAccountManager::defaultPortalURL);
    }
    return PelmCreditsAccountManager::openableServerAddress(
        PelmCreditsAccountManager::withoutSurroundingSlashes(profile_->portalUrl));
}

void PelmCreditsAccountStore::openPortalPage(const std::optional<std::string>& address) {
    // An absent address opens nothing.
    if (address) {
        environment_.openBrowser(*address);
    }
}

void PelmCreditsAccountStore::openTopUpPage(PelmLanguage language) {
    openPortalPage(PelmCreditsAccountManager::topUpURL(portalBase(), language));
}

void PelmCreditsAccountStore::openBudgetsPage(PelmLanguage language) {
    openPortalPage(PelmCreditsAccountManager::budgetsURL(portalBase(), language));
}

}  // namespace pelm
