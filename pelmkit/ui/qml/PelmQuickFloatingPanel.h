#pragma once

#include "pelmkit/ui/design/PelmFloatingPanelController.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>

namespace pelm {

// The borderless floating window a PelmFloatingPanelController drives: a tool window that stays
// above the others, transparent where its content draws nothing. Escape and the loss of key
// status go to the hooks.
class PelmQuickFloatingPanel : public QQuickWindow, public PelmFloatingPanelWindow {
    Q_OBJECT

  public:
    PelmQuickFloatingPanel();

    std::function<void()> onEscapePressed;
    std::function<void()> onResignKey;

    bool isVisible() const override { return QWindow::isVisible(); }
    void orderOut() override { QWindow::hide(); }
    void setContentSize(PelmSize size) override;
    void setFrameOrigin(PelmPoint topLeft) override;
    void makeKeyAndOrderFront() override;

    // Replaces the shown content; the previous item is destroyed.
    void setContent(QQuickItem* item);
    QQuickItem* content() const { return content_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPointer<QQuickItem> content_;
};

}  // namespace pelm
