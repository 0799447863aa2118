#pragma once

#include "dovrel/core/models/TweakCategory.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The command lines the system runs: the arguments of `defaults read/export/write/delete` (with
// "-currentHost" where asked) and of `killall`, the command texts failures quote, and the checks
// every domain, key and process name passes before it becomes an argument.
namespace dovrel::DefaultsCommandLine {

std::vector<std::string> readArguments(const std::string& domain, const std::string& key,
                                       bool useCurrentHost);
// The whole domain as a property list on standard output.
std::vector<std::string> exportArguments(const std::string& domain, bool useCurrentHost);
// `typeFlag` is "-bool", "-int", "-float", "-string" or "-array"; `argument` the value's text.
std::vector<std::string> writeArguments(const std::string& domain, const std::string& key,
                                        const std::string& typeFlag, const std::string& argument,
                                        bool useCurrentHost);
std::vector<std::string> deleteArguments(const std::string& domain, const std::string& key,
                                         bool useCurrentHost);
// Appends one item, in the old-style property-list text `defaults` parses, to an array value.
std::vector<std::string> arrayAddArguments(const std::string& domain, const std::string& key,
                                           const std::string& item);

// "defaults [-currentHost] <verb> <domain> <key>", as an error quotes the command it ran.
std::string commandText(std::string_view verb, const std::string& domain, const std::string& key,
                        bool useCurrentHost);
// "defaults write <domain> <key> -array-add": the item is left out.
std::string arrayAddCommandText(const std::string& domain, const std::string& key);

// Returns a domain or key unchanged when it is safe to pass as one argument of `defaults`:
// not blank, no leading "-" (it would be taken for an option), no NUL, line feed or carriage
// return, no surrounding white space. Throws invalidIdentifier with the text as given.
std::string validateIdentifier(const std::string& identifier);

// "Dock", "Finder", "SystemUIServer", "cfprefsd".
const std::set<std::string>& allowedRestartProcesses();
// The process name of a restart target after the allow-list check; nothing for `none`.
std::optional<std::string> validatedProcessName(TweakServiceTarget target);
// Throws disallowedProcess for a name outside the allow-list.
std::string validateProcessName(const std::string& processName);

}  // namespace dovrel::DefaultsCommandLine
