#include "dovrel/core/perapp/SystemPerAppDefaultsExecutor.h"

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "dovrel/core/perapp/PerAppOverrideService.h"
#include "dovrel/core/perapp/PerAppPreferences.h"

#include <exception>

namespace dovrel {

namespace {

bool isProtected(const std::string& bundleIdentifier) {
    return SystemDefaultsExecutor::isProtectedContainerDomain(bundleIdentifier);
}

// A refusal that Full Disk Access would lift, judged as the system executor judges it: a
// permission failure on an ordinary application's domain is an ordinary failure.
bool isContainerDenial(const pelm::PelmProcessResult& result, const std::string& domain) {
    return isProtected(domain) ||
           SystemDefaultsExecutor::isContainerPermissionDenied(result.stderrString(), domain);
}

}  // namespace

pelm::PelmProcessResult SystemPerAppDefaultsExecutor::runDefaults(
    const std::vector<std::string>& arguments, std::chrono::milliseconds timeout) {
    return SystemDefaultsExecutor::runStaticProcess(
        SystemDefaultsExecutor::defaultsExecutablePath(), arguments, timeout);
}

PerAppOverrideState SystemPerAppDefaultsExecutor::readState(
    const std::string& bundleIdentifier) const {
    std::string domain;
    try {
        domain = PerAppOverrideService::validateBundleIdentifier(bundleIdentifier);
    } catch (const DefaultsExecutorError&) {
        return PerAppOverrideState::empty(bundleIdentifier);
    }
    // Reading a protected container would only be refused (and may ask the user for access).
    if (isProtected(domain)) {
        return PerAppOverrideState::empty(domain);
    }
    pelm::PelmProcessResult result;
    try {
        result = runDefaults({"export", domain, "-"}, timeouts_.read);
    } catch (const std::exception&) {
        return PerAppOverrideState::empty(domain);
    }
    if (result.exitCode != 0 || result.stdoutBytes.empty()) {
        return PerAppOverrideState::empty(domain);
    }
    const auto dictionary = per_app_preferences::parseDictionary(result.stdoutBytes);
    if (!dictionary) {
        return PerAppOverrideState::empty(domain);
    }
    return per_app_preferences::overrideState(domain, dictionary.get());
}

void SystemPerAppDefaultsExecutor::setLanguage(const std::optional<std::string>& code,
                                               const std::string& bundleIdentifier) const {
    const std::string domain = PerAppOverrideService::validateBundleIdentifier(bundleIdentifier);
    if (!code) {
        deleteKey(PerAppOverrideKey::appleLanguages, domain);
        return;
    }
    const std::string language = PerAppOverrideService::validateLanguageCode(*code);
    const std::string key(rawValue(PerAppOverrideKey::appleLanguages));
    handleWriteResult(runDefaults({"write", domain, key, "-array", language}, timeouts_.write),
                      domain, key);
}

void SystemPerAppDefaultsExecutor::setBoolOverride(std::optional<bool> value, PerAppOverrideKey key,
                                                   const std::string& bundleIdentifier) const {
    const std::string domain = PerAppOverrideService::validateBundleIdentifier(bundleIdentifier);
    if (!value) {
        deleteKey(key, domain);
        return;
    }
    const std::string keyName(rawValue(key));
    handleWriteResult(runDefaults({"write", domain, keyName, "-bool", *value ? "TRUE" : "FALSE"},
                                  timeouts_.write),
                      domain, keyName);
}

void SystemPerAppDefaultsExecutor::resetAllOverrides(const std::string& bundleIdentifier) const {
    const std::string domain = PerAppOverrideService::validateBundleIdentifier(bundleIdentifier);
    for (const PerAppOverrideKey key : allPerAppOverrideKeys()) {
        deleteKey(key, domain);
    }
}

void SystemPerAppDefaultsExecutor::deleteKey(PerAppOverrideKey key,
                                             const std::string& domain) const {
    const std::string keyName(rawValue(key));
    const auto result = runDefaults({"delete", domain, keyName}, timeouts_.deleteKey);
    if (result.exitCode == 0) {
        return;
    }
    const std::string stderrText = result.stderrString();
    // Removing an override that is not there is what the caller wanted.
    if (SystemDefaultsExecutor::isKeyOrDomainMissing(stderrText)) {
        return;
    }
    if (isContainerDenial(result, domain)) {
        throw DefaultsExecutorError::containerPermissionDenied(domain, keyName);
    }
    throw DefaultsExecutorError::commandFailed("defaults delete " + domain + " " + keyName,
                                               result.exitCode, stderrText);
}

void SystemPerAppDefaultsExecutor::handleWriteResult(const pelm::PelmProcessResult& result,
                                                     const std::string& domain,
                                                     const std::string& key) {
    if (result.exitCode == 0) {
        return;
    }
    if (isContainerDenial(result, domain)) {
        throw DefaultsExecutorError::containerPermissionDenied(domain, key);
    }
    throw DefaultsExecutorError::commandFailed("defaults write " + domain + " " + key,
                                               result.exitCode, result.stderrString());
}

}  // namespace dovrel
