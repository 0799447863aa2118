#include "pelmkit/core/vision/PelmVisionServices.h"

#include "pelmkit/core/vision/PelmTesseractOpenCVEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelm {
namespace {

using ::testing::ElementsAre;

// Answers text recognition from a script: the first `failures` runs throw, numbered in order.
class ScriptedVisionEngine : public PelmVisionEngine {
  public:
    std::vector<PelmComputeDevice> computeDevices() const override { return devices; }
    std::vector<PelmRecognizedTextObservation> performTextRecognition(
        const PelmBitmapImage&, const PelmTextRecognitionRequest& request) override {
        requests.push_back(request);
        if (static_cast<int>(requests.size()) <= failures) {
            throw std::runtime_error("failure " + std::to_string(requests.size()));
        }
        return observations;
    }
    std::vector<PelmFeaturePrintObservation> performFeaturePrint(const PelmBitmapImage&) override {
        return prints;
    }
    std::vector<PelmImageTranslationAlignmentObservation> performTranslationalRegistration(
        const PelmBitmapImage&, const PelmBitmapImage&) override {
        return alignments;
    }

    int failures = 0;
    std::vector<PelmComputeDevice> devices{{PelmComputeDeviceKind::gpu, "GPU"},
                                           {PelmComputeDeviceKind::neuralEngine, "ANE"},
                                           {PelmComputeDeviceKind::cpu, "CPU"}};
    std::vector<PelmRecognizedTextObservation> observations;
    std::vector<PelmFeaturePrintObservation> prints;
    std::vector<PelmImageTranslationAlignmentObservation> alignments;
    std::vector<PelmTextRecognitionRequest> requests;
};

struct RecognitionRun {
    PelmTextRecognitionLevel level;
    std::optional<PelmComputeDeviceKind> device;
    friend bool operator==(const RecognitionRun&, const RecognitionRun&) = default;
};

std::vector<RecognitionRun> runs(const ScriptedVisionEngine& engine) {
    std::vector<RecognitionRun> made;
    for (const PelmTextRecognitionRequest& request : engine.requests) {
        made.push_back(
            {request.recognitionLevel, request.mainStageComputeDevice
                                           ? std::optional(request.mainStageComputeDevice->kind)
                                           : std::nullopt});
    }
    return made;
}

const PelmBitmapImage kAnyImage{1, 1, {0, 0, 0, 255}};

TEST(PelmVisionServices, RecognitionFallsBackToTheProcessorThenToTheFastLevel) {
    using enum PelmTextRecognitionLevel;
    constexpr auto cpu = PelmComputeDeviceKind::cpu;
    struct Case {
        const char* name;
        bool accurate;
        int failures;
        std::vector<RecognitionRun> expectedRuns;
        std::optional<std::string> expectedError;
    };
    const std::vector<Case> cases{
        {"first run succeeds", true, 0, {{accurate, {}}}, {}},
        {"processor run succeeds", true, 1, {{accurate, {}}, {accurate, cpu}}, {}},
        {"fast run on the processor succeeds",
         true,
         2,
         {{accurate, {}}, {accurate, cpu}, {fast, cpu}},
         {}},
        {"all accurate runs fail",
         true,
         3,
         {{accurate, {}}, {accurate, cpu}, {fast, cpu}},
         "failure 3"},
        {"fast asked, always failing",
         false,
         5,
         {{fast, {}}, {fast, cpu}, {fast, cpu}},
         "failure 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedVisionEngine engine;
        engine.failures = c.failures;
        engine.observations = {{{0.1, 0.2, 0.3, 0.4}, {{"Hello", 0.9f}}}};
        try {
            const PelmOCRResult result =
                PelmVisionServices::recognizeText(kAnyImage, {"en-US"}, c.accurate, engine);
            EXPECT_FALSE(c.expectedError.has_value());
            EXPECT_EQ(result.fullText(), "Hello");
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::optional<std::string>(error.what()), c.expectedError);
        }
        EXPECT_EQ(runs(engine), c.expectedRuns);
    }
}

TEST(PelmVisionServices, EveryRunAsksForCorrectionAndDetectionWithTheCallersLanguages) {
    ScriptedVisionEngine engine;
    engine.failures = 1;
    engine.devices = {{PelmComputeDeviceKind::gpu, "GPU"}};
    PelmVisionServices::recognizeText(kAnyImage, {}, true, engine);
    PelmVisionServices::recognizeText(kAnyImage, {"tr-TR", "en-US"}, true, engine);

    ASSERT_EQ(engine.requests.size(), 3U);
    for (const PelmTextRecognitionRequest& request : engine.requests) {
        EXPECT_TRUE(request.usesLanguageCorrection);
        EXPECT_TRUE(request.automaticallyDetectsLanguage);
        // No processor among the devices: the engine keeps its own choice.
        EXPECT_FALSE(request.mainStageComputeDevice.has_value());
    }
    EXPECT_TRUE(engine.requests[0].recognitionLanguages.empty());
    EXPECT_TRUE(engine.requests[1].recognitionLanguages.empty());
    EXPECT_THAT(engine.requests[2].recognitionLanguages, ElementsAre("tr-TR", "en-US"));
}

TEST(PelmVisionServices, LinesKeepTheObservationOrderAndSkipThoseWithoutCandidates) {
    ScriptedVisionEngine engine;
    engine.observations = {
        {{0.1, 0.8, 0.5, 0.1}, {{"first", 0.9f}, {"fir5t", 0.4f}}},
        {{0.1, 0.6, 0.5, 0.1}, {}},
        {{0.1, 0.4, 0.5, 0.1}, {{"second", 0.75f}}},
        {{0.1, 0.2, 0.5, 0.1}, {{"third", 1.0f}}},
    };
    const PelmOCRResult result = PelmVisionServices::recognizeText(kAnyImage, {}, true, engine);
    EXPECT_EQ(result, (PelmOCRResult{{{"first", {0.1, 0.8, 0.5, 0.1}, 0.9f},
                                      {"second", {0.1, 0.4, 0.5, 0.1}, 0.75f},
                                      {"third", {0.1, 0.2, 0.5, 0.1}, 1.0f}}}));
    EXPECT_EQ(result.fullText(), "first\nsecond\nthird");
    EXPECT_EQ(PelmOCRResult{}.fullText(), "");
}

TEST(PelmVisionServices, NoPrintIsAnErrorAndNoAlignmentIsNoShift) {
    ScriptedVisionEngine engine;
    try {
        PelmVisionServices::featurePrint(kAnyImage, engine);
        ADD_FAILURE() << "no error";
    } catch (const PelmVisionError& error) {
        EXPECT_EQ(error.domain(), "PelmVisionServices");
        EXPECT_EQ(error.code(), 1);
        EXPECT_STREQ(error.what(), "Could not compute image feature print.");
    }
    EXPECT_EQ(PelmVisionServices::translationalOffset(kAnyImage, kAnyImage, engine),
              (PelmVector{0, 0}));

    engine.prints = {PelmFeaturePrintObservation({1, 0}), PelmFeaturePrintObservation({0, 1})};
    EXPECT_EQ(PelmVisionServices::featurePrint(kAnyImage, engine).data(),
              (std::vector<float>{1, 0}));
    PelmImageTranslationAlignmentObservation alignment;
    alignment.alignmentTransform.tx = 2.5;
    alignment.alignmentTransform.ty = -4;
    engine.alignments = {alignment, {}};
    EXPECT_EQ(PelmVisionServices::translationalOffset(kAnyImage, kAnyImage, engine),
              (PelmVector{2.5, -4}));
}

// --- the system's engines, on images drawn here ---

PelmBitmapImage bitmap(const cv::Mat& gray) {
    cv::Mat rgba;
    cv::cvtColor(gray, rgba, cv::COLOR_GRAY2RGBA);
    PelmBitmapImage image{rgba.cols, rgba.rows, {}};
    image.rgba.assign(rgba.datastart, rgba.dataend);
    return image;
}

cv::Mat whiteImage(int width, int height) {
    return cv::Mat(height, width, CV_8UC1, cv::Scalar(255));
}

// A smooth random texture: phase correlation needs content at every scale, not a few edges.
cv::Mat texture(int side, std::uint64_t seed) {
    cv::Mat noise(side, side, CV_32F);
    cv::RNG(seed).fill(noise, cv::RNG::UNIFORM, 0, 255);
    cv::GaussianBlur(noise, noise, cv::Size(7, 7), 2.0);
    cv::Mat gray;
    noise.convertTo(gray, CV_8U);
    return gray;
}

std::string normalisedWords(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

TEST(PelmTesseractOpenCVEngine, ReadsARenderedLineWithALowerLeftBox) {
    const std::string text = "Quick brown fox";
    constexpr int kWidth = 900;
    constexpr int kHeight = 300;
    const cv::Point origin(40, 110);  // the baseline's left end, in the upper half
    constexpr double kScale = 2.2;
    constexpr int kThickness = 5;
    cv::Mat page = whiteImage(kWidth, kHeight);
    cv::putText(page, text, origin, cv::FONT_HERSHEY_SIMPLEX, kScale, cv::Scalar(0), kThickness,
                cv::LINE_AA);
    int baseline = 0;
    const cv::Size drawn =
        cv::getTextSize(text, cv::FONT_HERSHEY_SIMPLEX, kScale, kThickness, &baseline);

    const PelmOCRResult result = PelmVisionServices::recognizeText(bitmap(page), {"en-US"}, true);

    ASSERT_EQ(result.lines.size(), 1U) << result.fullText();
    const PelmOCRLine& line = result.lines[0];
    EXPECT_EQ(normalisedWords(line.text), "quick brown fox");
    EXPECT_GT(line.confidence, 0.5f);
    EXPECT_LE(line.confidence, 1.0f);
    // Measured from the bottom edge: the ink lies between the baseline and the cap height.
    const PelmNormalizedRect& box = line.boundingBox;
    constexpr double kSlack = 0.04;
    EXPECT_NEAR(box.x, static_cast<double>(origin.x) / kWidth, kSlack);
    EXPECT_NEAR(box.width, static_cast<double>(drawn.width) / kWidth, kSlack);
    EXPECT_NEAR(box.y + box.height, 1.0 - static_cast<double>(origin.y - drawn.height) / kHeight,
                kSlack);
    EXPECT_GT(box.y, 1.0 - static_cast<double>(origin.y + baseline) / kHeight - kSlack);
    EXPECT_LT(box.y, 1.0 - static_cast<double>(origin.y) / kHeight + kSlack);
}

TEST(PelmTesseractOpenCVEngine, ABlankImageHasNoLines) {
    const PelmOCRResult result =
        PelmVisionServices::recognizeText(bitmap(whiteImage(320, 200)), {}, false);
    EXPECT_TRUE(result.lines.empty());
    EXPECT_EQ(result.fullText(), "");
}

TEST(PelmTesseractOpenCVEngine, OffsetMovesTheSecondImageOntoTheFirstWithYUp) {
    const cv::Mat original = texture(128, 7);
    // The content moved 6 pixels right and 4 down.
    const cv::Mat transform = (cv::Mat_<double>(2, 3) << 1, 0, 6, 0, 1, 4);
    cv::Mat moved;
    cv::warpAffine(original, moved, transform, original.size(), cv::INTER_LINEAR,
                   cv::BORDER_REFLECT);

    const PelmVector offset =
        PelmVisionServices::translationalOffset(bitmap(original), bitmap(moved));
    EXPECT_NEAR(offset.dx, -6.0, 0.5);
    EXPECT_NEAR(offset.dy, 4.0, 0.5);

    const PelmVector back =
        PelmVisionServices::translationalOffset(bitmap(moved), bitmap(original));
    EXPECT_NEAR(back.dx, 6.0, 0.5);
    EXPECT_NEAR(back.dy, -4.0, 0.5);

    const PelmVector same =
        PelmVisionServices::translationalOffset(bitmap(original), bitmap(original));
    EXPECT_NEAR(same.dx, 0.0, 1e-9);
    EXPECT_NEAR(same.dy, 0.0, 1e-9);
}

TEST(PelmTesseractOpenCVEngine, FeaturePrintsOfAlikeImagesLieCloser) {
    const cv::Mat original = texture(96, 11);
    cv::Mat brighter;
    original.convertTo(brighter, CV_8U, 0.9, 20);
    const cv::Mat other = texture(96, 12);

    const PelmFeaturePrintObservation print = PelmVisionServices::featurePrint(bitmap(original));
    EXPECT_EQ(print.elementCount(), 384U);
    EXPECT_FLOAT_EQ(print.computeDistance(PelmVisionServices::featurePrint(bitmap(original))),
                    0.0f);
    const float alike = print.computeDistance(PelmVisionServices::featurePrint(bitmap(brighter)));
    const float different = print.computeDistance(PelmVisionServices::featurePrint(bitmap(other)));
    EXPECT_LT(alike, different / 4);
    EXPECT_THROW(print.computeDistance(PelmFeaturePrintObservation({1.0f})), PelmVisionError);
}

TEST(PelmTesseractOpenCVEngine, UnusableImagesFailWithTheEnginesError) {
    const PelmBitmapImage broken{4, 4, std::vector<std::uint8_t>(10, 0)};
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { PelmVisionServices::featurePrint(broken); },
             [&] { PelmVisionServices::recognizeText(broken, {}, true); },
             [&] {
                 PelmVisionServices::translationalOffset(bitmap(texture(32, 1)),
                                                         bitmap(texture(64, 1)));
             }}) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const PelmVisionError& error) {
            EXPECT_EQ(error.domain(), PelmTesseractOpenCVEngine::errorDomain);
        }
    }
}

}  // namespace
}  // namespace pelm
