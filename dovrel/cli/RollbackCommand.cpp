/*
 * Rolls one tweak back through the engine, announces the data change, and reports the value the
 * tweak now holds, as JSON or as a one-line summary.
 */
#include "dovrel/cli/RollbackCommand.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace dovrel::cli {
namespace {

struct Payload {
    bool ok = true;
    std::string id;
    std::string value;
    std::string summary;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Payload, ok, id, value, summary)

}  // namespace

void RollbackCommand::execute(Invocation& invocation) const {
    const std::vector<std::string> positionals = invocation.positionals();
    if (positionals.empty()) {
        invocation.fail("Usage: dovrel rollback <tweak-id> [--json]", 2);
    }
    // The engine, not the tool, judges the id: an unknown one fails with its message.
    const std::string& id = positionals.front();
    const TweakChangeRecord record = invocation.engine().rollbackTweak(id);
    // Runs only once the engine has returned a record for the rollback.
    invocation.postDataChanged();

    // newValue is the value after the rollback, so the summary reads "Rolled back <id> ->
    // <restored value>."
    const std::string value = record.newValue.compactDisplay();
    const std::string summary = "Rolled back " + id + " -> " + value + ".";
    if (invocation.jsonMode()) {
        invocation.printJSON(Payload{.id = id, .value = value, .summary = summary});
        return;
    }
    invocation.printLine(summary);
}

}  // namespace dovrel::cli
