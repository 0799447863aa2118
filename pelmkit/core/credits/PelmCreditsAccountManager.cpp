#include "pelmkit/core/credits/PelmCreditsAccountManager.h"

#include "pelmkit/core/credits/PelmCreditsError.h"
#include "pelmkit/core/credits/PelmCreditsToken.h"
#include "pelmkit/core/feedback/PelmFeedbackService.h"
#include "pelmkit/core/files/PelmApplicationSupport.h"
#include "pelmkit/core/net/PelmCurlHTTPSession.h"
#include "pelmkit/core/net/PelmURLComponents.h"
#include "pelmkit/core/system/PelmConfiguredSetting.h"
#include "pelmkit/core/text/PelmUnicode.h"
#include "pelmkit/core/version/PelmAppVersion.h"
#include "pelmkit/core/version/PelmBundle.h"

#include <stdexcept>
#include <utility>

namespace pelm {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTokenKeyPrefix = "account-token ";
constexpr std::string_view kLegacyTarrowinFolderName = "com.tarrowin.tarrowin";

struct AccountFiles {
    fs::path primary;
    std::optional<fs::path> legacy;
};

AccountFiles chooseAccountFiles(const std::optional<fs::path>& accountDirectory,
                                const std::optional<fs::path>& legacyDirectory) {
    const fs::path fileName(PelmCreditsAccountManager::accountFileName);
    if (accountDirectory) {
        return {*accountDirectory / fileName,
                legacyDirectory ? std::optional(*legacyDirectory / fileName) : std::nullopt};
    }
    // Only when the suite's own variable is absent does the other product's count; a blank one
    // still hides it.
    std::optional<std::string> folder =
        environmentValue(PelmCreditsAccountManager::accountDirectoryEnvironmentVariable);
    if (!folder) {
        folder =
            environmentValue(PelmCreditsAccountManager::legacyAccountDirectoryEnvironmentVariable);
    }
    if (folder && !unicode::trimmed(*folder).empty()) {
        return {fs::path(*folder) / fileName, std::nullopt};
    }
    return {fennimorDirectory() / fileName,
            applicationSupportDirectory() / kLegacyTarrowinFolderName / fileName};
}

std::optional<std::string> portalPage(std::string address, std::string_view path) {
    address += path;
    if (!PelmURLComponents::parse(address)) {
        return std::nullopt;
    }
    return address;
}

}  // namespace

PelmCreditsAccountManager::PelmCreditsAccountManager(
    std::optional<std::filesystem::path> accountDirectory,
    std::optional<std::filesystem::path> legacyTarrowinDirectory,
    std::optional<std::string> gatewayURLOverride, std::shared_ptr<PelmHTTPSession> session,
    Options options)
    : primaryAccountFile_(fs::path()),
      gatewayURLOverride_(std::move(gatewayURLOverride)),
      session_(std::move(session)),
      options_(std::move(options)) {
    AccountFiles files = chooseAccountFiles(accountDirectory, legacyTarrowinDirectory);
    primaryAccountFile_ = PelmCreditsAccountFile(std::move(files.primary));
    if (files.legacy) {
        legacyTarrowinAccountFile_.emplace(std::move(*files.legacy));
    }
}

PelmCreditsAccountManager& PelmCreditsAccountManager::shared() {
    static PelmCreditsAccountManager manager(std::nullopt, std::nullopt, std::nullopt,
                                             std::make_shared<PelmCurlHTTPSession>());
    return manager;
}

std::string PelmCreditsAccountManager::resolvedGatewayURL(
    const std::optional<std::string>& override) {
    // Blank is judged before the slashes go, so a setting of slashes only still wins.
    const std::optional<std::string> configured =
        configuredSetting(override, gatewayURLEnvironmentVariable, gatewayURLDefaultsKey);
    return configured ? pelm::withoutSurroundingSlashes(*configured)
                      : std::string(defaultGatewayURL);
}

bool PelmCreditsAccountManager::isAcceptedGatewayURL(std::string_view baseURL) {
    return PelmFeedbackService::isAcceptedAddress(baseURL);
}

std::string PelmCreditsAccountManager::currentAppHeader() {
    const PelmBundle bundle = PelmBundle::main();
    return PelmFeedbackService::resolvedCurrentAppName(bundle, "Fennimor") + "/" +
           PelmAppVersion::current(bundle, "1.0.0", "100").shortVersion + " macOS";
}

std::string PelmCreditsAccountManager::portalHost() {
    return PelmURLComponents::parse(defaultPortalURL)->host();
}

std::optional<std::string> PelmCreditsAccountManager::topUpURL(std::string_view portalBase,
                                                               PelmLanguage language) {
    return portalPage(withoutSurroundingSlashes(portalBase),
                      language == PelmLanguage::tr ? "/kredi" : "/en/credits");
}

std::optional<std::string> PelmCreditsAccountManager::budgetsURL(std::string_view portalBase,
                                                                 PelmLanguage language) {
    return portalPage(withoutSurroundingSlashes(portalBase),
                      language == PelmLanguage::tr ? "/kullanim" : "/en/usage");
}

std::string PelmCreditsAccountManager::withoutSurroundingSlashes(std::string_view text) {
    return pelm::withoutSurroundingSlashes(text);
}

std::string PelmCreditsAccountManager::openableServerAddress(std::string_view address) {
    if (isAcceptedGatewayURL(address)) {
        return std::string(address);
    }
    return std::string(defaultPortalURL);
}

std::string PelmCreditsAccountManager::tokenKey(std::string_view gatewayURL) {
    std::string key(kTokenKeyPrefix);
    key += gatewayURL;
    return key;
}

std::optional<std::filesystem::path> PelmCreditsAccountManager::legacyTarrowinAccountFile() const {
    if (!legacyTarrowinAccountFile_) {
        return std::nullopt;
    }
    return legacyTarrowinAccountFile_->path();
}

std::string PelmCreditsAccountManager::gatewayURL() const {
    return resolvedGatewayURL(gatewayURLOverride_);
}

std::optional<std::string> PelmCreditsAccountManager::savedToken() const {
    const std::string key = tokenKey(gatewayURL());
    const std::lock_guard<std::mutex> guard(tokenFileLock_);
    for (const PelmCreditsAccountFile* file :
         {&primaryAccountFile_,
          legacyTarrowinAccountFile_ ? &*legacyTarrowinAccountFile_ : nullptr}) {
        if (file == nullptr) {
            continue;
        }
        if (const std::optional<std::string> value = file->string(key)) {
            if (std::optional<std::string> token = normalizedAccountToken(*value)) {
                return token;
            }
        }
    }
    return std::nullopt;
}

void PelmCreditsAccountManager::saveToken(std::string_view token) const {
    saveTokenUnlessStopped(std::string(token), {});
}

void PelmCreditsAccountManager::saveTokenUnlessStopped(const std::string& token,
                                                       std::stop_token stop) const {
    const std::optional<std::string> normalized = normalizedAccountToken(token);
    if (!normalized) {
        throw std::invalid_argument(
            "The account token is blank or holds characters that a token cannot have.");
    }
    const std::string key = tokenKey(gatewayURL());
    const std::lock_guard<std::mutex> guard(tokenFileLock_);
    // Checked under the lock that a sign-out's clearing takes too, after it asked the flow to
    // stop: a token that arrives late is either cleared by that sign-out or never saved.
    if (stop.stop_requested()) {
        throw PelmCreditsError::signInCancelled();
    }
    primaryAccountFile_.setString(key, *normalized, accountFileLockWait(stop));
    // The other product's file is kept in step for its sake, never created: a token copied into
    // a folder of a product the user never installed is one more place it can leak from.
    if (legacyTarrowinAccountFile_ && legacyTarrowinAccountFile_->exists()) {
        try {
            legacyTarrowinAccountFile_->setString(key, *normalized, accountFileLockWait(stop));
        } catch (const fs::filesystem_error&) {
            // The primary file, read first, holds the token; the legacy one stays as it was.
        }
    }
}

void PelmCreditsAccountManager::clearLocalToken(std::stop_token stop) const {
    const std::string key = tokenKey(gatewayURL());
    const std::lock_guard<std::mutex> guard(tokenFileLock_);
    primaryAccountFile_.remove(key, accountFileLockWait(stop));
    if (legacyTarrowinAccountFile_) {
        legacyTarrowinAccountFile_->remove(key, accountFileLockWait(stop));
    }
}

PelmCreditsAccountFile::LockWait PelmCreditsAccountManager::accountFileLockWait(
    std::stop_token stop) const {
    return {options_.deadlines.accountFileLock, std::move(stop)};
}

}  // namespace pelm
