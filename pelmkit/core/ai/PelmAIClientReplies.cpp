// What the chat client reads out of replies: answer texts, streamed pieces, error replies and
// the gateway's balance.

#include "pelmkit/core/ai/PelmAIClient.h"

#include "pelmkit/core/text/PelmOutsideJSON.h"
#include "pelmkit/core/text/PelmSecretText.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace pelm {
namespace {

// Gives null when the value is not an object or lacks the name, so callers test for null instead
// of catching exceptions.
const nlohmann::json* member(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// Only a JSON string counts; a number or null under that name gives nothing.
std::optional<std::string> textMember(const nlohmann::json& object, const char* name) {
    const nlohmann::json* value = member(object, name);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

const nlohmann::json* objectMember(const nlohmann::json& object, const char* name) {
    const nlohmann::json* value = member(object, name);
    return value != nullptr && value->is_object() ? value : nullptr;
}

// The first element of "choices", when that is a non-empty array made only of objects.
const nlohmann::json* firstChoice(const nlohmann::json& object) {
    const nlohmann::json* choices = member(object, "choices");
    if (choices == nullptr || !choices->is_array() || choices->empty()) {
        return nullptr;
    }
    // A single non-object anywhere in the array rejects the whole reply, not just that element.
    for (const nlohmann::json& choice : *choices) {
        if (!choice.is_object()) {
            return nullptr;
        }
    }
    return &choices->front();
}

// The "text" of every element of an array of objects that has one, in order; absent when the
// value is no such array.
std::optional<std::vector<std::string>> textsOfParts(const nlohmann::json& content) {
    // Parts without a string text are skipped, but one non-object part makes the whole value
    // unreadable.
    if (!content.is_array()) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    for (const nlohmann::json& part : content) {
        if (!part.is_object()) {
            return std::nullopt;
        }
        if (std::optional<std::string> text = textMember(part, "text")) {
            texts.push_back(std::move(*text));
        }
    }
    return texts;
}

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
    std::string result;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        if (index > 0) {
            result += separator;
        }
        result += texts[index];
    }
    return result;
}

// Optional sign, digits, optional fraction and exponent, and nothing else; what is not finite
// counts as no number.
std::optional<double> finiteNumberInText(std::string_view text) {
    // One leading '+' is dropped because from_chars does not accept it, but "+-5" keeps its '+'
    // and so fails. The whole trimmed text must be used up: "12.5" gives 12.5, while "12.5 USD",
    // "1e400" (out of range), "inf" and "nan" give nothing.
    const std::string trimmed = unicode::trimmed(text);
    std::string_view digits = trimmed;
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') {
        digits.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A JSON number and a numeric string both count; booleans, null, arrays and objects give nothing.
std::optional<double> parseFiniteDouble(const nlohmann::json* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_number()) {
        const double number = value->get<double>();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    if (value->is_string()) {
        return finiteNumberInText(value->get_ref<const std::string&>());
    }
    return std::nullopt;
}

std::optional<double> parseFiniteHeader(const PelmHTTPHeaders& headers, std::string_view name) {
    const std::optional<std::string> value = headerValue(headers, name);
    return value ? finiteNumberInText(*value) : std::nullopt;
}

// Only A to Z change, so bytes outside ASCII pass through untouched; this is used to compare error
// codes without regard to case.
std::string lowercasedASCII(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

struct ErrorFields {
    std::optional<std::string> code;
    std::optional<std::string> message;
    std::optional<std::string> app;
};

// Reads both flat and nested error shapes. The code is the first string found among body.error,
// error.code, error.type and body.code. For the message and the app, the top level wins over the
// nested object. Example: {"error":{"type":"x","message":"m"}} gives the code "x" and the message
// "m".
ErrorFields errorFields(const nlohmann::json& body) {
    ErrorFields fields;
    if (!body.is_object()) {
        return fields;
    }
    const nlohmann::json* nested = objectMember(body, "error");
    const auto nestedText = [nested](const char* name) {
        return nested != nullptr ? textMember(*nested, name) : std::nullopt;
    };
    fields.code = textMember(body, "error");
    for (const auto& candidate :
         {nestedText("code"), nestedText("type"), textMember(body, "code")}) {
        if (!fields.code) {
            fields.code = candidate;
        }
    }
    fields.message = textMember(body, "message");
    if (!fields.message) {
        fields.message = nestedText("message");
    }
    fields.app = textMember(body, "app");
    if (!fields.app) {
        fields.app = nestedText("app");
    }
    return fields;
}

}  // namespace

// The raw text is used only when the body is valid UTF-8; otherwise it is empty. A 402 always
// becomes one of the two credit errors, and app_budget_exceeded in the code or anywhere in the raw
// text, in any letter case, picks the budget case. Any other status uses the message, then the
// code, then the raw text, cut to 300 graphemes.
PelmAIClientError PelmAIClient::parseHTTPError(int statusCode, std::string_view data,
                                               const std::vector<std::string>& secrets) {
    // Hidden before the texts are cut, so that a cut cannot leave the start of a secret behind.
    const auto hidden = [&secrets](std::optional<std::string> text) {
        return text ? std::optional(withSecretsHidden(*text, secrets)) : std::nullopt;
    };
    const std::string rawText =
        unicode::isValidUTF8(data) ? withSecretsHidden(unicode::trimmed(data), secrets) : "";
    // A body that is not a JSON object leaves all three fields empty.
    ErrorFields fields = errorFields(parseOutsideJSON(data));
    fields.code = hidden(std::move(fields.code));
    fields.message = hidden(std::move(fields.message));
    fields.app = hidden(std::move(fields.app));
    if (statusCode == 402) {
        if (lowercasedASCII(fields.code.value_or("")) == "app_budget_exceeded" ||
            lowercasedASCII(rawText).find("app_budget_exceeded") != std::string::npos) {
            return PelmAIClientError::appBudgetExceeded(fields.app, fields.message);
        }
        return PelmAIClientError::insufficientCredits(fields.message);
    }
    std::string message = rawText;
    if (fields.message && !fields.message->empty()) {
        message = *fields.message;
    } else if (fields.code && !fields.code->empty()) {
        message = *fields.code;
    }
    return PelmAIClientError::httpError(statusCode,
                                        std::string(unicode::graphemePrefix(message, 300)));
}

// Inside fennimor_billing, available_usd wins over available_micros, which is divided by a million
// (2500000 micros gives 2.5 USD). Header fields fill in only what the body left out. Either
// pointer may be null to read only the other source.
PelmAIBillingBalance PelmAIClient::extractBillingBalance(const PelmHTTPHeaders* http,
                                                         const nlohmann::json* jsonObject) {
    PelmAIBillingBalance balance;
    if (const nlohmann::json* billing =
            jsonObject != nullptr ? objectMember(*jsonObject, "fennimor_billing") : nullptr) {
        balance.availableUSD = parseFiniteDouble(member(*billing, "available_usd"));
        if (!balance.availableUSD) {
            if (const std::optional<double> micros =
                    parseFiniteDouble(member(*billing, "available_micros"))) {
                balance.availableUSD = *micros / 1'000'000.0;
            }
        }
        balance.creditsAvailable = parseFiniteDouble(member(*billing, "credits_available"));
    }
    if (http != nullptr) {
        if (!balance.availableUSD) {
            balance.availableUSD = parseFiniteHeader(*http, "X-Quastle-Available-Usd");
        }
        if (!balance.creditsAvailable) {
            balance.creditsAvailable = parseFiniteHeader(*http, "X-Quastle-Credits-Available");
        }
    }
    return balance;
}

// Tries the OpenAI shape first (choices[0].message.content as a string, or as parts joined with
// line breaks), then message.content, then the response field. A string content that trims to
// nothing is still returned as an empty string, while parts whose joined text is empty fall
// through to the later shapes.
std::optional<std::string> PelmAIClient::extractNonStreamingContent(const nlohmann::json& object) {
    if (const nlohmann::json* choice = firstChoice(object)) {
        if (const nlohmann::json* message = objectMember(*choice, "message")) {
            if (const std::optional<std::string> content = textMember(*message, "content")) {
                return unicode::trimmed(*content);
            }
            if (const nlohmann::json* content = member(*message, "content")) {
                if (const auto texts = textsOfParts(*content)) {
                    if (const std::string text = joined(*texts, "\n"); !text.empty()) {
                        return unicode::trimmed(text);
                    }
                }
            }
        }
    }
    if (const nlohmann::json* message = objectMember(object, "message")) {
        if (const std::optional<std::string> content = textMember(*message, "content")) {
            return unicode::trimmed(*content);
        }
    }
    if (const std::optional<std::string> response = textMember(object, "response")) {
        return unicode::trimmed(*response);
    }
    return std::nullopt;
}

// The text is not trimmed, since spaces at the edges of streamed pieces belong to the answer.
std::optional<std::string> PelmAIClient::extractOllamaStreamDelta(const nlohmann::json& object) {
    if (const nlohmann::json* message = objectMember(object, "message")) {
        if (std::optional<std::string> content = textMember(*message, "content")) {
            return content;
        }
    }
    return textMember(object, "response");
}

// Reads delta.content as a string, or as parts joined with no separator, then message.content,
// then the choice's text. A parts array whose joined text is empty gives nothing, without trying
// the later fields.
std::optional<std::string> PelmAIClient::extractOpenAIStreamDelta(const nlohmann::json& object) {
    const nlohmann::json* choice = firstChoice(object);
    if (choice == nullptr) {
        return std::nullopt;
    }
    if (const nlohmann::json* delta = objectMember(*choice, "delta")) {
        if (std::optional<std::string> content = textMember(*delta, "content")) {
            return content;
        }
        if (const nlohmann::json* content = member(*delta, "content")) {
            if (const auto texts = textsOfParts(*content)) {
                std::string text = joined(*texts, "");
                return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
            }
        }
    }
    if (const nlohmann::json* message = objectMember(*choice, "message")) {
        if (std::optional<std::string> content = textMember(*message, "content")) {
            return content;
        }
    }
    return textMember(*choice, "text");
}

}  // namespace pelm
