#pragma once
// The decoded-data server: one comma-separated line per decoded event to every connected
// client. "MSG" for each decoded reply or squitter worth passing on, "AIR" for a new aircraft,
// "ID" for a changed identification. Clients only listen; what they send is thrown away.
#include <string>
#include <string_view>

#include "net/LineServer.h"
#include "net/LineText.h"
#include "station/DayTime.h"
#include "station/Outlets.h"

namespace aerotrace {

class Station;

class DecodedDataServer : public DecodedDataServerOutlet {
  public:
    static constexpr int kDefaultPort = 30003;
    // Sent to each new client; ends LF CR, unlike every other line.
    static constexpr std::string_view kGreeting = "Server: Welcome to the adsb-server\n\r";

    explicit DecodedDataServer(Station& station);

    // Starts listening on the port of the network settings, or stops and drops every client.
    void ServerStartStop() override;
    bool active() const override { return server_.isListening(); }
    bool allSent() const override { return server_.allSent(); }

    // The lines of one event for the aircraft in the slot.
    void ServerSendMSG(int slot, int transmissionType) override;
    void ServerSendAir(int slot) override;
    void ServerSendId(int slot) override;
    // Appends CR LF and sends the line to every client; nothing while the server is stopped.
    void ServerSend2All(std::string_view line);

    // The tool button `ToolButton10`; the menu item `Serveractive1` is checked while active.
    int toolButtonImage() const { return active() ? 14 : 15; }

    LineServer& sockets() { return server_; }
    const LineServer& sockets() const { return server_; }

  private:
    // Worth building a line: listening with at least one client, and a slot of the table.
    bool sending(int slot) const;
    // The ten fields every line starts with; field2 is the transmission type or 0.
    void beginLine(std::string_view tag, int field2, int slot);
    // Appends the date and time fields of t.
    void appendClockText(DayTime t);
    // Ends the line with CR LF and sends it.
    void sendLine();

    Station& station_;
    LineServer server_;
    LineText line_;  // the line being built, reused
    // "yyyy/mm/dd,hh:nn:ss.zzz" of the last time written, and that time. Fixed in length,
    // so it is appended without a call to copy it.
    static constexpr std::size_t kClockTextLength = 23;
    char clockText_[kClockTextLength] = {};
    DayTime clockTextTime_ = 0;
    bool clockTextMade_ = false;
};

}  // namespace aerotrace
