#include "pelmkit/ui/views/PelmFeedbackLauncher.h"

#include "pelmkit/ui/views/PelmViewText.h"

namespace pelm {

void PelmFeedbackLauncher::open() const {
    const PelmAppVersion version{shortVersion_.toStdString(), buildNumber_.toStdString()};
    const PelmFeedbackKind kind =
        feedbackKindFromRawValue(kind_.toStdString()).value_or(PelmFeedbackKind::feature);
    const std::optional<std::string> baseURL =
        baseURL_.isEmpty() ? std::nullopt : std::optional<std::string>(baseURL_.toStdString());
    PelmFeedbackService::openInBrowser(appName_.toStdString(), version, kind,
                                       PelmViewText::languageFromCode(language_), baseURL, opener_);
}

}  // namespace pelm
