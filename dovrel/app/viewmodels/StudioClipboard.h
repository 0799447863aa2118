#pragma once

#include <string>

namespace dovrel {

// The system clipboard as text: the one way the Studio's parts, pages and views copy. The frame
// supplies the real one over the kit's clipboard (it needs the GUI); tests supply a fake.
class StudioClipboard {
  public:
    // How a copied text is offered: `concealed` marks a secret (a password), so that clipboard
    // managers keep it out of their history.
    enum class Mark { plain, concealed };

    virtual ~StudioClipboard() = default;

    // Replaces whatever the clipboard held. GUI thread only.
    virtual void setText(const std::string& text) = 0;
    virtual void setConcealedText(const std::string& text) = 0;
};

}  // namespace dovrel
