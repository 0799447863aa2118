/*
 * Wraps a PelmVisionEngine in three blocking calls: text recognition, feature prints and the shift
 * between two images. Each call has one overload that takes an engine and one that uses the shared
 * engine from systemEngine. Text recognition makes up to three requests through
 * performRecognition; the other two calls read only the first observation the engine returns.
 */
#include "pelmkit/core/vision/PelmVisionServices.h"

#include "pelmkit/core/vision/PelmTesseractOpenCVEngine.h"

#include <exception>
#include <optional>

namespace pelm {
namespace {

// Returns the first cpu device in the engine's preferred order. If the engine lists none, the
// result is absent and the request leaves the device choice to the engine.
std::optional<PelmComputeDevice> firstProcessor(const PelmVisionEngine& engine) {
    for (const PelmComputeDevice& device : engine.computeDevices()) {
        if (device.kind == PelmComputeDeviceKind::cpu) {
            return device;
        }
    }
    return std::nullopt;
}

PelmOCRResult performRecognition(PelmVisionEngine& engine, const PelmBitmapImage& image,
                                 const std::vector<std::string>& languages,
                                 PelmTextRecognitionLevel level, bool cpuOnly) {
    PelmTextRecognitionRequest request;
    request.recognitionLevel = level;
    request.usesLanguageCorrection = true;
    request.automaticallyDetectsLanguage = true;
    request.recognitionLanguages = languages;
    if (cpuOnly) {
        request.mainStageComputeDevice = firstProcessor(engine);
    }
    PelmOCRResult result;
    for (const PelmRecognizedTextObservation& observation :
         engine.performTextRecognition(image, request)) {
        // An observation with no candidate gives no line, so the result can have fewer lines than
        // there are observations.
        if (observation.candidates.empty()) {
            continue;
        }
        const PelmRecognizedText& best = observation.candidates.front();
        result.lines.push_back({best.string, observation.boundingBox, best.confidence});
    }
    return result;
}

}  // namespace

namespace PelmVisionServices {

PelmOCRResult recognizeText(const PelmBitmapImage& image, const std::vector<std::string>& languages,
                            bool accurate, PelmVisionEngine& engine) {
    const PelmTextRecognitionLevel level =
        accurate ? PelmTextRecognitionLevel::accurate : PelmTextRecognitionLevel::fast;
    // Whatever device the engine picks first; after a failure the processor alone, which is
    // slower but rarely fails; after a second failure the lighter fast level there.
    try {
        // Any std::exception from this attempt is dropped and the next attempt runs; other thrown
        // types still leave the function.
        return performRecognition(engine, image, languages, level, false);
    } catch (const std::exception&) {
    }
    try {
        return performRecognition(engine, image, languages, level, true);
    } catch (const std::exception&) {
    }
    // This attempt has no catch, so its exception is the one the caller sees. When accurate is
    // false, the second and third attempts send the same request.
    return performRecognition(engine, image, languages, PelmTextRecognitionLevel::fast, true);
}

PelmOCRResult recognizeText(const PelmBitmapImage& image, const std::vector<std::string>& languages,
                            bool accurate) {
    return recognizeText(image, languages, accurate, systemEngine());
}

PelmFeaturePrintObservation featurePrint(const PelmBitmapImage& image, PelmVisionEngine& engine) {
    std::vector<PelmFeaturePrintObservation> observations = engine.performFeaturePrint(image);
    if (observations.empty()) {
        throw PelmVisionError(std::string(errorDomain), 1,
                              "Could not compute image feature print.");
    }
    return std::move(observations.front());
}

PelmFeaturePrintObservation featurePrint(const PelmBitmapImage& image) {
    return featurePrint(image, systemEngine());
}

PelmVector translationalOffset(const PelmBitmapImage& from, const PelmBitmapImage& to,
                               PelmVisionEngine& engine) {
    const std::vector<PelmImageTranslationAlignmentObservation> observations =
        engine.performTranslationalRegistration(from, to);
    if (observations.empty()) {
        return {};
    }
    // Only tx and ty of the first transform are read; a, b, c and d are ignored. `from` is the
    // engine's reference and `to` its floating image.
    const PelmAffineTransform& transform = observations.front().alignmentTransform;
    return {transform.tx, transform.ty};
}

PelmVector translationalOffset(const PelmBitmapImage& from, const PelmBitmapImage& to) {
    return translationalOffset(from, to, systemEngine());
}

// A function-local static, built on first use and initialised once even under concurrent first
// calls; every overload without an engine argument shares it.
PelmVisionEngine& systemEngine() {
    static PelmTesseractOpenCVEngine engine;
    return engine;
}

}  // namespace PelmVisionServices

}  // namespace pelm
