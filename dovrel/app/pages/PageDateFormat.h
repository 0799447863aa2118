#pragma once

#include "dovrel/core/models/Iso8601Date.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace dovrel {

// The pages' dates and times in the platform's named styles of a locale: the pages pass the
// system's locale and time zone, not the interface language (a Turkish interface on an English
// system still writes "Dec 14, 2026"), as the platform's own formatters do. Qt names only a
// short and a long style, so the two that lie between them are made from the long ones.
class PageDateFormat {
  public:
    // The abbreviated date (month as a short name, no weekday) and the shortened time (hours
    // and minutes): a snapshot's creation time.
    static QString abbreviatedDateShortenedTime(Timestamp moment, const QLocale& locale,
                                                const QTimeZone& zone);
    // The standard time (hours, minutes and seconds, no date and no zone): a history row.
    static QString standardTime(Timestamp moment, const QLocale& locale, const QTimeZone& zone);

    // The format strings behind them, for a locale.
    static QString abbreviatedDatePattern(const QLocale& locale);
    static QString shortenedTimePattern(const QLocale& locale);
    static QString standardTimePattern(const QLocale& locale);
};

}  // namespace dovrel
