#pragma once
// The network settings (the ports of the two servers, the RAW-data client's remote station)
// and the operations of the "Network setup" window on them, so the window only mirrors texts.
// The client's data form is StationOptions::netBinary and the RAW-data server's forwarding
// rule StationOptions::localRawOnly; the intake and the server read those as well.
#include <array>
#include <string>
#include <string_view>

namespace aerotrace {

class Station;

// The remote station the RAW-data client connects to unless the user chose another. Like
// every built-in host it is a setting: a site sets its own in the settings file.
inline constexpr const char* kBuiltInClientHost = "raw.aerotrace.example";
inline constexpr const char* kLoopbackHost = "127.0.0.1";

struct NetworkSettings {
    int serverPort = 30003;                       // decoded-data server, "ServerPort"
    int rawServerPort = 7777;                     // RAW-data server, "RAWServerPort"
    int clientPort = 7777;                        // RAW-data client's remote port, "ClientPort"
    std::string clientHost = kBuiltInClientHost;  // "ClientHost"
    // The built-in remote station: while connected to it the main cycle stops the client
    // after a while, and starting the client there shows its region.
    std::string defaultClientHost = kBuiltInClientHost;
};

// The radio group `clientformatRadioGroup` "dataformat".
enum class ClientDataFormat : int { Normal = 0, Binary = 1 };

// The remote port each data form selects.
inline constexpr int kNormalFormatPort = 7777;
inline constexpr int kBinaryFormatPort = 31001;

// The buttons of the group "presets", in their order: a data form and a port for one kind
// of remote station (Aerotrace, BEAST, RTL1090, ADSB#).
struct ClientPreset {
    ClientDataFormat format;
    int port;
};

inline constexpr std::array<ClientPreset, 4> kClientPresets{{
    {ClientDataFormat::Normal, 7777},
    {ClientDataFormat::Binary, 31001},
    {ClientDataFormat::Binary, 31001},
    {ClientDataFormat::Normal, 47806},
}};

// The window `TForm4` "Network setup" as operations on the station. Each handler applies
// what the control now holds and leaves in `fields` what the control must show afterwards
// (a port field that does not hold a usable port gets the port in force back).
class NetworkSetup {
  public:
    struct Fields {
        std::string serverPort;     // `ServerPortEdit`
        std::string rawServerPort;  // `RawServerPortEdit`
        std::string clientPort;     // `RawClientPortEdit`
        std::string clientHost;     // `RawClientUrlEdit`
        bool localRawOnly = true;   // `RAWLocalCheckBox` "send data from local decoder only"
        ClientDataFormat dataFormat = ClientDataFormat::Normal;
    };

    // Fills the fields from the settings in force (the window's creation); setting the radio
    // group here runs no handler.
    explicit NetworkSetup(Station& station);

    // Port fields, on every edit. A port changes only while its socket is closed.
    void ServerPortEditChange(std::string_view text);
    void RawServerPortEditChange(std::string_view text);
    void RawClientPortEditChange(std::string_view text);
    // The host field, on every edit.
    void RawClientUrlEditChange(std::string_view text);
    // `Button2` "local": the host field becomes this computer's loopback address.
    void Button2Click();
    void RAWLocalCheckBoxClick(bool checked);
    // "normal": port field 7777 and the text form; "binary": 31001 and the binary form.
    void clientformatRadioGroupClick(ClientDataFormat format);
    // One of kClientPresets; the radio group's handler runs even when its choice stays.
    void presetClick(int index);
    void aerotraceButtonClick() { presetClick(0); }
    void beastButtonClick() { presetClick(1); }
    void rtlButtonClick() { presetClick(2); }
    void sharpButtonClick() { presetClick(3); }

    Fields fields;

    // A port number 0..65535 in decimal digits; false for anything else.
    static bool parsePort(std::string_view text, int& port);

  private:
    // Applies the text to the port unless the socket is open; else puts the port back.
    void portEdit(std::string_view text, int& port, bool socketOpen, std::string& field);

    Station& station_;
};

}  // namespace aerotrace
