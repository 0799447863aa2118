#pragma once

#include <QQuickItem>
#include <QString>

namespace test_support {

// The first item named `name` at or below `root`, searched through the visual children: list
// delegates are children of their view only as items, not as objects.
inline QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace test_support
