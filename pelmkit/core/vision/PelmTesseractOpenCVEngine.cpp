#include "pelmkit/core/vision/PelmTesseractOpenCVEngine.h"

#include "pelmkit/core/vision/PelmVisionError.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace pelm {
namespace {

[[noreturn]] void fail(int code, const std::string& description) {
    throw PelmVisionError(std::string(PelmTesseractOpenCVEngine::errorDomain), code, description);
}

// OpenCV reports faults as cv::Exception; callers of the kit see the kit's error type.
template <typename Work>
auto guarded(Work&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const cv::Exception& error) {
        fail(3, error.what());
    }
}

cv::Mat grayImage(const PelmBitmapImage& image) {
    if (!image.isValid()) {
        fail(2, "The image is empty or its pixel data does not match its size.");
    }
    // The buffer is only read: cvtColor writes into a new matrix.
    const cv::Mat rgba(image.height, image.width, CV_8UC4,
                       const_cast<std::uint8_t*>(image.rgba.data()));
    cv::Mat gray;
    cv::cvtColor(rgba, gray, cv::COLOR_RGBA2GRAY);
    return gray;
}

// --- text ---

constexpr std::array<std::pair<std::string_view, std::string_view>, 36> kTesseractLanguages{{
    {"ar", "ara"},          {"az", "aze"}, {"bg", "bul"}, {"ca", "cat"}, {"cs", "ces"},
    {"da", "dan"},          {"de", "deu"}, {"el", "ell"}, {"en", "eng"}, {"es", "spa"},
    {"fa", "fas"},          {"fi", "fin"}, {"fr", "fra"}, {"he", "heb"}, {"hi", "hin"},
    {"hr", "hrv"},          {"hu", "hun"}, {"id", "ind"}, {"it", "ita"}, {"ja", "jpn"},
    {"ko", "kor"},          {"ms", "msa"}, {"nb", "nor"}, {"nl", "nld"}, {"pl", "pol"},
    {"pt", "por"},          {"ro", "ron"}, {"ru", "rus"}, {"sk", "slk"}, {"sv", "swe"},
    {"th", "tha"},          {"tr", "tur"}, {"uk", "ukr"}, {"vi", "vie"}, {"zh-Hans", "chi_sim"},
    {"zh-Hant", "chi_tra"},
}};

std::optional<std::string> tesseractLanguage(std::string_view code) {
    for (const auto& [prefix, language] : kTesseractLanguages) {
        if (code == prefix || (code.starts_with(prefix) && code.size() > prefix.size() &&
                               (code[prefix.size()] == '-' || code[prefix.size()] == '_'))) {
            return std::string(language);
        }
    }
    return std::nullopt;
}

struct TesseractDeleter {
    void operator()(tesseract::TessBaseAPI* api) const {
        api->End();
        delete api;
    }
};
using Tesseract = std::unique_ptr<tesseract::TessBaseAPI, TesseractDeleter>;

Tesseract initialisedTesseract(const std::string& languages) {
    Tesseract api(new tesseract::TessBaseAPI());
    if (api->Init(nullptr, languages.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
        fail(1, "Tesseract could not load the language data for \"" + languages + "\".");
    }
    return api;
}

// English first, which the system always carries; the languages asked for that are installed.
Tesseract tesseractFor(const std::vector<std::string>& codes) {
    Tesseract api = initialisedTesseract("eng");
    std::vector<std::string> available;
    api->GetAvailableLanguagesAsVector(&available);
    std::string wanted;
    std::set<std::string> seen;
    for (const std::string& code : codes) {
        const std::optional<std::string> language = tesseractLanguage(code);
        if (language && seen.insert(*language).second &&
            std::find(available.begin(), available.end(), *language) != available.end()) {
            wanted += (wanted.empty() ? "" : "+") + *language;
        }
    }
    return wanted.empty() || wanted == "eng" ? std::move(api) : initialisedTesseract(wanted);
}

std::string trimmedLine(const char* text) {
    std::string line = text == nullptr ? "" : text;
    const std::size_t end = line.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? "" : line.substr(0, end + 1);
}

// Tesseract's boxes are pixels from the top-left corner; the observations' are fractions of the
// image from the lower-left corner.
PelmNormalizedRect lowerLeftBox(int left, int top, int right, int bottom, const cv::Mat& image) {
    const auto width = static_cast<double>(image.cols);
    const auto height = static_cast<double>(image.rows);
    return {left / width, 1.0 - bottom / height, (right - left) / width, (bottom - top) / height};
}

std::vector<PelmRecognizedTextObservation> readLines(tesseract::TessBaseAPI& api,
                                                     const cv::Mat& gray) {
    std::vector<PelmRecognizedTextObservation> observations;
    const std::unique_ptr<tesseract::ResultIterator> line(api.GetIterator());
    if (!line) {
        return observations;
    }
    do {
        const std::unique_ptr<char[]> raw(line->GetUTF8Text(tesseract::RIL_TEXTLINE));
        PelmRecognizedTextObservation observation;
        int left = 0, top = 0, right = 0, bottom = 0;
        line->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
        observation.boundingBox = lowerLeftBox(left, top, right, bottom, gray);
        if (std::string text = trimmedLine(raw.get()); !text.empty()) {
            const float confidence =
                std::clamp(line->Confidence(tesseract::RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f);
            observation.candidates.push_back({std::move(text), confidence});
        }
        observations.push_back(std::move(observation));
    } while (line->Next(tesseract::RIL_TEXTLINE));
    return observations;
}

// --- feature print ---

constexpr int kThumbnailSide = 16;
constexpr int kGradientSide = 64;
constexpr int kCellsPerSide = 4;
constexpr int kOrientationBins = 8;

void normalise(std::vector<float>& values, std::size_t begin, std::size_t end) {
    double sum = 0;
    for (std::size_t index = begin; index < end; ++index) {
        sum += static_cast<double>(values[index]) * static_cast<double>(values[index]);
    }
    if (sum <= 1e-12) {
        return;
    }
    const double scale = 1.0 / std::sqrt(sum);
    for (std::size_t index = begin; index < end; ++index) {
        values[index] = static_cast<float>(static_cast<double>(values[index]) * scale);
    }
}

void appendThumbnail(const cv::Mat& gray, std::vector<float>& print) {
    cv::Mat thumbnail;
    cv::resize(gray, thumbnail, cv::Size(kThumbnailSide, kThumbnailSide), 0, 0, cv::INTER_AREA);
    thumbnail.convertTo(thumbnail, CV_32F, 1.0 / 255.0);
    const float mean = static_cast<float>(cv::mean(thumbnail)[0]);
    const std::size_t begin = print.size();
    for (int row = 0; row < thumbnail.rows; ++row) {
        for (int column = 0; column < thumbnail.cols; ++column) {
            print.push_back(thumbnail.at<float>(row, column) - mean);
        }
    }
    normalise(print, begin, print.size());
}

void appendGradientHistograms(const cv::Mat& gray, std::vector<float>& print) {
    cv::Mat scaled;
    cv::resize(gray, scaled, cv::Size(kGradientSide, kGradientSide), 0, 0, cv::INTER_AREA);
    scaled.convertTo(scaled, CV_32F, 1.0 / 255.0);
    cv::Mat dx, dy, magnitude, angle;
    cv::Sobel(scaled, dx, CV_32F, 1, 0);
    cv::Sobel(scaled, dy, CV_32F, 0, 1);
    cv::cartToPolar(dx, dy, magnitude, angle);
    const int cellSide = kGradientSide / kCellsPerSide;
    for (int cellRow = 0; cellRow < kCellsPerSide; ++cellRow) {
        for (int cellColumn = 0; cellColumn < kCellsPerSide; ++cellColumn) {
            const std::size_t begin = print.size();
            print.resize(begin + kOrientationBins, 0.0f);
            for (int row = cellRow * cellSide; row < (cellRow + 1) * cellSide; ++row) {
                for (int column = cellColumn * cellSide; column < (cellColumn + 1) * cellSide;
                     ++column) {
                    const double turn =
                        static_cast<double>(angle.at<float>(row, column)) / (2.0 * CV_PI);
                    const auto bin =
                        std::min(kOrientationBins - 1, static_cast<int>(turn * kOrientationBins));
                    print[begin + static_cast<std::size_t>(bin)] +=
                        magnitude.at<float>(row, column);
                }
            }
            normalise(print, begin, print.size());
        }
    }
}

}  // namespace

std::vector<PelmComputeDevice> PelmTesseractOpenCVEngine::computeDevices() const {
    return {{PelmComputeDeviceKind::cpu, "CPU"}};
}

std::vector<PelmRecognizedTextObservation> PelmTesseractOpenCVEngine::performTextRecognition(
    const PelmBitmapImage& image, const PelmTextRecognitionRequest& request) {
    const cv::Mat gray = guarded([&] { return grayImage(image); });
    Tesseract api = tesseractFor(request.recognitionLanguages);
    // Tesseract's chatter goes to standard error otherwise.
    api->SetVariable("debug_file", "/dev/null");
    if (request.recognitionLevel == PelmTextRecognitionLevel::fast) {
        api->SetVariable("tessedit_do_invert", "0");
    }
    api->SetImage(gray.data, gray.cols, gray.rows, 1, static_cast<int>(gray.step));
    api->SetSourceResolution(300);
    if (api->Recognize(nullptr) != 0) {
        fail(4, "Tesseract could not recognise the image.");
    }
    return readLines(*api, gray);
}

std::vector<PelmFeaturePrintObservation> PelmTesseractOpenCVEngine::performFeaturePrint(
    const PelmBitmapImage& image) {
    return guarded([&] {
        const cv::Mat gray = grayImage(image);
        std::vector<float> print;
        appendThumbnail(gray, print);
        appendGradientHistograms(gray, print);
        normalise(print, 0, print.size());
        return std::vector<PelmFeaturePrintObservation>{PelmFeaturePrintObservation(print)};
    });
}

std::vector<PelmImageTranslationAlignmentObservation>
PelmTesseractOpenCVEngine::performTranslationalRegistration(const PelmBitmapImage& reference,
                                                            const PelmBitmapImage& floating) {
    return guarded([&] {
        if (reference.width != floating.width || reference.height != floating.height) {
            fail(5, "Images of different sizes cannot be registered.");
        }
        cv::Mat from, to;
        grayImage(reference).convertTo(from, CV_64F);
        grayImage(floating).convertTo(to, CV_64F);
        cv::Mat window;
        cv::createHanningWindow(window, from.size(), CV_64F);
        // phaseCorrelate measures how far the floating image's content lies from the
        // reference's, x right and y down. Moving it back is the opposite, and y turns upward.
        const cv::Point2d shift = cv::phaseCorrelate(from, to, window);
        PelmImageTranslationAlignmentObservation observation;
        observation.alignmentTransform.tx = -shift.x;
        observation.alignmentTransform.ty = shift.y;
        return std::vector<PelmImageTranslationAlignmentObservation>{observation};
    });
}

}  // namespace pelm
