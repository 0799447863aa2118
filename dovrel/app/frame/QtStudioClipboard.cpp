#include "dovrel/app/frame/QtStudioClipboard.h"

#include <QString>

namespace dovrel {

void QtStudioClipboard::setText(const std::string& text) {
    clipboard_.setPlainText(QString::fromStdString(text));
}

void QtStudioClipboard::setConcealedText(const std::string& text) {
    clipboard_.setConcealedText(QString::fromStdString(text));
}

}  // namespace dovrel
