#include "pelmkit/ui/ai/qml/PelmAIViewLanguage.h"

#include "pelmkit/core/localization/PelmLocalization.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <limits>

namespace pelm {

PelmAIViewLanguage::PelmAIViewLanguage(QObject* parent) : QObject(parent) {
    // The change may be announced on another thread, and while the announcing code is still
    // running: the revision moves on a later turn of the GUI thread, never inside the callback.
    // The view may be destroyed on the GUI thread at any moment, so `self` is only tested there;
    // the call is queued to the application object, which outlives every view.
    QPointer<PelmAIViewLanguage> self(this);
    observerToken_ = PelmLanguage::addChangeObserver([self](PelmLanguage) {
        if (auto* application = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                application,
                [self] {
                    if (self) {
                        self->bumpRevision();
                    }
                },
                Qt::QueuedConnection);
        }
    });
}

PelmAIViewLanguage::~PelmAIViewLanguage() {
    PelmLanguage::removeChangeObserver(observerToken_);
}

void PelmAIViewLanguage::setOverrideCode(const QString& code) {
    if (code != overrideCode_) {
        overrideCode_ = code;
        emit changed();
    }
}

QString PelmAIViewLanguage::code() const {
    return QString::fromStdString(language().localeIdentifier());
}

PelmLanguage PelmAIViewLanguage::language() const {
    return resolve(overrideCode_);
}

QString PelmAIViewLanguage::t(const QString& en, const QString& tr, int) const {
    return QString::fromStdString(
        pelmText(en.toStdString(), tr.toStdString(), std::nullopt, language()));
}

PelmLanguage PelmAIViewLanguage::resolve(const QString& code) {
    if (const auto language = PelmLanguage::fromRawValue(code.toStdString())) {
        return *language;
    }
    return PelmLanguage::current();
}

void PelmAIViewLanguage::bumpRevision() {
    revision_ = revision_ == std::numeric_limits<int>::max() ? 0 : revision_ + 1;
    emit changed();
}

}  // namespace pelm
