/*
 * Checks the network setup form, which stands between the text a user types and the station's
 * network settings. Building a NetworkSetup copies the settings in force into its text fields;
 * each edit or click handler then writes to the settings and brings the fields into line with
 * them. The tests call the handlers directly and compare both sides, since a refused entry must
 * leave the old port in the settings and show it again in the field. A decoded data server that is
 * running locks its own port.
 */
#include "NetTestSupport.h"
#include "feeds/NetworkSetup.h"

using namespace aerotrace;
using namespace aerotrace::nettest;

namespace {

class NetworkSetupTest : public NetTest {
  protected:
    NetworkSettings& net = station.network;
};

// Every value set here differs from the default, so a form that ignored the settings would be
// noticed.
TEST_F(NetworkSetupTest, FieldsShowTheSettingsInForce) {
    net.serverPort = 30004;
    net.rawServerPort = 7778;
    net.clientPort = 31001;
    net.clientHost = "10.0.0.7";
    station.options.localRawOnly = false;
    station.options.netBinary = true;

    const NetworkSetup setup(station);
    EXPECT_EQ(setup.fields.serverPort, "30004");
    EXPECT_EQ(setup.fields.rawServerPort, "7778");
    EXPECT_EQ(setup.fields.clientPort, "31001");
    EXPECT_EQ(setup.fields.clientHost, "10.0.0.7");
    EXPECT_FALSE(setup.fields.localRawOnly);
    EXPECT_EQ(setup.fields.dataFormat, ClientDataFormat::Binary);
}

TEST_F(NetworkSetupTest, DefaultsAreTheWellKnownPorts) {
    const NetworkSetup setup(station);
    EXPECT_EQ(setup.fields.serverPort, "30003");
    EXPECT_EQ(setup.fields.rawServerPort, "7777");
    EXPECT_EQ(setup.fields.clientPort, "7777");
    EXPECT_EQ(net.clientHost, net.defaultClientHost);
    EXPECT_TRUE(setup.fields.localRawOnly);
    EXPECT_EQ(setup.fields.dataFormat, ClientDataFormat::Normal);
}

// Keystrokes in a port field: each text as typed, the port in force and the field after it.
struct Keystroke {
    const char* typed;
    int port;
    const char* field;
};
// The rows run in order on the same form, so a refused text falls back to the port left by the
// rows before it: "12a" and the empty text keep 12, while "-5", "65536" and " 80" keep 123.
// Leading zeros are accepted and stay as typed, so "0080" gives port 80 with the field still
// reading "0080".
const Keystroke kTyping[] = {
    {"1", 1, "1"},        {"12", 12, "12"},          {"12a", 12, "12"},     {"", 12, "12"},
    {"123", 123, "123"},  {"-5", 123, "123"},        {"65536", 123, "123"}, {" 80", 123, "123"},
    {"0080", 80, "0080"}, {"65535", 65535, "65535"},
};

TEST_F(NetworkSetupTest, EveryPortFieldAppliesNumbersAndPutsThePortBackOtherwise) {
    using Edit = void (NetworkSetup::*)(std::string_view);
    // Pointers to members let one loop run the same keystrokes through all three port fields: the
    // handler to call, the setting it changes and the text it shows.
    struct Field {
        Edit edit;
        int NetworkSettings::*port;
        std::string NetworkSetup::Fields::*text;
    };
    const Field fields[] = {
        {&NetworkSetup::ServerPortEditChange, &NetworkSettings::serverPort,
         &NetworkSetup::Fields::serverPort},
        {&NetworkSetup::RawServerPortEditChange, &NetworkSettings::rawServerPort,
         &NetworkSetup::Fields::rawServerPort},
        {&NetworkSetup::RawClientPortEditChange, &NetworkSettings::clientPort,
         &NetworkSetup::Fields::clientPort},
    };
    for (const Field& f : fields) {
        // A new form for each field. The first keystroke "1" is valid, so the port in force
        // beforehand does not matter.
        NetworkSetup setup(station);
        for (const Keystroke& k : kTyping) {
            (setup.*f.edit)(k.typed);
            EXPECT_EQ(net.*f.port, k.port) << "typed \"" << k.typed << "\"";
            EXPECT_EQ(setup.fields.*f.text, k.field) << "typed \"" << k.typed << "\"";
        }
    }
}

TEST_F(NetworkSetupTest, PortOfARunningServerCannotChange) {
    // Port 0 lets the server start on any free port. The setting itself must still be 0 after the
    // refused edit, and the field must show it again.
    net.serverPort = 0;
    station.decodedServer.ServerStartStop();
    ASSERT_TRUE(station.decodedServer.active());
    NetworkSetup setup(station);

    setup.ServerPortEditChange("4000");
    EXPECT_EQ(net.serverPort, 0);
    EXPECT_EQ(setup.fields.serverPort, "0");

    // This second call stops the server, after which the very same entry is accepted.
    station.decodedServer.ServerStartStop();
    setup.ServerPortEditChange("4000");
    EXPECT_EQ(net.serverPort, 4000);
}

// Choosing a format replaces the client port as well: 31001 for Binary and 7777 for Normal.
TEST_F(NetworkSetupTest, DataFormatSelectsItsPort) {
    NetworkSetup setup(station);
    setup.clientformatRadioGroupClick(ClientDataFormat::Binary);
    EXPECT_TRUE(station.options.netBinary);
    EXPECT_EQ(net.clientPort, 31001);
    EXPECT_EQ(setup.fields.clientPort, "31001");
    EXPECT_EQ(setup.fields.dataFormat, ClientDataFormat::Binary);

    setup.clientformatRadioGroupClick(ClientDataFormat::Normal);
    EXPECT_FALSE(station.options.netBinary);
    EXPECT_EQ(net.clientPort, 7777);
    EXPECT_EQ(setup.fields.clientPort, "7777");
}

struct PresetCase {
    int index;
    const char* caption;
    bool binary;
    int port;
};

TEST_F(NetworkSetupTest, PresetsSetFormAndPortWhateverWasChosenBefore) {
    // The last row has the Normal format but not that format's usual port 7777. The preset's own
    // port must therefore win over the one that comes with the format.
    const PresetCase cases[] = {
        {0, "Aerotrace", false, 7777},
        {1, "BEAST", true, 31001},
        {2, "RTL1090", true, 31001},
        {3, "ADSB#", false, 47806},
    };
    for (const PresetCase& c : cases) {
        // Each preset is tried from both formats, so it must also set its port when the format is
        // already the right one. The starting port 1234 belongs to no preset, so it cannot pass by
        // chance.
        for (bool binaryBefore : {false, true}) {
            station.options.netBinary = binaryBefore;
            net.clientPort = 1234;
            NetworkSetup setup(station);
            setup.presetClick(c.index);
            EXPECT_EQ(station.options.netBinary, c.binary) << c.caption;
            EXPECT_EQ(net.clientPort, c.port) << c.caption;
            EXPECT_EQ(setup.fields.clientPort, std::to_string(c.port)) << c.caption;
            EXPECT_EQ(setup.fields.dataFormat,
                      c.binary ? ClientDataFormat::Binary : ClientDataFormat::Normal);
        }
    }
}

TEST_F(NetworkSetupTest, HostLocalButtonAndForwardingRule) {
    NetworkSetup setup(station);
    setup.RawClientUrlEditChange("station.example.org");
    EXPECT_EQ(net.clientHost, "station.example.org");

    // The button puts the loopback address into the setting and the visible field alike, replacing
    // the host just typed.
    setup.Button2Click();
    EXPECT_EQ(net.clientHost, "127.0.0.1");
    EXPECT_EQ(setup.fields.clientHost, "127.0.0.1");

    // The option is on by default, so it is switched off first; that way both clicks make a
    // visible change.
    setup.RAWLocalCheckBoxClick(false);
    EXPECT_FALSE(station.options.localRawOnly);
    setup.RAWLocalCheckBoxClick(true);
    EXPECT_TRUE(station.options.localRawOnly);
}

}  // namespace
