#include "pelmkit/core/text/PelmSecretText.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <optional>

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

// Where the text at `at` holds `byte` as a byte of an address or of JSON may write it: as itself,
// percent-encoded (with capital or small hexadecimal digits) or, for "/", escaped as "\/"; the
// offset after it, absent when it does not hold it there.
std::optional<std::size_t> afterEncodedByte(std::string_view text, std::size_t at, char byte) {
    if (at >= text.size()) {
        return std::nullopt;
    }
    if (text[at] == byte) {
        return at + 1;
    }
    if (text[at] == '%' && at + 2 < text.size()) {
        const char* const digits = text.data() + at + 1;
        unsigned int value = 0;
        const auto [end, error] = std::from_chars(digits, digits + 2, value, 16);
        if (error == std::errc() && end == digits + 2 &&
            value == static_cast<unsigned char>(byte)) {
            return at + 3;
        }
    }
    if (byte == '/' && text.substr(at).starts_with("\\/")) {
        return at + 2;
    }
    return std::nullopt;
}

// The end of the echo of `secret` that starts at `at`, each of its bytes written as
// afterEncodedByte reads them (a server that percent-encodes some characters and not others, as
// address libraries do, is caught as well); absent when none starts there.
std::optional<std::size_t> echoEnd(std::string_view text, std::size_t at, std::string_view secret) {
    for (const char byte : secret) {
        const std::optional<std::size_t> next = afterEncodedByte(text, at, byte);
        if (!next) {
            return std::nullopt;
        }
        at = *next;
    }
    return at;
}

std::string withEchoesHidden(std::string_view text, std::string_view secret) {
    std::string hidden;
    std::size_t copied = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::optional<std::size_t> end = echoEnd(text, at, secret)) {
            hidden += text.substr(copied, at - copied);
            hidden += kHidden;
            copied = at = *end;
        } else {
            ++at;
        }
    }
    hidden += text.substr(copied);
    return hidden;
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
        hidden = withEchoesHidden(hidden, secret);
        replaceAll(hidden, std::string_view(quoted).substr(1, quoted.size() - 2));
    }
    return withBearerValuesHidden(std::move(hidden));
}

}  // namespace pelm
