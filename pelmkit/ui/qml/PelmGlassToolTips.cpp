#include "pelmkit/ui/qml/PelmGlassToolTips.h"

#include <QLibraryInfo>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimer>
#include <QVersionNumber>

namespace pelm {

namespace {

const char* sharedToolTipProperty() {
    return QLibraryInfo::version() >= QVersionNumber(6, 12) ? "_q_shared_QQuickToolTip"
                                                            : "_q_QQuickToolTip";
}

void makeSharedToolTip(QQmlEngine& engine) {
    if (PelmGlassToolTips::shared(engine) != nullptr) {
        return;
    }
    QQmlComponent component(&engine);
    component.setData("import Pelm.Design\nGlassToolTip {}\n", QUrl());
    QObject* toolTip = component.create();
    if (toolTip == nullptr) {
        return;  // the platform's tooltip stays: plainer, but still a tooltip
    }
    toolTip->setParent(&engine);
    // Qt reads the property back as its own tooltip type, and a QObject* does not convert to it
    // there: the value is stored under that type.
    const QMetaType toolTipPointer = QMetaType::fromName("QQuickToolTip*");
    engine.setProperty(sharedToolTipProperty(), toolTipPointer.isValid()
                                                    ? QVariant(toolTipPointer, &toolTip)
                                                    : QVariant::fromValue(toolTip));
}

}  // namespace

void PelmGlassToolTips::install(QQmlEngine& engine) {
    // Made at once, the tooltip would be created in the middle of creating the component that
    // first read Tokens (and the tooltip reads Tokens itself).
    QTimer::singleShot(0, &engine, [guarded = QPointer<QQmlEngine>(&engine)] {
        if (guarded) {
            makeSharedToolTip(*guarded);
        }
    });
}

QObject* PelmGlassToolTips::shared(const QQmlEngine& engine) {
    const QVariant stored = engine.property(sharedToolTipProperty());
    // Whatever pointer type it was stored under, it is a QObject.
    return stored.metaType().flags().testFlag(QMetaType::PointerToQObject)
               ? *static_cast<QObject* const*>(stored.constData())
               : nullptr;
}

}  // namespace pelm
