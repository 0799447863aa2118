#include "pelmkit/ui/frame/PelmUnifiedTitlebarMetrics.h"

#include "pelmkit/ui/frame/PelmTitlebarMetricsStore.h"
#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"

#include <QWindow>

#include <gtest/gtest.h>

namespace {

using pelm::PelmUnifiedTitlebarMetrics;

TEST(PelmUnifiedTitlebarMetrics, CalculatesClearancesFromTheMeasuredButtons) {
    struct Case {
        const char* name;
        double maxX, centerY, bottomY;
        bool fullScreen;
        PelmUnifiedTitlebarMetrics expected;
    };
    const Case cases[] = {
        {"measured buttons", 72.5, 22, 30, false, {87, 22, 30, 44, false}},
        {"no buttons measured", 0, 0, 0, false, {93, 26, 23, 37, false}},
        {"full screen ignores the buttons", 72.5, 22, 30, true, {16, 26, 0, 16, true}},
        {"bottom edge 21", 70, 14, 21, false, {84, 14, 21, 35, false}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(PelmUnifiedTitlebarMetrics::calculate(test.maxX, test.centerY, test.bottomY,
                                                        test.fullScreen, 16, 14, 14),
                  test.expected);
    }
}

TEST(PelmUnifiedTitlebarMetrics, DefaultsAndNativeDecorations) {
    EXPECT_EQ(PelmUnifiedTitlebarMetrics{}, (PelmUnifiedTitlebarMetrics{93, 26, 33, 37, false}));
    // The desktop's frame holds the buttons: content keeps only the plain margin, full screen or
    // not.
    EXPECT_EQ(PelmUnifiedTitlebarMetrics::forNativeDecorations(false, 16),
              (PelmUnifiedTitlebarMetrics{16, 26, 0, 16, false}));
    EXPECT_EQ(PelmUnifiedTitlebarMetrics::forNativeDecorations(true, 16),
              (PelmUnifiedTitlebarMetrics{16, 26, 0, 16, true}));
}

TEST(PelmTitlebarMetricsStore, PublishesOnlyChangedMetricsAndFollowsFullScreen) {
    pelm::PelmTitlebarMetricsStore store;
    int changes = 0;
    QObject::connect(&store, &pelm::PelmTitlebarMetricsStore::metricsChanged,
                     [&changes] { ++changes; });
    EXPECT_EQ(store.metrics(), PelmUnifiedTitlebarMetrics{});
    store.report(PelmUnifiedTitlebarMetrics{});
    EXPECT_EQ(changes, 0);

    QWindow window;
    store.attach(&window);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(store.sidebarTopClearance(), 16);
    store.attach(&window);
    EXPECT_EQ(changes, 1) << "an unchanged measurement publishes nothing";

    window.setWindowStates(Qt::WindowFullScreen);
    EXPECT_TRUE(store.isFullScreen());
    EXPECT_EQ(changes, 2);
}

}  // namespace
