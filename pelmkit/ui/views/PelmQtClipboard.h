#pragma once

#include "pelmkit/ui/views/PelmClipboard.h"

namespace pelm {

// The application's clipboard through QGuiApplication. Images that are not PNG are decoded
// under an allocation cap, so a crafted image on the clipboard cannot exhaust memory.
class PelmQtClipboard : public PelmClipboard {
  public:
    void setPlainText(const QString& text) override;
    QByteArray imagePNG() override;
};

}  // namespace pelm
