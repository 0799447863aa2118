#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pelm {

// `BrandMark`: the square logo at the head of a window, in one of three styles: `App` shows
// the emblem of the row `app`, `CurrentApp` the running program's emblem (the suite mark when
// the program is no row of the identity table) and `QuastleSuite` the suite mark. Give it
// equal width and height; the drawing is centred in the larger side.
class PelmBrandMarkItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(BrandMark)
    Q_PROPERTY(Style style READ style WRITE setStyle NOTIFY appearanceChanged)
    Q_PROPERTY(QString app READ app WRITE setApp NOTIFY appearanceChanged)
    Q_PROPERTY(bool showsSuiteMark READ showsSuiteMark NOTIFY appearanceChanged)

  public:
    enum Style { App, CurrentApp, QuastleSuite };
    Q_ENUM(Style)

    explicit PelmBrandMarkItem(QQuickItem* parent = nullptr);

    Style style() const { return style_; }
    void setStyle(Style style);
    QString app() const { return app_; }
    void setApp(const QString& app);
    // Whether the mark drawn now is the suite mark. `CurrentApp` asks for the running program
    // anew at every read, as it does at every paint.
    bool showsSuiteMark() const;

    void paint(QPainter* painter) override;

  signals:
    void appearanceChanged();

  private:
    // The row whose emblem is shown; empty for the suite mark.
    QString emblemRow() const;

    Style style_ = CurrentApp;
    QString app_;
};

}  // namespace pelm
