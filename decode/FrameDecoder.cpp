#include "decode/FrameDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "decode/CprDecoder.h"
#include "decode/ExtendedSquitter.h"
#include "decode/FieldDecoders.h"
#include "decode/FrameCrc.h"
#include "decode/HeartbeatSample.h"
#include "decode/TextAppend.h"
#include "feeds/HeartbeatRing.h"
#include "persist/Logs.h"
#include "station/Options.h"
#include "station/Outlets.h"
#include "station/StatusTexts.h"
#include "tracking/AircraftDatabase.h"
#include "tracking/PlaneTable.h"

namespace aerotrace {

namespace {

constexpr char kTooManyPlanes[] = "###### to many planes ";

enum class Check : uint8_t { None, AddressParity, AnnouncedAddress, StatusFrame };

// What the decoder does with one downlink format.
struct FormatEntry {
    std::string_view typeName;  // 16 characters
    Check check = Check::None;
    uint8_t decodedLow3 = 0xFF;     // bit n set: frames with CF/AF n are decoded
    bool extendedSquitter = false;  // the ME field is decoded before the fields below
    FieldDecoder fields[5] = {};    // run in this order; the list ends at the first null
    int serverType = 0;             // -1: the extended-squitter decoder sets it
    const char* group = nullptr;    // the error-log text of a failure in this format
};

constexpr const char* kGroupDF0toDF4 = "Decode DF0..DF4";
constexpr const char* kGroupDF5toDF11 = "Decode DF5..DF11";
constexpr const char* kGroupDF16toDF17 = "Decode DF16..DF17";
constexpr const char* kGroupDF18toDF20 = "Decode DF18..DF20";
constexpr const char* kGroupDF16toDF24 = "Decode DF16..DF24";

struct FormatTable {
    FormatEntry entries[25];
    // clang-format off
    constexpr FormatTable() : entries{} {
        entries[0] = {"Short-air-sourv.", Check::AddressParity, 0xFF, false,
                      {DecodeAC, DecodeVS, DecodeCC, DecodeRI}, 0, kGroupDF0toDF4};
        entries[4] = {"Sourv.-alt-reply", Check::AddressParity, 0xFF, false,
                      {DecodeAC, DecodeFS, DecodeDR, DecodeUM}, 5, kGroupDF0toDF4};
        entries[5] = {"Sourv-ident-repl", Check::AddressParity, 0xFF, false,
                      {DecodeID, DecodeFS, DecodeDR, DecodeUM}, 6, kGroupDF5toDF11};
        entries[11] = {"All-call-reply  ", Check::AnnouncedAddress, 0xFF, false,
                       {DecodeCA}, 8, kGroupDF5toDF11};
        entries[16] = {"Long-air-sourv. ", Check::AddressParity, 0xFF, false,
                       {DecodeAC, DecodeVS, DecodeRI, DecodeMV}, 0, kGroupDF16toDF17};
        entries[17] = {"Extended-squitt.", Check::AnnouncedAddress, 0xFF, true,
                       {DecodeCA}, -1, kGroupDF16toDF17};
        // CF 0 and 6 ADS-B, 2 fine TIS-B, 3 coarse TIS-B (address part only).
        entries[18] = {"Extended-squitt.", Check::AnnouncedAddress, 0b0100'1101, true,
                       {}, -1, kGroupDF18toDF20};
        entries[19] = {"Mil-ext.-squitt.", Check::AnnouncedAddress, 0b0000'0001, true,
                       {}, -1, kGroupDF18toDF20};
        entries[20] = {"ComB-alt-reply  ", Check::AddressParity, 0xFF, false,
                       {DecodeAC, DecodeFS, DecodeDR, DecodeUM, DecodeMB}, 5, kGroupDF18toDF20};
        entries[21] = {"ComB-ident-reply", Check::AddressParity, 0xFF, false,
                       {DecodeID, DecodeFS, DecodeDR, DecodeUM, DecodeMB}, 6, kGroupDF16toDF24};
        entries[23] = {{}, Check::StatusFrame, 0xFF, false, {}, 0, kGroupDF16toDF24};
        entries[24] = {"ComD-ELM        ", Check::AddressParity, 0xFF, false,
                       {}, 0, kGroupDF16toDF24};
    }
    // clang-format on
};

constexpr FormatTable kFormats;

// The extended-squitter mode of an accepted DF17, 18 or 19 frame; false: ME is not decoded.
bool SquitterModeOf(int df, int low3, SquitterMode& mode) {
    mode = SquitterMode::AdsB;
    if (df != 18) return true;
    if (low3 == 2) mode = SquitterMode::FineTisB;
    return low3 != 3;  // coarse TIS-B is not decoded
}

// "II-" + code for interrogator identifiers 0..15, "SI-" + (code - 16) for the others.
void AppendInterrogatorText(std::string& out, int code) {
    out += code > 15 ? "SI-" : "II-";
    AppendDecimal(out, code > 15 ? code - 16 : code);
}

// Raw status value to millivolts, rounded to the nearest (halves to even).
int64_t Millivolts(uint16_t raw) {
    return int64_t(std::nearbyint(raw * 0.9765625));
}

}  // namespace

FrameDecoder::FrameDecoder(const FrameDecoderParts& parts) : parts_(parts), warmup_(parts.planes) {
    logText_.reserve(128);
}

void FrameDecoder::Decode() {
    int warmLeft = 0;  // frames behind the current one whose entries are loaded already
    while (parts_.ring.take(ctx_.frame)) {
        if (warmLeft-- == 0) warmLeft = warmup_.warm(ctx_.frame, parts_.ring) - 1;
        beginFrame();
        parts_.apply.forwardRaw(ctx_);
        if (!dispatch()) {
            closeLogLine();
            return;
        }
        endFrame();
    }
}

namespace {

// Three bytes as one 24-bit number, the first the highest.
uint32_t bytes24(const uint8_t* d) {
    return uint32_t(d[0]) << 16 | uint32_t(d[1]) << 8 | d[2];
}

}  // namespace

void FrameDecoder::beginFrame() {
    const uint8_t first = ctx_.frame.data[0];
    ctx_.df = first >> 3;
    if (ctx_.df > 24) ctx_.df = 24;
    ctx_.low3 = first & 7;
    ctx_.slot = -1;
    ctx_.interrogator = 0;
    ctx_.line.clear();
    ctx_.line.setWanted(parts_.apply.decodedLineWanted());
    ctx_.typeName = {};
    ctx_.serverType = 0;
    ctx_.clearReport();

    if (!parts_.logs.mainOn()) return;
    // "*" + 28 hex digits + "; hh:nn:ss (zzz) DFnn:", one more blank below DF10.
    logText_.clear();
    logText_ += '*';
    AppendHexBytes(logText_, ctx_.frame.data, 14);
    logText_ += "; ";
    appendTimeMsParen(logText_, ctx_.frame.time);
    logText_ += " DF";
    AppendDecimal(logText_, ctx_.df);
    logText_ += ctx_.df < 10 ? ": " : ":";
    parts_.logs.writeLog(logText_);
    logLineOpen_ = true;
}

bool FrameDecoder::dispatch() {
    const FormatEntry& format = kFormats.entries[ctx_.df];
    if (format.check == Check::None) return true;
    try {
        if (format.check == Check::StatusFrame) return decodeStatusFrame();
        if (!((format.decodedLow3 >> ctx_.low3) & 1)) return true;

        ctx_.typeName = format.typeName;
        const int slot = format.check == Check::AddressParity ? CheckAddressParity(ctx_)
                                                              : CheckAnnouncedAddress(ctx_);
        if (slot < 0) {
            ctx_.line.clear();
            ctx_.slot = -1;
            return true;
        }
        ctx_.slot = slot;
        PlaneRecord& plane = parts_.planes[slot];

        SquitterMode mode;
        if (format.extendedSquitter && SquitterModeOf(ctx_.df, ctx_.low3, mode) &&
            DecodeME(mode, ctx_, parts_.planes, parts_.cpr) && parts_.logs.mainOn()) {
            char unknownName[16];
            parts_.logs.writeLog(LogTypeName(ctx_.es.tc, ctx_.es.st, unknownName));
            parts_.logs.writeLog(" ");
            logLineFrom(ctx_.squitterTextStart);
        }
        for (FieldDecoder decodeField : format.fields) {
            if (!decodeField) break;
            const std::size_t from = ctx_.line.size();
            decodeField(ctx_, plane);
            logLineFrom(from);
        }
        if (format.serverType >= 0) ctx_.serverType = format.serverType;
    } catch (...) {
        parts_.logs.Elog(format.group);
    }
    return true;
}

int FrameDecoder::CheckAddressParity(FrameContext& ctx) {
    const uint8_t* d = ctx.frame.data;
    // Parity: bytes 4..6 of a short frame, bytes 11..13 of a long one.
    const int parityAt = ctx.longFrame() ? 11 : 4;
    ctx.crc = FrameCrc(d, std::size_t(parityAt));
    ctx.parity = bytes24(d + parityAt);
    ctx.address = ctx.crc ^ ctx.parity;

    // No aircraft is ever created from an address overlaid on the parity: a corrupted frame
    // gives a random address.
    const int slot = parts_.planes.FindPlane(ctx.address);
    if (slot >= parts_.planes.capacity()) {
        ++parts_.counters.crcFailCount;
        parts_.logs.writeLog("CRC-fail or unknown    ");
        return -1;
    }
    appendAddressPart(0);
    return slot;
}

int FrameDecoder::CheckAnnouncedAddress(FrameContext& ctx) {
    PlaneTable& planes = parts_.planes;
    const uint8_t* d = ctx.frame.data;
    ctx.address = bytes24(d + 1);
    // Looked up before the parity is compared: a failing frame still refreshes lastSeen.
    int slot = planes.FindPlane(ctx.address);
    if (slot >= planes.capacity()) slot = -1;
    ctx.slot = slot;

    const int parityAt = ctx.longFrame() ? 11 : 4;
    ctx.crc = FrameCrc(d, std::size_t(parityAt));
    ctx.parity = bytes24(d + parityAt);
    ctx.interrogator = 0;
    if (ctx.df == 11) {
        // An all-call reply overlays the interrogator's code on its parity.
        const int code = int(ctx.crc ^ ctx.parity);
        if (AcceptInterrogator(code, ctx)) {
            if (planes.validSlot(slot) && parts_.options.groundRadar)
                planes[slot].interrogator = code;
            ctx.crc |= 0xFF;
            ctx.parity |= 0xFF;
            ctx.interrogator = code;
        }
    }
    if (ctx.crc != ctx.parity) {
        logParityFailure();
        ++parts_.counters.crcFailCount;
        ctx.slot = -1;
        return -1;
    }
    if (slot < 0) {
        slot = planes.NewPlane(ctx.address);
        if (slot >= planes.capacity()) {
            ShowDecodedLine(kTooManyPlanes);
            if (parts_.logs.mainOn()) {
                closeLogLine();
                parts_.logs.writeLnLog(kTooManyPlanes);
            }
            ctx.slot = -1;
            return -1;
        }
    }
    ctx.slot = slot;
    appendAddressPart(ctx.interrogator);
    return slot;
}

bool FrameDecoder::AcceptInterrogator(int code, const FrameContext& ctx) {
    if (code < 0 || code > kHighestInterrogator) {
        if (parts_.logs.errorOn()) {
            logText_.assign("interogatorID : ");
            AppendDecimal(logText_, code);
            parts_.logs.Elog(logText_);
        }
        return false;
    }
    uint32_t& count = interrogatorCounts[std::size_t(code)];
    if (count < kInterrogatorCountLimit) ++count;
    if (count <= 3) return false;  // accepted from the fourth sighting on

    InterrogatorTimelineOutlet& timeline = *parts_.outlets.interrogatorTimeline;
    if (timeline.visible()) {
        // A reply of an aircraft not yet in the table has no slot and no colour of its own
        // yet: its tick is drawn in black.
        const bool known = parts_.planes.validSlot(ctx.slot);
        timeline.add(code, known ? ctx.slot : -1, known ? parts_.planes[ctx.slot].colour : 0);
    }
    return true;
}

void FrameDecoder::appendAddressPart(int interrogator) {
    FrameContext& ctx = ctx_;
    if (!ctx.line.wanted() && !parts_.logs.mainOn()) return;
    char address[6];
    for (int i = 0; i < 6; ++i) address[i] = kHexDigits[(ctx.address >> (20 - 4 * i)) & 0xF];
    const std::string_view addressText(address, sizeof address);
    const std::string_view country = parts_.airframes.countryText(ctx.address);

    if (parts_.logs.mainOn()) {
        logText_.clear();
        logText_ += addressText;
        logText_ += "  ";
        logText_ += country;
        logText_ += "  ";
        if (interrogator != 0) {
            logText_ += "Inter:";
            AppendInterrogatorText(logText_, interrogator);
            logText_ += "  ";
        }
        parts_.logs.writeLog(logText_);
    }

    if (!ctx.line.wanted()) return;
    // address, blank, type name, blank, country, two blanks; written in one step, as this
    // part opens the line of nearly every frame.
    std::string& line = ctx.line.textToWrite();
    const std::string_view typeName = ctx.typeName;
    const std::size_t at = line.size();
    line.resize(at + addressText.size() + typeName.size() + country.size() + 4);
    char* p = line.data() + at;
    const auto put = [&p](std::string_view text) {
        std::memcpy(p, text.data(), text.size());
        p += text.size();
    };
    put(addressText);
    *p++ = ' ';
    put(typeName);
    *p++ = ' ';
    put(country);
    put("  ");
    if (interrogator != 0) {
        line += "Inter:";
        AppendInterrogatorText(line, interrogator);
        line += "  ";
    }
}

void FrameDecoder::logParityFailure() {
    if (!parts_.logs.mainOn()) return;
    logText_.clear();
    logText_ += '?';
    AppendHex(logText_, ctx_.address, 6);
    logText_ += "  ";
    logText_ += parts_.airframes.countryText(ctx_.address);
    parts_.logs.writeLog(logText_);
    logText_.assign("  ### CRC fail:");
    AppendHex(logText_, ctx_.crc, 6);
    logText_ += " <> ";
    AppendHex(logText_, ctx_.parity, 6);
    parts_.logs.writeLog(logText_);
}

bool FrameDecoder::decodeStatusFrame() {
    StationCounters& counters = parts_.counters;
    const uint8_t* d = ctx_.frame.data;
    // A status frame is no received frame.
    --counters.frameCount;
    --counters.localFrameCount;
    if (d[9] > 1) return false;  // the frames behind it wait for the next run
    if (counters.heartbeatSeen < 3) ++counters.heartbeatSeen;

    // Bytes 1..8 and 10..13: 16-bit values, low byte first; byte 9: the mark.
    auto word = [d](int low) { return uint16_t(d[low] | (d[low + 1] << 8)); };
    HeartbeatSample sample;
    sample.uref = word(1);
    sample.usignal = word(3);
    sample.headerErrors = word(5);
    sample.dataErrors = word(7);
    // A status frame that came over the network can leave the local count below 0.
    const int64_t local = counters.localFrameCount;
    sample.receivedFrames = local >= 4095 || local < 0 ? 0 : uint16_t(local);
    sample.sentFrames = word(10);
    sample.lostFrames = word(12);
    sample.marked = d[9];
    counters.localFrameCount = 0;

    StatusTexts& status = parts_.status;
    status.label6.assign("U-ref = ");
    AppendDecimal(status.label6, Millivolts(sample.uref));
    status.label6 += "mV";
    status.label3.assign("U-signal = ");
    AppendDecimal(status.label3, Millivolts(sample.usignal));
    status.label3 += "mV";

    parts_.heartbeat.addSample(sample);
    HeartbeatOutlet& window = *parts_.outlets.heartbeat;
    if (window.visible()) {
        window.redraw();
        if (parts_.logs.mainOn()) {
            logText_.clear();
            logText_ += status.label6;
            logText_ += "  ";
            logText_ += status.label3;
            logText_ += "  EHd: ";
            AppendDecimal(logText_, sample.headerErrors);
            logText_ += "  EDa: ";
            AppendDecimal(logText_, sample.dataErrors);
            parts_.logs.writeLog(logText_);
        }
    }
    return true;
}

void FrameDecoder::endFrame() {
    try {
        parts_.apply.apply(ctx_);
    } catch (...) {
        const char* group = kFormats.entries[ctx_.df].group;
        parts_.logs.Elog(group ? group : kGroupDF16toDF24);
    }
    closeLogLine();
}

void FrameDecoder::logLineFrom(std::size_t from) {
    if (ctx_.line.size() > from && parts_.logs.mainOn())
        parts_.logs.writeLog(std::string_view(ctx_.line).substr(from));
}

void FrameDecoder::closeLogLine() {
    if (!logLineOpen_) return;
    logLineOpen_ = false;
    parts_.logs.writeLnLog({});
}

}  // namespace aerotrace
