// The Beast's switch commands on a real pseudo-terminal: bytes, log lines and captions.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestSupport.h"

namespace aerotrace::test {
namespace {

// Clicks the Beast's switch handlers and checks what each one leaves behind: bytes on the line,
// lines in the main log, menu captions and stored settings. The fixture starts the log, selects
// the Beast and opens the port before each test, and the tests reach the handlers through beast().
// The pseudo-terminal is declared ahead of the station because the station is built from its path.
// Reading the log also stops it, so mainLog() belongs after the last click whose line is expected.
class BeastCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ls.station->options.mainLogEnabled = true;
        ls.station->logs.StartLog();
        ls.link().chooseDecoder(DecoderChoice::Beast);
        ASSERT_TRUE(ls.link().openPort()) << ls.link().port().errorText();
    }
    // The main log so far.
    std::string mainLog() {
        const std::string path = ls.station->logs.mainPath();
        // Logging is stopped before the file is read, and nothing here starts it again.
        ls.station->logs.StopLog();
        // Binary mode keeps the "\r\n" line ends as they were written; the expected texts contain
        // them.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    BeastCommands& beast() { return ls.link().beast; }

    RawPty pty;
    LinkStation ls{pty.portPath()};
};

// Each handler is a toggle: the first click sends the upper-case letter, the second the lower-case
// one.
TEST_F(BeastCommandsTest, EachSwitchSendsItsLetterAndLogsIt) {
    struct Case {
        void (BeastCommands::*click)();
        const char* on;
        const char* off;
        const char* logOn;
        const char* logOff;
    };
    // The literals are split after "\x1A" because a hex escape takes in all hex digits that
    // follow; "\x1A1C" would be read as one oversized character. A command is three bytes: 0x1A,
    // '1' and the letter.
    const Case cases[] = {
        {&BeastCommands::binaryformat1Click,
         "\x1A"
         "1C",
         "\x1A"
         "1c",
         "Decoder: Beast: binary data format", "Decoder: Beast: normal data format"},
        {&BeastCommands::onlyDF11171Click,
         "\x1A"
         "1D",
         "\x1A"
         "1d",
         "Decoder: Beast: only DF11,17 on", "Decoder: Beast: only DF11,17 off"},
        {&BeastCommands::enabletimetag1Click,
         "\x1A"
         "1E",
         "\x1A"
         "1e",
         "Decoder: Beast: disable time tag", "Decoder: Beast: enable time tag"},
        {&BeastCommands::noCRCcheck1Click,
         "\x1A"
         "1F",
         "\x1A"
         "1f",
         "Decoder: Beast: CRC check off", "Decoder: Beast: CRC check on"},
        {&BeastCommands::suppressDF0451Click,
         "\x1A"
         "1G",
         "\x1A"
         "1g",
         "Decoder: Beast: DF0,4,5 off", "Decoder: Beast: DF0,4,5 on"},
    };
    std::string expectedLog;
    for (const Case& c : cases) {
        (beast().*c.click)();
        EXPECT_TRUE(pty.wrote(c.on));
        (beast().*c.click)();
        EXPECT_TRUE(pty.wrote(c.off));
        expectedLog += std::string(c.logOn) + "\r\n" + c.logOff + "\r\n";
    }
    // All ten lines are searched for as one block, so their order counts and no other line may
    // stand between them.
    EXPECT_NE(mainLog().find(expectedLog), std::string::npos);
}

// The caption names what the next click will do, so it reads "disable" while the time tag is on.
TEST_F(BeastCommandsTest, TimeTagSwitchChangesItsCaption) {
    beast().enabletimetag1Click();
    EXPECT_EQ(ls.link().menus.beastTimeTagCaption, "disable time tag");
    EXPECT_EQ(ls.link().menus.beastTimeTagImage, 34);
    beast().enabletimetag1Click();
    EXPECT_EQ(ls.link().menus.beastTimeTagCaption, "enable time tag");
    EXPECT_EQ(ls.link().menus.beastTimeTagImage, 35);
}

TEST_F(BeastCommandsTest, BinaryFormatSwitchesTheSerialCutter) {
    ls.link().DecoderDependend(DecoderType::Beast);
    // Checked before the click, so that the change to binary can only come from the switch.
    EXPECT_FALSE(ls.station->intake.serialBinary());
    beast().binaryformat1Click();
    EXPECT_TRUE(ls.station->intake.serialBinary());
}

TEST_F(BeastCommandsTest, SetUpWithEverySwitchOn) {
    ls.link().settings.beastOnlyDf11And17 = true;
    ls.link().settings.beastTimeTag = true;
    ls.link().settings.beastNoCrcCheck = true;
    ls.link().settings.beastSuppressDf045 = true;
    ls.station->options.beastBinaryFormat = true;
    beast().setUpAfterDetection();
    std::string expected;
    // The letters for the five switches are upper case here because their settings are on; with
    // the defaults they go out in lower case. E is sent twice, as the sixth and the ninth letter.
    for (char c : std::string("HijCDEFGE"))
        expected += std::string(
                        "\x1A"
                        "1") +
                    c;
    EXPECT_TRUE(pty.wrote(expected));
}

TEST_F(BeastCommandsTest, WithThePortClosedOnlyTheChecksCaptionsAndLogChange) {
    ls.link().closePort();
    beast().enabletimetag1Click();
    beast().onlyDF11171Click();
    EXPECT_TRUE(ls.link().settings.beastTimeTag);
    EXPECT_TRUE(ls.link().settings.beastOnlyDf11And17);
    EXPECT_EQ(ls.link().menus.beastTimeTagCaption, "disable time tag");
    // An empty expectation means that nothing reached the line.
    EXPECT_TRUE(pty.wrote(""));
    const std::string log = mainLog();
    EXPECT_NE(log.find("Decoder: Beast: disable time tag\r\n"), std::string::npos);
    EXPECT_NE(log.find("Decoder: Beast: only DF11,17 on\r\n"), std::string::npos);
}

// A line that takes fewer bytes than offered; no pseudo-terminal refuses a 3-byte write.
class ShortWritePort : public SerialPort {
  public:
    bool open(const SerialPortSettings&) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    int64_t bytesWaiting() override { return 0; }
    int64_t read(char*, int64_t) override { return 0; }
    int64_t readWithTimeout(char*, int64_t, int) override { return 0; }
    // Reports two bytes whatever the length, one short of a three-byte Beast command.
    int64_t write(std::string_view) override { return 2; }
    void clearBuffers() override {}
    void waitMs(int) override {}
    std::string errorText() const override { return {}; }

  private:
    bool open_ = false;
};

TEST_F(BeastCommandsTest, ShortWriteIsReportedAndTheNextLetterStillGoes) {
    // The new port replaces the one SetUp opened and starts closed, so it has to be opened again.
    ls.link().setPort(std::make_unique<ShortWritePort>());
    ASSERT_TRUE(ls.link().openPort());
    beast().BeastControl("Hi");
    const auto& lines = ls.station->memo1.lines();
    // "Hi" goes out as two commands, and each one reports its own failure. The 2 at the end of the
    // text equals the count that write() returned; the other 2 is the number of such lines.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "##Beast comm. failure:2"), 2);
}

}  // namespace
}  // namespace aerotrace::test
