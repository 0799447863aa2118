#pragma once

#include "pelmkit/ui/design/PelmFloatingPanelController.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace pelm {

class PelmQuickFloatingPanel;

// `FloatingPanelController`: shows `content` in a borderless floating panel of `size`, at an
// anchor or centred on the screen under the pointer, toggles and hides it, hides it on Escape
// and, with `dismissOnResignKey`, when it stops being the key window; every hide is reported
// once through `dismissed`. The size and the flag are taken at the first show or hide. Screen
// coordinates, y down.
class PelmFloatingPanelControllerObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FloatingPanelController)
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(bool dismissOnResignKey MEMBER dismissOnResignKey_ NOTIFY dismissOnResignKeyChanged)
    Q_PROPERTY(QQmlComponent* content MEMBER content_ NOTIFY contentChanged)
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)

  public:
    explicit PelmFloatingPanelControllerObject(QObject* parent = nullptr);
    ~PelmFloatingPanelControllerObject() override;

    QSizeF size() const { return size_; }
    void setSize(QSizeF size);
    bool isVisible() const;
    // The panel once it has been made, for tests and hosts that style the window.
    PelmQuickFloatingPanel* panel() const;

    // `anchor`: the panel's bottom-left corner goes on the anchor's, the anchor's size unused;
    // the default rectangle (empty, at the origin) means none.
    Q_INVOKABLE void show(bool centeredOnActiveScreen, const QRectF& anchor = QRectF());
    Q_INVOKABLE void toggle(bool centeredOnActiveScreen, const QRectF& anchor = QRectF());
    Q_INVOKABLE void hide();

  signals:
    void sizeChanged();
    void dismissOnResignKeyChanged();
    void contentChanged();
    void visibleChanged();
    void dismissed();

  private:
    PelmFloatingPanelController& controller();
    void buildContent(PelmFloatingPanelWindow& window);
    static PelmScreenLayout screenLayout();

    QSizeF size_{320, 240};
    bool dismissOnResignKey_ = false;
    QPointer<QQmlComponent> content_;
    PelmQuickFloatingPanel* panel_ = nullptr;  // owned by the controller
    std::unique_ptr<PelmFloatingPanelController> controller_;
};

}  // namespace pelm
