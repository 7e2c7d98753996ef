#pragma once
// A decoder on a pseudo-terminal, for trying the program without hardware and for the tests:
// a Kestrel or GNS5890 that answers the command exchange, an rxControl that answers "?", or a
// Beast that takes its switch letters; each streams frames in the form it was switched to.
// Single-threaded: poll() does one round of reading, answering and streaming.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sim/SimulatedTraffic.h"

namespace aerotrace {

struct SimulatedDecoderConfig {
    enum class Kind { Kestrel, GNS5890, RxControl, Beast, Silent };
    Kind kind = Kind::Kestrel;
    int version = 12;         // Kestrel firmware version
    uint8_t initialMode = 0;  // the Kestrel mode byte at power-on
    std::string rxControlBanner = "=ADSB rxControl V2.3\r\n";
    uint8_t i2cStatus = 4;  // the tuner command's answer (0..3 are failures)
    uint16_t usignalRaw = 150;
    uint16_t urefRaw = 205;
    uint8_t offset = 100;  // comparator offset, mV
    bool offsetEnabled = true;
    uint8_t lineSpeed = 0;     // 0 115 kbit, 1 1 Mbit, 2 19.2 kbit
    uint8_t linePolarity = 0;  // 0 with driver, 1 without

    // Frames: a recording (looped) or generated traffic.
    std::vector<SimFrame> recording;
    double speed = 1.0;             // times the recorded pace
    double framesPerSecond = 20;    // generated traffic
    bool flood = false;             // frames as fast as the line takes them
    bool noise = false;             // random bytes instead of frames
    double heartbeatSeconds = 1.0;  // DF23 status frames, when the mode byte asks for them
};

class SimulatedDecoder {
  public:
    explicit SimulatedDecoder(SimulatedDecoderConfig config);
    ~SimulatedDecoder();
    SimulatedDecoder(const SimulatedDecoder&) = delete;
    SimulatedDecoder& operator=(const SimulatedDecoder&) = delete;

    // Opens the pseudo-terminal; false with a message in error().
    bool open();
    // The path of the terminal the program opens.
    const std::string& portPath() const { return slavePath_; }
    const std::string& error() const { return error_; }

    // One round: reads what the program sent, answers it, streams the frames that are due;
    // waits at most timeoutMs for input.
    void poll(int timeoutMs);
    // Rounds until stop is set.
    void run(const std::atomic<bool>& stop);
    // Closes the terminal as a pulled cable would.
    void hangUp();
    bool hungUp() const { return master_ < 0; }

    // Every command received, as sent (a Kestrel command from "#" through its CR, an
    // rxControl character, a Beast 0x1A "1" letter). Safe to call from another thread.
    std::vector<std::string> received() const;
    void clearReceived();
    uint8_t modeByte() const { return mode_.load(); }
    int64_t framesSent() const { return framesSent_.load(); }
    // Bytes taken from the line and dealt with (answered, where they asked for an answer),
    // and bytes of answers sent, frames left out. Safe to call from another thread.
    int64_t bytesHandled() const { return bytesHandled_.load(); }
    int64_t answerBytesSent() const { return answerBytesSent_.load(); }
    bool streaming() const;

    // A readable line for each command received.
    std::function<void(std::string_view)> onCommand;

    // "#43-12-<CR>" style text of raw command bytes, and what the command means.
    static std::string printable(std::string_view raw);
    std::string describe(const std::vector<uint8_t>& bytes) const;

  private:
    using Clock = std::chrono::steady_clock;

    void handleInput(std::string_view bytes);
    void handleKestrelByte(char c);
    void kestrelCommand(std::string_view raw, const std::vector<uint8_t>& bytes);
    void handleRxControl(char c);
    void handleBeastByte(char c);
    void record(std::string_view raw, std::string_view meaning);
    void reply(std::initializer_list<uint8_t> bytes);
    void stream();
    void sendFrame(const SimFrame& frame);
    void sendHeartbeat();
    bool wants(const uint8_t* bytes) const;
    bool binaryForm() const;
    bool timeTagged() const;
    uint64_t tagTicks() const;  // 12 MHz ticks since the start
    // Writes what the line takes; false when the terminal's buffer is full.
    bool writeOut(std::string_view bytes);

    SimulatedDecoderConfig config_;
    int master_ = -1;
    int slaveKeep_ = -1;  // keeps the terminal alive while the program has it closed
    std::string slavePath_;
    std::string error_;

    std::atomic<uint8_t> mode_{0};
    bool bootloader_ = false;
    bool bootloaderMarked_ = false;
    uint8_t analogueChannel_ = 0;
    bool rxStreaming_ = false;
    // Beast switches.
    bool beastBinary_ = false, beastTag_ = false, beastOnlyDf11And17_ = false,
         beastNoDf045_ = false;

    std::string kestrelInput_;  // a command still arriving
    std::string beastInput_;

    Clock::time_point start_;
    Clock::time_point streamStart_;
    bool streamingWasOn_ = false;
    int64_t nextFrame_ = 0;
    Clock::time_point nextHeartbeat_;
    std::atomic<int64_t> framesSent_{0};
    std::atomic<int64_t> bytesHandled_{0};
    std::atomic<int64_t> answerBytesSent_{0};
    int64_t sentSinceHeartbeat_ = 0, lostSinceHeartbeat_ = 0;
    uint32_t noiseState_ = 12345;
    std::string out_;  // the bytes of one frame, reused

    mutable std::mutex receivedMutex_;
    std::vector<std::string> received_;
};

}  // namespace aerotrace
