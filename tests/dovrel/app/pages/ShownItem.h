#pragma once

#include <QQuickItem>
#include <QString>

namespace dovrel::test_pages {

// A shown item by name under `item`, also inside repeated rows and cards (which are children of
// the items they stand in, not of the page's objects); hidden branches are not searched.
inline QQuickItem* findShownItem(QQuickItem* item, const QString& objectName) {
    if (item == nullptr || !item->isVisible()) {
        return nullptr;
    }
    if (item->objectName() == objectName) {
        return item;
    }
    for (auto* child : item->childItems()) {
        if (auto* found = findShownItem(child, objectName)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace dovrel::test_pages
