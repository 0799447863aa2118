/*
 * Checks the QML Tokens object against the C++ design tables. Each glass token is read from QML
 * both as a named property and through Tokens.color(name), and both must equal the C++ colour.
 * Palette lookups are checked too: enum-based accent and ground stops, name-to-enum conversion,
 * the list of palette names, and the results for an unknown token name or a wrong-case palette
 * name.
 */
#include "pelmkit/ui/qml/PelmDesignTokens.h"

#include "pelmkit/ui/design/PelmGlassTokens.h"
#include "pelmkit/ui/design/PelmProductPalette.h"
#include "pelmkit/ui/gfx/PelmQtColor.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"

#include <QColor>
#include <QVariant>

namespace pelm {
namespace {

using PelmDesignTokensTest = test_support::QuickTest;

// For every entry in PelmGlassTokens::all, a QtObject is built that reads the colour by property
// and by string. The name is copied with data() and size(), so it does not have to be
// null-terminated.
TEST_F(PelmDesignTokensTest, QmlReadsEveryGlassTokenFromTheTable) {
    for (const auto& token : PelmGlassTokens::all) {
        SCOPED_TRACE(std::string(token.name));
        const QByteArray qml =
            "import QtQuick\nimport Pelm.Design\nQtObject {\n"
            "  property color byProperty: Tokens." +
            QByteArray(token.name.data(), static_cast<int>(token.name.size())) +
            "\n  property color byName: Tokens.color(\"" +
            QByteArray(token.name.data(), static_cast<int>(token.name.size())) + "\")\n}\n";
        const auto object = create(qml);
        ASSERT_NE(object, nullptr);
        // Both routes must match the table colour exactly.
        EXPECT_EQ(object->property("byProperty").value<QColor>(), toQColor(token.colour));
        EXPECT_EQ(object->property("byName").value<QColor>(), toQColor(token.colour));
    }
}

TEST_F(PelmDesignTokensTest, PalettesByEnumAndByName) {
    const auto object = create(R"(import QtQuick
import Pelm.Design
QtObject {
    property color accent: Tokens.accentColor(Tokens.DeepEmerald)
    property var ground: Tokens.groundStops(Tokens.DeepCyan)
    property int known: Tokens.paletteFromName("deepCoral")
    property int wrongCase: Tokens.paletteFromName("deepcoral")
    property var names: Tokens.paletteNames
    property color unknownToken: Tokens.color("surface9")
})");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->property("accent").value<QColor>(),
              toQColor(accentColor(PelmProductPalette::deepEmerald)));
    // groundStops reaches QML as a three-element list in the order top-left, middle, bottom-right.
    // Each element is compared to the matching C++ stop.
    const QVariantList ground = object->property("ground").toList();
    const PelmGroundStops stops = groundStops(PelmProductPalette::deepCyan);
    ASSERT_EQ(ground.size(), 3);
    EXPECT_EQ(ground[0].value<QColor>(), toQColor(stops.topLeft));
    EXPECT_EQ(ground[1].value<QColor>(), toQColor(stops.middle));
    EXPECT_EQ(ground[2].value<QColor>(), toQColor(stops.bottomRight));
    EXPECT_EQ(object->property("known").toInt(), PelmDesignTokens::DeepCoral);
    // Name lookup is case-sensitive. "deepcoral" misses and returns -1, while "deepCoral" maps to
    // the DeepCoral enum value.
    EXPECT_EQ(object->property("wrongCase").toInt(), -1);
    const QStringList names = object->property("names").toStringList();
    // Every palette is named once. The list length equals productPaletteCount, starting at
    // deepViolet and ending at deepCyan.
    ASSERT_EQ(names.size(), static_cast<qsizetype>(productPaletteCount));
    EXPECT_EQ(names.front(), QStringLiteral("deepViolet"));
    EXPECT_EQ(names.back(), QStringLiteral("deepCyan"));
    // An unknown token name gives an invalid colour, not a fallback colour.
    EXPECT_FALSE(object->property("unknownToken").value<QColor>().isValid());
}

}  // namespace
}  // namespace pelm
