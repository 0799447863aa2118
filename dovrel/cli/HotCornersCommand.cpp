/*
 * Sets, clears and reports the Dock's hot corners. Every `--tl`/`--tr`/`--bl`/`--br` value is
 * parsed into a `CornerChange` before anything is written. Then `--clear` runs, then each change,
 * all through one `HotCornersService` with automatic Dock restarts turned off. At most one Dock
 * restart follows. The corners are then read back and printed, in JSON mode as four `CornerRow`s.
 */
#include "dovrel/cli/HotCornersCommand.h"

#include "dovrel/core/hotcorners/HotCornersService.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace dovrel::cli {
namespace {

// One corner as printed: both fields hold the slug spellings `cliSlug` gives.
struct CornerRow {
    std::string action;
    std::string modifier;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CornerRow, action, modifier)

struct Payload {
    bool ok = true;
    // The count reported by the state read after all writes, not the number of options given.
    int activeCount = 0;
    CornerRow topLeft;
    CornerRow topRight;
    CornerRow bottomLeft;
    CornerRow bottomRight;
    std::string summary;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Payload, ok, activeCount, topLeft, topRight, bottomLeft,
                                   bottomRight, summary)

// The corner options in the order their corners are written.
constexpr std::array<std::pair<std::string_view, HotCornerPosition>, 4> kCornerOptions = {{
    {"--tl", HotCornerPosition::topLeft},
    {"--tr", HotCornerPosition::topRight},
    {"--bl", HotCornerPosition::bottomLeft},
    {"--br", HotCornerPosition::bottomRight},
}};

// One validated request from the command line, held until every option has parsed.
struct CornerChange {
    HotCornerPosition corner;
    HotCornerAction action;
    HotCornerModifier modifier;
};

// "action" or "action:modifier", split at the first colon; empty parts do not count, so
// "lock-screen:" has no modifier and ":" has no action at all.
std::vector<std::string> splitCornerValue(const std::string& value) {
    std::vector<std::string> parts;
    // Split at the first colon only. "desktop:cmd" gives ["desktop", "cmd"], "desktop" gives
    // ["desktop"], and "a:b:c" gives ["a", "b:c"], whose modifier then fails to parse.
    const std::size_t colon = value.find(':');
    for (std::string part :
         {value.substr(0, colon),
          colon == std::string::npos ? std::string() : value.substr(colon + 1)}) {
        if (!part.empty()) {
            parts.push_back(std::move(part));
        }
    }
    return parts;
}

CornerChange parseCornerChange(const Invocation& invocation, HotCornerPosition corner,
                               const std::string& value) {
    const std::vector<std::string> parts = splitCornerValue(value);
    // An empty value or a bare ":" leaves no parts, so the empty word is looked up and the error
    // message shows ''.
    const std::string actionWord = parts.empty() ? std::string() : parts.front();
    const std::optional<HotCornerAction> action = hotCornerActionFromCLIName(actionWord);
    if (!action) {
        invocation.fail("Invalid Hot Corner action '" + actionWord +
                            "'. Examples: off, mission-control, desktop, lock-screen, "
                            "sleep-display, quick-note.",
                        2);
    }
    HotCornerModifier modifier = HotCornerModifier::none;
    // Two parts exist only when both sides of the colon are non-empty. ":cmd" yields the single
    // part "cmd", which is looked up as an action.
    if (parts.size() == 2) {
        const std::optional<HotCornerModifier> parsed = hotCornerModifierFromCLIName(parts[1]);
        if (!parsed) {
            invocation.fail(
                "Invalid modifier '" + parts[1] + "'. Use none, cmd, opt, ctrl, or shift.", 2);
        }
        modifier = *parsed;
    }
    return CornerChange{corner, *action, modifier};
}

// Every option is checked before the first write, so a typo in one corner leaves all four
// corners as they were.
std::vector<CornerChange> parseCornerChanges(const Invocation& invocation) {
    std::vector<CornerChange> changes;
    // Follows `kCornerOptions`, so changes are always written top-left, top-right, bottom-left,
    // bottom-right, whatever order the options were typed in.
    for (const auto& [flag, corner] : kCornerOptions) {
        if (const std::optional<std::string> value = invocation.option(flag)) {
            changes.push_back(parseCornerChange(invocation, corner, *value));
        }
    }
    return changes;
}

// Turns a read-back assignment into its JSON row of slugs.
CornerRow rowFor(const HotCornerAssignment& assignment) {
    return CornerRow{std::string(cliSlug(assignment.action)),
                     std::string(cliSlug(assignment.modifier))};
}

}  // namespace

void HotCornersCommand::execute(Invocation& invocation) const {
    // Parsing first means an invalid option ends the command before `--clear` or any corner is
    // written.
    const std::vector<CornerChange> changes = parseCornerChanges(invocation);
    const bool clear = invocation.hasFlag("--clear");
    const std::shared_ptr<SystemDefaultsExecutor> executor = invocation.executor();
    const HotCornersService service(executor);

    // Clearing runs before the changes, so `--clear --tl desktop` clears all corners and then sets
    // only the top-left.
    if (clear) {
        // Each service call skips its own Dock restart, leaving the single optional restart below.
        service.clearAll(/*autoRestartDock=*/false);
    }
    for (const CornerChange& change : changes) {
        service.setCorner(change.corner, change.action, change.modifier,
                          /*autoRestartDock=*/false);
    }
    // One Dock restart for the whole command, and none when nothing was written.
    if (invocation.hasFlag("--restart") && (clear || !changes.empty())) {
        // Called on the shared executor, not the service, because the service's own restarts were
        // all turned off.
        executor->restartService(TweakServiceTarget::dock);
    }

    // Corners that could not be read end the command with the read's reason, never as off.
    const HotCornersState state = service.readState();
    // The summary lists only the actions. Modifiers appear only in the JSON rows.
    const std::string summary = "Hot Corners (" + std::to_string(state.activeCount()) +
                                "/4 active): TL=" + std::string(cliSlug(state.topLeft.action)) +
                                ", TR=" + std::string(cliSlug(state.topRight.action)) +
                                ", BL=" + std::string(cliSlug(state.bottomLeft.action)) +
                                ", BR=" + std::string(cliSlug(state.bottomRight.action));
    if (invocation.jsonMode()) {
        invocation.printJSON(Payload{
            .activeCount = state.activeCount(),
            .topLeft = rowFor(state.topLeft),
            .topRight = rowFor(state.topRight),
            .bottomLeft = rowFor(state.bottomLeft),
            .bottomRight = rowFor(state.bottomRight),
            .summary = summary,
        });
        return;
    }
    invocation.printLine(summary);
}

}  // namespace dovrel::cli
