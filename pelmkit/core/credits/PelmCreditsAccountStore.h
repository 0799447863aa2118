#pragma once

#include "pelmkit/core/credits/PelmCreditAccountProfile.h"
#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "pelmkit/core/credits/PelmCreditsHealthStatus.h"
#include "pelmkit/core/credits/PelmDeviceSignInStart.h"
#include "pelmkit/core/credits/PelmGatewayAIProvider.h"
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/system/PelmMainThreadDispatcher.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pelm {

// The credits account as views see it: whether an account is connected, its profile, the
// gateway's providers, progress flags, the last settled synchronisation and the last error text.
//
// A main-thread object: its operations are called on the main thread and every change of its
// state happens there and is announced to the observers. Gateway and file work runs on worker
// threads of its own, whose results come back through the main-thread dispatcher; operations
// that the views wait for take a completion, also called on the main thread. The flags
// isRefreshing and isSavingBudget are the only guards: a call that finds its flag set returns
// at once.
class PelmCreditsAccountStore {
  public:
    enum class Property {
        isSignedIn,
        profile,
        activeAIProviders,
        isRefreshing,
        isSigningIn,
        isSavingBudget,
        pendingConnectURL,
        pendingDeviceSignIn,
        lastSyncedAt,
        lastError,
    };
    using Observer = std::function<void(Property)>;
    using Clock = std::chrono::system_clock;

    // What the store reaches outside the process with; the defaults are the real ones.
    struct Environment {
        // Where results of the worker threads are applied: the one thread on which the store's
        // state changes. Required; the store throws std::invalid_argument without it.
        std::shared_ptr<PelmMainThreadDispatcher> mainThread;
        std::function<Clock::time_point()> now;
        // Waits between device polls; false when `stop` was requested first.
        std::function<bool(std::chrono::seconds, std::stop_token stop)> sleep;
        // Shows an address in the user's browser.
        std::function<void(const std::string&)> openBrowser;
        // The running application's name ("Fennimor" when it has none).
        std::function<std::string()> currentAppName;
        // How long a browser sign-in waits for the redirect.
        double browserSignInTimeoutSeconds = 180;
    };

    PelmCreditsAccountStore(std::shared_ptr<const PelmCreditsAccountManager> manager,
                            Environment environment);
    // Asks every running operation to stop and waits for its thread; a gateway call in flight
    // ends within about a second of that.
    ~PelmCreditsAccountStore();
    PelmCreditsAccountStore(const PelmCreditsAccountStore&) = delete;
    PelmCreditsAccountStore& operator=(const PelmCreditsAccountStore&) = delete;

    // The process-wide store over the shared account manager. Throws std::logic_error until
    // setSharedMainThread() has been called.
    static PelmCreditsAccountStore& shared();
    // The dispatcher of the shared store, to be set before its first use.
    static void setSharedMainThread(std::shared_ptr<PelmMainThreadDispatcher> mainThread);
    // Refreshes the shared store on its main thread and waits for the refresh to finish; for
    // worker threads only (called on the main thread of a main loop, it would wait forever).
    // Returns at once when no main thread was set: there is no shared store then.
    static void refreshSharedStoreAndWait();

    // Called after every assignment to a published property, also of an equal value.
    std::uint64_t addObserver(Observer observer);
    void removeObserver(std::uint64_t token);

    bool isSignedIn() const { return isSignedIn_; }
    const std::optional<PelmCreditAccountProfile>& profile() const { return profile_; }
    const std::vector<PelmGatewayAIProvider>& activeAIProviders() const {
        return activeAIProviders_;
    }
    bool isRefreshing() const { return isRefreshing_; }
    bool isSigningIn() const { return isSigningIn_; }
    bool isSavingBudget() const { return isSavingBudget_; }
    const std::optional<std::string>& pendingConnectURL() const { return pendingConnectURL_; }
    const std::optional<PelmDeviceSignInStart>& pendingDeviceSignIn() const {
        return pendingDeviceSignIn_;
    }
    const std::optional<Clock::time_point>& lastSyncedAt() const { return lastSyncedAt_; }
    const std::optional<std::string>& lastError() const { return lastError_; }

    std::string currentAppName() const;
    std::optional<PelmAppBudgetStatus> currentAppBudget() const;
    std::vector<PelmBudgetWarning> budgetWarnings() const;
    PelmCreditsHealthStatus healthStatus() const;
    bool hasWarningOrAlert() const;

    // Settles the state from the token file and the gateway; never fails (failures become
    // lastError). `done` runs once the refresh has finished, or at once when one was running.
    void refresh(std::function<void()> done = nullptr);
    // Refreshes when the last synchronisation is `maxAgeSeconds` old or older (or never was, or
    // the age cannot be compared), or when whether a token is saved no longer matches isSignedIn.
    void refreshIfStale(double maxAgeSeconds, std::function<void()> done = nullptr);
    // `done` gets true when the gateway accepted (removed) the caps; false at once while another
    // budget operation runs. A blank `app` means currentAppName().
    void saveAppBudget(const std::optional<std::string>& app,
                       std::optional<double> dailyLimitCredits,
                       std::optional<double> monthlyLimitCredits,
                       std::optional<double> lowBalanceThresholdCredits,
                       std::function<void(bool)> done = nullptr);
    void deleteAppBudget(const std::optional<std::string>& app,
                         std::function<void(bool)> done = nullptr);
    // Takes over a balance that an AI reply carried; infinite or not-a-number figures count as
    // absent. Without a profile a placeholder is made.
    void applyLiveBillingBalance(std::optional<double> availableUSD,
                                 std::optional<double> creditsAvailable);
    void openTopUpPage(PelmLanguage language);
    void openBudgetsPage(PelmLanguage language);

    // The sign-in flows; each cancels a running one first and returns at once.
    void startOneClickSignIn();
    void startDeviceSignIn();
    void cancelPendingSignIn();
    // `done` gets false for a blank or malformed token (lastError says so), else isSignedIn
    // after the refresh that follows the save.
    void saveManualToken(const std::string& token, std::function<void(bool)> done = nullptr);
    // Stops a running sign-in, tells the gateway and removes the local token; the account is
    // signed out whatever the gateway answered.
    void signOut(std::function<void()> done = nullptr);

  private:
    struct SignInFlow {
        std::uint64_t generation = 0;
        std::stop_source stop;
    };

    void onMainThread(std::function<void()> work);
    void startWorker(std::function<void(std::stop_token)> work);
    template <class Value>
    void assign(Value& field, Value value, Property property) {
        field = std::move(value);
        announce(property);
    }
    void announce(Property property);
    std::string errorText(const std::exception_ptr& error) const;
    void fail(const std::exception_ptr& error);
    // Signed out, nothing loaded, settled now, no error.
    void settleSignedOut();
    void finishBudgetOperation(std::exception_ptr error, std::function<void(bool)> done);
    using BudgetCall = std::function<void(const std::string& app, std::stop_token stop)>;
    void startBudgetOperation(BudgetCall call, const std::optional<std::string>& app,
                              std::function<void(bool)> done);
    std::string portalBase() const;
    void openPortalPage(const std::optional<std::string>& address);
    std::uint64_t beginSignInFlow();
    bool isCurrentFlow(std::uint64_t generation) const;
    // Runs `work` on the main thread only while the flow is still the current one, so that a
    // replaced flow never touches the state of the flow that replaced it.
    void onMainThreadForFlow(std::uint64_t generation, std::function<void()> work);
    void endSignInFlow(std::uint64_t generation);
    void runDeviceSignIn(std::uint64_t generation, std::stop_token stop);
    void pollDeviceSignIn(std::uint64_t generation, const PelmDeviceSignInStart& start,
                          std::stop_token stop);

    std::shared_ptr<const PelmCreditsAccountManager> manager_;
    Environment environment_;
    // Cleared by the destructor: work that a worker posts afterwards is dropped.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);

    bool isSignedIn_ = false;
    std::optional<PelmCreditAccountProfile> profile_;
    std::vector<PelmGatewayAIProvider> activeAIProviders_;
    bool isRefreshing_ = false;
    bool isSigningIn_ = false;
    bool isSavingBudget_ = false;
    std::optional<std::string> pendingConnectURL_;
    std::optional<PelmDeviceSignInStart> pendingDeviceSignIn_;
    std::optional<Clock::time_point> lastSyncedAt_;
    std::optional<std::string> lastError_;

    std::optional<SignInFlow> activeSignInTask_;
    std::uint64_t lastSignInGeneration_ = 0;
    std::map<std::uint64_t, Observer> observers_;
    std::uint64_t nextObserverToken_ = 1;
    struct Worker {
        std::shared_ptr<std::atomic<bool>> finished;
        std::jthread thread;
    };
    std::list<Worker> workers_;
};

}  // namespace pelm
