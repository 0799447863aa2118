#pragma once

#include <cstdint>
#include <string>

namespace pelm {

// What the feedback server answered to an accepted submission.
struct PelmFeedbackReceipt {
    std::string referenceCode;
    std::int64_t attachmentsCount = 0;
    std::string message;  // the text to show the user

    friend bool operator==(const PelmFeedbackReceipt&, const PelmFeedbackReceipt&) = default;
};

}  // namespace pelm
