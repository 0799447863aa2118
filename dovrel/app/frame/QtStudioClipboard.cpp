#include "dovrel/app/frame/QtStudioClipboard.h"

#include <QString>

namespace dovrel {

void QtStudioClipboard::setText(const std::string& text) {
    clipboard_.setPlainText(QString::fromStdString(text));
}

}  // namespace dovrel
