// A remote station that sends one frame a second: each frame is decoded and served while the
// feed is quiet behind it, not when the next frame comes.
#include <QElapsedTimer>
#include <QTcpServer>

#include "InteropSupport.h"

using namespace aerotrace;
using namespace aerotrace::interop;

namespace {

struct FormCase {
    const char* name;
    bool binary;
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

class SparseFeed : public ::testing::TestWithParam<FormCase> {};

TEST_P(SparseFeed, EachFrameReachesTheDecodedDataServerBeforeTheNextIsSent) {
    QTcpServer remote;
    ASSERT_TRUE(remote.listen(QHostAddress::LocalHost, 0));
    LiveStation ours;
    ASSERT_TRUE(ours.decodedLines->waitConnected());
    ours.connectTo(remote.serverPort(), GetParam().binary);
    ASSERT_TRUE(waitFor([&] { return remote.hasPendingConnections(); }));
    QTcpSocket* feed = remote.nextPendingConnection();
    ASSERT_TRUE(ours.waitConnected());

    // Identifications of three aircraft, one a second.
    const char* frames[] = {"8D4840D6202CC371C32CE0576098", "8D40621D58C382D690C8AC2863A7",
                            "8D40621D58C386435CC412692AD6"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(frames[i]);
        std::string bytes;
        if (GetParam().binary)
            appendBeastFrame(bytes, frames[i], 12'000'000ull * (3600 + i), 0x80);
        else
            bytes = std::string("*") + frames[i] + ";\r\n";
        const std::size_t linesBefore = std::count(ours.decodedLines->received.begin(),
                                                   ours.decodedLines->received.end(), '\n');
        QElapsedTimer sent;
        sent.start();
        feed->write(bytes.data(), qint64(bytes.size()));
        feed->flush();
        const bool served = waitFor(
            [&] {
                return std::size_t(std::count(ours.decodedLines->received.begin(),
                                              ours.decodedLines->received.end(), '\n')) >
                       linesBefore;
            },
            900);
        // A cycle is 16 ms; the bound leaves room for a loaded machine.
        EXPECT_TRUE(served) << "no line " << sent.elapsed() << " ms after the frame was sent";
        runEventsFor(int(std::max<qint64>(0, 1000 - sent.elapsed())));
    }
    EXPECT_EQ(ours.memoLinesStartingWith("###"), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SparseFeed,
                         ::testing::Values(FormCase{"Text", false}, FormCase{"Binary", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
