/*
 * Builds PelmAIClientError values, one named factory for each case, and turns each into text. Each
 * factory sets only the fields its case uses. localizedDescription picks an English or a Turkish
 * text through pelmText, adds a server detail for the two credit cases, and writes httpError's
 * status and message without any translation. what() renders the description for the current
 * language into a mutable buffer, and uses a fixed English text if that throws.
 */
#include "pelmkit/core/ai/PelmAIClientError.h"

#include "pelmkit/core/credits/PelmCreditsAccountManager.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmUnicode.h"

namespace pelm {
namespace {

// The trimmed text, absent when nothing is left.
std::optional<std::string> nonBlank(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    std::string trimmed = unicode::trimmed(*text);
    return trimmed.empty() ? std::nullopt : std::optional<std::string>(std::move(trimmed));
}

// Added after the language is chosen, so the server's detail is never translated.
std::string withDetail(std::string text, const std::optional<std::string>& detail) {
    // A detail that is blank after trimming adds nothing, so no empty parentheses appear. Example:
    // the detail " limit reached " gives "… (limit reached)".
    if (const std::optional<std::string> shown = nonBlank(detail)) {
        text += " (" + *shown + ")";
    }
    return text;
}

// When the app name is not blank after trimming, it starts the sentence in both languages;
// otherwise a generic subject is used. The portal host comes first, and each language's own path
// follows it.
std::string budgetText(const std::optional<std::string>& app, PelmLanguage language) {
    const std::string host = PelmCreditsAccountManager::portalHost();
    const std::string en =
        " reached its Fennimor credit spending limit. Increase or remove the "
        "limit from the Credits menu or " +
        host + "/en/usage, or switch to your own API key / local Ollama.";
    const std::string tr =
        " için belirlediğiniz Fennimor kredi harcama limitine ulaşıldı. Üst "
        "çubuktaki Kredi menüsünden veya " +
        host +
        "/kullanim sayfasından limiti artırabilir ya da kendi API "
        "anahtarınıza / yerel Ollama'ya geçebilirsiniz.";
    if (const std::optional<std::string> name = nonBlank(app)) {
        return pelmText(*name + en, *name + tr, std::nullopt, language);
    }
    return pelmText("This app" + en, "Bu uygulama" + tr, std::nullopt, language);
}

// Unlike budgetText, this text names no app and has no part that changes with the app.
std::string creditsText(PelmLanguage language) {
    const std::string host = PelmCreditsAccountManager::portalHost();
    return pelmText("Insufficient Fennimor Credits. Top up at " + host +
                        "/en/credits or switch to your own API key / local Ollama.",
                    "Fennimor Krediniz yetersiz. " + host +
                        "/kredi üzerinden kredi yükleyebilir veya kendi API anahtarınıza / yerel "
                        "Ollama'ya geçebilirsiniz.",
                    std::nullopt, language);
}

}  // namespace

PelmAIClientError PelmAIClientError::appBudgetExceeded(std::optional<std::string> app,
                                                       std::optional<std::string> detail) {
    // Only app and detail are set; statusCode stays 0 and message stays empty, and operator==
    // compares those fields too.
    PelmAIClientError error(Case::appBudgetExceeded);
    error.app_ = std::move(app);
    error.detail_ = std::move(detail);
    return error;
}

PelmAIClientError PelmAIClientError::insufficientCredits(std::optional<std::string> detail) {
    PelmAIClientError error(Case::insufficientCredits);
    error.detail_ = std::move(detail);
    return error;
}

PelmAIClientError PelmAIClientError::httpError(int statusCode, std::string message) {
    // The status and message are stored exactly as given. When the error comes from
    // parseHTTPError, the message already has its secrets hidden and is cut to length.
    PelmAIClientError error(Case::httpError);
    error.statusCode_ = statusCode;
    error.message_ = std::move(message);
    return error;
}

PelmAIClientError PelmAIClientError::invalidEndpoint() {
    return PelmAIClientError(Case::invalidEndpoint);
}

PelmAIClientError PelmAIClientError::missingAPIKey() {
    return PelmAIClientError(Case::missingAPIKey);
}

PelmAIClientError PelmAIClientError::emptyResponse() {
    return PelmAIClientError(Case::emptyResponse);
}

PelmAIClientError PelmAIClientError::insecureEndpoint() {
    return PelmAIClientError(Case::insecureEndpoint);
}

// Each fixed case has a pair of texts. The two credit cases add the server's detail after the
// language is chosen, so that detail is never translated.
std::string PelmAIClientError::localizedDescription(PelmLanguage language) const {
    switch (case_) {
        case Case::invalidEndpoint:
            return pelmText("Invalid AI endpoint URL.", "Geçersiz AI uç noktası adresi.",
                            std::nullopt, language);
        case Case::missingAPIKey:
            return pelmText("API key or Fennimor credit token is required for this provider.",
                            "Bu sağlayıcı için API anahtarı veya Fennimor kredi jetonu gereklidir.",
                            std::nullopt, language);
        case Case::emptyResponse:
            return pelmText("Provider returned an empty response.", "Sağlayıcı boş yanıt döndürdü.",
                            std::nullopt, language);
        case Case::insecureEndpoint:
            return pelmText(
                "An API key or token is sent only over https, or over http to this computer. Use "
                "an https address for this AI endpoint, or no key.",
                "API anahtarı veya jeton yalnızca https üzerinden ya da http ile bu bilgisayara "
                "gönderilir. Bu AI uç noktası için https ile başlayan bir adres kullanın veya "
                "anahtar girmeyin.",
                std::nullopt, language);
        case Case::insufficientCredits:
            return withDetail(creditsText(language), detail_);
        case Case::appBudgetExceeded:
            return withDetail(budgetText(app_, language), detail_);
        case Case::httpError:
            // Breaking out of the switch leads to the shared line below, which is the same in
            // every language: status 429 with message "rate limited" gives "HTTP 429: rate
            // limited".
            break;
    }
    return "HTTP " + std::to_string(statusCode_) + ": " + message_;
}

std::string PelmAIClientError::errorDescription() const {
    return localizedDescription(PelmLanguage::current());
}

// The text is rebuilt into whatText_ on every call, so the next call may invalidate a pointer from
// an earlier one. A description that throws, for example on an allocation failure, falls back to a
// fixed text so that noexcept holds.
const char* PelmAIClientError::what() const noexcept {
    try {
        whatText_ = errorDescription();
    } catch (...) {
        whatText_ = "AI request failed";
    }
    return whatText_.c_str();
}

}  // namespace pelm
