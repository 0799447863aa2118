#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace pelm {

// Why a feedback submission did not go through. The description is English or Turkish by the
// interface language current when it is read.
class PelmFeedbackError : public std::exception {
  public:
    enum class Case {
        tooManyScreenshots,
        screenshotTooLarge,
        serverRejected,
        networkFailure,
        invalidEndpoint,
        invalidEmail,
        messageTooShort,
    };

    static PelmFeedbackError tooManyScreenshots(std::int64_t max);
    static PelmFeedbackError screenshotTooLarge(std::int64_t maxMB);
    static PelmFeedbackError serverRejected(std::string message);
    static PelmFeedbackError networkFailure(std::string detail);
    static PelmFeedbackError invalidEndpoint();
    static PelmFeedbackError invalidEmail();
    static PelmFeedbackError messageTooShort();

    Case errorCase() const { return case_; }
    std::int64_t max() const { return number_; }    // tooManyScreenshots
    std::int64_t maxMB() const { return number_; }  // screenshotTooLarge
    // serverRejected: the server's message; networkFailure: the transport's detail.
    const std::string& text() const { return text_; }

    std::string errorDescription() const;
    const char* what() const noexcept override;

    friend bool operator==(const PelmFeedbackError& lhs, const PelmFeedbackError& rhs) {
        return lhs.case_ == rhs.case_ && lhs.number_ == rhs.number_ && lhs.text_ == rhs.text_;
    }

  private:
    PelmFeedbackError(Case errorCase, std::int64_t number, std::string text)
        : case_(errorCase), number_(number), text_(std::move(text)) {}
    Case case_;
    std::int64_t number_ = 0;
    std::string text_;
    mutable std::string whatText_;
};

}  // namespace pelm
