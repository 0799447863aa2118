#pragma once

#include "pelmkit/ui/design/PelmAppIdentity.h"

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pelm {

// `BrandMark`: the square logo at the head of a window, in one of three styles: `App` shows
// the emblem of the row `app`, `CurrentApp` the running program's emblem (the suite mark when
// the program is no row of the identity table) and `QuastleSuite` the suite mark. A host that
// knows an application only by its name sets `appName` instead: the mark then shows the row that
// name resolves to (any letter case, a bundle identifier's last piece), else the running
// program's, and `style` and `app` are not read. Give it equal width and height; the drawing is
// centred in the larger side.
class PelmBrandMarkItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(BrandMark)
    Q_PROPERTY(Style style READ style WRITE setStyle NOTIFY appearanceChanged)
    Q_PROPERTY(QString app READ app WRITE setApp NOTIFY appearanceChanged)
    Q_PROPERTY(QString appName READ appName WRITE setAppName NOTIFY appearanceChanged)
    Q_PROPERTY(bool showsSuiteMark READ showsSuiteMark NOTIFY appearanceChanged)
    // The row whose emblem is drawn now ("dovrel"); empty while the suite mark is drawn.
    Q_PROPERTY(QString shownApp READ shownApp NOTIFY appearanceChanged)

  public:
    enum Style { App, CurrentApp, QuastleSuite };
    Q_ENUM(Style)

    explicit PelmBrandMarkItem(QQuickItem* parent = nullptr);

    Style style() const { return style_; }
    void setStyle(Style style);
    QString app() const { return app_; }
    void setApp(const QString& app);
    QString appName() const { return appName_; }
    void setAppName(const QString& appName);
    // Whether the mark drawn now is the suite mark. `CurrentApp` asks for the running program
    // anew at every read, as it does at every paint.
    bool showsSuiteMark() const;
    QString shownApp() const { return emblemRow(); }

    // The running program's names: its bundle's when it runs from one, else the names the
    // application gave Qt (the application name "Dovrel", not the program file
    // "dovrel-studio"), and the process name last.
    static PelmAppIdentity::BundleInfo runningProgram();
    // The row of the running program, as `CurrentApp` shows it; none for a program of no row.
    static std::optional<PelmAppIdentity> currentIdentity();

    void paint(QPainter* painter) override;

  signals:
    void appearanceChanged();

  private:
    // The row whose emblem is shown; empty for the suite mark.
    QString emblemRow() const;
    // Whether the suite mark stands for `row`, the emblem row: `App` without a name shows nothing.
    bool showsSuiteMarkFor(const QString& row) const;

    Style style_ = CurrentApp;
    QString app_;
    QString appName_;
};

}  // namespace pelm
