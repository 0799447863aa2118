#pragma once

#include "pelmkit/ui/frame/PelmMenuElement.h"

namespace pelm {

// Replacements for the Edit menu's commands; an empty function leaves the standard command.
// While a text field has keyboard focus the field keeps its own undo, cut, paste and so on.
struct PelmEditMenuOverrides {
    PelmMenuAction undo;
    PelmMenuCheck canUndo;
    PelmMenuAction redo;
    PelmMenuCheck canRedo;
    PelmMenuAction cut;
    PelmMenuAction copy;
    PelmMenuAction paste;
    // Adds a Duplicate command, which the standard Edit menu does not have.
    PelmMenuAction duplicate;
    PelmMenuAction selectAll;
};

}  // namespace pelm
