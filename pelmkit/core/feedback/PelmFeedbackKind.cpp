#include "pelmkit/core/feedback/PelmFeedbackKind.h"

#include "pelmkit/core/localization/PelmLocalization.h"

#include <cstddef>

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
    return kKindRows[static_cast<std::size_t>(kind)];
}

}  // namespace

std::string_view toRawValue(PelmFeedbackKind kind) {
    return row(kind).rawValue;
}

std::optional<PelmFeedbackKind> feedbackKindFromRawValue(std::string_view text) {
    for (const PelmFeedbackKind kind : allFeedbackKinds()) {
        if (row(kind).rawValue == text) {
            return kind;
        }
    }
    return std::nullopt;
}

const std::array<PelmFeedbackKind, 4>& allFeedbackKinds() {
    static constexpr std::array<PelmFeedbackKind, 4> kinds{
        PelmFeedbackKind::bug, PelmFeedbackKind::feature, PelmFeedbackKind::newApp,
        PelmFeedbackKind::general};
    return kinds;
}

std::string title(PelmFeedbackKind kind, PelmLanguage language) {
    return pelmText(row(kind).englishTitle, row(kind).turkishTitle, std::nullopt, language);
}

std::string_view symbolName(PelmFeedbackKind kind) {
    return row(kind).symbolName;
}

}  // namespace pelm
