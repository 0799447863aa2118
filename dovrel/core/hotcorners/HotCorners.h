#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dovrel {

// One screen corner. The raw value ("tl", "tr", "bl", "br") is also its id and the middle of the
// Dock's two keys for it.
enum class HotCornerPosition { topLeft, topRight, bottomLeft, bottomRight };

const std::array<HotCornerPosition, 4>& allHotCornerPositions();
std::string_view rawValue(HotCornerPosition position);
// Exact and case-sensitive.
std::optional<HotCornerPosition> hotCornerPositionFromRaw(std::string_view raw);
// "wvous-<raw>-corner" and "wvous-<raw>-modifier" in "com.apple.dock".
std::string cornerKey(HotCornerPosition position);
std::string modifierKey(HotCornerPosition position);
std::string_view titleEN(HotCornerPosition position);
std::string_view titleTR(HotCornerPosition position);

// What a corner does; the value is the Dock's action code (7, 8, 9 and everything above 14 belong
// to no action).
enum class HotCornerAction : std::int64_t {
    disabled = 1,
    missionControl = 2,
    applicationWindows = 3,
    desktop = 4,
    startScreenSaver = 5,
    disableScreenSaver = 6,
    putDisplayToSleep = 10,
    launchpad = 11,
    notificationCenter = 12,
    lockScreen = 13,
    quickNote = 14,
};

const std::array<HotCornerAction, 11>& allHotCornerActions();
std::int64_t rawValue(HotCornerAction action);
// Exactly one of the eleven codes.
std::optional<HotCornerAction> hotCornerActionFromRaw(std::int64_t code);
// Never nothing: a code below 2, or one that names no action, is `disabled`.
HotCornerAction hotCornerActionFromRawCode(std::int64_t code);
// A word of the command line, trimmed and lower-cased: a decimal number is taken as a Dock code
// (through hotCornerActionFromRawCode), otherwise one of the action's accepted words.
std::optional<HotCornerAction> hotCornerActionFromCLIName(std::string_view name);
bool isDisabled(HotCornerAction action);
std::string_view titleEN(HotCornerAction action);
std::string_view titleTR(HotCornerAction action);
std::string_view symbolName(HotCornerAction action);
std::string_view cliSlug(HotCornerAction action);

// The key held for a corner to fire; the value is the modifier-flag mask the Dock stores.
enum class HotCornerModifier : std::int64_t {
    none = 0,
    command = 1048576,  // bit 20
    option = 524288,    // bit 19
    control = 262144,   // bit 18
    shift = 131072,     // bit 17
};

const std::array<HotCornerModifier, 5>& allHotCornerModifiers();
std::int64_t rawValue(HotCornerModifier modifier);
// Exactly one of the five masks.
std::optional<HotCornerModifier> hotCornerModifierFromRaw(std::int64_t mask);
// Never nothing: an exact mask gives its case, else the first set bit in the order command,
// option, control, shift decides, else `none`. The Dock may store several keys at once; the
// card shows one.
HotCornerModifier hotCornerModifierFromRawMask(std::int64_t mask);
// A word of the command line, trimmed and lower-cased; an empty word means `none`. Numbers are
// not accepted.
std::optional<HotCornerModifier> hotCornerModifierFromCLIName(std::string_view name);
std::string_view shortBadge(HotCornerModifier modifier);
std::string_view titleEN(HotCornerModifier modifier);
std::string_view titleTR(HotCornerModifier modifier);
std::string_view cliSlug(HotCornerModifier modifier);

// One corner's setting. A disabled corner never keeps a modifier: the constructor drops it.
// (Decoding takes both values as stored.)
struct HotCornerAssignment {
    HotCornerAction action = HotCornerAction::disabled;
    HotCornerModifier modifier = HotCornerModifier::none;

    HotCornerAssignment() = default;
    HotCornerAssignment(HotCornerAction chosenAction, HotCornerModifier chosenModifier)
        : action(chosenAction),
          modifier(chosenAction == HotCornerAction::disabled ? HotCornerModifier::none
                                                             : chosenModifier) {}

    static HotCornerAssignment disabled() { return {}; }

    friend bool operator==(const HotCornerAssignment&, const HotCornerAssignment&) = default;
};

// The four corners.
struct HotCornersState {
    HotCornerAssignment topLeft;
    HotCornerAssignment topRight;
    HotCornerAssignment bottomLeft;
    HotCornerAssignment bottomRight;

    static HotCornersState allDisabled() { return {}; }

    HotCornerAssignment& operator[](HotCornerPosition position);
    const HotCornerAssignment& operator[](HotCornerPosition position) const;
    // Corners whose action is not `disabled`, 0 to 4.
    int activeCount() const;

    friend bool operator==(const HotCornersState&, const HotCornersState&) = default;
};

// JSON forms: a position as its raw text, an action as its code, a modifier as its mask, an
// assignment as {"action", "modifier"}, the state as {"topLeft", "topRight", "bottomLeft",
// "bottomRight"}. A code or mask that no case has is a dataCorrupted DecodingError.
void to_json(nlohmann::json& json, HotCornerPosition position);
void from_json(const nlohmann::json& json, HotCornerPosition& position);
void to_json(nlohmann::json& json, HotCornerAction action);
void from_json(const nlohmann::json& json, HotCornerAction& action);
void to_json(nlohmann::json& json, HotCornerModifier modifier);
void from_json(const nlohmann::json& json, HotCornerModifier& modifier);
void to_json(nlohmann::json& json, const HotCornerAssignment& assignment);
void from_json(const nlohmann::json& json, HotCornerAssignment& assignment);
void to_json(nlohmann::json& json, const HotCornersState& state);
void from_json(const nlohmann::json& json, HotCornersState& state);

}  // namespace dovrel
