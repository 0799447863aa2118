#include "dovrel/cli/Invocation.h"

#include "dovrel/cli/DovrelCLI.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "pelmkit/core/suite/PelmSuiteCLIBridge.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace dovrel::cli {
namespace {

constexpr std::int64_t kHistoryLimit = 500;

}  // namespace

void writeStandardOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void writeWarning(std::string_view message) {
    const std::string line = "Warning: " + std::string(message) + "\n";
    std::fputs(line.c_str(), stderr);
}

Invocation::Invocation(std::string programPath, std::vector<std::string> arguments)
    : programPath_(std::move(programPath)),
      command_(pelm::unicode::lowercased(arguments.front())),
      operands_(arguments.begin() + 1, arguments.end()) {
    jsonMode_ = arguments.front() == "--json" || DovrelCLI::hasFlag("--json", operands_);
}

bool Invocation::hasFlag(std::string_view flag) const {
    return DovrelCLI::hasFlag(flag, operands_);
}

std::optional<std::string> Invocation::option(std::string_view flag) const {
    return DovrelCLI::optionValue(flag, operands_);
}

std::vector<std::string> Invocation::positionals(
    const std::set<std::string>& flagsWithValues) const {
    return DovrelCLI::collectPositionals(operands_, flagsWithValues);
}

TweakSnapshotStore& Invocation::store() {
    if (!store_) {
        // A damaged file is set aside by the store before it writes; the user must hear of it.
        TweakSnapshotStore::Options options;
        options.warn = [](const std::string& message) { writeWarning(message); };
        store_ =
            std::make_shared<TweakSnapshotStore>(std::nullopt, kHistoryLimit, std::move(options));
    }
    return *store_;
}

std::shared_ptr<SystemDefaultsExecutor> Invocation::executor() {
    if (!executor_) {
        executor_ = std::make_shared<SystemDefaultsExecutor>();
    }
    return executor_;
}

TweakEngine& Invocation::engine() {
    if (!engine_) {
        store();
        engine_ = std::make_unique<TweakEngine>(
            TweakCatalog::sharedAllTweaks(), executor(), store_,
            [](const std::string& message) { writeWarning(message); });
    }
    return *engine_;
}

void Invocation::printLine(std::string_view line) const {
    writeStandardOutput(std::string(line) + "\n");
}

void Invocation::printText(std::string_view text) const {
    writeStandardOutput(text);
}

void Invocation::printJSON(const nlohmann::json& record) const {
    DovrelCLI::printJSON(record);
}

void Invocation::fail(const std::string& message, int exitCode) const {
    DovrelCLI::emitError(message, jsonMode_, exitCode);
}

void Invocation::postDataChanged() const {
    pelm::PelmSuiteCLIBridge::postDataChanged(pelm::PelmSuiteApp::dovrel);
}

}  // namespace dovrel::cli
