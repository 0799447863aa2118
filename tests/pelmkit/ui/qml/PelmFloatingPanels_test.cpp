// The floating panel windows over their state machines, driven with window events on the
// offscreen platform.

#include "pelmkit/ui/design/PelmFloatingPanelGeometry.h"
#include "pelmkit/ui/qml/PelmFloatingPanelControllerObject.h"
#include "pelmkit/ui/qml/PelmQuickDraggablePanel.h"
#include "pelmkit/ui/qml/PelmQuickFloatingPanel.h"
#include "pelmkit/ui/qml/PelmTearOffDragItem.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"

#include <QKeyEvent>
#include <QTest>
#include <QMouseEvent>
#include <QScreen>

#include <string>
#include <vector>

namespace pelm {
namespace {

using PelmFloatingPanelsTest = test_support::QuickTest;

// Takes a global point and subtracts the window position to get the local one. The changing button
// is always Left, and buttons is the state held after the event, so releases pass NoButton.
// sendEvent delivers synchronously.
void sendMouse(QWindow* window, QEvent::Type type, QPointF global,
               Qt::MouseButtons buttons = Qt::LeftButton) {
    const QPointF local = global - window->position();
    QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

// Sends only the key press for Escape, with no matching release.
void sendEscape(QWindow* window) {
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

TEST_F(PelmFloatingPanelsTest, ControllerShowsFreshContentWhereAskedAndReportsEveryHideOnce) {
    const auto object = create(R"(import QtQuick
import Pelm.Design
FloatingPanelController {
    size: Qt.size(400, 300)
    content: Component { Rectangle { objectName: "panelContent"; color: "teal" } }
})");
    auto* controller = qobject_cast<PelmFloatingPanelControllerObject*>(object.get());
    ASSERT_NE(controller, nullptr);
    int dismissals = 0;
    QObject::connect(controller, &PelmFloatingPanelControllerObject::dismissed,
                     [&] { ++dismissals; });

    // hide on a controller that was never shown still emits dismissed once.
    controller->hide();  // never shown: still reported
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(controller->isVisible());

    // Anchored: the panel's bottom-left corner on the anchor's, whatever the flag says.
    controller->show(true, QRectF(100, 400, 50, 20));
    auto* panel = controller->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(controller->isVisible());
    // With the anchor at (100, 400, 50, 20), its bottom-left corner is (100, 420). A 300-high
    // panel placed with its bottom-left there has its origin at (100, 120).
    EXPECT_EQ(panel->position(), QPoint(100, 120));
    EXPECT_EQ(panel->size(), QSize(400, 300));
    const QQuickItem* firstContent = panel->content();
    ASSERT_NE(firstContent, nullptr);
    EXPECT_EQ(firstContent->objectName(), QStringLiteral("panelContent"));
    EXPECT_EQ(firstContent->size(), QSizeF(400, 300));
    EXPECT_TRUE(panel->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel->flags().testFlag(Qt::WindowStaysOnTopHint));

    // Centred on the screen under the pointer; every show builds the content anew.
    controller->show(true);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    // The expected origin is computed with the same centeredPanelOrigin helper, from the primary
    // screen's available geometry.
    const PelmPoint expected = centeredPanelOrigin(
        {static_cast<double>(available.x()), static_cast<double>(available.y()),
         static_cast<double>(available.width()), static_cast<double>(available.height())},
        {400, 300});
    EXPECT_EQ(panel->position(),
              QPoint(static_cast<int>(expected.x), static_cast<int>(expected.y)));
    // The pointers differ, so the second show replaced the content item rather than reusing it.
    EXPECT_NE(panel->content(), firstContent);

    // toggle hides a visible panel and counts one dismissal. The next toggle shows it again, and
    // Escape sent to the panel window hides it, bringing the total to 3.
    controller->toggle(false);
    EXPECT_FALSE(controller->isVisible());
    EXPECT_EQ(dismissals, 2);

    controller->toggle(false);
    EXPECT_TRUE(controller->isVisible());
    sendEscape(panel);
    EXPECT_FALSE(controller->isVisible());
    EXPECT_EQ(dismissals, 3);
}

// The panel sits at global (100, 100) and is 300 by 200. Its button covers local (10, 10) to (110,
// 50) and its text field covers (10, 100) to (210, 130). Every drag and escape signal is appended
// to events_ as a string.
class DraggablePanelTest : public test_support::QuickTest {
  protected:
    void SetUp() override {
        QuickTest::SetUp();
        root_ = create(R"(import QtQuick
import QtQuick.Controls.Basic
import Pelm.Design
DraggableFloatingPanel {
    x: 100; y: 100; width: 300; height: 200
    property int clicks: 0
    Button { objectName: "button"; x: 10; y: 10; width: 100; height: 40; text: "Go"; onClicked: clicks++ }
    TextInput { objectName: "field"; x: 10; y: 100; width: 200; height: 30; text: "type here" }
})");
        panel_ = qobject_cast<PelmQuickDraggablePanel*>(root_.get());
        ASSERT_NE(panel_, nullptr);
        // Show the window and flush pending events before any input is sent.
        panel_->show();
        QCoreApplication::processEvents();
        QObject::connect(panel_, &PelmQuickDraggablePanel::dragBegan,
                         [this](const QRectF& frame) { record("began", frame.topLeft()); });
        QObject::connect(panel_, &PelmQuickDraggablePanel::dragMoved,
                         [this](const QRectF& frame) { record("moved", frame.topLeft()); });
        QObject::connect(panel_, &PelmQuickDraggablePanel::dragEnded,
                         [this](const QPointF& origin) { record("ended", origin); });
        QObject::connect(panel_, &PelmQuickDraggablePanel::dragCancelled,
                         [this] { events_.push_back("cancelled"); });
        QObject::connect(panel_, &PelmQuickDraggablePanel::escapePressed,
                         [this] { events_.push_back("escape"); });
    }

    // Formats an entry as "what x,y". QString::arg prints whole-valued doubles without decimals,
    // giving "moved 104,100".
    void record(const char* what, QPointF point) {
        events_.push_back(QStringLiteral("%1 %2,%3")
                              .arg(QLatin1String(what))
                              .arg(point.x())
                              .arg(point.y())
                              .toStdString());
    }
    int clicks() const { return panel_->property("clicks").toInt(); }

    std::unique_ptr<QObject> root_;
    PelmQuickDraggablePanel* panel_ = nullptr;
    std::vector<std::string> events_;
};

TEST_F(DraggablePanelTest, ADragOfFourPointsMovesThePanelAndTheControlBelowDoesNotFire) {
    // Global (120, 120) is local (20, 20), on the button.
    sendMouse(panel_, QEvent::MouseButtonPress, {120, 120});
    sendMouse(panel_, QEvent::MouseMove, {123, 120});  // 3 points: still a click
    EXPECT_TRUE(events_.empty());
    sendMouse(panel_, QEvent::MouseMove, {124, 120});
    // The move of 4 points crosses the drag threshold. The panel follows the pointer by (4, 0)
    // from (100, 100), and both began and the first moved report that frame.
    EXPECT_EQ(panel_->position(), QPoint(104, 100));
    sendMouse(panel_, QEvent::MouseMove, {150, 130});
    // The pointer has moved (30, 10) from the press, so the panel is at (130, 110).
    EXPECT_EQ(panel_->position(), QPoint(130, 110));
    sendMouse(panel_, QEvent::MouseButtonRelease, {150, 130}, Qt::NoButton);
    EXPECT_EQ(events_, (std::vector<std::string>{"began 104,100", "moved 104,100", "moved 130,110",
                                                 "ended 130,110"}));
    // The button under the press sees no click, because the gesture became a drag.
    EXPECT_EQ(clicks(), 0);

    // A press and release that barely move are an ordinary click.
    events_.clear();
    sendMouse(panel_, QEvent::MouseButtonPress, {150, 130});
    // A move of (2, 1) stays under the threshold, so the release reaches the button as a click.
    sendMouse(panel_, QEvent::MouseMove, {152, 131});
    sendMouse(panel_, QEvent::MouseButtonRelease, {152, 131}, Qt::NoButton);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(clicks(), 1);
}

TEST_F(DraggablePanelTest, ATextInputTracksItsOwnDrags) {
    // Global (130, 215) is local (30, 115), inside the TextInput. Its 60-point drag moves no panel
    // and emits nothing.
    sendMouse(panel_, QEvent::MouseButtonPress, {130, 215});
    sendMouse(panel_, QEvent::MouseMove, {190, 215});
    sendMouse(panel_, QEvent::MouseButtonRelease, {190, 215}, Qt::NoButton);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(panel_->position(), QPoint(100, 100));
}

TEST_F(DraggablePanelTest, EscapeCancelsADragBeforeItIsReported) {
    // With no drag in progress, Escape only emits escapePressed.
    sendEscape(panel_);
    EXPECT_EQ(events_, (std::vector<std::string>{"escape"}));
    events_.clear();
    // The press at local (150, 150) hits no control. The 10-point move starts a drag, reported at
    // (110, 100) before Escape.
    sendMouse(panel_, QEvent::MouseButtonPress, {250, 250});
    sendMouse(panel_, QEvent::MouseMove, {260, 250});
    sendEscape(panel_);
    // Escape during a drag emits cancelled first and then escapePressed.
    EXPECT_EQ(events_,
              (std::vector<std::string>{"began 110,100", "moved 110,100", "cancelled", "escape"}));
}

TEST_F(PelmFloatingPanelsTest, TearOffReportsEachCrossingOfTheGrownFrameAndTheDrop) {
    const auto root = create(R"(import QtQuick
import QtQuick.Window
import Pelm.Design
Window {
    x: 100; y: 100; width: 300; height: 200; visible: true
    TearOffDragRegion { objectName: "region"; width: 100; height: 100 }
})");
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(window->position(), QPoint(100, 100));
    auto* region = root->findChild<PelmTearOffDragItem*>(QStringLiteral("region"));
    ASSERT_NE(region, nullptr);
    std::vector<std::string> events;
    QObject::connect(region, &PelmTearOffDragItem::tearOffStateChanged,
                     [&](bool outside) { events.push_back(outside ? "out" : "in"); });
    QObject::connect(region, &PelmTearOffDragItem::tearOffDropped, [&](const QPointF& point) {
        events.push_back(
            QStringLiteral("dropped %1,%2").arg(point.x()).arg(point.y()).toStdString());
    });
    // Through the window system's own route, which keeps sending to the pressed window while
    // the pointer is outside it, as a real desktop does.
    const auto at = [](int x, int y) { return QPoint(x - 100, y - 100); };
    // Each move delivered before the next, so none is merged into the one after it.
    const auto moveTo = [window, &at](int x, int y) {
        QTest::mouseMove(window, at(x, y));
        QCoreApplication::processEvents();
    };
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(110, 110));
    // 7 points left of the press is still inside the window, so nothing is reported.
    moveTo(103, 110);  // 7 points: nothing yet
    // The frame is the window's with its decorations (the offscreen platform gives it 2).
    const int frameLeft = window->frameGeometry().left();
    // 3 points left of the frame's left edge lies inside the frame grown by 4, so the state stays
    // "in".
    moveTo(frameLeft - 3, 110);  // inside the frame grown by 4
    EXPECT_TRUE(events.empty());
    // The pointer goes out at 5 points past the edge, back in at x 150, and out again at (40,
    // 120). The release reports "in" and then the drop at the global point (40, 120).
    moveTo(frameLeft - 5, 110);
    moveTo(150, 110);
    moveTo(40, 120);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(40, 120));
    EXPECT_EQ(events, (std::vector<std::string>{"out", "in", "out", "in", "dropped 40,120"}));
}

}  // namespace
}  // namespace pelm
