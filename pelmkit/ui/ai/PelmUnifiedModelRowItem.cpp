/*
 * Decides whether a row passes the model browser's category chip and search text, checking the
 * category before any text.
 */
#include "pelmkit/ui/ai/PelmUnifiedModelRowItem.h"

#include "pelmkit/core/text/PelmUnicode.h"

namespace pelm {

namespace {

// Vision breaks out of the switch to the final return, so it filters on supportsVision just as
// reasoning filters on supportsReasoning.
bool passesCategory(const PelmUnifiedModelRowItem& row, PelmAIModelFilterCategory category) {
    switch (category) {
        case PelmAIModelFilterCategory::all:
            return true;
        case PelmAIModelFilterCategory::fennimor:
            return row.isFennimorManaged;
        case PelmAIModelFilterCategory::cloud:
            return !row.isLocal;
        case PelmAIModelFilterCategory::local:
            return row.isLocal;
        case PelmAIModelFilterCategory::installed:
            return row.isInstalledLocally;
        case PelmAIModelFilterCategory::reasoning:
            return row.supportsReasoning;
        case PelmAIModelFilterCategory::vision:
            break;
    }
    return row.supportsVision;
}

// Lower-cases the field on each call; the needle arrives already lower-cased, so matching ignores
// case on both sides.
bool contains(std::string_view text, const std::string& needle) {
    return unicode::lowercased(text).find(needle) != std::string::npos;
}

}  // namespace

bool PelmUnifiedModelRowItem::matches(PelmAIModelFilterCategory category,
                                      std::string_view query) const {
    if (!passesCategory(*this, category)) {
        return false;
    }
    const std::string needle = unicode::lowercased(unicode::trimmed(query));
    if (needle.empty()) {
        return true;
    }
    // The first field or tag that holds the needle accepts the row; e.g. the query " Qwen "
    // becomes "qwen" and matches a tag "qwen3".
    for (const std::string* field :
         {&displayName, &apiModelId, &vendor, &providerId, &summaryText}) {
        if (contains(*field, needle)) {
            return true;
        }
    }
    for (const std::string& tag : tags) {
        if (contains(tag, needle)) {
            return true;
        }
    }
    return false;
}

}  // namespace pelm
