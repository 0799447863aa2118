// Linked with dovrel-studio's own entry into the program the snapshots-page benchmark runs, which
// starts it on the Snapshots page ("dovrel://open?section=snapshots"). Once the first full reload
// is in and the page lists every stored snapshot (DOVREL_BENCH_SNAPSHOT_COUNT of them), it clicks
// the snapshot-name field as a user would (a press and a release queued to the window, behind
// whatever else the GUI thread has to do) and, when the field has the keyboard focus, writes
// "first-click <peak resident kB> <resident kB now>" and "snapshots-phases <page ready> <click
// answered> <longest stall>" (the milliseconds from the making of the application object, and the
// longest time the GUI thread answered no timer between the window's showing and the click) and
// ends the program. Nothing of it is in dovrel-studio itself.

#include "bench/support/FirstFrameReport.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

class SnapshotsClickProbe : public QObject {
  public:
    explicit SnapshotsClickProbe(QObject* parent) : QObject(parent) {
        clock_.start();
        const char* count = std::getenv("DOVREL_BENCH_SNAPSHOT_COUNT");
        expectedRows_ = count != nullptr ? std::atoi(count) : 0;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && studio_ == nullptr) {
            if (auto* content = qobject_cast<QQuickWidget*>(watched)) {
                watch(content);
            }
        }
        return false;
    }

  private:
    void watch(QQuickWidget* content) {
        studio_ = content;
        // A timer due every few milliseconds: a gap between two of its calls is a time the GUI
        // thread was busy with something else and a click would have waited.
        lastTick_ = clock_.elapsed();
        connect(&ticker_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.elapsed();
            longestStallMs_ = std::max(longestStallMs_, now - lastTick_);
            lastTick_ = now;
        });
        ticker_.start(5);
        // Looked at after each frame, once it is drawn: the page is ready when a frame shows it
        // complete.
        connect(
            content->quickWindow(), &QQuickWindow::afterRendering, this,
            [this] {
                if (!clicked_ && pageReady()) {
                    click();
                }
            },
            Qt::QueuedConnection);
    }

    QQuickItem* find(const QString& name) const {
        return studio_->rootObject() != nullptr
                   ? studio_->rootObject()->findChild<QQuickItem*>(name)
                   : nullptr;
    }

    bool pageReady() const {
        auto* viewModel = qobject_cast<dovrel::TweakStudioViewModel*>(
            studio_->engine()
                ->rootContext()
                ->contextProperty(QStringLiteral("viewModel"))
                .value<QObject*>());
        if (viewModel == nullptr || viewModel->isLoading() ||
            viewModel->catalog().catalogState().liveValues.empty()) {
            return false;
        }
        const QQuickItem* page = find(QStringLiteral("snapshotsPage"));
        const QObject* model =
            page != nullptr ? page->findChild<QObject*>(QStringLiteral("snapshotsPage.model"))
                            : nullptr;
        if (model == nullptr || !page->isVisible()) {
            return false;
        }
        QQuickItem* field = find(QStringLiteral("snapshotsPage.name"));
        return model->property("snapshotCount").toInt() == expectedRows_ && field != nullptr &&
               field->isVisible();
    }

    void click() {
        clicked_ = true;
        readyMs_ = clock_.elapsed();
        field_ = find(QStringLiteral("snapshotsPage.name"));
        const QPointF at = field_->mapToScene(QPointF(field_->width() / 2, field_->height() / 2));
        const QPointF global = studio_->mapToGlobal(at.toPoint());
        QCoreApplication::postEvent(
            studio_, new QMouseEvent(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton,
                                     Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(
            studio_, new QMouseEvent(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton,
                                     Qt::NoButton, Qt::NoModifier));
        QTimer::singleShot(0, this, [this] { awaitFocus(); });
    }

    void awaitFocus() {
        if (field_ == nullptr || !field_->hasActiveFocus()) {
            QTimer::singleShot(1, this, [this] { awaitFocus(); });
            return;
        }
        std::printf("first-click %ld %ld\n", residentKB("VmHWM:"), residentKB("VmRSS:"));
        std::printf("snapshots-phases %lld %lld %lld\n", static_cast<long long>(readyMs_),
                    static_cast<long long>(clock_.elapsed()),
                    static_cast<long long>(longestStallMs_));
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    QElapsedTimer clock_;
    int expectedRows_ = 0;
    QPointer<QQuickWidget> studio_;
    QPointer<QQuickItem> field_;
    bool clicked_ = false;
    qint64 readyMs_ = -1;
    QTimer ticker_;
    qint64 lastTick_ = 0;
    qint64 longestStallMs_ = 0;
};

void installSnapshotsClickProbe() {
    qApp->installEventFilter(new SnapshotsClickProbe(qApp));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installSnapshotsClickProbe)
