#pragma once

#include "pelmkit/core/vision/PelmBitmapImage.h"
#include "pelmkit/core/vision/PelmFeaturePrintObservation.h"
#include "pelmkit/core/vision/PelmOCRResult.h"
#include "pelmkit/core/vision/PelmVisionEngine.h"
#include "pelmkit/core/vision/PelmVisionError.h"

#include <string>
#include <string_view>
#include <vector>

namespace pelm {

struct PelmVector {
    double dx = 0;
    double dy = 0;

    friend bool operator==(const PelmVector&, const PelmVector&) = default;
};

// The kit's door to image analysis: text recognition, feature prints and the shift between two
// images. Stateless; every call blocks its thread for the whole analysis and may come from any
// thread. Without an engine argument the system's own engines (Tesseract and OpenCV) run.
namespace PelmVisionServices {

inline constexpr std::string_view errorDomain = "PelmVisionServices";

// Text lines with normalised lower-left boxes. A failed run is repeated on the processor alone
// and then at the fast level; only the third failure reaches the caller.
PelmOCRResult recognizeText(const PelmBitmapImage& image, const std::vector<std::string>& languages,
                            bool accurate, PelmVisionEngine& engine);
PelmOCRResult recognizeText(const PelmBitmapImage& image, const std::vector<std::string>& languages,
                            bool accurate);

// Throws PelmVisionError (domain "PelmVisionServices", code 1) when the engine made no print.
PelmFeaturePrintObservation featurePrint(const PelmBitmapImage& image, PelmVisionEngine& engine);
PelmFeaturePrintObservation featurePrint(const PelmBitmapImage& image);

// The translation that moves `to` onto `from`, in pixels, x to the right and y up: when `to`
// shows the content of `from` moved 5 pixels right and 3 down, the answer is (-5, +3). Zero
// when the engine observed nothing.
PelmVector translationalOffset(const PelmBitmapImage& from, const PelmBitmapImage& to,
                               PelmVisionEngine& engine);
PelmVector translationalOffset(const PelmBitmapImage& from, const PelmBitmapImage& to);

// The system's engines.
PelmVisionEngine& systemEngine();

}  // namespace PelmVisionServices

}  // namespace pelm
