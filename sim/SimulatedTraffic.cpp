/*
 * Builds Mode-S frames for simulation in two ways. Generated frames are computed from the running
 * number alone, using a fixed table of aircraft, so the same number gives the same frame again;
 * their last three bytes come from the parity routine. Recorded frames are cut out of text and
 * keep the bytes they have, with no parity check, and are appended to the caller's list with times
 * counted from the first time found.
 */
#include "sim/SimulatedTraffic.h"

#include <cstdio>
#include <cstdlib>

namespace aerotrace {

// Bitwise division, highest bit first, over all but the last three bytes. The length must be at
// least 3.
uint32_t modeSParity(const uint8_t* bytes, int length) {
    uint32_t crc = 0;
    for (int i = 0; i < length - 3; ++i) {
        crc ^= static_cast<uint32_t>(bytes[i]) << 16;
        for (int bit = 0; bit < 8; ++bit) {
            crc <<= 1;
            // The constant includes bit 24, so the XOR also clears the bit just shifted out and
            // crc stays within 24 bits.
            if (crc & 0x1000000) crc ^= 0x1FFF409;
        }
    }
    return crc & 0xFFFFFF;
}

namespace {

// The data bytes must be in place first, since the parity is computed from them. A receiver that
// XORs its own parity with these three bytes gets the overlay back: 0, or the address.
void putParity(uint8_t* bytes, int length, uint32_t overlay) {
    const uint32_t p = modeSParity(bytes, length) ^ overlay;
    bytes[length - 3] = static_cast<uint8_t>(p >> 16);
    bytes[length - 2] = static_cast<uint8_t>(p >> 8);
    bytes[length - 1] = static_cast<uint8_t>(p);
}

// The six-bit code of an identification character.
uint8_t identCode(char c) {
    // A to Z become 1 to 26; digits keep their ASCII codes 48 to 57, which fit in six bits;
    // anything else becomes a blank, 32.
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A' + 1);
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c);
    return 32;
}

// The callsign must be padded to eight characters, because frame() reads exactly eight.
struct SimAircraft {
    uint32_t address;
    const char* callsign;
    int altitudeFt;
};

constexpr SimAircraft kAircraft[] = {
    {0x3C6586, "DLH4AB  ", 36000}, {0x4840D6, "KLM1023 ", 24000}, {0x400F2B, "BAW256  ", 38000},
    {0x3944ED, "AFR77TX ", 31000}, {0x4CA2D3, "RYR5KP  ", 12000}, {0x440172, "AUA12   ", 8000},
    {0x4B1805, "SWR3NE  ", 40000}, {0x3C4B2C, "EWG9KL  ", 17500},
};
constexpr int kKnownAircraft = sizeof(kAircraft) / sizeof(kAircraft[0]);

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// The limits keep the division and both modulo operations in frame() away from zero, and the index
// inside the table.
GeneratedTraffic::GeneratedTraffic(double framesPerSecond, int aircraft)
    : framesPerSecond_(framesPerSecond > 0 ? framesPerSecond : 1),
      aircraft_(aircraft < 1 ? 1 : (aircraft > kKnownAircraft ? kKnownAircraft : aircraft)) {}

SimFrame GeneratedTraffic::frame(int64_t k) const {
    SimFrame f;
    f.seconds = static_cast<double>(k) / framesPerSecond_;
    // k must not be negative. With 8 aircraft, k = 26 gives index 2 and kind 3, an identification
    // from BAW256; kinds 0 and 2 both give DF11.
    const SimAircraft& a = kAircraft[k % aircraft_];
    const int kind = static_cast<int>((k / aircraft_) % 4);
    uint8_t* b = f.bytes;
    if (kind == 3) {
        // DF17 identification: byte 0 DF 17 + CA 5, 1..3 address, 4 type code 4, 5..10 eight
        // six-bit characters, 11..13 parity.
        f.length = 14;
        b[0] = 0x8D;
        b[1] = static_cast<uint8_t>(a.address >> 16);
        b[2] = static_cast<uint8_t>(a.address >> 8);
        b[3] = static_cast<uint8_t>(a.address);
        b[4] = 4 << 3;
        uint64_t chars = 0;
        // The first character ends up in the top six of 48 bits, which are then written out
        // highest byte first.
        for (int i = 0; i < 8; ++i) chars = (chars << 6) | identCode(a.callsign[i]);
        for (int i = 0; i < 6; ++i) b[5 + i] = static_cast<uint8_t>(chars >> (40 - 8 * i));
        putParity(b, 14, 0);
    } else if (kind == 1) {
        // DF4: byte 0 DF 4 + FS 0, DR and UM 0, bits 20..32 the altitude code (Q bit set,
        // 25 ft steps), then the parity overlaid with the address.
        f.length = 7;
        // For 36000 ft n is 1480, and ac13 becomes 5888 + 0 + 16 + 8 = 5912, or 0x1718.
        const int n = (a.altitudeFt + 1000) / 25;
        // 13 bits C1 A1 C2 A2 C4 A4 M B1 Q B2 D2 B4 D4: N around M (bit 6) and Q (bit 4).
        const int ac13 = (n >> 5) << 7 | ((n >> 4) & 1) << 5 | 0x10 | (n & 0x0F);
        b[0] = 4 << 3;
        b[1] = 0;
        b[2] = static_cast<uint8_t>(ac13 >> 8);
        b[3] = static_cast<uint8_t>(ac13);
        putParity(b, 7, a.address);
    } else {
        // DF11 all-call reply: byte 0 DF 11 + CA 5, 1..3 address, parity with interrogator 0.
        f.length = 7;
        b[0] = 0x5D;
        b[1] = static_cast<uint8_t>(a.address >> 16);
        b[2] = static_cast<uint8_t>(a.address >> 8);
        b[3] = static_cast<uint8_t>(a.address);
        putParity(b, 7, 0);
    }
    return f;
}

// Times 100.0, none, 100.5 on three lines with frames give 0, 0.1 and 0.5 s. Frames are not sorted
// by time.
void parseRecording(std::string_view text, std::vector<SimFrame>& frames) {
    double first = -1;
    double last = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // An optional time: a decimal number and one blank.
        double seconds = last + 0.1;
        size_t digits = 0;
        while (digits < line.size() &&
               ((line[digits] >= '0' && line[digits] <= '9') || line[digits] == '.'))
            ++digits;
        if (digits > 0 && digits < line.size() && line[digits] == ' ') {
            const std::string number(line.substr(0, digits));
            const double t = std::strtod(number.c_str(), nullptr);
            // A parsed time has no sign, so a negative first can only mean that none was seen yet.
            if (first < 0) first = t;
            seconds = t - first;
            line.remove_prefix(digits + 1);
        }
        bool any = false;
        for (size_t star = line.find('*'); star != std::string_view::npos;
             star = line.find('*', star + 1)) {
            size_t n = 0;
            while (star + 1 + n < line.size() && hexDigit(line[star + 1 + n]) >= 0) ++n;
            // Only whole frames of 7 or 14 bytes pass, so the bytes below fit the array and every
            // digit is valid. After a rejected run the search goes on from the next star.
            if ((n != 14 && n != 28) || star + 1 + n >= line.size() || line[star + 1 + n] != ';')
                continue;
            SimFrame f;
            f.seconds = seconds;
            f.length = static_cast<int>(n / 2);
            for (int i = 0; i < f.length; ++i)
                f.bytes[i] = static_cast<uint8_t>(hexDigit(line[star + 1 + 2 * i]) * 16 +
                                                  hexDigit(line[star + 2 + 2 * i]));
            frames.push_back(f);
            any = true;
        }
        // A line without frames does not move the time that untimed lines continue from.
        if (any) last = seconds;
    }
}

// The text is gathered whole before parsing, so no line is split between two reads.
bool loadRecording(const std::string& path, std::vector<SimFrame>& frames) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::string text;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
    std::fclose(file);
    parseRecording(text, frames);
    return true;
}

}  // namespace aerotrace
