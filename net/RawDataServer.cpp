#include "net/RawDataServer.h"

#include "station/Station.h"

namespace aerotrace {

RawDataServer::RawDataServer(Station& station)
    : station_(station), server_(station, "RAW-Server: ", std::string()) {
    line_.reserve(64);
}

void RawDataServer::RAWServerStartStop() {
    if (active()) {
        server_.close();
        station_.memo1.add("RAW-Server: Server stoped");
    } else if (server_.listen(station_.network.rawServerPort)) {
        station_.memo1.add("RAW-Server: Server started");
    }
}

void RawDataServer::RAWServerSend2All(std::string_view text) {
    // Clients are connected only while the server listens (stopping drops them all), so
    // the count alone says whether anyone gets the line: it runs for every frame.
    if (server_.clientCount() == 0) return;
    line_.assign(text);
    line_ += "\r\n";
    server_.sendToAll(line_);
}

}  // namespace aerotrace
