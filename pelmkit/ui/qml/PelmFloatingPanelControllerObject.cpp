/*
 * Exposes PelmFloatingPanelController to QML. The controller is built lazily on the first show,
 * toggle or hide, and it takes size and dismissOnResignKey as they stand at that moment. Its
 * window is a PelmQuickFloatingPanel: Escape and resign-key hooks forward to the controller, and
 * window visibility is re-emitted as visibleChanged. Each show or toggle passes a callback that
 * makes a fresh instance of the QML content into that window. Screens and pointer come from
 * screenLayout, which the controller receives as a function it can call.
 */
#include "pelmkit/ui/qml/PelmFloatingPanelControllerObject.h"

#include "pelmkit/ui/qml/PelmQuickFloatingPanel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScreen>

namespace pelm {

namespace {

PelmRect toRect(const QRectF& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// Only a rectangle that is both empty and at the origin means no anchor, which matches the default
// argument. An empty rectangle elsewhere, such as QRectF(100, 50, 0, 0), still anchors at (100,
// 50).
std::optional<PelmRect> anchorOf(const QRectF& anchor) {
    if (anchor.isEmpty() && anchor.topLeft().isNull()) {
        return std::nullopt;
    }
    return toRect(anchor);
}

}  // namespace

PelmFloatingPanelControllerObject::PelmFloatingPanelControllerObject(QObject* parent)
    : QObject(parent) {}

PelmFloatingPanelControllerObject::~PelmFloatingPanelControllerObject() {
    // reset() clears the pointer before the window goes, so the notices a closing window sends
    // find no controller.
    controller_.reset();
}

// Only stores the size: a controller already built keeps the size it was made with.
void PelmFloatingPanelControllerObject::setSize(QSizeF size) {
    if (size == size_) {
        return;
    }
    size_ = size;
    emit sizeChanged();
}

bool PelmFloatingPanelControllerObject::isVisible() const {
    // False until the controller exists, so reading visible never creates the controller or its
    // window.
    return controller_ && controller_->isVisible();
}

PelmQuickFloatingPanel* PelmFloatingPanelControllerObject::panel() const {
    return panel_;
}

// Lists each screen's full and available geometry in QGuiApplication order. It records the primary
// screen's index as mainScreen; if no screen matches, mainScreen keeps its default.
PelmScreenLayout PelmFloatingPanelControllerObject::screenLayout() {
    PelmScreenLayout layout;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (qsizetype index = 0; index < screens.size(); ++index) {
        layout.screens.push_back(
            {toRect(screens[index]->geometry()), toRect(screens[index]->availableGeometry())});
        if (screens[index] == QGuiApplication::primaryScreen()) {
            layout.mainScreen = static_cast<std::size_t>(index);
        }
    }
    const QPoint pointer = QCursor::pos();
    layout.pointer = {static_cast<double>(pointer.x()), static_cast<double>(pointer.y())};
    return layout;
}

// Built on first use only, so later changes to size_ or dismissOnResignKey_ never reach the
// controller.
PelmFloatingPanelController& PelmFloatingPanelControllerObject::controller() {
    if (!controller_) {
        auto makeWindow = [this]() -> std::unique_ptr<PelmFloatingPanelWindow> {
            auto window = std::make_unique<PelmQuickFloatingPanel>();
            // panel_ is a non-owning pointer. The returned unique_ptr hands the window itself to
            // the controller.
            panel_ = window.get();
            // The window lives as long as the controller, which this object owns; the hooks
            // reach the controller only while it exists.
            window->onEscapePressed = [this] {
                if (controller_) {
                    controller_->escapePressed();
                }
            };
            window->onResignKey = [this] {
                if (controller_) {
                    controller_->windowDidResignKey();
                }
            };
            // Forwarding the window's visibleChanged makes QML re-read isVisible whenever the
            // window shows or hides.
            connect(window.get(), &QWindow::visibleChanged, this,
                    &PelmFloatingPanelControllerObject::visibleChanged);
            return window;
        };
        controller_ = std::make_unique<PelmFloatingPanelController>(
            PelmSize{size_.width(), size_.height()}, dismissOnResignKey_,
            [this] { emit dismissed(); }, std::move(makeWindow), &screenLayout);
    }
    return *controller_;
}

// The window always comes from makeWindow, so the static_cast holds. Each call builds a new
// content instance; with no component set, the panel's old content is removed.
void PelmFloatingPanelControllerObject::buildContent(PelmFloatingPanelWindow& window) {
    auto& panel = static_cast<PelmQuickFloatingPanel&>(window);
    if (!content_) {
        panel.setContent(nullptr);
        return;
    }
    // Prefers this object's QML context, so the content resolves names around the controller. It
    // falls back to the component's creation context when this object has none.
    QQmlContext* context = qmlContext(this);
    if (!context) {
        context = content_->creationContext();
    }
    QObject* made = content_->create(context);
    auto* item = qobject_cast<QQuickItem*>(made);
    if (!item) {
        delete made;
        qWarning("FloatingPanelController: content must be an Item");
        panel.setContent(nullptr);
        return;
    }
    // C++ ownership keeps the JavaScript collector from deleting the item while the panel holds
    // it.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    panel.setContent(item);
}

void PelmFloatingPanelControllerObject::show(bool centeredOnActiveScreen, const QRectF& anchor) {
    controller().show(centeredOnActiveScreen, anchorOf(anchor),
                      [this](PelmFloatingPanelWindow& window) { buildContent(window); });
}

void PelmFloatingPanelControllerObject::toggle(bool centeredOnActiveScreen, const QRectF& anchor) {
    controller().toggle(centeredOnActiveScreen, anchorOf(anchor),
                        [this](PelmFloatingPanelWindow& window) { buildContent(window); });
}

void PelmFloatingPanelControllerObject::hide() {
    // Hide before any show still builds the controller, which fixes size and dismissOnResignKey at
    // that point.
    controller().hide();
}

}  // namespace pelm
