#pragma once

#include "pelmkit/core/credits/PelmCreditsAccountFile.h"
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/net/PelmHTTPSession.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace pelm {

// The user's account at the maker's credit-billed AI gateway: the bearer token, kept in the
// account file that every application of the suite shares, and every request to the gateway.
// Safe to use from any thread; token operations run one at a time within the process. There is
// no lock between processes: the last replacement of the file wins.
//
// A token is bound to one gateway: it is stored under tokenKey(gateway base address), so after
// the address changes the old entry stays in the file and is no longer found.
class PelmCreditsAccountManager {
  public:
    static constexpr std::string_view defaultGatewayURL = "https://api.fennimor.com";
    static constexpr std::string_view defaultPortalURL = "https://account.fennimor.com";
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
                              std::shared_ptr<PelmHTTPSession> session);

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
    // Throws std::filesystem::filesystem_error when a file holding it cannot be rewritten.
    void clearLocalToken() const;

  private:
    PelmCreditsAccountFile primaryAccountFile_;
    std::optional<PelmCreditsAccountFile> legacyTarrowinAccountFile_;
    std::optional<std::string> gatewayURLOverride_;
    std::shared_ptr<PelmHTTPSession> session_;
    mutable std::mutex tokenFileLock_;
};

}  // namespace pelm
