/*
 * Builds the argument vectors for the `defaults` verbs, the command text that error messages
 * quote, and the checks on identifiers and restart process names. Every verb builder except the
 * array-add one goes through withHostOption, which puts "-currentHost" in front when asked.
 * Array-add always targets the ordinary host. The validators either return their input unchanged
 * or throw a DefaultsExecutorError.
 */
#include "dovrel/core/engine/DefaultsCommandLine.h"

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <initializer_list>

namespace dovrel::DefaultsCommandLine {

namespace {

// "-currentHost" goes first, before the verb, as `defaults` expects it.
std::vector<std::string> withHostOption(bool useCurrentHost,
                                        std::initializer_list<std::string> rest) {
    std::vector<std::string> arguments;
    // Example: readArguments("d", "k", true) gives {"-currentHost", "read", "d", "k"}; with false
    // the first element is absent.
    if (useCurrentHost) {
        arguments.emplace_back("-currentHost");
    }
    arguments.insert(arguments.end(), rest);
    return arguments;
}

}  // namespace

std::vector<std::string> readArguments(const std::string& domain, const std::string& key,
                                       bool useCurrentHost) {
    return withHostOption(useCurrentHost, {"read", domain, key});
}

std::vector<std::string> exportArguments(const std::string& domain, bool useCurrentHost) {
    // The trailing "-" makes `defaults export` write the property list to standard output rather
    // than to a file.
    return withHostOption(useCurrentHost, {"export", domain, "-"});
}

std::vector<std::string> writeArguments(const std::string& domain, const std::string& key,
                                        const std::string& typeFlag, const std::string& argument,
                                        bool useCurrentHost) {
    return withHostOption(useCurrentHost, {"write", domain, key, typeFlag, argument});
}

std::vector<std::string> deleteArguments(const std::string& domain, const std::string& key,
                                         bool useCurrentHost) {
    return withHostOption(useCurrentHost, {"delete", domain, key});
}

std::vector<std::string> arrayAddArguments(const std::string& domain, const std::string& key,
                                           const std::string& item) {
    // Unlike the other verbs, this one takes no current-host option.
    return {"write", domain, key, "-array-add", item};
}

std::string commandText(std::string_view verb, const std::string& domain, const std::string& key,
                        bool useCurrentHost) {
    // Only the verb, domain and key appear, so the type flag and value of a write never reach the
    // quoted text.
    std::string text = useCurrentHost ? "defaults -currentHost " : "defaults ";
    text.append(verb).append(" ").append(domain).append(" ").append(key);
    return text;
}

std::string arrayAddCommandText(const std::string& domain, const std::string& key) {
    return commandText("write", domain, key, false) + " -array-add";
}

std::string validateIdentifier(const std::string& identifier) {
    const std::string trimmed = pelm::unicode::trimmed(identifier);
    // The explicit length 3 makes the view include the NUL; a plain "\0\n\r" literal would stop at
    // its first character and search for nothing.
    const bool valid = !trimmed.empty() && trimmed.front() != '-' &&
                       trimmed.find_first_of(std::string_view("\0\n\r", 3)) == std::string::npos &&
                       trimmed == identifier;
    if (!valid) {
        throw DefaultsExecutorError::invalidIdentifier(identifier);
    }
    return identifier;
}

const std::set<std::string>& allowedRestartProcesses() {
    // A function-local static is built once, and C++ makes its initialization thread-safe.
    static const std::set<std::string> names{"Dock", "Finder", "SystemUIServer", "cfprefsd"};
    return names;
}

std::optional<std::string> validatedProcessName(TweakServiceTarget target) {
    const auto name = processName(target);
    // A target with no process name is not an error; it simply has nothing to restart.
    if (!name) {
        return std::nullopt;
    }
    return validateProcessName(std::string(*name));
}

std::string validateProcessName(const std::string& processName) {
    // The match is exact and case-sensitive, so "dock" is rejected.
    if (allowedRestartProcesses().count(processName) == 0) {
        throw DefaultsExecutorError::disallowedProcess(processName);
    }
    return processName;
}

}  // namespace dovrel::DefaultsCommandLine
