/*
 * Turns SBS text into SbsMessage values, or refuses a line at the first check it fails.
 * readSbsStream cuts a stream at LF and hands each piece that is not blank to readSbsLine, which
 * trims it and has a LineReader split it at the commas. The tag decides how many fields there must
 * be and how far the reading goes: ten fields common to all tags, then a callsign, then the MSG
 * values. An optional field that is empty leaves its value unset, so absent stays distinct from
 * zero. A message half filled when a check fails is dropped.
 */
#include "SbsReader.h"

#include <charconv>

namespace aerotrace::interop {
namespace {

// One record tag and the exact number of fields its line must have, the tag included.
struct Form {
    const char* tag;
    std::size_t fields;
};
// The smallest count is 10, so once the count has matched, read can index f[0] to f[9] for every
// tag without a further check.
constexpr Form kForms[] = {{"MSG", 22}, {"AIR", 10}, {"ID", 11},
                           {"SEL", 11}, {"STA", 11}, {"CLK", 10}};

// False for empty text, so callers that allow an empty field test for that first.
bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Succeeds only if from_chars uses up the whole text: "38000.5" read into an int stops at the
// point and is refused, though 38000 has by then been stored in out. Leading blanks and a plus
// sign are refused too.
template <typename T>
bool number(std::string_view s, T& out) {
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// "yyyy/mm/dd" and "hh:mm:ss.zzz".
bool isDate(std::string_view s) {
    // The length is tested first, which keeps the indexing and substr calls after it within the
    // text. The day is held to 1..31 whatever the month, so 2026/02/31 passes as a form.
    int month = 0, day = 0;
    return s.size() == 10 && s[4] == '/' && s[7] == '/' && allDigits(s.substr(0, 4)) &&
           number(s.substr(5, 2), month) && number(s.substr(8, 2), day) && month >= 1 &&
           month <= 12 && day >= 1 && day <= 31;
}
bool isTime(std::string_view s) {
    // The fraction must have exactly three digits. A second of 60 passes, as a leap second is
    // written.
    int h = 0, m = 0, sec = 0;
    return s.size() == 12 && s[2] == ':' && s[5] == ':' && s[8] == '.' &&
           number(s.substr(0, 2), h) && number(s.substr(3, 2), m) && number(s.substr(6, 2), sec) &&
           allDigits(s.substr(9, 3)) && h < 24 && m < 60 && sec < 61;
}

// Up to eight capitals, digits and blanks; shorter text needs no padding.
bool isCallsign(std::string_view s) {
    if (s.size() > 8) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ')) return false;
    return true;
}

// A squawk is four octal digits, so 7700 passes and 7800 does not.
bool isSquawk(std::string_view s) {
    if (s.size() != 4) return false;
    for (char c : s)
        if (c < '0' || c > '7') return false;
    return true;
}

// Reads one line at a time; it keeps only the pointer for the reason, which may be null.
class LineReader {
  public:
    explicit LineReader(std::string* error) : error_(error) {}

    // Returns false so that a check can report and leave read in one statement. The field is
    // counted from 1, while the vector f counts from 0: f[4] is field 5.
    bool fail(std::size_t field, const char* why) {
        if (error_) *error_ = "field " + std::to_string(field) + ": " + why;
        return false;
    }

    // On false, m may hold some of the fields already, so the caller must not use it.
    bool read(std::string_view line, SbsMessage& m) {
        // The views point into the caller's line; what goes into m is copied, so the message
        // outlives the text.
        std::vector<std::string_view> f;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = line.find(',', start);
            // At the last field comma is npos, and substr cuts the oversized length to the end of
            // the line. A trailing comma therefore yields one more, empty field, which the count
            // needs.
            f.push_back(line.substr(start, comma - start));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        const Form* form = nullptr;
        for (const Form& candidate : kForms)
            if (f[0] == candidate.tag) form = &candidate;
        if (!form) return fail(1, "not a record tag");
        // The number reported here is how many fields were found, not the place of a wrong one.
        if (f.size() != form->fields) return fail(f.size(), "wrong number of fields");
        m.tag = std::string(f[0]);
        const bool isMsg = m.tag == "MSG";

        if (isMsg) {
            // An MSG line must have its type, as number refuses an empty field; the other tags may
            // leave it out.
            if (!number(f[1], m.type) || m.type < 1 || m.type > 8)
                return fail(2, "transmission type not 1..8");
        } else if (!f[1].empty() && !allDigits(f[1])) {
            return fail(2, "not a number");
        }
        // Fields 3, 4 and 6 may be empty, and their values are checked but not kept.
        for (std::size_t i : {2u, 3u, 5u})
            if (!f[i].empty() && !allDigits(f[i])) return fail(i + 1, "not a number");
        if (f[4].size() != 6 ||
            f[4].find_first_not_of("0123456789ABCDEFabcdef") != std::string_view::npos)
            return fail(5, "not a 24-bit address in 6 hex digits");
        // The result needs no check: six hex digits were just confirmed, and they fit in 24 bits.
        std::from_chars(f[4].data(), f[4].data() + 6, m.address, 16);
        if (!isDate(f[6])) return fail(7, "not a date yyyy/mm/dd");
        if (!isTime(f[7])) return fail(8, "not a time hh:mm:ss.zzz");
        if (!isDate(f[8])) return fail(9, "not a date yyyy/mm/dd");
        if (!isTime(f[9])) return fail(10, "not a time hh:mm:ss.zzz");
        m.generated = std::string(f[6]) + " " + std::string(f[7]);
        m.logged = std::string(f[8]) + " " + std::string(f[9]);
        // AIR and CLK lines end here, and f[10] does not exist for them.
        if (f.size() == 10) return true;

        if (!f[10].empty()) {
            if (!isCallsign(f[10])) return fail(11, "not a callsign");
            m.callsign = std::string(f[10]);
        }
        // ID, SEL and STA lines have eleven fields, so reading on would run past the end of f.
        if (!isMsg) return true;

        // emplace sets the optional before the text is parsed, which is harmless only because a
        // failed read discards the message.
        if (!f[11].empty() && !number(f[11], m.altitude.emplace()))
            return fail(12, "altitude not a whole number");
        if (!f[12].empty() && (!number(f[12], m.groundSpeed.emplace()) || *m.groundSpeed < 0))
            return fail(13, "ground speed not a number of 0 or more");
        // The range takes in both ways of writing a track, -180..180 and 0..360: west may come as
        // -90 or 270.
        if (!f[13].empty() &&
            (!number(f[13], m.track.emplace()) || *m.track < -180 || *m.track > 360))
            return fail(14, "track not a number of degrees");
        if (f[14].empty() != f[15].empty()) return fail(15, "latitude without longitude");
        if (!f[14].empty()) {
            if (!number(f[14], m.latitude.emplace()) || *m.latitude < -90 || *m.latitude > 90)
                return fail(15, "latitude not a number of degrees");
            if (!number(f[15], m.longitude.emplace()) || *m.longitude < -180 || *m.longitude > 180)
                return fail(16, "longitude not a number of degrees");
        }
        if (!f[16].empty() && !number(f[16], m.verticalRate.emplace()))
            return fail(17, "vertical rate not a whole number");
        if (!f[17].empty()) {
            if (!isSquawk(f[17])) return fail(18, "squawk not four octal digits");
            // Kept as text so that leading zeros survive.
            m.squawk = std::string(f[17]);
        }
        // In the order of fields 19 to 22, so that index i belongs to f[18 + i].
        std::optional<bool>* flags[] = {&m.alert, &m.emergency, &m.spi, &m.onGround};
        for (std::size_t i = 0; i < 4; ++i) {
            const std::string_view v = f[18 + i];
            if (v.empty()) continue;
            // Both 1 and -1 mean true; an empty flag stays unset.
            if (v != "0" && v != "1" && v != "-1") return fail(19 + i, "flag not 0, 1 or -1");
            *flags[i] = v != "0";
        }
        return true;
    }

  private:
    std::string* error_;
};

// Returns a view into the same text. A piece made of CRs alone becomes empty, which readSbsStream
// then skips.
std::string_view trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == '\r' || line.front() == ' ')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

}  // namespace

std::optional<SbsMessage> readSbsLine(std::string_view line, std::string* error) {
    SbsMessage m;
    LineReader reader(error);
    if (!reader.read(trimmed(line), m)) return std::nullopt;
    return m;
}

std::vector<SbsMessage> readSbsStream(const std::string& stream,
                                      std::vector<std::string>* rejected) {
    std::vector<SbsMessage> messages;
    std::size_t start = 0;
    while (start < stream.size()) {
        std::size_t end = stream.find('\n', start);
        // A last line without LF is still read; start then moves past the end and the loop stops.
        if (end == std::string::npos) end = stream.size();
        const std::string_view line = trimmed(std::string_view(stream).substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;  // dump1090's heartbeat is an empty line
        // No error pointer is passed, so a rejected line is kept as trimmed text without the
        // reason.
        if (auto m = readSbsLine(line))
            messages.push_back(std::move(*m));
        else if (rejected)
            rejected->emplace_back(line);
    }
    return messages;
}

}  // namespace aerotrace::interop
