/*
 * Builds the version badge's label and bilingual tooltip from the version fields, and tracks
 * whether the sheet it opens is shown.
 */
#include "pelmkit/ui/views/PelmVersionBadgeState.h"

#include "pelmkit/ui/views/PelmViewText.h"

namespace pelm {

QString PelmVersionBadgeState::badgeText() const {
    QString text = QStringLiteral("v") + shortVersion_;
    if (showBuild_) {
        text += QStringLiteral(" (") + buildNumber_ + QStringLiteral(")");
    }
    return text;
}

// The tooltip always includes the build in parentheses, for example "Version v1.2.0 (45) — Click
// to view…", in English or Turkish depending on the language code.
QString PelmVersionBadgeState::tooltip() const {
    const PelmLanguage language = PelmViewText::languageFromCode(language_);
    const QString detailed = QStringLiteral("v") + shortVersion_ + QStringLiteral(" (") +
                             buildNumber_ + QStringLiteral(")");
    return PelmViewText::text("Version ", "Sürüm ", language) + detailed +
           PelmViewText::text(" \u2014 Click to view Release History & Logs",
                              " \u2014 Sürüm Geçmişi ve Logları görmek için tıklayın", language);
}

// Emits only on an actual change, so calling present() twice fires the signal once.
void PelmVersionBadgeState::setPresented(bool presented) {
    if (presented != isPresented_) {
        isPresented_ = presented;
        emit isPresentedChanged();
    }
}

}  // namespace pelm
