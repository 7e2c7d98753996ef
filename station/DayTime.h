#pragma once
// Local date and time as days since 30 December 1899; the fraction is the time of day.
#include <cstdint>
#include <string>

namespace aerotrace {

using DayTime = double;

constexpr double kSecondsPerDay = 86400.0;
constexpr DayTime kOneSecond = 1.0 / kSecondsPerDay;

// The span of Unix times that have a DayTime: the years 1 to 9999.
constexpr double kEarliestUnixSeconds = -62135596800.0;
constexpr double kLatestUnixSeconds = 253402300799.0;

// Unix seconds (UTC) to local DayTime, in the machine's time zone; 0 (no time) outside
// kEarliestUnixSeconds .. kLatestUnixSeconds.
DayTime dayTimeFromUnixSeconds(double unixSeconds);
// Local DayTime back to Unix seconds (UTC).
double unixSecondsFromDayTime(DayTime t);
// The local DayTime of a civil date and time.
DayTime makeDayTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                    int millisecond = 0);

struct CivilTime {
    int year, month, day, hour, minute, second, millisecond;
};
CivilTime civilTime(DayTime t);

// Text forms used by the lists and logs; every one writes two-digit fields.
std::string formatTime(DayTime t);             // "hh:nn:ss"
std::string formatTimeMs(DayTime t);           // "hh:nn:ss.zzz"
std::string formatTimeMsParen(DayTime t);      // "hh:nn:ss (zzz)"
std::string formatDate(DayTime t);             // "yyyy/mm/dd"
std::string formatShortDate(DayTime t);        // the short date text "dd.mm.yyyy"
std::string formatStampYYMMDD(DayTime t);      // "-yymmdd"
std::string formatStampYYMMDDHHNN(DayTime t);  // "-yymmdd-hhnn"

// Appends "hh:nn:ss (zzz)" without allocating when the string has capacity.
void appendTimeMsParen(std::string& out, DayTime t);

}  // namespace aerotrace
