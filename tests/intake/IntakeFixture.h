#pragma once
// The decoding parts of a station with a fixed clock, and helpers to read what the intake
// pushed into the ring.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "tests/support/DecoderParts.h"

namespace aerotrace::testing {

// The 14 data bytes of a frame as upper-case hex, trailing zero bytes of a short frame
// left off, so expectations read like the frames on the wire.
inline std::string frameHex(const RawFrame& frame) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const bool isLong = frame.data[0] >= 0x80;  // DF16 and above are 112-bit frames
    std::string hex;
    for (int i = 0; i < (isLong ? 14 : 7); ++i) {
        hex.push_back(kHex[frame.data[i] >> 4]);
        hex.push_back(kHex[frame.data[i] & 15]);
    }
    for (int i = isLong ? 14 : 7; i < 14; ++i)
        if (frame.data[i] != 0) hex += "?";  // a short frame with stray bytes shows it
    return hex;
}

inline std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(char(v));
    return s;
}

class IntakeFixture : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    testsupport::DecoderParts parts{256, dir.path().toStdString() + "/"};
    Intake& intake = parts.intake;
    const DayTime start = makeDayTime(2026, 12, 21, 9, 5, 30);

    void SetUp() override { parts.clock.set(start); }

    // Every frame waiting in the ring, oldest first; the ring is empty afterwards.
    std::vector<RawFrame> drain() {
        std::vector<RawFrame> frames;
        RawFrame frame;
        while (parts.ring.take(frame)) frames.push_back(frame);
        return frames;
    }
    std::vector<std::string> drainHex() {
        std::vector<std::string> hex;
        for (const RawFrame& f : drain()) hex.push_back(frameHex(f));
        return hex;
    }
    // A receive buffer holding text, its arrival at the clock's time.
    TrxString buffer(std::string text) {
        TrxString rx;
        rx.text = std::move(text);
        rx.rxTime = rx.prevTime = parts.clock.now();
        return rx;
    }
    int memoLinesStartingWith(std::string_view prefix) const {
        int n = 0;
        for (const auto& line : parts.memo1.lines()) n += line.starts_with(prefix) ? 1 : 0;
        return n;
    }
};

}  // namespace aerotrace::testing
