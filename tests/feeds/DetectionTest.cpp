// Connecting to a simulated decoder of each kind on a pseudo-terminal: what detection asks,
// what it shows, and how the mode and the cycle timer follow.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"

namespace aerotrace::test {
namespace {

// Connects a station to a simulated decoder and checks the whole course of detection: the commands
// the decoder received, the memo lines, the menus, the output mode and the cycle timer. Each test
// describes its simulator with kind(), starts it, builds the station on it, picks a decoder choice
// where needed and then calls connect(). Commands are compared either as a complete list, where
// order and extra entries count, or through sent(), which only looks for one exact command.
// Failures to detect or to open the port are covered too, as are disconnecting and connecting
// again.
SimulatedDecoderConfig kind(SimulatedDecoderConfig::Kind k, int version = 12) {
    SimulatedDecoderConfig c;
    c.kind = k;
    c.version = version;
    return c;
}

// The whole command has to match, closing carriage return included; its position in the list does
// not matter.
bool sent(const std::vector<std::string>& commands, std::string_view command) {
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

TEST(Detection, KestrelTwelveShowsEveryMenuAndSwitchesToBinary) {
    SimThread sim(kind(SimulatedDecoderConfig::Kind::Kestrel, 12));
    LinkStation ls(sim);
    DecoderLink& link = ls.link();
    link.settings.i2c = I2cChoice::BuiltIn;
    // A clock choice is clicked before connecting, and tagClockHz still has to read 12,000,000
    // after detection.
    link.kestrel.N20MHz1Click();
    link.connect();

    ASSERT_TRUE(link.portOpen());
    EXPECT_EQ(ls.station->options.decoderType, DecoderType::Kestrel);
    EXPECT_TRUE(ls.memoHas("Decoder: Kestrel Version: 12"));
    EXPECT_EQ(ls.station->options.tagClockHz, 12'000'000);
    const DecoderMenus& m = link.menus;
    EXPECT_TRUE(m.kestrelMenu && m.analogueLabels && m.modeRadioGroup);
    EXPECT_TRUE(m.rs232Menus && m.enableHeartbeat && m.decoderStatus && m.nearTargets);
    EXPECT_TRUE(m.binaryDataFormat && m.automaticOffset && m.i2cMenu && m.activateBootloader);
    EXPECT_FALSE(m.beastMenu || m.rxControlButtons);
    EXPECT_EQ(m.kestrelMenuCaption, "Kestrel");
    EXPECT_FALSE(m.portSelectEnabled || m.connectEnabled);
    EXPECT_TRUE(m.portSelectIndeterminate);
    EXPECT_TRUE(ls.station->options.kestrelBinary);
    EXPECT_EQ(link.outputMode(), 2);
    EXPECT_TRUE(link.cycleTimerEnabled());
    // The mode byte is printed in decimal: 0x80 + 0x02 = 130, the same byte as in the last
    // command, "#43-82-\r".
    EXPECT_TRUE(ls.memoHas("Mode: 130"));  // mode 2 with the binary flag, as answered
    // The simulator answers raw 150 and 205 and an offset of 100 mV.
    EXPECT_EQ(ls.station->status.label3, "U-signal = 732mV");
    // 150 * 5000 / 1024 = 732.4 and 205 * 5000 / 1024 = 1000.98, rounded to 732 and 1001.
    EXPECT_EQ(ls.station->status.label6, "U-ref = 1001mV");
    EXPECT_EQ(link.kestrel.currentUrefOffset, 100);
    EXPECT_EQ(link.settings.offsetItem, 100);

    // The complete conversation in order. Both measurements and the tuner code stand between two
    // "#43-00-\r" commands, and the binary form is switched on before mode 2 is sent, so that the
    // last byte carries both.
    const std::vector<std::string> expected = {
        "#00-\r",                                                     // version
        "#43-00-\r",       "#51-01-00-\r", "#37-03-\r", "#43-00-\r",  // U-signal
        "#43-00-\r",       "#51-00-00-\r", "#37-03-\r", "#43-00-\r",  // U-ref
        "#38-\r",                                                     // offset
        "#5A-05-01-03-\r",                                            // line settings
        "#43-00-\r",       "#54-00-\r",    "#43-00-\r",               // tuner code
        "#43-00-\r",       "#43-80-\r",                               // binary form on
        "#43-82-\r",                                                  // mode 2
    };
    EXPECT_EQ(sim.received(), expected);
}

// The GNS5890 is handled as DecoderType::Kestrel, but with its own caption and without the line
// settings, the bootloader and the binary format. Mode 2 therefore goes out as plain 02, not 82.
TEST(Detection, GnsFiveEightNinetyGetsNoLineMenus) {
    SimThread sim(kind(SimulatedDecoderConfig::Kind::GNS5890, 9));
    LinkStation ls(sim);
    ls.link().chooseDecoder(DecoderChoice::GNS5890);
    ls.link().connect();
    EXPECT_EQ(ls.station->options.decoderType, DecoderType::Kestrel);
    EXPECT_FALSE(ls.link().menus.rs232Menus);
    EXPECT_EQ(ls.link().menus.kestrelMenuCaption, "GNS5890");
    EXPECT_FALSE(ls.link().menus.activateBootloader);
    EXPECT_TRUE(ls.link().menus.enableHeartbeat);
    EXPECT_FALSE(ls.link().menus.binaryDataFormat);
    EXPECT_FALSE(sent(sim.received(), "#5A-05-01-03-\r"));
    EXPECT_EQ(sim.received().back(), "#43-02-\r");
}

// Version 2 is still detected and put into mode 2, but the offset query and the heartbeat menu are
// left out.
TEST(Detection, OldKestrelIsNotAskedForItsOffset) {
    SimThread sim(kind(SimulatedDecoderConfig::Kind::Kestrel, 2));
    LinkStation ls(sim);
    ls.link().connect();
    EXPECT_TRUE(ls.memoHas("Decoder: Kestrel Version: 2"));
    EXPECT_FALSE(sent(sim.received(), "#38-\r"));
    EXPECT_FALSE(ls.link().menus.enableHeartbeat);
    EXPECT_EQ(sim.received().back(), "#43-02-\r");
}

TEST(Detection, RxControlAnswersItsBanner) {
    SimThread sim(kind(SimulatedDecoderConfig::Kind::RxControl));
    LinkStation ls(sim);
    ls.link().chooseDecoder(DecoderChoice::RxControl);
    ls.link().connect();
    EXPECT_EQ(ls.station->options.decoderType, DecoderType::RxControl);
    EXPECT_TRUE(ls.memoHas("Decoder: rxcontrol"));
    EXPECT_TRUE(ls.memoHas("=ADSB rxControl V2.3\r\n"));
    EXPECT_TRUE(ls.link().menus.rxControlButtons);
    EXPECT_FALSE(ls.link().menus.kestrelMenu);
    // "Start" runs the cycle; nothing starts it by itself.
    EXPECT_FALSE(ls.link().cycleTimerEnabled());
    ls.link().ButtonStartClick();
    EXPECT_TRUE(ls.link().cycleTimerEnabled());
    ls.link().disconnect();
    EXPECT_FALSE(ls.link().cycleTimerEnabled());
    // These are the only commands of the whole session, from the question "?" to the closing 0x13
    // after disconnect().
    EXPECT_EQ(sim.receivedThrough("\x13", 3), (std::vector<std::string>{"?", "3", "\x13"}));
}

TEST(Detection, FiveCharacterBannerIsNotEnough) {
    SimulatedDecoderConfig c = kind(SimulatedDecoderConfig::Kind::RxControl);
    // Cuts the banner down to its first five characters; the full one in the test above is
    // accepted.
    c.rxControlBanner = "=ADSB";
    SimThread sim(c);
    LinkStation ls(sim);
    ls.link().chooseDecoder(DecoderChoice::RxControl);
    ls.link().connect();
    // An insufficient answer ends like no answer at all: the port is closed again and can be
    // selected anew.
    EXPECT_TRUE(ls.memoHas("### No Decoder detected !"));
    EXPECT_FALSE(ls.link().portOpen());
    EXPECT_TRUE(ls.link().menus.portSelectEnabled);
}

// Nothing on the line confirms a Beast, so the user's choice alone decides, and the memo says
// "maybe".
TEST(Detection, BeastIsSetUpWithoutAQuestion) {
    SimThread sim(kind(SimulatedDecoderConfig::Kind::Beast));
    LinkStation ls(sim);
    ls.link().chooseDecoder(DecoderChoice::Beast);
    ls.link().connect();
    EXPECT_EQ(ls.station->options.decoderType, DecoderType::Beast);
    EXPECT_TRUE(ls.memoHas("### maybe a BEAST !"));
    EXPECT_TRUE(ls.link().menus.beastMenu);
    EXPECT_TRUE(ls.link().cycleTimerEnabled());
    EXPECT_EQ(ls.link().outputMode(), 2);
    std::vector<std::string> expected;
    // With the switches at their defaults, every letter but H is lower case. Each command is its
    // own entry in the received list, nine in all.
    for (char c : std::string("Hijcdefge"))
        expected.push_back(std::string("\x1A"
                                       "1") +
                           c);
    // The Beast never answers, so the last switch may still be on its way.
    EXPECT_EQ(sim.receivedThrough(expected.back(), expected.size()), expected);
}

// Unlike the Beast, the default choice needs an answer; without one the type stays None and the
// timer stays off.
TEST(Detection, DecoderThatNeverAnswersIsNotDetected) {
    SimThread sim(kind(SimulatedDecoderConfig::Kind::Silent));
    LinkStation ls(sim);
    ls.link().connect();
    EXPECT_TRUE(ls.memoHas("### No Decoder detected !"));
    EXPECT_FALSE(ls.link().portOpen());
    EXPECT_EQ(ls.station->options.decoderType, DecoderType::None);
    EXPECT_FALSE(ls.link().cycleTimerEnabled());
    EXPECT_TRUE(ls.link().menus.connectEnabled);
}

TEST(Detection, PortThatCannotBeOpenedIsReported) {
    LinkStation ls("/dev/aerotrace-no-such-port");
    ls.link().connect();
    // A port that does not open is reported once in a warning box. Detection is not reached, so
    // its own message must be missing from the memo.
    ASSERT_EQ(ls.box.warnings.size(), 1u);
    EXPECT_EQ(ls.box.warnings[0],
              "Can not open the selected COM-port\rPlease check your COM-port-selection");
    EXPECT_FALSE(ls.link().portOpen());
    EXPECT_TRUE(ls.link().menus.portSelectEnabled);
    EXPECT_FALSE(ls.memoHas("### No Decoder detected !"));
}

TEST(Detection, DisconnectStopsAndResetsTheKestrel) {
    SimThread sim(kind(SimulatedDecoderConfig::Kind::Kestrel, 9));
    LinkStation ls(sim);
    ls.link().connect();
    // Half a frame is left in the receive text by hand, so that its clearing on disconnect can be
    // seen.
    ls.station->intake.serialRx.text = "*8D4840";
    // Forgets the commands of the connect, so that the list below holds only those of the
    // disconnect.
    sim.decoder().clearReceived();
    ls.link().disconnect();
    // The stop command goes out twice before the reset, and the reset comes last.
    EXPECT_EQ(sim.received(), (std::vector<std::string>{"#43-00-\r", "#43-00-\r", "#FF-\r"}));
    EXPECT_FALSE(ls.link().portOpen());
    EXPECT_FALSE(ls.link().cycleTimerEnabled());
    EXPECT_EQ(ls.link().outputMode(), 0);
    EXPECT_FALSE(ls.link().menus.kestrelMenu);
    EXPECT_TRUE(ls.link().menus.portSelectEnabled);
    EXPECT_TRUE(ls.station->intake.serialRx.text.empty());
    EXPECT_TRUE(ls.memoHas("finished"));
}

TEST(Detection, ReconnectAfterResetSendsTheModeAgain) {
    SimThread sim(kind(SimulatedDecoderConfig::Kind::Kestrel, 9));
    LinkStation ls(sim);
    ls.link().connect();
    ls.link().kestrel.decoderReset();  // the decoder restarts silent, mode 2 stays selected
    // Shows that the decoder really lost its mode, so the 2 further down must have been sent by
    // the second connect.
    EXPECT_EQ(sim.decoder().modeByte(), 0);
    ls.link().connect();
    // The link's own mode was 2 all along. If connecting skipped an unchanged mode, the decoder
    // would stay silent.
    EXPECT_EQ(sim.decoder().modeByte(), 2);
    EXPECT_TRUE(ls.link().cycleTimerEnabled());
}

}  // namespace
}  // namespace aerotrace::test
