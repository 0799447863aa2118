#pragma once

#include <string>

namespace pelm {

// One image attached to a feedback submission.
struct PelmFeedbackScreenshot {
    std::string id;  // upper-case UUID text; identity within the form
    std::string filename;
    std::string mimeType;
    std::string data;  // the image file's bytes

    // The size of `data` as a file size ("1.2 MB").
    std::string formattedSize() const;

    friend bool operator==(const PelmFeedbackScreenshot&, const PelmFeedbackScreenshot&) = default;
};

}  // namespace pelm
