#pragma once

#include <string>

namespace dovrel {

// The system clipboard as plain text; the frame supplies the real one (it needs the GUI).
class StudioClipboard {
  public:
    virtual ~StudioClipboard() = default;

    // Replaces whatever the clipboard held. GUI thread only.
    virtual void setText(const std::string& text) = 0;
};

}  // namespace dovrel
