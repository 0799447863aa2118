#pragma once

#include "pelmkit/ui/design/PelmRgba.h"

#include <QColor>

namespace pelm {

// The design table's colour as Qt paints it; the one conversion the painters and QML share.
inline QColor toQColor(const PelmRgba& colour) {
    return QColor::fromRgbF(static_cast<float>(colour.red), static_cast<float>(colour.green),
                            static_cast<float>(colour.blue), static_cast<float>(colour.alpha));
}

}  // namespace pelm
