#include "pelmkit/core/feedback/PelmFeedbackKind.h"

#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmRawValueTable.h"

namespace pelm {
namespace {

struct KindRow {
    std::string_view rawValue;
    std::string_view englishTitle;
    std::string_view turkishTitle;
    std::string_view symbolName;
};

// Indexed by the enumeration's order.
constexpr std::array<KindRow, 4> kKindRows{{
    {"bug", "Bug Report", "Hata Bildirimi", "ladybug.fill"},
    {"feature", "Feature & Improvement", "Özellik & İyileştirme", "sparkles"},
    {"new_app", "New App Idea", "Yeni Program Fikri", "lightbulb.fill"},
    {"general", "General Feedback", "Genel Görüş", "bubble.left.and.bubble.right.fill"},
}};

const KindRow& row(PelmFeedbackKind kind) {
    return rowOf(kKindRows, kind);
}

}  // namespace

std::string_view toRawValue(PelmFeedbackKind kind) {
    return row(kind).rawValue;
}

std::optional<PelmFeedbackKind> feedbackKindFromRawValue(std::string_view text) {
    return caseForRaw<PelmFeedbackKind>(kKindRows, text, &KindRow::rawValue);
}

const std::array<PelmFeedbackKind, 4>& allFeedbackKinds() {
    static constexpr auto kinds = allCasesOf<PelmFeedbackKind, 4>();
    return kinds;
}

std::string title(PelmFeedbackKind kind, PelmLanguage language) {
    return pelmText(row(kind).englishTitle, row(kind).turkishTitle, std::nullopt, language);
}

std::string_view symbolName(PelmFeedbackKind kind) {
    return row(kind).symbolName;
}

}  // namespace pelm
