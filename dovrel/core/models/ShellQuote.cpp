#include "dovrel/core/models/ShellQuote.h"

#include <algorithm>

namespace dovrel {

namespace {

bool isShellSafe(char character) {
    if ((character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
        (character >= '0' && character <= '9')) {
        return true;
    }
    constexpr std::string_view kSafePunctuation = "_@%+=:,./-";
    return kSafePunctuation.find(character) != std::string_view::npos;
}

}  // namespace

std::string shellQuote(std::string_view word) {
    if (!word.empty() && std::all_of(word.begin(), word.end(), isShellSafe)) {
        return std::string(word);
    }
    std::string quoted = "'";
    for (char character : word) {
        if (character == '\'') {
            quoted += "'\\''";
        } else {
            quoted += character;
        }
    }
    quoted += '\'';
    return quoted;
}

}  // namespace dovrel
