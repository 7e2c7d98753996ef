/*
 * Turns edits in the network window into changes of the station's settings, while `fields` keeps
 * what the controls must show. Port changes, whether typed or chosen by a data form or preset, go
 * through `portEdit`, which needs a valid number and a closed socket. Host, local-only and data
 * form are written straight through.
 */
#include "feeds/NetworkSetup.h"

#include "station/Station.h"

namespace aerotrace {

NetworkSetup::NetworkSetup(Station& station) : station_(station) {
    const NetworkSettings& net = station.network;
    fields.serverPort = std::to_string(net.serverPort);
    fields.rawServerPort = std::to_string(net.rawServerPort);
    fields.clientPort = std::to_string(net.clientPort);
    fields.clientHost = net.clientHost;
    fields.localRawOnly = station.options.localRawOnly;
    // Set directly, since `clientformatRadioGroupClick` would replace a port such as 47806 with
    // the form's own.
    fields.dataFormat =
        station.options.netBinary ? ClientDataFormat::Binary : ClientDataFormat::Normal;
}

bool NetworkSetup::parsePort(std::string_view text, int& port) {
    // Five digits at most keep `value` within 99999, so the sum cannot overflow; `port` stays
    // untouched on failure.
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > 65535) return false;
    port = value;
    return true;
}

void NetworkSetup::portEdit(std::string_view text, int& port, bool socketOpen, std::string& field) {
    int value = 0;
    if (parsePort(text, value) && !socketOpen) {
        port = value;
        // The text stays as typed: "00080" remains in the field while the port becomes 80.
        field.assign(text);
    } else {
        field = std::to_string(port);
    }
}

void NetworkSetup::ServerPortEditChange(std::string_view text) {
    portEdit(text, station_.network.serverPort, station_.decodedServer.active(), fields.serverPort);
}

void NetworkSetup::RawServerPortEditChange(std::string_view text) {
    portEdit(text, station_.network.rawServerPort, station_.rawServer.active(),
             fields.rawServerPort);
}

void NetworkSetup::RawClientPortEditChange(std::string_view text) {
    portEdit(text, station_.network.clientPort, station_.rawClient.socketOpen(), fields.clientPort);
}

void NetworkSetup::RawClientUrlEditChange(std::string_view text) {
    station_.network.clientHost.assign(text);
    fields.clientHost.assign(text);
}

void NetworkSetup::Button2Click() {
    RawClientUrlEditChange(kLoopbackHost);
}

void NetworkSetup::RAWLocalCheckBoxClick(bool checked) {
    station_.options.localRawOnly = checked;
    fields.localRawOnly = checked;
}

void NetworkSetup::clientformatRadioGroupClick(ClientDataFormat format) {
    fields.dataFormat = format;
    const bool binary = format == ClientDataFormat::Binary;
    // With the client's socket open the port is refused and stays, but the form below still
    // changes.
    RawClientPortEditChange(std::to_string(binary ? kBinaryFormatPort : kNormalFormatPort));
    station_.options.netBinary = binary;
}

void NetworkSetup::presetClick(int index) {
    if (index < 0 || index >= int(kClientPresets.size())) return;
    const ClientPreset& preset = kClientPresets[std::size_t(index)];
    clientformatRadioGroupClick(preset.format);
    const int formatPort =
        preset.format == ClientDataFormat::Binary ? kBinaryFormatPort : kNormalFormatPort;
    // Must follow the form's handler, which writes its own port: preset 3 gets 7777 first, then
    // 47806.
    if (preset.port != formatPort) RawClientPortEditChange(std::to_string(preset.port));
}

}  // namespace aerotrace
