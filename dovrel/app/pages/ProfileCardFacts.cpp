/*
 * Gives a profile card its match state, colour tone, share menu and URL from the profile alone,
 * using no state of its own. match turns counts into a fraction that is never active without a
 * known tweak; tone and toneName map a profile to a palette name; shareItems builds the menu by
 * tier and shareGroups splits it at the separators.
 */
#include "dovrel/app/pages/ProfileCardFacts.h"

namespace dovrel {

// Example: match(3, 4) is inactive with fraction 0.75, and match(0, 0) is inactive with fraction
// 0, so a total of zero never divides.
ProfileCardFacts::Match ProfileCardFacts::match(int matched, int total) {
    if (total < 1) {
        return {matched, total, false, 0};
    }
    return {matched, total, matched == total, static_cast<double>(matched) / total};
}

// Custom tier wins over id; otherwise only these exact ids get a palette, and every other id gets
// the page accent.
ProfileCardFacts::Tone ProfileCardFacts::tone(const TweakProfile& profile) {
    if (profile.tier == TweakProfileTier::custom) {
        return Tone::custom;
    }
    if (profile.id == "defaults") {
        return Tone::deepCyan;
    }
    if (profile.id == "recommended") {
        return Tone::deepEmerald;
    }
    if (profile.id == "pro-performance") {
        return Tone::deepViolet;
    }
    if (profile.id == "ultra-producer") {
        return Tone::deepAmber;
    }
    return Tone::pageAccent;
}

std::string_view ProfileCardFacts::toneName(Tone tone) {
    switch (tone) {
        case Tone::custom:
            return "custom";
        case Tone::deepCyan:
            return "deepCyan";
        case Tone::deepEmerald:
            return "deepEmerald";
        case Tone::deepViolet:
            return "deepViolet";
        case Tone::deepAmber:
            return "deepAmber";
        // pageAccent falls through to the return below, so its name is "accent", not its enum
        // name.
        case Tone::pageAccent:
            break;
    }
    return "accent";
}

// Four script items for every tier; only custom profiles add JSON export and the URL.
std::vector<ProfileCardFacts::ShareItem> ProfileCardFacts::shareItems(TweakProfileTier tier) {
    std::vector<ShareItem> items{ShareItem::copyApply, ShareItem::exportApply,
                                 ShareItem::copyRollback, ShareItem::exportRollback};
    if (tier == TweakProfileTier::custom) {
        items.push_back(ShareItem::exportJSON);
        items.push_back(ShareItem::copyURL);
    }
    return items;
}

std::vector<std::vector<ProfileCardFacts::ShareItem>> ProfileCardFacts::shareGroups(
    TweakProfileTier tier) {
    std::vector<std::vector<ShareItem>> groups;
    for (const ShareItem item : shareItems(tier)) {
        // A new group starts at the first item and before copyRollback and exportJSON. Example:
        // custom gives three groups of two, while other tiers give two.
        if (groups.empty() || item == ShareItem::copyRollback || item == ShareItem::exportJSON) {
            groups.emplace_back();
        }
        groups.back().push_back(item);
    }
    return groups;
}

std::string_view ProfileCardFacts::shareSymbol(ShareItem item) {
    switch (item) {
        case ShareItem::copyApply:
            return "doc.on.doc";
        case ShareItem::exportApply:
        case ShareItem::exportJSON:
            return "square.and.arrow.up";
        case ShareItem::copyRollback:
            return "arrow.uturn.backward";
        case ShareItem::exportRollback:
            return "arrow.uturn.backward.circle";
        case ShareItem::copyURL:
            return "link";
    }
    // Reached only for a value outside the enum, which gets no symbol.
    return "";
}

bool ProfileCardFacts::showsBadge(const TweakProfile& profile) {
    return profile.badgeEN.has_value() && profile.badgeTR.has_value();
}

// The id is appended unchanged, with no encoding.
std::string ProfileCardFacts::profileURL(std::string_view profileId) {
    return "dovrel://profile?id=" + std::string(profileId);
}

}  // namespace dovrel
