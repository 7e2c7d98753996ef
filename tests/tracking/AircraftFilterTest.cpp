/*
 * Feeds hand-built transponder frames through the station's intake and decoder and checks what the
 * aircraft filter makes of them: the state block, the age bar and the log file. FilterServer is
 * installed as the filter outlet, and through it decoded frames reach AircraftFilter. Two times
 * matter: the one stamped on a frame, which the log lines show, and the station clock, which sets
 * the last update, the bar and the log's file name. An address must be set before frames count.
 * The log button toggles, so a test clicks once to open a log and again to close it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

#include "TrackingTestSupport.h"
#include "sim/FrameBuilder.h"
#include "tracking/AircraftFilter.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

namespace fb = aerotrace::frames;

// Stands where the filter window stands: between the frame decoder and the filter.
struct FilterServer : FilterOutlet {
    // Keeps a reference, so the filter has to outlive this object.
    explicit FilterServer(AircraftFilter& f) : filter(f) {}
    AircraftFilter& filter;
    uint32_t filterAddress() const override { return filter.filterAddress(); }
    void SetFilterAddress(uint32_t a) override { filter.SetFilterAddress(a); }
    void frameIntake(int slot, std::string_view text) override { filter.FilterFrame(slot, text); }
    // Tied to the log: the decoded text is asked for while a log is open and not otherwise.
    bool wantsDecodedLine() const override { return filter.filterLogging(); }
};

// Copies just the bytes the frame has. A short frame fills 7 of the 14, and the rest stay as
// RawFrame starts them; the log test below expects them as 00.
RawFrame raw(const fb::Frame& f) {
    RawFrame r;
    std::memcpy(r.data, f.data, std::size_t(f.length));
    return r;
}

class AircraftFilterTest : public StationTest {
  protected:
    // Declared before server: members are built in this order, and server takes a reference to the
    // filter.
    AircraftFilter filter{
        {parts.clock, parts.planes, parts.ring, parts.view, parts.outlets, parts.programFolder}};
    FilterServer server{filter};

    void SetUp() override {
        StationTest::SetUp();
        parts.outlets.filter = &server;
        parts.options.filterEnabled = true;
    }
    // The time goes on the frame and leaves parts.clock alone. The frame has to be in the intake
    // before Decode, which takes no argument.
    void decode(const fb::Frame& f, DayTime time) {
        RawFrame r = raw(f);
        r.time = time;
        parts.intake.getnextframe(r);
        parts.decoder.Decode();
    }
    // Idents shorter than eight characters come out padded with blanks: "DLH4AB" is shown as
    // "DLH4AB  ".
    void identification(uint32_t address, const char* ident, DayTime time) {
        decode(fb::ExtendedSquitter(address, 5, fb::IdentificationMe(4, 3, ident)), time);
    }
    // Copies the lines in use, so an emptied block gives an empty vector. The two iterators come
    // from separate calls, which relies on stateLines() returning a reference to one container.
    std::vector<std::string> state() const {
        return {filter.stateLines().begin(), filter.stateLines().begin() + filter.stateLineCount()};
    }
    // Does not look at stateLineCount(), so check the count before trusting the text.
    std::string line(int i) const { return filter.stateLines()[std::size_t(i)]; }
};

TEST_F(AircraftFilterTest, FollowsTheFramesOfItsAddressOnly) {
    const DayTime t = parts.clock.now();
    identification(0x4840D6, "KLM1023", t);
    identification(0x3C6586, "DLH4AB", t);
    EXPECT_EQ(filter.stateLineCount(), 0) << "address 0 follows nobody";

    EXPECT_TRUE(filter.SetFilterAddress(0x3C6586));
    // The clock moves on while the frames keep the time t, so the lastUpdate check below can tell
    // the clock's time from the frame's.
    parts.clock.advanceSeconds(2);
    identification(0x3C6586, "DLH4AB", t);
    ASSERT_EQ(filter.stateLineCount(), AircraftFilter::kStateLines);
    EXPECT_EQ(line(2), "ICAO24           3C6586");
    EXPECT_EQ(line(9), "Ident            DLH4AB  ");
    EXPECT_EQ(filter.lastUpdate(), parts.clock.now());

    const uint64_t version = filter.stateVersion();
    parts.clock.advanceSeconds(3);
    identification(0x4840D6, "KLM1023", t);
    EXPECT_EQ(filter.stateVersion(), version) << "another aircraft's frame changes nothing";
    EXPECT_EQ(filter.barPosition(), 3);

    // Picking the same aircraft again keeps the block; another one empties it at once.
    EXPECT_FALSE(filter.SetFilterAddress(0x3C6586));
    EXPECT_EQ(filter.stateLineCount(), AircraftFilter::kStateLines);
    EXPECT_TRUE(filter.SetFilterAddress(0x4840D6));
    EXPECT_EQ(filter.stateLineCount(), 0);
    EXPECT_EQ(filter.addressText(), "4840D6");
}

TEST_F(AircraftFilterTest, TheStateBlockShowsTheRecordAsStored) {
    // 42 ms must appear as three digits, "042", in the Time line.
    parts.clock.set(makeDayTime(2026, 5, 4, 13, 5, 59, 42));
    const int known = parts.planes.NewPlane(0x00ABCD);
    PlaneRecord& p = parts.planes[known];
    p.latitude = 50.5;
    p.longitude = -7.25;
    p.altitude = 35000;
    p.speed = 450.5;  // halves round to even
    // In radians: -pi/2 is -90 degrees, shown as 270.
    p.heading = -std::numbers::pi / 2;
    p.verticalRate = -1216;
    p.ident = "SWR12   ";
    filter.SetFilterAddress(0x00ABCD);
    // Called directly with the record's slot, past the decoder, so the block holds exactly the
    // fields set above. The degree sign is expected as the single byte B0, not as UTF-8.
    filter.FilterFrame(known);
    EXPECT_EQ(state(), (std::vector<std::string>{
                           "Time             13:05:59:042",
                           "Track            " + std::to_string(known),
                           "ICAO24           00ABCD",
                           "Latitude         50.5000\xB0",
                           "Longitude        -7.2500\xB0",
                           "Altitude         35000 ft",
                           "Speed            450 ktn",
                           "Heading          270\xB0",
                           "Variometer       -1216 ft/min",
                           "Ident            SWR12   ",
                       }));

    // A record with no field set: altitude and speed show 0, and the heading marker is not brought
    // into 0 to 359 as the -90 above was.
    const int unknown = parts.planes.NewPlane(0x00ABCE);
    filter.SetFilterAddress(0x00ABCE);
    filter.FilterFrame(unknown);
    const std::vector<std::string> lines = state();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[5], "Altitude         0 ft");
    EXPECT_EQ(lines[6], "Speed            0 ktn");
    EXPECT_EQ(lines[7], "Heading          -213\xB0") << "the unknown-heading marker as it is";
    EXPECT_EQ(lines[9], "Ident            ");
}

TEST_F(AircraftFilterTest, AddressTextsAndTheAgeBar) {
    filter.SetFilterAddress(0x123456);
    // The order of the rows matters: a refused text leaves the address of the last accepted row.
    // "12G4" is refused whole rather than read as 12, and eight hex digits are the most that fit,
    // so the nine of "123456789" are refused.
    const struct {
        const char* text;
        bool taken;
        uint32_t address;
    } cases[] = {
        {"3c6586", true, 0x3C6586},
        {"ABC", true, 0xABC},
        {"", false, 0xABC},
        {"12G4", false, 0xABC},
        {"-1", false, 0xABC},
        {" 12", false, 0xABC},
        {"FFFFFFFF", true, 0xFFFFFFFF},
        {"123456789", false, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        // Long enough to fill the bar, so the 0 expected below can only come from the edit.
        parts.clock.advanceSeconds(30);
        EXPECT_EQ(filter.Edit1Change(c.text), c.taken) << c.text;
        EXPECT_EQ(filter.filterAddress(), c.address) << c.text;
        EXPECT_EQ(filter.barPosition(), 0) << "an edit, taken or not, counts as an update";
    }
    filter.Edit1Change("ABC");
    EXPECT_EQ(filter.addressText(), "000ABC");

    // The bar is the age rounded to whole seconds and held within 0 to 20: 2.4 gives 2, 2.6 gives
    // 3, 400 stops at 20, and a clock set back by 5 s gives 0.
    const struct {
        double seconds;
        int bar;
    } ages[] = {{0.4, 0}, {2.4, 2}, {2.6, 3}, {19.6, 20}, {400, 20}, {-5, 0}};
    for (const auto& a : ages) {
        filter.touch();
        parts.clock.advanceSeconds(a.seconds);
        EXPECT_EQ(filter.barPosition(), a.bar) << a.seconds;
    }
}

TEST_F(AircraftFilterTest, TheLogHasItsHeaderAndOneLinePerFrameUntilItIsClosed) {
    parts.clock.set(makeDayTime(2026, 5, 4, 13, 5, 59));
    std::vector<std::string> memo;
    // The listener writes to a local vector while the filter belongs to the fixture, so it is
    // taken off again at the end of the test.
    filter.memoFL.setListener([&memo](std::string_view l) { memo.emplace_back(l); });
    filter.SetFilterAddress(0x3C6586);
    filter.FilterLogButtonClick();
    ASSERT_TRUE(filter.filterLogging());
    EXPECT_STREQ(filter.logButtonCaption(), "stop log to file");
    const std::string name = "3C6586_2026_05_04_13_05_59.txt";
    EXPECT_EQ(filter.logPath(), folder() + "log/" + name);
    const std::string header = "Aerotrace-LogFile  for  3C6586  2026_05_04";
    EXPECT_EQ(memo, (std::vector<std::string>{"open logfile " + name, header}));

    const DayTime t = makeDayTime(2026, 5, 4, 13, 6, 1, 7);
    identification(0x3C6586, "DLH4AB", t);
    // Taken before the next frame is decoded, while the last line of the memo is still this
    // frame's.
    const std::string squitterLine = parts.memo2.lines().back();
    identification(0x4840D6, "KLM1023", t);  // not followed
    const fb::Frame surveillance = fb::AltitudeReply(0x3C6586, 0, 0, 0, 12000);
    // Half a second after 13:06:01.007, hence "(507)" in the log.
    decode(surveillance, t + 0.5 * kOneSecond);
    const std::string altitudeLine = parts.memo2.lines().back();
    ASSERT_EQ(surveillance.df(), 4);

    filter.FilterLogButtonClick();
    EXPECT_FALSE(filter.filterLogging());
    EXPECT_STREQ(filter.logButtonCaption(), "start log to file");
    identification(0x3C6586, "DLH4AB", t);  // after the close: not logged

    // Built again to get at its bytes, so the arguments must match those used by identification().
    const fb::Frame es = fb::ExtendedSquitter(0x3C6586, 5, fb::IdentificationMe(4, 3, "DLH4AB"));
    std::string squitterHex, surveillanceHex;
    for (int i = 0; i < 14; ++i) {
        // Two hex digits and the terminating zero.
        char two[3];
        std::snprintf(two, sizeof two, "%02X", es.data[i]);
        squitterHex += two;
        std::snprintf(two, sizeof two, "%02X", surveillance.data[i]);
        surveillanceHex += two;
    }
    EXPECT_TRUE(surveillanceHex.ends_with("00000000000000")) << "a short frame logs 14 bytes";
    // A log line is the 14 bytes in hex, the frame's time with its milliseconds in brackets, the
    // format padded to five characters ("DF17:", "DF4: ") and the decoded text. The clock still
    // stands at 13:05:59, so 13:06:01 can only be the frame's time.
    EXPECT_EQ(readData("log/" + name),
              header + "\r\n" +
                  ("*" + squitterHex + "; ,13:06:01 (007),DF17:," + squitterLine + "\r\n") +
                  ("*" + surveillanceHex + "; ,13:06:01 (507),DF4: ," + altitudeLine + "\r\n"));
    EXPECT_EQ(memo, (std::vector<std::string>{"open logfile " + name, header, squitterLine,
                                              altitudeLine, "logfile closed"}));
    EXPECT_TRUE(messageBox.warnings.empty());

    // Each start makes a new file named by the address and the time of the start.
    parts.clock.advanceSeconds(61);
    // 13:05:59 and 61 seconds make 13:07:00, the time in the new name.
    filter.FilterLogButtonClick();
    EXPECT_EQ(filter.logPath(), folder() + "log/3C6586_2026_05_04_13_07_00.txt");
    filter.FilterLogButtonClick();
    filter.memoFL.setListener(nullptr);
}

TEST_F(AircraftFilterTest, ALogThatCanNotBeCreatedIsReportedAndLoggingStaysOff) {
    blockFolder("log");
    filter.SetFilterAddress(0x3C6586);
    filter.FilterLogButtonClick();
    EXPECT_FALSE(filter.filterLogging());
    EXPECT_STREQ(filter.logButtonCaption(), "start log to file");
    ASSERT_EQ(messageBox.warnings.size(), 1u);
    EXPECT_TRUE(messageBox.warnings[0].starts_with("I/O error: can not create log file " +
                                                   filter.logPath()))
        << messageBox.warnings[0];
    // The memo repeats the warning behind "### ".
    EXPECT_EQ(filter.memoFL.lines().back(), "### " + messageBox.warnings[0]);
    identification(0x3C6586, "DLH4AB", parts.clock.now());  // no file, no crash
    EXPECT_EQ(filter.stateLineCount(), AircraftFilter::kStateLines);
}

TEST_F(AircraftFilterTest, ALogThatCanNotBeWrittenClosesAndSaysSo) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // The log file a link to a device that is always full.
    filter.SetFilterAddress(0x3C6586);
    // The link below carries this second in its name. At another time the filter would open an
    // ordinary file and no write would fail.
    parts.clock.set(makeDayTime(2026, 5, 4, 13, 5, 59));
    std::filesystem::create_directories(folder() + "log");
    std::filesystem::create_symlink("/dev/full", folder() + "log/3C6586_2026_05_04_13_05_59.txt");
    filter.FilterLogButtonClick();  // the header waits in the file's buffer
    ASSERT_TRUE(filter.filterLogging());
    // /dev/full can be opened but refuses the bytes, which shows when the buffer is flushed.
    // Enough frames may force that; if not, the click below does it by closing the file.
    for (int i = 0; i < 200 && filter.filterLogging(); ++i)
        identification(0x3C6586, "DLH4AB", parts.clock.now());
    if (filter.filterLogging()) filter.FilterLogButtonClick();
    EXPECT_FALSE(filter.filterLogging());
    ASSERT_EQ(messageBox.warnings.size(), 1u);
    EXPECT_TRUE(messageBox.warnings[0].starts_with("I/O error: can not write log file "))
        << messageBox.warnings[0];
    // A failed close must not be announced like a good one.
    EXPECT_NE(filter.memoFL.lines().back(), "logfile closed");
}

}  // namespace
