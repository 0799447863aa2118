#pragma once

#include "pelmkit/core/vision/PelmVisionEngine.h"

#include <string_view>

namespace pelm {

// The system's image analysis: Tesseract (with its installed language data) reads text, OpenCV
// describes images and registers them by phase correlation. Everything runs on the processor,
// the only device it offers. Stateless; safe from several threads at once.
class PelmTesseractOpenCVEngine : public PelmVisionEngine {
  public:
    static constexpr std::string_view errorDomain = "PelmTesseractOpenCVEngine";

    std::vector<PelmComputeDevice> computeDevices() const override;
    // Both levels use Tesseract's LSTM models; the fast level skips the second pass that looks
    // for light text on dark ground. Language correction is Tesseract's dictionary, always on.
    // Language codes are mapped to Tesseract's ("tr-TR" to "tur"); codes without installed
    // data are left out, and English reads when none is left.
    std::vector<PelmRecognizedTextObservation> performTextRecognition(
        const PelmBitmapImage& image, const PelmTextRecognitionRequest& request) override;
    // A 16x16 brightness thumbnail and a 4x4 grid of gradient-orientation histograms, each
    // normalised, in one vector of unit length: distances run from 0 to 2.
    std::vector<PelmFeaturePrintObservation> performFeaturePrint(
        const PelmBitmapImage& image) override;
    // Phase correlation of the two images' brightness under a Hann window; the images must have
    // the same size.
    std::vector<PelmImageTranslationAlignmentObservation> performTranslationalRegistration(
        const PelmBitmapImage& reference, const PelmBitmapImage& floating) override;
};

}  // namespace pelm
