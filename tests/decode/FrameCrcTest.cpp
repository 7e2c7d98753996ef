/*
 * Checks the frame parity against known frames, then its choice of length, then the table-driven
 * form against the bitwise one over single-bit and pseudo-random messages.
 */
#include <gtest/gtest.h>

#include "DecodeTestSupport.h"
#include "decode/FrameCrc.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

// The parity covers the 11 bytes before the three parity bytes. 8D is format 17, a long frame, so
// both calls must agree.
TEST(FrameCrc, EqualsTheParityOfKnownSquitters) {
    struct Case {
        const char* frame;
        uint32_t parity;
    };
    const Case cases[] = {
        {"8D4840D6202CC371C32CE0576098", 0x576098},  // identification KLM1023
        {"8D40621D58C382D690C8AC2863A7", 0x2863A7},  // airborne position
    };
    for (const Case& c : cases) {
        const RawFrame f = FrameFromHex(c.frame);
        EXPECT_EQ(FrameCrc(f.data, 11), c.parity) << c.frame;
        EXPECT_EQ(FrameCrc(f.data), c.parity) << "length from the downlink format";
    }
}

// 5D is format 11, so bytes 0 to 3 are covered and 4 to 6 hold the parity. XORing the computed
// parity twice cancels it and leaves 123456.
TEST(FrameCrc, ShortFramesCoverFourBytes) {
    RawFrame f = FrameFromHex("5D484FDE000000");
    f.data[7] = 0xFF;  // beyond a short frame: never part of its parity
    EXPECT_EQ(FrameCrc(f.data), FrameCrc(f.data, 4));
    EXPECT_EQ(AddressFromParity(WithParity(f, 0x123456)), 0x123456u);
}

TEST(FrameCrc, TableFormAgreesWithTheBitwiseRegister) {
    uint8_t data[11] = {};
    // Every single-bit message of both lengths: each table entry is reached.
    for (std::size_t length : {std::size_t(4), std::size_t(11)})
        for (std::size_t bit = 0; bit < length * 8; ++bit) {
            std::fill(std::begin(data), std::end(data), 0);
            // Bits count from the top of each byte: bit 10 is 20 hexadecimal in byte 1.
            data[bit / 8] = uint8_t(0x80 >> (bit % 8));
            ASSERT_EQ(FrameCrc(data, length), FrameCrcBitwise(data, length))
                << length << " " << bit;
        }
    // And a run of pseudo-random messages.
    uint32_t seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        for (uint8_t& b : data) {
            seed = seed * 1103515245u + 12345u;
            b = uint8_t(seed >> 24);
        }
        const std::size_t length = round % 2 ? 11 : 4;
        ASSERT_EQ(FrameCrc(data, length), FrameCrcBitwise(data, length)) << round;
    }
}

}  // namespace
