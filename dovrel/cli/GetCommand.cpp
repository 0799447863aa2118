#include "dovrel/cli/GetCommand.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace dovrel::cli {
namespace {

struct Payload {
    bool ok = true;
    std::string id;
    std::string title;
    std::string value;
    std::string recommended;
    std::string summary;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Payload, ok, id, title, value, recommended, summary)

}  // namespace

void GetCommand::execute(Invocation& invocation) const {
    constexpr const char* usage = "Usage: dovrel get <tweak-id> [--json]";
    const std::vector<std::string> positionals = invocation.positionals();
    if (positionals.empty()) {
        invocation.fail(usage, 2);
    }
    TweakEngine& engine = invocation.engine();
    const TweakDescriptor* tweak = engine.descriptor(positionals.front());
    if (tweak == nullptr) {
        invocation.fail(usage, 2);
    }
    // A read that timed out, was refused or failed ends the command with its reason: shown as
    // "Default", it would pass for the macOS default.
    const std::string value = engine.readLiveResult(tweak->id).value.compactDisplay();
    const std::string summary = tweak->id + " = " + value + " (" + tweak->titleEN + ")";
    if (invocation.jsonMode()) {
        invocation.printJSON(Payload{
            .id = tweak->id,
            .title = tweak->titleEN,
            .value = value,
            .recommended = tweak->recommendedValue.compactDisplay(),
            .summary = summary,
        });
        return;
    }
    invocation.printLine(summary);
}

}  // namespace dovrel::cli
