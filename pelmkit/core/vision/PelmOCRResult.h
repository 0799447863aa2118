#pragma once

#include <string>
#include <vector>

namespace pelm {

// A rectangle in normalised image coordinates: 0 to 1 on both axes, origin at the image's
// lower-left corner.
struct PelmNormalizedRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const PelmNormalizedRect&, const PelmNormalizedRect&) = default;
};

// One recognised line of text.
struct PelmOCRLine {
    std::string text;
    PelmNormalizedRect boundingBox;
    float confidence = 0;  // 0 to 1

    friend bool operator==(const PelmOCRLine&, const PelmOCRLine&) = default;
};

struct PelmOCRResult {
    std::vector<PelmOCRLine> lines;  // in the order the engine observed them

    // Every line's text, one line feed between neighbours.
    std::string fullText() const;

    friend bool operator==(const PelmOCRResult&, const PelmOCRResult&) = default;
};

}  // namespace pelm
