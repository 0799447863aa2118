#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace pelm {

// The one error of the credits account. The description is English or Turkish by the interface
// language current when it is read; what() gives the same text.
class PelmCreditsError : public std::exception {
  public:
    enum class Case {
        insufficientCredits,
        serverError,
        signInFailed,
        invalidGatewayURL,
        notSignedIn,
        unauthorized,
        signInTimedOut,
        signInCancelled,
    };

    static PelmCreditsError insufficientCredits(std::optional<std::int64_t> availableMicros);
    static PelmCreditsError serverError(int status, std::string message);
    // `message` is finished and already in the user's language.
    static PelmCreditsError signInFailed(std::string message);
    static PelmCreditsError invalidGatewayURL();
    static PelmCreditsError notSignedIn();
    static PelmCreditsError unauthorized();
    static PelmCreditsError signInTimedOut();
    static PelmCreditsError signInCancelled();

    Case errorCase() const { return case_; }
    std::optional<std::int64_t> availableMicros() const { return availableMicros_; }
    int status() const { return status_; }                   // serverError
    const std::string& message() const { return message_; }  // serverError, signInFailed

    std::string errorDescription() const;
    const char* what() const noexcept override;

    friend bool operator==(const PelmCreditsError& lhs, const PelmCreditsError& rhs) {
        return lhs.case_ == rhs.case_ && lhs.availableMicros_ == rhs.availableMicros_ &&
               lhs.status_ == rhs.status_ && lhs.message_ == rhs.message_;
    }

  private:
    explicit PelmCreditsError(Case errorCase) : case_(errorCase) {}

    Case case_;
    std::optional<std::int64_t> availableMicros_;
    int status_ = 0;
    std::string message_;
    mutable std::string whatText_;
};

}  // namespace pelm
