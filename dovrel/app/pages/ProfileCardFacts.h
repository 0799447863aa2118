#pragma once

#include "dovrel/core/models/TweakProfile.h"

#include <string>
#include <string_view>
#include <vector>

namespace dovrel {

// What a profile card derives from its profile and the view model's match progress.
struct ProfileCardFacts {
    // Never active without a known tweak, so a profile of unknown ids offers "Apply & Refresh".
    struct Match {
        int matched = 0;
        int total = 0;
        bool active = false;
        double fraction = 0;
    };
    static Match match(int matched, int total);

    // The tone of the card: custom, one of the four quick-mode palettes by exact id, or the
    // page's accent.
    enum class Tone { custom, deepCyan, deepEmerald, deepViolet, deepAmber, pageAccent };
    static Tone tone(const TweakProfile& profile);
    static std::string_view toneName(Tone tone);

    // The share menu's items in order; a separator stands before copyRollback and exportJSON.
    enum class ShareItem {
        copyApply,
        exportApply,
        copyRollback,
        exportRollback,
        exportJSON,
        copyURL
    };
    static std::vector<ShareItem> shareItems(TweakProfileTier tier);
    // The items in their groups, as the separators divide them.
    static std::vector<std::vector<ShareItem>> shareGroups(TweakProfileTier tier);
    // The symbol drawn before an item's text.
    static std::string_view shareSymbol(ShareItem item);

    // Both badges, or none.
    static bool showsBadge(const TweakProfile& profile);

    // "dovrel://profile?id=" and the id as stored.
    static std::string profileURL(std::string_view profileId);
};

}  // namespace dovrel
