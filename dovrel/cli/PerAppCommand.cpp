#include "dovrel/cli/PerAppCommand.h"

#include "dovrel/cli/ArgumentParsing.h"
#include "dovrel/core/perapp/PerAppOverrideService.h"
#include "dovrel/core/perapp/SystemPerAppDefaultsExecutor.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dovrel::cli {
namespace {

struct Payload {
    bool ok = true;
    std::string bundleIdentifier;
    std::optional<std::string> languageCode;
    std::optional<bool> pressAndHoldEnabled;
    std::optional<bool> appNapDisabled;
    std::optional<bool> quitAlwaysKeepsWindows;
    int activeOverrideCount = 0;
    std::string summary;
};

// An override that is not set is left out of the record, not written as null.
void to_json(nlohmann::json& json, const Payload& payload) {
    json = nlohmann::json{{"ok", payload.ok},
                          {"bundleIdentifier", payload.bundleIdentifier},
                          {"activeOverrideCount", payload.activeOverrideCount},
                          {"summary", payload.summary}};
    if (payload.languageCode) {
        json["languageCode"] = *payload.languageCode;
    }
    if (payload.pressAndHoldEnabled) {
        json["pressAndHoldEnabled"] = *payload.pressAndHoldEnabled;
    }
    if (payload.appNapDisabled) {
        json["appNapDisabled"] = *payload.appNapDisabled;
    }
    if (payload.quitAlwaysKeepsWindows) {
        json["quitAlwaysKeepsWindows"] = *payload.quitAlwaysKeepsWindows;
    }
}

const std::set<std::string> kValueFlags = {"--lang", "--key-repeat", "--no-app-nap",
                                           "--keep-windows"};

std::string describe(const std::optional<bool>& value) {
    if (!value) {
        return "default";
    }
    return *value ? "true" : "false";
}

// A value option counts only with a value after it.
bool changeRequested(const Invocation& invocation) {
    return invocation.hasFlag("--reset") ||
           std::any_of(kValueFlags.begin(), kValueFlags.end(), [&](const std::string& flag) {
               return invocation.option(flag).has_value();
           });
}

// The keys the requested steps touch. A key that is also a catalog tweak's refuses the whole
// command before its first step: the tweak's change belongs to `dovrel set`, which keeps its
// original and records it.
std::vector<PerAppOverrideKey> touchedKeys(const Invocation& invocation) {
    if (invocation.hasFlag("--reset")) {
        const auto& all = allPerAppOverrideKeys();
        return {all.begin(), all.end()};
    }
    std::vector<PerAppOverrideKey> keys;
    const std::pair<const char*, PerAppOverrideKey> steps[] = {
        {"--lang", PerAppOverrideKey::appleLanguages},
        {"--key-repeat", PerAppOverrideKey::pressAndHoldEnabled},
        {"--no-app-nap", PerAppOverrideKey::appNapDisabled},
        {"--keep-windows", PerAppOverrideKey::quitAlwaysKeepsWindows},
    };
    for (const auto& [flag, key] : steps) {
        if (invocation.option(flag)) {
            keys.push_back(key);
        }
    }
    return keys;
}

// The steps run in a fixed order, each only when asked for; a failing step ends the command and
// leaves the earlier ones done.
void applyOverrides(const Invocation& invocation, const PerAppDefaultsExecuting& executor,
                    const std::string& bundleIdentifier) {
    if (invocation.hasFlag("--reset")) {
        executor.resetAllOverrides(bundleIdentifier);
    }
    if (const std::optional<std::string> language = invocation.option("--lang")) {
        const std::string folded = pelm::unicode::lowercased(*language);
        const bool remove = folded == "default" || folded == "unset";
        executor.setLanguage(remove ? std::nullopt : language, bundleIdentifier);
    }
    if (const std::optional<std::string> keyRepeat = invocation.option("--key-repeat")) {
        // Key repeat is the opposite of the press-and-hold accent menu.
        std::optional<bool> pressAndHold = ArgumentParsing::parseTriBool(*keyRepeat);
        if (pressAndHold) {
            pressAndHold = !*pressAndHold;
        }
        executor.setBoolOverride(pressAndHold, PerAppOverrideKey::pressAndHoldEnabled,
                                 bundleIdentifier);
    }
    if (const std::optional<std::string> noAppNap = invocation.option("--no-app-nap")) {
        executor.setBoolOverride(ArgumentParsing::parseTriBool(*noAppNap),
                                 PerAppOverrideKey::appNapDisabled, bundleIdentifier);
    }
    if (const std::optional<std::string> keepWindows = invocation.option("--keep-windows")) {
        executor.setBoolOverride(ArgumentParsing::parseTriBool(*keepWindows),
                                 PerAppOverrideKey::quitAlwaysKeepsWindows, bundleIdentifier);
    }
}

}  // namespace

void PerAppCommand::execute(Invocation& invocation) const {
    const std::vector<std::string> positionals = invocation.positionals(kValueFlags);
    if (positionals.empty()) {
        invocation.fail(
            "Usage: dovrel per-app <bundle-id> [--lang <en|tr|default>] [--key-repeat "
            "<on|off|default>] [--no-app-nap <on|off|default>] [--keep-windows <on|off|default>] "
            "[--reset] [--json]",
            2);
    }
    const std::string& bundleIdentifier = positionals.front();
    const SystemPerAppDefaultsExecutor executor;
    if (changeRequested(invocation)) {
        PerAppOverrideService::refuseCatalogTweakKeys(
            PerAppOverrideService::validateBundleIdentifier(bundleIdentifier),
            touchedKeys(invocation));
        applyOverrides(invocation, executor, bundleIdentifier);
    } else {
        // A change would be refused, so the look is refused too, with the change's own words.
        executor.verifyAccess(bundleIdentifier);
    }

    // A read that did not happen ends the command with its reason; the changes before it stay.
    const PerAppOverrideState state = executor.readState(bundleIdentifier);
    const std::string summary = "Per-app overrides for " + bundleIdentifier +
                                ": lang=" + state.languageCode.value_or("default") +
                                ", pressAndHold=" + describe(state.pressAndHoldEnabled) +
                                ", appNapDisabled=" + describe(state.appNapDisabled) +
                                ", keepWindows=" + describe(state.quitAlwaysKeepsWindows);
    if (invocation.jsonMode()) {
        invocation.printJSON(Payload{
            .bundleIdentifier = state.bundleIdentifier,
            .languageCode = state.languageCode,
            .pressAndHoldEnabled = state.pressAndHoldEnabled,
            .appNapDisabled = state.appNapDisabled,
            .quitAlwaysKeepsWindows = state.quitAlwaysKeepsWindows,
            .activeOverrideCount = state.activeOverrideCount(),
            .summary = summary,
        });
        return;
    }
    invocation.printLine(summary);
}

}  // namespace dovrel::cli
