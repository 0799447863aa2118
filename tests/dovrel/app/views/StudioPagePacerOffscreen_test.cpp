// The Studio's page follows the sidebar's selection after the frame that shows the new
// highlight: the pacer alone, over a window of its own on Qt's offscreen platform, and in the
// Studio window as a click on a sidebar row drives it.

#include "dovrel/app/views/StudioPagePacer.h"

#include "tests/dovrel/app/views/StudioOffscreenFixture.h"

#include <QQuickWindow>

#include <memory>
#include <string>
#include <vector>

namespace {

using dovrel::StudioPagePacer;
using studio_offscreen::shown;
using studio_offscreen::StudioViewsOffscreenTest;

class StudioPagePacerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_.resize(200, 200);
        window_.show();
        ASSERT_TRUE(test_support::processEventsUntil([this] { return window_.isExposed(); }));
        pacer_.setItem(window_.contentItem());
        QObject::connect(&pacer_, &StudioPagePacer::shownChanged,
                         [this] { shownPages_.push_back(pacer_.shown().toStdString()); });
    }
    // Lets the window draw one frame and the calls it queued run.
    void drawFrame() {
        bool drawn = false;
        const auto connection =
            QObject::connect(&window_, &QQuickWindow::afterRendering, [&drawn] { drawn = true; });
        window_.update();
        ASSERT_TRUE(test_support::processEventsUntil([&drawn] { return drawn; }));
        QObject::disconnect(connection);
        QCoreApplication::processEvents();
    }

    QQuickWindow window_;
    StudioPagePacer pacer_;
    std::vector<std::string> shownPages_;
};

TEST_F(StudioPagePacerTest, APageFollowsAfterTheNextFrameAndTheCatalogAtOnce) {
    pacer_.setRequested(QStringLiteral("profiles"));
    EXPECT_EQ(pacer_.shown(), QString());
    drawFrame();
    EXPECT_EQ(pacer_.shown(), QStringLiteral("profiles"));

    // Back to the catalog: no page to make, nothing to wait for.
    pacer_.setRequested(QString());
    EXPECT_EQ(pacer_.shown(), QString());
    EXPECT_EQ(shownPages_, (std::vector<std::string>{"profiles", ""}));
}

TEST_F(StudioPagePacerTest, SelectionsMadeBeforeTheFrameShowOnlyTheLast) {
    struct Case {
        const char* name;
        std::vector<QString> requests;
        std::vector<std::string> shownAfterFrame;
    };
    const Case cases[] = {
        {"two pages", {"profiles", "audit"}, {"audit"}},
        // The catalog at once; the page asked for before it never shows.
        {"a page, then the catalog", {"profiles", ""}, {}},
        {"a page, the catalog, another page", {"profiles", "", "audit"}, {"audit"}},
        // Asked for again while shown: nothing changes.
        {"the shown page again", {"wifiQR", "wifiQR"}, {"wifiQR"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        pacer_.setRequested(QString());
        shownPages_.clear();
        for (const auto& page : testCase.requests) {
            pacer_.setRequested(page);
        }
        drawFrame();
        drawFrame();
        EXPECT_EQ(shownPages_, testCase.shownAfterFrame);
        EXPECT_EQ(pacer_.shown(), testCase.requests.back());
    }
}

TEST_F(StudioPagePacerTest, AWindowThatDrawsNothingIsNotWaitedForLong) {
    window_.hide();
    pacer_.setRequested(QStringLiteral("snapshots"));
    EXPECT_TRUE(test_support::processEventsUntil(
        [this] { return pacer_.shown() == QStringLiteral("snapshots"); }));

    // An item in no window: at once.
    StudioPagePacer alone;
    QQuickItem item;
    alone.setItem(&item);
    alone.setRequested(QStringLiteral("audit"));
    EXPECT_EQ(alone.shown(), QStringLiteral("audit"));
}

// In the Studio window a click on a sidebar row draws the row highlighted before the page is
// made; the page follows.
TEST_F(StudioViewsOffscreenTest, TheSidebarHighlightIsDrawnBeforeThePageIsMade) {
    QQuickWindow* scene = content()->quickWindow();
    QQuickItem* loader = item("studio.page");
    ASSERT_NE(loader, nullptr);
    // The page of that destination stands in the loader.
    const auto pageMade = [loader](const char* destination) {
        return loader->property("destination").toString() == QLatin1String(destination) &&
               loader->property("item").value<QQuickItem*>() != nullptr;
    };
    for (const char* destination : {"profiles", "systemApps", "audit"}) {
        SCOPED_TRACE(destination);
        settle();
        struct Frame {
            bool highlighted = false;
            bool pageMade = false;
        };
        std::vector<Frame> frames;
        const std::string row = std::string("sidebar.row.") + destination;
        QQuickItem* button = item(row.c_str());
        const auto connection = QObject::connect(scene, &QQuickWindow::afterRendering, [&] {
            // The row's button stands in the sidebar entry that knows whether it is selected.
            QQuickItem* found = item(row.c_str());
            frames.push_back({found != nullptr && found->parentItem() != nullptr &&
                                  found->parentItem()->property("selected").toBool(),
                              pageMade(destination)});
        });
        click(button, row.c_str());
        ASSERT_TRUE(eventually(
            [&] { return pageMade(destination) && !frames.empty() && frames.back().pageMade; }));
        EXPECT_EQ(viewModel().catalog().selectedDestination().id(), destination);
        QObject::disconnect(connection);
        ASSERT_FALSE(frames.empty());
        EXPECT_TRUE(frames.front().highlighted);
        EXPECT_FALSE(frames.front().pageMade);
    }
}

}  // namespace
