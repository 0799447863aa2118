// The design system's chips, switch, divider and disclosure parts offscreen: each loads without
// a warning, and what a user sees of its states is read back from the scene.

#include "pelmkit/ui/design/PelmGlassTokens.h"
#include "pelmkit/ui/gfx/PelmQtColor.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"

#include <QColor>
#include <QQuickItem>

#include <cstddef>
#include <iterator>

namespace pelm {
namespace {

using PelmDesignControlsTest = test_support::QuickTest;

// Reads the named property through the meta-object and converts the QVariant to QColor. A property
// that does not exist gives an invalid QVariant, which converts to an invalid QColor.
QColor colorOf(const QQuickItem* item, const char* property = "color") {
    return item->property(property).value<QColor>();
}
QColor borderColorOf(const QQuickItem* item) {
    // The grouped "border" property comes back as a QObject and is dereferenced without a check.
    // Only pass items that have a border group, such as the chip backgrounds looked up below.
    return item->property("border").value<QObject*>()->property("color").value<QColor>();
}
double borderWidthOf(const QQuickItem* item) {
    return item->property("border").value<QObject*>()->property("width").toDouble();
}
// Replaces the token's alpha rather than scaling it. A token with any alpha, given 0.32, ends with
// alpha 0.32 exactly.
QColor withAlpha(const PelmRgba& color, double alpha) {
    QColor result = toQColor(color);
    result.setAlphaF(static_cast<float>(alpha));
    return result;
}
// Colours pass through single-precision channels on their way into the scene.
void expectColorNear(const QColor& actual, const QColor& expected) {
    // A tolerance of 0.002 is about half of one 8-bit step (1/255 ≈ 0.0039). The ARGB hex name is
    // streamed only with the red check, so a failure prints the actual colour once.
    EXPECT_NEAR(actual.redF(), expected.redF(), 0.002)
        << actual.name(QColor::HexArgb).toStdString();
    EXPECT_NEAR(actual.greenF(), expected.greenF(), 0.002);
    EXPECT_NEAR(actual.blueF(), expected.blueF(), 0.002);
    EXPECT_NEAR(actual.alphaF(), expected.alphaF(), 0.002);
}

// Each snippet goes into a bare Item under the QtQuick, Layouts and Pelm.Design imports. The body
// checks that a root item exists and that one frame can be drawn.
TEST_F(PelmDesignControlsTest, EveryControlLoadsWithoutAWarning) {
    const char* const controls[] = {
        "ChoiceChip { text: \"Finder\" }",
        "ChoiceChip { text: \"Dock\"; selected: true; symbol: \"globe\" }",
        "TagChip { text: \"Free\" }",
        "LinkChip { text: \"Dock\"; symbol: \"globe\" }",
        "ToggleSwitch { checked: true }",
        "ToggleSwitch { text: \"Hidden network\"; tint: Tokens.accentCyan }",
        "Column { width: 100; Divider { width: 100 } }",
        "Row { height: 20; Divider { vertical: true; height: 16 } }",
        "DisclosureButton { text: \"More\"; open: true }",
        "DisclosureCard { width: 200; title: \"Advanced\"; Text { text: \"body\" } }",
    };
    for (const char* control : controls) {
        // Tags any failure inside this iteration with the QML snippet that produced it.
        SCOPED_TRACE(control);
        const QByteArray qml = QByteArray(
                                   "import QtQuick\nimport QtQuick.Layouts\nimport "
                                   "Pelm.Design\nItem {\n") +
                               control + "\n}\n";
        // The snippet text is spliced in verbatim, so Tokens.accentCyan in a snippet resolves
        // through the Pelm.Design import.
        const auto scene = show(qml, QSize(320, 200));
        EXPECT_NE(scene.item(), nullptr);
        // grab draws the scene, so the control's rendering path runs as well as its creation.
        scene.grab();
    }
}

// Table-driven: each case sets ChoiceChip properties and lists the fill, border, border width,
// text colour and font weight that should follow.
TEST_F(PelmDesignControlsTest, AChoiceChipIsTintedOnlyWhileSelected) {
    struct Case {
        const char* properties;
        bool selected;
        QColor fill;
        QColor border;
        double borderWidth;
        QColor text;
    };
    const QColor cyan = toQColor(PelmGlassTokens::accentCyan);
    // The cases, in order: the default resting chip; selected with the default violet tint (fill
    // at 0.32 alpha, border at 0.75); selected with a cyan tint, full fill opacity, no border and
    // black text; unselected with the resting fill and text overridden.
    const Case cases[] = {
        {"", false, toQColor(PelmGlassTokens::surface1), toQColor(PelmGlassTokens::borderSubtle), 1,
         toQColor(PelmGlassTokens::textSecondary)},
        {"selected: true", true, withAlpha(PelmGlassTokens::accentViolet, 0.32),
         withAlpha(PelmGlassTokens::accentViolet, 0.75), 1, QColor(Qt::white)},
        {"selected: true; tint: Tokens.accentCyan; fillOpacity: 1; selectedBorderWidth: 0; "
         "selectedTextColor: \"black\"",
         true, cyan, cyan, 0, QColor(Qt::black)},
        {"restingFill: Tokens.surface3; restingTextColor: Tokens.textPrimary", false,
         toQColor(PelmGlassTokens::surface3), toQColor(PelmGlassTokens::borderSubtle), 1,
         toQColor(PelmGlassTokens::textPrimary)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.properties);
        const auto scene = show(QByteArray("import QtQuick\nimport Pelm.Design\nChoiceChip { "
                                           "text: \"Dock\"; ") +
                                    test.properties + " }\n",
                                QSize(200, 60));
        ASSERT_NE(scene.item(), nullptr);
        // Parts are found by objectName, so renaming "choiceChip.background" or "choiceChip.text"
        // in the component breaks these lookups.
        const auto* background = scene.find("choiceChip.background");
        ASSERT_NE(background, nullptr);
        expectColorNear(colorOf(background), test.fill);
        EXPECT_EQ(borderWidthOf(background), test.borderWidth);
        // The border colour is compared only when the width is positive. In the cyan case the
        // expected border is never checked, because its width is 0.
        if (test.borderWidth > 0) {
            expectColorNear(borderColorOf(background), test.border);
        }
        const auto* text = scene.find("choiceChip.text");
        ASSERT_NE(text, nullptr);
        // Text colours are compared exactly as 32-bit ARGB, with no tolerance, unlike the fill.
        EXPECT_EQ(colorOf(text).rgba(), test.text.rgba());
        // The weight is the only font change between states: DemiBold when selected, Medium
        // otherwise.
        EXPECT_EQ(text->property("font").value<QFont>().weight(),
                  test.selected ? QFont::DemiBold : QFont::Medium);
        // The capsule is as large as its padded text.
        EXPECT_EQ(scene.item()->implicitWidth(), text->implicitWidth() + 20);
        // The chip's implicit size adds 20 across and 9 down to the text's implicit size in total.
        // Changing the padding means updating both numbers.
        EXPECT_EQ(scene.item()->implicitHeight(), text->implicitHeight() + 9);
    }
}

// Here the root item itself carries the wash, so its own color is read: the tint at alpha 0.14.
// The text uses the full tint, and 12 is added to the text width.
TEST_F(PelmDesignControlsTest, ATagChipIsWashedWithItsTintAndWrittenInIt) {
    const auto scene = show(
        "import QtQuick\nimport Pelm.Design\nTagChip { text: \"Fast\"; tint: Tokens.accentViolet "
        "}\n",
        QSize(120, 40));
    ASSERT_NE(scene.item(), nullptr);
    expectColorNear(colorOf(scene.item()), withAlpha(PelmGlassTokens::accentViolet, 0.14));
    const auto* text = scene.find("tagChip.text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(colorOf(text).rgba(), toQColor(PelmGlassTokens::accentViolet).rgba());
    EXPECT_EQ(scene.item()->implicitWidth(), text->implicitWidth() + 12);
}

TEST_F(PelmDesignControlsTest, ASwitchShowsItsStateInItsTintAndItsKnob) {
    const auto scene =
        show("import QtQuick\nimport Pelm.Design\nToggleSwitch { tint: Tokens.accentCyan }\n",
             QSize(80, 40));
    ASSERT_NE(scene.item(), nullptr);
    auto* toggle = scene.item();
    // The track and knob are found by objectName inside the switch.
    const auto* track = scene.find("toggleSwitch.track");
    const auto* knob = scene.find("toggleSwitch.knob");
    ASSERT_NE(track, nullptr);
    ASSERT_NE(knob, nullptr);
    // Off, then each flip as a click makes it: the switch turns itself.
    struct State {
        bool checked;
        QColor track;
        double knobX;
    };
    // The states are visited in order: off, on, off. The knob x goes 2, then 34 - 16 - 2 = 16,
    // then back to 2.
    const State states[] = {
        {false, toQColor(PelmGlassTokens::surface3), 2},
        {true, toQColor(PelmGlassTokens::accentCyan), 34 - 16 - 2},
        {false, toQColor(PelmGlassTokens::surface3), 2},
    };
    for (std::size_t index = 0; index < std::size(states); ++index) {
        const State& state = states[index];
        SCOPED_TRACE(index);
        // The first state is read as created, with no flip. Every later state follows exactly one
        // call to toggle.
        if (index > 0) {
            // toggle is invoked by name on the QML item, so it must stay invokable through the
            // meta-object. Nothing outside sets checked, which shows the switch flips its own
            // state.
            QMetaObject::invokeMethod(toggle, "toggle");
        }
        EXPECT_EQ(toggle->property("checked").toBool(), state.checked);
        expectColorNear(colorOf(track), state.track);
        EXPECT_EQ(knob->x(), state.knobX);
    }
    // The knob colour is checked once, after the last state, and must be pure white.
    EXPECT_EQ(colorOf(knob), QColor(Qt::white));
}

// A horizontal Divider inside a ColumnLayout takes the layout's 240 width and is 1 high. A
// vertical one inside a Row is 1 wide and keeps its own height of 16.
TEST_F(PelmDesignControlsTest, DividersAreHairlinesAcrossTheirLayout) {
    const auto scene = show(R"(import QtQuick
import QtQuick.Layouts
import Pelm.Design
Item {
    width: 300; height: 100
    ColumnLayout {
        width: 240
        Text { text: "above" }
        Divider { objectName: "across" }
    }
    Row {
        y: 60; spacing: 4
        Text { text: "left" }
        Divider { objectName: "between"; vertical: true; height: 16 }
        Text { text: "right" }
    }
})",
                            QSize(300, 100));
    ASSERT_NE(scene.item(), nullptr);
    const auto* across = scene.find("across");
    ASSERT_NE(across, nullptr);
    EXPECT_EQ(across->width(), 240);
    EXPECT_EQ(across->height(), 1);
    // The hairline colour must equal the borderSubtle token exactly, with no tolerance.
    EXPECT_EQ(colorOf(across), toQColor(PelmGlassTokens::borderSubtle));
    const auto* between = scene.find("between");
    ASSERT_NE(between, nullptr);
    EXPECT_EQ(between->width(), 1);
    EXPECT_EQ(between->height(), 16);
}

// The card only emits toggleRequested, which the owner counts in requests. It opens only when the
// expanded property is set from outside.
TEST_F(PelmDesignControlsTest, ADisclosureCardShowsItsBodyOnlyWhenItsOwnerOpensIt) {
    const auto scene = show(R"(import QtQuick
import Pelm.Design
Item {
    width: 300; height: 300
    property int requests: 0
    DisclosureCard {
        objectName: "card"
        width: 280
        title: "Advanced settings"
        headerObjectName: "card.header"
        onToggleRequested: parent.requests += 1
        Text { objectName: "card.text"; text: "The endpoint" }
    }
})",
                            QSize(300, 300));
    ASSERT_NE(scene.item(), nullptr);
    auto* card = scene.find("card");
    auto* header = scene.find("card.header");
    auto* body = scene.find("disclosureCard.body");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(header, nullptr);
    ASSERT_NE(body, nullptr);
    // findChild searches all descendants of the header by default, so the chevron may sit at any
    // depth under it.
    const QQuickItem* chevron =
        header->findChild<QQuickItem*>(QStringLiteral("disclosure.chevron"));
    ASSERT_NE(chevron, nullptr);
    // The content is given to the body, not laid over the header.
    EXPECT_EQ(scene.find("card.text")->parentItem(), body);

    EXPECT_FALSE(body->isVisible());
    // The chevron shows the state by rotation: -90 while closed, 0 while open.
    EXPECT_EQ(chevron->rotation(), -90);
    // Drawing first lets the layouts settle, so closedHeight is the settled closed height.
    scene.grab();
    const double closedHeight = card->implicitHeight();

    // Invoking the header's clicked signal by name emits it as a real click would, and the handler
    // in the scene counts it.
    QMetaObject::invokeMethod(header, "clicked");
    EXPECT_EQ(scene.item()->property("requests").toInt(), 1);
    // A click only asks: the card opens when its owner says so.
    EXPECT_FALSE(body->isVisible());

    card->setProperty("expanded", true);
    scene.grab();  // the layouts settle when the scene is drawn
    EXPECT_TRUE(body->isVisible());
    EXPECT_EQ(chevron->rotation(), 0);
    // Only growth is asserted: the open card's implicit height must exceed the height measured
    // while closed.
    EXPECT_GT(card->implicitHeight(), closedHeight);
    const auto* title = header->findChild<QQuickItem*>(QStringLiteral("disclosure.title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(colorOf(title).rgba(), toQColor(PelmGlassTokens::textPrimary).rgba());
}

// A child given to a DisclosureButton shares the title's parent. It sits at or right of the
// title's right edge and ends within the button's 240 width.
TEST_F(PelmDesignControlsTest, ItemsGivenToADisclosureButtonFollowItsTitle) {
    const auto scene = show(R"(import QtQuick
import Pelm.Design
DisclosureButton {
    width: 240
    text: "App Spending Caps"
    Text { objectName: "action"; text: "Edit" }
})",
                            QSize(260, 40));
    ASSERT_NE(scene.item(), nullptr);
    const auto* title = scene.find("disclosure.title");
    const auto* action = scene.find("action");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->parentItem(), title->parentItem());
    EXPECT_GE(action->x(), title->x() + title->width());
    EXPECT_LE(action->x() + action->width(), 240);
}

}  // namespace
}  // namespace pelm
