#include "pelmkit/ui/frame/PelmMenuClearing.h"

#include <QAction>
#include <QMenu>

#include <vector>

namespace pelm {

void clearMenuAndSubmenus(QMenu& menu) {
    std::vector<QMenu*> owned;
    for (QAction* action : menu.actions()) {
        if (QMenu* submenu = action->menu(); submenu != nullptr && submenu->parent() == &menu) {
            owned.push_back(submenu);
        }
    }
    menu.clear();
    qDeleteAll(owned);
}

}  // namespace pelm
