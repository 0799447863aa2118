/*
 * Builds PelmCreditsError values through named factories, each setting the case and only the
 * fields that case carries, and turns the case into user text. errorDescription looks up the
 * portal host on every call and picks a message through pelmText. Only serverError and
 * signInFailed take their text from stored fields. what() caches that text in whatText_, so its
 * pointer stays valid only until the next what() call on the same object.
 */
#include "pelmkit/core/credits/PelmCreditsError.h"

#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "pelmkit/core/localization/PelmLocalization.h"

#include <utility>

namespace pelm {

// An absent availableMicros is kept as absent; operator== compares it too, so two such errors
// differ when only their amounts do.
PelmCreditsError PelmCreditsError::insufficientCredits(
    std::optional<std::int64_t> availableMicros) {
    PelmCreditsError error(Case::insufficientCredits);
    error.availableMicros_ = availableMicros;
    return error;
}

// errorDescription renders these as "HTTP <status>: <message>"; for example, status 503 with
// "busy" gives "HTTP 503: busy".
PelmCreditsError PelmCreditsError::serverError(int status, std::string message) {
    PelmCreditsError error(Case::serverError);
    error.status_ = status;
    error.message_ = std::move(message);
    return error;
}

// The message is shown as stored, with no prefix and no translation.
PelmCreditsError PelmCreditsError::signInFailed(std::string message) {
    PelmCreditsError error(Case::signInFailed);
    error.message_ = std::move(message);
    return error;
}

PelmCreditsError PelmCreditsError::invalidGatewayURL() {
    return PelmCreditsError(Case::invalidGatewayURL);
}

PelmCreditsError PelmCreditsError::notSignedIn() {
    return PelmCreditsError(Case::notSignedIn);
}

PelmCreditsError PelmCreditsError::unauthorized() {
    return PelmCreditsError(Case::unauthorized);
}

PelmCreditsError PelmCreditsError::signInTimedOut() {
    return PelmCreditsError(Case::signInTimedOut);
}

PelmCreditsError PelmCreditsError::signInCancelled() {
    return PelmCreditsError(Case::signInCancelled);
}

std::string PelmCreditsError::errorDescription() const {
    const std::string host = PelmCreditsAccountManager::portalHost();
    // Every enumerator returns inside the switch; the empty string after it is reached only for a
    // Case value outside them.
    switch (case_) {
        case Case::insufficientCredits:
            return pelmText("Insufficient Fennimor Credits. Top up at " + host +
                                " or switch to your own API key / local Ollama.",
                            "Fennimor Krediniz yetersiz. " + host +
                                " üzerinden kredi yükleyebilir veya kendi API anahtarınıza / "
                                "yerel Ollama'ya geçebilirsiniz.");
        case Case::serverError:
            return "HTTP " + std::to_string(status_) + ": " + message_;
        case Case::signInFailed:
            return message_;
        case Case::invalidGatewayURL:
            return pelmText("Invalid Fennimor API gateway URL.",
                            "Geçersiz Fennimor API geçit adresi.");
        case Case::notSignedIn:
            return pelmText(
                "Connect your " + host + " account first to use Fennimor Credits.",
                "Fennimor Kredisi kullanmak için önce " + host + " hesabınızı bağlayın.");
        case Case::unauthorized:
            return pelmText(
                "Your Fennimor session expired. Please reconnect your " + host + " account.",
                "Fennimor oturumunuzun süresi doldu. Lütfen " + host +
                    " hesabınızı yeniden bağlayın.");
        case Case::signInTimedOut:
            return pelmText("Browser sign-in timed out. Please try connecting again.",
                            "Tarayıcı bağlantısı zaman aşımına uğradı. Lütfen yeniden "
                            "bağlanmayı deneyin.");
        case Case::signInCancelled:
            return pelmText("Sign-in was cancelled.", "Hesap bağlantısı iptal edildi.");
    }
    return {};
}

// Building the text can throw (allocation, host lookup) while what() may not, so any failure falls
// back to the fixed class name.
const char* PelmCreditsError::what() const noexcept {
    try {
        whatText_ = errorDescription();
        return whatText_.c_str();
    } catch (...) {
        return "PelmCreditsError";
    }
}

}  // namespace pelm
