#pragma once

#include <QQuickItem>

#include <optional>
#include <string>

class QWindow;

namespace pelm {

// What a double click on a title bar does, by the user's system-wide setting
// "AppleActionOnDoubleClick": "Minimize" and "None" as named; any other value, and none,
// zoom (maximize, or back from maximized).
enum class PelmTitlebarDoubleClickAction { zoom, minimize, none };

// Free space that moves its window when dragged and answers a double click as the title bar
// does (in QML, Pelm.Frame's WindowDragArea). The first click into an inactive window already
// acts.
class PelmWindowDragArea : public QQuickItem {
    Q_OBJECT

  public:
    static constexpr char doubleClickSettingKey[] = "AppleActionOnDoubleClick";

    explicit PelmWindowDragArea(QQuickItem* parent = nullptr);

    static PelmTitlebarDoubleClickAction doubleClickAction(
        const std::optional<std::string>& setting);
    // The setting as stored: the application's own domain first, then the global domain, as the
    // standard user defaults search them.
    static std::optional<std::string> storedDoubleClickSetting();
    static void perform(PelmTitlebarDoubleClickAction action, QWindow& window);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace pelm
