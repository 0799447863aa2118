#include "pelmkit/ui/views/PelmSuiteQuickActionsState.h"

#include "pelmkit/ui/design/PelmGlassTokens.h"
#include "pelmkit/ui/gfx/PelmQtColor.h"
#include "pelmkit/ui/views/PelmViewText.h"

#include <QColor>
#include <QVariantMap>

#include <string>

namespace pelm {

namespace {

const QColor kViolet(0xA9, 0x8B, 0xFF);
const QColor kPink(0xFF, 0x6B, 0x81);
const QColor kCyan(0x38, 0xE8, 0xFF);

QString rawName(PelmSuiteApp app) {
    const std::string_view raw = rawValue(app);
    return QString::fromUtf8(raw.data(), static_cast<int>(raw.size()));
}

}  // namespace

PelmSuiteQuickActionsState::PelmSuiteQuickActionsState(QObject* parent)
    : PelmSuiteQuickActionsState(PelmSuiteActions::defaultActions(), parent) {}

PelmSuiteQuickActionsState::PelmSuiteQuickActionsState(std::shared_ptr<PelmSuiteActions> actions,
                                                       QObject* parent)
    : QObject(parent), actions_(std::move(actions)) {}

std::vector<PelmSuiteQuickActionsState::Chip> PelmSuiteQuickActionsState::chipList() const {
    const PelmLanguage language = PelmViewText::languageFromCode(language_);
    const auto text = [&](std::string_view en, std::string_view tr) {
        return PelmViewText::text(en, tr, language);
    };
    const auto current = suiteAppFromRawValue(currentApp_.toStdString());
    const auto present = [&](PelmSuiteApp app) {
        return current != app && actions_->isReachable(app);
    };
    using K = PelmSuiteCommandKind;
    std::vector<Chip> chips;
    if (present(PelmSuiteApp::vimbrel)) {
        chips.push_back(
            {K::vimbrelSmartOffload, PelmSuiteApp::vimbrel, false,
             text("Smart RAM Offload", "Akıllı RAM Aç"), "bolt.fill", kViolet, false,
             text("Trigger Vimbrel smart memory offload in the background",
                  "Arka planda Vimbrel akıllı bellek rahatlatmayı çalıştır"),
             text("Sent Smart RAM Offload to Vimbrel", "Vimbrel Akıllı RAM Açma tetiklendi")});
        if (frozenAppCount_ >= 1) {
            const std::string n = std::to_string(frozenAppCount_);
            chips.push_back({K::vimbrelThawAll, PelmSuiteApp::vimbrel, false,
                             text("Thaw Apps (" + n + ")", "Donukları Uyandır (" + n + ")"),
                             "sun.max.fill", toQColor(PelmGlassTokens::warning), false,
                             text("Resume all apps frozen by Vimbrel",
                                  "Vimbrel tarafından dondurulan tüm uygulamaları uyandır"),
                             text("Sent Thaw All command to Vimbrel",
                                  "Vimbrel tüm donukları uyandırma komutu gönderildi")});
        }
        if (!compact_) {
            chips.push_back({K::vimbrelOpenDiskLab, PelmSuiteApp::vimbrel, true,
                             text("Virtual Disk Lab", "Sanal Disk Lab"),
                             "externaldrive.badge.timemachine", kViolet, false,
                             text("Open Vimbrel Virtual Disk & mmap Pool Lab",
                                  "Vimbrel Sanal Disk ve Bellek Havuzu Laboratuvarını aç"),
                             text("Opening Vimbrel Virtual Disk Lab",
                                  "Vimbrel Sanal Disk Laboratuvarı açılıyor")});
        }
    }
    if (present(PelmSuiteApp::zarnik)) {
        const bool counted = problematicCount_ >= 1;
        const std::string suffix = counted ? " (" + std::to_string(problematicCount_) + ")" : "";
        chips.push_back({K::zarnikAllFrozen, PelmSuiteApp::zarnik, false,
                         text("Kill Frozen" + suffix, "Donmuşları Öldür" + suffix),
                         "xmark.octagon.fill", toQColor(PelmGlassTokens::danger), counted,
                         text("Terminate unresponsive or frozen apps via Zarnik",
                              "Yanıt vermeyen/donmuş uygulamaları Zarnik ile sonlandır"),
                         text("Sent Kill All Frozen command to Zarnik",
                              "Zarnik'e donmuş uygulamaları öldürme komutu gönderildi")});
        chips.push_back({K::zarnikOpenCrosshair, PelmSuiteApp::zarnik, false,
                         text("Target Window", "Pencere Hedefle"), "scope", kPink, false,
                         text("Activate Zarnik crosshair to click-kill any frozen window",
                              "Herhangi bir donmuş pencereyi tıklayıp öldürmek için Zarnik "
                              "nişangahını aç"),
                         text("Zarnik window targeter activated",
                              "Zarnik pencere hedefleme nişangahı açıldı")});
        chips.push_back(
            {K::zarnikToggleQuickHUD, PelmSuiteApp::zarnik, false,
             text("Quick Kill HUD", "Hızlı Öldür HUD"), "bolt.circle.fill", kPink, false,
             text("Toggle Zarnik floating Quick Kill HUD",
                  "Zarnik yüzen Hızlı Öldürme panelini aç/kapat"),
             text("Toggled Zarnik Quick HUD", "Zarnik Hızlı Öldür HUD açıldı/kapatıldı")});
        if (!compact_) {
            chips.push_back(
                {K::zarnikOpenAnalytics24h, PelmSuiteApp::zarnik, true,
                 text("24h Usage", "24s Analiz"), "chart.bar.xaxis", kPink, false,
                 text("Open Zarnik 24h CPU / RAM / Disk analytics",
                      "Zarnik 24 saatlik CPU / RAM / Disk analizini aç"),
                 text("Opening Zarnik 24h Analytics", "Zarnik 24 Saatlik Analiz açılıyor")});
        }
    }
    if (present(PelmSuiteApp::ardesk)) {
        chips.push_back(
            {K::ardeskToggleHUD, PelmSuiteApp::ardesk, false, text("Ardesk HUD", "Ardesk HUD"),
             "rectangle.inset.topright.filled", kCyan, false,
             text("Show or hide the Ardesk floating desktop telemetry HUD",
                  "Ardesk masaüstü yüzen sensör HUD'unu aç/kapat"),
             text("Toggled Ardesk Floating HUD", "Ardesk Masaüstü HUD açıldı/kapatıldı")});
        if (!compact_) {
            chips.push_back({K::ardeskOpenThermalsPower, PelmSuiteApp::ardesk, true,
                             text("Thermals & Fan", "Sıcaklık & Fan"), "thermometer.medium", kCyan,
                             false,
                             text("Open Ardesk live thermal sensors, fan RPM & power view",
                                  "Ardesk canlı sıcaklık sensörleri, fan RPM ve güç ekranını aç"),
                             text("Opening Ardesk Thermals & Power",
                                  "Ardesk Sıcaklık ve Fan ekranı açılıyor")});
        }
    }
    return chips;
}

QVariantList PelmSuiteQuickActionsState::chips() const {
    QVariantList out;
    for (const Chip& chip : chipList()) {
        out.append(QVariantMap{{QStringLiteral("title"), chip.title},
                               {QStringLiteral("symbol"), chip.symbol},
                               {QStringLiteral("tint"), chip.tint},
                               {QStringLiteral("emphasized"), chip.emphasized},
                               {QStringLiteral("help"), chip.help}});
    }
    return out;
}

void PelmSuiteQuickActionsState::trigger(int index) {
    const std::vector<Chip> chips = chipList();
    if (index < 0 || index >= static_cast<int>(chips.size())) {
        return;
    }
    const Chip chip = chips[static_cast<std::size_t>(index)];
    const PelmSuiteApp source =
        suiteAppFromRawValue(currentApp_.toStdString()).value_or(PelmSuiteApp::dovrel);
    const PelmLanguage language = PelmViewText::languageFromCode(language_);
    const QString target = rawName(chip.target);
    if (isHeadlessFeature(chip.kind)) {
        executeInBackground(actions_, chip.kind, source, chip.target, this,
                            [this, chip, target, language](const PelmSuiteCommandResult& result) {
                                QString text = QString::fromStdString(result.summary);
                                if (text.isEmpty()) {
                                    text = result.succeeded
                                               ? chip.successText
                                               : target + PelmViewText::text(" CLI is unavailable",
                                                                             " CLI bulunamadı",
                                                                             language);
                                }
                                emit feedback(text);
                            });
        return;
    }
    if (actions_->send(chip.kind, source, chip.target, chip.bringToFront)) {
        emit feedback(chip.successText);
    } else {
        emit feedback(target + PelmViewText::text(" is not installed", " kurulu değil", language));
    }
}

}  // namespace pelm
