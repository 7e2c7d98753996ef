#include "gps/NmeaSentence.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "gps/NmeaBuffer.h"

namespace aerotrace {

namespace {

// The fields of a sentence, front to back. A field ends at a "," or a "*" (which goes with
// it) or at the end of the sentence.
class Fields {
  public:
    explicit Fields(std::string_view rest) : rest_(rest) {}
    std::string_view next() {
        std::size_t n = 0;
        while (n < rest_.size() && rest_[n] != ',' && rest_[n] != '*') ++n;
        const std::string_view field = rest_.substr(0, n);
        rest_.remove_prefix(n < rest_.size() ? n + 1 : n);
        return field;
    }
    std::string_view peek() const { return Fields(rest_).next(); }

  private:
    std::string_view rest_;
};

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A whole number with an optional sign that fits 32 bits.
bool toInt(std::string_view s, int32_t& out) {
    // A "+" may stand where a "-" may.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;
    }
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

// Digits read as the fraction after a decimal point: "5" is 0.5, "25" 0.25.
double fractionOf(std::string_view digits) {
    double value = 0, scale = 1;
    for (const char c : digits) {
        scale /= 10;
        value += (c - '0') * scale;
    }
    return value;
}

void readInteger(std::string_view f, int32_t& out) {
    int32_t v = 0;
    if (toInt(f, v)) out = v;
}

int32_t gsvInteger(std::string_view f) {
    int32_t v = -1;
    return toInt(f, v) ? v : -1;
}

// Integer part and digits after "."; a field that does not convert gives 0.
double decimal(std::string_view f) {
    const std::size_t dot = f.find('.');
    int32_t whole = 0;
    if (!toInt(f.substr(0, dot), whole)) return 0;
    double value = std::fabs(static_cast<double>(whole));
    if (dot != std::string_view::npos) {
        const std::string_view digits = f.substr(dot + 1);
        if (!digits.empty() && !allDigits(digits)) return 0;
        value += fractionOf(digits);
    }
    return f.front() == '-' ? -value : value;
}

// "ddmm.mmmm" (latitude, 2 degree digits) or "dddmm.mmmm" (longitude, 3) with its
// hemisphere; positive is the hemisphere named in `positive`. A value past the pole or the
// date line, or with 60 minutes or more, is no place: the map would be centred off the
// world.
void readCoordinate(Fields& fields, std::size_t degreeDigits, char positive, char negative,
                    double& out) {
    const std::string_view value = fields.next();
    const std::string_view hemisphere = fields.next();
    if (value.empty() || hemisphere.size() != 1) return;
    if (hemisphere[0] != positive && hemisphere[0] != negative) return;
    const std::size_t dot = value.find('.');
    if (dot == std::string_view::npos) return;
    const std::string_view whole = value.substr(0, dot);
    const std::string_view degrees = whole.substr(0, degreeDigits);
    const std::string_view minutes = whole.substr(std::min(degreeDigits, whole.size()), 2);
    const std::string_view digits = value.substr(dot + 1);
    if (!allDigits(degrees) || !allDigits(minutes) || !allDigits(digits)) return;
    int32_t d = 0, m = 0;
    if (!toInt(degrees, d) || !toInt(minutes, m)) return;
    const double result = d + (m + fractionOf(digits)) / 60.0;
    if (m >= 60 || result > (degreeDigits == 2 ? 90.0 : 180.0)) return;
    out = hemisphere[0] == negative ? -result : result;
}

// "hhmmss" with any fraction after "."; the UTC time of day on the local date `today`.
void readTime(std::string_view f, DayTime today, DayTime& out) {
    const std::string_view hms = f.substr(0, f.find('.'));
    if (hms.size() != 6 || !allDigits(hms)) return;
    const int h = (hms[0] - '0') * 10 + hms[1] - '0';
    const int m = (hms[2] - '0') * 10 + hms[3] - '0';
    const int s = (hms[4] - '0') * 10 + hms[5] - '0';
    if (h > 23 || m > 59 || s > 59) return;
    out = std::floor(today) + (h * 3600 + m * 60 + s) * kOneSecond;
}

// "ddmmyy", years from 2000.
void readDate(std::string_view f, DayTime& out) {
    if (f.size() != 6 || !allDigits(f)) return;
    const int d = (f[0] - '0') * 10 + f[1] - '0';
    const int m = (f[2] - '0') * 10 + f[3] - '0';
    const int y = 2000 + (f[4] - '0') * 10 + f[5] - '0';
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return;
    if (m == 2 && d == 29 && y % 4 != 0) return;  // 2000 to 2099: every fourth year
    out = makeDayTime(y, m, d);
}

// A decimal with its unit field: kept only in metres and when not 0.
void readMetres(Fields& fields, double& out) {
    const double v = decimal(fields.next());
    if (fields.next() == "M" && v != 0) out = v;
}

void readStatus(std::string_view f, bool& valid) {
    if (f == "A") valid = true;
    if (f == "V") valid = false;
}

void readGga(Fields& f, GpsFix& fix, DayTime today) {
    readTime(f.next(), today, fix.fixTime);
    readCoordinate(f, 2, 'N', 'S', fix.latitude);
    readCoordinate(f, 3, 'E', 'W', fix.longitude);
    readInteger(f.next(), fix.fixQuality);
    readInteger(f.next(), fix.satellitesInUse);
    fix.hdop = decimal(f.next());
    readMetres(f, fix.altitude);
    readMetres(f, fix.geoidSeparation);
}

void readRmc(Fields& f, GpsFix& fix, DayTime today) {
    readTime(f.next(), today, fix.fixTime);
    readStatus(f.next(), fix.valid);
    readCoordinate(f, 2, 'N', 'S', fix.latitude);
    readCoordinate(f, 3, 'E', 'W', fix.longitude);
    fix.speed = decimal(f.next());
    fix.course = decimal(f.next());
    readDate(f.next(), fix.fixDate);
}

void readGll(Fields& f, GpsFix& fix, DayTime today) {
    readCoordinate(f, 2, 'N', 'S', fix.latitude);
    readCoordinate(f, 3, 'E', 'W', fix.longitude);
    readTime(f.next(), today, fix.fixTime);
    readStatus(f.next(), fix.valid);
}

void readGsa(Fields& f, GpsFix& fix) {
    f.next();  // selection mode: automatic or manual
    readInteger(f.next(), fix.fixMode);
    // Twelve satellite numbers, not kept. A receiver that sends fewer has its PDOP where a
    // number should be: the skipping ends before it.
    for (int i = 0; i < 12; ++i) {
        const std::string_view number = f.peek();
        int32_t ignored = 0;
        if (!number.empty() && !toInt(number, ignored)) break;
        f.next();
    }
    fix.pdop = decimal(f.next());
    fix.hdop = decimal(f.next());
    fix.vdop = decimal(f.next());
}

void readGsv(Fields& f, GpsFix& fix) {
    fix.messageCount = gsvInteger(f.next());
    fix.messageNumber = gsvInteger(f.next());
    fix.satellitesInView = gsvInteger(f.next());
    // Four satellites a message; message m holds entries (m - 1) * 4 to (m - 1) * 4 + 3,
    // of which only 0 to 12 are filled.
    const int64_t first = (int64_t{fix.messageNumber} - 1) * 4;
    for (int p = 0; p < 4; ++p) {
        const int64_t entry = first + p;
        if (fix.messageNumber <= 0 || entry > 12) break;
        GpsSatellite& s = fix.satellites[static_cast<std::size_t>(entry)];
        s.number = gsvInteger(f.next());
        s.elevation = gsvInteger(f.next());
        s.azimuth = gsvInteger(f.next());
        s.snr = gsvInteger(f.next());
    }
}

}  // namespace

bool readNmeaSentence(std::string_view sentence, GpsFix& fix, DayTime today) {
    if (sentence.size() <= 9 || sentence.front() != '$') return false;
    const std::string_view talker = sentence.substr(1, 2);
    const std::string_view type = sentence.substr(3, 3);
    // The checksum is no field.
    if (NmeaBuffer::hasChecksum(sentence)) sentence.remove_suffix(3);
    Fields fields(sentence);
    fields.next();  // the address: talker and type
    if (talker != "GP") return false;
    if (type == "GGA")
        readGga(fields, fix, today);
    else if (type == "RMC")
        readRmc(fields, fix, today);
    else if (type == "GLL")
        readGll(fields, fix, today);
    else if (type == "GSA")
        readGsa(fields, fix);
    else if (type == "GSV")
        readGsv(fields, fix);
    else
        return false;
    return true;
}

}  // namespace aerotrace
