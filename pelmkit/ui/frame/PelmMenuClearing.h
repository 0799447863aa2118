#pragma once

class QMenu;

namespace pelm {

// Empties a menu that is filled anew each time it opens. QMenu::clear() deletes the entries but
// not the submenus the menu owns (addMenu() makes them its children), so every rebuild would
// leave one more behind; they go as well. Submenus that belong to another owner are only
// detached.
void clearMenuAndSubmenus(QMenu& menu);

}  // namespace pelm
