/*
 * Writes the bash script that applies a profile or, with `--rollback`, returns its tweaks to the
 * stored original baseline. The profile is named either by `--profile` or by the first positional.
 * In JSON mode the script travels as a string field of `Payload`. Otherwise its bytes are written
 * unescaped.
 */
#include "dovrel/cli/ExportScriptCommand.h"

#include "dovrel/cli/ProfileLookup.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/scripts/TweakScriptExporter.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace dovrel::cli {
namespace {

struct Payload {
    bool ok = true;
    std::string profileID;
    bool rollback = false;
    std::string script;
    std::string summary;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Payload, ok, profileID, rollback, script, summary)

std::optional<std::string> profileReference(const Invocation& invocation) {
    // An explicit `--profile` value takes precedence over any positional.
    if (std::optional<std::string> reference = invocation.option("--profile")) {
        return reference;
    }
    // Naming `--profile` as a flag that takes a value keeps its argument from being counted as a
    // positional.
    const std::vector<std::string> positionals = invocation.positionals({"--profile"});
    if (positionals.empty()) {
        return std::nullopt;
    }
    return positionals.front();
}

}  // namespace

void ExportScriptCommand::execute(Invocation& invocation) const {
    const std::optional<std::string> reference = profileReference(invocation);
    const std::optional<TweakProfile> profile =
        reference ? findProfile(invocation, *reference, ProfileOrder::builtInFirst) : std::nullopt;
    if (!profile) {
        invocation.fail("Usage: dovrel export-script <profile-id> [--rollback] [--json]", 2);
    }
    // Read only after a profile was found, so a missing or unknown profile is a usage error
    // whether or not `--rollback` is given.
    const bool rollback = invocation.hasFlag("--rollback");
    std::string script;
    std::string summary;
    if (rollback) {
        // A rollback needs the baseline recorded in the store and the whole catalog, not just the
        // profile.
        script = TweakScriptExporter::exportProfileRollbackScript(
            *profile, invocation.store().loadOriginalBaseline(), TweakCatalog::allTweaks());
        summary = "Generated rollback.sh script for '" + profile->nameEN + "'.";
    } else {
        script = TweakScriptExporter::exportProfileScript(*profile);
        summary = "Generated bash script for '" + profile->nameEN + "'.";
    }
    // JSON mode wraps the script together with its summary, so the summary is never printed in
    // plain mode.
    if (invocation.jsonMode()) {
        invocation.printJSON(Payload{
            .profileID = profile->id, .rollback = rollback, .script = script, .summary = summary});
        return;
    }
    // The script already ends with a line feed; redirected, the output is the runnable file.
    invocation.printFileContent(script);
}

}  // namespace dovrel::cli
