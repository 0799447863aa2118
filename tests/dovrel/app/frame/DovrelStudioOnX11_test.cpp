#include "dovrel/app/frame/DovrelAppDelegate.h"
#include "dovrel/app/frame/DovrelMain.h"
#include "dovrel/app/frame/TweakStudioWindowController.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "pelmkit/ui/frame/PelmAppKitLauncher.h"
#include "pelmkit/ui/frame/PelmSingleInstance.h"
#include "tests/dovrel/app/QuickItemSearch.h"
#include "tests/dovrel/app/frame/StudioTestWorld.h"
#include "tests/dovrel/app/frame/X11StudioDesktop.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QtEventLoop.h"
#include "tests/support/TemporaryDirectory.h"

#include <QApplication>
#include <QWidget>
#include <QMainWindow>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

using test_support::findItem;

// Dovrel running as it does for a user: on a real X server of the test's own, with a private
// session bus (the program's desktop, X11StudioDesktop.h), its global hot key, its single-instance
// channel and the data-changed observer. Keys are pressed with xdotool; a second `dovrel-studio`
// and the `dovrel` tool run as processes of their own.
class DovrelStudioOnX11Test : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(instance.start({}, 1s), pelm::PelmSingleInstance::Role::primary);
        QObject::connect(&instance, &pelm::PelmSingleInstance::requestReceived, delegate.get(),
                         [raw = delegate.get()](const QString& request) {
                             raw->handleInstanceRequest(request.toStdString());
                         });
        pelm::PelmAppKitLauncher::install(delegate, dovrel::DovrelMain::menuArguments(delegate));
        ASSERT_TRUE(test_support::processEventsUntil([this] {
            return window() != nullptr && window()->isVisible() &&
                   !delegate->viewModel().isLoading();
        }));
    }
    void TearDown() override {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QApplication::exec();
        pelm::PelmAppKitLauncher::release();
        delegate.reset();
    }

    QMainWindow* window() const {
        auto* controller = delegate->studioWindowController();
        return controller != nullptr ? controller->window() : nullptr;
    }
    // Starts a program and lets the application answer it while it runs.
    test_support::ProcessResult runAlongside(const std::string& program,
                                             const std::vector<std::string>& arguments) {
        test_support::ChildProcess child(program, arguments, test_support::currentEnvironment(),
                                         output.path());
        EXPECT_TRUE(test_support::processEventsUntil([&child] { return !child.isRunning(); }));
        return child.wait();
    }
    void press(const std::string& keys) {
        const auto result = runAlongside("/usr/bin/xdotool", {"key", keys});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
    }

    test_support::StudioTestWorld world;
    test_support::TemporaryDirectory output;
    pelm::PelmSingleInstance instance{"com.fennimor.dovrel", world.runtimeFolder()};
    std::shared_ptr<dovrel::DovrelAppDelegate> delegate = world.makeDelegate(true);
};

TEST_F(DovrelStudioOnX11Test, ControlAltTHidesTheActiveStudioWindowAndShowsItAgain) {
    ASSERT_TRUE(delegate->hasHotkey());
    ASSERT_TRUE(test_support::processEventsUntil(
        [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));

    press("ctrl+alt+t");
    ASSERT_TRUE(test_support::processEventsUntil([this] { return !window()->isVisible(); }));
    press("ctrl+alt+t");
    EXPECT_TRUE(test_support::processEventsUntil([this] { return window()->isVisible(); }));
}

TEST_F(DovrelStudioOnX11Test, ASecondStartHandsItsAddressToTheRunningStudio) {
    const auto second = runAlongside(DOVREL_STUDIO_PATH, {"dovrel://category/dock"});
    EXPECT_EQ(second.exitStatus, 0) << second.err;
    EXPECT_EQ(delegate->viewModel().catalog().selectedDestination(),
              dovrel::TweakSidebarDestination::category(dovrel::TweakCategory::dock));
}

TEST_F(DovrelStudioOnX11Test, AChangeFromTheCommandLineToolShowsUpInTheRunningStudio) {
    const auto set = runAlongside(DOVREL_CLI_PATH, {"set", "dock.tilesize", "60"});
    ASSERT_EQ(set.exitStatus, 0) << set.err;
    QQuickItem* value = findItem(delegate->studioWindowController()->content()->rootObject(),
                                 QStringLiteral("tweak.dock.tilesize.value"));
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(test_support::processEventsUntil([value] {
        return value->property("text").toString() == QLatin1String("60");
    })) << value->property("text").toString().toStdString();
}

// The window as it opens, before any click: the scrolling keys move the catalog, and Tab moves
// the focus to a control that shows it.
TEST_F(DovrelStudioOnX11Test, TheKeysScrollTheCatalogAsSoonAsTheWindowIsActive) {
    ASSERT_TRUE(test_support::processEventsUntil([this] { return window()->isActiveWindow(); }));
    delegate->viewModel().catalog().setProperty("selectedDestination", QStringLiteral("all"));
    QQuickItem* root = delegate->studioWindowController()->content()->rootObject();
    QQuickItem* list = findItem(root, QStringLiteral("studio.tweakList"));
    ASSERT_NE(list, nullptr);
    const auto at = [list](const char* property) { return list->property(property).toBool(); };
    const auto contentY = [list] { return list->property("contentY").toReal(); };
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return list->isVisible() && list->property("contentHeight").toReal() > 0; }));
    const qreal top = contentY();

    struct Step {
        const char* key;  // as xdotool names it
        std::function<bool()> reached;
    };
    const Step steps[] = {
        {"Next", [&] { return contentY() > top + list->height() / 2; }},   // Page Down
        {"Prior", [&] { return contentY() < top + list->height() / 2; }},  // Page Up
        {"Up", [&] { return at("atYBeginning"); }},
        {"Down", [&] { return !at("atYBeginning"); }},
        {"End", [&] { return at("atYEnd"); }},
        {"Home", [&] { return at("atYBeginning"); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        press(step.key);
        ASSERT_TRUE(test_support::processEventsUntil(step.reached)) << contentY();
    }

    QQuickItem* ring = findItem(root, QStringLiteral("studio.focusRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->isVisible());
    press("Tab");
    ASSERT_TRUE(test_support::processEventsUntil([ring] { return ring->isVisible(); }));
    QQuickItem* focused = root->window()->activeFocusItem();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(ring->parentItem(), focused);
    EXPECT_TRUE(focused->property("visualFocus").toBool());
}

// A page opened by an address while the catalog's search field has the keyboard takes the
// keyboard as a sidebar click does. The field used to keep it, hidden: on the Audit page Home and
// End did nothing, and a typed letter went into the search ("Qdock").
TEST_F(DovrelStudioOnX11Test, APageOpenedByAnAddressTakesTheKeyboardFromAHiddenField) {
    ASSERT_TRUE(test_support::processEventsUntil([this] { return window()->isActiveWindow(); }));
    auto& catalog = delegate->viewModel().catalog();
    catalog.setProperty("selectedDestination", QStringLiteral("all"));
    QQuickItem* root = delegate->studioWindowController()->content()->rootObject();
    QQuickItem* search = findItem(root, QStringLiteral("catalog.search"));
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(test_support::processEventsUntil([search] { return search->isVisible(); }));
    search->forceActiveFocus(Qt::MouseFocusReason);
    const auto result = runAlongside("/usr/bin/xdotool", {"type", "dock"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return catalog.property("searchQuery").toString() == QLatin1String("dock"); }));

    const auto second = runAlongside(DOVREL_STUDIO_PATH, {"dovrel://open?section=audit"});
    ASSERT_EQ(second.exitStatus, 0) << second.err;
    QQuickItem* scroll = nullptr;
    ASSERT_TRUE(test_support::processEventsUntil([&] {
        scroll = findItem(root, QStringLiteral("auditPage.scroll"));
        return scroll != nullptr && scroll->isVisible();
    }));
    auto* flickable = scroll->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(flickable, nullptr);
    const auto at = [flickable](const char* property) {
        return flickable->property(property).toBool();
    };
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return flickable->property("contentHeight").toReal() > flickable->height(); }));
    press("End");
    EXPECT_TRUE(test_support::processEventsUntil([&] { return at("atYEnd"); }));
    press("Home");
    EXPECT_TRUE(test_support::processEventsUntil([&] { return at("atYBeginning"); }));
    press("Q");
    // Keys arrive in order: once the End after it has scrolled, the letter has been handled.
    press("End");
    EXPECT_TRUE(test_support::processEventsUntil([&] { return at("atYEnd"); }));
    EXPECT_FALSE(search->hasActiveFocus());
    EXPECT_EQ(catalog.property("searchQuery").toString(), QLatin1String("dock"));
}

// The sidebar's row that has the keyboard, and the selected row, as the part of the sidebar in
// view shows them: whether `row` lies whole inside it.
bool inSidebarView(QQuickItem* row, QQuickItem* sections) {
    const QRectF place = row->mapRectToItem(sections, row->boundingRect());
    return place.top() >= -0.5 && place.bottom() <= sections->height() + 0.5;
}

// At the smallest window the sidebar's later rows lie below the part in view. Moving through them
// with Tab scrolls each into view, and so does a page opened by an address: a keyboard user sees
// what Space would open. From "Built-in Apps" on, Tab's ring and the selected row used to be out
// of sight.
TEST_F(DovrelStudioOnX11Test, TheSidebarFollowsTheKeyboardAndTheSelection) {
    ASSERT_TRUE(test_support::processEventsUntil([this] { return window()->isActiveWindow(); }));
    window()->resize(1040, 680);
    QQuickItem* root = delegate->studioWindowController()->content()->rootObject();
    QQuickItem* sections = findItem(root, QStringLiteral("sidebar.sections"));
    ASSERT_NE(sections, nullptr);
    QQuickItem* last = findItem(root, QStringLiteral("sidebar.row.versionAndLogs"));
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(test_support::processEventsUntil([&] { return !inSidebarView(last, sections); }))
        << "the sidebar is tall enough for every row";

    std::vector<std::string> reached;
    for (int presses = 0; presses < 80 && (reached.empty() || reached.back() != "versionAndLogs");
         ++presses) {
        press("Tab");
        QQuickItem* focused = nullptr;
        ASSERT_TRUE(test_support::processEventsUntil([&] {
            focused = root->window()->activeFocusItem();
            return focused != nullptr;
        }));
        const QString name = focused->objectName();
        if (!name.startsWith(QLatin1String("sidebar.row."))) {
            continue;
        }
        reached.push_back(name.mid(12).toStdString());
        SCOPED_TRACE(reached.back());
        EXPECT_TRUE(
            test_support::processEventsUntil([&] { return inSidebarView(focused, sections); }));
    }
    ASSERT_FALSE(reached.empty());
    EXPECT_EQ(reached.back(), "versionAndLogs");
    EXPECT_NE(std::find(reached.begin(), reached.end(), "category.apps"), reached.end());

    // Back at the top, then a page opened by an address: its row comes into view.
    sections->setProperty("contentY", 0);
    for (const char* section : {"snapshots", "profiles"}) {
        SCOPED_TRACE(section);
        press("Escape");
        const auto second =
            runAlongside(DOVREL_STUDIO_PATH, {std::string("dovrel://open?section=") + section});
        ASSERT_EQ(second.exitStatus, 0) << second.err;
        QQuickItem* row = findItem(root, QStringLiteral("sidebar.row.") + QLatin1String(section));
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(test_support::processEventsUntil([&] { return inSidebarView(row, sections); }));
        sections->setProperty("contentY", 0);
    }
}

// A page opened by an address while another window is active keeps the sidebar's keyboard
// place, as it does while the Studio is active: the row Tab had reached has the keyboard again
// when the Studio comes back. It used to go back to the start ("All Tweaks").
TEST_F(DovrelStudioOnX11Test, APageOpenedWhileAnotherWindowIsActiveKeepsTheSidebarsKeyboardPlace) {
    ASSERT_TRUE(test_support::processEventsUntil([this] { return window()->isActiveWindow(); }));
    QQuickItem* root = delegate->studioWindowController()->content()->rootObject();
    QQuickItem* focused = nullptr;
    for (int presses = 0; presses < 40; ++presses) {
        press("Tab");
        focused = root->window()->activeFocusItem();
        if (focused != nullptr && focused->objectName() == QLatin1String("sidebar.row.modified")) {
            break;
        }
    }
    ASSERT_NE(focused, nullptr);
    ASSERT_EQ(focused->objectName(), QStringLiteral("sidebar.row.modified"));

    QWidget other;
    other.setWindowTitle(QStringLiteral("Another window"));
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(test_support::processEventsUntil([&] { return other.isActiveWindow(); }));
    ASSERT_FALSE(window()->isActiveWindow());

    const auto second = runAlongside(DOVREL_STUDIO_PATH, {"dovrel://open?section=snapshots"});
    ASSERT_EQ(second.exitStatus, 0) << second.err;
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return delegate->viewModel().catalog().selectedDestination().id() == "snapshots"; }));
    other.hide();
    window()->activateWindow();
    ASSERT_TRUE(test_support::processEventsUntil([this] { return window()->isActiveWindow(); }));
    QQuickItem* now = nullptr;
    ASSERT_TRUE(test_support::processEventsUntil([&] {
        now = root->window()->activeFocusItem();
        return now != nullptr;
    }));
    EXPECT_EQ(now->objectName(), QStringLiteral("sidebar.row.modified"));
}

}  // namespace
