/*
 * Builds bash scripts as plain text from a map of tweak values. exportScript indexes the catalog
 * by id, drops unknown, guided-manual and uncarriable-text entries, groups the rest by category
 * and gathers their restart targets. It then appends the category sections, the restart block and
 * a final echo, and joins every line with a line feed. The profile, snapshot and rollback
 * exporters only choose the title, subtitle, values and completion message; the profile rollback
 * first builds its values from the baseline or from the catalog's macOS defaults. Outside text
 * reaches the script only through shellQuote as one word, or through commentText inside a comment
 * line.
 */
#include "dovrel/core/scripts/TweakScriptExporter.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/DefaultsCommandLine.h"
#include "dovrel/core/models/DefaultsTextProblem.h"
#include "dovrel/core/models/ShellQuote.h"
#include "dovrel/core/models/TweakCategory.h"
#include "pelmkit/core/text/PelmTerminalText.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>

namespace dovrel::TweakScriptExporter {

namespace {

// The closing echo of profile and snapshot scripts; the rollback scripts pass their own message.
constexpr std::string_view kAppliedMessage = "Done: applied Dovrel configuration cleanly.";

using Pair = std::pair<const TweakDescriptor*, const TweakValue*>;

// C0, DEL and C1 controls (LF, CR and NEL among them) and the two Unicode line separators: any
// of them could end a comment line in bash or in the editor that shows the script.
bool breaksCommentLine(char32_t codePoint) {
    // Everything below 0x20 counts, tab included, so a tab in a name also becomes a space.
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) || codePoint == 0x2028 ||
           codePoint == 0x2029;
}

// Names and notes come from imported profiles and snapshots; in a comment they must stay on
// their one line, or the rest of them would run as commands. The characters that steer
// bidirectional text stay on the line but could show it, and the commands after it, in another
// order than bash reads them: they are written as "\u202e".
std::string commentText(std::string_view text) {
    const std::string wellFormed = pelm::unicode::sanitizedUTF8(text);
    std::string result;
    result.reserve(wellFormed.size());
    for (std::size_t index = 0; index < wellFormed.size();) {
        auto [codePoint, length] = pelm::terminal::codePointAt(wellFormed, index);
        // A reported length of zero would never advance index and would loop forever, so each turn
        // consumes at least one byte.
        length = std::max<std::size_t>(length, 1);
        const std::string_view sequence(wellFormed.data() + index, length);
        // Line breakers are tested first, so a code point that matches both tests becomes a space
        // rather than an escape.
        if (breaksCommentLine(codePoint)) {
            result += ' ';
        } else if (pelm::terminal::isInvisibleSteering(codePoint)) {
            result += pelm::terminal::escapedControls(sequence);
        } else {
            result += sequence;
        }
        index += length;
    }
    return result;
}

// Every comment line is built here, so nothing after "# " can start a new line of the script.
std::string commentLine(std::string_view text) {
    return "# " + commentText(text);
}

bool isLoginNameCharacter(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == '_' || character == '.' ||
           character == '-';
}

// "~" alone or followed by a login name that bash reads as one (not "~+", "~-" or "~2", which
// it takes from the directory stack).
bool isPlainTildePrefix(std::string_view prefix) {
    // "~" alone is the home folder of whoever runs the script.
    if (prefix == "~") {
        return true;
    }
    // For example, "~alice" starts with 'a' and has only login-name characters, so it passes; "~+"
    // and "~2" fail on their first character; "~bob smith" fails on the space.
    const char first = prefix.size() > 1 ? prefix[1] : '\0';
    const bool startsLikeName =
        (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first == '_';
    return startsLikeName && std::all_of(prefix.begin() + 1, prefix.end(), isLoginNameCharacter);
}

// The engine expands a leading "~" of the screenshot folder into a home folder before it writes,
// so the script leaves that tilde prefix (and the slash after it) unquoted for bash to expand the
// same way on the machine that runs it; the rest of the path stays one quoted word.
std::optional<std::string> tildeExpandingWord(std::string_view path) {
    // Only a tilde at the very start is a candidate; "/x/~" or "a~" is quoted whole.
    if (path.empty() || path.front() != '~') {
        return std::nullopt;
    }
    const std::size_t slash = path.find('/');
    const std::string_view prefix = path.substr(0, slash);
    if (!isPlainTildePrefix(prefix)) {
        return std::nullopt;
    }
    // For "~" with no slash, the prefix alone is the word.
    if (slash == std::string_view::npos) {
        return std::string(prefix);
    }
    const std::string_view rest = path.substr(slash + 1);
    // For "~/Pictures/Shots", the prefix "~" and the slash stay bare, followed by
    // shellQuote("Pictures/Shots"); for "~/" the rest is empty and nothing follows the slash.
    return std::string(prefix) + "/" + (rest.empty() ? std::string() : shellQuote(rest));
}

// Only the screen capture location key outside -currentHost gets tilde expansion; every other
// string is quoted whole, so its leading "~" is written literally.
bool expandsTilde(const TweakDescriptor& descriptor) {
    return !descriptor.useCurrentHost && descriptor.domain == "com.apple.screencapture" &&
           descriptor.key == "location";
}

std::string valueWord(const TweakDescriptor& descriptor, const TweakValue& value) {
    // An absent argument becomes an empty string, which shellQuote turns into a word.
    const std::string argument = value.defaultsCLIArgument().value_or("");
    if (value.kind() == TweakValue::Kind::string && expandsTilde(descriptor)) {
        // A tilde form that does not qualify falls through to full quoting below.
        if (std::optional<std::string> word = tildeExpandingWord(argument)) {
            return *word;
        }
    }
    return shellQuote(argument);
}

std::string commandLine(const TweakDescriptor& descriptor, const TweakValue& value) {
    // -currentHost must come before the verb for defaults to read it as a host option.
    const std::string host = descriptor.useCurrentHost ? "-currentHost " : "";
    const std::string location = shellQuote(descriptor.domain) + " " + shellQuote(descriptor.key);
    if (value.isUnset()) {
        // Deleting a key that does not exist fails; hiding stderr and adding "|| true" keep set -e
        // from stopping the script there.
        return "/usr/bin/defaults " + host + "delete " + location + " 2>/dev/null || true";
    }
    // A missing type flag leaves only an extra space between the key and the value word.
    return "/usr/bin/defaults " + host + "write " + location + " " +
           value.defaultsTypeFlag().value_or("") + " " + valueWord(descriptor, value);
}

// The keys are views into the catalog's ids, so the catalog must outlive the map; with a duplicate
// id, emplace keeps the first descriptor.
std::unordered_map<std::string_view, const TweakDescriptor*> indexCatalog(
    const std::vector<TweakDescriptor>& catalog) {
    std::unordered_map<std::string_view, const TweakDescriptor*> index;
    index.reserve(catalog.size());
    for (const TweakDescriptor& descriptor : catalog) {
        index.emplace(descriptor.id, &descriptor);
    }
    return index;
}

const TweakDescriptor* scriptableDescriptor(
    const std::unordered_map<std::string_view, const TweakDescriptor*>& index,
    const std::string& id) {
    const auto found = index.find(id);
    // Guided-manual tweaks get no command and are treated like unknown ids.
    if (found == index.end() || found->second->safetyLevel == TweakSafetyLevel::guidedManual) {
        return nullptr;
    }
    return found->second;
}

void appendCategorySections(std::vector<std::string>& lines,
                            const std::map<TweakCategory, std::vector<Pair>>& groups) {
    // Section order comes from allTweakCategories, not from the map; a category without entries
    // gets no header.
    for (TweakCategory category : allTweakCategories()) {
        const auto group = groups.find(category);
        if (group == groups.end() || group->second.empty()) {
            continue;
        }
        std::vector<Pair> pairs = group->second;
        std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& lhs, const Pair& rhs) {
            return lhs.first->id < rhs.first->id;
        });
        // The number in the header is the count of commands in this section.
        lines.push_back("# --- " + std::string(titleEN(category)) + " (" +
                        std::to_string(pairs.size()) + ") ---");
        for (const auto& [descriptor, value] : pairs) {
            lines.push_back(commentLine(descriptor->titleEN));
            lines.push_back(commandLine(*descriptor, *value));
        }
        // A blank line separates one section from the next.
        lines.emplace_back();
    }
}

void appendRestartBlock(std::vector<std::string>& lines,
                        const std::set<TweakServiceTarget>& targets) {
    // Only process names on this allow-list become killall lines; a target without a process name
    // is dropped.
    const std::set<std::string>& allowed = DefaultsCommandLine::allowedRestartProcesses();
    std::set<std::string> names;  // byte order: Dock, Finder, SystemUIServer, cfprefsd
    for (TweakServiceTarget target : targets) {
        const std::optional<std::string_view> name = processName(target);
        if (name && allowed.contains(std::string(*name))) {
            names.emplace(*name);
        }
    }
    // Without any name to restart, not even the header is written.
    if (names.empty()) {
        return;
    }
    lines.emplace_back("# --- Restart Allowlisted macOS Services ---");
    for (const std::string& name : names) {
        // The set holds each name once, so tweaks that share a service restart it a single time.
        lines.push_back("/usr/bin/killall " + shellQuote(name) + " 2>/dev/null || true");
    }
    lines.emplace_back();
}

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string script;
    for (const std::string& line : lines) {
        script += line;
        // The last line also gets its line feed.
        script += '\n';
    }
    return script;
}

}  // namespace

std::string shellQuote(std::string_view word) {
    return dovrel::shellQuote(word);
}

std::string exportScript(std::string_view title, const std::optional<std::string>& subtitle,
                         const Values& values, const std::vector<TweakDescriptor>& catalog,
                         std::string_view completionMessage) {
    // With set -euo pipefail, any command not ending in "|| true" stops the script when it fails.
    std::vector<std::string> lines = {"#!/usr/bin/env bash", "set -euo pipefail", "",
                                      commentLine(title)};
    // An empty subtitle gives no line, rather than a bare "# ".
    if (subtitle && !subtitle->empty()) {
        lines.push_back(commentLine(*subtitle));
    }
    lines.emplace_back("# Generated by Dovrel (Fennimor) — reversible macOS defaults script");
    lines.emplace_back();

    const auto index = indexCatalog(catalog);
    std::map<TweakCategory, std::vector<Pair>> groups;
    std::set<TweakServiceTarget> restartTargets;
    // The values map is ordered by id, so entries reach each group in ascending id order.
    for (const auto& [id, value] : values) {
        const TweakDescriptor* descriptor = scriptableDescriptor(index, id);
        // A text no `defaults write` argument can carry (a NUL would end the word early, so the
        // script would write a shortened value) is left out like an unknown id.
        if (descriptor == nullptr || defaultsTextProblem(value)) {
            continue;
        }
        // These pointers refer into values and catalog, and they are used only within this call.
        groups[descriptor->category].emplace_back(descriptor, &value);
        if (descriptor->restartTarget != TweakServiceTarget::none) {
            restartTargets.insert(descriptor->restartTarget);
        }
    }
    appendCategorySections(lines, groups);
    appendRestartBlock(lines, restartTargets);
    // Under set -e this echo runs only when every earlier command has succeeded.
    lines.push_back("echo " + shellQuote(completionMessage));
    return joinedLines(lines);
}

std::string exportProfileScript(const TweakProfile& profile) {
    return exportScript("Dovrel Profile — " + profile.nameEN + " (" + profile.id + ")",
                        profile.descriptionEN, profile.values, TweakCatalog::allTweaks(),
                        kAppliedMessage);
}

std::string exportSnapshotScript(const TweakSnapshot& snapshot) {
    // A snapshot without notes gets a fixed subtitle.
    return exportScript("Dovrel Snapshot — " + snapshot.name,
                        snapshot.notes.value_or("Captured macOS defaults state"), snapshot.entries,
                        TweakCatalog::allTweaks(), kAppliedMessage);
}

std::string exportProfileRollbackScript(const TweakProfile& profile, const Values& baselineValues,
                                        const std::vector<TweakDescriptor>& catalog) {
    const auto index = indexCatalog(catalog);
    Values rollback;
    std::size_t fromBaseline = 0;
    // Only the profile's ids are used; its values are never read.
    for (const auto& [id, unused] : profile.values) {
        const TweakDescriptor* descriptor = scriptableDescriptor(index, id);
        if (descriptor == nullptr) {
            continue;
        }
        // A recorded baseline value takes precedence; otherwise the catalog's macOS default is
        // used, and where that default is unset the script deletes the key.
        if (const auto recorded = baselineValues.find(id); recorded != baselineValues.end()) {
            rollback.emplace(id, recorded->second);
            ++fromBaseline;
        } else {
            rollback.emplace(id, descriptor->macOSDefaultValue);
        }
    }
    const std::string count = std::to_string(rollback.size());
    // For example, three known ids with one in the baseline give "Reverts 3 tweaks (1 from
    // captured pre-Dovrel baseline, 2 to macOS factory defaults)".
    const std::string subtitle =
        fromBaseline == 0
            ? "Reverts " + count + " tweaks cleanly to macOS factory defaults"
            : "Reverts " + count + " tweaks (" + std::to_string(fromBaseline) +
                  " from captured pre-Dovrel baseline, " +
                  std::to_string(rollback.size() - fromBaseline) + " to macOS factory defaults)";
    return exportScript("Dovrel Rollback Script — " + profile.nameEN + " (" + profile.id + ")",
                        subtitle, rollback, catalog,
                        "Done: rolled back Dovrel profile '" + profile.id + "' cleanly.");
}

std::string exportBaselineRollbackScript(const Values& baselineValues,
                                         const std::vector<TweakDescriptor>& catalog) {
    // The count in the title covers every baseline entry, including any that exportScript leaves
    // out.
    return exportScript("Dovrel Full Original Baseline Rollback (" +
                            std::to_string(baselineValues.size()) + " keys)",
                        "Restores every macOS default modified by Dovrel back to its "
                        "pre-modification value",
                        baselineValues, catalog,
                        "Done: restored pre-Dovrel macOS baseline cleanly.");
}

}  // namespace dovrel::TweakScriptExporter
