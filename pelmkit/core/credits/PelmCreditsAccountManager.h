#pragma once

#include "pelmkit/core/credits/PelmAppBudgetStatus.h"
#include "pelmkit/core/credits/PelmCreditAccountProfile.h"
#include "pelmkit/core/credits/PelmCreditsAccountFile.h"
#include "pelmkit/core/credits/PelmDevicePollResult.h"
#include "pelmkit/core/credits/PelmDeviceSignInStart.h"
#include "pelmkit/core/credits/PelmGatewayAIModelsResponse.h"
#include "pelmkit/core/credits/PelmLoopbackHTTP.h"
#include "pelmkit/core/credits/PelmPKCECrypto.h"
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/net/PelmHTTPSession.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// How long each call of the account manager to the gateway may take in all, from connecting to
// the reply's last byte, however steadily the gateway keeps sending; the defaults are the real
// ones, tests shorten them.
struct PelmCreditsAccountDeadlines {
    // Device code, device poll and code redeem.
    std::chrono::milliseconds signIn{std::chrono::seconds(15)};
    // The profile and the provider list.
    std::chrono::milliseconds account{std::chrono::seconds(12)};
    // Saving and removing an application's caps.
    std::chrono::milliseconds budgets{std::chrono::seconds(15)};
    std::chrono::milliseconds signOut{std::chrono::seconds(8)};
    // Not a gateway call: how long saving or clearing the token waits for another program's
    // lock on the account file.
    std::chrono::milliseconds accountFileLock{PelmCreditsAccountFile::defaultLockWait};
};

// The user's account at the maker's credit-billed AI gateway: the bearer token, kept in the
// account file that every application of the suite shares, and every request to the gateway.
// Safe to use from any thread; token operations run one at a time within the process, and each
// change of the account file holds the file's lock, so two processes change it one after the other.
//
// A token is bound to one gateway: it is stored under tokenKey(gateway base address), so after
// the address changes the old entry stays in the file and is no longer found.
class PelmCreditsAccountManager {
  public:
    using Deadlines = PelmCreditsAccountDeadlines;

    // What the sign-in flows reach outside the process with; the defaults are the real ones.
    struct Options {
        // Shows an address in the user's browser (xdg-open, the address as its only argument).
        std::function<void(const std::string&)> openBrowser;
        PelmPKCECrypto::RandomSource randomBytes;
        PelmLoopbackWaitOptions loopback;
        // Brings the shared account store up to date; called by a browser sign-in that is
        // asked to (PelmCreditsAccountStore::refreshSharedStoreAndWait unless replaced).
        std::function<void()> refreshSharedStore;
        Deadlines deadlines;
    };

    static constexpr std::string_view defaultGatewayURL = "https://api.fennimor.com";
    static constexpr std::string_view defaultPortalURL = "https://hesap.fennimor.com";
    static constexpr std::string_view gatewayURLDefaultsKey = "com.fennimor.creditsGatewayURL";
    static constexpr std::string_view gatewayURLEnvironmentVariable = "FENNIMOR_API_URL";
    static constexpr std::string_view accountDirectoryEnvironmentVariable = "FENNIMOR_ACCOUNT_DIR";
    static constexpr std::string_view legacyAccountDirectoryEnvironmentVariable =
        "TARROWIN_ACCOUNT_DIR";
    static constexpr std::string_view accountFileName = "account.json";
    static constexpr std::string_view appHeaderName = "X-Quastle-App";

    // `accountDirectory` given: its account.json, and the legacy folder's when that is given too.
    // Otherwise FENNIMOR_ACCOUNT_DIR when set (and only when it is unset, TARROWIN_ACCOUNT_DIR),
    // used untrimmed when not blank, without a legacy file; else Application Support/Fennimor
    // with Application Support/com.tarrowin.tarrowin as the legacy file.
    PelmCreditsAccountManager(std::optional<std::filesystem::path> accountDirectory,
                              std::optional<std::filesystem::path> legacyTarrowinDirectory,
                              std::optional<std::string> gatewayURLOverride,
                              std::shared_ptr<PelmHTTPSession> session, Options options = {});

    // The process-wide account: default folders, no override, the libcurl session.
    static PelmCreditsAccountManager& shared();

    // The first of `override`, FENNIMOR_API_URL and the user default that is not blank, trimmed
    // and without "/" at either end; else defaultGatewayURL. Read afresh on every call.
    static std::string resolvedGatewayURL(const std::optional<std::string>& override);
    // Whether a bearer token may be sent to `baseURL`: https with a host, or http to this
    // machine's loopback interface (test and local gateways).
    static bool isAcceptedGatewayURL(std::string_view baseURL);
    // The value of the X-Quastle-App header: "<application name>/<short version> macOS".
    static std::string currentAppHeader();
    // The account portal's host name, as the user-facing texts name it.
    static std::string portalHost();
    // The portal's top-up and usage pages for `portalBase` ("/" trimmed at both ends); absent
    // when the result is not an address.
    static std::optional<std::string> topUpURL(std::string_view portalBase, PelmLanguage language);
    static std::optional<std::string> budgetsURL(std::string_view portalBase,
                                                 PelmLanguage language);
    // A portal or verification address that a server gave: itself when it is https (or http to
    // this machine's loopback interface), else the built-in portal. Only such addresses are
    // handed to the browser opener, which would open file: or any registered scheme as well.
    static std::string openableServerAddress(std::string_view address);
    // `text` without "/" at either end: the kit's withoutSurroundingSlashes (PelmURLComponents.h).
    static std::string withoutSurroundingSlashes(std::string_view text);
    // The account file's member name for the token of the gateway at `gatewayURL`.
    static std::string tokenKey(std::string_view gatewayURL);

    const std::filesystem::path& primaryAccountFile() const { return primaryAccountFile_.path(); }
    std::optional<std::filesystem::path> legacyTarrowinAccountFile() const;
    // resolvedGatewayURL of this account's override.
    std::string gatewayURL() const;

    // The token of the current gateway: the first usable one of the primary and the legacy file.
    // Never throws.
    std::optional<std::string> savedToken() const;
    // Stores the token for the current gateway in the primary file, and in the legacy file when
    // that already exists. Throws std::invalid_argument for a blank or malformed token (the text
    // never quotes it) and std::filesystem::filesystem_error when the primary file cannot be
    // written; a legacy file that cannot be written is left as it was.
    void saveToken(std::string_view token) const;
    // Removes the current gateway's token from both files; files without it are not rewritten.
    // Throws std::filesystem::filesystem_error when a file holding it cannot be rewritten, also
    // when another program keeps its lock past Deadlines::accountFileLock or a stop request on
    // `stop` ends the wait for it.
    void clearLocalToken(std::stop_token stop = {}) const;

    // Every gateway call below ends when its deadline (Options::deadlines) passes, with the
    // transport's PelmHTTPTransferTimedOut, and within about a second of a stop request on
    // `stop`: a sign-in call with signInCancelled, the others with PelmHTTPTransferStopped.

    // The browser sign-in with a proof key: opens the portal's connect page, waits for the
    // redirect on a one-shot loopback listener, redeems the code and saves the token. Blocks the
    // calling thread; a stop request on `stop` ends the wait with signInCancelled, and a token
    // that arrives after it is not saved. Throws PelmCreditsError, the transport's
    // PelmHTTPTransferError, or what saveToken throws.
    std::string startOneClickSignIn(
        const std::string& portalBase, double timeoutSeconds, bool openBrowser,
        bool syncSharedStore,
        const std::function<void(const std::string&)>& onConnectURLReady = nullptr,
        std::stop_token stop = {}) const;
    // Asks the gateway for a user code and verification addresses.
    PelmDeviceSignInStart startDeviceSignIn(const std::string& clientName,
                                            std::stop_token stop = {}) const;
    // One poll of the device-token endpoint; an approval saves the token first (not after a stop
    // request on `stop`).
    PelmDevicePollResult pollDeviceSignIn(const std::string& deviceCode,
                                          std::stop_token stop = {}) const;
    // Exchanges an authorization code and its verifier for a token and saves it (not after a
    // stop request on `stop`).
    std::string redeemConnectCode(const std::string& code, const std::string& codeVerifier,
                                  std::stop_token stop = {}) const;

    // The authenticated calls; each uses `tokenOverride` when given (unchanged, even empty),
    // else the saved token, else throws notSignedIn before sending anything.
    PelmCreditAccountProfile fetchProfile(
        const std::optional<std::string>& tokenOverride = std::nullopt,
        std::stop_token stop = {}) const;
    // Caps of 0 or below are sent as null; the threshold is left out when not given. Absent
    // when the gateway accepted the caps but its reply held no readable budget.
    std::optional<PelmAppBudgetStatus> saveAppBudget(
        const std::string& app, std::optional<double> dailyLimitCredits,
        std::optional<double> monthlyLimitCredits, std::optional<double> lowBalanceThresholdCredits,
        const std::optional<std::string>& tokenOverride = std::nullopt,
        std::stop_token stop = {}) const;
    void deleteAppBudget(const std::string& app,
                         const std::optional<std::string>& tokenOverride = std::nullopt,
                         std::stop_token stop = {}) const;
    PelmGatewayAIModelsResponse fetchAvailableAIProviders(
        const std::optional<std::string>& tokenOverride = std::nullopt,
        std::stop_token stop = {}) const;
    // Removes the local token first, so that a gateway that is slow or unreachable cannot keep it
    // on disk, then tells the gateway when it can (its answer and any failure are ignored). Only a
    // token file that cannot be rewritten is reported (it throws as clearLocalToken does), after
    // the gateway was told all the same.
    void signOut(std::stop_token stop = {}) const;

  private:
    struct GatewayCall {
        std::string method;
        std::string path;
        std::chrono::milliseconds deadline;
        std::optional<std::string> jsonBody;
        // Sent with the bearer token and the application header.
        std::optional<std::string> bearerToken;
        // Texts that no error may quote: tokens, codes, verifiers.
        std::vector<std::string> secrets;
        std::stop_token stop;
    };
    PelmHTTPResponse sendToGateway(const GatewayCall& call) const;
    PelmHTTPResponse sendSignInRequest(const GatewayCall& call) const;
    PelmHTTPResponse sendAuthenticated(GatewayCall call,
                                       const std::optional<std::string>& tokenOverride) const;
    std::string tokenForCall(const std::optional<std::string>& tokenOverride) const;
    void saveTokenUnlessStopped(const std::string& token, std::stop_token stop) const;
    PelmCreditsAccountFile::LockWait accountFileLockWait(std::stop_token stop) const;
    void openInBrowser(const std::string& address) const;

    PelmCreditsAccountFile primaryAccountFile_;
    std::optional<PelmCreditsAccountFile> legacyTarrowinAccountFile_;
    std::optional<std::string> gatewayURLOverride_;
    std::shared_ptr<PelmHTTPSession> session_;
    Options options_;
    mutable std::mutex tokenFileLock_;
};

}  // namespace pelm
