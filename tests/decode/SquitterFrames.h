#pragma once
// Building extended squitters with correct parity, and a fixture of the decoding parts that
// feeds them through the frame ring and the frame decoder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "decode/CprMath.h"
#include "decode/FrameCrc.h"
#include "decode/SquitterFields.h"
#include "tests/support/DecoderParts.h"

namespace aerotrace::test {

using Frame = std::array<uint8_t, 14>;
using Me = std::array<uint8_t, 7>;

constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;

inline Frame FrameFromHex(std::string_view hex) {
    Frame f{};
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (std::size_t i = 0; i + 1 < hex.size() && i / 2 < f.size(); i += 2)
        f[i / 2] = uint8_t(nibble(hex[i]) << 4 | nibble(hex[i + 1]));
    return f;
}

// The extended-squitter fields of a frame.
inline void ReadFields(const Frame& frame, SquitterFields& es) {
    uint8_t data[14];
    std::memcpy(data, frame.data(), sizeof data);
    bool badChar = false;
    ReadSquitterFields(data, es, badChar);
}

// A long frame: DF and CA/CF/AF, the address, the ME field, and its parity.
inline Frame Squitter(uint32_t address, const Me& me, int df = 17, int low3 = 5) {
    Frame f{};
    f[0] = uint8_t(df << 3 | low3);
    f[1] = uint8_t(address >> 16);
    f[2] = uint8_t(address >> 8);
    f[3] = uint8_t(address);
    std::memcpy(&f[4], me.data(), me.size());
    const uint32_t parity = FrameCrc(f.data(), 11);
    f[11] = uint8_t(parity >> 16);
    f[12] = uint8_t(parity >> 8);
    f[13] = uint8_t(parity);
    return f;
}

// Packs fields into the 56 ME bits, most significant first.
class MeWriter {
  public:
    MeWriter& put(uint32_t value, int bits) {
        for (int b = bits - 1; b >= 0; --b, ++pos_)
            if ((value >> b) & 1) me_[pos_ / 8] |= uint8_t(0x80 >> (pos_ % 8));
        return *this;
    }
    Me done() const { return me_; }

  private:
    Me me_{};
    int pos_ = 0;
};

// Identification from eight 6-bit codes.
inline Me IdentificationMe(int tc, const std::array<int, 8>& codes) {
    MeWriter w;
    w.put(tc, 5).put(0, 3);
    for (int c : codes) w.put(c, 6);
    return w.done();
}

inline Me IdentificationMe(int tc, std::string_view text) {
    std::array<int, 8> codes{};
    for (std::size_t i = 0; i < 8; ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        codes[i] = c >= 'A' && c <= 'Z' ? c - 'A' + 1 : c >= '0' && c <= '9' ? c - '0' + 48 : 32;
    }
    return IdentificationMe(tc, codes);
}

// tc 9..18, 20..22: surveillance status, antenna flag, altitude, time, F, lat, lon.
inline Me AirbornePositionMe(int tc, int altCode, bool odd, cpr::Encoded cpr) {
    return MeWriter()
        .put(tc, 5)
        .put(0, 3)
        .put(altCode, 12)
        .put(0, 1)
        .put(odd, 1)
        .put(cpr.lat, 17)
        .put(cpr.lon, 17)
        .done();
}

// tc 5..8: movement and ground track left 0.
inline Me SurfacePositionMe(int tc, bool odd, cpr::Encoded cpr) {
    return MeWriter()
        .put(tc, 5)
        .put(0, 15)
        .put(0, 1)
        .put(odd, 1)
        .put(cpr.lat, 17)
        .put(cpr.lon, 17)
        .done();
}

// tc 19 subtype 1, 2: intent change, IFR, NUC, east-west and north-south velocity, rate.
inline Me GroundVelocityMe(int st, int dew, int vew, int dns, int vns, int vrSign, int vrCode) {
    return MeWriter()
        .put(19, 5)
        .put(st, 3)
        .put(0, 5)
        .put(dew, 1)
        .put(vew, 10)
        .put(dns, 1)
        .put(vns, 10)
        .put(0, 1)
        .put(vrSign, 1)
        .put(vrCode, 9)
        .done();
}

// tc 19 subtype 3, 4: heading status and heading, airspeed type and airspeed, rate.
inline Me AirspeedMe(int st, int headingStatus, int headingCode, int airspeed, int vrSign,
                     int vrCode) {
    return MeWriter()
        .put(19, 5)
        .put(st, 3)
        .put(0, 5)
        .put(headingStatus, 1)
        .put(headingCode, 10)
        .put(0, 1)
        .put(airspeed, 10)
        .put(0, 1)
        .put(vrSign, 1)
        .put(vrCode, 9)
        .done();
}

// The 12-bit altitude code with Q = 1 (25 ft steps) for an altitude in feet.
inline int AltitudeCode25(int feet) {
    const int n = (feet + 1000) / 25;  // 11 bits around the Q bit (bit 4)
    return ((n & 0x7F0) << 1) | 0x10 | (n & 0xF);
}

class RecordingServer : public DecodedDataServerOutlet {
  public:
    void ServerSendId(int slot) override {
        ++idMessages;
        lastIdSlot = slot;
    }
    int idMessages = 0;
    int lastIdSlot = -1;
};

inline std::string TempFolder() {
    static std::atomic<int> counter{0};
    auto dir =
        std::filesystem::temp_directory_path() /
        ("aerotrace-squitter-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

// The decoding parts of a small station at a fixed time with its receiver at 50 N 8 E.
class SquitterStation : public ::testing::Test {
  protected:
    SquitterStation() : folder_(TempFolder()), parts(256, folder_) {
        parts.clock.set(makeDayTime(2024, 5, 1, 12, 0, 0));
        parts.apply.decodedServer = &server;
        SetReceiver(50.0, 8.0);
    }
    ~SquitterStation() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void SetReceiver(double latDeg, double lonDeg) {
        parts.view.NewReceiverPosition(latDeg * kRadPerDeg, lonDeg * kRadPerDeg);
    }

    // One frame through the ring and the frame decoder; the decoded line.
    std::string Feed(const Frame& frame) {
        RawFrame raw;
        std::memcpy(raw.data, frame.data(), frame.size());
        raw.time = parts.clock.now();
        parts.intake.getnextframe(raw);
        parts.decoder.Decode();
        return parts.decoder.context().line.text();
    }
    std::string FeedAfter(double seconds, const Frame& frame) {
        parts.clock.advanceSeconds(seconds);
        return Feed(frame);
    }

    PlaneRecord& Plane(uint32_t address) {
        const int slot = parts.planes.FindPlane(address);
        EXPECT_LT(slot, parts.planes.capacity()) << "no aircraft " << std::hex << address;
        return parts.planes[slot < parts.planes.capacity() ? slot : 0];
    }

    // An airborne position frame of the aircraft at (lat, lon).
    static Frame AirborneAt(uint32_t address, double lat, double lon, bool odd, int feet = 30000,
                            int tc = 11) {
        return Squitter(address,
                        AirbornePositionMe(tc, AltitudeCode25(feet), odd,
                                           cpr::Encode(lat, lon, odd, cpr::Kind::Airborne)));
    }
    static Frame SurfaceAt(uint32_t address, double lat, double lon, bool odd, int tc = 6) {
        return Squitter(address,
                        SurfacePositionMe(tc, odd, cpr::Encode(lat, lon, odd, cpr::Kind::Surface)));
    }

    std::string folder_;
    RecordingServer server;
    testsupport::DecoderParts parts;
};

}  // namespace aerotrace::test
