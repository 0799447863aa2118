#pragma once

#include <QStringList>

#include <optional>

namespace pelm {

// Asks the user for image files (PNG, JPEG, WebP, GIF), several at once.
class PelmFilePicker {
  public:
    virtual ~PelmFilePicker() = default;
    // The chosen files' paths in the order the dialog gives them; absent when cancelled.
    virtual std::optional<QStringList> chooseImageFiles() = 0;
};

}  // namespace pelm
