// Line breaks of one font kept in another: a title broken where its heavier weight wraps shows
// the same lines, and so the same height, in either weight.

#include "pelmkit/ui/qml/PelmTextLines.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"

#include <QFontMetricsF>
#include <QQuickItem>

#include <cmath>
#include <string>
#include <vector>

namespace pelm {
namespace {

using PelmTextLinesTest = test_support::QuickTest;

QFont rowFont(QFont::Weight weight) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(12.5 * 0.75);
    font.setWeight(weight);
    return font;
}

TEST_F(PelmTextLinesTest, BreaksWhereTheFontWrapsAndNowhereElse) {
    const QFont bold = rowFont(QFont::DemiBold);
    const QString title = QStringLiteral("Developer & Terminal");
    const qreal whole = QFontMetricsF(bold).horizontalAdvance(title);
    const qreal firstTwo = QFontMetricsF(bold).horizontalAdvance(QStringLiteral("Developer &"));
    struct Case {
        const char* name;
        qreal width;
        QString expected;
    };
    const Case cases[] = {
        {"room to spare", whole + 20, title},
        {"no width yet", 0, title},
        {"one word too many", (firstTwo + whole) / 2, QStringLiteral("Developer &\nTerminal")},
        {"a word a line", firstTwo / 2, QStringLiteral("Developer\n&\nTerminal")},
    };
    PelmTextLines lines;
    for (const Case& c : cases) {
        EXPECT_EQ(lines.wrappedAs(title, bold, c.width), c.expected) << c.name;
    }
}

// The lighter weight shows the heavier weight's lines: as many, and as high, as the heavier
// weight wrapping the plain title at that width.
TEST_F(PelmTextLinesTest, TheLighterWeightKeepsTheHeavierWeightsLines) {
    for (const char* title : {"Windows & Spaces", "Privacy & Security", "Developer & Terminal",
                              "Sistem & Paneller", "Performans & Animasyon"}) {
        const qreal medium =
            QFontMetricsF(rowFont(QFont::Medium)).horizontalAdvance(QString::fromUtf8(title));
        const qreal bold =
            QFontMetricsF(rowFont(QFont::DemiBold)).horizontalAdvance(QString::fromUtf8(title));
        ASSERT_LT(medium, bold) << title;
        // Every width from where the heavier weight first wraps to where the lighter one does,
        // where a break measured unlike the Text's own would show.
        std::vector<qreal> widths{bold + 4, medium * 0.7};
        for (qreal width = std::floor(medium) - 2; width <= std::ceil(bold) + 2; width += 0.5) {
            widths.push_back(width);
        }
        for (const qreal width : widths) {
            SCOPED_TRACE(std::string(title) + " at " + std::to_string(width));
            const auto scene = show(QStringLiteral(R"qml(import QtQuick
import Pelm.Design
Item {
    width: 300; height: 200
    Text {
        id: selected
        objectName: "selected"
        width: %2; wrapMode: Text.WordWrap; text: "%1"
        font.family: "DejaVu Sans"; font.pointSize: 12.5 * 0.75; font.weight: Font.DemiBold
    }
    Text {
        objectName: "plain"
        y: 100; width: %2; wrapMode: Text.WordWrap
        text: TextLines.wrappedAs("%1", selected.font, %2)
        font.family: "DejaVu Sans"; font.pointSize: 12.5 * 0.75; font.weight: Font.Medium
    }
})qml")
                                        .arg(QString::fromUtf8(title))
                                        .arg(width)
                                        .toUtf8(),
                                    QSize(300, 200));
            ASSERT_NE(scene.item(), nullptr);
            const auto* selected = scene.find("selected");
            const auto* plain = scene.find("plain");
            ASSERT_NE(plain, nullptr);
            EXPECT_EQ(plain->property("lineCount").toInt(),
                      selected->property("lineCount").toInt());
            EXPECT_EQ(plain->implicitHeight(), selected->implicitHeight());
        }
    }
}

}  // namespace
}  // namespace pelm
