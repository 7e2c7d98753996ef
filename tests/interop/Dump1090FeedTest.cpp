// Our RAW-data client reading dump1090-mutability: its raw text output and its Beast output.
// The simulator's traffic of a few hundred aircraft is fed into dump1090's raw input at the
// recorded pace; one station of ours reads the text output, another the Beast output, and the
// test keeps what dump1090 sent on each port and on its SBS (BaseStation) port.
#include <algorithm>

#include "InteropSupport.h"
#include "SbsReader.h"
#include "TrafficPicture.h"

using namespace aerotrace;
using namespace aerotrace::interop;

namespace {

constexpr int kAircraft = 300;
constexpr int kSeconds = 15;
constexpr int kSeed = 7;

// One paced run, shared by the cases below: a run takes as long as its traffic.
struct FeedRun {
    Dump1090 peer;
    std::unique_ptr<LiveStation> text, beast;
    std::string peerRaw, peerBeast, peerSbs;  // what dump1090 sent on each output port
    long long positionsRefusedByPeer = 0;     // by its plausibility checks
    const std::vector<RecordedFrame>* fed = nullptr;
    std::string failure;  // why the run could not be made
};

class Dump1090Feed : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (dump1090Program().isEmpty()) return;
        run_ = new FeedRun;
        FeedRun& r = *run_;
        r.fed = &simulatedTraffic(kAircraft, kSeconds, kSeed);
        if (r.fed->empty()) {
            r.failure = "no traffic from the simulator";
            return;
        }
        // The heartbeat after a second without traffic is a real peer's idle output; it also
        // pushes the last frame out of our cutters.
        if (!r.peer.start(
                51.0, 6.0,
                {"--net-heartbeat", "1", "--net-ro-size", "500", "--net-ro-interval", "1"})) {
            r.failure = "dump1090-mutability did not start";
            return;
        }
        Collector raw(r.peer.ports.rawOut), beast(r.peer.ports.beastOut), sbs(r.peer.ports.sbs);
        r.text = std::make_unique<LiveStation>();
        r.beast = std::make_unique<LiveStation>();
        r.text->connectTo(r.peer.ports.rawOut, false);
        r.beast->connectTo(r.peer.ports.beastOut, true);
        Collector input(r.peer.ports.rawIn);
        const std::pair<const char*, std::function<bool()>> connections[] = {
            {"its raw output", [&] { return raw.waitConnected(); }},
            {"its Beast output", [&] { return beast.waitConnected(); }},
            {"its SBS output", [&] { return sbs.waitConnected(); }},
            {"its raw output (our text station)", [&] { return r.text->waitConnected(); }},
            {"its Beast output (our binary station)", [&] { return r.beast->waitConnected(); }},
            {"its raw input", [&] { return input.waitConnected(); }},
        };
        for (const auto& [what, connected] : connections) {
            if (connected()) continue;
            r.failure = std::string("could not connect to dump1090-mutability's ") + what +
                        (r.peer.running() ? "" : ": the program has ended");
            return;
        }

        PacedFeeder feeder(input.socket, *r.fed, 1.0);
        feeder.start();
        waitFor([&] { return feeder.finished() && input.socket.bytesToWrite() == 0; },
                (kSeconds + 30) * 1000);
        // dump1090 passes frames on in bursts: wait until it has sent the last one and both
        // stations have cut it.
        waitUntilSteady([&] { return textFrames(raw.received).size(); }, 2500, 20000);
        const std::size_t forwarded = textFrames(raw.received).size();
        waitFor(
            [&] {
                return r.text->station.counters.frameCount >= int64_t(forwarded) &&
                       r.beast->station.counters.frameCount >= int64_t(forwarded);
            },
            10000);
        // Our servers' last lines have reached our collectors.
        const auto allPassedOn = [](const LiveStation& s) {
            const std::string& raw = s.rawLines->received;
            return s.station.rawServer.allSent() && s.station.decodedServer.allSent() &&
                   std::count(raw.begin(), raw.end(), ';') >= s.station.counters.frameCount;
        };
        const auto lastLineWhole = [](const LiveStation& s) {
            const std::string& lines = s.decodedLines->received;
            return lines.empty() || lines.back() == '\n';
        };
        waitFor(
            [&] {
                return allPassedOn(*r.text) && allPassedOn(*r.beast) && lastLineWhole(*r.text) &&
                       lastLineWhole(*r.beast);
            },
            10000);
        r.peerRaw = raw.received;
        r.peerBeast = beast.received;
        r.peerSbs = sbs.received;
        // Our clients leave first, so the peer's going is no lost connection to them.
        r.text->station.rawClient.RawClientStartStop();
        r.beast->station.rawClient.RawClientStartStop();
        r.peer.stop();
        // A local attempt that fails its range check is one near the receiver from a single
        // message, which we do not make at all.
        for (const char* figure : {"global CPR attempts that failed the range check",
                                   "global CPR attempts that failed the speed check",
                                   "local CPR attempts that failed the speed check"})
            r.positionsRefusedByPeer += std::max(0LL, r.peer.statistic(figure));
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    void SetUp() override {
        SKIP_WITHOUT_DUMP1090();
        ASSERT_NE(run_, nullptr);
        ASSERT_TRUE(run_->failure.empty()) << run_->failure;
    }
    static inline FeedRun* run_ = nullptr;
};

// What one of our stations made of the frames the peer sent it.
void expectEveryFrameCutAndDecoded(const LiveStation& ours, const std::vector<std::string>& sent) {
    // Every frame arrived whole and in order: the RAW-data server passes each on as cut.
    const std::vector<std::string> cut = textFrames(ours.rawLines->received);
    EXPECT_EQ(cut.size(), sent.size());
    EXPECT_TRUE(cut == sent) << "the frames cut differ from the frames sent";
    EXPECT_EQ(ours.station.counters.frameCount, int64_t(sent.size()));
    // Every frame passed the parity check but the all-call replies whose interrogator code
    // the decoder does not trust yet.
    EXPECT_EQ(ours.station.counters.crcFailCount, repliesBeforeTheirCodeIsTrusted(sent));
    EXPECT_EQ(ours.memoLinesStartingWith("##"), 0);
    EXPECT_EQ(ours.memoLinesStartingWith("Client: lost connection"), 0);
}

TEST_F(Dump1090Feed, EveryFrameOfItsRawOutputIsDecoded) {
    const std::vector<std::string> sent = textFrames(run_->peerRaw);
    // dump1090 passes on all but the first message of an aircraft heard only once and the
    // replies from addresses it does not know.
    ASSERT_GT(sent.size(), run_->fed->size() * 9 / 10);
    // Idle, it sent heartbeats, which are no frames.
    EXPECT_NE(run_->peerRaw.find("*0000;"), std::string::npos);
    expectEveryFrameCutAndDecoded(*run_->text, sent);
}

TEST_F(Dump1090Feed, EveryFrameOfItsBeastOutputIsDecoded) {
    int withEscapes = 0;
    const std::vector<std::string> sent = beastFrames(run_->peerBeast, &withEscapes);
    EXPECT_TRUE(sent == textFrames(run_->peerRaw)) << "the Beast output carries other frames";
    // Frames with a data byte 0x1A, sent doubled, were among them.
    EXPECT_GT(withEscapes, 100);
    expectEveryFrameCutAndDecoded(*run_->beast, sent);
}

TEST_F(Dump1090Feed, DecodedLinesAgreeWithItsSbsOutput) {
    const TrafficPicture peer = pictureOf(readSbsStream(run_->peerSbs));
    ASSERT_EQ(peer.size(), std::size_t(kAircraft));
    for (const LiveStation* ours : {run_->text.get(), run_->beast.get()}) {
        SCOPED_TRACE(ours == run_->text.get() ? "raw output" : "Beast output");
        const TrafficPicture picture = pictureOf(readSbsStream(ours->decodedLines->received));
        std::size_t positions = 0;
        for (const auto& [address, a] : picture) positions += a.positions.size();
        EXPECT_GT(positions, std::size_t(kAircraft) * kSeconds);
        const Comparison c = compare(picture, peer);
        EXPECT_TRUE(c.disagreements.empty())
            << c.disagreements.size() << " disagreements, the first: " << c.disagreements.front();
        EXPECT_LE(c.positionsOnlyOurs, run_->positionsRefusedByPeer);
    }
}

TEST_F(Dump1090Feed, ItsSbsReaderReadsOurDecodedLines) {
    std::vector<std::string> rejected;
    const std::vector<SbsMessage> peer = readSbsStream(run_->peerSbs, &rejected);
    ASSERT_TRUE(rejected.empty()) << "the reader does not read dump1090: " << rejected.front();
    ASSERT_GT(peer.size(), run_->fed->size() / 2);

    const std::vector<SbsMessage> ours =
        readSbsStream(run_->text->decodedLines->received, &rejected);
    // Only our greeting is no SBS line.
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(rejected[0], "Server: Welcome to the adsb-server");
    ASSERT_GT(ours.size(), peer.size() / 2);

    // Each type carries the fields a reader of dump1090 looks for in it.
    std::map<std::string, int> lines;
    for (const SbsMessage& m : ours) {
        const std::string kind = m.tag + (m.tag == "MSG" ? std::to_string(m.type) : "");
        ++lines[kind];
        bool complete = true;
        switch (m.tag == "MSG" ? m.type : 0) {
            case 1:
                complete = m.callsign.has_value();
                break;
            case 3:
                complete = m.altitude && m.latitude && m.longitude;
                break;
            case 4:
                complete = m.groundSpeed && m.track && m.verticalRate;
                break;
            case 5:
                complete = m.altitude.has_value();
                break;
            case 6:
                complete = m.squawk.has_value();
                break;
            default:
                break;
        }
        EXPECT_TRUE(complete) << kind;
        if (m.tag == "MSG") {
            EXPECT_EQ(m.onGround, std::optional<bool>(false)) << kind;
        }
    }
    EXPECT_EQ(lines["AIR"], kAircraft);
    for (const char* kind : {"ID", "MSG1", "MSG3", "MSG4", "MSG5", "MSG6", "MSG8"})
        EXPECT_GT(lines[kind], 0) << kind;
}

}  // namespace
