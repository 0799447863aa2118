#pragma once

#include "pelmkit/core/feedback/PelmFeedbackService.h"

#include <stop_token>

namespace pelm {

// Sends one feedback form and returns the server's receipt; throws PelmFeedbackError. Called
// off the GUI thread; a stop request on `stop` ends the upload early.
class PelmFeedbackTransport {
  public:
    virtual ~PelmFeedbackTransport() = default;
    virtual PelmFeedbackReceipt submit(const PelmFeedbackForm& form, std::stop_token stop) = 0;
};

// The kit's feedback service over libcurl.
class PelmCurlFeedbackTransport : public PelmFeedbackTransport {
  public:
    PelmFeedbackReceipt submit(const PelmFeedbackForm& form, std::stop_token stop) override {
        PelmFeedbackService::UploadLimits limits;
        limits.stop = std::move(stop);
        return PelmFeedbackService::submit(form, limits);
    }
};

}  // namespace pelm
