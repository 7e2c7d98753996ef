#include "net/DecodedDataServer.h"

#include <cmath>

#include "map/CoordinateText.h"
#include "station/Station.h"

namespace aerotrace {
namespace {

// Writes v as `width` digits, leading zeros kept; returns the end.
char* writeDigits(char* out, int v, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + v % 10);
        v /= 10;
    }
    return out + width;
}

// "yyyy/mm/dd,hh:nn:ss.zzz" of one reading of the station clock: 23 characters.
void writeDateAndTime(char* out, DayTime t) {
    const CivilTime c = civilTime(t);
    out = writeDigits(out, c.year, 4);
    *out++ = '/';
    out = writeDigits(out, c.month, 2);
    *out++ = '/';
    out = writeDigits(out, c.day, 2);
    *out++ = ',';
    out = writeDigits(out, c.hour, 2);
    *out++ = ':';
    out = writeDigits(out, c.minute, 2);
    *out++ = ':';
    out = writeDigits(out, c.second, 2);
    *out++ = '.';
    writeDigits(out, c.millisecond, 3);
}

// Reals become integers by rounding to the nearest, halves to even.
long long roundHalfEven(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 1e15) return 0;
    return static_cast<long long>(std::nearbyint(v));
}

bool oneOf(int type, std::initializer_list<int> types) {
    for (int t : types)
        if (t == type) return true;
    return false;
}

}  // namespace

DecodedDataServer::DecodedDataServer(Station& station)
    : station_(station), server_(station, "Server: ", std::string(kGreeting)) {}

void DecodedDataServer::ServerStartStop() {
    if (active()) {
        server_.close();
        station_.memo1.add("Server: Server stoped");
    } else if (server_.listen(station_.network.serverPort)) {
        station_.memo1.add("Server: Server started");
    }
}

bool DecodedDataServer::sending(int slot) const {
    return server_.clientCount() > 0 && slot >= 0 && slot < station_.planes.capacity();
}

void DecodedDataServer::beginLine(std::string_view tag, int field2, int slot) {
    const PlaneRecord& plane = station_.planes[slot];
    line_.clear();
    line_ += tag;
    line_ += ',';
    line_.appendInt(field2);
    line_ += ",0,";
    line_.appendInt(slot);
    line_ += ',';
    // 24-bit address, six upper-case hexadecimal digits.
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int shift = 20; shift >= 0; shift -= 4) line_ += kHex[(plane.address >> shift) & 0xF];
    line_ += ',';
    line_.appendInt(slot);
    // Two separate readings of the clock: fields 7-8 and 9-10.
    line_ += ',';
    appendClockText(station_.clock.now());
    line_ += ',';
    appendClockText(station_.clock.now());
}

void DecodedDataServer::appendClockText(DayTime t) {
    // Within one cycle the clock gives one time; its text is made once.
    if (t != clockTextTime_ || !clockTextMade_) {
        writeDateAndTime(clockText_, t);
        clockTextTime_ = t;
        clockTextMade_ = true;
    }
    line_ += std::string_view(clockText_, kClockTextLength);
}

void DecodedDataServer::sendLine() {
    line_ += "\r\n";
    server_.sendToAll(line_.view());
}

void DecodedDataServer::ServerSendAir(int slot) {
    if (!sending(slot)) return;
    beginLine("AIR", 0, slot);
    sendLine();
}

void DecodedDataServer::ServerSendId(int slot) {
    if (!sending(slot)) return;
    beginLine("ID", 0, slot);
    line_ += ',';
    line_ += station_.planes[slot].ident.view();
    sendLine();
}

void DecodedDataServer::ServerSendMSG(int slot, int type) {
    if (!sending(slot)) return;
    const PlaneRecord& plane = station_.planes[slot];
    beginLine("MSG", type, slot);
    // 11 identification
    line_ += ',';
    if (type == 1) line_ += plane.ident.view();
    // 12 altitude in feet
    line_ += ',';
    if (oneOf(type, {3, 5, 6})) line_.appendInt(plane.altitude);
    // 13 ground speed, 14 track in whole degrees
    line_ += ',';
    if (type == 4) line_.appendInt(roundHalfEven(plane.speed));
    line_ += ',';
    if (type == 4) line_ += station_.view.rad2instr(plane.heading);
    // 15 latitude, 16 longitude: degrees, four decimals
    line_ += ',';
    char room[kFixedTextRoom];
    if (type == 3) line_ += formatFixed(room, plane.latitude, 7, 4);
    line_ += ',';
    if (type == 3) line_ += formatFixed(room, plane.longitude, 7, 4);
    // 17 vertical rate
    line_ += ',';
    if (type == 4) line_.appendInt(plane.verticalRate);
    // 18 squawk
    line_ += ',';
    if (type == 6) line_ += plane.squawkText.view();
    // 19-22 always 0
    line_ += ",0,0,0,0";
    sendLine();
}

void DecodedDataServer::ServerSend2All(std::string_view line) {
    if (!active() || server_.clientCount() == 0) return;
    // Any length: gathered as it stands rather than through the line being built.
    server_.sendToAll(line);
    server_.sendToAll("\r\n");
}

}  // namespace aerotrace
