/*
 * Trims a pasted token and keeps it only when every byte lies strictly between space and DEL; " ab
 * c " trims to "ab c" and is refused for its inner blank.
 */
#include "pelmkit/core/credits/PelmCreditsToken.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <algorithm>

namespace pelm {

std::optional<std::string> normalizedAccountToken(std::string_view token) {
    std::string trimmed = unicode::trimmed(token);
    const bool visibleASCII =
        std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c > ' ' && c < '\x7f'; });
    if (trimmed.empty() || !visibleASCII) {
        return std::nullopt;
    }
    return trimmed;
}

}  // namespace pelm
