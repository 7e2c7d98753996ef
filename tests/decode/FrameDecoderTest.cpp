/*
 * Runs hand-built Mode S frames through a complete FrameDecoder and checks what reaches the
 * decoded list, the logs, the servers, the filter, the heartbeat window, the timeline and the map.
 * A frame is stamped, handed to the intake, and stays in the ring until Decode drains it; the
 * tests then read the recording outlets, the counters and the aircraft table. Many tests depend on
 * what earlier frames left behind, such as a known aircraft or the number of sightings of an
 * interrogator code, so the order of the decode calls matters. The per-format lines come from a
 * table, the other behaviour from single tests on the same fixture.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DecodeTestSupport.h"
#include "decode/FrameDecoder.h"
#include "decode/TextAppend.h"
#include "tests/support/DecoderParts.h"

using namespace aerotrace;
using namespace aerotrace::testing;

namespace {

class FrameDecoderTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    // Must stay below dir, whose path its initialiser uses. Members are destroyed in reverse
    // order, so the parts are gone before the temporary directory is removed with the log files in
    // it.
    testsupport::DecoderParts parts{256, dir.path().toStdString() + "/"};
    RecordingRawServer raw;
    RecordingDecodedServer server;
    RecordingFilter filter;
    RecordingHeartbeat heartbeat;
    RecordingTimeline timeline;
    RecordingMap map;
    // Differs on purpose from the clock set in SetUp (12:00:00): a log line with 12:34:56 (789)
    // shows that its time came from the frame, while lastSeen follows the clock.
    const DayTime frameTime = makeDayTime(2024, 5, 1, 12, 34, 56, 789);

    void SetUp() override {
        parts.clock.set(makeDayTime(2024, 5, 1, 12, 0, 0));
        Outlets& o = parts.outlets;
        parts.apply.rawServer = &raw;
        parts.apply.decodedServer = &server;
        o.filter = &filter;
        o.heartbeat = &heartbeat;
        o.interrogatorTimeline = &timeline;
        o.map = &map;
    }

    // Only queues the frame, so several pushes before one Decode form a batch. The parameter is a
    // copy, which keeps the time stamp out of the caller's frame.
    void push(RawFrame frame) {
        frame.time = frameTime;
        parts.intake.getnextframe(frame);
    }
    void decode(const RawFrame& frame) {
        push(frame);
        parts.decoder.Decode();
    }
    const std::vector<std::string>& memo2() const { return parts.memo2.lines(); }
    std::string country(uint32_t address) const { return parts.airframes.AA2Land(address); }

    // The line start every accepted frame has: address, type name, country.
    std::string lineStart(uint32_t address, const char* typeName) const {
        // The country text is asked from the same airframe data the decoder uses, so the expected
        // lines do not depend on the wording of that table.
        std::string s;
        AppendHex(s, address, 6);
        return s + " " + typeName + " " + country(address) + "  ";
    }

    // Frames decoded before this call are not in the log, which lets a test do its preparations
    // first and then count only the lines that matter.
    void startMainLog() {
        parts.options.mainLogEnabled = true;
        parts.logs.StartLog();
    }
    // The frame lines of the main log, without its two header lines.
    std::vector<std::string> mainLog() {
        parts.logs.StopLog();
        std::vector<std::string> lines = ReadLines(parts.logs.mainPath());
        // The min keeps the erase within the vector when the file holds fewer than two lines.
        // ReadLines returns only lines ended by CR LF, so an unfinished last line would be missing
        // here.
        lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(2, lines.size()));
        return lines;
    }
    void startErrorLog() {
        parts.options.errorLogEnabled = true;
        parts.logs.StartErrorLog();
    }
    // The texts of the error log, without the time stamps.
    std::vector<std::string> errorLog() {
        parts.logs.StopErrorLog();
        std::vector<std::string> texts;
        const std::vector<std::string> lines = ReadLines(parts.logs.errorPath());
        // Starts behind the two header lines and cuts the 11 characters of the time stamp; a line
        // shorter than that would make substr throw and so fail the test.
        for (std::size_t i = 2; i < lines.size(); ++i) texts.push_back(lines[i].substr(11));
        return texts;
    }
};

// --- The decoded line of each format --------------------------------------------------

struct LineCase {
    const char* name;
    const char* frame;  // hexadecimal; the parity field is filled in when setParity
    bool setParity;     // false: a received frame whose parity stays as it is
    // Without setParity this value is not used. The DF11 and DF18 rows carry their address in
    // bytes 1 to 3, so for them it is the plain overlay, 0.
    uint32_t address;   // overlaid on the parity of DF0 4 5 16 20 21 24
    // Padded with blanks to 16 characters; the comparison is exact, so the padding counts.
    const char* typeName;
    const char* fields;
    // Message type the decoded-data server must get for the frame; 0 means that it must get none.
    int serverType;
};

// The top five bits of the first byte give the format: 0x20 >> 3 is DF4, and its bytes 2 and 3,
// 0x16 0x90, are the altitude code of 35000 ft. Formats from 24 up share one decoding, so 0xFF,
// which is 31, is expected as ComD-ELM. In the DF5 row 0x2D is format 5 with FS 5, and 0x08 0xAA
// holds DR 1 and the UM bits 000101, interrogator 1 with Comm-B.
const LineCase kLineCases[] = {
    {"DF0_GroundCrosslinkRI3", "06018010000000", true, 0x3C6586, "Short-air-sourv.",
     "AC:-1000ft  on-ground  crosslink  ", 0},
    {"DF4_Altitude", "20001690000000", true, 0x3C6586, "Sourv.-alt-reply", "AC:35000ft  ", 5},
    {"DF5_Emergency", "2D08AAAA000000", true, 0x3C6586, "Sourv-ident-repl",
     "ID:7700  FS:SPI  DR:CommB  UM:Int=1/Comm-B  ", 6},
    {"DF11_CodeZero", "5D484FDE000000", true, 0, "All-call-reply  ", "CA:L2-air  ", 8},
    {"DF16_ResolutionAdvisory", "8000169030000000000000000000", true, 0x3C6586, "Long-air-sourv. ",
     "AC:35000ft  no-ACAS  MV:VDS1=3/VDS2=0/ARA=00/RAC=0/RAT=0/MTE=0  ", 0},
    {"DF18_CoarseTisB", "93ABCDEF000000000000000000", true, 0, "Extended-squitt.", "", 0},
    {"DF20_CommBIdent", "A000083E202CC371C31DE0AA1CCF", false, 0, "ComB-alt-reply  ",
     "AC:12550ft  MB:202CC371C31DE0 KLM1017   ", 5},
    {"DF21_CommB", "A800292DFFBBA9383FFCEB903D01", false, 0, "ComB-ident-reply",
     "ID:1346  UM:Int=0/Comm-B  MB:FFBBA9383FFCEB ", 6},
    {"DF24", "C0000000000000000000000000", true, 0x3C6586, "ComD-ELM        ", "", 0},
    {"DF31_IsDF24", "FF123456789ABCDEF000000000", true, 0x3C6586, "ComD-ELM        ", "", 0},
};

class FrameDecoderLines : public FrameDecoderTest,
                          public ::testing::WithParamInterface<LineCase> {};

TEST_P(FrameDecoderLines, GivesAddressTypeCountryAndFields) {
    const LineCase& c = GetParam();
    RawFrame frame = FrameFromHex(c.frame);
    const int df = frame.data[0] >> 3;
    // These formats send their address in clear; in the others it exists only as an overlay on the
    // parity and has to be computed back from it.
    const bool announced = df == 11 || (df >= 17 && df <= 19);
    if (c.setParity) frame = WithParity(frame, c.address);
    const uint32_t address =
        announced ? (uint32_t(frame.data[1]) << 16) | (uint32_t(frame.data[2]) << 8) | frame.data[3]
                  : AddressFromParity(frame);
    // An overlaid address cannot be told from a damaged parity, so the decoder accepts such a
    // frame only for an aircraft it already knows. Without this entry the frame would count as a
    // parity failure and give no line.
    if (!announced) parts.planes.NewPlane(address);

    decode(frame);

    // An ASSERT, because the next check reads element 0 and must not run on an empty list.
    ASSERT_EQ(memo2().size(), 1u);
    EXPECT_EQ(memo2()[0], lineStart(address, c.typeName) + c.fields);
    const int slot = parts.planes.FindPlane(address);
    EXPECT_EQ(parts.decoder.context().slot, slot);
    if (c.serverType)
        EXPECT_EQ(server.messages, (std::vector<ServerMessage>{{slot, c.serverType}}));
    else
        EXPECT_TRUE(server.messages.empty());
    EXPECT_EQ(parts.counters.crcFailCount, 0);
}

// The row's name becomes part of the test name, so names must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, FrameDecoderLines, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameDecoderTest, ExtendedSquitterCreatesTheAircraftAndEndsWithTheCapability) {
    decode(FrameFromHex("8D4840D6202CC371C32CE0576098"));  // identification KLM1023
    const int slot = parts.planes.FindPlane(0x4840D6);
    ASSERT_EQ(slot, 0);
    ASSERT_EQ(memo2().size(), 1u);
    EXPECT_TRUE(memo2()[0].starts_with(lineStart(0x4840D6, "Extended-squitt."))) << memo2()[0];
    EXPECT_TRUE(memo2()[0].ends_with("CA:L2-air  ")) << memo2()[0];

    // 0x9B is 10011 011 in binary, format 19 with AF 3, and gives no line; 0x98 has AF 0 and is
    // decoded. The list therefore grows by one, not two.
    decode(WithParity(FrameFromHex("9B4840D6000000000000000000"), 0));  // DF19 AF 3
    decode(WithParity(FrameFromHex("984840D6000000000000000000"), 0));  // DF19 AF 0
    ASSERT_EQ(memo2().size(), 2u);
    EXPECT_TRUE(memo2()[1].starts_with(lineStart(0x4840D6, "Mil-ext.-squitt."))) << memo2()[1];
}

// A headless run that neither lists nor logs the decoded lines has no use for their text:
// none is built, and the aircraft and the server hear the same as with it.
TEST_F(FrameDecoderTest, DecodedLineWithoutAReaderIsNotBuiltAndDecodingStaysTheSame) {
    parts.memo2.setKeepLines(false);
    decode(FrameFromHex("8D40621D58C382D690C8AC2863A7"));  // airborne position, even
    // The clock has not moved since the even message, so the two are zero seconds apart and pair.
    decode(FrameFromHex("8D40621D58C386435CC412692AD6"));  // odd: the pair gives a position
    const int slot = parts.planes.FindPlane(0x40621D);
    ASSERT_GE(slot, 0);
    EXPECT_NEAR(parts.planes[slot].latitude, 52.2658, 1e-4);
    EXPECT_NEAR(parts.planes[slot].longitude, 3.9389, 1e-4);
    EXPECT_EQ(server.messages.back(), (ServerMessage{slot, 3}));
    EXPECT_TRUE(parts.decoder.context().line.empty());
    EXPECT_EQ(parts.memo2.addedTotal(), 0u);

    std::vector<std::string> printed;
    // A listener counts as a reader even though lines are still not kept, so the next frame's text
    // is built again.
    parts.memo2.setListener([&](std::string_view line) { printed.emplace_back(line); });
    decode(FrameFromHex("8D40621D58C386435CC412692AD6"));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(printed[0].starts_with(lineStart(0x40621D, "Extended-squitt."))) << printed[0];
    EXPECT_NE(printed[0].find("B:52.2658  L:3.9389"), std::string::npos) << printed[0];
}

TEST_F(FrameDecoderTest, FormatsThatAreNotDecodedLeaveNoTrace) {
    startMainLog();
    const char* frames[] = {
        "914840D6000000000000000000",  // DF18 CF 1
        "994840D6000000000000000000",  // DF19 AF 1
        "10000000000000",              // DF2
        "B0000000000000000000000000",  // DF22
    };
    // Overlay 0 makes every parity correct. The frames are thus passed over because of their
    // format alone, and the failure count has to stay at 0.
    for (const char* hex : frames) decode(WithParity(FrameFromHex(hex), 0));
    EXPECT_TRUE(memo2().empty());
    // FindPlane returns the capacity, one past the last slot, for an address it does not hold.
    EXPECT_EQ(parts.planes.FindPlane(0x4840D6), parts.planes.capacity());
    EXPECT_EQ(parts.counters.crcFailCount, 0);
    const std::vector<std::string> log = mainLog();
    // The log still gets one line for each frame, ending with the format tag, which is padded to
    // five characters: "DF2: " beside "DF18:".
    ASSERT_EQ(log.size(), 4u);
    EXPECT_TRUE(log[0].ends_with(" DF18:")) << log[0];
    EXPECT_TRUE(log[2].ends_with(" DF2: ")) << log[2];
}

// --- Parity and address -----------------------------------------------------------------

TEST_F(FrameDecoderTest, OverlaidAddressOfNoKnownAircraftIsAParityFailure) {
    const RawFrame reply = WithParity(FrameFromHex("20001690000000"), 0x3C6586);
    decode(reply);
    EXPECT_TRUE(memo2().empty());
    EXPECT_EQ(parts.counters.crcFailCount, 1);
    EXPECT_EQ(parts.planes.FindPlane(0x3C6586), parts.planes.capacity()) << "never created";

    // An all-call reply names its address in clear and has a clean parity with code 0, so it
    // creates the aircraft. The very same reply that failed above is then accepted.
    decode(AllCall(0x3C6586, 0));
    decode(reply);
    ASSERT_EQ(memo2().size(), 2u);
    EXPECT_EQ(memo2()[1], lineStart(0x3C6586, "Sourv.-alt-reply") + "AC:35000ft  ");
}

TEST_F(FrameDecoderTest, AnnouncedAddressWithBadParityOnlyRefreshesAKnownAircraft) {
    const int slot = parts.planes.NewPlane(0x4840D6);
    RawFrame broken = FrameFromHex("8D4840D6202CC371C32CE0576098");
    // Flips the last parity bit; the address in bytes 1 to 3 stays readable.
    broken.data[13] ^= 0x01;
    parts.clock.set(makeDayTime(2024, 5, 1, 12, 0, 30));
    decode(broken);
    EXPECT_EQ(parts.planes[slot].lastSeen, makeDayTime(2024, 5, 1, 12, 0, 30));

    // The address is replaced but the parity is still that of 4840D6, so the check fails for an
    // aircraft that is not in the table. Such a frame must not create one, or noise would fill the
    // table.
    RawFrame unknown = FrameFromHex("8D3C6586202CC371C32CE0576098");
    decode(unknown);
    EXPECT_EQ(parts.planes.FindPlane(0x3C6586), parts.planes.capacity());
    EXPECT_TRUE(memo2().empty());
    EXPECT_EQ(parts.counters.crcFailCount, 2);
    EXPECT_TRUE(server.messages.empty());
}

// --- Interrogator codes ---------------------------------------------------------------------

TEST_F(FrameDecoderTest, InterrogatorCodeIsAcceptedFromItsFourthSighting) {
    parts.options.groundRadar = true;
    timeline.shown = true;
    const int slot = parts.planes.NewPlane(0x4840D6);
    // Slot 0 is wanted here: the check further down shows that it is not mistaken for "no slot".
    ASSERT_EQ(slot, 0);

    // The code is overlaid on the parity, so a reply with a code looks like a damaged one until
    // the code has been seen often enough. The first three sightings count as parity failures and
    // leave the aircraft's interrogator at -1.
    for (int i = 0; i < 3; ++i) decode(AllCall(0x4840D6, 17));
    EXPECT_TRUE(memo2().empty());
    EXPECT_EQ(parts.counters.crcFailCount, 3);
    EXPECT_EQ(parts.planes[slot].interrogator, -1);

    decode(AllCall(0x4840D6, 17));
    ASSERT_EQ(memo2().size(), 1u);
    // Code 17 reads SI-1 because codes above 15 are shown as SI with 16 taken off; code 3 in a
    // later test stays II-3.
    EXPECT_EQ(memo2()[0], lineStart(0x4840D6, "All-call-reply  ") + "Inter:SI-1  CA:L2-air  ");
    // The three refused sightings are included in the count.
    EXPECT_EQ(parts.decoder.interrogatorCounts[17], 4u);
    EXPECT_EQ(parts.planes[slot].interrogator, 17) << "slot 0 like any other";

    // A new aircraft: accepted and created, its code not yet kept, its tick without a slot.
    decode(AllCall(0x3C6586, 17));
    const int second = parts.planes.FindPlane(0x3C6586);
    ASSERT_EQ(second, 1);
    EXPECT_EQ(parts.planes[second].interrogator, -1);
    EXPECT_EQ(timeline.events, (std::vector<TimelineEvent>{{17, 0, 0x000000}, {17, -1, 0}}));

    parts.options.groundRadar = false;
    decode(AllCall(0x3C6586, 17));
    EXPECT_EQ(parts.planes[second].interrogator, -1) << "kept only with Ground RADAR";
    EXPECT_EQ(memo2().size(), 3u);
}

TEST_F(FrameDecoderTest, InterrogatorCodeAbove80IsLoggedAndFailsTheParity) {
    startErrorLog();
    // Four sightings would be enough for a permitted code; 81 is refused each time and logged each
    // time.
    for (int i = 0; i < 4; ++i) decode(AllCall(0x4840D6, 81));
    EXPECT_TRUE(memo2().empty());
    EXPECT_EQ(parts.counters.crcFailCount, 4);
    // The spelling is part of the text the decoder writes and must match exactly.
    EXPECT_EQ(errorLog(), std::vector<std::string>(4, "interogatorID : 81"));
}

TEST_F(FrameDecoderTest, InterrogatorCountsStopAtTheirLimit) {
    // Starts at the limit, so one more sighting would show an overrun. The frame must still be
    // accepted: a count that has stopped growing remains proof of enough sightings.
    parts.decoder.interrogatorCounts[5] = FrameDecoder::kInterrogatorCountLimit;
    decode(AllCall(0x4840D6, 5));
    EXPECT_EQ(parts.decoder.interrogatorCounts[5], FrameDecoder::kInterrogatorCountLimit);
    EXPECT_EQ(memo2().size(), 1u);
}

// --- Table full ---------------------------------------------------------------------------

TEST_F(FrameDecoderTest, FullTableShowsTheMessageAndCreatesNothing) {
    // The addresses start at 0x100000 to stay clear of 4840D6, which would otherwise be a known
    // aircraft and need no free slot.
    for (int i = 0; i < parts.planes.capacity(); ++i)
        ASSERT_EQ(parts.planes.NewPlane(0x100000 + uint32_t(i)), i);
    startMainLog();
    decode(FrameFromHex("8D4840D6202CC371C32CE0576098"));

    EXPECT_EQ(memo2(), std::vector<std::string>{"###### to many planes "});
    EXPECT_EQ(parts.planes.FindPlane(0x4840D6), parts.planes.capacity());
    EXPECT_TRUE(server.messages.empty());
    const std::vector<std::string> log = mainLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].ends_with(" DF17:")) << log[0];
    EXPECT_EQ(log[1], "###### to many planes ");
}

// --- Decoder status frames ---------------------------------------------------------------

RawFrame StatusFrame(uint8_t mark) {
    // DF23; bytes 1..8 and 10..13 little-endian 16-bit values, byte 9 the mark.
    RawFrame f;
    // 0xB8 >> 3 is 23. Low byte first, 0x00 0x04 is 1024, 0x2C 0x01 is 300 and 0x02 0x01 is
    // 0x0102. The last three bytes hold values, so the frame has no parity field.
    const uint8_t bytes[14] = {0xB8, 0x00, 0x04, 0x2C, 0x01, 5, 0, 7, 0, mark, 0x02, 0x01, 3, 0};
    std::copy(std::begin(bytes), std::end(bytes), f.data);
    return f;
}

TEST_F(FrameDecoderTest, StatusFrameBecomesAHeartbeatSample) {
    heartbeat.shown = true;
    startMainLog();
    // Both replies come from unknown aircraft and fail the parity check, yet they count as
    // received frames in the sample.
    push(WithParity(FrameFromHex("20001690000000"), 0x111111));
    push(WithParity(FrameFromHex("20001690000000"), 0x222222));
    push(StatusFrame(1));
    parts.decoder.Decode();

    const std::vector<HeartbeatSample> samples = SamplesTaken(parts.heartbeat);
    ASSERT_EQ(samples.size(), 1u);
    const HeartbeatSample& s = samples[0];
    EXPECT_EQ(s.uref, 1024);
    EXPECT_EQ(s.usignal, 300);
    EXPECT_EQ(s.headerErrors, 5);
    EXPECT_EQ(s.dataErrors, 7);
    EXPECT_EQ(s.receivedFrames, 2) << "the status frame itself is not counted";
    EXPECT_EQ(s.sentFrames, 0x0102);
    EXPECT_EQ(s.lostFrames, 3);
    EXPECT_EQ(s.marked, 1);
    EXPECT_EQ(heartbeat.redraws, 1);
    // The local count starts again with each sample, while the total keeps the two frames.
    EXPECT_EQ(parts.counters.localFrameCount, 0);
    EXPECT_EQ(parts.counters.frameCount, 2);
    EXPECT_EQ(parts.counters.heartbeatSeen, 1);
    EXPECT_EQ(parts.status.label6, "U-ref = 1000mV");
    // The raw values are scaled by 1000/1024: 1024 becomes 1000 mV, and 300 becomes 292.97,
    // rounded to 293 mV.
    EXPECT_EQ(parts.status.label3, "U-signal = 293mV");
    EXPECT_TRUE(memo2().empty());
    EXPECT_TRUE(server.messages.empty());
    const std::vector<std::string> log = mainLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[2].ends_with(" DF23:U-ref = 1000mV  U-signal = 293mV  EHd: 5  EDa: 7"))
        << log[2];
}

TEST_F(FrameDecoderTest, StatusFrameAboveMarkOneDefersTheFramesBehindIt) {
    startMainLog();
    // A mark above 1 gives no sample and ends this Decode call at once. The all-call behind it
    // stays in the ring, as waiting() shows, until the next call.
    push(StatusFrame(2));
    push(AllCall(0x4840D6, 0));
    parts.decoder.Decode();
    EXPECT_TRUE(memo2().empty());
    EXPECT_TRUE(SamplesTaken(parts.heartbeat).empty());
    EXPECT_EQ(parts.counters.heartbeatSeen, 0);
    EXPECT_EQ(parts.ring.waiting(), 1);

    parts.decoder.Decode();
    EXPECT_EQ(memo2().size(), 1u);
    const std::vector<std::string> log = mainLog();
    ASSERT_EQ(log.size(), 2u) << "the status frame's log line is closed on its own";
    EXPECT_TRUE(log[0].ends_with(" DF23:")) << log[0];
    EXPECT_TRUE(log[1].find(" DF11:4840D6  ") != std::string::npos) << log[1];
}

// --- Where the line goes ------------------------------------------------------------------

TEST_F(FrameDecoderTest, ClickingTheDecodedListTogglesTheListing) {
    parts.options.decodedListVisible = false;  // the click lines appear all the same
    parts.decoder.Memo2Click();
    parts.options.decodedListVisible = true;
    decode(AllCall(0x4840D6, 0));  // not listed while off
    parts.decoder.Memo2Click();
    decode(AllCall(0x4840D6, 0));
    // Two lines from the first click, one from the second and one from the last frame; the frame
    // decoded in between is missing.
    ASSERT_EQ(memo2().size(), 4u);
    EXPECT_EQ(memo2()[0], "--data listing disabled");
    EXPECT_EQ(memo2()[1], "--click again to see decoded data");
    EXPECT_EQ(memo2()[2], "++data listing enabled");
    EXPECT_TRUE(memo2()[3].starts_with("4840D6 All-call-reply  "));
}

TEST_F(FrameDecoderTest, SelectedAircraftAloneReachesTheList) {
    decode(AllCall(0x4840D6, 0));  // slot 0
    decode(AllCall(0x3C6586, 0));  // slot 1
    parts.memo2.clear();
    // The picked slot restricts the list only while the hold is above 0.
    parts.selection.selectionHold = 30;
    parts.selection.pickedSlot = 1;
    decode(AllCall(0x4840D6, 0));
    decode(AllCall(0x3C6586, 0));
    ASSERT_EQ(memo2().size(), 1u);
    EXPECT_TRUE(memo2()[0].starts_with("3C6586 "));

    parts.selection.selectionHold = 0;
    parts.options.displayMaximised = true;
    decode(AllCall(0x4840D6, 0));
    EXPECT_EQ(memo2().size(), 1u) << "nothing listed while the map fills the window";
    // Two frames before the selection, two during it and one with the map maximised: neither
    // restriction touches the server.
    EXPECT_EQ(server.messages.size(), 5u) << "the server gets every frame";
}

TEST_F(FrameDecoderTest, FilteredAircraftGoesToTheFilterWindow) {
    decode(AllCall(0x4840D6, 0));
    decode(AllCall(0x3C6586, 0));
    // The address alone does nothing until filterEnabled is set.
    filter.address = 0x3C6586;
    decode(AllCall(0x4840D6, 0));
    decode(AllCall(0x3C6586, 0));
    EXPECT_TRUE(filter.intakeSlots.empty()) << "filter switched off";
    parts.options.filterEnabled = true;
    decode(AllCall(0x4840D6, 0));
    decode(AllCall(0x3C6586, 0));
    decode(WithParity(FrameFromHex("20001690000000"), 0x3C6586));
    // One entry for the all-call and one for the DF4 reply, whose address is known only through
    // its parity.
    EXPECT_EQ(filter.intakeSlots, (std::vector<int>{1, 1}));
}

TEST_F(FrameDecoderTest, TheFilterLogGetsTheDecodedLineEvenWhenNothingElseWantsIt) {
    parts.options.filterEnabled = true;
    parts.options.decodedListing = false;  // no list and no main log make the line
    filter.address = 0x3C6586;
    decode(AllCall(0x3C6586, 0));
    filter.logging = true;
    decode(AllCall(0x3C6586, 0));
    ASSERT_EQ(filter.texts.size(), 2u);
    // The filter is told of the frame either way; the text is empty because nobody asked for the
    // line to be built.
    EXPECT_EQ(filter.texts[0], "");
    // rfind with position 0 tests only the start of the text.
    EXPECT_EQ(filter.texts[1].rfind(lineStart(0x3C6586, "All-call-reply  "), 0), 0u)
        << filter.texts[1];
    EXPECT_TRUE(memo2().empty());
}

TEST_F(FrameDecoderTest, CommBIdentificationIsToldToTheServer) {
    const RawFrame reply = FrameFromHex("A000083E202CC371C31DE0AA1CCF");
    // The address must be known beforehand, since a DF20 reply carries it only in the parity.
    const int slot = parts.planes.NewPlane(AddressFromParity(reply));
    decode(reply);
    // An identification has eight characters, so the trailing blank belongs to it.
    EXPECT_EQ(parts.planes[slot].ident, "KLM1017 ");
    EXPECT_EQ(server.idents, std::vector<int>{slot});
    EXPECT_EQ(server.messages, (std::vector<ServerMessage>{{slot, 5}}));
}

TEST_F(FrameDecoderTest, FramesGoToTheRawServerBeforeAnyCheck) {
    const RawFrame shortFrame = WithParity(FrameFromHex("20001690000000"), 0x3C6586);  // unknown
    const RawFrame longFrame = FrameFromHex("8D4840D6202CC371C32CE0576098");
    RawFrame fromNetwork = longFrame;
    fromNetwork.fromNetwork = 1;

    decode(shortFrame);
    decode(longFrame);
    decode(fromNetwork);  // local frames only
    parts.options.localRawOnly = false;
    decode(fromNetwork);
    raw.on = false;
    decode(longFrame);

    std::string shortText = "*";
    // A short frame goes out with its 7 bytes only, unlike in the main log, where 14 are written.
    // Of the five frames decoded, the first network frame and the one sent while the server was
    // off are missing.
    AppendHexBytes(shortText, shortFrame.data, 7);
    EXPECT_EQ(raw.sent,
              (std::vector<std::string>{shortText + ";\n\r", "*8D4840D6202CC371C32CE0576098;\n\r",
                                        "*8D4840D6202CC371C32CE0576098;\n\r"}));
}

// --- Main log -----------------------------------------------------------------------------

TEST_F(FrameDecoderTest, MainLogLinesStartWithTheFrameTimeAndFormat) {
    parts.planes.NewPlane(0x3C6586);
    const RawFrame df4 = WithParity(FrameFromHex("20001690000000"), 0x3C6586);
    const RawFrame df4Unknown = WithParity(FrameFromHex("20001690000000"), 0x111111);
    const RawFrame df5 = WithParity(FrameFromHex("2D08AAAA000000"), 0x3C6586);
    const RawFrame df28 = WithParity(FrameFromHex("E0000000000000000000000000"), 0x3C6586);
    RawFrame df17 = FrameFromHex("8D4840D6202CC371C32CE0576098");
    // Gives the pair in the last expected line: 576098 is the computed parity, 576099 the received
    // one.
    df17.data[13] ^= 0x01;
    startMainLog();
    // The order of this list fixes the indices of the log checks below.
    for (const RawFrame& f : {df4, df4Unknown, df5, df28, df17}) decode(f);

    auto prefix = [](const RawFrame& f, const char* format) {
        std::string s = "*";
        AppendHexBytes(s, f.data, 14);
        return s + "; 12:34:56 (789) " + format;
    };
    const std::string land = country(0x3C6586);
    const std::vector<std::string> log = mainLog();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0], prefix(df4, "DF4: ") + "3C6586  " + land + "  AC:35000ft  ");
    EXPECT_EQ(log[1], prefix(df4Unknown, "DF4: ") + "CRC-fail or unknown    ");
    EXPECT_EQ(log[2], prefix(df5, "DF5: ") + "3C6586  " + land +
                          "  ID:7700  FS:SPI  DR:CommB  UM:Int=1/Comm-B  ");
    // 0xE0 >> 3 is 28, logged as DF24 like the other formats from 24 up.
    EXPECT_EQ(log[3], prefix(df28, "DF24:") + "3C6586  " + land + "  ");
    // The question mark stands before an address that was read from the frame but not confirmed by
    // its parity.
    EXPECT_EQ(log[4], prefix(df17, "DF17:") + "?4840D6  " + country(0x4840D6) +
                          "  ### CRC fail:576098 <> 576099");
}

TEST_F(FrameDecoderTest, MainLogShowsAnAcceptedInterrogator) {
    // Uses up the three refused sightings before the log starts, so its only line is the accepted
    // fourth.
    for (int i = 0; i < 3; ++i) decode(AllCall(0x4840D6, 3));
    startMainLog();
    decode(AllCall(0x4840D6, 3));
    const std::vector<std::string> log = mainLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(
        log[0].ends_with(" DF11:4840D6  " + country(0x4840D6) + "  Inter:II-3  CA:L2-air  "))
        << log[0];
}

// --- Failures and the map -----------------------------------------------------------------

TEST_F(FrameDecoderTest, FailureInsideAFormatIsLoggedWithItsGroupAndDecodingGoesOn) {
    startErrorLog();
    timeline.shown = true;
    // The timeline throws only when a tick is added, which the first three replies never reach.
    // Code 0 adds no tick, so the last reply decodes normally.
    timeline.fail = true;
    heartbeat.fail = true;
    for (int i = 0; i < 4; ++i) push(AllCall(0x4840D6, 20));  // the fourth reaches the timeline
    push(StatusFrame(0));
    push(AllCall(0x3C6586, 0));
    // One call handles all six frames: an exception costs the frame that raised it, here the
    // fourth reply and the status frame, and the loop goes on with the next.
    parts.decoder.Decode();

    ASSERT_EQ(memo2().size(), 1u);
    EXPECT_TRUE(memo2()[0].starts_with("3C6586 "));
    // The text names the group of formats, not the exact one; the status frame, DF23, belongs to
    // the second group.
    EXPECT_EQ(errorLog(), (std::vector<std::string>{"Decode DF5..DF11", "Decode DF16..DF24"}));
}

TEST_F(FrameDecoderTest, AirplotRepaintsAtMostEveryFourteenCycles) {
    parts.counters.paintTick = 13;
    parts.decoder.Airplot();
    EXPECT_EQ(map.repaints, 0);
    // Airplot does not advance the tick itself; it only compares it, and sets it to 0 after a
    // repaint.
    EXPECT_EQ(parts.counters.paintTick, 13);
    parts.counters.paintTick = 14;
    parts.decoder.Airplot();
    EXPECT_EQ(map.repaints, 1);
    EXPECT_EQ(parts.counters.paintTick, 0);
}

}  // namespace
