#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pelm {

// Line breaks chosen for one font and kept for another: a title that a heavier weight would wrap
// (a selected row's) is broken at the same places in the lighter weight, so that selecting it
// changes neither its lines nor its height.
class PelmTextLines : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TextLines)
    QML_SINGLETON

  public:
    explicit PelmTextLines(QObject* parent = nullptr);

    // `text` with a line break wherever word wrapping at `width` in `font` starts a new line; the
    // text unchanged when it fits, or when there is no width to wrap at yet.
    Q_INVOKABLE QString wrappedAs(const QString& text, const QFont& font, qreal width) const;
};

}  // namespace pelm
