// The Kestrel command exchange on a real pseudo-terminal: the exact text of every command,
// and how answers are decoded. The test plays the decoder's side of the line itself.
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace aerotrace::test {
namespace {

// Plays the decoder's side of the line by hand and checks the Kestrel exchange in both directions.
// Commands are built in kestrelCmd and sent by Sende_Empfange(), which then reads the answer into
// kestrelReply; the menu handlers are tested through the text they write. SetUp opens the port and
// sets the Kestrel type directly, so no detection traffic comes before a test. Unless a test sends
// an answer itself the decoder is silent, and readings fall back to zero. The pseudo-terminal must
// be declared before the station, which needs its path.
class KestrelExchange : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(pty.portPath().empty());
        ASSERT_TRUE(link().openPort()) << link().port().errorText();
        link().DecoderDependend(DecoderType::Kestrel);
    }
    DecoderLink& link() { return ls.link(); }
    KestrelCommands& kestrel() { return ls.link().kestrel; }

    RawPty pty;
    LinkStation ls{pty.portPath()};
};

TEST_F(KestrelExchange, CommandBytesAreHexPairsWithDashesAndCarriageReturn) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* text;
    };
    const Case cases[] = {
        {{0x00}, "#00-\r"},          {{0x43, 0x12}, "#43-12-\r"},
        {{0x43, 0x02}, "#43-02-\r"}, {{0x5A, 0x05, 0x01, 0x03}, "#5A-05-01-03-\r"},
        {{0xFF}, "#FF-\r"},
    };
    for (const Case& c : cases) {
        // The caller fills the buffer from index 0 and passes the number of bytes; the framing is
        // added on sending.
        for (size_t i = 0; i < c.bytes.size(); ++i) link().kestrelCmd[i] = c.bytes[i];
        link().Sende_Empfange(static_cast<int>(c.bytes.size()));
        EXPECT_TRUE(pty.wrote(c.text));
    }
    // Twenty bytes are the most one command carries: 62 characters.
    for (int i = 0; i < DecoderLink::kMaxCommandBytes; ++i) link().kestrelCmd[i] = 0xAB;
    // Asks for 25 bytes but gets 20: one '#', 20 * 3 characters and a carriage return make 62.
    link().Sende_Empfange(25);
    const std::string longest = pty.takeWritten(62);
    EXPECT_EQ(longest.size(), 62u);
    EXPECT_EQ(longest.substr(0, 7), "#AB-AB-");
    // No bytes: nothing is sent, the answer is still read.
    link().Sende_Empfange(0);
    EXPECT_TRUE(pty.wrote(""));
}

TEST_F(KestrelExchange, AnswerDecoding) {
    struct Case {
        std::string answer;
        std::vector<uint8_t> reply;  // the first bytes of kestrelReply
    };
    // Byte i is read from characters 3i + 2 and 3i + 3, counted from 1, and whatever stands
    // between the pairs is skipped. In "3G" the G counts as 0, which gives 0x30.
    const Case cases[] = {
        // 13 characters: four bytes; positions 1, 4, 7, 10, 13 are not looked at.
        {"x01y02z0Cw04v", {0x01, 0x02, 0x0C, 0x04, 0x00}},
        {"#00-00-0C-04-\r", {0x00, 0x00, 0x0C, 0x04, 0x00}},
        // Two characters give no byte at all.
        {"#4", {0, 0, 0}},
        // Lower case digits count; anything else is 0.
        {"#ab-zz-3G-", {0xAB, 0x00, 0x30}},
    };
    for (const Case& c : cases) {
        // A fill value other than 0 tells bytes that were cleared from bytes that were never
        // touched.
        for (auto& b : link().kestrelReply) b = 0x77;
        // The answer is put on the line first, so it is already there when the exchange reads.
        pty.send(c.answer);
        link().Sende_Empfange(0);
        for (size_t i = 0; i < c.reply.size(); ++i)
            EXPECT_EQ(link().kestrelReply[i], c.reply[i]) << c.answer << " byte " << i;
        // Only the first 11 bytes are cleared before an answer is read.
        if (c.answer.size() < 3 * 12) {
            // Byte 11 would need characters 35 and 36, so a shorter answer leaves the fill value
            // in place.
            EXPECT_EQ(link().kestrelReply[11], 0x77);
        }
    }
}

TEST_F(KestrelExchange, AnExchangeReadsOnlyFiftyCharacters) {
    pty.send(std::string(80, 'A'));
    link().Sende_Empfange(0);
    EXPECT_EQ(link().kestrelReply[15], 0xAA);  // 50 characters: bytes 0..15
    // Of the 80 characters, 50 are read and 30 stay on the line. Byte 16 would need character 51,
    // so byte 15 is the last one filled.
    EXPECT_EQ(link().port().bytesWaiting(), 30);
}

TEST_F(KestrelExchange, MenuCommandsSendTheirBytes) {
    struct Case {
        const char* name;
        std::function<void(DecoderLink&)> action;
        const char* written;
    };
    // The offset command carries a flag byte and the offset: 0x96 is 150, 0x69 is 105 and 0x50 is
    // 80. The flag byte is 01 by itself, 05 with near targets and 11 with automatic regulation. An
    // offset of 260 does not fit and is sent as FE, 254. The PWM values go low byte first: FF-01
    // is 0x01FF = 511 and 33-00 is 51, about ten to one like 50% and 5%.
    const Case cases[] = {
        {"150 mV with near targets",
         [](DecoderLink& l) {
             l.settings.nearTargets = true;
             l.kestrel.offsetItemClick(150);
         },
         "#39-02-05-96-\r"},
        {"off", [](DecoderLink& l) { l.kestrel.off1Click(); }, "#39-02-00-00-\r"},
        {"automatic flag",
         [](DecoderLink& l) {
             l.options().autoRegulation = true;
             l.kestrel.setAgcOffset(105);
         },
         "#39-02-11-69-\r"},
        {"near targets resends the offset in force",
         [](DecoderLink& l) {
             // Set by hand because the click sends the offset in force again, here 80, with the
             // near-targets flag added.
             l.kestrel.currentUrefOffset = 80;
             l.kestrel.closetargets1Click();
         },
         "#39-02-05-50-\r"},
        {"an offset above the byte stays below the resend value",
         [](DecoderLink& l) { l.kestrel.setAgcOffset(260); }, "#39-02-01-FE-\r"},
        {"test PWM 50%", [](DecoderLink& l) { l.kestrel.TestPWM501Click(); }, "#58-02-FF-01-\r"},
        {"test PWM 5%", [](DecoderLink& l) { l.kestrel.TestPWM51Click(); }, "#58-02-33-00-\r"},
        {"read offset", [](DecoderLink& l) { l.kestrel.readAgcOffset(); }, "#38-\r"},
        {"1 Mbit", [](DecoderLink& l) { l.kestrel.DecoderSetRS232Speed(1); },
         "#43-00-\r#5A-02-01-01-\r#5A-05-01-03-\r#43-00-\r"},
        {"without driver", [](DecoderLink& l) { l.kestrel.DecoderSetRS232Pol(1); },
         "#43-00-\r#5A-02-02-01-\r#5A-05-01-03-\r#43-00-\r"},
        {"enable MLAT pauses and sends the new mode byte",
         [](DecoderLink& l) {
             // Selecting mode 2 writes the first command. The click then adds the stop and 0x12,
             // which is mode 2 plus 0x10 for the time tag.
             l.setOutputMode(2);
             l.kestrel.usetimetag1Click();
         },
         "#43-02-\r#43-00-\r#43-12-\r"},
        {"enable heart beat", [](DecoderLink& l) { l.kestrel.enableheartbeat1Click(); },
         "#43-00-\r#43-40-\r"},
        {"binary data format", [](DecoderLink& l) { l.kestrel.binarydataformat1Click(); },
         "#43-00-\r#43-80-\r"},
        {"built-in tuner code", [](DecoderLink& l) { l.kestrel.C2308C8E001Click(); },
         "#43-00-\r#54-00-\r#43-00-\r"},
        {"individual tuner code",
         [](DecoderLink& l) { l.kestrel.i2cSendButtonClick("C2 30 8c 8e 00"); },
         "#43-00-\r#54-05-C2-30-8C-8E-00-\r#43-00-\r"},
        {"a 15-byte code sends the built-in code",
         [](DecoderLink& l) { l.kestrel.i2cSendButtonClick("1 2 3 4 5 6 7 8 9 a b c d e f"); },
         "#43-00-\r#54-00-\r#43-00-\r"},
        {"do not use I2C sends nothing", [](DecoderLink& l) { l.kestrel.donotuse1Click(); }, ""},
        {"U-signal", [](DecoderLink& l) { l.Label3Click(); },
         "#43-00-\r#51-01-00-\r#37-03-\r#43-00-\r"},
        {"U-ref", [](DecoderLink& l) { l.Label6Click(); },
         "#43-00-\r#51-00-00-\r#37-03-\r#43-00-\r"},
    };
    for (const Case& c : cases) {
        c.action(link());
        EXPECT_TRUE(pty.wrote(c.written)) << c.name;
        // Puts the shared station back for the next case. Fresh settings lose the port name, so it
        // is restored at once. The two flags live in the options and are cleared separately.
        // currentUrefOffset is not put back here, so a case that depends on it must set it.
        link().settings = DecoderSettings{};
        link().settings.port.name = pty.portPath();
        link().options().autoRegulation = false;
        link().options().kestrelBinary = false;
        link().setOutputMode(0);
        // Going back to mode 0 can itself write a command, which must not be counted for the next
        // case.
        pty.takeWritten(0);
    }
}

// Without an answer the cleared reply bytes stay 0. For the offset this gives kOffsetOff, although
// offsetItemFor(0) alone would give kOffsetNone; for the tuner it gives the bus failure, and for
// the voltage 0 mV.
TEST_F(KestrelExchange, SilentDecoderGivesTheNoAnswerReadings) {
    kestrel().readAgcOffset();
    EXPECT_EQ(link().settings.offsetItem, kOffsetOff);
    EXPECT_TRUE(ls.memoHas("Decoder: AGC-DISABLED !"));
    link().settings.i2c = I2cChoice::BuiltIn;
    kestrel().i2c2tuner();
    EXPECT_TRUE(ls.memoHas("I2C: failed to claim bus"));
    link().Label3Click();
    EXPECT_EQ(ls.station->status.label3, "U-signal = 0mV");
}

TEST_F(KestrelExchange, ResetLeavesThePortClosedAndForgetsTheZeroTime) {
    // Any value other than 0 will do; it only has to be seen to disappear.
    ls.station->intake.zeroTime = 45000.5;
    kestrel().decoderReset();
    EXPECT_TRUE(pty.wrote("#FF-\r"));
    EXPECT_FALSE(link().portOpen());
    EXPECT_EQ(ls.station->intake.zeroTime, 0);
    const auto& lines = ls.station->memo1.lines();
    // Guards the accesses below, where size() - 3 would wrap around on a shorter list.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "");
    EXPECT_EQ(lines[lines.size() - 2], " ");
    EXPECT_EQ(lines.back(), "finished");
    // A reset with the port closed opens it for the command.
    kestrel().decoderReset();
    EXPECT_TRUE(pty.wrote("#FF-\r"));
    EXPECT_FALSE(link().portOpen());
}

TEST_F(KestrelExchange, BootloaderOnlyAfterOk) {
    kestrel().activateBootloader1Click();
    EXPECT_TRUE(pty.wrote(""));
    ASSERT_EQ(ls.box.questions.size(), 1u);
    // The recorded question holds the caption and the text with '|' between them.
    EXPECT_EQ(ls.box.questions[0],
              "WARNING   ---   WARNING|This will activate the Bootloader and disable the "
              "decoder-function !\rTo use the decoder again, you will have to flash new "
              "firmware ! \r\rAre you really shure ?");
    // A refused question leaves the line silent and the port open.
    EXPECT_TRUE(link().portOpen());
    ls.box.answer = true;
    kestrel().activateBootloader1Click();
    // The stop comes first, then the bootloader command, then the reset. The port is closed
    // afterwards, as after any reset.
    EXPECT_TRUE(pty.wrote("#43-00-\r#5A-02-FE-FF-\r#FF-\r"));
    EXPECT_FALSE(link().portOpen());
}

TEST_F(KestrelExchange, OutputModeOneSendsNothingAndKeepsTheTimer) {
    link().setOutputMode(3);
    EXPECT_TRUE(pty.wrote("#43-03-\r"));
    EXPECT_TRUE(link().cycleTimerEnabled());
    EXPECT_TRUE(ls.memoHas("Mode: 0"));  // the line shows what the decoder answered
    // Mode 1 touches neither the line nor the timer, so the timer started by mode 3 keeps running
    // until mode 0 stops it.
    link().setOutputMode(1);
    EXPECT_TRUE(pty.wrote(""));
    EXPECT_TRUE(link().cycleTimerEnabled());
    link().setOutputMode(0);
    EXPECT_TRUE(pty.wrote("#43-00-\r"));
    EXPECT_FALSE(link().cycleTimerEnabled());
}

TEST_F(KestrelExchange, ModeByteCarriesTheFlags) {
    link().setOutputMode(4);
    link().settings.timeTagOn = true;
    link().settings.heartbeatOn = true;
    link().options().kestrelBinary = true;
    // Binary 0x80, heartbeat 0x40, time tag 0x10 and mode 4 add up to 0xD4.
    EXPECT_EQ(link().modeByte(), 0xD4);  // bit 5 stays 0
}

}  // namespace
}  // namespace aerotrace::test
