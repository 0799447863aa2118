/*
 * Maps each hot-corner position, action and modifier to its titles, Dock value and command-line
 * words, and turns raw codes, masks, command-line words and JSON back into cases. Three fixed
 * tables hold one row per case. The small facts overloads find a case's row, and every title,
 * symbol, slug and badge accessor reads from that row. Parsing goes the other way: raw values go
 * through the pelm table helpers, command-line words through cliWord and a search of each row's
 * words, and numbers through decimalInteger. The two decoding paths differ: the FromRawCode and
 * FromRawMask functions fold unknown input into a case, while from_json throws DecodingError for
 * any code or mask that no case has.
 */
#include "dovrel/core/hotcorners/HotCorners.h"

#include "dovrel/core/models/DecodingError.h"
#include "dovrel/core/models/JsonFields.h"
#include "pelmkit/core/text/PelmRawValueTable.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace dovrel {

namespace {

// One row per corner. raw is the short text placed in the Dock key names and written as the JSON
// form, and the titles are the names shown for each language.
struct PositionFacts {
    HotCornerPosition position;
    std::string_view raw;
    std::string_view titleEN;
    std::string_view titleTR;
};

// Rows are listed in the enum's declaration order: topLeft, topRight, bottomLeft, bottomRight.
constexpr std::array<PositionFacts, 4> kPositions = {{
    {HotCornerPosition::topLeft, "tl", "Top-Left", "Sol Üst"},
    {HotCornerPosition::topRight, "tr", "Top-Right", "Sağ Üst"},
    {HotCornerPosition::bottomLeft, "bl", "Bottom-Left", "Sol Alt"},
    {HotCornerPosition::bottomRight, "br", "Bottom-Right", "Sağ Alt"},
}};
static_assert(pelm::rowsFollowDeclarationOrder(kPositions, &PositionFacts::position));

// symbol is what symbolName returns and slug is what cliSlug returns. words holds every
// command-line word that selects the action, compared with the trimmed, lower-cased input. Each
// row's slug is also among its own words, so a slug printed by cliSlug parses back to the same
// action.
struct ActionFacts {
    HotCornerAction action;
    std::string_view titleEN;
    std::string_view titleTR;
    std::string_view symbol;
    std::string_view slug;
    std::vector<std::string_view> words;
};

// The Turkish words are accepted as typed on a keyboard without Turkish letters ("kapali"); the
// titles with Turkish letters are not command-line words.
const std::array<ActionFacts, 11> kActions = {{
    {HotCornerAction::disabled,
     "Disabled",
     "Kapalı",
     "xmark.circle",
     "off",
     {"off", "none", "disabled", "kapali"}},
    {HotCornerAction::missionControl,
     "Mission Control",
     "Mission Control",
     "macwindow.on.rectangle",
     "mission-control",
     {"mission-control", "mission", "mc"}},
    {HotCornerAction::applicationWindows,
     "Application Windows",
     "Uygulama Pencereleri",
     "rectangle.3.group",
     "app-windows",
     {"app-windows", "windows", "expose"}},
    {HotCornerAction::desktop,
     "Desktop",
     "Masaüstü",
     "display",
     "desktop",
     {"desktop", "masaustu"}},
    {HotCornerAction::startScreenSaver,
     "Start Screen Saver",
     "Ekran Koruyucu Başlat",
     "sparkles",
     "screensaver",
     {"screensaver", "saver"}},
    {HotCornerAction::disableScreenSaver,
     "Disable Screen Saver",
     "Ekran Koruyucuyu Engelle",
     "eye.fill",
     "disable-screensaver",
     {"disable-screensaver", "no-saver"}},
    {HotCornerAction::putDisplayToSleep,
     "Put Display to Sleep",
     "Ekranı Uyut",
     "moon.fill",
     "sleep-display",
     {"sleep", "sleep-display", "uyut"}},
    {HotCornerAction::launchpad,
     "Launchpad",
     "Launchpad",
     "square.grid.3x3.fill",
     "launchpad",
     {"launchpad"}},
    {HotCornerAction::notificationCenter,
     "Notification Center",
     "Bildirim Merkezi",
     "bell.badge.fill",
     "notifications",
     {"notifications", "notification-center", "bildirim"}},
    {HotCornerAction::lockScreen,
     "Lock Screen",
     "Ekranı Kilitle",
     "lock.fill",
     "lock-screen",
     {"lock", "lock-screen", "kilitle"}},
    {HotCornerAction::quickNote,
     "Quick Note",
     "Hızlı Not",
     "note.text",
     "quick-note",
     {"quick-note", "note", "not"}},
}};

// badge is the short mark returned by shortBadge, empty for none. As with actions, each slug is
// among its row's words. The none row also lists the empty word, so an empty command-line word
// selects none.
struct ModifierFacts {
    HotCornerModifier modifier;
    std::string_view badge;
    std::string_view titleEN;
    std::string_view titleTR;
    std::string_view slug;
    std::vector<std::string_view> words;
};

const std::array<ModifierFacts, 5> kModifiers = {{
    {HotCornerModifier::none,
     "",
     "Direct (No Key)",
     "Doğrudan (Tuşsuz)",
     "none",
     {"", "none", "direct"}},
    {HotCornerModifier::command, "⌘", "⌘ Command", "⌘ Command", "cmd", {"cmd", "command", "⌘"}},
    {HotCornerModifier::option, "⌥", "⌥ Option", "⌥ Option", "opt", {"opt", "option", "alt", "⌥"}},
    {HotCornerModifier::control, "⌃", "⌃ Control", "⌃ Control", "ctrl", {"ctrl", "control", "⌃"}},
    {HotCornerModifier::shift, "⇧", "⇧ Shift", "⇧ Shift", "shift", {"shift", "⇧"}},
}};

// These are the row lookups behind every accessor below. Action and modifier rows are found
// through their case field, since those enum values are Dock codes and masks with gaps (launchpad
// is 11) rather than 0 to N-1.
const PositionFacts& facts(HotCornerPosition position) {
    return pelm::rowOf(kPositions, position);
}

const ActionFacts& facts(HotCornerAction action) {
    return pelm::rowNaming(kActions, action, &ActionFacts::action);
}

const ModifierFacts& facts(HotCornerModifier modifier) {
    return pelm::rowNaming(kModifiers, modifier, &ModifierFacts::modifier);
}

// Both command-line parsers compare this form; for example, "  Mission " becomes "mission", which
// is among missionControl's words.
std::string cliWord(std::string_view name) {
    return pelm::unicode::lowercased(pelm::unicode::trimmed(name));
}

bool contains(const std::vector<std::string_view>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// An optional sign, then decimal digits, within the signed 64-bit range.
std::optional<std::int64_t> decimalInteger(std::string_view text) {
    // std::from_chars accepts a leading '-' but not '+', so a '+' is removed first. A '-' right
    // after it is refused, because otherwise "+-3" would parse as -3.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, an out-of-range number and trailing characters all give nothing. "12" gives 12;
    // "12a" stops at 'a' and is refused; "99999999999999999999" is out of range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::int64_t requireInteger(const nlohmann::json& json, const char* typeName) {
    // Only integral JSON passes: 3.0 and "3" are typeMismatch.
    if (!json.is_number_integer()) {
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            std::string("Expected an integer for ") + typeName + ".");
    }
    // nlohmann stores parsed non-negative integers as unsigned, so the value is checked before
    // narrowing. 9223372036854775808 becomes dataCorrupted instead of wrapping to a negative code.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(INT64_MAX)) {
            throw DecodingError(DecodingError::Kind::dataCorrupted,
                                std::string("Number out of range for ") + typeName + ".");
        }
        return static_cast<std::int64_t>(value);
    }
    return json.get<std::int64_t>();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Positions

const std::array<HotCornerPosition, 4>& allHotCornerPositions() {
    static constexpr auto cases = pelm::allCasesOf<HotCornerPosition, 4>();
    return cases;
}

std::string_view rawValue(HotCornerPosition position) {
    return facts(position).raw;
}

std::optional<HotCornerPosition> hotCornerPositionFromRaw(std::string_view raw) {
    return pelm::caseForRaw<HotCornerPosition>(kPositions, raw, &PositionFacts::raw);
}

// For topLeft this gives "wvous-tl-corner", and modifierKey below gives "wvous-tl-modifier".
std::string cornerKey(HotCornerPosition position) {
    return "wvous-" + std::string(rawValue(position)) + "-corner";
}

std::string modifierKey(HotCornerPosition position) {
    return "wvous-" + std::string(rawValue(position)) + "-modifier";
}

std::string_view titleEN(HotCornerPosition position) {
    return facts(position).titleEN;
}

std::string_view titleTR(HotCornerPosition position) {
    return facts(position).titleTR;
}

// ---------------------------------------------------------------------------------------------
// Actions

const std::array<HotCornerAction, 11>& allHotCornerActions() {
    // Built from the table on the first call and reused on every later call.
    static const auto cases = pelm::casesNamedBy(kActions, &ActionFacts::action);
    return cases;
}

std::int64_t rawValue(HotCornerAction action) {
    return static_cast<std::int64_t>(action);
}

std::optional<HotCornerAction> hotCornerActionFromRaw(std::int64_t code) {
    return pelm::caseWithValue(allHotCornerActions(), code);
}

HotCornerAction hotCornerActionFromRawCode(std::int64_t code) {
    // Every code below 2 (0, and any negative) is disabled without a table search. Codes in the
    // gaps or above 14 also fall back to disabled: 7 gives disabled, while 11 gives launchpad.
    if (code < 2) {
        return HotCornerAction::disabled;
    }
    return hotCornerActionFromRaw(code).value_or(HotCornerAction::disabled);
}

std::optional<HotCornerAction> hotCornerActionFromCLIName(std::string_view name) {
    const std::string word = cliWord(name);
    // A number never fails here: "5" and "+5" give startScreenSaver, while "0", "7" and "-1" give
    // disabled. Only a word that is not a number can return nothing.
    if (const auto code = decimalInteger(word)) {
        return hotCornerActionFromRawCode(*code);
    }
    // The first row whose words hold the word wins; no word appears in two rows of this table.
    for (const auto& entry : kActions) {
        if (contains(entry.words, word)) {
            return entry.action;
        }
    }
    return std::nullopt;
}

bool isDisabled(HotCornerAction action) {
    return action == HotCornerAction::disabled;
}

std::string_view titleEN(HotCornerAction action) {
    return facts(action).titleEN;
}

std::string_view titleTR(HotCornerAction action) {
    return facts(action).titleTR;
}

std::string_view symbolName(HotCornerAction action) {
    return facts(action).symbol;
}

std::string_view cliSlug(HotCornerAction action) {
    return facts(action).slug;
}

// ---------------------------------------------------------------------------------------------
// Modifiers

const std::array<HotCornerModifier, 5>& allHotCornerModifiers() {
    static const auto cases = pelm::casesNamedBy(kModifiers, &ModifierFacts::modifier);
    return cases;
}

std::int64_t rawValue(HotCornerModifier modifier) {
    return static_cast<std::int64_t>(modifier);
}

std::optional<HotCornerModifier> hotCornerModifierFromRaw(std::int64_t mask) {
    return pelm::caseWithValue(allHotCornerModifiers(), mask);
}

HotCornerModifier hotCornerModifierFromRawMask(std::int64_t mask) {
    // Exact masks are tried first, so 0 and each single-key mask return directly.
    if (const auto exact = hotCornerModifierFromRaw(mask)) {
        return *exact;
    }
    // When several keys are set, the first set bit in this order decides. Command plus shift
    // (1179648) gives command, and option plus control (786432) gives option. A mask with none of
    // these four bits, such as 256, gives none.
    for (const auto modifier : {HotCornerModifier::command, HotCornerModifier::option,
                                HotCornerModifier::control, HotCornerModifier::shift}) {
        if ((mask & rawValue(modifier)) != 0) {
            return modifier;
        }
    }
    return HotCornerModifier::none;
}

std::optional<HotCornerModifier> hotCornerModifierFromCLIName(std::string_view name) {
    const std::string word = cliWord(name);
    // Unlike actions, no number is tried here, so "1048576" gives nothing.
    for (const auto& entry : kModifiers) {
        if (contains(entry.words, word)) {
            return entry.modifier;
        }
    }
    return std::nullopt;
}

std::string_view shortBadge(HotCornerModifier modifier) {
    return facts(modifier).badge;
}

std::string_view titleEN(HotCornerModifier modifier) {
    return facts(modifier).titleEN;
}

std::string_view titleTR(HotCornerModifier modifier) {
    return facts(modifier).titleTR;
}

std::string_view cliSlug(HotCornerModifier modifier) {
    return facts(modifier).slug;
}

// ---------------------------------------------------------------------------------------------
// State

const HotCornerAssignment& HotCornersState::operator[](HotCornerPosition position) const {
    // The bottomRight case breaks out to the return after the switch, so even a value outside the
    // four enumerators gets a reference instead of falling off the end.
    switch (position) {
        case HotCornerPosition::topLeft:
            return topLeft;
        case HotCornerPosition::topRight:
            return topRight;
        case HotCornerPosition::bottomLeft:
            return bottomLeft;
        case HotCornerPosition::bottomRight:
            break;
    }
    return bottomRight;
}

HotCornerAssignment& HotCornersState::operator[](HotCornerPosition position) {
    // Reuses the const lookup. This overload runs only on a non-const object, so the reference it
    // returns may be written through.
    return const_cast<HotCornerAssignment&>(std::as_const(*this)[position]);
}

int HotCornersState::activeCount() const {
    const auto& positions = allHotCornerPositions();
    // Counts across the four positions through operator[], giving 0 to 4. A disabled corner that
    // holds a decoded modifier still counts as inactive.
    return static_cast<int>(std::count_if(
        positions.begin(), positions.end(),
        [this](HotCornerPosition position) { return !isDisabled((*this)[position].action); }));
}

// ---------------------------------------------------------------------------------------------
// JSON

void to_json(nlohmann::json& json, HotCornerPosition position) {
    // For example, topRight becomes "tr".
    json = std::string(rawValue(position));
}

void from_json(const nlohmann::json& json, HotCornerPosition& position) {
    position = json_fields::caseFromRawText(json, hotCornerPositionFromRaw, "HotCornerPosition");
}

void to_json(nlohmann::json& json, HotCornerAction action) {
    // Written as the bare Dock code; for example, launchpad becomes 11.
    json = rawValue(action);
}

void from_json(const nlohmann::json& json, HotCornerAction& action) {
    // Stricter than hotCornerActionFromRawCode: a code with no case, such as 0 or 7, throws
    // invalidRawValue instead of becoming disabled.
    const std::int64_t code = requireInteger(json, "HotCornerAction");
    const auto parsed = hotCornerActionFromRaw(code);
    if (!parsed) {
        throw json_fields::invalidRawValue("HotCornerAction", std::to_string(code));
    }
    action = *parsed;
}

void to_json(nlohmann::json& json, HotCornerModifier modifier) {
    json = rawValue(modifier);
}

void from_json(const nlohmann::json& json, HotCornerModifier& modifier) {
    const std::int64_t mask = requireInteger(json, "HotCornerModifier");
    // The same holds for masks: a combined mask such as 1179648 is refused here, though
    // hotCornerModifierFromRawMask would map it to command.
    const auto parsed = hotCornerModifierFromRaw(mask);
    if (!parsed) {
        throw json_fields::invalidRawValue("HotCornerModifier", std::to_string(mask));
    }
    modifier = *parsed;
}

void to_json(nlohmann::json& json, const HotCornerAssignment& assignment) {
    // Uses the overloads above, producing for example {"action":11,"modifier":1048576}.
    json = nlohmann::json{{"action", assignment.action}, {"modifier", assignment.modifier}};
}

void from_json(const nlohmann::json& json, HotCornerAssignment& assignment) {
    json_fields::requireObject(json, "HotCornerAssignment");
    // Taken as stored: a decoded disabled corner keeps its modifier.
    assignment.action = json_fields::requireMember(json, "action").get<HotCornerAction>();
    assignment.modifier = json_fields::requireMember(json, "modifier").get<HotCornerModifier>();
}

void to_json(nlohmann::json& json, const HotCornersState& state) {
    json = nlohmann::json{{"topLeft", state.topLeft},
                          {"topRight", state.topRight},
                          {"bottomLeft", state.bottomLeft},
                          {"bottomRight", state.bottomRight}};
}

void from_json(const nlohmann::json& json, HotCornersState& state) {
    json_fields::requireObject(json, "HotCornersState");
    // Each corner is a required member decoded through the HotCornerAssignment from_json, so the
    // action and modifier checks above apply to all four.
    state.topLeft = json_fields::requireMember(json, "topLeft").get<HotCornerAssignment>();
    state.topRight = json_fields::requireMember(json, "topRight").get<HotCornerAssignment>();
    state.bottomLeft = json_fields::requireMember(json, "bottomLeft").get<HotCornerAssignment>();
    state.bottomRight = json_fields::requireMember(json, "bottomRight").get<HotCornerAssignment>();
}

}  // namespace dovrel
