#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <exception>
#include <optional>
#include <string>

namespace pelm {

// Why an AI request gave no answer. The description is English or Turkish by the interface
// language current when it is read; an HTTP error's text is the same in every language.
class PelmAIClientError : public std::exception {
  public:
    enum class Case {
        appBudgetExceeded,
        insufficientCredits,
        httpError,
        invalidEndpoint,
        missingAPIKey,
        emptyResponse,
        // A key or token would travel in clear: plain http to a host that is not this machine.
        insecureEndpoint,
    };

    static PelmAIClientError appBudgetExceeded(std::optional<std::string> app,
                                               std::optional<std::string> detail);
    static PelmAIClientError insufficientCredits(std::optional<std::string> detail);
    static PelmAIClientError httpError(int statusCode, std::string message);
    static PelmAIClientError invalidEndpoint();
    static PelmAIClientError missingAPIKey();
    static PelmAIClientError emptyResponse();
    static PelmAIClientError insecureEndpoint();

    Case errorCase() const { return case_; }
    const std::optional<std::string>& app() const { return app_; }        // appBudgetExceeded
    const std::optional<std::string>& detail() const { return detail_; }  // the two 402 cases
    int statusCode() const { return statusCode_; }                        // httpError
    const std::string& message() const { return message_; }               // httpError

    std::string localizedDescription(PelmLanguage language) const;
    // localizedDescription for the current interface language.
    std::string errorDescription() const;
    const char* what() const noexcept override;

    // An absent text equals only an absent one.
    friend bool operator==(const PelmAIClientError& lhs, const PelmAIClientError& rhs) {
        return lhs.case_ == rhs.case_ && lhs.app_ == rhs.app_ && lhs.detail_ == rhs.detail_ &&
               lhs.statusCode_ == rhs.statusCode_ && lhs.message_ == rhs.message_;
    }

  private:
    explicit PelmAIClientError(Case errorCase) : case_(errorCase) {}
    Case case_;
    std::optional<std::string> app_;
    std::optional<std::string> detail_;
    int statusCode_ = 0;
    std::string message_;
    mutable std::string whatText_;
};

}  // namespace pelm
