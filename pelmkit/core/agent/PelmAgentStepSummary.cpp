#include "pelmkit/core/agent/PelmAgentStepSummary.h"

#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace pelm {

namespace {

constexpr std::size_t kSummaryArguments = 2;
constexpr std::size_t kSummaryValueCharacters = 36;
// The most bytes a tool name, a key or a value takes in a summary, escapes included: one letter
// may carry thousands of combining marks, and a summary is one line that a host shows and
// stores. Far more than 36 characters of any script need.
constexpr std::size_t kMostPartBytes = 512;
// How much of an argument's name or value is read at all: a model may send megabytes, of which a
// summary shows 36 characters. The rest of what is read lets a secret that starts in the shown
// part be recognised (an address's user information ends at an "@" further on); what cannot be
// judged for being cut off is masked (an address whose host runs on past it, the value of a
// longer name).
constexpr std::size_t kMostReadBytes = 2048;
constexpr std::string_view kMask = "••••";

// Words whose presence in an argument's name, a target or a field's label suggests a secret: a
// tool may well take a key, a cookie, a card number or a recovery phrase.
constexpr std::array<std::string_view, 27> kSecretWords = {
    "password",  "secret", "token",  "key",    "auth",     "credential", "cookie",
    "session",   "pin",    "otp",    "cvv",    "card",     "passwd",     "pwd",
    "pass",      "pw",     "bearer", "jwt",    "mnemonic", "seed",       "private",
    "signature", "iban",   "ssn",    "parola", "şifre",    "sifre"};

// Parts of the names of arguments that say which element a call acts on ("target",
// "element_ref"). Only their values can name a secret field (free text such as a query that
// mentions a keyboard must not hide a call), and in a call on a secret field they stay readable
// while every other value of the call is masked.
constexpr std::array<std::string_view, 7> kTargetNameParts = {
    "target", "selector", "ref", "element", "field", "locator", "xpath"};

// Header lines whose value is a credential whatever follows.
constexpr std::array<std::string_view, 6> kCredentialHeaders = {
    "authorization:", "proxy-authorization:", "cookie:", "set-cookie:", "x-api-key:", "api-key:"};

// The root lower-case mapping turns the Turkish "İ" into "i" and a combining dot above, which
// would hide "ŞİFRE" from "şifre". Copied in one pass: a name of millions of "İ" must not be
// shifted once for each.
std::string withoutCombiningDotAbove(std::string_view text) {
    constexpr std::string_view kDotAbove = "\u0307";
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t dot = std::min(text.find(kDotAbove, at), text.size());
        kept += text.substr(at, dot - at);
        at = dot + kDotAbove.size();
    }
    return kept;
}

// The first `bytes` bytes of `text` or fewer, ending where a code point ends.
std::string_view leadingBytes(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) {
        return text;
    }
    std::size_t end = bytes;
    for (int back = 0;
         back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U; ++back) {
        --end;
    }
    return text.substr(0, end);
}

bool mentionsSecret(std::string_view text) {
    const std::string lowered = withoutCombiningDotAbove(unicode::lowercased(text));
    return std::any_of(kSecretWords.begin(), kSecretWords.end(), [&](std::string_view word) {
        return lowered.find(word) != std::string::npos;
    });
}

// An argument name longer than any tool declares is not read to its end: it is taken to name a
// secret.
bool isSecretName(std::string_view name) {
    return name.size() > kMostReadBytes || mentionsSecret(name);
}

bool isTargetName(std::string_view name) {
    const std::string lowered = unicode::lowercased(leadingBytes(name, kMostReadBytes));
    return std::any_of(
        kTargetNameParts.begin(), kTargetNameParts.end(),
        [&](std::string_view part) { return lowered.find(part) != std::string::npos; });
}

bool isAlphanumeric(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A word after "Bearer" or "Basic" that looks like a credential rather than prose ("Basic
// settings"): long, or holding a digit, one of the symbols tokens and base64 use, or a capital
// letter inside it.
bool looksLikeCredential(std::string_view word) {
    if (word.size() < 8) {
        return false;
    }
    return word.size() >= 20 ||
           std::any_of(word.begin(), word.end(),
                       [](char c) {
                           return std::isdigit(static_cast<unsigned char>(c)) != 0 ||
                                  std::string_view("._~+/=-").find(c) != std::string_view::npos;
                       }) ||
           std::any_of(word.begin() + 1, word.end(),
                       [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; });
}

// `lowered` finds the scheme word; the credential after it is judged in `text`, as written.
bool holdsSchemeCredential(const std::string& text, const std::string& lowered,
                           std::string_view scheme) {
    for (std::size_t at = lowered.find(scheme); at != std::string::npos;
         at = lowered.find(scheme, at + 1)) {
        if (at > 0 && isAlphanumeric(lowered[at - 1])) {
            continue;
        }
        std::size_t start = at + scheme.size();
        if (start >= text.size() || !isBlank(text[start])) {
            continue;
        }
        while (start < text.size() && isBlank(text[start])) {
            ++start;
        }
        std::size_t end = start;
        while (end < text.size() && !isBlank(text[end])) {
            ++end;
        }
        if (looksLikeCredential(std::string_view(text).substr(start, end - start))) {
            return true;
        }
    }
    return false;
}

bool isTokenCharacter(char c) {
    return isAlphanumeric(c) || c == '-' || c == '_';
}

bool allOf(std::string_view text, bool (*test)(char)) {
    return std::all_of(text.begin(), text.end(), test);
}

// A JSON Web Token: a header and a payload (both JSON objects, so both start "eyJ") and a
// signature, in base64url joined by dots; the signature may be empty.
bool isJSONWebToken(std::string_view word) {
    const std::size_t first = word.find('.');
    if (first == std::string_view::npos) {
        return false;
    }
    const std::string_view header = word.substr(0, first);
    const std::string_view rest = word.substr(first + 1);
    const std::size_t second = rest.find('.');
    const std::string_view payload = rest.substr(0, second);
    const std::string_view signature =
        second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);
    return header.starts_with("eyJ") && payload.starts_with("eyJ") &&
           allOf(header, isTokenCharacter) && allOf(payload, isTokenCharacter) &&
           allOf(signature, isTokenCharacter);
}

// One word of the shapes well-known credentials have, whatever name they stand under: an
// OpenAI-style key ("sk-…"), a GitHub personal access token ("ghp_…"), a JSON Web Token
// ("eyJ….eyJ….…") and an AWS access key id ("AKIA" and 16 capitals or digits).
bool hasTokenShape(std::string_view word) {
    constexpr std::size_t kShortestKeyBody = 20;
    for (const std::string_view prefix : {std::string_view("sk-"), std::string_view("ghp_")}) {
        if (word.starts_with(prefix) && word.size() >= prefix.size() + kShortestKeyBody &&
            allOf(word, isTokenCharacter)) {
            return true;
        }
    }
    if (word.size() == 20 && word.starts_with("AKIA") && allOf(word.substr(4), [](char c) {
            return std::isupper(static_cast<unsigned char>(c)) != 0 ||
                   std::isdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        return true;
    }
    return isJSONWebToken(word);
}

// Whether a word of `text` (a run of letters, digits, "-", "_" and ".", without a final dot of
// prose) has the shape of a well-known credential.
bool holdsTokenShape(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        while (start < text.size() && !isTokenCharacter(text[start])) {
            ++start;
        }
        std::size_t end = start;
        while (end < text.size() && (isTokenCharacter(text[end]) || text[end] == '.')) {
            ++end;
        }
        std::string_view word = text.substr(start, end - start);
        while (word.ends_with('.')) {
            word.remove_suffix(1);
        }
        if (!word.empty() && hasTokenShape(word)) {
            return true;
        }
        start = end;
    }
    return false;
}

bool isCredential(std::string_view value) {
    const std::string text = unicode::trimmed(value);
    // ASCII lower-casing keeps every byte where it was, so offsets in both texts agree.
    std::string lowered = text;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    if (std::any_of(kCredentialHeaders.begin(), kCredentialHeaders.end(),
                    [&](std::string_view header) { return lowered.starts_with(header); })) {
        return true;
    }
    return holdsSchemeCredential(text, lowered, "bearer") ||
           holdsSchemeCredential(text, lowered, "basic") || holdsTokenShape(text);
}

// A query with the value of every item whose name suggests a secret masked ("api_key=k&q=1"
// becomes "api_key=••••&q=1").
std::string withSecretQueryValuesMasked(std::string_view query) {
    std::string masked;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string_view item = query.substr(start, end - start);
        const std::size_t equals = item.find('=');
        if (equals != std::string_view::npos && equals + 1 < item.size() &&
            mentionsSecret(item.substr(0, equals))) {
            masked += item.substr(0, equals + 1);
            masked += kMask;
        } else {
            masked += item;
        }
        if (end == query.size()) {
            return masked;
        }
        masked += '&';
        start = end + 1;
    }
}

// What follows an address's "://", up to a blank, with its user information and the secret
// values of its query and its fragment masked. `cutShort`: the text was read only this far, so
// an authority that reaches the end may hold user information whose "@" was not read.
std::string maskedAddressRest(std::string_view rest, bool cutShort) {
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    if (cutShort && authorityEnd == rest.size()) {
        return std::string(kMask);
    }
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::size_t at = authority.rfind('@');
    std::string masked;
    if (at == std::string_view::npos) {
        masked += authority;
    } else {
        masked += kMask;
        masked += authority.substr(at);
    }
    const std::size_t fragmentStart = std::min(rest.find('#', authorityEnd), rest.size());
    const std::size_t queryStart = std::min(rest.find('?', authorityEnd), fragmentStart);
    masked += rest.substr(authorityEnd, queryStart - authorityEnd);
    if (queryStart < fragmentStart) {
        masked += '?';
        masked += withSecretQueryValuesMasked(
            rest.substr(queryStart + 1, fragmentStart - queryStart - 1));
    }
    // A sign-in hands its tokens to the page in the fragment ("#access_token=…&id_token=…"),
    // written as a query is.
    if (fragmentStart < rest.size()) {
        masked += '#';
        masked += withSecretQueryValuesMasked(rest.substr(fragmentStart + 1));
    }
    return masked;
}

// "https://user:pw@host/x?api_key=k" becomes "https://••••@host/x?api_key=••••", wherever an
// address stands (one inside another's query too). Each address is masked to its end, so the
// work grows with the square of the text: callers pass at most kMostReadBytes.
std::string withAddressSecretsMasked(std::string text, bool cutShort) {
    for (std::size_t separator = text.find("://"); separator != std::string::npos;
         separator = text.find("://", separator + 3)) {
        const std::size_t start = separator + 3;
        std::size_t end = start;
        while (end < text.size() && !isBlank(text[end])) {
            ++end;
        }
        text.replace(start, end - start,
                     maskedAddressRest(std::string_view(text).substr(start, end - start),
                                       cutShort && end == text.size()));
    }
    return text;
}

// The code point that starts at `at` in `text` and its length in bytes; an ill-formed byte is
// one byte long and comes back as U+FFFD.
std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > text.size() ||
        !unicode::isValidUTF8(text.substr(at, length))) {
        return {0xFFFD, 1};
    }
    char32_t value = lead & (0xFFU >> (length + 1));
    for (std::size_t index = 1; index < length; ++index) {
        value = (value << 6U) | (static_cast<unsigned char>(text[at + index]) & 0x3FU);
    }
    return {value, length};
}

// Characters that move or break the line a summary is read on: controls (C0, DEL, C1), the
// line and paragraph separators, and the marks and overrides of bidirectional text, which can
// show a value in an order of the model's choosing.
bool isLayoutControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C ||
           c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// The characters that give a summary its shape: the call's parentheses and those of the marks
// the run adds ("(not run)"), the pairs' "," and "=", and the escape itself.
constexpr std::u16string_view kSeparators = u"(),=\\";

bool holdsSeparator(const icu::UnicodeString& text) {
    return std::any_of(kSeparators.begin(), kSeparators.end(),
                       [&](char16_t separator) { return text.indexOf(separator) >= 0; });
}

// NFKC: "⑴" is "(1)", "﹙" and "（" are "(", "，" is ",".
icu::UnicodeString compatibilityForm(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status)) {
        return text;
    }
    icu::UnicodeString form = nfkc->normalize(text, status);
    return U_SUCCESS(status) ? form : text;
}

// The skeleton of Unicode's confusables: what a character is mistaken for ("❨" and "〔" for
// "(", "᐀" and "꞊" for "=", "٫" for ",").
icu::UnicodeString lookAlikeSkeleton(const icu::UnicodeString& text) {
    struct Checker {
        USpoofChecker* checker = nullptr;
        Checker() {
            UErrorCode status = U_ZERO_ERROR;
            checker = uspoof_open(&status);
            if (U_FAILURE(status)) {
                checker = nullptr;
            }
        }
        ~Checker() { uspoof_close(checker); }
    };
    // A checker that is not configured further may be shared between threads.
    static const Checker shared;
    icu::UnicodeString skeleton;
    UErrorCode status = U_ZERO_ERROR;
    if (shared.checker == nullptr) {
        return text;
    }
    uspoof_getSkeletonUnicodeString(shared.checker, 0, text, skeleton, &status);
    return U_SUCCESS(status) ? skeleton : text;
}

// A character of any script that a reader could take for one of the line's own separators, so
// that no value can show a call that ran followed by a mark the run adds: every opening and
// closing punctuation mark ("﹙", "⟮", "❨"), the pieces of tall brackets ("⎛"), and every
// character whose compatibility form or look-alike skeleton holds a separator.
bool imitatesSeparator(char32_t c) {
    if (c < 0x80) {
        return false;
    }
    const auto point = static_cast<UChar32>(c);
    const auto type = static_cast<UCharCategory>(u_charType(point));
    if (type == U_START_PUNCTUATION || type == U_END_PUNCTUATION || (c >= 0x239B && c <= 0x23B3) ||
        (c >= 0x23DC && c <= 0x23E1)) {
        return true;
    }
    const icu::UnicodeString character(point);
    return holdsSeparator(compatibilityForm(character)) ||
           holdsSeparator(lookAlikeSkeleton(character));
}

std::string unicodeEscape(char32_t c) {
    static constexpr std::string_view kHex = "0123456789abcdef";
    const int digits = c > 0xFFFF ? 8 : 4;
    std::string escape = digits == 8 ? "\\U" : "\\u";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        escape += kHex[(c >> static_cast<unsigned>(shift)) & 0xFU];
    }
    return escape;
}

// One code point of a name, key or value the model chose, written so that it stays on the
// summary's one line and inside its pair: controls as escapes ("\n", "\u2028"), the line's own
// separators behind a backslash, and characters that look like them as escapes ("\ufe59"), so
// that the only bare parentheses, commas and equals signs of a summary are its own.
std::string escapedCodePoint(char32_t c, std::string_view bytes) {
    if (c < 0x80 && kSeparators.find(static_cast<char16_t>(c)) != std::u16string_view::npos) {
        return {'\\', static_cast<char>(c)};
    }
    if (c == '\n' || c == '\r' || c == '\t') {
        return c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
    }
    if (isLayoutControl(c) || imitatesSeparator(c)) {
        return unicodeEscape(c);
    }
    // An ill-formed byte is shown as the replacement character, so that the line stays UTF-8.
    return c == 0xFFFD && bytes.size() == 1 ? std::string("\uFFFD") : std::string(bytes);
}

// `text` escaped, at most kMostPartBytes long, and followed by "…" when any of it is left out
// (`cutShort`: some already was).
std::string shownPart(std::string_view text, bool cutShort) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const auto [c, length] = codePointAt(text, at);
        const std::string piece = escapedCodePoint(c, text.substr(at, length));
        if (shown.size() + piece.size() > kMostPartBytes) {
            cutShort = true;
            break;
        }
        shown += piece;
        at += length;
    }
    return cutShort ? shown + "…" : shown;
}

// A value's text as a summary shows it: what is read of it with its addresses' secrets masked,
// cut to 36 characters; the whole of it masked when it holds a credential.
std::string shownText(const std::string& text) {
    const std::string_view read = leadingBytes(text, kMostReadBytes);
    const bool cutShort = read.size() < text.size();
    if (isCredential(read)) {
        return std::string(kMask);
    }
    const std::string masked = withAddressSecretsMasked(std::string(read), cutShort);
    const std::string_view prefix = unicode::graphemePrefix(masked, kSummaryValueCharacters);
    return shownPart(prefix, cutShort || prefix.size() < masked.size());
}

// "@5" and "@e5" name the same element.
std::string normalizedReference(std::string_view text) {
    const std::string trimmed = unicode::trimmed(text);
    if (trimmed.size() < 2 || trimmed.front() != '@') {
        return "";
    }
    const std::size_t digits = trimmed[1] == 'e' ? 2 : 1;
    if (digits >= trimmed.size() ||
        !std::all_of(trimmed.begin() + static_cast<std::ptrdiff_t>(digits), trimmed.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
        return "";
    }
    return "@e" + trimmed.substr(digits);
}

using Argument = AnySendableValue::Object::value_type;

// The arguments a summary shows, at most two: those the tool declares first, so that arguments
// the model added cannot push the one the tool acts on out of the line, each group in key order
// (the arguments are held sorted by key in code-point order).
std::vector<const Argument*> shownArguments(const PelmAgentToolCall& call,
                                            const PelmAgentToolDefinition* tool) {
    const AnySendableValue::Object* declared = nullptr;
    if (tool != nullptr) {
        const auto properties = tool->parametersJSON.find("properties");
        if (properties != tool->parametersJSON.end()) {
            declared = properties->second.asObject();
        }
    }
    std::vector<const Argument*> shown;
    for (const bool declaredPass : {true, false}) {
        for (const Argument& argument : call.arguments) {
            const bool isDeclared = declared != nullptr && declared->contains(argument.first);
            if (shown.size() < kSummaryArguments && isDeclared == declaredPass) {
                shown.push_back(&argument);
            }
        }
    }
    return shown;
}

}  // namespace

void PelmAgentStepSummary::noteToolOutput(std::string_view output) {
    std::size_t lineStart = 0;
    while (lineStart <= output.size()) {
        const std::size_t lineEnd = std::min(output.find('\n', lineStart), output.size());
        std::string_view line = output.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        while (!line.empty() && isBlank(line.front())) {
            line.remove_prefix(1);
        }
        // An element line: "@e5 [input:password] "Password" val="••••"".
        const std::size_t kindStart = line.find(" [");
        const std::size_t kindEnd = line.find(']');
        if (!line.starts_with("@e") || kindStart == std::string_view::npos ||
            kindEnd == std::string_view::npos || kindEnd < kindStart) {
            continue;
        }
        const std::string reference = normalizedReference(line.substr(0, kindStart));
        const std::string_view kind = line.substr(kindStart + 2, kindEnd - kindStart - 2);
        const std::string_view rest = line.substr(kindEnd + 1);
        if (!reference.empty() &&
            (kind == "input:password" || rest.find("val=\"••••\"") != std::string_view::npos ||
             mentionsSecret(rest))) {
            secretReferences_.insert(reference);
        }
    }
}

bool PelmAgentStepSummary::namesSecretField(const std::string& key,
                                            const std::string& value) const {
    // No element is named by so long a text, which is not read to its end: a target that long
    // is taken to name a secret field.
    if (value.size() > kMostReadBytes) {
        return isTargetName(key);
    }
    const std::string reference = normalizedReference(value);
    if (!reference.empty()) {
        return secretReferences_.contains(reference);
    }
    return isTargetName(key) && mentionsSecret(value);
}

std::string PelmAgentStepSummary::shownToolName(std::string_view name) {
    return shownPart(name, false);
}

std::string PelmAgentStepSummary::summarize(const PelmAgentToolCall& call,
                                            const PelmAgentToolDefinition* tool) const {
    const std::string name = shownToolName(call.name);
    if (call.arguments.empty()) {
        return name;
    }
    const bool onSecretField =
        std::any_of(call.arguments.begin(), call.arguments.end(), [&](const auto& argument) {
            const std::string* text = argument.second.asString();
            return text != nullptr && namesSecretField(argument.first, *text);
        });
    std::string pairs;
    for (const auto* argument : shownArguments(call, tool)) {
        const auto& [key, value] = *argument;
        const std::optional<std::string> text = value.stringValue();
        std::string shownValue;
        if (isSecretName(key) || (onSecretField && !isTargetName(key))) {
            shownValue = kMask;
        } else if (!text) {
            shownValue = "…";
        } else {
            shownValue = shownText(*text);
        }
        pairs += (pairs.empty() ? "" : ", ") + shownPart(key, false) + "=" + shownValue;
    }
    if (call.arguments.size() > kSummaryArguments) {
        const std::string count = std::to_string(call.arguments.size() - kSummaryArguments);
        pairs += ", " + pelmText("+" + count + " more", "+" + count + " daha");
    }
    return name + "(" + pairs + ")";
}

}  // namespace pelm
