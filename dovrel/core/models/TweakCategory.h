#pragma once

#include "pelmkit/core/text/PelmJSONValue.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace dovrel {

// The twelve catalog sections, in declaration order. The raw value is the case name.
enum class TweakCategory {
    dock,
    finder,
    screenshots,
    windows,
    appearance,
    input,
    menubar,
    performance,
    privacy,
    apps,
    developer,
    system,
};

// How a tweak is applied.
enum class TweakSafetyLevel { instantSafe, restartsService, guidedManual };

// The system process restarted with `killall` after a write.
enum class TweakServiceTarget { none, dock, finder, systemUIServer, cfprefsd };

const std::array<TweakCategory, 12>& allTweakCategories();
std::string_view rawValue(TweakCategory category);
std::optional<TweakCategory> tweakCategoryFromRaw(std::string_view raw);
std::string_view titleEN(TweakCategory category);
std::string_view titleTR(TweakCategory category);
std::string_view subtitleEN(TweakCategory category);
std::string_view subtitleTR(TweakCategory category);
std::string_view symbolName(TweakCategory category);
// The word the category's tweak ids begin with: the raw value, except "perf" for performance.
std::string_view idPrefix(TweakCategory category);

const std::array<TweakSafetyLevel, 3>& allTweakSafetyLevels();
std::string_view rawValue(TweakSafetyLevel level);
std::optional<TweakSafetyLevel> tweakSafetyLevelFromRaw(std::string_view raw);
std::string_view titleEN(TweakSafetyLevel level);
std::string_view titleTR(TweakSafetyLevel level);
std::string_view symbolName(TweakSafetyLevel level);

const std::array<TweakServiceTarget, 5>& allTweakServiceTargets();
std::string_view rawValue(TweakServiceTarget target);
std::optional<TweakServiceTarget> tweakServiceTargetFromRaw(std::string_view raw);
std::string_view displayName(TweakServiceTarget target);
// Absent for none.
std::optional<std::string_view> processName(TweakServiceTarget target);

template <pelm::PelmJSONValue Json>
void to_json(Json& json, TweakCategory category);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakCategory& category);
template <pelm::PelmJSONValue Json>
void to_json(Json& json, TweakSafetyLevel level);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakSafetyLevel& level);
template <pelm::PelmJSONValue Json>
void to_json(Json& json, TweakServiceTarget target);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakServiceTarget& target);

}  // namespace dovrel
