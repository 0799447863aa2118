// Scrolling a catalog page while other programs keep every processor busy: with the mouse wheel
// and the arrow keys to the end of the list and back, and with a touchpad a few points at a time,
// so that the edges of the list's cache come to rest at every place between two cards. Whatever
// was scrolled, the window settles: no polish pass that makes the same cards again and again,
// no dropped card left alive, no memory that keeps growing.

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "tests/dovrel/app/views/StudioOffscreenFixture.h"
#include "tests/support/AddressSanitizerDetection.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QWheelEvent>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

using studio_offscreen::StudioViewsOffscreenTest;

// Spins on every processor while it lives, as other programs do on a loaded machine.
class BusyProcessors {
  public:
    BusyProcessors() {
        const unsigned count = std::max(2U, std::thread::hardware_concurrency());
        for (unsigned index = 0; index < count; ++index) {
            threads_.emplace_back([](const std::stop_token& stop) {
                std::atomic<unsigned long> spins{0};
                while (!stop.stop_requested()) {
                    spins.fetch_add(1, std::memory_order_relaxed);
                }
            });
        }
    }

  private:
    std::vector<std::jthread> threads_;
};

// The list's delegates as they come and go: each one made (given to the list's content) and each
// one still alive (a dropped one waiting for its deletion included). Within one frame the list
// makes each row's card at most once; far past that it is making the same cards again inside one
// polish pass, which never returns. Nothing can end that pass from inside, so the test ends
// there, saying why.
class DelegateWatch : public QObject {
  public:
    DelegateWatch(QQuickItem* list, QQuickWindow* window, int rows)
        : content_(list->property("contentItem").value<QQuickItem*>()), mostInAFrame_(2 * rows) {
        connect(content_, &QQuickItem::childrenChanged, this, &DelegateWatch::look);
        connect(window, &QQuickWindow::afterRendering, this, [this] { madeThisFrame_ = 0; });
        look();
    }

    int made() const { return made_; }
    // Delegates not yet destroyed, whether the list still holds them or not.
    qsizetype alive() const { return alive_.size(); }
    qsizetype held() const { return content_->childItems().size(); }

  private:
    void look() {
        for (QQuickItem* child : content_->childItems()) {
            if (alive_.contains(child)) {
                continue;
            }
            alive_.insert(child);
            connect(child, &QObject::destroyed, this, [this, child] { alive_.remove(child); });
            ++made_;
            if (++madeThisFrame_ > mostInAFrame_) {
                ADD_FAILURE() << "the list made " << madeThisFrame_
                              << " delegates in one frame: its polish pass never ends";
                std::fflush(nullptr);
                std::abort();
            }
        }
    }

    QQuickItem* content_;
    int mostInAFrame_;
    QSet<QObject*> alive_;
    int made_ = 0;
    int madeThisFrame_ = 0;
};

long residentBytes() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

class CatalogScrollingOffscreenTest : public StudioViewsOffscreenTest {
  protected:
    QQuickItem* list() const { return item("studio.tweakList"); }
    qreal contentY() const { return list()->property("contentY").toReal(); }
    bool atEnd() const { return list()->property("atYEnd").toBool(); }
    bool atBeginning() const { return list()->property("atYBeginning").toBool(); }
    // The row's card is made and wholly inside the list's visible part.
    bool rowInView(int row) const {
        auto* model = viewModel().catalog().filteredTweaksModel();
        const QString id =
            model->data(model->index(row, 0), model->roleNames().key("tweakId")).toString();
        const QQuickItem* card = item(("card." + id).toUtf8().constData());
        if (card == nullptr) {
            return false;
        }
        const QRectF bounds = card->mapRectToItem(list(), card->boundingRect());
        return bounds.top() >= 0 && bounds.bottom() <= list()->height();
    }

    // Where the list is and what moves it: its content, its cards, and the highlight that it
    // follows after the arrow keys.
    struct Pose {
        qreal contentY = 0;
        qreal highlightY = 0;
        int made = 0;
        bool moving = false;
        friend bool operator==(const Pose&, const Pose&) = default;
    };
    Pose pose(const DelegateWatch& watch) const {
        const auto* highlight = list()->property("highlightItem").value<QQuickItem*>();
        return {contentY(), highlight != nullptr ? highlight->y() : 0, watch.made(),
                list()->property("moving").toBool()};
    }
    // Frames until the list rests: a run of frames that change nothing, long enough for the
    // list's own pause before it fills its cache.
    void expectSettles(const DelegateWatch& watch) {
        constexpr int kStillFrames = 10;
        constexpr int kMostFrames = 3000;  // far above any list that comes to rest
        int still = 0;
        for (int frame = 0; still < kStillFrames; ++frame) {
            ASSERT_LT(frame, kMostFrames) << "the list never comes to rest at " << contentY();
            const Pose before = pose(watch);
            drawFrame();
            const Pose after = pose(watch);
            still = after == before && !after.moving ? still + 1 : 0;
        }
    }

    void wheel(QPoint pixels, QPoint angle, Qt::ScrollPhase phase) {
        const QPointF at = list()->mapToScene(QPointF(list()->width() / 2, list()->height() / 2));
        QWheelEvent event(at, content()->mapToGlobal(at), pixels, angle, Qt::NoButton,
                          Qt::NoModifier, phase, false);
        // The list takes its speed from the events' times: a wheel turned at a steady pace,
        // however fast the machine.
        wheelTime_ += kWheelInterval;
        event.setTimestamp(wheelTime_);
        QCoreApplication::sendEvent(content(), &event);
    }
    // A mouse wheel, a notch a frame, until `done`.
    void wheelNotches(int notch, const std::function<bool()>& done) {
        for (int notches = 0; !done(); ++notches) {
            ASSERT_LT(notches, kMostSteps) << "the wheel does not move the list";
            wheel({}, {0, notch}, Qt::NoScrollPhase);
            drawFrame();
        }
    }
    // A touchpad, `step` points a frame up to the top of the list.
    void touchpadToTheTop(int step) {
        wheel({}, {}, Qt::ScrollBegin);
        for (int steps = 0; !atBeginning(); ++steps) {
            ASSERT_LT(steps, kMostSteps) << "the touchpad does not move the list";
            wheel({0, step}, {0, step}, Qt::ScrollUpdate);
            drawFrame();
        }
        wheel({}, {}, Qt::ScrollEnd);
    }
    // A key, once a frame, until `done`.
    void keyUntil(Qt::Key key, const std::function<bool()>& done) {
        for (int keys = 0; !done(); ++keys) {
            ASSERT_LT(keys, kMostSteps) << "the key does not move the list";
            QTest::keyClick(content(), key);
            drawFrame();
        }
    }

    static constexpr int kMostSteps = 1000;        // far more than the list is long
    static constexpr quint64 kWheelInterval = 50;  // milliseconds between two events
    quint64 wheelTime_ = 0;
};

TEST_F(CatalogScrollingOffscreenTest, TheListSettlesAfterAnyScrollingOnABusyProcessor) {
    content()->resize(1220, 750);  // the window's usual size
    viewModel().catalog().setProperty("selectedDestination",
                                      QStringLiteral("category.screenshots"));
    ASSERT_TRUE(eventually([this] { return showsFirstCard(); }));
    const int rows = viewModel().catalog().filteredTweaksModel()->rowCount();
    DelegateWatch watch(list(), content()->quickWindow(), rows);
    const long residentBefore = residentBytes();
    {
        const BusyProcessors busy;

        wheelNotches(-120, [this] { return atEnd(); });
        expectSettles(watch);
        EXPECT_TRUE(atEnd());
        wheelNotches(120, [this] { return atBeginning(); });
        expectSettles(watch);
        EXPECT_TRUE(atBeginning());

        // Upwards, the way the list fills its cache above the view, by less than the 12-point gap
        // between two cards at a time.
        wheelNotches(-120, [this] { return atEnd(); });
        expectSettles(watch);
        touchpadToTheTop(11);  // just under the gap: no gap is stepped over, in few frames
        expectSettles(watch);

        // The arrow keys scroll the list a line at a time, also with the focus inside it (as
        // when a card's button has it).
        list()->forceActiveFocus();
        keyUntil(Qt::Key_Down, [this] { return atEnd(); });
        expectSettles(watch);
        EXPECT_TRUE(rowInView(rows - 1));
        keyUntil(Qt::Key_Up, [this] { return atBeginning(); });
        expectSettles(watch);
        EXPECT_TRUE(rowInView(0));
    }

    // Every card the list dropped is gone, and memory did not grow with the cards made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(watch.alive(), watch.held());
    EXPECT_GT(watch.made(), rows) << "the scrolling dropped cards and made them again";
    if (!DOVREL_ADDRESS_SANITIZER) {  // its quarantine holds freed memory back on purpose
        constexpr long kMebibyte = 1024L * 1024L;
        EXPECT_LT(residentBytes() - residentBefore, 64 * kMebibyte);
    }
}

}  // namespace
