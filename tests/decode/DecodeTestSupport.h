#pragma once
// Frames with correct parity and recording outlets for the decoder tests.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "decode/FrameCrc.h"
#include "decode/HeartbeatSample.h"
#include "feeds/HeartbeatRing.h"
#include "intake/FrameRing.h"
#include "station/Outlets.h"

namespace aerotrace::testing {

inline int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    throw std::invalid_argument("not a hex digit");
}

// A frame from 14 or 28 hexadecimal digits, taken as they stand.
inline RawFrame FrameFromHex(std::string_view hex) {
    RawFrame frame;
    for (std::size_t i = 0; i + 1 < hex.size() && i / 2 < 14; i += 2)
        frame.data[i / 2] = uint8_t(HexValue(hex[i]) * 16 + HexValue(hex[i + 1]));
    return frame;
}

// The frame with its parity field set to its parity XOR overlay: the address for the
// formats that overlay it, the interrogator code for DF11, 0 for an extended squitter.
inline RawFrame WithParity(RawFrame frame, uint32_t overlay) {
    const bool longFrame = (frame.data[0] >> 3) >= 16;
    const int at = longFrame ? 11 : 4;
    const uint32_t parity = FrameCrc(frame.data, std::size_t(at)) ^ overlay;
    frame.data[at] = uint8_t(parity >> 16);
    frame.data[at + 1] = uint8_t(parity >> 8);
    frame.data[at + 2] = uint8_t(parity);
    return frame;
}

// The address that the parity of an address-overlaid frame gives.
inline uint32_t AddressFromParity(const RawFrame& frame) {
    const int at = (frame.data[0] >> 3) >= 16 ? 11 : 4;
    const uint32_t parity =
        (uint32_t(frame.data[at]) << 16) | (uint32_t(frame.data[at + 1]) << 8) | frame.data[at + 2];
    return FrameCrc(frame.data, std::size_t(at)) ^ parity;
}

// An all-call reply (CA 5) of the address carrying the interrogator code in its parity.
inline RawFrame AllCall(uint32_t address, uint32_t code) {
    RawFrame frame;
    frame.data[0] = 0x5D;
    frame.data[1] = uint8_t(address >> 16);
    frame.data[2] = uint8_t(address >> 8);
    frame.data[3] = uint8_t(address);
    return WithParity(frame, code);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of a CR LF text file.
inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::string text = ReadFile(path);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

struct RecordingRawServer : RawDataServerOutlet {
    bool on = true;
    std::vector<std::string> sent;
    bool active() const override { return on; }
    void RAWServerSend2All(std::string_view text) override { sent.emplace_back(text); }
};

struct ServerMessage {
    int slot, type;
    bool operator==(const ServerMessage&) const = default;
};

struct RecordingDecodedServer : DecodedDataServerOutlet {
    std::vector<ServerMessage> messages;
    std::vector<int> idents;
    void ServerSendMSG(int slot, int type) override { messages.push_back({slot, type}); }
    void ServerSendId(int slot) override { idents.push_back(slot); }
};

struct RecordingFilter : FilterOutlet {
    uint32_t address = 0xFFFFFFFF;
    bool logging = false;
    std::vector<int> intakeSlots;
    std::vector<std::string> texts;
    uint32_t filterAddress() const override { return address; }
    void frameIntake(int slot, std::string_view text) override {
        intakeSlots.push_back(slot);
        texts.emplace_back(text);
    }
    bool wantsDecodedLine() const override { return logging; }
};

struct RecordingHeartbeat : HeartbeatOutlet {
    bool shown = false;
    bool fail = false;
    int redraws = 0;
    bool visible() const override {
        if (fail) throw std::runtime_error("status window failed");
        return shown;
    }
    void redraw() override { ++redraws; }
};

// The samples a ring that started empty has taken, oldest first.
inline std::vector<HeartbeatSample> SamplesTaken(const HeartbeatRing& ring) {
    std::vector<HeartbeatSample> samples;
    for (int k = HeartbeatRing::kSize - ring.heartbeatNext; k < HeartbeatRing::kSize; ++k)
        samples.push_back(ring.sampleAt(k));
    return samples;
}

struct TimelineEvent {
    int code, slot;
    uint32_t colour;
    bool operator==(const TimelineEvent&) const = default;
};

struct RecordingTimeline : InterrogatorTimelineOutlet {
    bool shown = false;
    bool fail = false;
    std::vector<TimelineEvent> events;
    bool visible() const override { return shown; }
    void add(int code, int slot, uint32_t colour) override {
        if (fail) throw std::runtime_error("timeline failed");
        events.push_back({code, slot, colour});
    }
};

struct RecordingMap : MapOutlet {
    int repaints = 0;
    void zeichne(bool) override { ++repaints; }
};

}  // namespace aerotrace::testing
