// The servers when many clients come at once and when the program runs out of descriptors.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "NetTestSupport.h"
#include "net/DecodedDataServer.h"

using namespace aerotrace;
using namespace aerotrace::nettest;

namespace {

// Client ends made with the system's own calls, so they need no event loop and connect all
// at the same moment.
class RawClients {
  public:
    explicit RawClients(int count) {
        for (int i = 0; i < count; ++i)
            fds.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    }
    ~RawClients() {
        for (int fd : fds) ::close(fd);
    }
    void connectAll(int port) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int fd : fds) ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    // Clients whose connection the system completed: it waited in the listen backlog.
    int established(int waitMs) {
        std::vector<pollfd> polls;
        for (int fd : fds) polls.push_back({fd, POLLOUT, 0});
        ::poll(polls.data(), polls.size(), waitMs);
        int n = 0;
        for (const pollfd& p : polls) n += (p.revents & POLLOUT) != 0;
        return n;
    }
    std::vector<int> fds;
};

rlim_t softDescriptorLimit() {
    rlimit l{};
    ::getrlimit(RLIMIT_NOFILE, &l);
    return l.rlim_cur;
}

void setSoftDescriptorLimit(rlim_t soft) {
    rlimit l{};
    ::getrlimit(RLIMIT_NOFILE, &l);
    l.rlim_cur = soft;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &l), 0);
}

class ServerDescriptorsTest : public NetTest {
  protected:
    void SetUp() override {
        station.network.serverPort = 0;
        server.ServerStartStop();
        ASSERT_TRUE(server.active());
        port = server.sockets().port();
    }
    int failureLines() const {
        int n = 0;
        for (const auto& l : station.memo1.lines())
            n += l.starts_with("## Server: can not accept clients - socket error ");
        return n;
    }

    DecodedDataServer& server = station.decodedServer;
    int port = 0;
};

TEST_F(ServerDescriptorsTest, SixHundredClientsConnectingAtOnceAreAllAccepted) {
    constexpr int kClients = 600;
    rlimit hard{};
    ::getrlimit(RLIMIT_NOFILE, &hard);
    if (hard.rlim_max < 3 * kClients) GTEST_SKIP() << "the descriptor limit is too low here";
    const rlim_t saved = softDescriptorLimit();
    setSoftDescriptorLimit(std::max<rlim_t>(saved, 3 * kClients));
    {
        RawClients clients(kClients);
        clients.connectAll(port);
        // Before the program accepts any: the listen backlog holds every connection, so
        // none waits for the system to try its handshake again a second later.
        EXPECT_EQ(clients.established(500), kClients);
        EXPECT_TRUE(waitClients(server.sockets(), kClients));
    }
    setSoftDescriptorLimit(saved);
}

TEST_F(ServerDescriptorsTest, OutOfDescriptorsIsReportedOnceAndAcceptingResumes) {
    constexpr int kClients = 20;
    RawClients clients(kClients);
    const rlim_t saved = softDescriptorLimit();
    // No descriptor is left below the limit: the next accept fails.
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    setSoftDescriptorLimit(rlim_t(lowestFree));
    clients.connectAll(port);
    const bool reported = waitFor([&] { return failureLines() > 0; }, 10000);
    runEventsFor(5 * LineServer::kAcceptRetryMs);  // several attempts, all failing
    setSoftDescriptorLimit(saved);
    ASSERT_TRUE(reported);
    EXPECT_EQ(failureLines(), 1);
    EXPECT_EQ(server.sockets().clientCount(), 0);

    // Descriptors are free again: every client waiting is accepted and greeted.
    ASSERT_TRUE(waitClients(server.sockets(), kClients));
    char greeting[64] = {};
    ASSERT_TRUE(waitFor(
        [&] { return ::recv(clients.fds.back(), greeting, sizeof greeting, MSG_PEEK) > 0; }));
    EXPECT_STREQ(greeting, "Server: Welcome to the adsb-server\n\r");
    EXPECT_EQ(failureLines(), 1);
}

}  // namespace
