#pragma once

#include "pelmkit/ui/design/PelmAppIdentity.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pelm {

// `AppEmblem`: one identity row's emblem, rendered and cached by PelmEmblemRenderer at the
// window's pixel density. `app` is the row's raw value ("dovrel"); an unknown value shows
// nothing. A template image is drawn in `templateColor` instead of its own white glass.
class PelmAppEmblemItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppEmblem)
    Q_PROPERTY(QString app READ app WRITE setApp NOTIFY appearanceChanged)
    Q_PROPERTY(bool asTemplate READ asTemplate WRITE setAsTemplate NOTIFY appearanceChanged)
    Q_PROPERTY(
        QColor templateColor READ templateColor WRITE setTemplateColor NOTIFY appearanceChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY appearanceChanged)

  public:
    explicit PelmAppEmblemItem(QQuickItem* parent = nullptr);

    QString app() const { return app_; }
    void setApp(const QString& app);
    bool asTemplate() const { return asTemplate_; }
    void setAsTemplate(bool asTemplate);
    QColor templateColor() const { return templateColor_; }
    void setTemplateColor(const QColor& colour);
    // Whether `app` names a row.
    bool valid() const;

    void paint(QPainter* painter) override;

    // The row's emblem from the renderer's cache, drawn square and centred in `bounds` at the
    // window's pixel density; a template in `tintColour`. Also how the brand mark shows an emblem.
    static void paintEmblem(QPainter& painter, const QRectF& bounds, PelmAppIdentity identity,
                            double devicePixelRatio, bool asTemplate = false,
                            const QColor& tintColour = {});

  signals:
    void appearanceChanged();

  private:
    QString app_;
    bool asTemplate_ = false;
    QColor templateColor_ = Qt::white;
};

}  // namespace pelm
