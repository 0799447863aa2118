#pragma once

#include "pelmkit/core/feedback/PelmFeedbackService.h"

namespace pelm {

// Sends one feedback form and returns the server's receipt; throws PelmFeedbackError. Called
// off the GUI thread.
class PelmFeedbackTransport {
  public:
    virtual ~PelmFeedbackTransport() = default;
    virtual PelmFeedbackReceipt submit(const PelmFeedbackForm& form) = 0;
};

// The kit's feedback service over libcurl.
class PelmCurlFeedbackTransport : public PelmFeedbackTransport {
  public:
    PelmFeedbackReceipt submit(const PelmFeedbackForm& form) override {
        return PelmFeedbackService::submit(form);
    }
};

}  // namespace pelm
