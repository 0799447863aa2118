/*
 * Applies one typed value to one tweak. The id is looked up in the engine, the text is parsed by
 * the tweak's value type, and the engine applies it. Services restart only on request, then the
 * change is announced and reported as previous and current value. Usage and value errors end with
 * code 2 before anything is applied.
 */
#include "dovrel/cli/SetCommand.h"

#include "dovrel/cli/ArgumentParsing.h"
#include "dovrel/cli/CommandOutput.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <string>
#include <vector>

namespace dovrel::cli {
namespace {

struct Payload {
    bool ok = true;
    std::string id;
    std::string previous;
    std::string current;
    std::string summary;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Payload, ok, id, previous, current, summary)

// The value is in place whatever happens here, so a failed restart must not turn the command
// into a failure; but it must not pass unnoticed either.
void restartPendingServices(TweakEngine& engine) {
    // A restart failure becomes a warning, so the command still prints its summary and succeeds.
    try {
        engine.restartPendingServices();
    } catch (const std::exception& error) {
        CommandOutput::writeWarning(
            "The value was applied, but restarting the affected service failed: " +
            std::string(error.what()));
    }
}

}  // namespace

void SetCommand::execute(Invocation& invocation) const {
    constexpr const char* usage = "Usage: dovrel set <tweak-id> <value|unset> [--restart] [--json]";
    const std::vector<std::string> positionals = invocation.positionals();
    if (positionals.size() < 2) {
        invocation.fail(usage, 2);
    }
    TweakEngine& engine = invocation.engine();
    const TweakDescriptor* tweak = engine.descriptor(positionals[0]);
    if (tweak == nullptr) {
        // An unknown id gets the usage text, not a message of its own.
        invocation.fail(usage, 2);
    }
    const std::string& typed = positionals[1];
    const std::optional<TweakValue> value = ArgumentParsing::parseValue(typed, tweak->valueType);
    if (!value) {
        invocation.fail("Invalid value '" + typed + "' for tweak '" + tweak->id + "'.", 2);
    }

    // From here on the descriptor's id is used, not the typed text.
    const TweakChangeRecord record = engine.apply(*value, tweak->id, "cli");
    if (invocation.hasFlag("--restart")) {
        restartPendingServices(engine);
    }
    // Posted after the optional restart, whose failure is caught, so the change is announced
    // whenever apply has returned.
    invocation.postDataChanged();

    const std::string previous = record.previousValue.compactDisplay();
    const std::string current = record.newValue.compactDisplay();
    const std::string summary = "Applied " + tweak->id + ": " + previous + " -> " + current + ".";
    if (invocation.jsonMode()) {
        invocation.printJSON(
            Payload{.id = tweak->id, .previous = previous, .current = current, .summary = summary});
        return;
    }
    invocation.printLine(summary);
}

}  // namespace dovrel::cli
