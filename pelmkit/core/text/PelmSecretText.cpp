#include "pelmkit/core/text/PelmSecretText.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace pelm {
namespace {

constexpr std::string_view kHidden = "[hidden]";

// Shorter runs after the word are taken for prose ("Bearer token required"), not a credential;
// the application log's redaction draws the same line.
constexpr std::size_t kShortestBearerValue = 8;

void replaceAll(std::string& text, std::string_view form) {
    for (std::size_t found = text.find(form); found != std::string::npos;
         found = text.find(form, found + kHidden.size())) {
        text.replace(found, form.size(), kHidden);
    }
}

bool isCredentialCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7f &&
           std::string_view("\"'\\,;()[]{}<>").find(c) == std::string_view::npos;
}

bool startsWithBearer(std::string_view text, std::size_t at) {
    static constexpr std::string_view kWord = "bearer";
    if (text.size() - at < kWord.size()) {
        return false;
    }
    for (std::size_t index = 0; index < kWord.size(); ++index) {
        if (std::tolower(static_cast<unsigned char>(text[at + index])) != kWord[index]) {
            return false;
        }
    }
    return at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
}

std::string withBearerValuesHidden(std::string text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!startsWithBearer(text, at)) {
            continue;
        }
        std::size_t valueStart = at + 6;
        while (valueStart < text.size() && (text[valueStart] == ' ' || text[valueStart] == '\t')) {
            ++valueStart;
        }
        std::size_t valueEnd = valueStart;
        while (valueEnd < text.size() && isCredentialCharacter(text[valueEnd])) {
            ++valueEnd;
        }
        if (valueStart == at + 6 || valueEnd - valueStart < kShortestBearerValue) {
            continue;
        }
        text.replace(valueStart, valueEnd - valueStart, kHidden);
        at = valueStart + kHidden.size() - 1;
    }
    return text;
}

}  // namespace

std::string withSecretsHidden(std::string_view text, const std::vector<std::string>& secrets) {
    std::string hidden(text);
    for (const std::string& secret : secrets) {
        if (secret.empty() || !unicode::isValidUTF8(secret)) {
            continue;
        }
        const std::string quoted = nlohmann::json(secret).dump();
        replaceAll(hidden, secret);
        replaceAll(hidden, std::string_view(quoted).substr(1, quoted.size() - 2));
    }
    return withBearerValuesHidden(std::move(hidden));
}

}  // namespace pelm
