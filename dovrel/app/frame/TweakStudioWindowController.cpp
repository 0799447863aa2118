#include "dovrel/app/frame/TweakStudioWindowController.h"

#include "pelmkit/ui/frame/PelmTitlebarMetricsStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWidget>
#include <QScreen>
#include <QSettings>

namespace dovrel {

namespace {

QString geometryKey() {
    return QString::fromLatin1(TweakStudioWindowController::autosaveName) +
           QStringLiteral("/geometry");
}

// Keeps its frame under the autosave name whenever the user moves or resizes it, and only hides
// when closed.
class StudioWindow : public QMainWindow {
  public:
    using QMainWindow::QMainWindow;

  protected:
    void moveEvent(QMoveEvent* event) override {
        QMainWindow::moveEvent(event);
        saveFrame();
    }
    void resizeEvent(QResizeEvent* event) override {
        QMainWindow::resizeEvent(event);
        saveFrame();
    }
    void closeEvent(QCloseEvent* event) override {
        saveFrame();
        event->accept();
    }

  private:
    void saveFrame() {
        if (isVisible()) {
            QSettings().setValue(geometryKey(), saveGeometry());
        }
    }
};

}  // namespace

TweakStudioWindowController::TweakStudioWindowController(QQmlEngine& engine, QMenuBar* menuBar,
                                                         QObject* parent)
    : QObject(parent), engine_(engine), menuBar_(menuBar) {}

TweakStudioWindowController::~TweakStudioWindowController() = default;

QMainWindow* TweakStudioWindowController::window() const {
    return window_.get();
}

QMainWindow* TweakStudioWindowController::ensureWindow() {
    if (window_) {
        return window_.get();
    }
    window_ = std::make_unique<StudioWindow>();
    window_->setObjectName(QStringLiteral("studio.window"));
    window_->setWindowTitle(QString::fromUtf8(windowTitle));
    window_->setMinimumSize(minimumWidth, minimumHeight);
    window_->resize(initialWidth, initialHeight);
    if (menuBar_) {
        window_->setMenuBar(menuBar_);
    }

    titlebar_ = new pelm::PelmTitlebarMetricsStore(pelm::PelmUnifiedTitlebarMode::fullHeightSidebar,
                                                   16, window_.get());
    engine_.rootContext()->setContextProperty(QStringLiteral("titlebarMetrics"), titlebar_);
    content_ = new QQuickWidget(&engine_, window_.get());
    content_->setObjectName(QStringLiteral("studio.content"));
    content_->setResizeMode(QQuickWidget::SizeRootObjectToView);
    content_->setMinimumSize(minimumWidth, minimumHeight - 40);
    window_->setCentralWidget(content_);

    // The desktop's own decorations carry the window buttons, above the content.
    const QByteArray saved = QSettings().value(geometryKey()).toByteArray();
    if (saved.isEmpty() || !window_->restoreGeometry(saved)) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), QSize(initialWidth, initialHeight));
            frame.moveCenter(screen->availableGeometry().center());
            window_->move(frame.topLeft());
        }
    }
    // The content gets its size before the QML root is made: the window may be made some time
    // before it is shown, and a list made and filled at a widget's default size would stay
    // without cards when it grows.
    window_->layout()->activate();
    content_->setSource(QUrl(QString::fromLatin1(rootSource)));
    // The keyboard goes to the content as soon as the window is active, not after a first click.
    content_->setFocus(Qt::ActiveWindowFocusReason);
    window_->winId();
    titlebar_->attach(window_->windowHandle());
    return window_.get();
}

void TweakStudioWindowController::show() {
    QMainWindow* window = ensureWindow();
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void TweakStudioWindowController::toggle() {
    if (window_ && window_->isVisible() && !window_->isMinimized() &&
        QGuiApplication::applicationState() == Qt::ApplicationActive) {
        window_->hide();
        return;
    }
    show();
}

}  // namespace dovrel
