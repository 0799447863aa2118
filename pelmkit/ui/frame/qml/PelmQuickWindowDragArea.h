#pragma once

#include "pelmkit/ui/frame/PelmWindowDragArea.h"

#include <QtQml/qqmlregistration.h>

namespace pelm {

// `WindowDragArea`: free space that moves its window when dragged and answers a double click as
// the title bar does (PelmWindowDragArea).
class PelmQuickWindowDragArea : public PelmWindowDragArea {
    Q_OBJECT
    QML_NAMED_ELEMENT(WindowDragArea)

  public:
    using PelmWindowDragArea::PelmWindowDragArea;
};

}  // namespace pelm
