#include "dovrel/core/perapp/SystemPerAppDefaultsExecutor.h"

#include "dovrel/core/engine/DefaultsCommandLine.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/DefaultsFailureText.h"
#include "dovrel/core/engine/DefaultsPrograms.h"
#include "dovrel/core/perapp/PerAppOverrideService.h"
#include "dovrel/core/perapp/PerAppPreferences.h"
#include "pelmkit/core/plist/PelmPlist.h"

#include <exception>
#include <string_view>
#include <utility>

namespace dovrel {

namespace {

constexpr std::string_view kNoDictionaryMessage =
    "The export printed no property list of the domain's values.";

std::string exportCommandText(const std::string& domain) {
    return DefaultsCommandLine::commandText("export", domain, "-", false);
}

// Why an export that threw read nothing: its time-out (on a protected container the missing
// permission, as for a change), or the child that could not be run.
DefaultsExecutorError exportRunFailure(const std::string& domain, const std::exception& error) {
    const auto* processError = dynamic_cast<const pelm::PelmProcessError*>(&error);
    if (processError != nullptr &&
        processError->errorCase() == pelm::PelmProcessError::Case::cancelled) {
        return DefaultsFailureText::timedOut(domain, {}, exportCommandText(domain));
    }
    return DefaultsFailureText::unrunnableCommand(exportCommandText(domain), error);
}

}  // namespace

PerAppOverrideState SystemPerAppDefaultsExecutor::readState(
    const std::string& bundleIdentifier) const {
    const std::string domain = PerAppOverrideService::validateBundleIdentifier(bundleIdentifier);
    pelm::PelmProcessResult result;
    try {
        result = DefaultsPrograms::runDefaults(DefaultsCommandLine::exportArguments(domain, false),
                                               timeouts_.read);
    } catch (const std::exception& error) {
        throw exportRunFailure(domain, error);
    }
    if (result.exitCode != 0) {
        std::string stderrText = result.stderrString();
        // A domain nobody wrote holds no override; that is an answer, not a failure.
        if (DefaultsFailureText::isKeyOrDomainMissing(stderrText)) {
            return PerAppOverrideState::empty(domain);
        }
        // A protected container refuses in whatever words: the missing permission, as for a
        // change, so the page can say that Full Disk Access would let it read.
        if (DefaultsFailureText::isContainerPermissionDenied(stderrText, domain) ||
            DefaultsFailureText::isProtectedContainerDomain(domain)) {
            throw DefaultsExecutorError::containerPermissionDenied(domain, {});
        }
        throw DefaultsExecutorError::commandFailed(exportCommandText(domain), result.exitCode,
                                                   std::move(stderrText));
    }
    // `defaults` exports an absent domain as an empty dictionary: output that is no dictionary
    // at all tells nothing about the overrides.
    const auto dictionary = pelm::PelmPlist::parseDictionary(result.stdoutBytes);
    if (!dictionary) {
        throw DefaultsExecutorError::commandFailed(exportCommandText(domain), result.exitCode,
                                                   std::string(kNoDictionaryMessage));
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
    const auto arguments =
        DefaultsCommandLine::writeArguments(domain, key, "-array", language, false);
    handleWriteResult(DefaultsPrograms::runDefaults(arguments, timeouts_.write), domain, key);
}

void SystemPerAppDefaultsExecutor::setBoolOverride(std::optional<bool> value, PerAppOverrideKey key,
                                                   const std::string& bundleIdentifier) const {
    const std::string domain = PerAppOverrideService::validateBundleIdentifier(bundleIdentifier);
    if (!value) {
        deleteKey(key, domain);
        return;
    }
    const std::string keyName(rawValue(key));
    const auto arguments = DefaultsCommandLine::writeArguments(domain, keyName, "-bool",
                                                               *value ? "TRUE" : "FALSE", false);
    handleWriteResult(DefaultsPrograms::runDefaults(arguments, timeouts_.write), domain, keyName);
}

void SystemPerAppDefaultsExecutor::resetAllOverrides(const std::string& bundleIdentifier) const {
    const std::string domain = PerAppOverrideService::validateBundleIdentifier(bundleIdentifier);
    for (const PerAppOverrideKey key : allPerAppOverrideKeys()) {
        deleteKey(key, domain);
    }
}

void SystemPerAppDefaultsExecutor::verifyAccess(const std::string& bundleIdentifier) const {
    const std::string domain = PerAppOverrideService::validateBundleIdentifier(bundleIdentifier);
    if (!DefaultsFailureText::isProtectedContainerDomain(domain)) {
        return;
    }
    pelm::PelmProcessResult result;
    try {
        result = DefaultsPrograms::runDefaults(DefaultsCommandLine::exportArguments(domain, false),
                                               timeouts_.read);
    } catch (const pelm::PelmProcessError& error) {
        if (error.errorCase() != pelm::PelmProcessError::Case::cancelled) {
            throw;
        }
        throw DefaultsExecutorError::containerPermissionDenied(domain, {});
    }
    // Every failure on a protected container is the refusal; the text names the domain only,
    // so the message is the one a refused change of any key gives.
    if (result.exitCode != 0) {
        throw DefaultsExecutorError::containerPermissionDenied(domain, {});
    }
}

void SystemPerAppDefaultsExecutor::deleteKey(PerAppOverrideKey key,
                                             const std::string& domain) const {
    const std::string keyName(rawValue(key));
    const auto result = DefaultsPrograms::runDefaults(
        DefaultsCommandLine::deleteArguments(domain, keyName, false), timeouts_.deleteKey);
    if (result.exitCode == 0) {
        return;
    }
    std::string stderrText = result.stderrString();
    // Removing an override that is not there is what the caller wanted.
    if (DefaultsFailureText::isKeyOrDomainMissing(stderrText)) {
        return;
    }
    throw DefaultsFailureText::failedChange(
        domain, keyName, DefaultsCommandLine::commandText("delete", domain, keyName, false),
        result.exitCode, std::move(stderrText));
}

void SystemPerAppDefaultsExecutor::handleWriteResult(const pelm::PelmProcessResult& result,
                                                     const std::string& domain,
                                                     const std::string& key) {
    if (result.exitCode == 0) {
        return;
    }
    // A refusal counts as a missing Full Disk Access as the system executor judges it: a
    // permission failure on an ordinary application's domain is an ordinary failure.
    throw DefaultsFailureText::failedChange(
        domain, key, DefaultsCommandLine::commandText("write", domain, key, false), result.exitCode,
        result.stderrString());
}

}  // namespace dovrel
