#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/localization/PelmLocalization.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace dovrel {

// A view's text in the Studio's language, chosen from its English and Turkish literals.
inline QString viewText(pelm::PelmLanguage language, std::string_view en, std::string_view tr) {
    const std::string text = pelm::pelmText(en, tr, std::nullopt, language);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace dovrel
