#pragma once

// What the offscreen tests of the Studio's views share: finding, reading and picturing items by
// object name, and the fixture that launches the Studio.

#include "dovrel/app/frame/DovrelAppDelegate.h"
#include "dovrel/app/frame/DovrelMain.h"
#include "dovrel/app/frame/MenuBarTweakController.h"
#include "dovrel/app/frame/TweakStudioWindowController.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "pelmkit/ui/frame/PelmAppKitLauncher.h"
#include "tests/dovrel/app/QuickItemSearch.h"
#include "tests/dovrel/app/frame/StudioTestWorld.h"
#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnvironmentVariable.h"

#include <QClipboard>
#include <QMainWindow>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWidget>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace studio_offscreen {

using test_support::findItem;

// With DOVREL_VIEW_SHOTS set to a folder, the tests leave pictures of what they show there, for
// a person to look at; nothing compares them.
inline void keepPicture(QQuickWindow* window, const char* name) {
    const QString folder = qEnvironmentVariable("DOVREL_VIEW_SHOTS");
    if (!folder.isEmpty()) {
        static_cast<void>(QTest::qWaitForWindowExposed(window));
        QTest::qWait(100);  // only for the picture: the scene settles before it is taken
        window->grabWindow().save(folder + QLatin1Char('/') + QLatin1String(name) +
                                  QStringLiteral(".png"));
    }
}
inline void keepPicture(QQuickWidget* widget, const char* name) {
    const QString folder = qEnvironmentVariable("DOVREL_VIEW_SHOTS");
    if (!folder.isEmpty()) {
        QTest::qWait(100);
        widget->grabFramebuffer().save(folder + QLatin1Char('/') + QLatin1String(name) +
                                       QStringLiteral(".png"));
    }
}

inline bool shown(const QQuickItem* item) {
    for (; item != nullptr; item = item->parentItem()) {
        if (!item->isVisible()) {
            return false;
        }
    }
    return true;
}

// Every visible text of the window by object name (unnamed texts by their place).
inline void collectTexts(QQuickItem* item, std::map<std::string, std::string>& texts) {
    if (!item->isVisible()) {
        return;
    }
    if (item->inherits("QQuickText") && !item->objectName().isEmpty()) {
        texts[item->objectName().toStdString()] = item->property("text").toString().toStdString();
    }
    for (QQuickItem* child : item->childItems()) {
        collectTexts(child, texts);
    }
}

// The Studio as a user has it, on Qt's offscreen platform: launched through the kit's launcher
// over the real view model in a temporary home, with the `defaults` and `killall` stand-ins.
class StudioViewsOffscreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test_support::takeQmlWarnings();
        launch();
    }
    void TearDown() override {
        quit();
        EXPECT_THAT(test_support::takeQmlWarnings(), ::testing::IsEmpty());
    }
    // Ends the Studio as its Quit entry does and starts it anew over the same home, as a user who
    // quits and opens it again.
    void restart() {
        quit();
        delegate = world.makeDelegate();
        launch();
    }

    void launch() {
        pelm::PelmAppKitLauncher::install(delegate, dovrel::DovrelMain::menuArguments(delegate));
        ASSERT_TRUE(test_support::processEventsUntil([this] {
            return window() != nullptr && window()->isVisible() && !viewModel().isLoading() &&
                   !viewModel().catalog().catalogState().liveValues.empty();
        }));
        // The window opens with the catalog's first card on screen. (A list filled before the
        // window had its size once stayed empty when it grew.)
        ASSERT_TRUE(eventually([this] { return showsFirstCard(); }));
        // The window lays its content out once shown; the test's size comes after that.
        QCoreApplication::processEvents();
        setContentSize(QSize(1220, 1400));  // tall enough for the first cards of a page
    }
    // The window's content at `size`, also when the window lays itself out again (a change of
    // language retitles its menu bar), as a window of that size would have it.
    void setContentSize(QSize size) {
        content()->setFixedSize(size);
        QCoreApplication::processEvents();
    }
    void quit() {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QApplication::exec();
        pelm::PelmAppKitLauncher::release();
        delegate.reset();
    }

    QMainWindow* window() const {
        auto* controller = delegate->studioWindowController();
        return controller != nullptr ? controller->window() : nullptr;
    }
    QQuickWidget* content() const { return delegate->studioWindowController()->content(); }
    dovrel::TweakStudioViewModel& viewModel() const { return delegate->viewModel(); }
    QQuickItem* item(const char* name) const {
        return findItem(content()->rootObject(), QString::fromUtf8(name));
    }
    // Made and on screen: a list makes its cards a moment after its model changes.
    bool showing(const char* name) const {
        QQuickItem* found = item(name);
        return found != nullptr && shown(found);
    }
    QString text(const char* name) const {
        QQuickItem* found = item(name);
        return found != nullptr ? found->property("text").toString() : QStringLiteral("<none>");
    }
    // Lets the window draw a frame: items are laid out and lists placed when it polishes them
    // for drawing, so a place read before that may still move.
    void settle() {
        drawFrame();
        drawFrame();
    }
    // One of those frames, for a test that moves something between two frames.
    void drawFrame() {
        QQuickWindow* window = content()->quickWindow();
        bool drawn = false;
        const auto connection =
            QObject::connect(window, &QQuickWindow::afterRendering, [&drawn] { drawn = true; });
        window->update();
        EXPECT_TRUE(eventually([&drawn] { return drawn; }));
        QObject::disconnect(connection);
    }
    // Clicks the middle of the item as the user would.
    void click(const char* name) {
        settle();
        click(item(name), name);
    }
    void click(QQuickItem* target, const char* name) {
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(shown(target)) << name;
        const QPointF middle =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(content(), Qt::LeftButton, Qt::NoModifier, middle.toPoint());
    }
    // The card of the list's first tweak is made, shown and inside the list's visible part.
    bool showsFirstCard() const {
        auto* model = viewModel().catalog().filteredTweaksModel();
        QQuickItem* list = item("studio.tweakList");
        if (model->rowCount() == 0 || list == nullptr) {
            return false;
        }
        const QString id =
            model->data(model->index(0, 0), model->roleNames().key("tweakId")).toString();
        QQuickItem* card = item(("card." + id).toUtf8().constData());
        if (card == nullptr || !shown(card)) {
            return false;
        }
        const qreal top = card->mapToItem(list, QPointF(0, 0)).y();
        return top >= 0 && top < list->height();
    }
    bool eventually(const std::function<bool()>& done) {
        return test_support::processEventsUntil(done);
    }
    // An item anywhere in the window, open menus (on the window's overlay) included.
    QQuickItem* windowItem(const char* name) const {
        return findItem(content()->quickWindow()->contentItem(), QString::fromUtf8(name));
    }
    // Opens a menu by its face and picks one of its items.
    void choose(const char* face, const char* entry) {
        // The face is pressed through its signal: the cards above the list settle their height
        // (and so the faces' places) a moment after each write.
        QQuickItem* opener = item(face);
        ASSERT_TRUE(opener != nullptr && shown(opener) && opener->isEnabled()) << face;
        QMetaObject::invokeMethod(opener, "clicked");
        QQuickItem* picked = nullptr;
        ASSERT_TRUE(eventually([&] {
            picked = windowItem(entry);
            return picked != nullptr && shown(picked) && picked->height() > 0;
        })) << entry;
        const QPointF middle =
            picked->mapToScene(QPointF(picked->width() / 2, picked->height() / 2));
        QTest::mouseClick(content(), Qt::LeftButton, Qt::NoModifier, middle.toPoint());
    }
    // Runs the `defaults` stand-in in the test's home, as another program of the user would.
    void runDefaults(const std::vector<std::string>& arguments) {
        const auto& home = world.home();
        const auto result = test_support::runProgram(
            test_support::defaultsStandinPath(), arguments,
            test_support::isolatedEnvironment(home.home(), home.preferences()), home.root());
        ASSERT_EQ(result.exitStatus, 0) << result.err;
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

    test_support::StudioTestWorld world;
    std::shared_ptr<dovrel::DovrelAppDelegate> delegate = world.makeDelegate();
};

}  // namespace studio_offscreen
