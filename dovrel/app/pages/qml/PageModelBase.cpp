#include "dovrel/app/pages/qml/PageModelBase.h"

#include "dovrel/app/viewmodels/StudioQtText.h"
#include "pelmkit/core/localization/PelmLocalization.h"

#include <QMetaMethod>
#include <QMetaObject>

#include <vector>

namespace dovrel {

PageModelBase::PageModelBase(QObject* parent) : QObject(parent) {
    connect(this, &PageModelBase::changed, this, [this] { refreshRows(); });
}

void PageModelBase::setViewModel(TweakStudioViewModel* viewModel) {
    if (viewModel_ == viewModel) {
        return;
    }
    const auto parts = [](TweakStudioViewModel& model) {
        std::vector<QObject*> objects{&model};
        for (QObject* part : model.children()) {
            objects.push_back(part);
        }
        return objects;
    };
    if (viewModel_) {
        for (QObject* object : parts(*viewModel_)) {
            disconnect(object, nullptr, this, nullptr);
        }
    }
    viewModel_ = viewModel;
    if (viewModel_) {
        // Every notify signal of the view model and its parts: the pages derive all they show
        // from them. Several properties share one signal, which must still reach a page once per
        // emission.
        const auto changedSlot = metaObject()->method(metaObject()->indexOfSignal("changed()"));
        for (QObject* object : parts(*viewModel_)) {
            const auto* meta = object->metaObject();
            for (int index = meta->propertyOffset(); index < meta->propertyCount(); ++index) {
                const auto property = meta->property(index);
                if (property.hasNotifySignal()) {
                    connect(object, property.notifySignal(), this, changedSlot,
                            Qt::UniqueConnection);
                }
            }
        }
        attached();
    }
    emit viewModelChanged();
    emit changed();
}

QString PageModelBase::text(std::string_view en, std::string_view tr) const {
    return qText(pelm::pelmText(en, tr, std::nullopt, language()));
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
