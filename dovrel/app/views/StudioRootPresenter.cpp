#include "dovrel/app/views/StudioRootPresenter.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/FullDiskAccessViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/app/views/StudioPresenterSupport.h"
#include "dovrel/app/views/StudioViewText.h"
#include "dovrel/core/models/TweakDescriptor.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <algorithm>
#include <limits>

namespace dovrel {

namespace {

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (const auto& part : parts) {
        text += (text.empty() ? "" : separator) + part;
    }
    return text;
}

}  // namespace

std::map<std::string, QString> StudioRootPresenter::rootTexts(pelm::PelmLanguage language,
                                                              const Banners& banners) {
    const bool turkish = language == pelm::PelmLanguage::tr;
    std::vector<std::string> apps;
    for (const auto& domain : banners.blockedDomains) {
        apps.push_back(TweakDescriptor::friendlyContainerName(domain, turkish));
    }
    std::vector<std::string> services;
    for (const auto target : banners.pending) {
        if (target != TweakServiceTarget::none) {
            services.emplace_back(displayName(target));
        }
    }
    const QString appList = QString::fromStdString(joined(apps, ", "));
    const QString serviceList = QString::fromStdString(joined(services, " / "));
    const auto text = [language](std::string_view en, std::string_view tr) {
        return viewText(language, en, tr);
    };
    const QString skipped =
        banners.skippedCount < 1
            ? QString()
            : QString::number(banners.skippedCount) +
                  text(" setting(s) could not be written. ", " ayar yazılamadı. ");
    // The cause comes as the engine tells it (a missing program, a time-out, a damaged file),
    // often in the words of the program that failed.
    QString cause = qText(pelm::unicode::trimmed(banners.unreadReason.value_or("")));
    if (!cause.isEmpty() && !cause.endsWith(QLatin1Char('.'))) {
        cause += QLatin1Char('.');
    }
    return {
        {"unreadTitle",
         text("Could not read %1 tweak value(s) from macOS", "%1 ayarın değeri macOS'tan okunamadı")
             .arg(banners.unreadCount)},
        {"unreadExplanation",
         (cause.isEmpty() ? QString() : cause + QLatin1Char(' ')) +
             text("They are shown as unknown, left out of the audit, and no mode counts as "
                  "active on them. Reload once the cause is fixed.",
                  "Bu değerler bilinmiyor olarak gösteriliyor, denetime katılmıyor ve hiçbir mod "
                  "bunlarla etkin sayılmıyor. Sorun giderilince yenileyin.")},
        {"reload", text("Reload", "Yenile")},
        {"fdaTitle", text("Full Disk Access required for sandboxed Apple apps (",
                          "Korumalı Apple uygulamaları için Tam Disk Erişimi gerekiyor (") +
                         appList + QStringLiteral(")")},
        {"fdaExplanation",
         skipped +
             text("After enabling Dovrel in Full Disk Access (or removing '-' & re-adding '+' "
                  "after an "
                  "app update), click Relaunch so macOS activates the permission.",
                  "Tam Disk Erişimi'nde Dovrel'i açtıktan sonra (güncelleme sonrası eski kayıt "
                  "varsa "
                  "'-' ile kaldırıp '+' ile tekrar ekleyin) iznin geçerli olması için Yeniden "
                  "Başlat'a basın.")},
        {"fullDiskAccess", text("Full Disk Access", "Tam Disk Erişimi")},
        {"relaunch", text("Relaunch", "Yeniden Başlat")},
        {"dismiss", text("Dismiss", "Kapat")},
        {"restartTitle", text("Service restart needed for changes to appear",
                              "Değişikliklerin görünmesi için servis yeniden başlatılmalı")},
        {"restartDetail",
         text("Allowlisted targets queued: ", "Bekleyen izinli hedefler: ") + serviceList},
        {"later", text("Later", "Sonra")},
        // Only the Turkish label wraps the list in brackets.
        {"applyRestart", text("Apply & Restart ", "Uygula & Yenile (") + serviceList +
                             (turkish ? QStringLiteral(")") : QString())},
    };
}

double StudioRootPresenter::keyScrollTarget(int key, double contentY, double top, double bottom,
                                            double viewHeight) const {
    constexpr double line = 48;
    const double page = std::max(line, viewHeight - line);
    double target = 0;
    switch (key) {
        case Qt::Key_Up:
            target = contentY - line;
            break;
        case Qt::Key_Down:
            target = contentY + line;
            break;
        case Qt::Key_PageUp:
            target = contentY - page;
            break;
        case Qt::Key_PageDown:
            target = contentY + page;
            break;
        case Qt::Key_Home:
            target = top;
            break;
        case Qt::Key_End:
            target = bottom;
            break;
        default:
            return std::numeric_limits<double>::quiet_NaN();
    }
    return std::clamp(target, top, std::max(top, bottom));
}

QObject* StudioRootPresenter::viewModelObject() const {
    return viewModel_;
}

void StudioRootPresenter::setViewModelObject(QObject* viewModel) {
    constexpr auto changed = &StudioRootPresenter::textsChanged;
    followViewModel(
        this, viewModel_, viewModel,
        [this](TweakStudioViewModel& model) {
            follow(model, this, changed, &TweakStudioViewModel::languageChanged,
                   &TweakStudioViewModel::unreadValuesChanged);
            follow(model.catalog(), this, changed, &CatalogViewModel::pendingRestartsChanged,
                   &CatalogViewModel::selectedDestinationChanged);
            follow(model.fullDiskAccess(), this, changed,
                   &FullDiskAccessViewModel::fdaBlockedDomainsChanged,
                   &FullDiskAccessViewModel::fdaSkippedCountChanged);
        },
        changed);
}

QVariantMap StudioRootPresenter::texts() const {
    if (!viewModel_) {
        return {};
    }
    return toVariantMap(
        rootTexts(viewModel_->language(),
                  {.blockedDomains = viewModel_->fullDiskAccess().banner().blockedDomains,
                   .skippedCount = viewModel_->fullDiskAccess().fdaSkippedCount(),
                   .unreadCount = viewModel_->unreadTweakCount(),
                   .unreadReason = viewModel_->unreadReason(),
                   .pending = viewModel_->catalog().pendingRestartList()}));
}

bool StudioRootPresenter::showsCatalog() const {
    using Kind = TweakSidebarDestination::Kind;
    if (!viewModel_) {
        return false;
    }
    const Kind kind = viewModel_->catalog().selectedDestination().kind();
    return kind == Kind::category || kind == Kind::all || kind == Kind::favorites ||
           kind == Kind::modified;
}

}  // namespace dovrel
