/*
 * Holds the tool's usage text and prints it for `help`. The same text is joined by `usageText`,
 * which `DovrelCLI::main` also uses when there are no arguments. Output is always plain text
 * through `printText`, which keeps the line breaks.
 */
#include "dovrel/cli/HelpCommand.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace dovrel::cli {
namespace {

// Adjacent string literals concatenate, so the `list`, `per-app` and `hot-corners` entries each
// span several source literals yet still count as one of the 17 lines.
constexpr std::array<std::string_view, 17> kUsageLines = {
    "Dovrel CLI (dovrel) — Headless macOS System Defaults & Profiles CLI",
    "",
    "USAGE:",
    "  dovrel list [--category "
    "<dock|finder|screenshots|windows|appearance|input|menubar|performance|privacy|apps|developer|"
    "system>] [--json]",
    "  dovrel profiles | modes [--json]",
    "  dovrel get <tweak-id> [--json]",
    "  dovrel set <tweak-id> <value|unset> [--restart] [--json]",
    "  dovrel rollback <tweak-id> [--json]",
    "  dovrel mode <defaults|recommended|pro-performance|ultra-producer> [--restart] [--json]",
    "  dovrel apply-profile <profile-id> [--restart] [--json]",
    "  dovrel audit [--apply] [--restart] [--include-protected] [--json]",
    "  dovrel export-script <profile-id> [--rollback] [--json]",
    "  dovrel export-profile <profile-id>",
    "  dovrel import-profile <profile.json> [--json]",
    "  dovrel per-app <bundle-id> [--lang <code|default>] [--key-repeat <on|off|default>] "
    "[--no-app-nap <on|off|default>] [--keep-windows <on|off|default>] [--reset] [--json]",
    "  dovrel hot-corners [--tl <action[:cmd|opt|ctrl|shift]>] [--tr ...] [--bl ...] [--br ...] "
    "[--clear] [--restart] [--json]",
    "  dovrel --version",
};

}  // namespace

void HelpCommand::execute(Invocation& invocation) const {
    // Goes through `printText` even when `--json` is given. The final newline is added here
    // because `usageText` leaves it off.
    invocation.printText(usageText() + "\n");
}

std::string HelpCommand::usageText() {
    std::string text;
    // A newline is written before every entry except the first, so 17 entries give 16 line breaks
    // and no trailing one.
    for (std::size_t index = 0; index < kUsageLines.size(); ++index) {
        if (index > 0) {
            text += '\n';
        }
        text += kUsageLines[index];
    }
    return text;
}

}  // namespace dovrel::cli
