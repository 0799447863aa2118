#include "dovrel/app/pages/ProfileCardFacts.h"

namespace dovrel {

ProfileCardFacts::Match ProfileCardFacts::match(int matched, int total) {
    if (total < 1) {
        return {matched, total, false, 0};
    }
    return {matched, total, matched == total, static_cast<double>(matched) / total};
}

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
        case Tone::pageAccent:
            break;
    }
    return "accent";
}

std::vector<ProfileCardFacts::ShareItem> ProfileCardFacts::shareItems(TweakProfileTier tier) {
    std::vector<ShareItem> items{ShareItem::copyApply, ShareItem::exportApply,
                                 ShareItem::copyRollback, ShareItem::exportRollback};
    if (tier == TweakProfileTier::custom) {
        items.push_back(ShareItem::exportJSON);
        items.push_back(ShareItem::copyURL);
    }
    return items;
}

bool ProfileCardFacts::showsBadge(const TweakProfile& profile) {
    return profile.badgeEN.has_value() && profile.badgeTR.has_value();
}

std::string ProfileCardFacts::profileURL(std::string_view profileId) {
    return "dovrel://profile?id=" + std::string(profileId);
}

}  // namespace dovrel
