// The pages' dates in the platform's named styles, by locale and time zone: the abbreviated date
// with the shortened time of a snapshot, the standard time of a history row.

#include "dovrel/app/pages/PageDateFormat.h"

#include "dovrel/core/models/Iso8601Date.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <string>

namespace dovrel {
namespace {

struct Case {
    const char* locale;
    const char* zone;
    const char* moment;  // ISO-8601, UTC
    const char* snapshotText;
    const char* historyText;
};

TEST(PageDateFormat, WritesTheNamedStylesOfTheLocaleInItsTimeZone) {
    const Case cases[] = {
        // Month names abbreviated, no weekday; a 12-hour clock keeps its AM/PM, with seconds
        // only in the history's standard time.
        {"en_US", "UTC", "2026-12-14T20:23:10Z", "Dec 14, 2026 8:23 PM", "8:23:10 PM"},
        {"en_US", "UTC", "2026-03-02T09:05:07Z", "Mar 2, 2026 9:05 AM", "9:05:07 AM"},
        {"tr_TR", "UTC", "2026-12-14T20:23:10Z", "14 Ara 2026 20:23", "20:23:10"},
        {"de_DE", "UTC", "2026-12-14T20:23:10Z", "14. Dez. 2026 20:23", "20:23:10"},
        // The zone moves the date across midnight.
        {"tr_TR", "Europe/Istanbul", "2026-12-14T22:05:09Z", "15 Ara 2026 01:05", "01:05:09"},
        {"en_GB", "America/New_York", "2026-07-01T02:30:00Z", "30 Jun 2026 22:30", "22:30:00"},
        // The C locale (no LANG) writes seconds in its short time; the shortened style has none.
        {"C", "UTC", "2026-12-14T20:23:10Z", "14 Dec 2026 20:23", "20:23:10"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(std::string(item.locale) + " " + item.zone + " " + item.moment);
        const QLocale locale(QString::fromLatin1(item.locale));
        const QTimeZone zone(QByteArray(item.zone));
        ASSERT_TRUE(zone.isValid());
        const auto moment = parseIso8601(item.moment);
        ASSERT_TRUE(moment.has_value());
        EXPECT_EQ(PageDateFormat::abbreviatedDateShortenedTime(*moment, locale, zone).toStdString(),
                  item.snapshotText);
        EXPECT_EQ(PageDateFormat::standardTime(*moment, locale, zone).toStdString(),
                  item.historyText);
    }
}

TEST(PageDateFormat, PatternsDropTheWeekdaySecondsAndZoneWhereverTheLocalePutsThem) {
    struct Pattern {
        const char* locale;
        const char* date;
        const char* shortTime;
        const char* time;
    };
    const Pattern patterns[] = {
        // The weekday leads in English and German and trails in Turkish.
        {"en_US", "MMM d, yyyy", "h:mm AP", "h:mm:ss AP"},
        {"de_DE", "d. MMM yyyy", "HH:mm", "HH:mm:ss"},
        {"tr_TR", "d MMM yyyy", "HH:mm", "HH:mm:ss"},
        {"C", "d MMM yyyy", "HH:mm", "HH:mm:ss"},
    };
    for (const auto& item : patterns) {
        SCOPED_TRACE(item.locale);
        const QLocale locale(QString::fromLatin1(item.locale));
        EXPECT_EQ(PageDateFormat::abbreviatedDatePattern(locale).toStdString(), item.date);
        EXPECT_EQ(PageDateFormat::shortenedTimePattern(locale).toStdString(), item.shortTime);
        EXPECT_EQ(PageDateFormat::standardTimePattern(locale).toStdString(), item.time);
    }
}

}  // namespace
}  // namespace dovrel
