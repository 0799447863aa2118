#include "pelmkit/core/vision/PelmOCRResult.h"

namespace pelm {

std::string PelmOCRResult::fullText() const {
    std::string text;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) {
            text += '\n';
        }
        text += lines[index].text;
    }
    return text;
}

}  // namespace pelm
