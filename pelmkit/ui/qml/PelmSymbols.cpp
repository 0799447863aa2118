#include "pelmkit/ui/qml/PelmSymbols.h"

#include "pelmkit/ui/design/PelmSymbolTable.h"

#include <QDebug>

namespace pelm {

PelmSymbols::PelmSymbols(QObject* parent) : QObject(parent) {}

QString PelmSymbols::fontFamily() const {
    return QString::fromUtf8(PelmSymbolTable::fontFamily.data(),
                             static_cast<qsizetype>(PelmSymbolTable::fontFamily.size()));
}

QString PelmSymbols::glyph(const QString& name) const {
    const auto codePoint = PelmSymbolTable::codePoint(name.toStdString());
    if (!codePoint) {
        qWarning().noquote() << "Pelm.Design: no symbol named" << name;
        return {};
    }
    const char32_t text[] = {*codePoint};
    return QString::fromUcs4(text, 1);
}

bool PelmSymbols::has(const QString& name) const {
    return PelmSymbolTable::codePoint(name.toStdString()).has_value();
}

}  // namespace pelm
