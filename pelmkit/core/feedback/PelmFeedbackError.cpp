/*
 * Holds one feedback error as a case, a number and a text. Each factory fills only what its case
 * uses: the limit for screenshot errors, or the text for server and network errors.
 * errorDescription builds the English or Turkish message on demand from those fields, and what()
 * stores that message so that it can return a C string.
 */
#include "pelmkit/core/feedback/PelmFeedbackError.h"

#include "pelmkit/core/feedback/PelmFeedbackService.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/net/PelmURLComponents.h"

namespace pelm {
namespace {

// The maker's own host, fixed: the text tells the user where feedback normally goes, even when
// an override sent this submission elsewhere.
std::string makerHost() {
    // Recomputed each time a network failure is described; it does not depend on the URL that was
    // actually used.
    return PelmURLComponents::parse(PelmFeedbackService::defaultBaseURL)->host();
}

}  // namespace

// The limit is shown as given: tooManyScreenshots(5) reads "You can attach up to 5 screenshots."
PelmFeedbackError PelmFeedbackError::tooManyScreenshots(std::int64_t max) {
    return {Case::tooManyScreenshots, max, {}};
}

PelmFeedbackError PelmFeedbackError::screenshotTooLarge(std::int64_t maxMB) {
    return {Case::screenshotTooLarge, maxMB, {}};
}

// The server's text is later returned verbatim, not localized.
PelmFeedbackError PelmFeedbackError::serverRejected(std::string message) {
    return {Case::serverRejected, 0, std::move(message)};
}

// The detail appears in parentheses: "timed out" gives "Could not reach <host> (timed out). …".
PelmFeedbackError PelmFeedbackError::networkFailure(std::string detail) {
    return {Case::networkFailure, 0, std::move(detail)};
}

PelmFeedbackError PelmFeedbackError::invalidEndpoint() {
    return {Case::invalidEndpoint, 0, {}};
}

PelmFeedbackError PelmFeedbackError::invalidEmail() {
    return {Case::invalidEmail, 0, {}};
}

PelmFeedbackError PelmFeedbackError::messageTooShort() {
    return {Case::messageTooShort, 0, {}};
}

std::string PelmFeedbackError::errorDescription() const {
    // Formatted for every case, including those that ignore it and hold 0.
    const std::string number = std::to_string(number_);
    switch (case_) {
        case Case::tooManyScreenshots:
            return pelmText("You can attach up to " + number + " screenshots.",
                            "En fazla " + number + " ekran görüntüsü ekleyebilirsiniz.");
        case Case::screenshotTooLarge:
            return pelmText("Each screenshot must be smaller than " + number + " MB.",
                            "Her ekran görüntüsü en fazla " + number + " MB olabilir.");
        case Case::serverRejected:
            return text_;
        case Case::networkFailure:
            return pelmText("Could not reach " + makerHost() + " (" + text_ +
                                "). You can open the feedback page in your browser instead.",
                            makerHost() + " adresine ulaşılamadı (" + text_ +
                                "). Dilerseniz tarayıcıdan göndermeyi deneyebilirsiniz.");
        case Case::invalidEndpoint:
            return pelmText("Feedback server address could not be resolved.",
                            "Geri bildirim sunucu adresi çözümlenemedi.");
        case Case::invalidEmail:
            return pelmText("Please enter a valid email address.",
                            "Lütfen geçerli bir e-posta adresi girin.");
        case Case::messageTooShort:
            return pelmText("Please write a bit more detail (at least 10 characters).",
                            "Lütfen en az 10 karakterlik kısa bir açıklama yazın.");
    }
    // Reached only when case_ holds a value outside the listed cases.
    return {};
}

// The text is kept in a member, so the pointer stays valid until the next what() call or the
// object's end. Any exception while building it, such as a failed allocation, falls back to a
// fixed name, which keeps the function noexcept.
const char* PelmFeedbackError::what() const noexcept {
    try {
        whatText_ = errorDescription();
        return whatText_.c_str();
    } catch (...) {
        return "PelmFeedbackError";
    }
}

}  // namespace pelm
