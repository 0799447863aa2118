#pragma once

#include "pelmkit/core/vision/PelmBitmapImage.h"
#include "pelmkit/core/vision/PelmFeaturePrintObservation.h"
#include "pelmkit/core/vision/PelmOCRResult.h"

#include <optional>
#include <string>
#include <vector>

namespace pelm {

enum class PelmTextRecognitionLevel { accurate, fast };

enum class PelmComputeDeviceKind { cpu, gpu, neuralEngine };

struct PelmComputeDevice {
    PelmComputeDeviceKind kind = PelmComputeDeviceKind::cpu;
    std::string name;

    friend bool operator==(const PelmComputeDevice&, const PelmComputeDevice&) = default;
};

struct PelmTextRecognitionRequest {
    PelmTextRecognitionLevel recognitionLevel = PelmTextRecognitionLevel::accurate;
    bool usesLanguageCorrection = false;
    bool automaticallyDetectsLanguage = false;
    std::vector<std::string> recognitionLanguages;  // BCP 47 codes such as "en-US"
    // Absent: the engine chooses where the main stage runs.
    std::optional<PelmComputeDevice> mainStageComputeDevice;
};

struct PelmRecognizedText {
    std::string string;
    float confidence = 0;  // 0 to 1
};

struct PelmRecognizedTextObservation {
    PelmNormalizedRect boundingBox;
    std::vector<PelmRecognizedText> candidates;  // best first; may be empty
};

// Column-vector affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct PelmAffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

struct PelmImageTranslationAlignmentObservation {
    // Moves the floating image onto the reference image, in pixels, x to the right and y up.
    PelmAffineTransform alignmentTransform;
};

// The image-analysis engines the vision services drive. Every call is synchronous and fails by
// throwing (PelmVisionError or the engine's own std::exception); tests put scripted engines in
// its place.
class PelmVisionEngine {
  public:
    virtual ~PelmVisionEngine() = default;

    // The devices the engine can run on, in its preferred order.
    virtual std::vector<PelmComputeDevice> computeDevices() const = 0;
    virtual std::vector<PelmRecognizedTextObservation> performTextRecognition(
        const PelmBitmapImage& image, const PelmTextRecognitionRequest& request) = 0;
    virtual std::vector<PelmFeaturePrintObservation> performFeaturePrint(
        const PelmBitmapImage& image) = 0;
    virtual std::vector<PelmImageTranslationAlignmentObservation> performTranslationalRegistration(
        const PelmBitmapImage& reference, const PelmBitmapImage& floating) = 0;
};

}  // namespace pelm
