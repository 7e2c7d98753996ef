#include "station/DayTime.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <cstdio>
#include <utility>

namespace aerotrace {
namespace {

const QDate kEpoch(1899, 12, 30);

int64_t roundedMilliseconds(DayTime t) {
    return std::llround(t * kSecondsPerDay * 1000.0);
}

// The calendar day and the millisecond of that day, to the nearest millisecond.
struct DayAndMs {
    QDate date;
    int msOfDay;
};

DayAndMs splitDayTime(DayTime t) {
    const int64_t totalMs = roundedMilliseconds(t);
    const int64_t dayMs = 86400000;
    const int64_t days = totalMs >= 0 ? totalMs / dayMs : -((-totalMs + dayMs - 1) / dayMs);
    return {kEpoch.addDays(days), int(totalMs - days * dayMs)};
}

void appendTwo(std::string& out, int v) {
    out.push_back(char('0' + (v / 10) % 10));
    out.push_back(char('0' + v % 10));
}

}  // namespace

namespace {

// The offset of local time from UTC at a moment, in seconds, from the time-zone rules.
double utcOffsetSeconds(double unixSeconds) {
    const auto ms = static_cast<qint64>(std::floor(unixSeconds * 1000.0));
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    const QDateTime local = utc.toLocalTime();
    return double(utc.secsTo(QDateTime(local.date(), local.time(), Qt::UTC)));
}

// The offset changes only at the transitions of the time zone, which fall on a quarter hour;
// it is looked up once per quarter hour and kept. Asking the rules for every frame costs a
// look at the zone file (a stat of /etc/localtime when TZ is not set) each time. Two quarter
// hours are kept, since a replay reads the times of its recording and the wall clock by turns.
struct OffsetSpan {
    double from = 1, to = 0;  // the quarter hour it holds for, in Unix seconds; empty
    double offset = 0;
    bool holds(double unixSeconds) const { return unixSeconds >= from && unixSeconds < to; }
};
thread_local OffsetSpan offsetSpans[2];

}  // namespace

DayTime dayTimeFromUnixSeconds(double unixSeconds) {
    // Beyond the years 1..9999 (or not a number) there is no local time to give.
    if (!(unixSeconds >= kEarliestUnixSeconds && unixSeconds <= kLatestUnixSeconds)) return 0;
    double offset;
    if (offsetSpans[0].holds(unixSeconds)) {
        offset = offsetSpans[0].offset;
    } else if (offsetSpans[1].holds(unixSeconds)) {
        offset = offsetSpans[1].offset;
        std::swap(offsetSpans[0], offsetSpans[1]);
    } else {
        const double from = std::floor(unixSeconds / 900.0) * 900.0;
        const double to = from + 900.0;
        offset = utcOffsetSeconds(unixSeconds);
        // A transition inside this quarter hour: not kept.
        if (utcOffsetSeconds(from) == offset && utcOffsetSeconds(to - 0.001) == offset) {
            offsetSpans[1] = offsetSpans[0];
            offsetSpans[0] = {from, to, offset};
        }
    }
    // The local day and millisecond of the day, then the rest of the millisecond, added in
    // the order that keeps the values the full conversion gave.
    const auto ms = static_cast<int64_t>(std::floor(unixSeconds * 1000.0));
    const int64_t localMs = ms + static_cast<int64_t>(offset) * 1000;
    const int64_t dayMs = 86400000;
    const int64_t day = localMs >= 0 ? localMs / dayMs : -((-localMs + dayMs - 1) / dayMs);
    const double fraction = (unixSeconds * 1000.0 - double(ms)) / 1000.0 / kSecondsPerDay;
    // 25569 days lie between 1899-12-30 and 1970-01-01.
    return double(day + 25569) + double(localMs - day * dayMs) / 1000.0 / kSecondsPerDay + fraction;
}

double unixSecondsFromDayTime(DayTime t) {
    const DayAndMs split = splitDayTime(t);
    const QDateTime local(split.date, QTime::fromMSecsSinceStartOfDay(split.msOfDay));
    return double(local.toMSecsSinceEpoch()) / 1000.0;
}

DayTime makeDayTime(int year, int month, int day, int hour, int minute, int second,
                    int millisecond) {
    const double days = double(kEpoch.daysTo(QDate(year, month, day)));
    return days + (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / 1000.0 /
                      kSecondsPerDay;
}

CivilTime civilTime(DayTime t) {
    const DayAndMs split = splitDayTime(t);
    const QDate& date = split.date;
    int msOfDay = split.msOfDay;
    CivilTime c{};
    c.year = date.year();
    c.month = date.month();
    c.day = date.day();
    c.hour = msOfDay / 3600000;
    msOfDay %= 3600000;
    c.minute = msOfDay / 60000;
    msOfDay %= 60000;
    c.second = msOfDay / 1000;
    c.millisecond = msOfDay % 1000;
    return c;
}

void appendTimeMsParen(std::string& out, DayTime t) {
    // Time of day only: no calendar arithmetic on the hot path of the main log.
    int64_t ms = roundedMilliseconds(t) % 86400000;
    if (ms < 0) ms += 86400000;
    appendTwo(out, int(ms / 3600000));
    out.push_back(':');
    appendTwo(out, int(ms / 60000 % 60));
    out.push_back(':');
    appendTwo(out, int(ms / 1000 % 60));
    out += " (";
    const int z = int(ms % 1000);
    out.push_back(char('0' + z / 100));
    appendTwo(out, z % 100);
    out.push_back(')');
}

static std::string printed(const char* format, int a, int b, int c, int d = 0, int e = 0) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d, e);
    return buffer;
}

std::string formatTime(DayTime t) {
    const CivilTime c = civilTime(t);
    return printed("%02d:%02d:%02d", c.hour, c.minute, c.second);
}

std::string formatTimeMs(DayTime t) {
    const CivilTime c = civilTime(t);
    return printed("%02d:%02d:%02d.%03d", c.hour, c.minute, c.second, c.millisecond);
}

std::string formatTimeMsParen(DayTime t) {
    std::string s;
    appendTimeMsParen(s, t);
    return s;
}

std::string formatDate(DayTime t) {
    const CivilTime c = civilTime(t);
    return printed("%04d/%02d/%02d", c.year, c.month, c.day);
}

std::string formatShortDate(DayTime t) {
    const CivilTime c = civilTime(t);
    return printed("%02d.%02d.%04d", c.day, c.month, c.year);
}

std::string formatStampYYMMDD(DayTime t) {
    const CivilTime c = civilTime(t);
    return printed("-%02d%02d%02d", c.year % 100, c.month, c.day);
}

std::string formatStampYYMMDDHHNN(DayTime t) {
    const CivilTime c = civilTime(t);
    return printed("-%02d%02d%02d-%02d%02d", c.year % 100, c.month, c.day, c.hour, c.minute);
}

}  // namespace aerotrace
