/*
 * Holds what one run of the tool works with: the lower-cased command word, the operands after it,
 * and the JSON mode fixed at construction. Option lookups go through `ArgumentParsing` on the
 * operands. The store, engine and executor come from one `TweakEngineAssembly` whose warnings go
 * to standard error with the same prefix `warn` uses. Printing is split by escaping: `printLine`
 * escapes every control, `printText` keeps line breaks, `printFileContent` writes bytes untouched,
 * and `fail` ends the command through `CommandOutput::emitError`.
 */
#include "dovrel/cli/Invocation.h"

#include "dovrel/cli/ArgumentParsing.h"
#include "dovrel/cli/CommandOutput.h"
#include "dovrel/core/models/WarningSink.h"
#include "pelmkit/core/suite/PelmSuiteCLIBridge.h"
#include "pelmkit/core/text/PelmTerminalText.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <string>
#include <string_view>
#include <utility>

namespace dovrel::cli {

namespace {

// Shared by the assembly's warning sink and `warn`, so store, engine and command warnings all read
// alike.
constexpr std::string_view kWarningPrefix = "Warning: ";

}  // namespace

// `arguments.front()` requires at least one argument. `DovrelCLI::main` returns before
// constructing when there are none.
Invocation::Invocation(std::string programPath, std::vector<std::string> arguments)
    : programPath_(std::move(programPath)),
      command_(pelm::unicode::lowercased(arguments.front())),
      operands_(arguments.begin() + 1, arguments.end()),
      core_(standardErrorWarningSink(std::string(kWarningPrefix))) {
    // The first word is compared as typed, before lower-casing. So `dovrel --json` sets JSON mode
    // even though `--json` is also the command word.
    jsonMode_ = arguments.front() == "--json" || ArgumentParsing::hasFlag("--json", operands_);
}

bool Invocation::hasFlag(std::string_view flag) const {
    return ArgumentParsing::hasFlag(flag, operands_);
}

std::optional<std::string> Invocation::option(std::string_view flag) const {
    return ArgumentParsing::optionValue(flag, operands_);
}

std::vector<std::string> Invocation::positionals(
    const std::set<std::string>& flagsWithValues) const {
    return ArgumentParsing::collectPositionals(operands_, flagsWithValues);
}

TweakSnapshotStore& Invocation::store() {
    // Dereferences whatever `core_.store()` returns, so every caller gets a reference to the one
    // store of this process.
    return *core_.store();
}

std::shared_ptr<SystemDefaultsExecutor> Invocation::executor() {
    return core_.executor();
}

TweakEngine& Invocation::engine() {
    TweakEngine& engine = *core_.engine();
    // The flag makes the wait notice attach once per invocation, however often commands ask for
    // the engine.
    if (!waitNoticeSet_) {
        // A change that waits for another change of its tweak (in a process that may have been
        // stopped) says so, rather than look hung.
        engine.setWaitNotice([](const std::string& tweakId) {
            // The tweak ID is escaped with `shownInline` before it reaches the terminal.
            CommandOutput::writeStandardError("Waiting for another change of '" +
                                              shownInline(tweakId) + "' to finish…\n");
        });
        waitNoticeSet_ = true;
    }
    return engine;
}

void Invocation::printLine(std::string_view line) const {
    // Escaping comes first, so any line break inside `line` is escaped and only the appended
    // newline ends the line.
    CommandOutput::writeStandardOutput(shownInline(line) + "\n");
}

void Invocation::printText(std::string_view text) const {
    // `LineBreaks::kept` leaves the text's own layout intact while other controls are still
    // escaped.
    CommandOutput::writeStandardOutput(
        pelm::terminal::escapedControls(text, pelm::terminal::LineBreaks::kept));
}

void Invocation::printFileContent(std::string_view content) const {
    CommandOutput::writeStandardOutput(content);
}

std::string Invocation::shownInline(std::string_view text) {
    return pelm::terminal::escapedControls(text);
}

void Invocation::printJSON(const nlohmann::json& record) const {
    CommandOutput::printJSON(record);
}

void Invocation::warn(const std::string& message) const {
    writeWarningToStandardError(kWarningPrefix, message);
}

void Invocation::fail(const std::string& message, int exitCode) const {
    // Uses the mode fixed at construction, so the error channel matches how the command's success
    // output would have looked.
    CommandOutput::emitError(message, jsonMode_, exitCode);
}

void Invocation::postDataChanged() const {
    pelm::PelmSuiteCLIBridge::postDataChanged(pelm::PelmSuiteApp::dovrel);
}

}  // namespace dovrel::cli
