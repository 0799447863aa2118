#include "pelmkit/ui/qml/PelmFlowLayoutItem.h"

#include "tests/pelmkit/ui/qml/QuickTestApplication.h"

#include <QPointF>

#include <vector>

namespace pelm {
namespace {

using PelmFlowLayoutItemTest = test_support::QuickTest;

// A FlowLayout of `width` (none when 0) with children of the given widths, all 20 high but the
// third, which is 30.
QByteArray flowWith(double width, const std::vector<int>& widths) {
    QByteArray children;
    for (std::size_t index = 0; index < widths.size(); ++index) {
        children += QStringLiteral(
                        "Rectangle { objectName: \"child%1\"; implicitWidth: %2; "
                        "implicitHeight: %3 }\n")
                        .arg(index)
                        .arg(widths[index])
                        .arg(index == 2 ? 30 : 20)
                        .toUtf8();
    }
    return "import QtQuick\nimport Pelm.Design\nFlowLayout {\nspacing: 10\nlineSpacing: 5\n" +
           (width > 0 ? "width: " + QByteArray::number(width) + "\n" : QByteArray()) + children +
           "}\n";
}

TEST_F(PelmFlowLayoutItemTest, ChildrenArePlacedAndWrappedAsFlowPlaceSays) {
    struct Case {
        const char* what;
        double width;
        std::vector<int> widths;
        std::vector<QPointF> positions;
        QSizeF implicitSize;
    };
    const Case cases[] = {
        {"no width: one line, no trailing spacing",
         0,
         {40, 50, 60},
         {{0, 0}, {50, 0}, {110, 0}},
         {170, 30}},
        {"wraps when the next child passes the width",
         100,
         {40, 50, 60},
         {{0, 0}, {50, 0}, {0, 25}},
         {170, 55}},
        {"a child ending exactly at the edge stays",
         100,
         {40, 50, 10},
         {{0, 0}, {50, 0}, {0, 25}},
         {120, 55}},
        {"the first child of a line never wraps, however wide",
         100,
         {150, 20},
         {{0, 0}, {0, 25}},
         {180, 45}},
        {"the tallest child sets the line's height; children align at the top",
         120,
         {30, 30, 30, 30},
         {{0, 0}, {40, 0}, {80, 0}, {0, 35}},
         {150, 55}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const auto scene = show(flowWith(test.width, test.widths), QSize(300, 200));
        ASSERT_NE(scene.item(), nullptr);
        scene.grab();  // runs the polish pass
        for (std::size_t index = 0; index < test.positions.size(); ++index) {
            const auto* child = scene.find(QStringLiteral("child%1").arg(index).toLatin1());
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(child->position(), test.positions[index]) << index;
            EXPECT_EQ(child->width(), test.widths[index]) << index;
        }
        EXPECT_EQ(scene.item()->implicitWidth(), test.implicitSize.width());
        EXPECT_EQ(scene.item()->implicitHeight(), test.implicitSize.height());
    }
}

TEST_F(PelmFlowLayoutItemTest, ARelayoutFollowsAChildThatGrowsOrHides) {
    const auto scene = show(flowWith(100, {40, 40, 40}), QSize(300, 200));
    ASSERT_NE(scene.item(), nullptr);
    scene.grab();
    auto* third = scene.find("child2");
    EXPECT_EQ(third->position(), QPointF(0, 25));
    scene.find("child1")->setVisible(false);
    scene.grab();
    EXPECT_EQ(third->position(), QPointF(50, 0));
    scene.find("child0")->setImplicitWidth(95);
    scene.grab();
    EXPECT_EQ(third->position(), QPointF(0, 25));
}

}  // namespace
}  // namespace pelm
