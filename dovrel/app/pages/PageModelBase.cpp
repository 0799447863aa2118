#include "dovrel/app/pages/PageModelBase.h"

#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "pelmkit/core/localization/PelmLocalization.h"

#include <utility>

namespace dovrel {

PageModelBase::PageModelBase(QObject* parent) : QObject(parent) {
    connect(this, &PageModelBase::changed, this, [this] { refreshRows(); });
}

PageModelBase::~PageModelBase() {
    forget();
}

void PageModelBase::setViewModel(TweakStudioViewModel* viewModel) {
    if (viewModel_ == viewModel) {
        return;
    }
    forget();
    viewModel_ = viewModel;
    if (viewModel_) {
        connect(viewModel_, &TweakStudioViewModel::languageChanged, this,
                &PageModelBase::readChanged);
        connect(&viewModel_->session(), &StudioSession::engineCopyApplied, this, [this] {
            if (std::exchange(changedDuringCopy_, false)) {
                emit changed();
            }
        });
        attached();
    }
    emit viewModelChanged();
    emit changed();
}

void PageModelBase::forget() {
    changedDuringCopy_ = false;
    if (!viewModel_) {
        return;
    }
    if (std::exchange(status_, std::nullopt)) {
        viewModel_->session().setBannerText(std::nullopt);
    }
    disconnect(viewModel_, nullptr, this, nullptr);
    disconnect(&viewModel_->session(), nullptr, this, nullptr);
    for (QObject* part : viewModel_->children()) {
        disconnect(part, nullptr, this, nullptr);
    }
}

void PageModelBase::raiseStatus(std::optional<std::string> status) {
    status_ = std::move(status);
    viewModel_->session().setBannerText(status_);
    readChanged();
}

std::string_view PageModelBase::bannerStatus() const {
    return status_ ? std::string_view(*status_) : std::string_view();
}

void PageModelBase::readChanged() {
    if (viewModel_ && viewModel_->session().isApplyingEngineCopy()) {
        changedDuringCopy_ = true;
        return;
    }
    emit changed();
}

QString PageModelBase::text(std::string_view en, std::string_view tr) const {
    return qText(pelm::pelmText(en, tr, std::nullopt, language()));
}

QString PageModelBase::headerTitle(TweakSidebarDestination::Kind page) const {
    const auto title = TweakSidebarDestination::plain(page).headerTitle().value();
    return text(title.en, title.tr);
}

pelm::PelmLanguage PageModelBase::language() const {
    return viewModel_ ? viewModel_->language() : pelm::PelmLanguage(pelm::PelmLanguage::en);
}

QVariantMap PageModelBase::bannerMap(const PageStatusBanner& banner) {
    static const char* const kinds[] = {"hidden", "busy", "success", "notice"};
    return {{"kind", QString::fromLatin1(kinds[static_cast<int>(banner.kind)])},
            {"text", qText(banner.text)},
            {"symbol", qText(banner.symbolName())},
            {"dismissible", banner.isDismissible()}};
}

}  // namespace dovrel
