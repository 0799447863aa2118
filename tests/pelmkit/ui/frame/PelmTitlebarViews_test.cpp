// The title-bar views of Pelm.Frame in Qt Quick: the sidebar clearance and the header bar keep
// their content clear of the window buttons, by a window's live metrics or by the defaults.

#include "pelmkit/ui/frame/PelmTitlebarMetricsStore.h"
#include "pelmkit/ui/frame/PelmUnifiedTitlebarMetrics.h"
#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using pelm::PelmTitlebarMetricsStore;
using pelm::PelmUnifiedTitlebarMetrics;

// Window buttons whose right edge is at 70 and whose bottom edge is 21 below the top.
PelmUnifiedTitlebarMetrics measured(bool fullScreen) {
    return PelmUnifiedTitlebarMetrics::calculate(
        70, 14, 21, fullScreen, 16, PelmUnifiedTitlebarMetrics::trafficLightGap,
        PelmUnifiedTitlebarMetrics::sidebarTrafficLightVerticalGap);
}

class PelmTitlebarViewsTest : public ::testing::Test {
  protected:
    void TearDown() override { EXPECT_TRUE(test_support::takeQmlWarnings().empty()); }

    // `view` with `properties`, inside a 600 by 300 item; `metrics` reaches it as windowMetrics.
    std::unique_ptr<QObject> load(const char* view, const std::string& properties,
                                  PelmTitlebarMetricsStore* metrics) {
        engine_.rootContext()->setContextProperty(QStringLiteral("windowMetrics"), metrics);
        QQmlComponent component(&engine_);
        component.setData(QByteArray("import QtQuick\nimport Pelm.Frame\nItem {\n"
                                     "width: 600; height: 300\n") +
                              view + " {\nobjectName: \"view\"\nwidth: 600\n" +
                              QByteArray::fromStdString(properties) +
                              "\nRectangle { objectName: \"row\"; width: 200; height: 20 }\n}\n}\n",
                          QUrl(QStringLiteral("file:///pelm-frame-test/Test.qml")));
        std::unique_ptr<QObject> root(component.create());
        EXPECT_NE(root, nullptr) << component.errorString().toStdString();
        return root;
    }
    static QQuickItem* find(const std::unique_ptr<QObject>& root, const char* name) {
        return root ? root->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
    }
    static QPointF scenePosition(const QQuickItem* item) { return item->mapToScene(QPointF()); }

    QQmlEngine engine_;
};

TEST_F(PelmTitlebarViewsTest, TheSidebarClearanceKeepsTheFirstRowBelowTheWindowButtons) {
    struct Case {
        const char* name;
        std::optional<PelmUnifiedTitlebarMetrics> metrics;  // none: outside any window's metrics
        double extraTop;
        double rowY;
    };
    const Case cases[] = {
        {"default metrics", std::nullopt, 0, 37},
        {"default metrics and extra", std::nullopt, 6, 43},
        {"buttons ending 21 below the top", measured(false), 0, 35},
        {"full screen", measured(true), 4, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PelmTitlebarMetricsStore store;
        if (c.metrics) {
            store.report(*c.metrics);
        }
        const auto root = load("SidebarTitlebarClearance",
                               "extraTop: " + std::to_string(c.extraTop) +
                                   (c.metrics ? "; metrics: windowMetrics" : ""),
                               &store);
        const QQuickItem* row = find(root, "row");
        ASSERT_NE(row, nullptr);
        EXPECT_DOUBLE_EQ(scenePosition(row).y(), c.rowY);
        EXPECT_DOUBLE_EQ(find(root, "view")->implicitHeight(), c.rowY + 20);
    }
}

TEST_F(PelmTitlebarViewsTest, TheHeaderBarInsetsItsRowPastTheWindowButtonsAndDragsTheWindow) {
    struct Case {
        const char* name;
        std::optional<PelmUnifiedTitlebarMetrics> metrics;
        double rowX;
    };
    const Case cases[] = {
        {"buttons never measured", std::nullopt, 93},
        {"buttons ending at 70", measured(false), 84},
        {"full screen", measured(true), 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PelmTitlebarMetricsStore store;
        if (c.metrics) {
            store.report(*c.metrics);
        }
        const auto root =
            load("UnifiedHeaderBar",
                 std::string("minHeight: 52; trailingPadding: 12; verticalPadding: 6; "
                             "backgroundColor: \"#202020\"") +
                     (c.metrics ? "; metrics: windowMetrics" : ""),
                 &store);
        const QQuickItem* view = find(root, "view");
        const QQuickItem* row = find(root, "row");
        const QQuickItem* content = find(root, "headerBar.content");
        const QQuickItem* dragArea = find(root, "headerBar.dragArea");
        ASSERT_TRUE(view && row && content && dragArea);
        EXPECT_DOUBLE_EQ(scenePosition(row).x(), c.rowX);
        EXPECT_DOUBLE_EQ(scenePosition(row).y(), 6);
        EXPECT_DOUBLE_EQ(content->width(), 600 - c.rowX - 12);
        // A 20-point row and 6 above and below stay under the minimum height.
        EXPECT_DOUBLE_EQ(view->implicitHeight(), 52);
        EXPECT_DOUBLE_EQ(view->z(), 1);
        EXPECT_EQ(find(root, "headerBar.background")->property("color").value<QColor>(),
                  QColor(0x20, 0x20, 0x20));
        // The drag area spans the bar under the content, whose controls keep their clicks.
        EXPECT_EQ(dragArea->size(), view->size());
        EXPECT_STREQ(dragArea->metaObject()->className(), "pelm::PelmQuickWindowDragArea");
        const QList<QQuickItem*> layers = view->childItems();
        EXPECT_LT(layers.indexOf(const_cast<QQuickItem*>(dragArea)),
                  layers.indexOf(const_cast<QQuickItem*>(content)));
    }
}

// A window that leaves full screen reports new metrics; the views follow without being made
// again.
TEST_F(PelmTitlebarViewsTest, TheViewsFollowTheWindowsLiveMetrics) {
    PelmTitlebarMetricsStore store;
    store.report(measured(true));
    const auto header = load("UnifiedHeaderBar", "metrics: windowMetrics", &store);
    const auto sidebar = load("SidebarTitlebarClearance", "metrics: windowMetrics", &store);
    ASSERT_TRUE(find(header, "row") && find(sidebar, "row"));
    EXPECT_DOUBLE_EQ(scenePosition(find(header, "row")).x(), 16);
    EXPECT_DOUBLE_EQ(scenePosition(find(sidebar, "row")).y(), 16);
    store.report(measured(false));
    EXPECT_DOUBLE_EQ(scenePosition(find(header, "row")).x(), 84);
    EXPECT_DOUBLE_EQ(scenePosition(find(sidebar, "row")).y(), 35);
}

}  // namespace
