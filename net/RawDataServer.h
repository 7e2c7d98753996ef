#pragma once
// The RAW-data server: every frame the decoder takes from the ring, before its parity check,
// goes to every connected client as one plain text line, so another station can decode the
// same traffic. The decoder builds the line ("*" + hex + ";" LF CR) and skips the frames of
// the RAW-data client while LocalRawOnly is on; this server adds CR LF and sends it.
#include <string>
#include <string_view>

#include "net/LineServer.h"
#include "station/Outlets.h"

namespace aerotrace {

class Station;

class RawDataServer : public RawDataServerOutlet {
  public:
    static constexpr int kDefaultPort = 7777;

    explicit RawDataServer(Station& station);

    // Starts listening on the port of the network settings, or stops and drops every client.
    void RAWServerStartStop() override;
    bool active() const override { return server_.isListening(); }
    bool allSent() const override { return server_.allSent(); }

    // Appends CR LF and sends the text to every client; nothing while the server is stopped.
    // A frame reaches the clients as "*" + 14 or 28 hex digits + ";" + LF CR CR LF.
    void RAWServerSend2All(std::string_view text) override;

    // The tool button `ToolButton19`; the menu item `RAWServeractive1` is checked while active.
    int toolButtonImage() const { return active() ? 14 : 15; }

    LineServer& sockets() { return server_; }
    const LineServer& sockets() const { return server_; }

  private:
    Station& station_;
    LineServer server_;
    std::string line_;  // reused for every frame
};

}  // namespace aerotrace
