#include "pelmkit/ui/qml/PelmTextLines.h"

#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace pelm {

PelmTextLines::PelmTextLines(QObject* parent) : QObject(parent) {}

QString PelmTextLines::wrappedAs(const QString& text, const QFont& font, qreal width) const {
    if (width <= 0 || text.isEmpty()) {
        return text;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    // As a Text item lays out with its default (Qt) rendering.
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

}  // namespace pelm
