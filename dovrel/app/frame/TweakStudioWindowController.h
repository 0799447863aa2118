#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QMainWindow;
class QMenuBar;
class QQmlEngine;
class QQuickWidget;

namespace pelm {
class PelmTitlebarMetricsStore;
}

namespace dovrel {

// Owns the Studio window, made the first time it is needed and kept for the life of the
// application: closing it only hides it. The window carries the main menu and hosts the Studio's
// QML root; its size and place are kept under the autosave name.
class TweakStudioWindowController : public QObject {
    Q_OBJECT

  public:
    static constexpr int initialWidth = 1220;
    static constexpr int initialHeight = 780;
    static constexpr int minimumWidth = 1040;
    static constexpr int minimumHeight = 680;
    static constexpr char autosaveName[] = "com.fennimor.dovrel.studioWindow";
    static constexpr char windowTitle[] = "Dovrel — by Fennimor";
    static constexpr char rootSource[] =
        "qrc:/qt-project.org/imports/Dovrel/Views/MainTweakStudioView.qml";

    // `menuBar` (may be null) goes into the window when it is made. The engine's root context
    // carries what the QML root reads.
    TweakStudioWindowController(QQmlEngine& engine, QMenuBar* menuBar, QObject* parent = nullptr);
    ~TweakStudioWindowController() override;

    // Brings the window to the front, making it on first use and restoring it when minimized.
    void show();
    // Hides the window when the user sees it in the active application, else shows it.
    void toggle();

    // Makes the window and its QML root without showing it; show() does both.
    QMainWindow* ensureWindow();

    // Null until the first show() or ensureWindow().
    QMainWindow* window() const;
    QQuickWidget* content() const { return content_; }
    pelm::PelmTitlebarMetricsStore* titlebarMetrics() const { return titlebar_; }

  private:
    QQmlEngine& engine_;
    QPointer<QMenuBar> menuBar_;
    std::unique_ptr<QMainWindow> window_;
    QQuickWidget* content_ = nullptr;
    pelm::PelmTitlebarMetricsStore* titlebar_ = nullptr;
};

}  // namespace dovrel
