#include "dovrel/core/engine/SystemDefaultsExecutor.h"

#include "dovrel/core/engine/DefaultsCommandLine.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/DefaultsFailureText.h"
#include "dovrel/core/engine/DefaultsOutputParsing.h"
#include "dovrel/core/engine/DefaultsPrograms.h"
#include "dovrel/core/engine/ScreenshotLocation.h"
#include "pelmkit/core/process/PelmProcessRunner.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <exception>
#include <string_view>
#include <utility>

namespace dovrel {

namespace {

using pelm::PelmProcessError;
using pelm::PelmProcessResult;

constexpr const char* loginWindowDomain = "/Library/Preferences/com.apple.loginwindow";
constexpr const char* loginWindowTextKey = "LoginwindowText";
constexpr std::string_view unknownKindMessage =
    "The export did not tell which kind of value is stored.";

bool isCancellation(const PelmProcessError& error) {
    return error.errorCase() == PelmProcessError::Case::cancelled;
}

std::string exportCommandText(const std::string& domain, bool useCurrentHost) {
    return DefaultsCommandLine::commandText("export", domain, "-", useCurrentHost);
}

template <typename ResultOfKey>
DefaultsDomainValues everyKey(const std::vector<DefaultsKeyRequest>& keys,
                              const ResultOfKey& resultOfKey) {
    DefaultsDomainValues results;
    for (const auto& request : keys) {
        results.insert_or_assign(request.key, resultOfKey(request.key));
    }
    return results;
}

DefaultsReadResult refused(const std::string& domain, const std::string& key) {
    return DefaultsReadResult::notRead(
        DefaultsExecutorError::containerPermissionDenied(domain, key));
}

// One run of a change (write or delete); a run stopped by its time-out becomes the change's
// time-out error, any other failure to run travels on.
PelmProcessResult runChange(const std::vector<std::string>& arguments,
                            std::chrono::milliseconds timeout, const std::string& domain,
                            const std::string& key, const std::string& command) {
    try {
        return DefaultsPrograms::runDefaults(arguments, timeout);
    } catch (const PelmProcessError& error) {
        if (isCancellation(error)) {
            throw DefaultsFailureText::timedOut(domain, key, command);
        }
        throw;
    }
}

// Why a run that threw read nothing: its time-out, or the child that could not be run.
DefaultsExecutorError runFailure(const std::exception& error, const std::string& domain,
                                 const std::string& key, std::string command) {
    const auto* processError = dynamic_cast<const PelmProcessError*>(&error);
    if (processError != nullptr && isCancellation(*processError)) {
        return DefaultsFailureText::timedOut(domain, key, std::move(command));
    }
    return DefaultsFailureText::unrunnableCommand(std::move(command), error);
}

}  // namespace

// -------------------------------------------------------------------------------------------------
// Reads

DefaultsReadResult SystemDefaultsExecutor::performRead(const std::string& domain,
                                                       const std::string& key,
                                                       const TweakValueType& expectedType,
                                                       bool useCurrentHost) const {
    const std::string validDomain = DefaultsCommandLine::validateIdentifier(domain);
    const std::string validKey = DefaultsCommandLine::validateIdentifier(key);
    std::string command =
        DefaultsCommandLine::commandText("read", validDomain, validKey, useCurrentHost);
    PelmProcessResult result;
    try {
        result = DefaultsPrograms::runDefaults(
            DefaultsCommandLine::readArguments(validDomain, validKey, useCurrentHost),
            timeouts_.read);
    } catch (const PelmProcessError& error) {
        if (isCancellation(error)) {
            return DefaultsReadResult::notRead(
                DefaultsFailureText::timedOut(validDomain, validKey, std::move(command)));
        }
        throw;
    }
    if (result.exitCode == 0) {
        TweakValue value = DefaultsOutputParsing::parseOutput(result.stdoutString(), expectedType);
        if (value.kind() == TweakValue::Kind::string &&
            DefaultsOutputParsing::mayBePrintedNonScalar(
                pelm::unicode::trimmed(*value.stringValue()))) {
            return confirmScalarText(validDomain, validKey, useCurrentHost, std::move(value));
        }
        return DefaultsReadResult::read(std::move(value));
    }
    std::string stderrText = result.stderrString();
    if (DefaultsFailureText::isKeyOrDomainMissing(stderrText)) {
        return DefaultsReadResult::read(TweakValue::makeUnset());
    }
    if (DefaultsFailureText::isContainerPermissionDenied(stderrText, validDomain)) {
        return refused(validDomain, validKey);
    }
    throw DefaultsExecutorError::commandFailed(std::move(command), result.exitCode,
                                               std::move(stderrText));
}

// An array, dictionary, date or data value has no place in a tweak: taking its printed form
// for a string would later be written back with "-string" and change the key's type. The
// export tells the stored kind; when it cannot, the value counts as not read.
DefaultsReadResult SystemDefaultsExecutor::confirmScalarText(const std::string& domain,
                                                             const std::string& key,
                                                             bool useCurrentHost,
                                                             TweakValue printedValue) const {
    std::string command = exportCommandText(domain, useCurrentHost);
    PelmProcessResult result;
    try {
        result = DefaultsPrograms::runDefaults(
            DefaultsCommandLine::exportArguments(domain, useCurrentHost), timeouts_.exportDomain);
    } catch (const std::exception& error) {
        return DefaultsReadResult::notRead(runFailure(error, domain, key, std::move(command)));
    }
    if (result.exitCode != 0) {
        return DefaultsReadResult::notRead(DefaultsExecutorError::commandFailed(
            std::move(command), result.exitCode, result.stderrString()));
    }
    switch (DefaultsOutputParsing::exportedKindOf(result.stdoutBytes, key)) {
        case DefaultsOutputParsing::ExportedKind::text:
            return DefaultsReadResult::read(std::move(printedValue));
        case DefaultsOutputParsing::ExportedKind::nonScalar:
            return DefaultsReadResult::read(TweakValue::makeUnset());
        case DefaultsOutputParsing::ExportedKind::unknown:
            break;
    }
    return DefaultsReadResult::notRead(DefaultsExecutorError::commandFailed(
        DefaultsCommandLine::commandText("read", domain, key, useCurrentHost), -1,
        std::string(unknownKindMessage)));
}

DefaultsDomainValues SystemDefaultsExecutor::performReadDomain(
    const std::string& domain, const std::vector<DefaultsKeyRequest>& keys,
    bool useCurrentHost) const {
    if (keys.empty()) {
        return {};
    }
    try {
        DefaultsCommandLine::validateIdentifier(domain);
    } catch (const DefaultsExecutorError&) {
        return {};
    }
    PelmProcessResult result;
    try {
        result = DefaultsPrograms::runDefaults(
            DefaultsCommandLine::exportArguments(domain, useCurrentHost), timeouts_.exportDomain);
    } catch (const std::exception& error) {
        return everyKey(keys, [&](const std::string& key) {
            return DefaultsReadResult::notRead(
                runFailure(error, domain, key, exportCommandText(domain, useCurrentHost)));
        });
    }
    if (result.exitCode == 0) {
        if (auto values = DefaultsOutputParsing::parseExportedValues(result.stdoutBytes, keys)) {
            return std::move(*values);
        }
    }
    const std::string stderrText = result.stderrString();
    const auto refusedKey = [&](const std::string& key) { return refused(domain, key); };
    if (DefaultsFailureText::isContainerPermissionDenied(stderrText, domain)) {
        return everyKey(keys, refusedKey);
    }
    if (DefaultsFailureText::isKeyOrDomainMissing(stderrText)) {
        return everyKey(keys, [](const std::string&) {
            return DefaultsReadResult::read(TweakValue::makeUnset());
        });
    }
    // A protected container is never tried key by key: each read would be refused as well.
    if (DefaultsFailureText::isProtectedContainerDomain(domain)) {
        return everyKey(keys, refusedKey);
    }
    return DefaultsExecuting::performReadDomain(domain, keys, useCurrentHost);
}

std::optional<std::string> SystemDefaultsExecutor::readLoginWindowText(
    const SystemDefaultsTimeouts& timeouts) {
    PelmProcessResult result;
    try {
        result = DefaultsPrograms::runDefaults(
            DefaultsCommandLine::readArguments(loginWindowDomain, loginWindowTextKey, false),
            timeouts.loginWindowRead);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (result.exitCode != 0) {
        return std::nullopt;
    }
    std::string text = pelm::unicode::trimmed(result.stdoutString());
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

// -------------------------------------------------------------------------------------------------
// Writes and deletes

void SystemDefaultsExecutor::performWrite(const std::string& domain, const std::string& key,
                                          const TweakValue& value, bool useCurrentHost) const {
    const std::string validDomain = DefaultsCommandLine::validateIdentifier(domain);
    const std::string validKey = DefaultsCommandLine::validateIdentifier(key);
    if (value.isUnset()) {
        performDelete(validDomain, validKey, useCurrentHost);
        return;
    }
    std::string argument = value.defaultsCLIArgument().value_or("");
    if (ScreenshotLocation::isScreenshotFolderSetting(validDomain, validKey, useCurrentHost)) {
        argument = ScreenshotLocation::preparedScreenshotFolder(argument);
    }
    const auto arguments = DefaultsCommandLine::writeArguments(
        validDomain, validKey, value.defaultsTypeFlag().value_or(""), argument, useCurrentHost);
    std::string command =
        DefaultsCommandLine::commandText("write", validDomain, validKey, useCurrentHost);
    const PelmProcessResult result =
        runChange(arguments, timeouts_.write, validDomain, validKey, command);
    if (result.exitCode != 0) {
        throw DefaultsFailureText::failedChange(validDomain, validKey, std::move(command),
                                                result.exitCode, result.stderrString());
    }
}

void SystemDefaultsExecutor::performDelete(const std::string& domain, const std::string& key,
                                           bool useCurrentHost) const {
    const std::string validDomain = DefaultsCommandLine::validateIdentifier(domain);
    const std::string validKey = DefaultsCommandLine::validateIdentifier(key);
    std::string command =
        DefaultsCommandLine::commandText("delete", validDomain, validKey, useCurrentHost);
    const PelmProcessResult result =
        runChange(DefaultsCommandLine::deleteArguments(validDomain, validKey, useCurrentHost),
                  timeouts_.deleteKey, validDomain, validKey, command);
    if (result.exitCode == 0) {
        return;
    }
    std::string stderrText = result.stderrString();
    if (DefaultsFailureText::isKeyOrDomainMissing(stderrText)) {
        return;
    }
    throw DefaultsFailureText::failedChange(validDomain, validKey, std::move(command),
                                            result.exitCode, std::move(stderrText));
}

void SystemDefaultsExecutor::appendArrayItem(const std::string& domain, const std::string& key,
                                             const std::string& item) const {
    const PelmProcessResult result = DefaultsPrograms::runDefaults(
        DefaultsCommandLine::arrayAddArguments(domain, key, item), timeouts_.dockTileAppend);
    if (result.exitCode != 0) {
        throw DefaultsExecutorError::commandFailed(
            DefaultsCommandLine::arrayAddCommandText(domain, key), result.exitCode,
            result.stderrString());
    }
}

// -------------------------------------------------------------------------------------------------
// Services

void SystemDefaultsExecutor::performRestartService(TweakServiceTarget target) const {
    const auto name = DefaultsCommandLine::validatedProcessName(target);
    if (!name) {
        return;
    }
    const PelmProcessResult result = DefaultsPrograms::runWithTimeout(
        DefaultsPrograms::killallExecutablePath(), {*name}, timeouts_.restart);
    if (result.exitCode == 0) {
        return;
    }
    const std::string stderrText = result.stderrString();
    if (DefaultsFailureText::isNoMatchingProcess(stderrText)) {
        return;
    }
    throw DefaultsExecutorError::commandFailed("killall " + *name, result.exitCode, stderrText);
}

}  // namespace dovrel
