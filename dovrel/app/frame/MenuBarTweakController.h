#pragma once

#include "dovrel/app/frame/MenuBarStatusPresentation.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class QMenu;
class QQmlEngine;
class QQuickView;

namespace dovrel {

class TweakStudioViewModel;

// Dovrel's item in the desktop's panel: a tray icon that shows how many tweaks are modified (a
// badge drawn into the icon) and whether services wait for a restart, a popover window on a
// click, and a context menu built anew each time it opens. It reads the view model and calls its
// operations; it keeps no state about tweaks. Where the desktop has no tray, nothing is shown and
// the Studio window remains the way in.
class MenuBarTweakController : public QObject {
    Q_OBJECT

  public:
    MenuBarTweakController(TweakStudioViewModel& viewModel, std::function<void()> onOpenStudio,
                           QQmlEngine& engine, QObject* parent = nullptr);
    ~MenuBarTweakController() override;

    // Brings the icon, its tooltip and its badge up to date; called on every change of the live
    // values, the pending restarts or the language.
    void renderStatusItem();
    // Shows the popover at the icon (or at the pointer when the panel does not say where the
    // icon is), unless it is shown.
    void showPopover();
    bool isPopoverShown() const;
    // Opens the context menu below the icon (or at the pointer), closing the popover.
    void showContextMenu();
    // Fills `menu` with the context menu's entries as the view model is now.
    void buildContextMenu(QMenu& menu);
    // Removes the icon, the popover and the bindings; the last call.
    void tearDown();

    // Null where the desktop has no tray, and after tearDown().
    QSystemTrayIcon* statusItem() const { return statusItem_; }
    QMenu* contextMenu() const { return contextMenu_.get(); }
    const MenuBarStatusPresentation& presentation() const { return presentation_; }
    // Draws the symbol with its badge at `size` pixels.
    static QIcon statusIcon(const MenuBarStatusPresentation& presentation);

  public slots:
    void closePopover();

  private slots:
    // The popover's own "open Studio" button: the popover closes before the window comes.
    void openStudioFromPopover();

  private:
    void ensureStatusItem();
    void handleActivation(QSystemTrayIcon::ActivationReason reason);
    // At the icon, within the screen's free area: below it, or above it when the panel is at
    // the bottom.
    void placePopover();
    void applyProfileById(const QString& profileId);

    QPointer<TweakStudioViewModel> viewModel_;
    std::function<void()> onOpenStudio_;
    // Shared with the Studio window; its root context carries `viewModel` and the tokens.
    QQmlEngine& engine_;
    QPointer<QSystemTrayIcon> statusItem_;
    std::unique_ptr<QMenu> contextMenu_;
    std::unique_ptr<QQuickView> popover_;
    MenuBarStatusPresentation presentation_;
    QList<QMetaObject::Connection> bindings_;
    bool tornDown_ = false;
};

}  // namespace dovrel
