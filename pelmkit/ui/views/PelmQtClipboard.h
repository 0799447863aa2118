#pragma once

#include "pelmkit/ui/views/PelmClipboard.h"

class QMimeData;

namespace pelm {

// The application's clipboard through QGuiApplication. Images that are not PNG are decoded
// under an allocation cap, so a crafted image on the clipboard cannot exhaust memory.
class PelmQtClipboard : public PelmClipboard {
  public:
    void setPlainText(const QString& text) override;
    void setConcealedText(const QString& text) override;
    QByteArray imagePNG() override;

    // The clipboard entry for `text`: "text/plain" (which X11 programs reach as UTF8_STRING,
    // STRING and TEXT) and "text/plain;charset=utf-8", and for a concealed text the markers
    // clipboard managers honour. The caller owns the result.
    static QMimeData* textEntry(const QString& text, bool concealed);
};

}  // namespace pelm
