#pragma once

#include <QByteArray>
#include <QString>

namespace pelm {

// The views' access to the general clipboard.
class PelmClipboard {
  public:
    virtual ~PelmClipboard() = default;
    // Replaces whatever the clipboard holds with plain text, offered under every text type a
    // program may ask for.
    virtual void setPlainText(const QString& text) = 0;
    // The same text marked as a secret (a password), so that clipboard managers keep it out of
    // their history.
    virtual void setConcealedText(const QString& text) = 0;
    // The clipboard's image as PNG bytes: its own PNG data unchanged when it holds some, else
    // another image it holds converted to PNG; empty when it holds no image.
    virtual QByteArray imagePNG() = 0;
};

}  // namespace pelm
