#include "dovrel/app/pages/PageDateFormat.h"

#include <QDateTime>
#include <QRegularExpression>

#include <chrono>

namespace dovrel {

namespace {

QDateTime inZone(Timestamp moment, const QTimeZone& zone) {
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(milliseconds, zone);
}

// Drops a field of a format together with the separators that join it to its neighbours, so
// "dddd, MMMM d, yyyy" loses "dddd, " and "HH:mm:ss t" loses " t".
QString withoutField(QString pattern, const QString& field) {
    const QRegularExpression leading(QStringLiteral("^\\s*%1[\\s,]*").arg(field));
    const QRegularExpression trailing(QStringLiteral("[\\s,]*%1\\s*$").arg(field));
    const QRegularExpression inner(QStringLiteral("[\\s,]*%1(?=[\\s,])").arg(field));
    if (pattern.contains(leading)) {
        return pattern.remove(leading);
    }
    if (pattern.contains(trailing)) {
        return pattern.remove(trailing);
    }
    return pattern.remove(inner);
}

}  // namespace

QString PageDateFormat::abbreviatedDatePattern(const QLocale& locale) {
    // The long date without its weekday and with the month's short name.
    auto pattern = withoutField(locale.dateFormat(QLocale::LongFormat), QStringLiteral("d{4}"));
    pattern.replace(QRegularExpression(QStringLiteral("M{4}")), QStringLiteral("MMM"));
    return pattern;
}

QString PageDateFormat::shortenedTimePattern(const QLocale& locale) {
    // The short time without seconds, which the C locale's short style carries.
    auto pattern = locale.timeFormat(QLocale::ShortFormat);
    pattern.remove(QRegularExpression(QStringLiteral("[:.]s{1,2}")));
    return pattern;
}

QString PageDateFormat::standardTimePattern(const QLocale& locale) {
    // The long time without its time zone.
    return withoutField(locale.timeFormat(QLocale::LongFormat), QStringLiteral("t+"));
}

QString PageDateFormat::abbreviatedDateShortenedTime(Timestamp moment, const QLocale& locale,
                                                     const QTimeZone& zone) {
    const auto when = inZone(moment, zone);
    return locale.toString(when.date(), abbreviatedDatePattern(locale)) + QLatin1Char(' ') +
           locale.toString(when.time(), shortenedTimePattern(locale));
}

QString PageDateFormat::standardTime(Timestamp moment, const QLocale& locale,
                                     const QTimeZone& zone) {
    return locale.toString(inZone(moment, zone).time(), standardTimePattern(locale));
}

}  // namespace dovrel
