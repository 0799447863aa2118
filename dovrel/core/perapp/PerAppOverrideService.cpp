/*
 * Checks the bundle identifiers and language codes that reach `defaults`, refuses keys that the
 * tweak catalog already owns, and builds the command text that the page previews.
 * validateBundleIdentifier first runs DefaultsCommandLine's own identifier check and then the
 * reverse-DNS test. Both previews call it before quoting, so a refused identifier throws before
 * any text is built. The helpers test plain ASCII ranges, so any non-ASCII letter fails a label or
 * a code.
 */
#include "dovrel/core/perapp/PerAppOverrideService.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/perapp/PerAppCatalogTweakError.h"
#include "dovrel/core/engine/DefaultsCommandLine.h"
#include "dovrel/core/models/ShellQuote.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <algorithm>

namespace dovrel::PerAppOverrideService {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isAsciiLetterOrDigit(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9');
}

// [A-Za-z0-9][A-Za-z0-9-]*
bool isBundleIdentifierLabel(std::string_view label) {
    // The front test keeps out a leading hyphen, so "-g" fails; a trailing hyphen, as in "a-",
    // still passes.
    return !label.empty() && isAsciiLetterOrDigit(label.front()) &&
           std::all_of(label.begin(), label.end(),
                       [](char c) { return isAsciiLetterOrDigit(c) || c == '-'; });
}

// Two or more labels joined by single dots. The spellings of the global domain
// ("NSGlobalDomain", "Apple Global Domain", "-g") have no dot or begin with "-" and never pass.
bool isReverseDNSName(std::string_view text) {
    std::size_t labels = 0;
    while (true) {
        // An empty label, from "a..b" or from a leading or trailing dot, fails the label test. For
        // "com.example", "com" counts 1, then "example" has no dot and ends with 2, which gives
        // true; "localhost" stops at 1, which gives false.
        const std::size_t dot = text.find('.');
        if (!isBundleIdentifierLabel(text.substr(0, dot))) {
            return false;
        }
        ++labels;
        if (dot == std::string_view::npos) {
            return labels >= 2;
        }
        text.remove_prefix(dot + 1);
    }
}

// ^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*$
bool isLanguageCode(std::string_view code) {
    std::size_t position = 0;
    // For "pt-BR" the letter run stops at the hyphen with position 2, and "BR" is a subtag of
    // length 2. "english" runs to 7, which is over 3, so it fails.
    while (position < code.size() && isAsciiLetter(code[position])) {
        ++position;
    }
    if (position < 2 || position > 3) {
        return false;
    }
    while (position < code.size()) {
        if (code[position] != '-') {
            return false;
        }
        // Start is the first character after the hyphen, so a trailing hyphen such as "pt-" gives
        // length 0 and fails.
        const std::size_t start = ++position;
        while (position < code.size() && isAsciiLetterOrDigit(code[position])) {
            ++position;
        }
        const std::size_t length = position - start;
        if (length < 2 || length > 8) {
            return false;
        }
    }
    return true;
}

std::string boolWord(bool value) {
    return value ? "TRUE" : "FALSE";
}

}  // namespace

std::string validateBundleIdentifier(const std::string& bundleIdentifier) {
    DefaultsCommandLine::validateIdentifier(bundleIdentifier);
    if (!isReverseDNSName(bundleIdentifier)) {
        throw DefaultsExecutorError::invalidIdentifier(bundleIdentifier);
    }
    return bundleIdentifier;
}

std::string validateLanguageCode(const std::string& code) {
    // Trimming comes before the test, so " en " passes and "en" is returned; the error message
    // still quotes the code as given.
    std::string trimmed = pelm::unicode::trimmed(code);
    if (!isLanguageCode(trimmed)) {
        throw DefaultsExecutorError::invalidValue("Invalid macOS language code '" + code + "'.");
    }
    return trimmed;
}

void refuseCatalogTweakKeys(const std::string& bundleIdentifier,
                            const std::vector<PerAppOverrideKey>& keys) {
    // Each key in the given order is checked against the whole catalog, so the order of `keys`
    // decides which tweak the error names. An empty list never throws.
    for (const PerAppOverrideKey key : keys) {
        for (const TweakDescriptor& tweak : *TweakCatalog::sharedAllTweaks()) {
            if (tweak.domain == bundleIdentifier && tweak.key == rawValue(key)) {
                throw PerAppCatalogTweakError(bundleIdentifier, key, tweak.id);
            }
        }
    }
}

std::string languageCommandPreview(const std::string& bundleIdentifier,
                                   const std::optional<std::string>& code) {
    const std::string domain = shellQuote(validateBundleIdentifier(bundleIdentifier));
    const std::string key = shellQuote(rawValue(PerAppOverrideKey::appleLanguages));
    // An empty code previews a delete, as an absent one does. The code is neither validated nor
    // trimmed here, only quoted.
    if (code && !code->empty()) {
        return "defaults write " + domain + " " + key + " -array " + shellQuote(*code);
    }
    return "defaults delete " + domain + " " + key;
}

std::string boolCommandPreview(const std::string& bundleIdentifier, PerAppOverrideKey key,
                               std::optional<bool> value) {
    const std::string domain = shellQuote(validateBundleIdentifier(bundleIdentifier));
    const std::string keyName = shellQuote(rawValue(key));
    if (!value) {
        return "defaults delete " + domain + " " + keyName;
    }
    // The same TRUE/FALSE words that the executor writes with -bool.
    return "defaults write " + domain + " " + keyName + " -bool " + boolWord(*value);
}

}  // namespace dovrel::PerAppOverrideService
