#include "pelmkit/ui/views/PelmOffloadProgressState.h"

#include "pelmkit/core/text/PelmByteFormatter.h"
#include "pelmkit/ui/design/PelmGlassTokens.h"
#include "pelmkit/ui/gfx/PelmQtColor.h"
#include "pelmkit/ui/views/PelmSuiteRecordValues.h"
#include "pelmkit/ui/views/PelmViewText.h"

#include <array>
#include <cmath>
#include <string_view>

namespace pelm {

namespace {

struct StepTitle {
    std::string_view en;
    std::string_view tr;
};

constexpr std::array<StepTitle, 4> kStepTitles{{
    {"1. Measure RAM", "1. Bellek Ölçümü"},
    {"2. Freeze Idle Apps", "2. Pasifleri Dondur"},
    {"3. Swap Wave", "3. Swap Dalgası"},
    {"4. Release & Verify", "4. İade & Sonuç"},
}};

}  // namespace

void PelmOffloadProgressState::setRecord(const QVariantMap& record) {
    record_ = record;
    progress_ = PelmSuiteRecordValues::offloadProgress(record);
    emit changed();
}

void PelmOffloadProgressState::setProgress(const VimbrelOffloadLiveProgress& progress) {
    progress_ = progress;
    emit changed();
}

QColor PelmOffloadProgressState::accent() const {
    if (progress_.isCompletedSummary) {
        return toQColor(PelmGlassTokens::success);
    }
    if (progress_.livePressure == "critical") {
        return toQColor(PelmGlassTokens::danger);
    }
    if (progress_.livePressure == "warning") {
        return toQColor(PelmGlassTokens::warning);
    }
    return toQColor(PelmGlassTokens::accentViolet);
}

QString PelmOffloadProgressState::badgeText() const {
    const PelmLanguage language = PelmViewText::languageFromCode(language_);
    if (progress_.isCompletedSummary) {
        return PelmViewText::text("DONE", "TAMAMLANDI", language);
    }
    return PelmViewText::text("STEP ", "ADIM ", language) + QString::number(progress_.stepIndex) +
           QStringLiteral("/") + QString::number(progress_.totalSteps);
}

QString PelmOffloadProgressState::title() const {
    return PelmViewText::text(progress_.phaseTitleEN, progress_.phaseTitleTR,
                              PelmViewText::languageFromCode(language_));
}

QString PelmOffloadProgressState::byteText() const {
    if (!progress_.isRunning || progress_.targetBytes < 1) {
        return {};
    }
    return QString::fromStdString(PelmByteFormatter::format(progress_.allocatedBytes) + " / " +
                                  PelmByteFormatter::format(progress_.targetBytes));
}

QString PelmOffloadProgressState::percentText() const {
    return QString::number(PelmSuiteRecordValues::roundedPercent(progress_.fractionCompleted)) +
           QStringLiteral("%");
}

double PelmOffloadProgressState::fillFraction() const {
    const double f = progress_.fractionCompleted;
    return std::isfinite(f) ? f : (f > 0 ? 1.0 : 0.0);
}

QString PelmOffloadProgressState::detail() const {
    return PelmViewText::text(progress_.detailEN, progress_.detailTR,
                              PelmViewText::languageFromCode(language_));
}

QVariantList PelmOffloadProgressState::pills() const {
    const PelmLanguage language = PelmViewText::languageFromCode(language_);
    QVariantList out;
    for (std::int64_t index = 1; index <= 4; ++index) {
        const bool done = progress_.isCompletedSummary || index < progress_.stepIndex;
        const bool current = progress_.isRunning && index == progress_.stepIndex;
        QVariantMap pill;
        const auto& names = kStepTitles[static_cast<std::size_t>(index - 1)];
        pill[QStringLiteral("title")] = PelmViewText::text(names.en, names.tr, language);
        if (done) {
            pill[QStringLiteral("state")] = QStringLiteral("done");
            pill[QStringLiteral("color")] = toQColor(PelmGlassTokens::success);
            pill[QStringLiteral("symbol")] = QStringLiteral("checkmark.circle.fill");
            pill[QStringLiteral("fillOpacity")] = current ? 0.22 : 0.14;
        } else if (current) {
            pill[QStringLiteral("state")] = QStringLiteral("current");
            pill[QStringLiteral("color")] = accent();
            pill[QStringLiteral("symbol")] = QStringLiteral("bolt.circle.fill");
            pill[QStringLiteral("fillOpacity")] = 0.22;
        } else {
            pill[QStringLiteral("state")] = QStringLiteral("pending");
            pill[QStringLiteral("color")] = toQColor(PelmGlassTokens::textMuted);
            pill[QStringLiteral("symbol")] = QStringLiteral("circle");
            pill[QStringLiteral("fillOpacity")] = 0.06;
        }
        pill[QStringLiteral("bold")] = done || current;
        out.append(pill);
    }
    return out;
}

}  // namespace pelm
