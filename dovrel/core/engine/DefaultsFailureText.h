#pragma once

#include "dovrel/core/engine/DefaultsExecutorError.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// How the system reads a failed `defaults` or `killall` run: the phrases of their standard error,
// the domains macOS guards, and the error a failed change becomes.
namespace dovrel::DefaultsFailureText {

// The standard error of a command that ran out of time, as the error quotes it.
inline constexpr std::string_view timedOutMessage = "Timed out waiting for macOS defaults.";

// The classifiers compare the lower-cased text by substring.
bool isKeyOrDomainMissing(std::string_view stderrText);
// Any of the phrases macOS uses when it refuses a preferences access.
bool isContainerPermissionDenied(std::string_view stderrText);
// A refusal that Full Disk Access would lift: a refusal on a protected container domain, or
// one whose message names an application container. A permission failure on any other
// domain is an ordinary failure and must not be shown as a missing Full Disk Access.
bool isContainerPermissionDenied(std::string_view stderrText, const std::string& domain);
bool isProtectedContainerDomain(const std::string& domain);
// `killall` found no process of that name: nothing was running that needed a restart.
bool isNoMatchingProcess(std::string_view stderrText);

// A write or delete that failed: on a protected container, or refused as Full Disk Access would
// lift, the missing permission; otherwise the command's failure.
DefaultsExecutorError failedChange(const std::string& domain, const std::string& key,
                                   std::string command, std::int32_t exitCode,
                                   std::string stderrText);
// A read, export, write or delete that ran out of time.
DefaultsExecutorError timedOut(const std::string& domain, const std::string& key,
                               std::string command);
// Whether the failure is a timedOut() outside the protected containers: the command was stopped
// before it answered, so what it did is not known.
bool isTimedOut(const DefaultsExecutorError& error);
// A command whose child could not be run at all (the program is missing, say).
DefaultsExecutorError unrunnableCommand(std::string command, const std::exception& error);

}  // namespace dovrel::DefaultsFailureText
