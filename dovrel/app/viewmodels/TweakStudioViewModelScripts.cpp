// Script files, the suite's companion applications and the Wi-Fi code.

#include "dovrel/app/viewmodels/StudioFileNames.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/scripts/TweakScriptExporter.h"
#include "dovrel/core/wifiqr/WiFiQRService.h"
#include "dovrel/core/wifiqr/WiFiQRError.h"

#include <algorithm>

namespace dovrel {

namespace {

constexpr const char* kBelvastCompanionId = "belvast";

}  // namespace

// --- Script files --------------------------------------------------------------------------------

// --- Companions ----------------------------------------------------------------------------------

void TweakStudioViewModel::refreshSystemCompanions(bool showToastOnComplete) {
    auto statuses = std::make_shared<std::vector<PelmSystemCompanionStatus>>();
    session_->runOffGuiThread(
        [companions = session_->dependencies().companions, statuses] {
            *statuses = companions->scanStatuses();
        },
        [this, statuses, showToastOnComplete](std::exception_ptr error) {
            if (error) {
                return;
            }
            systemCompanionStatuses_ = std::move(*statuses);
            emit systemCompanionStatusesChanged();
            if (!showToastOnComplete) {
                return;
            }
            const auto missing =
                PelmSystemCompanionService::uninstalled(systemCompanionStatuses_).size();
            const auto count = std::to_string(missing);
            const auto total = std::to_string(systemCompanionStatuses_.size());
            showToast(missing > 0
                          ? text(count + " Fennimor system app(s) available to install.",
                                 "Kurulabilecek " + count + " Fennimor sistem ürünü öneriliyor.")
                          : text("All " + total + " Fennimor system apps are installed.",
                                 "Tüm " + total + " Fennimor sistem ürünü kurulu."),
                      false);
        });
}

std::vector<PelmSystemCompanionStatus> TweakStudioViewModel::installedSystemCompanions() const {
    std::vector<PelmSystemCompanionStatus> installed;
    std::copy_if(systemCompanionStatuses_.begin(), systemCompanionStatuses_.end(),
                 std::back_inserter(installed),
                 [](const auto& status) { return status.isInstalled(); });
    return installed;
}

bool TweakStudioViewModel::isBelvastInstalled() const {
    const auto found =
        std::find_if(systemCompanionStatuses_.begin(), systemCompanionStatuses_.end(),
                     [](const auto& status) { return status.id() == kBelvastCompanionId; });
    return found != systemCompanionStatuses_.end() && found->isInstalled();
}

std::vector<PelmSystemCompanionStatus> TweakStudioViewModel::uninstalledCompanions(
    TweakCategory category) const {
    if (dismissedInlineCompanionCategories_.count(category) != 0) {
        return {};
    }
    return PelmSystemCompanionService::uninstalled(category, systemCompanionStatuses_);
}

QVariantList TweakStudioViewModel::uninstalledCompanions(const QString& category) const {
    QVariantList list;
    if (const auto parsed = tweakCategoryFromRaw(stdText(category))) {
        for (const auto& status : uninstalledCompanions(*parsed)) {
            list.append(
                QVariantMap{{"id", qText(status.id())}, {"name", qText(status.companion.name)}});
        }
    }
    return list;
}

void TweakStudioViewModel::dismissInlineCompanions(const QString& category) {
    if (const auto parsed = tweakCategoryFromRaw(stdText(category))) {
        dismissedInlineCompanionCategories_.insert(*parsed);
        emit dismissedInlineCompanionCategoriesChanged();
    }
}

void TweakStudioViewModel::openCompanionWebsite(const PelmSystemCompanion& companion) {
    session_->launch(
        [url = companion.websiteURL()](StudioWorkspace& workspace) { workspace.openURL(url); });
}

void TweakStudioViewModel::openCompanionApp(const PelmSystemCompanionStatus& status) {
    if (!status.installedURL) {
        openCompanionWebsite(status.companion);
        return;
    }
    session_->launch([application = *status.installedURL](StudioWorkspace& workspace) {
        workspace.openApplication(application);
    });
}

void TweakStudioViewModel::openBelvast() {
    for (const auto& status : systemCompanionStatuses_) {
        if (status.id() == kBelvastCompanionId && status.isInstalled()) {
            openCompanionApp(status);
            return;
        }
    }
    session_->launch([](StudioWorkspace& workspace) {
        workspace.openURL(std::string(PelmSystemCompanion::kMakerWebsiteURLString));
    });
}

void TweakStudioViewModel::openCompanionApp(const QString& companionId) {
    for (const auto& status : systemCompanionStatuses_) {
        if (qText(status.id()) == companionId) {
            openCompanionApp(status);
            return;
        }
    }
}

void TweakStudioViewModel::openCompanionWebsite(const QString& companionId) {
    for (const auto& status : systemCompanionStatuses_) {
        if (qText(status.id()) == companionId) {
            openCompanionWebsite(status.companion);
            return;
        }
    }
}

QVariantList TweakStudioViewModel::systemCompanionStatusesForView() const {
    QVariantList list;
    for (const auto& status : systemCompanionStatuses_) {
        list.append(
            QVariantMap{{"id", qText(status.id())},
                        {"name", qText(status.companion.name)},
                        {"isInstalled", status.isInstalled()},
                        {"installedURL",
                         status.installedURL ? qText(status.installedURL->string()) : QString()}});
    }
    return list;
}

QStringList TweakStudioViewModel::dismissedInlineCompanionCategoriesForView() const {
    return rawValueTexts(dismissedInlineCompanionCategories_);
}

// --- The Wi-Fi code ------------------------------------------------------------------------------

WiFiQRConfiguration TweakStudioViewModel::wifiConfiguration() const {
    return wifi_;
}

std::string TweakStudioViewModel::wifiPayloadPreview() const {
    if (qText(wifi_.ssid).trimmed().isEmpty()) {
        return {};
    }
    return WiFiQRService::payload(wifi_);
}

void TweakStudioViewModel::saveWiFiQRAsPNG() {
    std::optional<std::string> png;
    try {
        png = WiFiQRService::makePNG(wifi_, 16);
    } catch (const WiFiQRError& error) {
        // A blank name and a payload too long for any QR symbol need different fixes.
        showToast(error.errorDescription(session_->language()), true);
        return;
    }
    const auto file = session_->askSaveLocation(
        text("Save Wi-Fi QR Code PNG", "Wi-Fi QR Kodunu PNG Olarak Kaydet"),
        StudioFileNames::wifiQRCode(wifi_.ssid), {{"PNG", {"*.png"}}});
    if (!file) {
        return;
    }
    session_->writeChosenFile(*file, *png, std::nullopt, [this, name = file->filename().string()] {
        showToast(text("Saved QR PNG to " + name + ".", "QR PNG " + name + " olarak kaydedildi."),
                  false);
    });
}

void TweakStudioViewModel::setWifiSecurity(WiFiSecurityType security) {
    wifi_.security = security;
    emit wifiSecurityChanged();
    emit wifiPayloadChanged();
}

QString TweakStudioViewModel::wifiSSIDText() const {
    return qText(wifi_.ssid);
}

void TweakStudioViewModel::setWifiSSIDText(const QString& ssid) {
    wifi_.ssid = stdText(ssid);
    emit wifiSSIDChanged();
    emit wifiPayloadChanged();
}

QString TweakStudioViewModel::wifiPasswordText() const {
    return qText(wifi_.password);
}

void TweakStudioViewModel::setWifiPasswordText(const QString& password) {
    wifi_.password = stdText(password);
    emit wifiPasswordChanged();
    emit wifiPayloadChanged();
}

QString TweakStudioViewModel::wifiSecurityText() const {
    return qText(rawValue(wifi_.security));
}

void TweakStudioViewModel::setWifiSecurityText(const QString& security) {
    if (const auto parsed = wifiSecurityTypeFromRaw(stdText(security))) {
        setWifiSecurity(*parsed);
    }
}

void TweakStudioViewModel::setWifiHidden(bool hidden) {
    wifi_.isHidden = hidden;
    emit wifiHiddenChanged();
    emit wifiPayloadChanged();
}

void TweakStudioViewModel::setWifiShowPassword(bool show) {
    wifiShowPassword_ = show;
    emit wifiShowPasswordChanged();
}

QString TweakStudioViewModel::wifiPayloadPreviewText() const {
    return qText(wifiPayloadPreview());
}

}  // namespace dovrel
