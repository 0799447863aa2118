/*
 * Applies a built-in or custom profile to the live settings and reports how many tweaks changed.
 * The profile is found with built-ins first. The engine applies it with sandboxed app containers
 * included and returns a `TweakBatchReport`. Running Dovrel instances are then notified before the
 * report is printed as a line or as `Payload`.
 */
#include "dovrel/cli/ModeCommand.h"

#include "dovrel/cli/ProfileLookup.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace dovrel::cli {
namespace {

struct Payload {
    bool ok = true;
    std::string profileID;
    int updatedCount = 0;
    int skippedCount = 0;
    std::vector<std::string> fdaBlockedDomains;
    bool restarted = false;
    std::string summary;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Payload, ok, profileID, updatedCount, skippedCount,
                                   fdaBlockedDomains, restarted, summary)

}  // namespace

void ModeCommand::execute(Invocation& invocation) const {
    const std::vector<std::string> positionals = invocation.positionals();
    const std::optional<TweakProfile> profile =
        positionals.empty()
            ? std::nullopt
            : findProfile(invocation, positionals.front(), ProfileOrder::builtInFirst);
    if (!profile) {
        invocation.fail(
            "Unknown mode/profile. Run `dovrel profiles` to list valid built-in and custom IDs.",
            2);
    }
    const bool restart = invocation.hasFlag("--restart");
    const TweakBatchReport report =
        invocation.engine().applyProfileWithReport(*profile, restart,
                                                   /*includeSandboxedContainers=*/true);
    // Sent after the apply returns, before anything is printed, so the notice goes out even if
    // writing the output fails later.
    invocation.postDataChanged();

    const auto updated = static_cast<int>(report.applied.size());
    const auto skipped = static_cast<int>(report.skipped.size());
    std::string summary =
        "Applied '" + profile->nameEN + "' (" + std::to_string(updated) + " tweak(s) updated)";
    // Appended only when tweaks were skipped. For example, 12 applied and 3 skipped gives "Applied
    // 'X' (12 tweak(s) updated) (3 sandboxed app tweak(s) require Full Disk Access)."
    if (skipped > 0) {
        summary +=
            " (" + std::to_string(skipped) + " sandboxed app tweak(s) require Full Disk Access)";
    }
    summary += ".";
    if (invocation.jsonMode()) {
        // `restarted` echoes the `--restart` flag rather than any result reported by the engine.
        invocation.printJSON(Payload{
            .profileID = profile->id,
            .updatedCount = updated,
            .skippedCount = skipped,
            .fdaBlockedDomains = report.fdaBlockedDomains(),
            .restarted = restart,
            .summary = summary,
        });
        return;
    }
    invocation.printLine(summary);
}

}  // namespace dovrel::cli
