// The batch load's address guess: for every format it loads entries for, the guess is the
// address the parity check of that format arrives at.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DecodeTestSupport.h"
#include "decode/TableWarmup.h"
#include "tests/support/DecoderParts.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

TEST(TableWarmup, AddressGuessAgreesWithTheParityChecks) {
    QTemporaryDir dir;
    testsupport::DecoderParts parts(256, dir.path().toStdString() + "/");
    struct Case {
        const char* name;
        RawFrame frame;
        bool position;
    };
    const uint32_t overlaid = 0x4840D6;
    const Case cases[] = {
        {"DF0", WithParity(FrameFromHex("02E19718000000"), overlaid), false},
        {"DF4", WithParity(FrameFromHex("20001690000000"), overlaid), false},
        {"DF5", WithParity(FrameFromHex("28001A10000000"), overlaid), false},
        {"DF16", WithParity(FrameFromHex("80E19718580B3A00000000000000"), overlaid), false},
        {"DF20", WithParity(FrameFromHex("A000083E202CC371C31DE0000000"), overlaid), false},
        {"DF21", WithParity(FrameFromHex("A8001A10202CC371C31DE0000000"), overlaid), false},
        {"DF11", WithParity(FrameFromHex("5D3C6586000000"), 0), false},
        {"DF17 position", WithParity(FrameFromHex("8D3C658658B9860A7C5C6A000000"), 0), true},
        {"DF17 velocity", WithParity(FrameFromHex("8D3C658699112E1B100413000000"), 0), false},
        {"DF18 position", WithParity(FrameFromHex("903C658638B9860A7C5C6A000000"), 0), true},
    };
    for (const Case& c : cases) {
        parts.intake.getnextframe(c.frame);
        parts.decoder.Decode();
        EXPECT_EQ(likelyAddress(c.frame), parts.decoder.context().address) << c.name;
        EXPECT_EQ(carriesPosition(c.frame), c.position) << c.name;
    }
    // A status frame and an extended-length message name no address to load.
    EXPECT_EQ(likelyAddress(FrameFromHex("B800000000000000000000000000")), 0u);
    EXPECT_EQ(likelyAddress(FrameFromHex("C800000000000000000000000000")), 0u);
}

}  // namespace
