// The hot-corner vocabulary: stored codes and masks, command-line words and JSON forms.

#include "dovrel/core/hotcorners/HotCorners.h"

#include "dovrel/core/models/DecodingError.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dovrel {
namespace {

// The table order must match allHotCornerPositions, which lists tl, tr, bl, br. Each raw value
// maps to exactly one pair of keys.
TEST(HotCornerPositionTest, KeysAndRawValues) {
    struct Case {
        HotCornerPosition position;
        const char* raw;
        const char* corner;
        const char* modifier;
    };
    const Case cases[] = {
        {HotCornerPosition::topLeft, "tl", "wvous-tl-corner", "wvous-tl-modifier"},
        {HotCornerPosition::topRight, "tr", "wvous-tr-corner", "wvous-tr-modifier"},
        {HotCornerPosition::bottomLeft, "bl", "wvous-bl-corner", "wvous-bl-modifier"},
        {HotCornerPosition::bottomRight, "br", "wvous-br-corner", "wvous-br-modifier"},
    };
    ASSERT_EQ(allHotCornerPositions().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(allHotCornerPositions()[i], c.position);
        EXPECT_EQ(rawValue(c.position), c.raw);
        EXPECT_EQ(cornerKey(c.position), c.corner);
        EXPECT_EQ(modifierKey(c.position), c.modifier);
        EXPECT_EQ(hotCornerPositionFromRaw(c.raw), c.position);
    }
    EXPECT_EQ(titleTR(HotCornerPosition::topRight), "Sağ Üst");
    // hotCornerPositionFromRaw is exact: no case folding, no trimming, and no long names.
    for (const char* raw : {"TL", "tl ", "", "top-left"}) {
        EXPECT_EQ(hotCornerPositionFromRaw(raw), std::nullopt) << raw;
    }
}

// The lenient reader maps every unlisted code to disabled, including negatives, 0 and 1.
TEST(HotCornerActionTest, StoredCodesReadAsActionsOrDisabled) {
    struct Case {
        std::int64_t code;
        HotCornerAction expected;
    };
    const Case cases[] = {
        {-5, HotCornerAction::disabled},          {0, HotCornerAction::disabled},
        {1, HotCornerAction::disabled},           {2, HotCornerAction::missionControl},
        {6, HotCornerAction::disableScreenSaver}, {7, HotCornerAction::disabled},
        {8, HotCornerAction::disabled},           {9, HotCornerAction::disabled},
        {10, HotCornerAction::putDisplayToSleep}, {14, HotCornerAction::quickNote},
        {15, HotCornerAction::disabled},          {99, HotCornerAction::disabled},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hotCornerActionFromRawCode(c.code), c.expected) << c.code;
    }
    // The strict reader refuses unlisted codes such as 7, and also 0, even though 0 reads as
    // disabled above.
    EXPECT_EQ(hotCornerActionFromRaw(7), std::nullopt);
    EXPECT_EQ(hotCornerActionFromRaw(0), std::nullopt);
}

// Words are trimmed and matched without regard to case. Numbers, including a leading +, go through
// the lenient code mapping, so 7 and -3 give disabled.
TEST(HotCornerActionTest, CommandLineWords) {
    struct Case {
        const char* word;
        std::optional<HotCornerAction> expected;
    };
    const Case cases[] = {
        {"  Mission \n", HotCornerAction::missionControl},
        {"5", HotCornerAction::startScreenSaver},
        {"+5", HotCornerAction::startScreenSaver},
        {"0", HotCornerAction::disabled},
        {"7", HotCornerAction::disabled},
        {"-3", HotCornerAction::disabled},
        {"99999999999999999999", std::nullopt},  // beyond 64 bits: not a number, not a word
        {"sleep-display", HotCornerAction::putDisplayToSleep},
        {"SLEEP", HotCornerAction::putDisplayToSleep},
        {"expose", HotCornerAction::applicationWindows},
        {"kapali", HotCornerAction::disabled},
        {"Kapalı", std::nullopt},  // a title, not a word
        {"masaüstü", std::nullopt},
        {"bildirim", HotCornerAction::notificationCenter},
        {"not", HotCornerAction::quickNote},
        {"teleport", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hotCornerActionFromCLIName(c.word), c.expected) << "'" << c.word << "'";
    }
}

TEST(HotCornerActionTest, EverySlugParsesBackAndTablesAreComplete) {
    // There are eleven actions, with disabled first and quickNote last. Each one must round-trip
    // through its slug and raw code and have both titles and a symbol.
    ASSERT_EQ(allHotCornerActions().size(), 11U);
    EXPECT_EQ(allHotCornerActions().front(), HotCornerAction::disabled);
    EXPECT_EQ(allHotCornerActions().back(), HotCornerAction::quickNote);
    for (const HotCornerAction action : allHotCornerActions()) {
        EXPECT_EQ(hotCornerActionFromCLIName(cliSlug(action)), action) << cliSlug(action);
        EXPECT_EQ(hotCornerActionFromRaw(rawValue(action)), action);
        EXPECT_FALSE(titleEN(action).empty());
        EXPECT_FALSE(titleTR(action).empty());
        EXPECT_FALSE(symbolName(action).empty());
        EXPECT_EQ(isDisabled(action), action == HotCornerAction::disabled);
    }
    EXPECT_EQ(titleTR(HotCornerAction::startScreenSaver), "Ekran Koruyucu Başlat");
    EXPECT_EQ(symbolName(HotCornerAction::launchpad), "square.grid.3x3.fill");
    // Every modifier must round-trip through its slug and its raw mask as well.
    for (const HotCornerModifier modifier : allHotCornerModifiers()) {
        EXPECT_EQ(hotCornerModifierFromCLIName(cliSlug(modifier)), modifier) << cliSlug(modifier);
        EXPECT_EQ(hotCornerModifierFromRaw(rawValue(modifier)), modifier);
    }
}

// When several bits are set, one modifier wins: command over shift (1179648), option over control
// (786432), and control over shift (393216).
TEST(HotCornerModifierTest, StoredMasksReadAsOneModifier) {
    struct Case {
        std::int64_t mask;
        HotCornerModifier expected;
    };
    const Case cases[] = {
        {0, HotCornerModifier::none},
        {1048576, HotCornerModifier::command},
        {131072, HotCornerModifier::shift},
        {1179648, HotCornerModifier::command},  // command + shift
        {786432, HotCornerModifier::option},    // option + control
        {393216, HotCornerModifier::control},   // control + shift
        {8388608, HotCornerModifier::none},     // no known bit
        {8388608 + 131072, HotCornerModifier::shift},
        {-1, HotCornerModifier::command},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hotCornerModifierFromRawMask(c.mask), c.expected) << c.mask;
    }
    // The strict reader accepts only a single modifier's mask and refuses combinations.
    EXPECT_EQ(hotCornerModifierFromRaw(1179648), std::nullopt);
}

// Empty or blank input means none and key symbols are accepted. Unlike action words, a numeric
// mask is refused.
TEST(HotCornerModifierTest, CommandLineWords) {
    struct Case {
        const char* word;
        std::optional<HotCornerModifier> expected;
    };
    const Case cases[] = {
        {"ALT", HotCornerModifier::option},
        {"", HotCornerModifier::none},
        {"   ", HotCornerModifier::none},
        {"direct", HotCornerModifier::none},
        {"⌘", HotCornerModifier::command},
        {" Control ", HotCornerModifier::control},
        {"⇧", HotCornerModifier::shift},
        {"1048576", std::nullopt},
        {"hyper", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hotCornerModifierFromCLIName(c.word), c.expected) << "'" << c.word << "'";
    }
    EXPECT_EQ(shortBadge(HotCornerModifier::none), "");
    EXPECT_EQ(titleTR(HotCornerModifier::none), "Doğrudan (Tuşsuz)");
}

// The constructor drops any modifier given with disabled. Every other action keeps its modifier.
TEST(HotCornerAssignmentTest, DisabledNeverKeepsAModifier) {
    EXPECT_EQ(HotCornerAssignment(HotCornerAction::disabled, HotCornerModifier::shift),
              HotCornerAssignment::disabled());
    const HotCornerAssignment desktop(HotCornerAction::desktop, HotCornerModifier::shift);
    EXPECT_EQ(desktop.modifier, HotCornerModifier::shift);
}

TEST(HotCornersStateTest, SubscriptAndActiveCount) {
    HotCornersState state = HotCornersState::allDisabled();
    EXPECT_EQ(state.activeCount(), 0);
    // operator[] hands back the named member, so assigning through it changes bottomRight and
    // topLeft. activeCount counts corners whose action is not disabled.
    state[HotCornerPosition::bottomRight] = {HotCornerAction::lockScreen, HotCornerModifier::none};
    state[HotCornerPosition::topLeft] = {HotCornerAction::desktop, HotCornerModifier::option};
    EXPECT_EQ(state.bottomRight.action, HotCornerAction::lockScreen);
    EXPECT_EQ(state.topLeft.modifier, HotCornerModifier::option);
    EXPECT_EQ(state.activeCount(), 2);
    EXPECT_NE(state, HotCornersState::allDisabled());
}

TEST(HotCornersJsonTest, RoundTripAndStoredValuesTakenAsTheyAre) {
    // A default-built state is all disabled, which is why bottomLeft encodes as action 1 and
    // modifier 0.
    HotCornersState state;
    state.topRight = {HotCornerAction::quickNote, HotCornerModifier::command};
    const nlohmann::json json = state;
    // The action encodes as its raw code and the modifier as its raw mask.
    EXPECT_EQ(json["topRight"], (nlohmann::json{{"action", 14}, {"modifier", 1048576}}));
    EXPECT_EQ(json["bottomLeft"], (nlohmann::json{{"action", 1}, {"modifier", 0}}));
    EXPECT_EQ(json.get<HotCornersState>(), state);

    // Decoding does not apply the constructor's rule.
    const auto decoded =
        nlohmann::json{{"action", 1}, {"modifier", 131072}}.get<HotCornerAssignment>();
    // Decoding keeps a shift modifier on a disabled action, so a decoded value may differ from one
    // built by the constructor.
    EXPECT_EQ(decoded.action, HotCornerAction::disabled);
    EXPECT_EQ(decoded.modifier, HotCornerModifier::shift);

    // A position encodes as its raw string, and decoding takes that string back.
    EXPECT_EQ(nlohmann::json(HotCornerPosition::bottomLeft), "bl");
    EXPECT_EQ(nlohmann::json("br").get<HotCornerPosition>(), HotCornerPosition::bottomRight);
}

TEST(HotCornersJsonTest, UnknownCodesAndMissingKeysAreRefused) {
    struct Case {
        const char* name;
        nlohmann::json json;
        DecodingError::Kind kind;
    };
    // Decoding uses the strict readers. An unlisted code or a combined mask is corrupted data, a
    // missing key has its own kind, and a string code is a type mismatch.
    const Case cases[] = {
        {"unknown action", {{"action", 7}, {"modifier", 0}}, DecodingError::Kind::dataCorrupted},
        {"combined mask",
         {{"action", 2}, {"modifier", 1179648}},
         DecodingError::Kind::dataCorrupted},
        {"missing modifier", {{"action", 2}}, DecodingError::Kind::keyNotFound},
        {"text action", {{"action", "2"}, {"modifier", 0}}, DecodingError::Kind::typeMismatch},
    };
    for (const Case& c : cases) {
        // ADD_FAILURE runs only if get returns, which records a case that decoded when it should
        // have been refused.
        try {
            (void)c.json.get<HotCornerAssignment>();
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.name;
        }
    }
    // Position decoding is case-sensitive like hotCornerPositionFromRaw, and refuses with a
    // DecodingError.
    EXPECT_THROW((void)nlohmann::json("TL").get<HotCornerPosition>(), DecodingError);
}

}  // namespace
}  // namespace dovrel
