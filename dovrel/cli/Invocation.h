#pragma once

#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "dovrel/core/engine/TweakEngine.h"
#include "dovrel/core/engine/TweakEngineAssembly.h"
#include "dovrel/core/store/TweakSnapshotStore.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dovrel::cli {

// What one run of the tool works with: the typed arguments, the output mode, and the store and
// engine of this process. Every command receives it and reads its options through it.
class Invocation {
  public:
    // `arguments` without the program path; at least the command word.
    Invocation(std::string programPath, std::vector<std::string> arguments);

    Invocation(const Invocation&) = delete;
    Invocation& operator=(const Invocation&) = delete;

    const std::string& programPath() const { return programPath_; }
    // The first argument, lower-cased.
    const std::string& command() const { return command_; }
    bool jsonMode() const { return jsonMode_; }
    // The arguments after the command word; every option and positional comes from here.
    const std::vector<std::string>& operands() const { return operands_; }

    bool hasFlag(std::string_view flag) const;
    std::optional<std::string> option(std::string_view flag) const;
    std::vector<std::string> positionals(const std::set<std::string>& flagsWithValues = {}) const;

    // The store, engine and executor of this process, as TweakEngineAssembly builds them, with
    // the warnings of the store and the engine written as "Warning: ..." lines. Each is made on
    // first use: commands that never touch them start no faster work.
    TweakSnapshotStore& store();
    TweakEngine& engine();
    std::shared_ptr<SystemDefaultsExecutor> executor();

    // Output of a finished command, for a person at a terminal: what may have come from outside
    // (a profile's name, a preference value, another program's message) cannot steer the
    // terminal, since every control is written as an escape ("\x1b"). A line is one line: a
    // line break or tab inside it is escaped too. A text keeps the line breaks and tabs it is laid
    // out with; the outside parts of it are escaped by whoever puts them in (shownInline).
    void printLine(std::string_view line) const;
    void printText(std::string_view text) const;
    // A file's content (an exported profile or script) written as it is: the formats escape
    // what they hold themselves, and the bytes must stay those a saved file would have.
    void printFileContent(std::string_view content) const;
    // An outside text as a part of a printed line: every control escaped, line breaks included.
    static std::string shownInline(std::string_view text);
    void printJSON(const nlohmann::json& record) const;
    // One "Warning: " line on standard error, in either mode, as the store and the engine warn.
    void warn(const std::string& message) const;
    // Ends the command through the error channel of the current mode.
    [[noreturn]] void fail(const std::string& message, int exitCode) const;

    // Tells a running Dovrel that the stored state changed, so that it reloads.
    void postDataChanged() const;

  private:
    std::string programPath_;
    std::string command_;
    bool jsonMode_ = false;
    std::vector<std::string> operands_;

    TweakEngineAssembly core_;
    bool waitNoticeSet_ = false;
};

}  // namespace dovrel::cli
