#include "dovrel/app/frame/DovrelAppDelegate.h"
#include "dovrel/app/frame/DovrelMain.h"
#include "dovrel/app/frame/MenuBarTweakController.h"
#include "dovrel/app/frame/StudioURLRouter.h"
#include "dovrel/app/frame/TweakStudioWindowController.h"
#include "dovrel/app/viewmodels/AuditViewModel.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "pelmkit/ui/frame/PelmAppKitLauncher.h"
#include "pelmkit/ui/frame/PelmAppMenuController.h"
#include "tests/dovrel/app/QuickItemSearch.h"
#include "tests/dovrel/app/frame/StudioTestWorld.h"
#include "tests/pelmkit/ui/frame/MenuTexts.h"
#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWidget>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dovrel::DovrelAppDelegate;
using dovrel::TweakSidebarDestination;
using Kind = TweakSidebarDestination::Kind;
using test_support::menuEntries;
using test_support::menuEntry;
using test_support::plainMenuText;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The whole application on Qt's offscreen platform: launched through the kit's launcher with
// Dovrel's own menu, over the real view model in a temporary home.
class DovrelStudioOffscreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pelm::PelmAppKitLauncher::install(delegate, dovrel::DovrelMain::menuArguments(delegate));
        ASSERT_TRUE(test_support::processEventsUntil([this] {
            return window() != nullptr && window()->isVisible() && !viewModel().isLoading();
        }));
    }
    void TearDown() override {
        // Quitting as the Quit entry does: the loop ends and the delegate tears down.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QApplication::exec();
        EXPECT_EQ(delegate->menuBarController()->statusItem(), nullptr);
        pelm::PelmAppKitLauncher::release();
        delegate.reset();
        EXPECT_THAT(test_support::takeQmlWarnings(), IsEmpty());
    }

    QMainWindow* window() const {
        auto* controller = delegate->studioWindowController();
        return controller != nullptr ? controller->window() : nullptr;
    }
    dovrel::TweakStudioViewModel& viewModel() const { return delegate->viewModel(); }
    QMenu* menu(int index) const {
        return pelm::PelmAppKitLauncher::menuController()->mainMenu()->actions()[index]->menu();
    }
    // Opens the menu as the user would see it.
    QMenu* opened(int index) const {
        QMenu* shown = menu(index);
        pelm::PelmAppKitLauncher::menuController()->menuNeedsUpdate(shown);
        return shown;
    }
    // The menu-bar popover's window once it has been shown; null before.
    static QQuickView* popoverView() {
        for (QWindow* top : QGuiApplication::topLevelWindows()) {
            if (top->objectName() == QLatin1String("menuBar.popover")) {
                return qobject_cast<QQuickView*>(top);
            }
        }
        return nullptr;
    }
    // Opens the menu-bar popover and waits until it is on screen; null when it did not open.
    QQuickView* openPopover() const {
        delegate->menuBarController()->showPopover();
        QQuickView* popover = popoverView();
        EXPECT_NE(popover, nullptr);
        if (popover != nullptr) {
            EXPECT_TRUE(
                test_support::processEventsUntil([popover] { return popover->isExposed(); }));
        }
        return popover;
    }
    // Lets the window draw two frames, as a user sees it after it opens.
    static void drawFrames(QQuickWindow& window) {
        for (int frame = 0; frame < 2; ++frame) {
            bool drawn = false;
            const auto connection = QObject::connect(&window, &QQuickWindow::afterRendering,
                                                     [&drawn] { drawn = true; });
            window.update();
            EXPECT_TRUE(test_support::processEventsUntil([&drawn] { return drawn; }));
            QObject::disconnect(connection);
        }
    }
    QQuickItem* qmlItem(const char* name) const {
        return delegate->studioWindowController()->content()->rootObject()->findChild<QQuickItem*>(
            QString::fromLatin1(name));
    }

    test_support::StudioTestWorld world;
    std::shared_ptr<DovrelAppDelegate> delegate = world.makeDelegate();
};

// Started with an address: the address is handled before launching finishes, when there is no
// window yet, and the window opens on the page it asked for at the end of launching.
class DovrelStudioStartedWithAnAddressTest : public DovrelStudioOffscreenTest {
  protected:
    void SetUp() override {
        delegate->openURLs({"dovrel://category/dock"});
        ASSERT_EQ(window(), nullptr);
        DovrelStudioOffscreenTest::SetUp();
    }
};

TEST_F(DovrelStudioStartedWithAnAddressTest, TheWindowOpensOnTheAddressedPage) {
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(viewModel().catalog().selectedDestination(),
              TweakSidebarDestination::category(dovrel::TweakCategory::dock));
}

TEST_F(DovrelStudioOffscreenTest, LaunchingShowsTheStudioWindowWithTheMainMenu) {
    EXPECT_EQ(window()->windowTitle().toStdString(), "Dovrel — by Fennimor");
    EXPECT_EQ(window()->minimumSize(), QSize(1040, 680));
    EXPECT_EQ(window()->size(), QSize(1220, 780));
    EXPECT_EQ(window()->menuBar(), pelm::PelmAppKitLauncher::menuController()->mainMenu());
    std::vector<std::string> bar;
    for (QAction* action : window()->menuBar()->actions()) {
        bar.push_back(plainMenuText(action->text()));
    }
    EXPECT_THAT(bar, ElementsAre("Dovrel", "Edit", "Dovrel", "Window"));
    EXPECT_THAT(menuEntries(opened(2)),
                ElementsAre("Open Studio Window (⌃⌥T)", "Reload Live System Defaults",
                            "Run Health & Optimization Audit", "-", "All Tweaks", "Health Audit",
                            "Modes & Profiles", "Per-App Studio", "Snapshots & History", "-",
                            "Quick & Custom Profiles", "Restart Pending Services"));
    std::vector<std::string> shortcuts;
    for (QAction* action : menu(2)->actions()) {
        shortcuts.push_back(action->shortcut().toString().toStdString());
    }
    // The "(⌃⌥T)" in the first title names the global hot key; the entry has no shortcut.
    EXPECT_THAT(shortcuts, ElementsAre("", "Ctrl+R", "Ctrl+Shift+A", "", "Ctrl+1", "Ctrl+2",
                                       "Ctrl+3", "Ctrl+4", "Ctrl+5", "", "", "Ctrl+Alt+R"));
    EXPECT_GT(qmlItem("studio.tweakList")->property("count").toInt(), 0);
}

TEST_F(DovrelStudioOffscreenTest, LaunchingLogsOneLineAndWarnsWhenTheHotKeyIsRefused) {
    std::vector<pelm::PelmLogEntry> lifecycle;
    for (const auto& entry : world.logger().recentEntries(50, pelm::PelmLogLevel::debug)) {
        if (entry.category == "lifecycle") {
            lifecycle.push_back(entry);
        }
    }
    // Newest first. Without an X server no key can be grabbed; the log says what to bind.
    ASSERT_EQ(lifecycle.size(), 2U);
    EXPECT_EQ(lifecycle[1].level, pelm::PelmLogLevel::info);
    EXPECT_EQ(lifecycle[1].message.rfind("Dovrel v1.0.0 (100) launched (", 0), 0U);
    EXPECT_EQ(lifecycle[0].level, pelm::PelmLogLevel::warn);
    EXPECT_THAT(lifecycle[0].message, ::testing::HasSubstr("dovrel-studio --toggle"));
    EXPECT_FALSE(delegate->hasHotkey());
}

TEST_F(DovrelStudioOffscreenTest, MenusFollowTheStudiosLanguage) {
    viewModel().setLanguage(pelm::PelmLanguage::tr);
    EXPECT_THAT(
        menuEntries(opened(2)),
        ElementsAre("Stüdyo Penceresini Aç (⌃⌥T)", "Canlı Sistem Ayarlarını Yenile",
                    "Canlı Sağlık Denetimini Çalıştır", "-", "Tüm Ayarlar", "Sağlık Denetimi",
                    "Modlar & Profiller", "Uygulama Bazlı", "Anlık Görüntü & Geçmiş", "-",
                    "Hızlı & Özel Profiller", "Bekleyen Servisleri Yeniden Başlat"));
    EXPECT_EQ(plainMenuText(menu(2)->title()), "Dovrel")
        << "the custom menu's own title is not translated";
    EXPECT_EQ(plainMenuText(opened(1)->title()), "Düzen");
    EXPECT_EQ(menuEntries(opened(0)).back(), "Dovrel Uygulamasından Çık");
    QMenu* profiles = menuEntry(menu(2), "Hızlı & Özel Profiller")->menu();
    pelm::PelmAppKitLauncher::menuController()->menuNeedsUpdate(profiles);
    EXPECT_EQ(menuEntries(profiles).size(), viewModel().profiles().profiles().size());
    EXPECT_EQ(menuEntries(profiles).front(), viewModel().profiles().profiles().front().nameTR);
}

// The menu bar shows its titles all the time: the language chosen in the sidebar renames them
// at once, before any menu is opened.
TEST_F(DovrelStudioOffscreenTest, ALanguageChoiceRetitlesTheMenuBarAtOnce) {
    const auto titles = [this] {
        std::vector<std::string> bar;
        for (QAction* action : window()->menuBar()->actions()) {
            bar.push_back(plainMenuText(action->text()));
        }
        return bar;
    };
    viewModel().chooseLanguage(QStringLiteral("tr"));
    EXPECT_THAT(titles(), ElementsAre("Dovrel", "Düzen", "Dovrel", "Pencere"));
    viewModel().chooseLanguage(QStringLiteral("en"));
    EXPECT_THAT(titles(), ElementsAre("Dovrel", "Edit", "Dovrel", "Window"));
}

TEST_F(DovrelStudioOffscreenTest, MenuEntriesOpenTheirPagesAndRestartWaitsForAPendingService) {
    QMenu* dovrelMenu = opened(2);
    EXPECT_FALSE(menuEntry(dovrelMenu, "Restart Pending Services")->isEnabled());
    emit dovrelMenu->aboutToHide();

    window()->hide();
    menuEntry(dovrelMenu, "Health Audit")->trigger();
    EXPECT_EQ(viewModel().catalog().selectedDestination().kind(), Kind::audit);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_FALSE(viewModel().isLoading()) << "showing the audit page runs no audit";

    viewModel().catalog().setSelectedDestination(TweakSidebarDestination::all());
    menuEntry(dovrelMenu, "Run Health & Optimization Audit")->trigger();
    EXPECT_EQ(viewModel().catalog().selectedDestination().kind(), Kind::audit);
    EXPECT_TRUE(viewModel().audit().isRunningAudit());
    ASSERT_TRUE(
        test_support::processEventsUntil([this] { return !viewModel().audit().isRunningAudit(); }));
    EXPECT_TRUE(viewModel().audit().lastAuditDate().has_value());
    EXPECT_TRUE(viewModel().audit().lastAuditSummary().has_value());

    opened(0)->actions()[0]->trigger();  // Settings…
    EXPECT_EQ(viewModel().catalog().selectedDestination().kind(), Kind::versionAndLogs);
}

TEST_F(DovrelStudioOffscreenTest, ClosingTheWindowKeepsTheApplicationAndReopeningShowsTheSamePage) {
    viewModel().catalog().setSelectedDestination(TweakSidebarDestination::plain(Kind::snapshots));
    QMainWindow* shown = window();
    shown->resize(1300, 820);
    shown->close();
    ASSERT_FALSE(shown->isVisible());
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());

    EXPECT_FALSE(delegate->applicationShouldHandleReopen(false));
    EXPECT_EQ(window(), shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(viewModel().catalog().selectedDestination().kind(), Kind::snapshots);

    // The frame is kept under the autosave name: another window opens at the same size.
    dovrel::TweakStudioWindowController another(delegate->qmlEngine(), nullptr);
    another.show();
    EXPECT_EQ(another.window()->size(), QSize(1300, 820));
    another.window()->hide();
}

TEST_F(DovrelStudioOffscreenTest, TheContextMenuAppliesTheProfileItNamedByItsId) {
    auto* controller = delegate->menuBarController();
    QMenu menu;
    controller->buildContextMenu(menu);
    EXPECT_THAT(menuEntries(&menu), ElementsAre("Open Dovrel Studio (⌃⌥T)", "-", "Apply Profile",
                                                "Reload Live Defaults", "-", "Quit Dovrel"));
    QMenu* profiles = menuEntry(&menu, "Apply Profile")->menu();
    ASSERT_EQ(profiles->actions().size(),
              static_cast<qsizetype>(viewModel().profiles().profiles().size()));
    QAction* second = profiles->actions()[1];
    EXPECT_EQ(second->property("dovrelProfileId").toString().toStdString(),
              viewModel().profiles().profiles()[1].id);

    second->trigger();
    ASSERT_TRUE(test_support::processEventsUntil([this] {
        return viewModel().profiles().lastAppliedProfileID() ==
                   viewModel().profiles().profiles()[1].id &&
               !viewModel().isBusy();
    }));

    viewModel().setLanguage(pelm::PelmLanguage::tr);
    controller->buildContextMenu(menu);
    EXPECT_EQ(menuEntries(&menu).back(), "Dovrel'ten Çık");
    EXPECT_EQ(menu.findChildren<QMenu*>().size(), 1) << "the profiles of the last opening only";
    EXPECT_EQ(controller->presentation().toolTip.rfind("Dovrel · ", 0), 0U);
}

// The Studio is a program file named "dovrel-studio" that calls itself "Dovrel": the sidebar's
// brand header and the popover's header show Dovrel's own emblem, not the suite mark.
TEST_F(DovrelStudioOffscreenTest, TheSidebarAndThePopoverShowDovrelsOwnEmblem) {
    auto* sidebarMark = qmlItem("sidebar.brandMark");
    ASSERT_NE(sidebarMark, nullptr);
    EXPECT_EQ(sidebarMark->property("shownApp").toString(), QStringLiteral("dovrel"));
    EXPECT_FALSE(sidebarMark->property("showsSuiteMark").toBool());

    auto* controller = delegate->menuBarController();
    controller->showPopover();
    ASSERT_TRUE(controller->isPopoverShown());
    QQuickItem* popoverMark = nullptr;
    for (QWindow* top : QGuiApplication::topLevelWindows()) {
        if (auto* view = qobject_cast<QQuickView*>(top); view && view->rootObject()) {
            if (auto* mark = view->rootObject()->findChild<QQuickItem*>(
                    QStringLiteral("popover.brandMark"))) {
                popoverMark = mark;
            }
        }
    }
    ASSERT_NE(popoverMark, nullptr);
    EXPECT_EQ(popoverMark->property("shownApp").toString(), QStringLiteral("dovrel"));
}

TEST_F(DovrelStudioOffscreenTest, ThePopoverOpensAndItsButtonBringsTheStudioForward) {
    auto* controller = delegate->menuBarController();
    window()->hide();
    controller->showPopover();
    ASSERT_TRUE(controller->isPopoverShown());
    auto* popover = qApp->findChild<QQuickView*>();
    if (popover == nullptr) {
        for (QWindow* top : QGuiApplication::topLevelWindows()) {
            if (top->objectName() == QLatin1String("menuBar.popover")) {
                popover = qobject_cast<QQuickView*>(top);
            }
        }
    }
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->rootObject()->width(), 316);
    QMetaObject::invokeMethod(popover->rootObject(), "openStudioRequested");
    EXPECT_FALSE(controller->isPopoverShown());
    EXPECT_TRUE(window()->isVisible());
}

// Every profile row shows its name whole beside its counter, on a second line where the
// popover's width is too short for it, in both languages.
TEST_F(DovrelStudioOffscreenTest, ThePopoverShowsEveryProfileNameWhole) {
    QQuickView* popover = openPopover();
    ASSERT_NE(popover, nullptr);
    for (const pelm::PelmLanguage language : {pelm::PelmLanguage::en, pelm::PelmLanguage::tr}) {
        SCOPED_TRACE(std::string(language.rawValue()));
        viewModel().setLanguage(language);
        drawFrames(*popover);
        int rows = 0;
        for (const auto& profile : viewModel().profiles().profiles()) {
            QQuickItem* row = test_support::findItem(
                popover->rootObject(), QString::fromStdString("popover.profile." + profile.id));
            ASSERT_NE(row, nullptr) << profile.id;
            ++rows;
            auto* content = qvariant_cast<QQuickItem*>(row->property("contentItem"));
            ASSERT_NE(content, nullptr);
            for (QQuickItem* text : content->childItems()) {
                if (text->inherits("QQuickText") && text->isVisible()) {
                    EXPECT_FALSE(text->property("truncated").toBool())
                        << text->property("text").toString().toStdString();
                    EXPECT_LE(text->mapRectToScene(text->boundingRect()).bottom(),
                              row->mapRectToScene(row->boundingRect()).bottom() + 0.5)
                        << text->property("text").toString().toStdString();
                }
            }
        }
        EXPECT_EQ(rows, 7);
    }
    delegate->menuBarController()->closePopover();
}

// Custom profiles arrive while the popover is closed, and it grows: the next opening places it
// once, with its new height, above an item at the bottom of the screen, its footer on screen.
TEST_F(DovrelStudioOffscreenTest, ThePopoverOpensWithTheHeightItGrewToWhileClosed) {
    auto* controller = delegate->menuBarController();
    QQuickView* popover = openPopover();
    ASSERT_NE(popover, nullptr);
    drawFrames(*popover);
    controller->closePopover();
    const int before = popover->height();

    std::vector<dovrel::TweakProfile> custom;
    for (const char* id : {"custom-desk", "custom-travel", "custom-night"}) {
        auto profile = viewModel().profiles().workflowProfiles().front();
        profile.id = id;
        profile.tier = dovrel::TweakProfileTier::custom;
        custom.push_back(profile);
    }
    viewModel().profiles().takeStoredProfiles(custom);
    QCoreApplication::processEvents();

    const QRect area = popover->screen()->availableGeometry();
    QCursor::setPos(popover->screen(), area.right() - 40, area.bottom() - 2);
    controller->showPopover();
    const QRect placed = popover->geometry();
    drawFrames(*popover);
    EXPECT_GT(popover->height(), before + 60);
    EXPECT_EQ(popover->geometry(), placed);
    EXPECT_TRUE(area.contains(popover->geometry()))
        << popover->geometry().y() << "+" << popover->height();
    QQuickItem* footer =
        test_support::findItem(popover->rootObject(), QStringLiteral("popover.openStudio"));
    ASSERT_NE(footer, nullptr);
    const QRectF footerRect = footer->mapRectToScene(footer->boundingRect());
    EXPECT_LE(popover->y() + footerRect.bottom(), area.bottom() + 1);
    EXPECT_GT(footerRect.top(), 0);
}

// Escape closes the popover, which has the keyboard when it opens.
TEST_F(DovrelStudioOffscreenTest, EscapeClosesThePopover) {
    auto* controller = delegate->menuBarController();
    controller->showPopover();
    QQuickView* popover = popoverView();
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(test_support::processEventsUntil([popover] { return popover->isActive(); }));
    ASSERT_NE(popover->activeFocusItem(), nullptr);
    EXPECT_NE(popover->activeFocusItem(), popover->contentItem());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(popover, &escape);
    EXPECT_FALSE(controller->isPopoverShown());
}

}  // namespace

TEST_F(DovrelStudioOffscreenTest, AProfileAddressOffersTheProfileOnItsPageWithoutApplyingIt) {
    const std::string id = viewModel().profiles().profiles()[1].id;
    ASSERT_TRUE(delegate->urlRouter().open("dovrel://profile/" + id));
    ASSERT_TRUE(test_support::processEventsUntil([this] {
        QQuickItem* offer = qmlItem("studio.linkedProfile");
        return offer != nullptr && offer->isVisible();
    }));
    EXPECT_EQ(viewModel().catalog().selectedDestination().kind(), Kind::profiles);
    EXPECT_NE(viewModel().profiles().lastAppliedProfileID(), id);

    // The offer lists what applying would change: the first 18 differences with their current
    // and target values, and a line for the rest.
    const auto diff = viewModel().profiles().profileDiff(*viewModel().profiles().profile(id));
    ASSERT_GT(diff.size(), 18U);
    QQuickItem* offer = qmlItem("studio.linkedProfile");
    const auto shownText = [offer](const std::string& name) {
        QQuickItem* found = test_support::findItem(offer, QString::fromStdString(name));
        for (QQuickItem* item = found; item != nullptr; item = item->parentItem()) {
            if (!item->isVisible()) {
                return std::string("<hidden>");
            }
        }
        return found != nullptr ? found->property("text").toString().toStdString()
                                : std::string("<none>");
    };
    EXPECT_EQ(shownText("studio.linkedProfile.heading"),
              "Pending changes (" + std::to_string(diff.size()) + " tweaks):");
    for (std::size_t index = 0; index < diff.size(); ++index) {
        const auto& item = diff[index];
        const std::string row = "studio.linkedProfile.row." + item.id();
        if (index < 18) {
            EXPECT_EQ(shownText(row + ".title"), item.descriptor.titleEN);
            EXPECT_EQ(shownText(row + ".values"), item.currentValue.compactDisplay() + " → " +
                                                      item.targetValue.compactDisplay());
        } else {
            EXPECT_EQ(shownText(row + ".values"), "<none>");
        }
    }
    EXPECT_EQ(shownText("studio.linkedProfile.overflow"),
              "+ " + std::to_string(diff.size() - 18) + " more settings…");
    EXPECT_EQ(shownText("studio.linkedProfile.note"), "<hidden>");

    QMetaObject::invokeMethod(qmlItem("studio.linkedProfile.apply"), "clicked");
    ASSERT_TRUE(test_support::processEventsUntil(
        [this, &id] { return viewModel().profiles().lastAppliedProfileID() == id; }));
    EXPECT_FALSE(qmlItem("studio.linkedProfile")->isVisible());
}
