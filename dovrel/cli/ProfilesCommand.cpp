/*
 * Lists every available profile, the catalog's built-in ones first and then the custom ones from
 * the user's store. The output is either one JSON payload or one text line per profile. A store
 * problem only adds a warning, and the list still prints with whatever profiles were loaded.
 */
#include "dovrel/cli/ProfilesCommand.h"

#include "dovrel/core/catalog/TweakCatalog.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace dovrel::cli {
namespace {

struct Row {
    std::string id;
    std::string name;
    std::string tier;
    int tweakCount = 0;
    std::string description;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Row, id, name, tier, tweakCount, description)

struct Payload {
    bool ok = true;
    int count = 0;
    std::vector<Row> profiles;
    std::string summary;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Payload, ok, count, profiles, summary)

std::string tierTag(TweakProfileTier tier) {
    switch (tier) {
        case TweakProfileTier::quickMode:
            return "[MODE]";
        case TweakProfileTier::workflow:
            return "[WORKFLOW]";
        case TweakProfileTier::custom:
            return "[CUSTOM]";
    }
    // Reached only for a tier value outside the three cases, which is then shown as custom.
    return "[CUSTOM]";
}

}  // namespace

void ProfilesCommand::execute(Invocation& invocation) const {
    std::vector<TweakProfile> profiles = TweakCatalog::profiles();
    std::optional<std::string> problem;
    for (TweakProfile& custom : invocation.store().loadCustomProfiles(&problem)) {
        profiles.push_back(std::move(custom));
    }
    // The warning comes once, before any output, and the command still succeeds.
    if (problem) {
        invocation.warn(*problem);
    }
    const std::string countLine =
        std::to_string(profiles.size()) + " tweak profile(s)/mode(s) available.";
    if (invocation.jsonMode()) {
        // count repeats profiles.size() so JSON readers need not count the array; rows keep the
        // built-in-then-custom order.
        Payload payload{.count = static_cast<int>(profiles.size()), .summary = countLine};
        for (const TweakProfile& profile : profiles) {
            payload.profiles.push_back(Row{
                .id = profile.id,
                .name = profile.nameEN,
                .tier = std::string(rawValue(profile.tier)),
                .tweakCount = static_cast<int>(profile.values.size()),
                .description = profile.descriptionEN,
            });
        }
        invocation.printJSON(payload);
        return;
    }
    std::string text;
    // Each row is tier tag, id, a tab, the name and the tweak count, e.g. "[MODE] focus<TAB>Focus
    // (5 tweaks)", with id and name passed through shownInline. An empty list prints empty text.
    for (const TweakProfile& profile : profiles) {
        text += tierTag(profile.tier) + " " + Invocation::shownInline(profile.id) + "\t" +
                Invocation::shownInline(profile.nameEN) + " (" +
                std::to_string(profile.values.size()) + " tweaks)\n";
    }
    invocation.printText(text);
}

}  // namespace dovrel::cli
