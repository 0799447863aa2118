#include "dovrel/core/engine/SystemDefaultsExecutor.h"

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/PlatformExecutable.h"
#include "dovrel/core/models/TweakDescriptor.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <locale.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <memory>
#include <utility>

namespace dovrel {

namespace {

using pelm::PelmProcessError;
using pelm::PelmProcessResult;

// ---------------------------------------------------------------------------------------------
// Running commands

bool isCancellation(const PelmProcessError& error) {
    return error.errorCase() == PelmProcessError::Case::cancelled;
}

// "-currentHost" goes first, before the verb, as `defaults` expects it.
std::vector<std::string> defaultsArguments(bool useCurrentHost,
                                           std::initializer_list<std::string> rest) {
    std::vector<std::string> arguments;
    if (useCurrentHost) {
        arguments.emplace_back("-currentHost");
    }
    arguments.insert(arguments.end(), rest);
    return arguments;
}

std::string commandText(std::string_view verb, const std::string& domain, const std::string& key,
                        bool useCurrentHost) {
    std::string text = useCurrentHost ? "defaults -currentHost " : "defaults ";
    text.append(verb).append(" ").append(domain).append(" ").append(key);
    return text;
}

PelmProcessResult runDefaults(const std::vector<std::string>& arguments,
                              std::chrono::milliseconds timeout) {
    return SystemDefaultsExecutor::runStaticProcess(
        SystemDefaultsExecutor::defaultsExecutablePath(), arguments, timeout);
}

bool containsLowercased(std::string_view text, std::initializer_list<std::string_view> phrases) {
    const std::string lowered = pelm::unicode::lowercased(text);
    for (const auto phrase : phrases) {
        if (lowered.find(phrase) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Property lists

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// The top-level dictionary of an XML or binary property list, or nothing.
PlistPtr parseDictionary(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > UINT32_MAX) {
        return nullptr;
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    PlistPtr owned(root);
    if (root == nullptr || plist_get_node_type(root) != PLIST_DICT) {
        return nullptr;
    }
    return owned;
}

// Looks a key up by its exact text (a wanted key with an embedded NUL finds nothing rather
// than a shorter key).
plist_t dictionaryItem(plist_t dictionary, const std::string& key) {
    if (key.find('\0') != std::string::npos) {
        return nullptr;
    }
    return plist_dict_get_item(dictionary, key.c_str());
}

// libplist 2.2 keeps every integer in an unsigned 64-bit field, negative ones in two's complement.
std::int64_t plistInteger(plist_t node) {
    std::uint64_t raw = 0;
    plist_get_uint_val(node, &raw);
    return static_cast<std::int64_t>(raw);
}

double plistReal(plist_t node) {
    double value = 0;
    plist_get_real_val(node, &value);
    return value;
}

bool plistBool(plist_t node) {
    std::uint8_t value = 0;
    plist_get_bool_val(node, &value);
    return value != 0;
}

std::string plistString(plist_t node) {
    char* text = nullptr;
    plist_get_string_val(node, &text);
    std::string result = text != nullptr ? text : "";
    std::free(text);  // NOLINT: libplist hands out malloc'ed text
    return result;
}

// ---------------------------------------------------------------------------------------------
// Number texts

// The value kind a text or property-list value is converted to: a choice converts like the
// kind of its first option's value, and like a string when that is neither bool nor a number.
TweakValueType::Kind conversionKind(const TweakValueType& type) {
    if (!type.isChoice()) {
        return type.kind();
    }
    if (type.options().empty()) {
        return TweakValueType::Kind::string;
    }
    switch (type.options().front().value.kind()) {
        case TweakValue::Kind::boolean:
            return TweakValueType::Kind::boolean;
        case TweakValue::Kind::integer:
            return TweakValueType::Kind::integer;
        case TweakValue::Kind::floating:
            return TweakValueType::Kind::floating;
        case TweakValue::Kind::string:
        case TweakValue::Kind::unset:
            break;
    }
    return TweakValueType::Kind::string;
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// An optional sign and decimal digits only, within the signed 64-bit range.
std::optional<std::int64_t> parseIntegerText(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    for (const char c : digits) {
        if (!isDecimalDigit(c)) {
            return std::nullopt;
        }
    }
    // from_chars takes a "-" but not a "+".
    std::string_view parsed = text.front() == '+' ? text.substr(1) : text;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(parsed.data(), parsed.data() + parsed.size(), value);
    if (error != std::errc() || end != parsed.data() + parsed.size()) {
        return std::nullopt;
    }
    return value;
}

bool startsWithHexPrefix(std::string_view text) {
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// What a text beyond the range of a double stands for: infinity when it overflows, zero (or the
// nearest tiny value) when it underflows. from_chars leaves that to its caller.
double saturatedValue(std::string_view unsignedText, std::chars_format format) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string text =
        (format == std::chars_format::hex ? "0x" : "") + std::string(unsignedText);
    return strtod_l(text.c_str(), nullptr, cLocale);
}

// A floating-point number as a general number parser reads it, whatever the process locale:
// an optional sign, then decimal digits with an optional point and exponent, a hexadecimal
// number after "0x", or the words inf, infinity and nan. Nothing else may follow.
std::optional<double> parseFloatingText(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return std::nullopt;
    }
    auto format = std::chars_format::general;
    if (startsWithHexPrefix(text)) {
        text.remove_prefix(2);
        format = std::chars_format::hex;
        if (text.front() == '+' || text.front() == '-') {
            return std::nullopt;
        }
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, format);
    if (end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        value = saturatedValue(text, format);
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// Halves away from zero ("3.5" gives 4, "-2.5" gives -3). A value that is not finite or whose
// rounded value lies outside the signed 64-bit range has no integer: the caller gives `unset`.
std::optional<std::int64_t> roundedInteger(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = std::round(value);
    constexpr double lowest = -9223372036854775808.0;  // -2^63, exact in a double
    constexpr double beyondHighest = 9223372036854775808.0;
    if (rounded < lowest || rounded >= beyondHighest) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(rounded);
}

TweakValue integerFromText(std::string_view text) {
    if (const auto integer = parseIntegerText(text)) {
        return TweakValue::makeInt(*integer);
    }
    if (const auto number = parseFloatingText(text)) {
        if (const auto rounded = roundedInteger(*number)) {
            return TweakValue::makeInt(*rounded);
        }
    }
    return TweakValue::makeUnset();
}

TweakValue floatFromText(std::string_view text) {
    const auto number = parseFloatingText(text);
    if (!number || !std::isfinite(*number)) {
        return TweakValue::makeUnset();
    }
    return TweakValue::makeFloat(*number);
}

// The shortest text that reads back as the same double ("3.25", "2", "1e+20").
std::string numberText(double value) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

// ---------------------------------------------------------------------------------------------
// Single-key reads of values that are not scalars

bool isDateLikeText(std::string_view text) {
    // "2024-01-31 12:00:00 +0000" as macOS prints a date, or the ISO 8601 form with a "T".
    constexpr std::string_view pattern = "dddd-dd-dd?dd:dd:dd";
    if (text.size() < pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char expected = pattern[i];
        const char actual = text[i];
        if ((expected == 'd' && !isDecimalDigit(actual)) ||
            (expected == '?' && actual != ' ' && actual != 'T') ||
            ((expected == '-' || expected == ':') && actual != expected)) {
            return false;
        }
    }
    return true;
}

// `defaults read` prints an array as "( … )", a dictionary as "{ … }", data as "{length = …}"
// or "<…>" and a date as a date: texts a string value could also have, so a match is only a
// reason to ask the export which kind is really stored.
bool mayBePrintedNonScalar(std::string_view trimmed) {
    if (trimmed.size() >= 2) {
        const char first = trimmed.front();
        const char last = trimmed.back();
        if ((first == '(' && last == ')') || (first == '{' && last == '}') ||
            (first == '<' && last == '>')) {
            return true;
        }
    }
    return isDateLikeText(trimmed);
}

// ---------------------------------------------------------------------------------------------
// Screenshot folder

std::optional<std::string> homeFolderOf(const std::string& user) {
    if (user.empty()) {
        if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
            return std::string(home);
        }
    }
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    const int status = user.empty()
                           ? getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)
                           : getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found);
    if (status != 0 || found == nullptr || found->pw_dir == nullptr) {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

// "~" and "~/…" start at the user's home folder, "~name/…" at that user's; an unknown user, or
// a path without a leading "~", is left as it is.
std::string expandingTildeInPath(const std::string& path) {
    if (path.empty() || path.front() != '~') {
        return path;
    }
    const auto slash = path.find('/');
    const std::string user =
        path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    const auto home = homeFolderOf(user);
    if (!home) {
        return path;
    }
    return slash == std::string::npos ? *home : *home + path.substr(slash);
}

// The screenshot service writes into the folder as given and does not create it, so it is
// made here; a failure to make it is no reason to refuse the setting.
std::string preparedScreenshotFolder(const std::string& argument) {
    const std::string expanded = expandingTildeInPath(argument);
    if (expanded.empty()) {
        return argument;
    }
    std::error_code ignored;
    std::filesystem::create_directories(expanded, ignored);
    return expanded;
}

DefaultsDomainValues everyKey(const std::vector<DefaultsKeyRequest>& keys,
                              const DefaultsReadResult& result) {
    DefaultsDomainValues results;
    for (const auto& request : keys) {
        results.insert_or_assign(request.key, result);
    }
    return results;
}

}  // namespace

// -------------------------------------------------------------------------------------------------
// Constants and paths

const std::set<std::string>& SystemDefaultsExecutor::allowedRestartProcesses() {
    static const std::set<std::string> names{"Dock", "Finder", "SystemUIServer", "cfprefsd"};
    return names;
}

std::filesystem::path SystemDefaultsExecutor::defaultsExecutablePath() {
    return platformExecutablePath(defaultsExecutableVariable, "defaults", defaultsExecutable);
}

std::filesystem::path SystemDefaultsExecutor::killallExecutablePath() {
    return platformExecutablePath(killallExecutableVariable, "killall", killallExecutable);
}

PelmProcessResult SystemDefaultsExecutor::runStaticProcess(
    const std::filesystem::path& executable, const std::vector<std::string>& arguments,
    std::chrono::milliseconds timeout) {
    pelm::PelmProcessRunOptions options;
    options.captureFullStdout = true;
    options.deadline = std::chrono::steady_clock::now() + timeout;
    return pelm::PelmProcessRunner::run(executable, arguments, options);
}

// -------------------------------------------------------------------------------------------------
// Checks and classifiers

std::string SystemDefaultsExecutor::validateIdentifier(const std::string& identifier) {
    const std::string trimmed = pelm::unicode::trimmed(identifier);
    const bool valid = !trimmed.empty() && trimmed.front() != '-' &&
                       trimmed.find_first_of(std::string_view("\0\n\r", 3)) == std::string::npos &&
                       trimmed == identifier;
    if (!valid) {
        throw DefaultsExecutorError::invalidIdentifier(identifier);
    }
    return identifier;
}

std::optional<std::string> SystemDefaultsExecutor::validatedProcessName(TweakServiceTarget target) {
    const auto name = processName(target);
    if (!name) {
        return std::nullopt;
    }
    return validateProcessName(std::string(*name));
}

std::string SystemDefaultsExecutor::validateProcessName(const std::string& processName) {
    if (allowedRestartProcesses().count(processName) == 0) {
        throw DefaultsExecutorError::disallowedProcess(processName);
    }
    return processName;
}

bool SystemDefaultsExecutor::isKeyOrDomainMissing(std::string_view stderrText) {
    return containsLowercased(stderrText,
                              {"does not exist", "not found", "could not find", "no such key"});
}

bool SystemDefaultsExecutor::isContainerPermissionDenied(std::string_view stderrText) {
    return containsLowercased(
        stderrText, {"could not write domain", "could not delete", "operation not permitted",
                     "permission denied", "/library/containers/"});
}

bool SystemDefaultsExecutor::isContainerPermissionDenied(std::string_view stderrText,
                                                         const std::string& domain) {
    if (!isContainerPermissionDenied(stderrText)) {
        return false;
    }
    return isProtectedContainerDomain(domain) ||
           containsLowercased(stderrText, {"/library/containers/"});
}

bool SystemDefaultsExecutor::isProtectedContainerDomain(const std::string& domain) {
    return TweakDescriptor::sandboxedContainerDomains().count(domain) != 0;
}

// -------------------------------------------------------------------------------------------------
// Value conversion

std::optional<TweakValue> SystemDefaultsExecutor::parseBool(std::string_view text) {
    const std::string lowered = pelm::unicode::lowercased(text);
    if (lowered == "1" || lowered == "true" || lowered == "yes") {
        return TweakValue::makeBool(true);
    }
    if (lowered == "0" || lowered == "false" || lowered == "no") {
        return TweakValue::makeBool(false);
    }
    return std::nullopt;
}

TweakValue SystemDefaultsExecutor::parseOutput(std::string_view text,
                                               const TweakValueType& expectedType) {
    const std::string trimmed = pelm::unicode::trimmed(text);
    if (trimmed.empty()) {
        return TweakValue::makeUnset();
    }
    switch (conversionKind(expectedType)) {
        case TweakValueType::Kind::boolean:
            return parseBool(trimmed).value_or(TweakValue::makeUnset());
        case TweakValueType::Kind::integer:
            return integerFromText(trimmed);
        case TweakValueType::Kind::floating:
            return floatFromText(trimmed);
        case TweakValueType::Kind::string:
        case TweakValueType::Kind::choice:
            break;
    }
    return TweakValue::makeString(trimmed);
}

TweakValue SystemDefaultsExecutor::parsePlistObject(plist_t object,
                                                    const TweakValueType& expectedType) {
    const plist_type type = object != nullptr ? plist_get_node_type(object) : PLIST_NONE;
    switch (conversionKind(expectedType)) {
        case TweakValueType::Kind::boolean:
            if (type == PLIST_BOOLEAN) {
                return TweakValue::makeBool(plistBool(object));
            }
            if (type == PLIST_UINT) {
                return TweakValue::makeBool(plistInteger(object) != 0);
            }
            if (type == PLIST_REAL) {
                const double real = plistReal(object);
                return TweakValue::makeBool(!std::isnan(real) && std::trunc(real) != 0.0);
            }
            if (type == PLIST_STRING) {
                return parseBool(plistString(object)).value_or(TweakValue::makeUnset());
            }
            break;
        case TweakValueType::Kind::integer:
            if (type == PLIST_BOOLEAN) {
                return TweakValue::makeInt(plistBool(object) ? 1 : 0);
            }
            if (type == PLIST_UINT) {
                return TweakValue::makeInt(plistInteger(object));
            }
            if (type == PLIST_REAL) {
                const auto rounded = roundedInteger(plistReal(object));
                return rounded ? TweakValue::makeInt(*rounded) : TweakValue::makeUnset();
            }
            if (type == PLIST_STRING) {
                return parseOutput(plistString(object), TweakValueType::intType());
            }
            break;
        case TweakValueType::Kind::floating: {
            std::optional<double> number;
            if (type == PLIST_BOOLEAN) {
                number = plistBool(object) ? 1.0 : 0.0;
            } else if (type == PLIST_UINT) {
                number = static_cast<double>(plistInteger(object));
            } else if (type == PLIST_REAL) {
                number = plistReal(object);
            } else if (type == PLIST_STRING) {
                return parseOutput(plistString(object), TweakValueType::floatType());
            }
            if (number && std::isfinite(*number)) {
                return TweakValue::makeFloat(*number);
            }
            break;
        }
        case TweakValueType::Kind::string:
        case TweakValueType::Kind::choice:
            if (type == PLIST_STRING) {
                return TweakValue::makeString(plistString(object));
            }
            if (type == PLIST_BOOLEAN) {
                return TweakValue::makeString(plistBool(object) ? "1" : "0");
            }
            if (type == PLIST_UINT) {
                return TweakValue::makeString(std::to_string(plistInteger(object)));
            }
            if (type == PLIST_REAL) {
                return TweakValue::makeString(numberText(plistReal(object)));
            }
            break;
    }
    return TweakValue::makeUnset();
}

// -------------------------------------------------------------------------------------------------
// Reads

DefaultsReadResult SystemDefaultsExecutor::performRead(const std::string& domain,
                                                       const std::string& key,
                                                       const TweakValueType& expectedType,
                                                       bool useCurrentHost) const {
    const std::string validDomain = validateIdentifier(domain);
    const std::string validKey = validateIdentifier(key);
    PelmProcessResult result;
    try {
        result = runDefaults(defaultsArguments(useCurrentHost, {"read", validDomain, validKey}),
                             timeouts_.read);
    } catch (const PelmProcessError& error) {
        if (isCancellation(error)) {
            return DefaultsReadResult::notRead();
        }
        throw;
    }
    if (result.exitCode == 0) {
        TweakValue value = parseOutput(result.stdoutString(), expectedType);
        if (value.kind() == TweakValue::Kind::string &&
            mayBePrintedNonScalar(*value.stringValue())) {
            return confirmScalarText(validDomain, validKey, useCurrentHost, std::move(value));
        }
        return DefaultsReadResult::read(std::move(value));
    }
    const std::string stderrText = result.stderrString();
    if (isKeyOrDomainMissing(stderrText)) {
        return DefaultsReadResult::read(TweakValue::makeUnset());
    }
    if (isContainerPermissionDenied(stderrText, validDomain)) {
        return DefaultsReadResult::notRead();
    }
    throw DefaultsExecutorError::commandFailed(
        commandText("read", validDomain, validKey, useCurrentHost), result.exitCode, stderrText);
}

// An array, dictionary, date or data value has no place in a tweak: taking its printed form
// for a string would later be written back with "-string" and change the key's type. The
// export tells the stored kind; when it cannot, the value counts as not read.
DefaultsReadResult SystemDefaultsExecutor::confirmScalarText(const std::string& domain,
                                                             const std::string& key,
                                                             bool useCurrentHost,
                                                             TweakValue printedValue) const {
    PelmProcessResult result;
    try {
        result = runDefaults(defaultsArguments(useCurrentHost, {"export", domain, "-"}),
                             timeouts_.exportDomain);
    } catch (const std::exception&) {
        return DefaultsReadResult::notRead();
    }
    const PlistPtr dictionary =
        result.exitCode == 0 ? parseDictionary(result.stdoutBytes) : nullptr;
    const plist_t item = dictionary ? dictionaryItem(dictionary.get(), key) : nullptr;
    if (item == nullptr) {
        return DefaultsReadResult::notRead();
    }
    const plist_type type = plist_get_node_type(item);
    if (type == PLIST_STRING) {
        return DefaultsReadResult::read(std::move(printedValue));
    }
    if (type == PLIST_ARRAY || type == PLIST_DICT || type == PLIST_DATE || type == PLIST_DATA) {
        return DefaultsReadResult::read(TweakValue::makeUnset());
    }
    return DefaultsReadResult::notRead();
}

DefaultsDomainValues SystemDefaultsExecutor::performReadDomain(
    const std::string& domain, const std::vector<DefaultsKeyRequest>& keys,
    bool useCurrentHost) const {
    if (keys.empty()) {
        return {};
    }
    try {
        validateIdentifier(domain);
    } catch (const DefaultsExecutorError&) {
        return {};
    }
    PelmProcessResult result;
    try {
        result = runDefaults(defaultsArguments(useCurrentHost, {"export", domain, "-"}),
                             timeouts_.exportDomain);
    } catch (const std::exception&) {
        return everyKey(keys, DefaultsReadResult::notRead());
    }
    if (result.exitCode == 0) {
        if (const PlistPtr dictionary = parseDictionary(result.stdoutBytes)) {
            DefaultsDomainValues results;
            for (const auto& request : keys) {
                results.insert_or_assign(
                    request.key,
                    DefaultsReadResult::read(parsePlistObject(
                        dictionaryItem(dictionary.get(), request.key), request.expectedType)));
            }
            return results;
        }
    }
    const std::string stderrText = result.stderrString();
    if (isContainerPermissionDenied(stderrText, domain)) {
        return everyKey(keys, DefaultsReadResult::notRead());
    }
    if (isKeyOrDomainMissing(stderrText)) {
        return everyKey(keys, DefaultsReadResult::read(TweakValue::makeUnset()));
    }
    // A protected container is never tried key by key: each read would be refused as well.
    if (isProtectedContainerDomain(domain)) {
        return everyKey(keys, DefaultsReadResult::notRead());
    }
    return DefaultsExecuting::performReadDomain(domain, keys, useCurrentHost);
}

std::optional<std::string> SystemDefaultsExecutor::readLoginWindowText(
    const SystemDefaultsTimeouts& timeouts) {
    PelmProcessResult result;
    try {
        result =
            runDefaults({"read", "/Library/Preferences/com.apple.loginwindow", "LoginwindowText"},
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

namespace {

// A write or delete that ran out of time on a protected container is what macOS does when it
// holds the access back waiting for a permission, so it is reported as the missing permission.
DefaultsExecutorError timedOutChange(const std::string& domain, const std::string& key,
                                     std::string command) {
    if (SystemDefaultsExecutor::isProtectedContainerDomain(domain)) {
        return DefaultsExecutorError::containerPermissionDenied(domain, key);
    }
    return DefaultsExecutorError::commandFailed(
        std::move(command), -1, std::string(SystemDefaultsExecutor::timedOutMessage));
}

}  // namespace

void SystemDefaultsExecutor::performWrite(const std::string& domain, const std::string& key,
                                          const TweakValue& value, bool useCurrentHost) const {
    const std::string validDomain = validateIdentifier(domain);
    const std::string validKey = validateIdentifier(key);
    if (value.isUnset()) {
        performDelete(validDomain, validKey, useCurrentHost);
        return;
    }
    std::string argument = value.defaultsCLIArgument().value_or("");
    if (!useCurrentHost && validDomain == "com.apple.screencapture" && validKey == "location") {
        argument = preparedScreenshotFolder(argument);
    }
    const auto arguments = defaultsArguments(
        useCurrentHost,
        {"write", validDomain, validKey, value.defaultsTypeFlag().value_or(""), argument});
    const std::string command = commandText("write", validDomain, validKey, useCurrentHost);
    PelmProcessResult result;
    try {
        result = runDefaults(arguments, timeouts_.write);
    } catch (const PelmProcessError& error) {
        if (isCancellation(error)) {
            throw timedOutChange(validDomain, validKey, command);
        }
        throw;
    }
    if (result.exitCode == 0) {
        return;
    }
    const std::string stderrText = result.stderrString();
    if (isContainerPermissionDenied(stderrText, validDomain) ||
        isProtectedContainerDomain(validDomain)) {
        throw DefaultsExecutorError::containerPermissionDenied(validDomain, validKey);
    }
    throw DefaultsExecutorError::commandFailed(command, result.exitCode, stderrText);
}

void SystemDefaultsExecutor::performDelete(const std::string& domain, const std::string& key,
                                           bool useCurrentHost) const {
    const std::string validDomain = validateIdentifier(domain);
    const std::string validKey = validateIdentifier(key);
    const std::string command = commandText("delete", validDomain, validKey, useCurrentHost);
    PelmProcessResult result;
    try {
        result = runDefaults(defaultsArguments(useCurrentHost, {"delete", validDomain, validKey}),
                             timeouts_.deleteKey);
    } catch (const PelmProcessError& error) {
        if (isCancellation(error)) {
            throw timedOutChange(validDomain, validKey, command);
        }
        throw;
    }
    if (result.exitCode == 0) {
        return;
    }
    const std::string stderrText = result.stderrString();
    if (isKeyOrDomainMissing(stderrText)) {
        return;
    }
    if (isContainerPermissionDenied(stderrText, validDomain) ||
        isProtectedContainerDomain(validDomain)) {
        throw DefaultsExecutorError::containerPermissionDenied(validDomain, validKey);
    }
    throw DefaultsExecutorError::commandFailed(command, result.exitCode, stderrText);
}

// -------------------------------------------------------------------------------------------------
// Services and Dock extras

void SystemDefaultsExecutor::performRestartService(TweakServiceTarget target) const {
    const auto name = validatedProcessName(target);
    if (!name) {
        return;
    }
    const PelmProcessResult result =
        runStaticProcess(killallExecutablePath(), {*name}, timeouts_.restart);
    if (result.exitCode == 0) {
        return;
    }
    const std::string stderrText = result.stderrString();
    if (containsLowercased(stderrText, {"no matching processes"})) {
        return;
    }
    throw DefaultsExecutorError::commandFailed("killall " + *name, result.exitCode, stderrText);
}

void SystemDefaultsExecutor::appendDockTile(const std::string& key, const std::string& tile,
                                            const std::string& command) const {
    const PelmProcessResult result =
        runDefaults({"write", "com.apple.dock", key, "-array-add", tile}, timeouts_.dockTileAppend);
    if (result.exitCode != 0) {
        throw DefaultsExecutorError::commandFailed(command, result.exitCode, result.stderrString());
    }
    restartService(TweakServiceTarget::dock);
}

void SystemDefaultsExecutor::addDockSpacer(bool small) const {
    const std::string tileKind = small ? "small-spacer-tile" : "spacer-tile";
    appendDockTile("persistent-apps", "{\"tile-type\"=\"" + tileKind + "\";}",
                   "defaults write com.apple.dock persistent-apps -array-add");
}

void SystemDefaultsExecutor::addDockRecentsStack() const {
    appendDockTile("persistent-others",
                   "{\"tile-data\"={\"list-type\"=1;}; \"tile-type\"=\"recents-tile\";}",
                   "defaults write com.apple.dock persistent-others -array-add");
}

void SystemDefaultsExecutor::resetLaunchpadLayout() const {
    write("com.apple.dock", "ResetLaunchPad", TweakValue::makeBool(true));
    restartService(TweakServiceTarget::dock);
}

}  // namespace dovrel
