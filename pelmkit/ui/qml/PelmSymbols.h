#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pelm {

// Symbol names to glyphs of the icon font, for the `Symbol` component. An unknown name is a
// programming error: it prints a warning (which fails the QML tests) and gives no glyph.
class PelmSymbols : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Symbols)
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

  public:
    explicit PelmSymbols(QObject* parent = nullptr);

    QString fontFamily() const;
    Q_INVOKABLE QString glyph(const QString& name) const;
    Q_INVOKABLE bool has(const QString& name) const;
};

}  // namespace pelm
