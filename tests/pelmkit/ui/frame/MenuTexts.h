#pragma once

// Reading Qt menus as the user sees them: '&&' in an entry's text is one '&' on screen.

#include <QAction>
#include <QMenu>
#include <QString>

#include <string>
#include <vector>

namespace test_support {

inline std::string plainMenuText(const QString& text) {
    return QString(text).replace(QLatin1String("&&"), QLatin1String("&")).toStdString();
}

// The texts of a menu's entries, "-" for a separator.
inline std::vector<std::string> menuEntries(QMenu* menu) {
    std::vector<std::string> texts;
    for (QAction* action : menu->actions()) {
        texts.push_back(action->isSeparator() ? "-" : plainMenuText(action->text()));
    }
    return texts;
}

// The entry showing `text`, or null.
inline QAction* menuEntry(QMenu* menu, const std::string& text) {
    for (QAction* action : menu->actions()) {
        if (plainMenuText(action->text()) == text) {
            return action;
        }
    }
    return nullptr;
}

}  // namespace test_support
