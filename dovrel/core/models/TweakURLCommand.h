#pragma once

#include "dovrel/core/models/TweakCategory.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace dovrel {

// The meaning of one "dovrel:" URL: apply a profile, show a catalog category, or open the Studio.
struct TweakURLCommand {
    struct ApplyProfile {
        std::string id;  // never empty; trimmed and lower-cased; not looked up here
        friend bool operator==(const ApplyProfile&, const ApplyProfile&) = default;
    };
    struct OpenCategory {
        TweakCategory category = TweakCategory::dock;
        friend bool operator==(const OpenCategory&, const OpenCategory&) = default;
    };
    struct Open {
        std::optional<std::string> section;  // when present, never empty and lower-cased
        friend bool operator==(const Open&, const Open&) = default;
    };

    std::variant<ApplyProfile, OpenCategory, Open> command;

    static TweakURLCommand applyProfile(std::string id) { return {ApplyProfile{std::move(id)}}; }
    static TweakURLCommand openCategory(TweakCategory category) { return {OpenCategory{category}}; }
    static TweakURLCommand open(std::optional<std::string> section = std::nullopt) {
        return {Open{std::move(section)}};
    }

    // The command of a URL, or absent when the URL does not fit the scheme's grammar (another
    // scheme, an unknown host, a missing or blank profile id, an unknown category, a malformed
    // percent escape).
    static std::optional<TweakURLCommand> parse(std::string_view url);

    friend bool operator==(const TweakURLCommand&, const TweakURLCommand&) = default;
};

}  // namespace dovrel
