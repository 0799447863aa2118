#pragma once

#include "pelmkit/ui/views/PelmFilePicker.h"

namespace pelm {

// The desktop's open dialog, modal, for PNG, JPEG, WebP and GIF files. It needs a widgets
// application (QApplication); under a plain QGuiApplication it offers nothing and the choice
// counts as cancelled.
class PelmDialogFilePicker : public PelmFilePicker {
  public:
    std::optional<QStringList> chooseImageFiles() override;
};

}  // namespace pelm
