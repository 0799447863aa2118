#pragma once

#include "dovrel/app/viewmodels/StudioClipboard.h"
#include "pelmkit/ui/views/PelmQtClipboard.h"

#include <string>

namespace dovrel {

// The Studio's clipboard: the application's own, through the kit's, which offers a text under
// every standard text type and marks a concealed one for clipboard managers.
class QtStudioClipboard : public StudioClipboard {
  public:
    void setText(const std::string& text) override;
    void setConcealedText(const std::string& text) override;

  private:
    pelm::PelmQtClipboard clipboard_;
};

}  // namespace dovrel
