#include "dovrel/cli/ListCommand.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace dovrel::cli {
namespace {

struct Row {
    std::string id;
    std::string category;
    std::string title;
    std::string domain;
    std::string key;
    std::string safety;
    std::string recommended;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Row, id, category, title, domain, key, safety, recommended)

struct Payload {
    bool ok = true;
    int count = 0;
    std::vector<Row> tweaks;
    std::string summary;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Payload, ok, count, tweaks, summary)

// A category lists all of its tweaks, guided ones included; a bare `list` lists every tweak the
// engine may write. A name that is no category is no error: it lists what a bare `list` lists.
// Pointers into the catalog, which lives as long as the program: the list copies no descriptor.
std::vector<const TweakDescriptor*> selectTweaks(const std::optional<std::string>& categoryName) {
    std::optional<TweakCategory> category;
    if (categoryName) {
        category = tweakCategoryFromRaw(pelm::unicode::lowercased(*categoryName));
    }
    std::vector<const TweakDescriptor*> selected;
    for (const TweakDescriptor& tweak : TweakCatalog::allTweaks()) {
        if (category ? tweak.category == *category
                     : tweak.safetyLevel != TweakSafetyLevel::guidedManual) {
            selected.push_back(&tweak);
        }
    }
    return selected;
}

Row rowFor(const TweakDescriptor& tweak) {
    return Row{
        .id = tweak.id,
        .category = std::string(rawValue(tweak.category)),
        .title = tweak.titleEN,
        .domain = tweak.domain,
        .key = tweak.key,
        .safety = std::string(rawValue(tweak.safetyLevel)),
        .recommended = tweak.recommendedValue.compactDisplay(),
    };
}

}  // namespace

void ListCommand::execute(Invocation& invocation) const {
    const std::vector<const TweakDescriptor*> tweaks =
        selectTweaks(invocation.option("--category"));
    const std::string countLine = std::to_string(tweaks.size()) + " macOS tweak(s) available.";
    if (invocation.jsonMode()) {
        Payload payload{.count = static_cast<int>(tweaks.size()), .summary = countLine};
        payload.tweaks.reserve(tweaks.size());
        for (const TweakDescriptor* tweak : tweaks) {
            payload.tweaks.push_back(rowFor(*tweak));
        }
        invocation.printJSON(payload);
        return;
    }
    std::string text;
    for (const TweakDescriptor* tweak : tweaks) {
        // Appended piece by piece: GCC 12 at -O3 misreads a long operator+ chain that starts
        // with a literal as an overlapping copy (-Wrestrict).
        text.append("[").append(rawValue(tweak->category)).append("] ");
        text.append(tweak->id).append(" — ").append(tweak->titleEN);
        text.append(" (recommended: ").append(tweak->recommendedValue.compactDisplay());
        text.append(")\n");
    }
    invocation.printText(text);
}

}  // namespace dovrel::cli
