#include "pelmkit/core/agent/PelmAgentStepSummary.h"

#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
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
// How much of an argument's name or value is read at all: a model may send megabytes, of which a
// summary shows 36 characters. The rest of what is read lets a secret that starts in the shown
// part be recognised (an address's user information ends at an "@" further on); what cannot be
// judged for being cut off is masked (an address whose host runs on past it, the value of a
// longer name).
constexpr std::size_t kMostReadBytes = 2048;
constexpr std::string_view kMask = "••••";
// A mask inside a value's text until the text is escaped: one byte that no valid UTF-8 holds for
// each bullet, so that nothing the model wrote (bullets of its own included) passes for a mask,
// no mask is escaped as the model's text is, and a mask still counts as four characters.
constexpr char kMaskMark = '\xFF';
constexpr std::string_view kMarkedMask = "\xFF\xFF\xFF\xFF";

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
            masked += kMarkedMask;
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

// Whether a scheme, in any letter case, is one a browser opens as a web page.
bool isWebScheme(std::string_view scheme) {
    const std::string folded = unicode::lowercased(scheme);
    return folded == "http" || folded == "https";
}

// Whether `host` can be a host with an optional port: not empty, and anything after its last
// ":" (outside an IPv6 address's brackets) digits.
bool isHostAndPort(std::string_view host) {
    if (host.empty()) {
        return false;
    }
    std::size_t portColon = host.rfind(':');
    if (host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        portColon = close + 1 < host.size() ? close + 1 : std::string_view::npos;
        if (portColon != std::string_view::npos && host[portColon] != ':') {
            return false;
        }
    }
    return portColon == std::string_view::npos ||
           std::all_of(host.begin() + static_cast<std::ptrdiff_t>(portColon) + 1, host.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// An authority with its user information masked: all before its last "@". A browser ends a web
// address's authority at a backslash, though, and connects to the host before it
// ("https://x@evil.test\@bank.test/" opens evil.test): that host stays in view, the rest up to
// the last "@" is masked; unless what stands there cannot be a host ("user:pa\ss@"), which is
// then masked with the rest.
std::string maskedAuthority(std::string_view authority, bool isWeb) {
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos) {
        return std::string(authority);
    }
    const std::size_t backslash = isWeb ? authority.find('\\') : std::string_view::npos;
    std::string masked;
    if (backslash < at) {
        const std::string_view browserAuthority = authority.substr(0, backslash);
        const std::size_t browserAt = browserAuthority.rfind('@');
        const std::string_view host = browserAt == std::string_view::npos
                                          ? browserAuthority
                                          : browserAuthority.substr(browserAt + 1);
        if (isHostAndPort(host)) {
            if (browserAt != std::string_view::npos) {
                masked += kMarkedMask;
                masked += '@';
            }
            masked += host;
            masked += '\\';
        }
    }
    masked += kMarkedMask;
    masked += authority.substr(at);
    return masked;
}

// What follows an address's "://", up to a blank, with its user information and the secret
// values of its query and its fragment masked. `cutShort`: the text was read only this far, so
// an authority that reaches the end may hold user information whose "@" was not read. `isWeb`:
// the address is an http or https one.
std::string maskedAddressRest(std::string_view rest, bool cutShort, bool isWeb) {
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    if (cutShort && authorityEnd == rest.size()) {
        return std::string(kMarkedMask);
    }
    std::string masked = maskedAuthority(rest.substr(0, authorityEnd), isWeb);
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

// "https://user:pw@host/x?api_key=k" becomes "https://••••@host/x?api_key=••••" (each mask as
// kMarkedMask), wherever an address stands (one inside another's query too). Each address is
// masked to its end, so the work grows with the square of the text: callers pass at most
// kMostReadBytes.
std::string withAddressSecretsMasked(std::string text, bool cutShort) {
    for (std::size_t separator = text.find("://"); separator != std::string::npos;
         separator = text.find("://", separator + 3)) {
        const std::size_t start = separator + 3;
        std::size_t end = start;
        while (end < text.size() && !isBlank(text[end])) {
            ++end;
        }
        std::size_t schemeStart = separator;
        while (schemeStart > 0 &&
               (isAlphanumeric(text[schemeStart - 1]) ||
                std::string_view("+.-").find(text[schemeStart - 1]) != std::string_view::npos)) {
            --schemeStart;
        }
        const bool isWeb =
            isWebScheme(std::string_view(text).substr(schemeStart, separator - schemeStart));
        text.replace(start, end - start,
                     maskedAddressRest(std::string_view(text).substr(start, end - start),
                                       cutShort && end == text.size(), isWeb));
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

// Whether a letter belongs to no script of its own (Common or Inherited alone, also in its
// script extensions): the spacing modifier letters that look like punctuation ("ˏ", "ˌ", "ʹ"),
// letter-like and mathematical symbols ("ℓ", "𝐚").
bool isLetterOfNoScript(UChar32 point) {
    if ((U_GET_GC_MASK(point) & U_GC_L_MASK) == 0) {
        return false;
    }
    std::array<UScriptCode, 32> scripts{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t count = uscript_getScriptExtensions(
        point, scripts.data(), static_cast<int32_t>(scripts.size()), &status);
    if (U_FAILURE(status)) {
        return false;
    }
    return std::all_of(scripts.begin(), scripts.begin() + count, [](UScriptCode script) {
        return script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
    });
}

// Whether a character outside ASCII is written as an escape. Only letters, marks and digits of
// the world's scripts stand as they are ("ş", "ı", "İ", "é", "٣", "漢", "ー"): every punctuation
// mark, symbol and separator could be taken for one of the line's own separators ("꞊", "͵",
// "⸲", "、") or move the line ("\u2028"), and so could a letter of no script ("ˏ"); every
// control and format character, the variation selectors and the other characters that draw as
// nothing (soft hyphen, zero-width space, word joiner, byte order mark, tag characters, Hangul
// fillers) can hide what stands around them (a host that goes on past "bank.test"), and a
// character with no assigned meaning may become any of these. A letter, mark or digit still
// goes when its compatibility form or look-alike skeleton holds a separator.
bool isShownEscaped(char32_t c) {
    const auto point = static_cast<UChar32>(c);
    const std::uint32_t category = U_GET_GC_MASK(point);
    if ((category & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) == 0 ||
        u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
        u_hasBinaryProperty(point, UCHAR_VARIATION_SELECTOR) || isLetterOfNoScript(point)) {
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
// summary's one line and inside its pair, and nothing of it hides: ASCII controls as escapes
// ("\n", "\u001b"), the line's own separators behind a backslash, and outside ASCII everything
// but letters, marks and digits as escapes ("\ufe59", "\u00ad"), so that the only bare
// parentheses, commas and equals signs of a summary are its own. An ill-formed byte is written
// as the replacement character's escape.
std::string escapedCodePoint(char32_t c, std::string_view bytes) {
    if (c < 0x80) {
        if (kSeparators.find(static_cast<char16_t>(c)) != std::u16string_view::npos) {
            return {'\\', static_cast<char>(c)};
        }
        if (c == '\n' || c == '\r' || c == '\t') {
            return c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
        }
        return c < 0x20 || c == 0x7F ? unicodeEscape(c) : std::string(bytes);
    }
    return isShownEscaped(c) ? unicodeEscape(c) : std::string(bytes);
}

// `text` escaped and followed by "…" when any of it is left out (`cutShort`: some already was),
// at most PelmAgentStepSummary::mostPartBytes long, the "…" included. `masksMarked`: the text is
// a value's, in which each kMaskMark stands for a bullet of a mask.
std::string shownPart(std::string_view text, bool cutShort, bool masksMarked = false) {
    constexpr std::size_t kMostBytes = PelmAgentStepSummary::mostPartBytes;
    constexpr std::size_t kEllipsisBytes = std::string_view("…").size();
    std::string shown;
    // How much of `shown` stays when "…" must follow it.
    std::size_t keptBeforeEllipsis = 0;
    for (std::size_t at = 0; at < text.size();) {
        const bool isMask = masksMarked && text[at] == kMaskMark;
        const auto [c, length] =
            isMask ? std::pair<char32_t, std::size_t>{0, 1} : codePointAt(text, at);
        const std::string piece =
            isMask ? std::string("•") : escapedCodePoint(c, text.substr(at, length));
        if (shown.size() + piece.size() > kMostBytes) {
            cutShort = true;
            break;
        }
        shown += piece;
        if (shown.size() + kEllipsisBytes <= kMostBytes) {
            keptBeforeEllipsis = shown.size();
        }
        at += length;
    }
    if (!cutShort) {
        return shown;
    }
    shown.resize(keptBeforeEllipsis);
    return shown + "…";
}

// How many bytes at the start of `text` a reader needs to see where a web address leads: its
// scheme and its whole authority as a browser reads them (after any slashes and backslashes,
// up to the first "/", "\", "?", "#" or blank, tabs and line breaks being dropped by browsers);
// 0 when `text` is no http or https address.
std::size_t webAddressHeadBytes(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && static_cast<unsigned char>(text[start]) <= 0x20) {
        ++start;
    }
    const std::size_t colon = text.find(':', start);
    if (colon == std::string_view::npos) {
        return 0;
    }
    if (!isWebScheme(text.substr(start, colon - start))) {
        return 0;
    }
    const std::size_t authority = text.find_first_not_of("/\\\t\n\r", colon + 1);
    if (authority == std::string_view::npos) {
        return text.size();
    }
    return std::min(text.find_first_of("/\\?# ", authority), text.size());
}

// A value's text as a summary shows it: what is read of it with its addresses' secrets masked,
// cut to 36 characters; the whole of it masked when it holds a credential.
std::string shownText(const std::string& text) {
    const std::string_view leading = leadingBytes(text, kMostReadBytes);
    const bool cutShort = leading.size() < text.size();
    // Ill-formed bytes are shown as the replacement character anyway; made well-formed, the
    // text holds no kMaskMark of its own.
    const std::string read = unicode::sanitizedUTF8(leading);
    if (isCredential(read)) {
        return std::string(kMask);
    }
    const std::string masked = withAddressSecretsMasked(read, cutShort);
    std::string_view prefix = unicode::graphemePrefix(masked, kSummaryValueCharacters);
    // The host an address leads to stays whole, or as much of it as a part holds: cut after 36
    // characters, "https://accounts.bank.test.login-sec…" would hide that it is "….evil.test".
    // Its path is cut instead.
    if (const std::size_t head = webAddressHeadBytes(masked); head > prefix.size()) {
        prefix = std::string_view(masked).substr(0, head);
    }
    return shownPart(prefix, cutShort || prefix.size() < masked.size(), /*masksMarked=*/true);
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

// The arguments a tool declares: the names under its schema's "properties" and those its
// "required" list names, that list in its order.
// A tool without "properties" declares nothing.
struct DeclaredArguments {
    std::vector<std::string> required;
    std::set<std::string> names;

    explicit DeclaredArguments(const PelmAgentToolDefinition* tool) {
        if (tool == nullptr) {
            return;
        }
        const auto properties = tool->parametersJSON.find("properties");
        if (properties == tool->parametersJSON.end() || !properties->second.asObject()) {
            return;
        }
        for (const auto& property : *properties->second.asObject()) {
            names.insert(property.first);
        }
        const auto listed = tool->parametersJSON.find("required");
        if (listed == tool->parametersJSON.end() || !listed->second.asArray()) {
            return;
        }
        for (const AnySendableValue& entry : *listed->second.asArray()) {
            const std::string* name = entry.asString();
            if (name != nullptr && !isRequired(*name)) {
                required.push_back(*name);
                names.insert(*name);
            }
        }
    }

    bool declares(const std::string& name) const { return names.contains(name); }
    bool isRequired(const std::string& name) const {
        return std::find(required.begin(), required.end(), name) != required.end();
    }
};

// The arguments a summary shows, at most two: those the tool requires, in the order its schema
// lists them, then the others it declares, then those the model added, each of the last two
// groups in key order (the arguments are held sorted by key in code-point order). Arguments the
// model added cannot push the one the tool acts on out of the line, nor can the model fill the
// shown places with declared arguments of its choosing while the required one goes unseen.
std::vector<const Argument*> shownArguments(const PelmAgentToolCall& call,
                                            const DeclaredArguments& declared) {
    std::vector<const Argument*> shown;
    for (const std::string& name : declared.required) {
        const auto argument = call.arguments.find(name);
        if (argument != call.arguments.end() && shown.size() < kSummaryArguments) {
            shown.push_back(&*argument);
        }
    }
    for (const bool declaredPass : {true, false}) {
        for (const Argument& argument : call.arguments) {
            if (shown.size() < kSummaryArguments && !declared.isRequired(argument.first) &&
                declared.declares(argument.first) == declaredPass) {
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
    const DeclaredArguments declared(tool);
    const auto namesSecret = [&](const Argument& argument) {
        const std::string* text = argument.second.asString();
        return text != nullptr && namesSecretField(argument.first, *text);
    };
    // A call on a secret field masks the values it would type there. A declared argument is
    // masked for the target arguments the tool declares, not for one the model added: an added
    // "selector=#spinner" ("pin") must not hide the address a call opened.
    const bool onSecretField =
        std::any_of(call.arguments.begin(), call.arguments.end(), namesSecret);
    const bool onDeclaredSecretField =
        std::any_of(call.arguments.begin(), call.arguments.end(), [&](const Argument& argument) {
            return declared.declares(argument.first) && namesSecret(argument);
        });
    std::string pairs;
    for (const Argument* argument : shownArguments(call, declared)) {
        const auto& [key, value] = *argument;
        const bool maskedForField =
            !isTargetName(key) && (declared.declares(key) ? onDeclaredSecretField : onSecretField);
        std::string shownValue;
        if (isSecretName(key) || maskedForField) {
            shownValue = kMask;
        } else if (const std::string* text = value.asString()) {
            // Only the start of a text is read: it is not copied whole.
            shownValue = shownText(*text);
        } else if (const std::optional<std::string> other = value.stringValue()) {
            shownValue = shownText(*other);
        } else {
            shownValue = "…";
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
