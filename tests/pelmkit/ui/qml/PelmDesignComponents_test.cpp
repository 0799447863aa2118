// The design components offscreen: each loads without a warning, and their measures and
// colours are read back from the scene.

#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/ui/design/PelmGlassTokens.h"
#include "pelmkit/ui/gfx/PelmQtColor.h"
#include "pelmkit/ui/qml/PelmGlassToolTips.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"
#include "tests/support/DrawnContrast.h"
#include "tests/support/QtEventLoop.h"

#include <QImage>
#include <QLocale>
#include <QQuickItem>

#include <cmath>
#include <filesystem>

namespace pelm {
namespace {

using PelmDesignComponentsTest = test_support::QuickTest;

TEST_F(PelmDesignComponentsTest, EveryComponentLoadsWithoutAWarning) {
    const char* const components[] = {
        "GlassCard { Text { text: \"card\" } }",
        "PrimaryButton { text: \"Apply\" }",
        "GlassButton { text: \"Reset\"; active: true }",
        "GlassTextField { placeholderText: \"Name\" }",
        "ToastBanner { message: \"Saved\" }",
        "ToastBanner { message: \"Failed\"; isError: true }",
        "Symbol { name: \"globe\" }",
        "FlowLayout { Rectangle { implicitWidth: 10; implicitHeight: 10 } }",
        "GroundBackground { palette: Tokens.DeepCobalt; width: 100; height: 80 }",
        "SoftShadow { width: 80; height: 40; cornerRadius: 8 }",
        "AppEmblem { app: \"dovrel\"; width: 32; height: 32 }",
        "BrandMark { style: BrandMark.QuastleSuite; width: 24; height: 24 }",
        "LanguageMenuButton { language: \"tr\" }",
        "LanguagePicker { language: \"en\"; showTitle: false }",
        "Spinner { running: true }",
        "ScrollStrip { width: 60; height: 20; contentWidth: 200; Row { Text { text: \"wide\" } } }",
        "SearchField { placeholderText: \"Search apps\"; text: \"Saf\" }",
        "GlassToolTip { text: \"Hint\"; visible: true }",
        "GlassMenu { GlassMenuItem { text: \"One\"; symbol: \"globe\" } }",
        "GlassMenu { GlassMenuSeparator {} GlassMenuItem { text: \"Two\"; marked: true } }",
    };
    for (const char* component : components) {
        SCOPED_TRACE(component);
        const QByteArray qml =
            QByteArray("import QtQuick\nimport Pelm.Design\nItem {\n") + component + "\n}\n";
        const auto scene = show(qml, QSize(320, 200));
        EXPECT_NE(scene.item(), nullptr);
        scene.grab();
    }
}

TEST_F(PelmDesignComponentsTest, GlassCardPadsItsContentAndDrawsItsFillThere) {
    struct Case {
        double padding;
        double cornerRadius;
    };
    for (const Case test : {Case{16, 14}, Case{0, 0}}) {
        // Over black, white at opacity a reads as 255 * a in every channel.
        const auto scene = show(QStringLiteral(R"(import QtQuick
import Pelm.Design
Rectangle {
    width: 200; height: 120; color: "black"
    GlassCard {
        objectName: "card"
        padding: %1
        cornerRadius: %2
        Rectangle { objectName: "content"; implicitWidth: 100; implicitHeight: 40; width: 100; height: 40; color: "transparent" }
    }
})")
                                    .arg(test.padding)
                                    .arg(test.cornerRadius)
                                    .toUtf8(),
                                QSize(200, 120));
        const auto* card = scene.find("card");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->implicitWidth(), 100 + 2 * test.padding);
        EXPECT_EQ(card->implicitHeight(), 40 + 2 * test.padding);
        const auto* content = scene.find("content");
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->mapToScene({0, 0}), QPointF(test.padding, test.padding));
        const QImage image = scene.grab();
        // The outline lies inside the card's edge; a square corner is covered to the last pixel.
        EXPECT_EQ(image.pixelColor(0, 0).red() > 0, test.cornerRadius == 0);
        EXPECT_NEAR(image.pixelColor(0, 20).red(), 255 * PelmGlassTokens::borderSubtle.alpha, 3);
        const QColor fill = image.pixelColor(static_cast<int>(50 + test.padding), 20);
        EXPECT_NEAR(fill.red(), 255 * PelmGlassTokens::surface1.alpha, 3);
    }
}

TEST_F(PelmDesignComponentsTest, ButtonLabelsStayOnOneLineAndElide) {
    for (const char* type : {"PrimaryButton", "GlassButton"}) {
        SCOPED_TRACE(type);
        const auto scene =
            show(QByteArray("import QtQuick\nimport Pelm.Design\n") + type +
                     " { width: 80; text: \"A label far too long for its button\" }\n",
                 QSize(200, 60));
        ASSERT_NE(scene.item(), nullptr);
        const auto* label =
            qobject_cast<QQuickItem*>(scene.item()->property("contentItem").value<QObject*>());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->property("lineCount").toInt(), 1);
        EXPECT_TRUE(label->property("truncated").toBool());
    }
}

// A button's symbol stands just before its centred label, in the label's colour; a busy glass
// button shows a running spinner in the symbol's place.
TEST_F(PelmDesignComponentsTest, ButtonsDrawTheirSymbolBeforeTheLabelAndASpinnerWhileBusy) {
    struct Case {
        const char* button;
        const char* lead;  // the object name of what stands before the label
        bool spinner;
    };
    const Case cases[] = {
        {"PrimaryButton { text: \"Save Snapshot\"; symbol: \"plus.circle.fill\" }",
         "primaryButton.symbol", false},
        {"GlassButton { text: \"Import JSON\"; symbol: \"square.and.arrow.down\" }",
         "glassButton.symbol", false},
        {"GlassButton { text: \"Scanning…\"; symbol: \"arrow.clockwise\"; busy: true }",
         "glassButton.spinner", true},
        {"GlassButton { text: \"Scanning…\"; busy: true }", "glassButton.spinner", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.button);
        const auto scene =
            show(QByteArray("import QtQuick\nimport Pelm.Design\n") + test.button + "\n",
                 QSize(240, 60));
        ASSERT_NE(scene.item(), nullptr);
        const auto* label =
            qobject_cast<QQuickItem*>(scene.item()->property("contentItem").value<QObject*>());
        ASSERT_NE(label, nullptr);
        const auto* lead = scene.find(test.lead);
        ASSERT_NE(lead, nullptr);
        EXPECT_TRUE(lead->isVisible());
        EXPECT_GT(lead->width(), 0);
        if (test.spinner) {
            EXPECT_TRUE(lead->property("running").toBool());
            EXPECT_EQ(scene.find("glassButton.symbol"), nullptr);
        } else {
            EXPECT_EQ(lead->property("text").toString().size(), 1);
            EXPECT_EQ(lead->property("color").value<QColor>().rgba(),
                      label->property("color").value<QColor>().rgba());
        }
        // Before the text, not over it: the lead ends where the centred text begins.
        const qreal textStart = (label->width() - label->property("leftPadding").toReal() -
                                 label->property("contentWidth").toReal()) /
                                    2 +
                                label->property("leftPadding").toReal();
        const QRectF leadRect = lead->mapRectToItem(label, lead->boundingRect());
        EXPECT_LE(leadRect.right(), textStart + 0.5);
        EXPECT_GE(leadRect.left(), 0);
    }
}

TEST_F(PelmDesignComponentsTest, GlassButtonActiveSwapsFillAndBorderOnly) {
    struct Case {
        bool active;
        PelmRgba fill;
        PelmRgba border;
    };
    const Case cases[] = {
        {false, PelmGlassTokens::surface2, PelmGlassTokens::borderSubtle},
        {true, PelmGlassTokens::surface3, PelmGlassTokens::borderStrong},
    };
    for (const Case& test : cases) {
        const auto scene = show(QByteArray("import QtQuick\nimport Pelm.Design\nGlassButton { "
                                           "text: \"Tab\"; active: ") +
                                    (test.active ? "true" : "false") + " }\n",
                                QSize(120, 60));
        ASSERT_NE(scene.item(), nullptr);
        const auto* background = scene.find("glassButton.background");
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->property("color").value<QColor>(), toQColor(test.fill));
        EXPECT_EQ(
            background->property("border").value<QObject*>()->property("color").value<QColor>(),
            toQColor(test.border));
        const auto* label =
            qobject_cast<QQuickItem*>(scene.item()->property("contentItem").value<QObject*>());
        // A Text keeps 8 bits a channel.
        EXPECT_EQ(label->property("color").value<QColor>().rgba(),
                  toQColor(PelmGlassTokens::textPrimary).rgba());
    }
}

TEST_F(PelmDesignComponentsTest, ToastShowsItsIconEvenWithoutAMessageAndWrapsLongOnes) {
    const auto empty =
        show("import QtQuick\nimport Pelm.Design\nToastBanner { message: \"\" }\n", QSize(200, 80));
    ASSERT_NE(empty.item(), nullptr);
    const auto* icon = empty.find("toast.icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(icon->width(), 0);
    EXPECT_EQ(icon->property("color").value<QColor>(), toQColor(PelmGlassTokens::success));
    EXPECT_EQ(icon->property("text").toString().size(), 1);

    const auto error = show(R"(import QtQuick
import Pelm.Design
ToastBanner {
    isError: true
    maximumWidth: 220
    message: "The change could not be written because the preference file is locked by another program"
})",
                            QSize(300, 200));
    ASSERT_NE(error.item(), nullptr);
    EXPECT_EQ(error.find("toast.icon")->property("color").value<QColor>(),
              toQColor(PelmGlassTokens::warning));
    EXPECT_LE(error.item()->width(), 220);
    EXPECT_GT(error.find("toast.message")->property("lineCount").toInt(), 1);
}

// Every component together on the palette's ground, saved beside the test program for a person
// to look at (components.png).
TEST_F(PelmDesignComponentsTest, ContactSheet) {
    const auto scene = show(R"(import QtQuick
import Pelm.Design
Item {
    width: 640; height: 400
    GroundBackground { anchors.fill: parent; palette: Tokens.DeepViolet }
    Column {
        x: 24; y: 24; spacing: 14
        Row {
            spacing: 10
            BrandMark { style: BrandMark.QuastleSuite; width: 36; height: 36 }
            BrandMark { style: BrandMark.App; app: "dovrel"; width: 36; height: 36 }
            AppEmblem { app: "zolbrin"; width: 36; height: 36 }
            AppEmblem { app: "dovrel"; asTemplate: true; templateColor: Tokens.accentCyan; width: 36; height: 36 }
            LanguageMenuButton { language: "tr" }
        }
        GlassCard {
            padding: 16; cornerRadius: 14
            Column {
                spacing: 10
                Text { text: "Glass card"; color: Tokens.textPrimary; font.pixelSize: 15; textFormat: Text.PlainText }
                Row {
                    spacing: 8
                    PrimaryButton { text: "Apply" }
                    GlassButton { text: "Reset" }
                    GlassButton { text: "Active"; active: true }
                }
                GlassTextField { width: 220; placeholderText: "Search tweaks" }
            }
        }
        FlowLayout {
            width: 380; spacing: 6; lineSpacing: 6
            Repeater {
                model: ["Dock", "Finder", "Screenshots", "Mission Control", "Keyboard", "Safari", "Menu Bar", "Trackpad"]
                GlassButton { text: modelData; active: index === 2 }
            }
        }
        Row {
            spacing: 16
            ToastBanner { message: "Applied: Dock auto-hide" }
            ToastBanner { message: "Could not write"; isError: true }
        }
    }
})",
                            QSize(640, 400));
    ASSERT_NE(scene.item(), nullptr);
    const QImage image = scene.grab();
    ASSERT_FALSE(image.isNull());
    const auto beside =
        std::filesystem::canonical("/proc/self/exe").parent_path() / "design-components.png";
    EXPECT_TRUE(image.save(QString::fromStdString(beside.string()), "PNG"));
}

// The language menu and picker opened, in English and in Turkish, saved beside the test program
// (language-menu-en.png, language-menu-tr.png) for a person to look at; the marked rows and the
// system row's text are checked.
TEST_F(PelmDesignComponentsTest, LanguageViewsInEnglishAndTurkish) {
    struct Case {
        const char* code;
        const char* preferred;
        const char* systemRow;
        const char* shortCode;
    };
    const Case cases[] = {
        {"en", "en-US", "System Language (English)", "EN"},
        {"tr", "tr-TR", "Sistem Dili (Türkçe)", "TR"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.code);
        PelmLanguage::setPreferredLanguagesProvider(
            [&test] { return std::vector<std::string>{test.preferred}; });
        PelmLanguage::setCurrent(*PelmLanguage::fromRawValue(test.code));
        const auto scene = show(QStringLiteral(R"(import QtQuick
import Pelm.Design
Item {
    width: 620; height: 560
    GroundBackground { anchors.fill: parent; palette: Tokens.DeepIndigo }
    LanguageMenuButton { objectName: "menuButton"; x: 16; y: 16; language: "%1" }
    LanguagePicker { objectName: "picker"; x: 300; y: 16; language: "%1"; showTitle: true }
})")
                                    .arg(QLatin1String(test.code))
                                    .toUtf8(),
                                QSize(620, 560));
        ASSERT_NE(scene.item(), nullptr);
        EXPECT_EQ(scene.find("languageMenuButton.code")->property("text").toString(),
                  QLatin1String(test.shortCode));
        auto* menu = scene.root->findChild<QObject*>(QStringLiteral("languageMenuButton.menu"));
        ASSERT_NE(menu, nullptr);
        QMetaObject::invokeMethod(menu, "open");
        auto* combo = scene.root->findChild<QObject*>(QStringLiteral("languagePicker.comboBox"));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->property("displayText").toString(),
                  PelmLanguage::fromRawValue(test.code)->displayName().c_str());
        QQuickItem* systemRow = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, systemRow),
                                  Q_ARG(int, 0));
        ASSERT_NE(systemRow, nullptr);
        EXPECT_EQ(systemRow->property("rowText").toString(), QString::fromUtf8(test.systemRow));
        EXPECT_FALSE(systemRow->property("marked").toBool());
        // Every row fits the menu ("Norsk Bokmål (Norwegian Bokmål)" was cut at 240 points),
        // and the menu's surface is opaque.
        const int rows = menu->property("count").toInt();
        EXPECT_EQ(rows, 39);  // the system row, the divider and the 37 languages
        const qreal inner = menu->property("availableWidth").toReal();
        for (int index = 0; index < rows; ++index) {
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, row),
                                      Q_ARG(int, index));
            ASSERT_NE(row, nullptr);
            EXPECT_LE(row->implicitWidth(), inner)
                << row->property("rowText").toString().toStdString();
        }
        const auto* menuBackground = qvariant_cast<QObject*>(menu->property("background"));
        ASSERT_NE(menuBackground, nullptr);
        EXPECT_EQ(menuBackground->property("color").value<QColor>().alpha(), 255);
        QMetaObject::invokeMethod(combo->property("popup").value<QObject*>(), "open");
        const QImage image = scene.grab();
        const auto beside = std::filesystem::canonical("/proc/self/exe").parent_path() /
                            (std::string("language-menu-") + test.code + ".png");
        EXPECT_TRUE(image.save(QString::fromStdString(beside.string()), "PNG"));
    }
    // The provider above refers to a case of this test: later tests get the program's own back.
    PelmLanguage::setPreferredLanguagesProvider([] { return std::vector<std::string>{"en-US"}; });
}

// Attached tooltips (`ToolTip.text`) of an engine whose views use the design's tokens show in the
// design's tooltip, not in the platform style's light box.
TEST_F(PelmDesignComponentsTest, AttachedToolTipsShowInTheDarkDesign) {
    const auto scene = show(R"qml(import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design
Item {
    width: 300; height: 120
    property bool hinting: false
    Rectangle {
        objectName: "host"
        width: 80; height: 30
        color: Tokens.surface2
        Basic.ToolTip.text: "Reload live defaults"
        Basic.ToolTip.visible: parent.hinting
    }
})qml",
                            QSize(300, 120));
    ASSERT_NE(scene.item(), nullptr);
    QCoreApplication::processEvents();
    scene.item()->setProperty("hinting", true);
    QCoreApplication::processEvents();
    QObject* shared = PelmGlassToolTips::shared(engine_);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->objectName(), QStringLiteral("glassToolTip"));
    EXPECT_EQ(shared->property("text").toString(), QStringLiteral("Reload live defaults"));
    EXPECT_TRUE(shared->property("visible").toBool());
    const auto* background = qvariant_cast<QObject*>(shared->property("background"));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->property("color").value<QColor>(),
              toQColor(PelmGlassTokens::popupSurface));
}

// The search box shows its magnifier, is as wide as its whole placeholder needs, and offers
// its clear button only while it holds text; the button reports an empty text.
TEST_F(PelmDesignComponentsTest, SearchFieldFitsItsPlaceholderAndClearsWhatWasTyped) {
    const auto scene = show(R"qml(import QtQuick
import Pelm.Design
Item {
    width: 400; height: 80
    property var reported: []
    SearchField {
        id: search
        objectName: "box"
        placeholderText: "Search apps or bundle ID…"
        onEdited: typed => { reported = reported.concat([typed]); search.text = typed }
    }
})qml",
                            QSize(400, 80));
    ASSERT_NE(scene.item(), nullptr);
    auto* box = scene.find("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->width(), box->implicitWidth());
    auto* field = scene.find("searchField.field");
    ASSERT_NE(field, nullptr);
    QQuickItem* placeholder = nullptr;
    for (QQuickItem* child : field->childItems()) {
        if (child->property("text").toString() == QStringLiteral("Search apps or bundle ID…")) {
            placeholder = child;
        }
    }
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(placeholder->property("truncated").toBool());
    EXPECT_GT(scene.find("searchField.magnifier")->width(), 0);

    auto* clear = scene.find("searchField.clear");
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->isVisible());
    box->setProperty("text", QStringLiteral(" "));
    QCoreApplication::processEvents();
    EXPECT_TRUE(clear->isVisible()) << "a text of one space is still a text";
    QMetaObject::invokeMethod(clear, "clicked");
    QCoreApplication::processEvents();
    EXPECT_EQ(scene.item()->property("reported").toStringList(), QStringList{QString()});
    EXPECT_EQ(field->property("text").toString(), QString());
    EXPECT_FALSE(clear->isVisible());
}

// The kit's menu is as wide as its widest row, on an opaque surface.
TEST_F(PelmDesignComponentsTest, GlassMenuFitsItsWidestRow) {
    const auto scene = show(R"qml(import QtQuick
import Pelm.Design
Item {
    width: 600; height: 300
    GlassMenu {
        objectName: "menu"
        minimumWidth: 120
        GlassMenuItem { objectName: "short"; text: "Copy" }
        GlassMenuItem { objectName: "long"; text: "Copy Rollback Script (rollback-everything.sh)" }
    }
})qml",
                            QSize(600, 300));
    ASSERT_NE(scene.item(), nullptr);
    auto* menu = scene.root->findChild<QObject*>(QStringLiteral("menu"));
    ASSERT_NE(menu, nullptr);
    QMetaObject::invokeMethod(menu, "open");
    QCoreApplication::processEvents();
    auto* longRow = scene.root->findChild<QQuickItem*>(QStringLiteral("long"));
    ASSERT_NE(longRow, nullptr);
    EXPECT_GT(longRow->implicitWidth(), 120);
    EXPECT_GE(menu->property("width").toReal(), longRow->implicitWidth());
    EXPECT_GE(longRow->width(), longRow->implicitWidth());
    const auto* background = qvariant_cast<QObject*>(menu->property("background"));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->property("color").value<QColor>().alpha(), 255);
}

// A strip narrower than its row shows that it scrolls: an arrow over a faded edge on each side
// it can still go, which moves the row that way; a strip with the room shows neither.
TEST_F(PelmDesignComponentsTest, AScrollStripShowsTheWayToWhatItHides) {
    const auto scene = show(R"qml(import QtQuick
import Pelm.Design
Item {
    width: 400; height: 80
    ScrollStrip {
        objectName: "narrow"
        width: 200; height: 30
        contentWidth: row.implicitWidth
        Row {
            id: row
            Repeater {
                model: 10
                Rectangle { width: 60; height: 30; color: "gray" }
            }
        }
    }
    ScrollStrip {
        objectName: "roomy"
        y: 40; width: 400; height: 30
        contentWidth: 300
        Item { width: 300; height: 30 }
    }
})qml",
                            QSize(400, 80));
    ASSERT_NE(scene.item(), nullptr);
    const auto shown = [&scene](const char* name) {
        const auto* item = scene.find(name);
        return item != nullptr && item->isVisible();
    };
    auto* narrow = scene.find("narrow");
    ASSERT_NE(narrow, nullptr);
    EXPECT_FALSE(shown("narrow.before"));
    EXPECT_TRUE(shown("narrow.after"));
    EXPECT_FALSE(shown("roomy.before"));
    EXPECT_FALSE(shown("roomy.after"));

    // Page by page (its width less the two faded edges) to the end, and one page back.
    struct Step {
        const char* arrow;
        qreal contentX;
        bool before;
        bool after;
    };
    for (const Step& step :
         {Step{"narrow.after.arrow", 112, true, true}, Step{"narrow.after.arrow", 224, true, true},
          Step{"narrow.after.arrow", 336, true, true}, Step{"narrow.after.arrow", 400, true, false},
          Step{"narrow.before.arrow", 288, true, true}}) {
        auto* arrow = scene.find(step.arrow);
        ASSERT_NE(arrow, nullptr) << step.arrow;
        QMetaObject::invokeMethod(arrow, "clicked");
        ASSERT_TRUE(test_support::processEventsUntil([&] {
            return std::abs(narrow->property("contentX").toReal() - step.contentX) < 0.5;
        })) << step.arrow
            << " at " << narrow->property("contentX").toReal();
        EXPECT_EQ(shown("narrow.before"), step.before) << step.contentX;
        EXPECT_EQ(shown("narrow.after"), step.after) << step.contentX;
    }
}

// The busy indicator reads on every ground of the design, and on the glass laid over it: its
// dots, drawn over the whole item in its light colour, stand out at least 3:1 (a mark's least).
TEST_F(PelmDesignComponentsTest, SpinnerStandsOutOnEveryGround) {
    const QStringList palettes =
        create(
            "import QtQuick\nimport Pelm.Design\nQtObject { property var names: "
            "Tokens.paletteNames }")
            ->property("names")
            .toStringList();
    ASSERT_GE(palettes.size(), 8);
    for (const QString& palette : palettes) {
        SCOPED_TRACE(palette.toStdString());
        const auto scene = show(QStringLiteral(R"qml(import QtQuick
import Pelm.Design
GroundBackground {
    width: 80; height: 40; palette: Tokens.paletteFromName("%1")
    Spinner { objectName: "onGround"; x: 13; y: 13; running: true }
    Rectangle {
        x: 40; width: 40; height: 40; color: Tokens.surface3
        Spinner { objectName: "onGlass"; x: 13; y: 13; running: true }
    }
})qml")
                                    .arg(palette)
                                    .toUtf8(),
                                QSize(80, 40));
        ASSERT_NE(scene.item(), nullptr);
        const QImage image = scene.grab();
        for (const char* name : {"onGround", "onGlass"}) {
            const auto* spinner = scene.find(name);
            ASSERT_NE(spinner, nullptr);
            EXPECT_EQ(spinner->width(), 14);
            const auto drawn = test_support::markOnGround(
                image, spinner->mapRectToScene(spinner->boundingRect()).toRect());
            EXPECT_GE(drawn.contrast, 3.0) << name << ": " << drawn.mark.name().toStdString()
                                           << " on " << drawn.ground.name().toStdString();
        }
    }
}

// The two language modifiers: the locale of a language's code for the controls inside, and its
// writing direction for the layout inside, right to left for Arabic, Persian and Hebrew.
TEST_F(PelmDesignComponentsTest, LanguageModifiersCarryTheLocaleAndTheWritingDirection) {
    struct Case {
        const char* code;
        bool rightToLeft;
        const char* localeName;
    };
    const Case cases[] = {
        {"ar", true, "ar_EG"},     {"fa", true, "fa_IR"},       {"he", true, "he_IL"},
        {"en", false, "en_US"},    {"tr", false, "tr_TR"},      {"pt-BR", false, "pt_BR"},
        {"pt-PT", false, "pt_PT"}, {"zh-Hant", false, "zh_TW"}, {"xx", false, "en_US"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto scene = show(QStringLiteral(R"qml(import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design
Item {
    width: 240; height: 100
    LocaleEnvironment {
        objectName: "locale"
        language: "%1"
        Basic.Control { objectName: "inner"; width: 10; height: 10 }
    }
    ContentLayoutDirection {
        objectName: "direction"
        y: 40; width: 240; height: 40
        language: "%1"
        Row {
            anchors.fill: parent
            Rectangle { objectName: "first"; width: 40; height: 40; color: Tokens.surface2 }
            Rectangle { objectName: "second"; width: 40; height: 40; color: Tokens.surface3 }
        }
    }
})qml")
                                    .arg(QLatin1String(c.code))
                                    .toUtf8(),
                                QSize(240, 100));
        ASSERT_NE(scene.item(), nullptr);
        const QLocale inner = scene.find<QObject>("inner")->property("locale").value<QLocale>();
        EXPECT_EQ(inner.name(), QLatin1String(c.localeName));
        EXPECT_EQ(inner.textDirection() == Qt::RightToLeft, c.rightToLeft);
        EXPECT_EQ(scene.find("direction")->property("rightToLeft").toBool(), c.rightToLeft);
        const qreal first = scene.find("first")->mapToScene(QPointF()).x();
        const qreal second = scene.find("second")->mapToScene(QPointF()).x();
        EXPECT_EQ(first > second, c.rightToLeft) << first << " " << second;
    }
}

}  // namespace
}  // namespace pelm
