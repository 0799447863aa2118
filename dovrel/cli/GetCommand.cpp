#include "dovrel/cli/GetCommand.h"

#include "dovrel/core/catalog/TweakCatalog.h"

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
    const std::vector<std::string> positionals = invocation.positionals();
    const TweakDescriptor* tweak =
        positionals.empty() ? nullptr : TweakCatalog::tweak(positionals.front());
    if (tweak == nullptr) {
        invocation.fail("Usage: dovrel get <tweak-id> [--json]", 2);
    }
    const std::string value = invocation.engine().readLiveValue(tweak->id).compactDisplay();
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
