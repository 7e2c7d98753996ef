#include "station/DayTime.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <cstdio>

namespace aerotrace {
namespace {

const QDate kEpoch(1899, 12, 30);

int64_t roundedMilliseconds(DayTime t) { return std::llround(t * kSecondsPerDay * 1000.0); }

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

DayTime dayTimeFromUnixSeconds(double unixSeconds) {
    const auto ms = static_cast<qint64>(std::floor(unixSeconds * 1000.0));
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime();
    const double days = double(kEpoch.daysTo(local.date()));
    const double fraction = (unixSeconds * 1000.0 - double(ms)) / 1000.0 / kSecondsPerDay;
    return days + local.time().msecsSinceStartOfDay() / 1000.0 / kSecondsPerDay + fraction;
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
