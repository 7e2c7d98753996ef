// The simulator's recordings: their form and parity, the traffic they hold, and what the
// station's decoder makes of them compared with the aircraft's true states.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "SimTestSupport.h"
#include "decode/CprMath.h"

using namespace aerotrace;
using namespace aerotrace::simtest;

namespace {

// Runs the simulator as a separate tool, feeds its recording to the station's decoder and checks
// both results against the truth file the simulator writes. A SimRun holds one such pass:
// recording, truth rows and decoder log lines. RunOf makes it on first use and keeps it, so the
// tests share runs read-only and can run in any order. Recording tests look at raw frames, while
// CompareWithTruth pairs log line i with frame i and looks up the sender's true state at that
// moment. The seed, rate and command-line tests start the tool again for themselves.
constexpr double kStart = 1700000000;

// The numeric fields restate what the options ask for, because the tests compute their limits from
// them. Change both together. Where an option is left out, as --receiver and --range are in the
// default scenario, the number must equal the simulator's own default.
struct Scenario {
    const char* name;
    QStringList options;  // besides --out, --truth and --start
    double receiverLat, receiverLon, rangeNm, seconds;
};

const Scenario kAroundDefaultReceiver{
    "default", {"--duration", "300", "--seed", "7"}, 51.0, 6.0, 150, 300};
const Scenario kSouthEast{"south-east",
                          {"--receiver", "-33.9,151.2", "--range", "60", "--aircraft", "20",
                           "--duration", "120", "--seed", "3"},
                          -33.9,
                          151.2,
                          60,
                          120};

// Reads the decoder's help text instead of assuming the option exists. The answer is static, so
// the extra process runs once; it decides both the decode arguments and whether surface positions
// are compared.
bool DecoderKnowsReceiver() {
    static const bool knows =
        RunTool(kDecode, {"--help"}).out.find("--receiver") != std::string::npos;
    return knows;
}

// One simulator run, decoded with the station's decoder; made once per scenario.
struct SimRun {
    // Removed with its contents when the SimRun goes, so the run must outlive any use of the paths
    // below.
    QTemporaryDir dir;
    std::string recording, truthPath, log;
    ToolResult sim, decode;
    // Filled by ReadRecording; the tests take an empty string to mean the whole recording was
    // readable.
    std::string recordingError;
    std::vector<RecordedFrame> frames;
    std::map<uint32_t, std::vector<TruthRow>> truth;
    std::vector<std::string> logLines;

    // Exit codes are stored here and not checked, so a test that relies on a run should assert
    // sim.exitCode or decode.exitCode first.
    explicit SimRun(const Scenario& s) {
        const QString folder = dir.path() + "/";
        recording = (folder + "traffic.rec").toStdString();
        truthPath = (folder + "truth.csv").toStdString();
        log = (folder + "decoded.log").toStdString();
        // The 'f' format with no decimals writes 1700000000; QString's default of six significant
        // digits would give 1.7e+09.
        sim = RunTool(kSim, QStringList{"--out", QString::fromStdString(recording), "--truth",
                                        QString::fromStdString(truthPath), "--start",
                                        QString::number(kStart, 'f', 0)} +
                                s.options);
        frames = ReadRecording(recording, recordingError);
        truth = ReadTruth(truthPath);
        QStringList decodeArgs{"--log", QString::fromStdString(log)};
        if (DecoderKnowsReceiver())
            decodeArgs << "--receiver" << QString("%1,%2").arg(s.receiverLat).arg(s.receiverLon);
        decode = RunTool(kDecode, decodeArgs << QString::fromStdString(recording));
        // Drops log lines that are not frames, so that logLines and frames can be matched by
        // index.
        for (std::string& line : SplitLines(ReadFile(log)))
            if (line.size() > 1 && line[0] == '*') logLines.push_back(line);
    }
};

// Runs are keyed by name alone, so two scenarios with the same name would share the first one's
// traffic. The returned reference stays valid until the program ends.
const SimRun& RunOf(const Scenario& s) {
    static std::map<std::string, std::unique_ptr<SimRun>> runs;
    std::unique_ptr<SimRun>& run = runs[s.name];
    if (!run) run = std::make_unique<SimRun>(s);
    return *run;
}

// Type code of an extended squitter, 0 for other frames.
int TypeCode(const Bytes& b) {
    // The type code is the top five bits of byte 4: 0x99 >> 3 gives 19, a velocity. The format is
    // tested first, so byte 4 is not read for other formats.
    return DownlinkFormat(b) == 17 ? b[4] >> 3 : 0;
}

// --- the recording ------------------------------------------------------------------------

TEST(SimRecording, EveryLineIsATimedFrameWithItsParity) {
    const SimRun& run = RunOf(kAroundDefaultReceiver);
    ASSERT_EQ(run.sim.exitCode, 0) << run.sim.err;
    EXPECT_EQ(run.recordingError, "");
    ASSERT_GT(run.frames.size(), 50000u);  // about 320 frames a second

    std::set<uint32_t> addresses;
    for (const auto& [address, rows] : run.truth) addresses.insert(address);
    std::set<uint32_t> interrogatorCodes;
    // Starting from kStart makes the first frame obey the same rule as the rest: times may repeat
    // but not go back.
    double previous = kStart;
    int faults = 0;
    for (const RecordedFrame& f : run.frames) {
        const int df = DownlinkFormat(f.bytes);
        // What is left after removing the computed parity: zero for DF17, an interrogator code for
        // DF11, the sender's address for the surveillance and Comm-B replies.
        const uint32_t overlay = ParityOverlay(f.bytes);
        bool ok = f.bytes.size() == LengthOfFormat(df) && f.time >= previous &&
                  f.time < kStart + kAroundDefaultReceiver.seconds;
        switch (df) {
            case 17:
                ok = ok && overlay == 0;
                break;
            case 11:
                // an acquisition squitter (0) or the reply to a radar's all-call (II or SI)
                ok = ok && overlay < 80 && addresses.count(AnnouncedAddress(f.bytes));
                interrogatorCodes.insert(overlay);
                break;
            case 0:
            case 4:
            case 5:
            case 20:
            case 21:
                // These replies carry no address in clear. A wrong bit would change the overlay to
                // some other 24-bit value, which is very unlikely to be an aircraft in the truth.
                ok = ok && addresses.count(overlay);
                break;
            default:
                ok = false;
        }
        previous = f.time;
        // Reports the first five bad frames in detail and counts the others, so a systematic error
        // does not flood the output.
        if (!ok && ++faults <= 5) ADD_FAILURE() << "bad frame at " << f.time << " DF" << df;
    }
    EXPECT_EQ(faults, 0);
    EXPECT_TRUE(interrogatorCodes.count(0));
    // Code 0 counts as one of the three, so at least two different nonzero codes are needed.
    EXPECT_GE(interrogatorCodes.size(), 3u) << "all-call replies to several radars";
}

TEST(SimRecording, HoldsEveryKindOfFrameAndTheEscapeByte) {
    const SimRun& run = RunOf(kAroundDefaultReceiver);
    std::map<int, int> formats, typeCodes;
    int withEscapeByte = 0;
    std::set<uint32_t> escapeAddresses;
    for (const RecordedFrame& f : run.frames) {
        ++formats[DownlinkFormat(f.bytes)];
        ++typeCodes[TypeCode(f.bytes)];
        // 0x1A starts a frame in the served binary form and is doubled inside one, so the traffic
        // has to contain it for that path to be exercised.
        for (uint8_t byte : f.bytes) withEscapeByte += byte == 0x1A;
        const uint32_t address = FrameAddress(f.bytes);
        // Tests the address byte by byte: 0x3C1A05 matches at shift 8. A 1A that straddles two
        // bytes, as in 0x31A000, does not count.
        for (int shift : {0, 8, 16})
            if (((address >> shift) & 0xFF) == 0x1A) escapeAddresses.insert(address);
    }
    for (int df : {0, 4, 5, 11, 17, 20, 21}) EXPECT_GT(formats[df], 0) << "DF" << df;
    EXPECT_GT(typeCodes[4], 0) << "identification";
    for (int tc = 5; tc <= 8; ++tc) EXPECT_GT(typeCodes[tc], 0) << "surface position TC " << tc;
    int airborne = 0;
    // Airborne type codes are summed, unlike the surface ones above, so no single code from 9 to
    // 18 is required.
    for (int tc = 9; tc <= 18; ++tc) airborne += typeCodes[tc];
    EXPECT_GT(airborne, 0);
    EXPECT_GT(typeCodes[19], 0) << "velocity";
    EXPECT_GT(typeCodes[31], 0) << "operational status";
    EXPECT_GT(withEscapeByte, 0);
    EXPECT_GE(escapeAddresses.size(), 3u) << "aircraft whose address holds 0x1A";
}

TEST(SimRecording, AddressesComeFromSeveralCountries) {
    const SimRun& run = RunOf(kAroundDefaultReceiver);
    // blocks of the ICAO address allocation
    struct Block {
        uint32_t low, high;
    };
    const Block blocks[] = {{0x380000, 0x3BFFFF}, {0x3C0000, 0x3FFFFF}, {0x400000, 0x43FFFF},
                            {0x480000, 0x487FFF}, {0x4B0000, 0x4B7FFF}, {0xA00000, 0xAFFFFF},
                            {0x300000, 0x33FFFF}, {0x340000, 0x37FFFF}};
    // Holds block indexes, so many aircraft from one block count once; five of the eight blocks
    // must appear.
    std::set<int> seen;
    for (const auto& [address, rows] : run.truth)
        for (int i = 0; i < int(std::size(blocks)); ++i)
            if (address >= blocks[i].low && address <= blocks[i].high) seen.insert(i);
    EXPECT_GE(seen.size(), 5u);
}

TEST(SimRecording, TransponderRatesAreThoseOfRealAircraft) {
    const SimRun& run = RunOf(kAroundDefaultReceiver);
    const double seconds = kAroundDefaultReceiver.seconds;
    struct Counts {
        int positions = 0, velocities = 0, idents = 0, squitters = 0, surface = 0;
        int formatRepeats = 0;  // two position squitters in a row with the same CPR format
        // -1 equals neither CPR format, so an aircraft's first position is not taken for a repeat.
        int lastFormat = -1;
    };
    std::map<uint32_t, Counts> counts;
    for (const RecordedFrame& f : run.frames) {
        const int df = DownlinkFormat(f.bytes);
        // Only these two formats carry the address in clear, where AnnouncedAddress reads it.
        if (df != 11 && df != 17) continue;
        Counts& c = counts[AnnouncedAddress(f.bytes)];
        const int tc = TypeCode(f.bytes);
        // All-call replies are DF11 too and are counted here, so the tolerance on the squitter
        // rate has to cover them.
        if (df == 11) ++c.squitters;
        if (tc >= 1 && tc <= 4) ++c.idents;
        if (tc == 19) ++c.velocities;
        if (tc >= 5 && tc <= 18) {
            const int format = (f.bytes[6] >> 2) & 1;  // F: byte 6 bit 2
            // The last format is shared by surface and airborne positions, so the alternation must
            // also hold across a take-off or landing.
            c.formatRepeats += format == c.lastFormat;
            c.lastFormat = format;
            ++(tc <= 8 ? c.surface : c.positions);
        }
    }
    int airborneChecked = 0;
    // Comparing the row count with the seconds relies on the truth having one row per aircraft per
    // second. Aircraft that start on the ground are skipped.
    for (const auto& [address, rows] : run.truth) {
        // aircraft heard for the whole run
        if (rows.size() < seconds || rows.front().onGround) continue;
        // An aircraft with no counted frames gets a fresh zero entry here and then fails the
        // squitter check.
        const Counts& c = counts[address];
        SCOPED_TRACE(rows.front().ident);
        EXPECT_EQ(c.formatRepeats, 0) << "even and odd positions alternate";
        EXPECT_NEAR(c.squitters / seconds, 1.0, 0.15) << "DF11 once a second";
        if (c.positions == 0) continue;  // a transponder without extended squitter
        ++airborneChecked;
        EXPECT_NEAR(c.positions / seconds, 2.0, 0.2);
        EXPECT_NEAR(c.velocities / seconds, 2.0, 0.2);
        // One identification every five seconds: 60 in the 300 s run, give or take 9.
        EXPECT_NEAR(c.idents / seconds, 0.2, 0.03);
    }
    EXPECT_GT(airborneChecked, 20);
}

TEST(SimRecording, SameSeedGivesTheSameTrafficWithOrWithoutTruth) {
    const SimRun& run = RunOf(kAroundDefaultReceiver);
    const std::string first = ReadFile(run.recording);
    QTemporaryDir dir;
    const QString again = dir.path() + "/again.rec", other = dir.path() + "/other.rec";
    // Duration and seed 7 must repeat those of the default scenario, or the byte comparison with
    // its recording fails. Leaving out --truth is the point of the second run.
    const QStringList common{"--start", QString::number(kStart, 'f', 0), "--duration", "300"};
    ASSERT_EQ(RunTool(kSim, QStringList{"--out", again, "--seed", "7"} + common).exitCode, 0);
    ASSERT_EQ(RunTool(kSim, QStringList{"--out", other, "--seed", "8"} + common).exitCode, 0);
    // Compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both recordings.
    EXPECT_TRUE(ReadFile(again.toStdString()) == first);
    EXPECT_FALSE(ReadFile(other.toStdString()) == first);
}

TEST(SimRecording, RateOptionReachesTheFrameRate) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/load.rec";
    const ToolResult r = RunTool(
        kSim, {"--out", path, "--rate", "3000", "--duration", "20", "--start", "1700000000"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string error;
    const std::vector<RecordedFrame> frames = ReadRecording(path.toStdString(), error);
    EXPECT_EQ(error, "");
    // 3000 frames a second for 20 s is 60000, with ten percent allowed either way.
    EXPECT_NEAR(double(frames.size()), 60000.0, 6000.0);
    std::set<uint32_t> aircraft;
    for (const RecordedFrame& f : frames)
        if (DownlinkFormat(f.bytes) == 11) aircraft.insert(AnnouncedAddress(f.bytes));
    EXPECT_EQ(aircraft.size(), 50u) << "the rates go up, not the number of aircraft";
}

TEST(SimRecording, TrafficStaysWithinRangeOfTheReceiver) {
    for (const Scenario* s : {&kAroundDefaultReceiver, &kSouthEast}) {
        SCOPED_TRACE(s->name);
        const SimRun& run = RunOf(*s);
        ASSERT_EQ(run.sim.exitCode, 0) << run.sim.err;
        double farthest = 0;
        for (const auto& [address, rows] : run.truth)
            for (const TruthRow& r : rows)
                farthest = std::max(
                    farthest, cpr::NearDistanceNM(s->receiverLat, s->receiverLon, r.lat, r.lon));
        // aircraft are replaced within 10 s of passing the range
        EXPECT_LT(farthest, s->rangeNm + 2);
        // The lower bound, 105 NM for the default scenario and 42 NM for the other, shows that
        // traffic fills the area instead of huddling near the receiver. The 2 NM allowed above the
        // range is what 720 kt covers in 10 s.
        EXPECT_GT(farthest, s->rangeNm * 0.7);
    }
}

// --- decoded by the station ---------------------------------------------------------------

bool NumberAfter(const std::string& line, const char* marker, double& value) {
    // Looks at the first occurrence of the marker only. Without a marker, value keeps what it
    // held.
    const std::size_t at = line.find(marker);
    if (at == std::string::npos) return false;
    const char* start = line.c_str() + at + std::strlen(marker);
    char* end = nullptr;
    value = std::strtod(start, &end);
    // strtod skips leading blanks and leaves end at start when no number follows.
    return end != start;
}

// Reads a fixed-width field and trims its padding, so an empty result means either no marker or a
// blank field. Matching is case-sensitive, which keeps "Id:" (ident) apart from "ID:" (squawk).
std::string TextAfter(const std::string& line, const char* marker, std::size_t length) {
    const std::size_t at = line.find(marker);
    if (at == std::string::npos) return {};
    std::string text = line.substr(at + std::strlen(marker), length);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Gives 28 digits whatever the frame length; a 7-byte frame is filled up with 14 zeros, the form
// in which the log is expected to show it.
std::string HexOf(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (std::size_t i = 0; i < 14; ++i) {
        const uint8_t b = i < bytes.size() ? bytes[i] : 0;
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// Takes the short way round north: for 359 and 1 the sum is 538, Mod gives 178, and the result is
// 2 rather than 358.
double AngleBetween(double a, double b) {
    return std::fabs(cpr::Mod(a - b + 180.0, 360.0) - 180.0);
}

// The counters tell how many values were compared, so a caller can tell real agreement from a log
// in which nothing was decoded.
struct Agreement {
    int positions = 0, surfacePositions = 0, idents = 0, squawks = 0, altitudes = 0;
    int velocities = 0, rejected = 0;
    std::vector<std::string> faults;

    void fault(const std::string& what, const std::string& line) {
        if (faults.size() < 10) faults.push_back(what + " in " + line);
    }
};

// Compares each frame's decoded log line with the sender's true state at the frame's time.
Agreement CompareWithTruth(const SimRun& run, bool surfacePositions) {
    Agreement a;
    // Frames and log lines are paired by index, so unequal counts make any comparison meaningless.
    if (run.logLines.size() != run.frames.size()) {
        a.fault("a log line per frame", std::to_string(run.logLines.size()));
        return a;
    }
    for (std::size_t i = 0; i < run.frames.size(); ++i) {
        const RecordedFrame& f = run.frames[i];
        const std::string& line = run.logLines[i];
        // 30 characters are the asterisk, 28 hex digits and the semicolon. After one mismatch the
        // later pairs can not be relied on either, hence the return.
        if (line.compare(0, 30, "*" + HexOf(f.bytes) + ";") != 0) {
            a.fault("the log out of step with the recording", line);
            return a;
        }
        if (line.find("CRC-fail") != std::string::npos ||
            line.find("CRC fail") != std::string::npos) {
            ++a.rejected;
            continue;
        }
        const auto rows = run.truth.find(FrameAddress(f.bytes));
        TruthRow t;
        // Frames whose sender has no true state at that time are passed over without a fault.
        if (rows == run.truth.end() || !TruthAt(rows->second, f.time, t)) continue;

        double lat, lon;
        if (NumberAfter(line, "B:", lat) && NumberAfter(line, "L:", lon)) {
            const bool surface = line.find("Surf. Position") != std::string::npos;
            if (!surface || surfacePositions) {
                ++(surface ? a.surfacePositions : a.positions);
                // 0.01 degree of latitude is 0.6 NM, which an aircraft at 480 kt flies in 4.5 s.
                if (std::fabs(lat - t.lat) > 0.01 || std::fabs(lon - t.lon) > 0.01)
                    a.fault("position off the truth", line);
            }
        }
        double altitude;
        // Altitude appears behind either of two markers; the three blanks after "Position" are
        // part of the second one.
        if (NumberAfter(line, "AC:", altitude) || NumberAfter(line, "Position   ", altitude)) {
            ++a.altitudes;
            if (std::fabs(altitude - t.altitude) > 25) a.fault("altitude off the truth", line);
        }
        const std::string ident = TextAfter(line, "Id:", 8);
        if (!ident.empty()) {
            ++a.idents;
            if (ident != t.ident) a.fault("ident not " + t.ident, line);
        }
        const std::string squawk = TextAfter(line, "ID:", 4);
        if (!squawk.empty()) {
            ++a.squawks;
            if (squawk != t.squawk) a.fault("squawk not " + t.squawk, line);
        }
        double speed, heading;
        if (NumberAfter(line, "V=", speed) && NumberAfter(line, "HD=", heading)) {
            ++a.velocities;
            // Allows 2 kt and 2 degrees, since velocity is sent in rounded components.
            if (std::fabs(speed - t.speed) > 2 || AngleBetween(heading, t.track) > 2)
                a.fault("velocity off the truth (" + std::to_string(t.speed) + " kt, " +
                            std::to_string(t.track) + ")",
                        line);
        }
    }
    return a;
}

TEST(SimDecoded, DecodedTrafficAgreesWithTheTruth) {
    for (const Scenario* s : {&kAroundDefaultReceiver, &kSouthEast}) {
        SCOPED_TRACE(s->name);
        const SimRun& run = RunOf(*s);
        ASSERT_EQ(run.decode.exitCode, 0) << run.decode.err;
        // Surface positions need the receiver's position to pick their quarter of the globe.
        const Agreement a = CompareWithTruth(run, DecoderKnowsReceiver());
        for (const std::string& fault : a.faults) ADD_FAILURE() << fault;
        const double frames = double(run.frames.size());
        // These minimums keep the test from passing on silence: with 60000 frames, more than 6000
        // airborne positions must have been compared.
        EXPECT_GT(a.positions, frames / 10);
        EXPECT_GT(a.altitudes, frames / 5);
        EXPECT_GT(a.idents, 0);
        EXPECT_GT(a.squawks, 0);
        EXPECT_GT(a.velocities, frames / 10);
        if (DecoderKnowsReceiver()) {
            EXPECT_GT(a.surfacePositions, 0);
        }
        // Only replies that arrive before their aircraft's first squitter go unplaced.
        EXPECT_LT(a.rejected, frames / 100);
    }
}

// --- the command line ---------------------------------------------------------------------

TEST(SimCommandLine, HelpAndBadOptions) {
    const ToolResult help = RunTool(kSim, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--out", "--duration", "--start", "--serve", "--binary", "--truth",
                               "--aircraft", "--receiver", "--range", "--seed", "--rate"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    QTemporaryDir dir;
    const QString out = dir.path() + "/x.rec";
    // Each entry is one complete command line that must be refused with exit code 2 and a message
    // carrying the tool's name. Apart from the first and the bare --out, they name an output or a
    // port, so that its absence is not the reason for refusal.
    const QStringList bad[] = {
        {},  // neither a file nor a port
        {"--out", out, "--aircraft", "0"},
        {"--out", out, "--receiver", "51.0"},
        {"--out", out, "--receiver", "91,6"},
        {"--out", out, "--range", "-5"},
        {"--out", out, "--duration", "ten"},
        {"--out", out, "--rate", "0"},
        {"--out", out, "--binary"},                 // the binary form is served only
        {"--serve", "0", "--start", "1700000000"},  // a server sends the traffic of now
        {"--serve", "70000"},
        {"--out", out, "--frobnicate"},
        {"--out"},
        {"--out", dir.path() + "/no/such/folder/x.rec"},
    };
    for (const QStringList& args : bad) {
        const ToolResult r = RunTool(kSim, args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_NE(r.err.find("aerotrace-sim: "), std::string::npos);
    }
}

}  // namespace
