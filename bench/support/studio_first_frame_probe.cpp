// Linked with dovrel-studio's own entry into the program the Studio's start-up benchmark runs:
// it watches the Studio window and, at the first frame drawn after the first full reload with
// the catalog's first card on screen, reports (FirstFrameReport.h) and ends the program. A second
// line, "studio-phases <shown> <first paint> <full frame>", gives the milliseconds from the making
// of the application object to the window being shown, to its first paint and to that frame.
// Nothing of it is in dovrel-studio itself.

#include "bench/support/FirstFrameReport.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace {

class FirstFrameProbe : public QObject {
  public:
    explicit FirstFrameProbe(QObject* parent) : QObject(parent) { clock_.start(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && studio_ == nullptr) {
            if (auto* content = qobject_cast<QQuickWidget*>(watched)) {
                shownMs_ = clock_.elapsed();
                watch(content);
            }
        } else if (event->type() == QEvent::Paint && watched == studio_) {
            paintedMs_ = paintedMs_ < 0 ? clock_.elapsed() : paintedMs_;
            // The widget may render inside this very paint (its first one does), so the state is
            // looked at once the paint is over: a frame rendered ready by then is the one drawn.
            QTimer::singleShot(0, this, [this] {
                if (renderedWhenReady_ && !reported_) {
                    reported_ = true;
                    reportFirstFrame();
                    std::printf("studio-phases %lld %lld %lld\n", static_cast<long long>(shownMs_),
                                static_cast<long long>(paintedMs_),
                                static_cast<long long>(clock_.elapsed()));
                    std::fflush(stdout);
                    QCoreApplication::quit();
                }
            });
        }
        return false;
    }

  private:
    void watch(QQuickWidget* content) {
        studio_ = content;
        // The widget paints the scene it rendered last: what counts is the state at rendering.
        connect(
            content->quickWindow(), &QQuickWindow::afterRendering, this,
            [this] { renderedWhenReady_ = renderedWhenReady_ || ready(); }, Qt::DirectConnection);
    }

    bool ready() const {
        auto* viewModel = qobject_cast<dovrel::TweakStudioViewModel*>(
            studio_->engine()
                ->rootContext()
                ->contextProperty(QStringLiteral("viewModel"))
                .value<QObject*>());
        if (viewModel == nullptr || viewModel->isLoading() ||
            viewModel->catalog().catalogState().liveValues.empty() ||
            studio_->rootObject() == nullptr) {
            return false;
        }
        auto* list =
            studio_->rootObject()->findChild<QQuickItem*>(QStringLiteral("studio.tweakList"));
        if (list == nullptr || !list->isVisible() || list->property("count").toInt() == 0) {
            return false;
        }
        // The first tweak's card is made and inside the list's visible part.
        auto* model = viewModel->catalog().filteredTweaksModel();
        const QString id =
            model->data(model->index(0, 0), model->roleNames().key("tweakId")).toString();
        const QQuickItem* card = findItem(list, QStringLiteral("card.") + id);
        if (card == nullptr || !card->isVisible()) {
            return false;
        }
        const qreal top = card->mapToItem(list, QPointF(0, 0)).y();
        return top >= 0 && top < list->height();
    }

    // List delegates are the list's children only as items, not as objects.
    static const QQuickItem* findItem(const QQuickItem* root, const QString& name) {
        if (root->objectName() == name) {
            return root;
        }
        for (const QQuickItem* child : root->childItems()) {
            if (const QQuickItem* found = findItem(child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    QElapsedTimer clock_;
    qint64 shownMs_ = -1;
    qint64 paintedMs_ = -1;
    QPointer<QQuickWidget> studio_;
    bool renderedWhenReady_ = false;
    bool reported_ = false;
};

void installFirstFrameProbe() {
    qApp->installEventFilter(new FirstFrameProbe(qApp));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstFrameProbe)
