/*
 * Classifies the standard error of `defaults` and `killall` by lower-casing it and searching for
 * fixed phrases, and maps failed changes and time-outs to DefaultsExecutorError cases. A domain in
 * TweakDescriptor's sandboxed container set turns any failed change or time-out into
 * containerPermissionDenied. Elsewhere the command's own failure is kept. A time-out outside those
 * domains carries exit -1 and timedOutMessage, which is the pair isTimedOut checks for.
 */
#include "dovrel/core/engine/DefaultsFailureText.h"

#include "dovrel/core/models/TweakDescriptor.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <initializer_list>
#include <utility>

namespace dovrel::DefaultsFailureText {

namespace {

bool containsLowercased(std::string_view text, std::initializer_list<std::string_view> phrases) {
    // The text is lower-cased once, up front, so every phrase must be written in lower case or it
    // can never match.
    const std::string lowered = pelm::unicode::lowercased(text);
    for (const auto phrase : phrases) {
        if (lowered.find(phrase) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool isKeyOrDomainMissing(std::string_view stderrText) {
    return containsLowercased(stderrText,
                              {"does not exist", "not found", "could not find", "no such key"});
}

bool isContainerPermissionDenied(std::string_view stderrText) {
    return containsLowercased(
        stderrText, {"could not write domain", "could not delete", "operation not permitted",
                     "permission denied", "/library/containers/"});
}

bool isContainerPermissionDenied(std::string_view stderrText, const std::string& domain) {
    if (!isContainerPermissionDenied(stderrText)) {
        return false;
    }
    // Example: "Operation not permitted" on a domain outside the protected set counts only if the
    // text also names a container path. On a protected domain, any refusal phrase counts.
    return isProtectedContainerDomain(domain) ||
           containsLowercased(stderrText, {"/library/containers/"});
}

bool isProtectedContainerDomain(const std::string& domain) {
    return TweakDescriptor::sandboxedContainerDomains().count(domain) != 0;
}

bool isNoMatchingProcess(std::string_view stderrText) {
    return containsLowercased(stderrText, {"no matching processes"});
}

DefaultsExecutorError failedChange(const std::string& domain, const std::string& key,
                                   std::string command, std::int32_t exitCode,
                                   std::string stderrText) {
    // The second test makes every failure on a protected domain a permission error, even one whose
    // text matches no refusal phrase.
    if (isContainerPermissionDenied(stderrText, domain) || isProtectedContainerDomain(domain)) {
        return DefaultsExecutorError::containerPermissionDenied(domain, key);
    }
    return DefaultsExecutorError::commandFailed(std::move(command), exitCode,
                                                std::move(stderrText));
}

// On a protected container a time-out is what macOS does when it holds the access back waiting
// for a permission, so it is reported as the missing permission.
DefaultsExecutorError timedOut(const std::string& domain, const std::string& key,
                               std::string command) {
    if (isProtectedContainerDomain(domain)) {
        return DefaultsExecutorError::containerPermissionDenied(domain, key);
    }
    // This does not use commandFailedWithoutExitCode, so hasExitCode stays true and the exit code
    // is -1.
    return DefaultsExecutorError::commandFailed(std::move(command), -1,
                                                std::string(timedOutMessage));
}

bool isTimedOut(const DefaultsExecutorError& error) {
    // unrunnableCommand also uses -1, so comparing the stderr text is what separates a time-out
    // from a child that never ran.
    return error.errorCase() == DefaultsExecutorError::Case::commandFailed &&
           error.exitCode() == -1 && error.stderrText() == timedOutMessage;
}

DefaultsExecutorError unrunnableCommand(std::string command, const std::exception& error) {
    // The exception's what() text becomes the stored stderr text.
    return DefaultsExecutorError::commandFailed(std::move(command), -1, error.what());
}

}  // namespace dovrel::DefaultsFailureText
