/*
 * Checks that tweakValueFromQml turns a QML value into a TweakValue of the kind the catalog tweak
 * declares, or into nothing when the value does not fit that kind. Each table row names a real
 * catalog tweak by id, and the helper is given that tweak's descriptor. An empty or null QVariant
 * is not refused: it becomes an unset value.
 */
#include "dovrel/app/viewmodels/TweakValueFromQml.h"

#include "dovrel/core/catalog/TweakCatalog.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace dovrel {
namespace {

TEST(TweakValueFromQml, QmlValuesBecomeTheTweaksKindOrNothing) {
    struct Case {
        const char* name;
        std::string tweakId;
        QVariant value;
        std::optional<TweakValue> expected;
    };
    // The rows mark the edges of each kind. A whole double such as 64.0 is taken for an int tweak,
    // but 64.5, NaN and 2^63 (one past the largest int64) are refused. Text is never parsed as a
    // number, except as an option id of a number choice, where "-1" becomes int -1.
    const Case cases[] = {
        {"bool", "dock.autohide", QVariant(true), TweakValue::makeBool(true)},
        {"number for a bool", "dock.autohide", QVariant(1.0), std::nullopt},
        {"whole double for an int", "dock.tilesize", QVariant(64.0), TweakValue::makeInt(64)},
        {"int for an int", "dock.tilesize", QVariant(48), TweakValue::makeInt(48)},
        {"fraction for an int", "dock.tilesize", QVariant(64.5), std::nullopt},
        {"NaN for an int", "dock.tilesize", QVariant(std::nan("")), std::nullopt},
        {"2^63 for an int", "dock.tilesize", QVariant(9223372036854775808.0), std::nullopt},
        {"text for an int", "dock.tilesize", QVariant(QString("64")), std::nullopt},
        {"double for a float", "dock.autohide-delay", QVariant(0.25), TweakValue::makeFloat(0.25)},
        {"int for a float", "dock.autohide-delay", QVariant(1), TweakValue::makeFloat(1.0)},
        {"infinity for a float", "dock.autohide-delay",
         QVariant(std::numeric_limits<double>::infinity()), std::nullopt},
        {"option id of a text choice", "dock.orientation", QVariant(QString("left")),
         TweakValue::makeString("left")},
        {"unknown option", "dock.orientation", QVariant(QString("top")), std::nullopt},
        {"option id of a number choice", "appearance.accent-color", QVariant(QString("-1")),
         TweakValue::makeInt(-1)},
        {"option value of a number choice", "appearance.accent-color", QVariant(5.0),
         TweakValue::makeInt(5)},
        {"no value", "dock.tilesize", QVariant(), TweakValue::makeUnset()},
        {"null", "dock.tilesize", QVariant::fromValue(nullptr), TweakValue::makeUnset()},
    };
    for (const auto& testCase : cases) {
        const auto* tweak = TweakCatalog::tweak(testCase.tweakId);
        // The assert stops the whole test when an id is missing from the catalog, so the
        // dereference on the next line never sees null.
        ASSERT_NE(tweak, nullptr) << testCase.tweakId;
        EXPECT_EQ(tweakValueFromQml(testCase.value, *tweak), testCase.expected) << testCase.name;
    }
}

TEST(TweakValueFromQml, ATextTweakTakesOnlyText) {
    // The text tweak is taken as the first string-kind tweak in the catalog rather than by id, so
    // the test keeps working whatever text tweaks the catalog holds.
    const TweakDescriptor* textTweak = nullptr;
    for (const auto& tweak : TweakCatalog::allTweaks()) {
        if (tweak.valueType.kind() == TweakValueType::Kind::string) {
            textTweak = &tweak;
            break;
        }
    }
    ASSERT_NE(textTweak, nullptr);
    EXPECT_EQ(tweakValueFromQml(QVariant(QString("~/Pictures")), *textTweak),
              TweakValue::makeString("~/Pictures"));
    // A number is refused for a text tweak, not turned into text.
    EXPECT_EQ(tweakValueFromQml(QVariant(3.0), *textTweak), std::nullopt);
}

}  // namespace
}  // namespace dovrel
