#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pelm {

// What a piece of feedback is about. The raw value is what the web page and the feedback
// endpoint receive as "type"; it is also the identifier.
enum class PelmFeedbackKind { bug, feature, newApp, general };

std::string_view toRawValue(PelmFeedbackKind kind);
// Exactly one of the wire values ("bug", "feature", "new_app", "general"); nothing else.
std::optional<PelmFeedbackKind> feedbackKindFromRawValue(std::string_view text);
const std::array<PelmFeedbackKind, 4>& allFeedbackKinds();

// The kind's title in `language`, English and Turkish written side by side.
std::string title(PelmFeedbackKind kind, PelmLanguage language);
// The name of the symbol image that stands for the kind in the feedback form.
std::string_view symbolName(PelmFeedbackKind kind);

}  // namespace pelm
