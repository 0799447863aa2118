/*
 * Turns a suite command envelope into a command line for the target application's command-line
 * tool, runs the tool with a time-out, and condenses what it printed into a result. invocation
 * trims the payload and target name, builds the arguments for the envelope's kind, and takes the
 * target application from the kind's name. runCLI then locates the tool and runs it, while
 * runRawCLI runs arguments it is given and reports a missing tool as exit code 127. Every run
 * keeps its standard output and standard error and a one-line summary, taken from JSON output when
 * there is any, else from the first non-blank line.
 */
#include "pelmkit/core/suite/PelmSuiteCLIBridge.h"

#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/process/PelmProcessRunner.h"
#include "pelmkit/core/text/PelmOutsideJSON.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>

namespace pelm::PelmSuiteCLIBridge {
namespace {

namespace fs = std::filesystem;
using Kind = PelmSuiteCommandKind;

// A value that is absent or that trims to nothing becomes absent, so later code only has to test
// whether a value is present.
std::optional<std::string> presentTrimmed(const std::optional<std::string>& value) {
    if (!value) {
        return std::nullopt;
    }
    std::string trimmedValue = unicode::trimmed(*value);
    if (trimmedValue.empty()) {
        return std::nullopt;
    }
    return trimmedValue;
}

std::optional<std::string> firstPresent(const std::optional<std::string>& first,
                                        const std::optional<std::string>& second) {
    // Both inputs came through presentTrimmed, so an absent result here means both fields were
    // missing or blank.
    return first ? first : second;
}

// Collects a tool's arguments. Values that come from the sender and stand as positional
// arguments must not begin with "-", or the sibling's tool would take them for options; such an
// envelope gets no command line at all.
class ArgumentList {
  public:
    // Appends a fixed word or option without the leading-dash check.
    ArgumentList& word(std::string text) {
        arguments_.push_back(std::move(text));
        return *this;
    }
    // A refused value is still appended, but the flag makes result return nothing, so one bad
    // value discards the whole command line.
    ArgumentList& positional(const std::string& value) {
        if (!value.empty() && value.front() == '-') {
            refused_ = true;
        }
        arguments_.push_back(value);
        return *this;
    }
    ArgumentList& optionalPositional(const std::optional<std::string>& value) {
        return value ? positional(*value) : *this;
    }

    // Callable only on an rvalue, so the arguments are moved out once. A refused list gives no
    // value, never part of a command line.
    std::optional<std::vector<std::string>> result() && {
        if (refused_) {
            return std::nullopt;
        }
        return std::move(arguments_);
    }

  private:
    std::vector<std::string> arguments_;
    bool refused_ = false;
};

using Arguments = std::optional<std::vector<std::string>>;

// These words never come from the sender, so the result always has a value.
Arguments fixed(std::initializer_list<const char*> words) {
    ArgumentList list;
    for (const char* word : words) {
        list.word(word);
    }
    return std::move(list).result();
}

// "<command> <value> --json" with a required value.
Arguments commandWithValue(const char* command, const std::optional<std::string>& value,
                           std::initializer_list<const char*> tail = {"--json"}) {
    // Without a value the kind cannot be run, so no command line is built.
    if (!value) {
        return std::nullopt;
    }
    ArgumentList list;
    list.word(command).positional(*value);
    for (const char* word : tail) {
        list.word(word);
    }
    return std::move(list).result();
}

// "<command> [<value>] --json".
Arguments commandWithOptionalValue(const char* command, const std::optional<std::string>& value) {
    ArgumentList list;
    list.word(command).optionalPositional(value).word("--json");
    return std::move(list).result();
}

Arguments toggleCommand(const char* command, const std::optional<std::string>& payload) {
    // Bypasses ArgumentList: the middle word is always "on", "off" or "toggle", so it can never
    // begin with a dash.
    return std::vector<std::string>{command, normalizeToggleAction(payload), "--json"};
}

Arguments sqlCommand(const char* command, const std::optional<std::string>& payload,
                     const std::optional<std::string>& targetName) {
    // Both the path and the SQL stand as positional arguments, so either one beginning with "-"
    // refuses the whole command.
    const auto pathAndSQL = parsePathAndSQL(payload, targetName);
    if (!pathAndSQL) {
        return std::nullopt;
    }
    ArgumentList list;
    list.word(command).positional(pathAndSQL->first).positional(pathAndSQL->second).word("--json");
    return std::move(list).result();
}

Arguments argumentsFor(const PelmSuiteCommandEnvelope& envelope) {
    const std::optional<std::string> payload = presentTrimmed(envelope.payload);
    const std::optional<std::string> name = presentTrimmed(envelope.targetName);
    const std::optional<std::int32_t> pid = envelope.targetPID;
    // PIDs of 1 and below are not usable. For example, with a target PID of 1 the process-tree
    // kind uses the name or the payload instead.
    const bool usablePID = pid && *pid > 1;
    // Kinds differ in which sender field they prefer; each order falls back to the other field
    // when the preferred one is missing or blank.
    const auto payloadOrName = firstPresent(payload, name);
    const auto nameOrPayload = firstPresent(name, payload);

    // Kinds not listed here fall to the default and get no command line, so runCLI returns no
    // result for them.
    switch (envelope.kind) {
        case Kind::vimbrelSmartOffload:
            return fixed({"offload", "--mode", "gentle", "--json"});
        case Kind::vimbrelBalancedOffload:
            return fixed({"offload", "--mode", "balanced", "--json"});
        case Kind::vimbrelThawAll:
            return fixed({"thaw", "--all", "--json"});
        case Kind::vimbrelFreezePID: {
            if (!usablePID) {
                return std::nullopt;
            }
            ArgumentList list;
            // The PID is our own digits and the name follows the "--name" option, so neither goes
            // through the dash check.
            list.word("freeze").word(std::to_string(*pid)).word("--json");
            if (name) {
                list.word("--name").word(*name);
            }
            return std::move(list).result();
        }
        case Kind::zarnikAllFrozen:
            return fixed({"kill-frozen", "--json"});
        case Kind::zarnikProcessTree:
            if (usablePID) {
                // The temporary string from to_string lives until the end of this full expression,
                // which is long enough for fixed to copy it.
                return fixed({"kill-tree", std::to_string(*pid).c_str(), "--json"});
            }
            return commandWithValue("kill-tree", nameOrPayload);
        case Kind::holliskToggleTopUp:
            return toggleCommand("topup", payload);
        case Kind::emmerikNewIdentity:
            return fixed({"newnym", "--json"});
        case Kind::talvorkToggleShield:
            return toggleCommand("shield", payload);
        case Kind::talvorkSwitchProfile:
            return commandWithValue("profile", payloadOrName);
        case Kind::mirvaneRunWorkflow:
            return commandWithOptionalValue("run", nameOrPayload);
        case Kind::heskarQuickSearch:
            return commandWithValue("search", payloadOrName, {"--limit", "25", "--json"});
        case Kind::quilvanSaveURL: {
            if (!payload) {
                // Without a payload the tool saves from the clipboard, and the name is not used.
                return fixed({"save", "--clipboard", "--json"});
            }
            ArgumentList list;
            list.word("save").positional(*payload).word("--json");
            if (name) {
                list.word("--title").word(*name);
            }
            return std::move(list).result();
        }
        case Kind::ilvaneAskPrompt:
            return commandWithValue("ask", payload);
        case Kind::ilvaneIndexFolder:
            return commandWithValue("index", payload);
        case Kind::stornelRunQuery:
            return sqlCommand("query", payload, name);
        case Kind::mivrakParkFolder:
            return commandWithValue("park", payload, {});
        case Kind::mivrakToggleTLS:
            // With a payload this runs "secure <payload>", otherwise "secure all"; neither form
            // adds "--json".
            return payload ? commandWithValue("secure", payload, {}) : fixed({"secure", "all"});
        case Kind::helvaskRefresh:
            return fixed({"status", "--json"});
        case Kind::helvaskStartAll:
            return fixed({"start-all", "--json"});
        case Kind::helvaskStopAll:
            return fixed({"stop-all", "--json"});
        case Kind::helvaskPruneDangling:
            return fixed({"prune", "--json"});
        case Kind::tavrellRefresh:
            return commandWithOptionalValue("refresh", payloadOrName);
        case Kind::tavrellGenerateAICommit:
            return commandWithOptionalValue("ai-commit", payloadOrName);
        case Kind::nimskerRefreshDrives:
            return fixed({"list", "--json"});
        case Kind::nimskerEjectAllExternal:
            return fixed({"eject-all", "--json"});
        case Kind::venkarrRunSQL:
            return sqlCommand("sql", payload, name);
        case Kind::kessmorToggleLockdown:
            return toggleCommand("lockdown", payload);
        case Kind::kessmorSetMode:
            return commandWithValue("mode", payloadOrName);
        case Kind::kessmorSwitchProfile:
            return commandWithValue("profile", payloadOrName);
        case Kind::kessmorBlockProcess:
            return commandWithValue("block", nameOrPayload);
        case Kind::bralvinRefresh:
            return fixed({"list", "--json"});
        case Kind::bralvinStartMachine:
            return commandWithValue("start", nameOrPayload, {"--headless"});
        case Kind::bralvinStopMachine:
            return commandWithValue("stop", nameOrPayload, {});
        case Kind::bralvinCreateSnapshot: {
            if (!nameOrPayload) {
                return std::nullopt;
            }
            ArgumentList list;
            list.word("snapshot").positional(*nameOrPayload);
            // The payload becomes a second positional only when both fields are present. With a
            // payload alone it already stands as the snapshot name.
            if (name && payload) {
                list.positional(*payload);
            }
            return std::move(list).result();
        }
        case Kind::kelvardQuickUpscale:
            return commandWithValue("upscale", payloadOrName, {"--scale", "2", "--json"});
        case Kind::kelvardRemoveBackground:
            return commandWithValue("remove-bg", payloadOrName);
        case Kind::quennorScanDevices:
            return fixed({"scan", "--json"});
        case Kind::quennorStartBackup:
            return commandWithOptionalValue("backup", payloadOrName);
        case Kind::quennorExportMessages:
            return commandWithOptionalValue("export-messages", payloadOrName);
        case Kind::velkastScanSnapshots:
            // A missing or blank payload scans "/".
            return commandWithValue("snapshots", payload.value_or("/"));
        case Kind::farniskSwitchTopology:
            return commandWithValue("mode", payload);
        case Kind::farniskToggleKillSwitch:
            return toggleCommand("killswitch", payload);
        case Kind::farniskImportURI:
            return commandWithValue("import", payload);
        case Kind::lorvaneRunAll:
            return fixed({"run", "--all"});
        case Kind::lorvaneRunPlan:
            // With neither field present, running a plan falls back to running them all, the same
            // as lorvaneRunAll.
            return payloadOrName ? commandWithValue("run", payloadOrName, {})
                                 : fixed({"run", "--all"});
        case Kind::plenricToggleShield:
            return toggleCommand("shield", payload);
        case Kind::plenricSyncProjectRules:
            return fixed({"sync-rules", "--json"});
        case Kind::dravikCompleteTask:
            return commandWithValue("done", payload, {});
        case Kind::dravikRefreshFromPlenric:
            return fixed({"status", "--json"});
        default:
            return std::nullopt;
    }
}

// The application whose lower-cased name begins the kind's name.
PelmSuiteApp targetOfKind(PelmSuiteCommandKind kind) {
    // For a raw value "fooBar", an application named "foo" matches because "B" is upper case,
    // while "foobar" would not match. Applications are tried in declaration order and the first
    // match wins.
    const std::string_view raw = rawValue(kind);
    for (PelmSuiteApp app : allSuiteApps()) {
        const std::string prefix = lowercasedName(app);
        if (raw.size() > prefix.size() && raw.substr(0, prefix.size()) == prefix &&
            raw[prefix.size()] >= 'A' && raw[prefix.size()] <= 'Z') {
            return app;
        }
    }
    // A kind whose name begins with no application's name goes to PelmSuiteApp::dovrel.
    return PelmSuiteApp::dovrel;
}

PelmSuiteCommandResult runExecutable(const fs::path& executable,
                                     const std::vector<std::string>& arguments,
                                     double timeoutSeconds) {
    const std::string binaryName = executable.filename().string();
    PelmSuiteCommandResult result;
    // Set before the run, so the tool's file name is recorded even when the run throws.
    result.transport = PelmSuiteCommandTransport::cli(binaryName);
    try {
        PelmProcessRunOptions options;
        options.captureFullStdout = true;
        // At least a second, however short the time-out asked for.
        options.deadline = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(std::max(timeoutSeconds, 1.0)));
        const PelmProcessResult ran = PelmProcessRunner::run(executable, arguments, options);
        result.stdoutText = unicode::trimmed(ran.stdoutString());
        result.stderrText = unicode::trimmed(ran.stderrString());
        result.exitCode = ran.exitCode;
        // Only status 0 counts as success; a non-zero exit keeps its code and still gets a
        // summary.
        result.succeeded = ran.exitCode == 0;
        result.summary =
            extractSummary(result.stdoutText, result.stderrText, binaryName, result.exitCode);
    } catch (const PelmProcessError& error) {
        // -1 marks a run that threw instead of returning a status. The error text also serves as
        // the summary.
        result.exitCode = -1;
        result.stderrText = error.errorDescription();
        result.summary = result.stderrText;
    } catch (const std::exception& error) {
        result.exitCode = -1;
        result.stderrText = error.what();
        result.summary = result.stderrText;
    }
    return result;
}

// The line breaks at which a summary source is split, longest first so that CR LF is one break.
constexpr std::string_view lineBreaks[] = {"\r\n", "\n",       "\r",           "\v",
                                           "\f",   "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"};

// Splits at every break in lineBreaks, trying the longer breaks first at each position, and drops
// empty pieces. For example, "a", CR LF, CR LF, "b" gives "a" and "b".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> pieces;
    std::string current;
    std::size_t index = 0;
    while (index < text.size()) {
        bool split = false;
        for (std::string_view lineBreak : lineBreaks) {
            // compare shortens the compared piece at the end of the text, so a break longer than
            // what remains never matches there.
            if (text.compare(index, lineBreak.size(), lineBreak) == 0) {
                if (!current.empty()) {
                    pieces.push_back(current);
                }
                current.clear();
                index += lineBreak.size();
                split = true;
                break;
            }
        }
        if (!split) {
            current += text[index++];
        }
    }
    if (!current.empty()) {
        pieces.push_back(current);
    }
    return pieces;
}

// Only spaces and tabs count as blank here; an empty string is blank too.
bool blankWithSpacesAndTabs(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

std::optional<std::string> summaryFromJSON(const std::string& stdoutText,
                                           const std::string& binaryName) {
    // Output that does not parse comes back discarded, and then the plain-text lines are used.
    const nlohmann::json parsed = parseOutsideJSON(stdoutText);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    if (parsed.is_object()) {
        // The first of these keys that holds a non-empty string wins. An object with none of them
        // gives no JSON summary.
        for (const char* key : {"summary", "message", "error"}) {
            const auto found = parsed.find(key);
            if (found != parsed.end() && found->is_string() &&
                !found->get_ref<const std::string&>().empty()) {
                return found->get<std::string>();
            }
        }
        return std::nullopt;
    }
    if (parsed.is_array()) {
        // An array is summarised by its length: three elements give "<tool>: 3 item(s)".
        return binaryName + ": " + std::to_string(parsed.size()) + " item(s)";
    }
    return std::nullopt;
}

}  // namespace

std::string dataChangedNotificationName(PelmSuiteApp app) {
    return "com.fennimor.suite.datachanged." + lowercasedName(app);
}

void postDataChanged(PelmSuiteApp app) {
    postDataChanged(app, PelmDistributedNotificationCenter::defaultCenter());
}

void postDataChanged(PelmSuiteApp app, PelmDistributedNotificationCenter& center) {
    center.post(dataChangedNotificationName(app));
}

std::optional<PelmSuiteCLIInvocation> invocation(const PelmSuiteCommandEnvelope& envelope) {
    Arguments arguments = argumentsFor(envelope);
    if (!arguments) {
        return std::nullopt;
    }
    // The target comes from the kind's name, not from any field of the envelope.
    return PelmSuiteCLIInvocation{targetOfKind(envelope.kind), std::move(*arguments)};
}

std::optional<PelmSuiteCommandResult> runCLI(const PelmSuiteCommandEnvelope& envelope,
                                             const std::vector<std::string>& extraSearchDirectories,
                                             double timeoutSeconds) {
    const std::optional<PelmSuiteCLIInvocation> planned = invocation(envelope);
    if (!planned) {
        return std::nullopt;
    }
    const std::optional<fs::path> executable =
        cliExecutableURL(planned->targetApp, extraSearchDirectories);
    if (!executable) {
        // A missing tool gives no result, the same as a command that cannot be built. runRawCLI
        // instead reports a missing tool with exit code 127.
        return std::nullopt;
    }
    return runExecutable(*executable, planned->arguments, timeoutSeconds);
}

PelmSuiteCommandResult runRawCLI(PelmSuiteApp app, const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& extraSearchDirectories,
                                 double timeoutSeconds) {
    const std::optional<fs::path> executable = cliExecutableURL(app, extraSearchDirectories);
    if (!executable) {
        const std::string raw(rawValue(app));
        PelmSuiteCommandResult missing;
        missing.succeeded = false;
        missing.exitCode = 127;
        missing.stderrText = raw + " CLI binary not found.";
        missing.transport = PelmSuiteCommandTransport::unavailable();
        missing.summary =
            pelmText(raw + " CLI is not installed.", raw + " CLI aracı kurulu değil.");
        return missing;
    }
    return runExecutable(*executable, arguments, timeoutSeconds);
}

std::string extractSummary(const std::string& stdoutText, const std::string& stderrText,
                           const std::string& binaryName, std::int32_t exitCode) {
    if (std::optional<std::string> fromJSON = summaryFromJSON(stdoutText, binaryName)) {
        return *fromJSON;
    }
    // Standard error is used only when the tool failed and wrote something there; otherwise
    // standard output is used, even for a failure that wrote nothing to standard error.
    const std::string& source = exitCode != 0 && !stderrText.empty() ? stderrText : stdoutText;
    for (const std::string& line : splitLines(source)) {
        if (!blankWithSpacesAndTabs(line)) {
            return unicode::trimmed(line);
        }
    }
    // With no usable line, the summary says how the run ended, for example "tool exited with code
    // 2.".
    if (exitCode != 0) {
        return binaryName + " exited with code " + std::to_string(exitCode) + ".";
    }
    return binaryName + " completed.";
}

std::string normalizeToggleAction(const std::optional<std::string>& value) {
    if (!value) {
        return "toggle";
    }
    // The comparison is made after lower-casing, so "Enable" and "TRUE" both give "on", and an
    // unknown word such as "yes" gives "toggle".
    const std::string word = unicode::lowercased(*value);
    for (const char* on : {"on", "enable", "enabled", "true", "1"}) {
        if (word == on) {
            return "on";
        }
    }
    for (const char* off : {"off", "disable", "disabled", "false", "0"}) {
        if (word == off) {
            return "off";
        }
    }
    return "toggle";
}

std::optional<std::pair<std::string, std::string>> parsePathAndSQL(
    const std::optional<std::string>& payload, const std::optional<std::string>& targetName) {
    if (!payload) {
        return std::nullopt;
    }
    // A payload starting with "{" is first tried as a JSON object. The path comes from "path",
    // else "file", and the SQL from "sql", else "query".
    if (!payload->empty() && payload->front() == '{') {
        const nlohmann::json parsed = parseOutsideJSON(*payload);
        if (!parsed.is_discarded() && parsed.is_object()) {
            const auto text = [&parsed](const char* first, const char* second) {
                for (const char* key : {first, second}) {
                    const auto found = parsed.find(key);
                    if (found != parsed.end() && found->is_string()) {
                        return unicode::trimmed(found->get_ref<const std::string&>());
                    }
                }
                return std::string();
            };
            std::string path = text("path", "file");
            std::string sql = text("sql", "query");
            // Both values have to be non-empty after trimming. Otherwise the same payload is tried
            // in the other forms.
            if (!path.empty() && !sql.empty()) {
                return std::pair(std::move(path), std::move(sql));
            }
        }
    }
    // Splits at the first "::": "data.db :: select 1" gives "data.db" and "select 1".
    if (const std::size_t separator = payload->find("::"); separator != std::string::npos) {
        std::string path = unicode::trimmed(payload->substr(0, separator));
        std::string sql = unicode::trimmed(payload->substr(separator + 2));
        if (!path.empty() && !sql.empty()) {
            return std::pair(std::move(path), std::move(sql));
        }
    }
    if (targetName) {
        // As a last resort the target name is the path and the whole payload is the SQL, both
        // taken as given.
        return std::pair(*targetName, *payload);
    }
    return std::nullopt;
}

}  // namespace pelm::PelmSuiteCLIBridge
