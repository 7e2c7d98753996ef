/*
 * Plays a receiver on the far side of a pseudo-terminal, so a program can open slavePath_ like a
 * serial port. After open(), each poll() reads pending bytes, hands them to the command parser for
 * the configured kind, then lets stream() send whatever frames are due. Commands only change state
 * such as mode_, config_ and the beast switches; streaming(), binaryForm(), timeTagged() and
 * wants() read that state to decide whether, how and which frames leave. Answers go through
 * reply(), which retries, while frames go through writeOut(), which tries once and lets
 * sendFrame() count the loss. The log of received commands has its own mutex.
 */
#include "sim/SimulatedDecoder.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace aerotrace {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// The -1 for a non-hex character is what handleKestrelByte() uses to reject a malformed command.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Writes the most significant digit first, zero-padded; bits above the requested digits are
// dropped. With value 0x2BC and 4 digits the result is "02BC".
void appendHex(std::string& out, uint64_t value, int digits) {
    for (int i = digits - 1; i >= 0; --i) out.push_back(kHex[(value >> (4 * i)) & 0x0F]);
}

std::string hexBytes(const std::vector<uint8_t>& bytes) {
    std::string s;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) s.push_back(' ');
        appendHex(s, bytes[i], 2);
    }
    return s;
}

}  // namespace

// Taking the mode from the configuration means a Kestrel-type decoder can stream before it gets a
// command. The reserve covers the longest text frame, '@' + 12 tag digits + 28 frame digits +
// ";\r\n" = 44 characters, so out_ need not grow while streaming.
SimulatedDecoder::SimulatedDecoder(SimulatedDecoderConfig config) : config_(std::move(config)) {
    mode_ = config_.initialMode;
    out_.reserve(64);
}

SimulatedDecoder::~SimulatedDecoder() {
    hangUp();
}

// Must succeed before poll() does anything. On failure error_ holds the reason, and a master
// handle that was already opened stays in master_ until hangUp() closes it.
bool SimulatedDecoder::open() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        error_ = "cannot create a pseudo-terminal";
        return false;
    }
    const char* name = ptsname(master_);
    if (!name) {
        error_ = "no name for the pseudo-terminal";
        return false;
    }
    // ptsname() returns a pointer to storage that a later call may overwrite, so the name is
    // copied.
    slavePath_ = name;
    // Our own handle on the terminal keeps it alive while the program has it closed; raw
    // mode, so the line discipline neither echoes nor translates what passes.
    slaveKeep_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Failing to get this extra handle is not treated as an error: the terminal then keeps its
    // default settings and open() still returns true.
    if (slaveKeep_ >= 0) {
        termios t{};
        if (tcgetattr(slaveKeep_, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(slaveKeep_, TCSANOW, &t);
        }
    }
    // Time tags count from this moment, see tagTicks().
    start_ = Clock::now();
    nextHeartbeat_ = start_;
    return true;
}

// Setting both handles to -1 makes a second call harmless, which matters because the destructor
// calls this as well. It also turns poll(), stream() and writeOut() into no-ops and ends run().
void SimulatedDecoder::hangUp() {
    if (slaveKeep_ >= 0) ::close(slaveKeep_);
    if (master_ >= 0) ::close(master_);
    slaveKeep_ = master_ = -1;
}

// Returns a copy made under the lock, so the caller can walk through it while further commands are
// being recorded.
std::vector<std::string> SimulatedDecoder::received() const {
    std::lock_guard<std::mutex> lock(receivedMutex_);
    return received_;
}

void SimulatedDecoder::clearReceived() {
    std::lock_guard<std::mutex> lock(receivedMutex_);
    received_.clear();
}

// Blocks until stop is set or the terminal is hung up. The 5 ms wait in poll() bounds how long an
// idle decoder takes to notice stop.
void SimulatedDecoder::run(const std::atomic<bool>& stop) {
    while (!stop.load() && master_ >= 0) poll(5);
}

// One round of work: at most one read of up to 4096 bytes, then streaming. A command split over
// two reads is still recognised, because the parsers keep partial input in member buffers.
void SimulatedDecoder::poll(int timeoutMs) {
    if (master_ < 0) return;
    pollfd p{master_, POLLIN, 0};
    // While streaming the wait is cut to 1 ms so that due frames are not held back by a long
    // timeout; a caller's 0 stays 0.
    const int streamingTimeout = streaming() ? 1 : timeoutMs;
    if (::poll(&p, 1, streamingTimeout < timeoutMs ? streamingTimeout : timeoutMs) > 0 &&
        (p.revents & POLLIN)) {
        char buf[4096];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            handleInput(std::string_view(buf, static_cast<size_t>(n)));
            bytesHandled_ += n;
        }
    }
    stream();
}

// --- commands ---------------------------------------------------------------------------

void SimulatedDecoder::record(std::string_view raw, std::string_view meaning) {
    {
        // The inner scope releases the lock before onCommand runs, so the callback may call
        // received() or clearReceived() without deadlocking on this non-recursive mutex.
        std::lock_guard<std::mutex> lock(receivedMutex_);
        received_.emplace_back(raw);
    }
    if (onCommand) onCommand(printable(raw) + "  " + std::string(meaning));
}

// Iterating as unsigned char keeps bytes of 0x80 and above out of the printable range even where
// char is signed; 0x1A becomes "<1A>".
std::string SimulatedDecoder::printable(std::string_view raw) {
    std::string s;
    for (unsigned char c : raw) {
        if (c == '\r') {
            s += "<CR>";
        } else if (c >= 0x20 && c < 0x7F) {
            s.push_back(static_cast<char>(c));
        } else {
            s += "<";
            appendHex(s, c, 2);
            s += ">";
        }
    }
    return s;
}

void SimulatedDecoder::handleInput(std::string_view bytes) {
    using Kind = SimulatedDecoderConfig::Kind;
    switch (config_.kind) {
        case Kind::Kestrel:
        case Kind::GNS5890:
            for (char c : bytes) handleKestrelByte(c);
            break;
        case Kind::RxControl:
            for (char c : bytes) handleRxControl(c);
            break;
        case Kind::Beast:
            for (char c : bytes) handleBeastByte(c);
            break;
        case Kind::Silent:
            record(bytes, "(no answer)");
            break;
    }
}

// Collects one command of the form "#43-02-<CR>" byte by byte, and hands it to kestrelCommand()
// when the CR arrives.
void SimulatedDecoder::handleKestrelByte(char c) {
    // A '#' always starts afresh, so a command that was cut off is dropped without a record and
    // cannot spoil the next one.
    if (c == '#') kestrelInput_.clear();
    if (kestrelInput_.empty() && c != '#') return;  // noise between commands
    kestrelInput_.push_back(c);
    if (kestrelInput_.size() > 80) {  // no command is this long
        kestrelInput_.clear();
        return;
    }
    if (c != '\r') return;
    // "#" then "HH-" per byte, then CR.
    std::vector<uint8_t> bytes;
    // Starts after the '#' and takes three characters per byte. For "#43-02-<CR>", 8 characters
    // long, i goes 1, 4, 7 and the loop ends with only the CR left.
    size_t i = 1;
    bool wellFormed = true;
    while (i + 2 < kestrelInput_.size()) {
        const int hi = hexValue(kestrelInput_[i]), lo = hexValue(kestrelInput_[i + 1]);
        if (hi < 0 || lo < 0 || kestrelInput_[i + 2] != '-') {
            wellFormed = false;
            break;
        }
        bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
        i += 3;
    }
    // Exactly the CR must remain. A stray digit such as in "#43-0<CR>" leaves i at 4 with size 6,
    // so the command is malformed. A bare "#<CR>" passes and yields an empty byte list.
    if (i + 1 != kestrelInput_.size()) wellFormed = false;
    // The buffer is copied and cleared before the command is acted on, so every outcome leaves it
    // ready for the next '#'.
    const std::string raw = kestrelInput_;
    kestrelInput_.clear();
    if (!wellFormed) {
        record(raw, "malformed command");
        return;
    }
    kestrelCommand(raw, bytes);
}

// Only words the command for the log and changes nothing. Missing parameter bytes read as 0, so a
// short command is described rather than rejected.
std::string SimulatedDecoder::describe(const std::vector<uint8_t>& b) const {
    if (b.empty()) return "empty command";
    const auto at = [&](size_t i) -> uint8_t { return i < b.size() ? b[i] : 0; };
    switch (b[0]) {
        case 0x00:
            return "version query";
        case 0x43:
            // The low four bits are the mode and the upper bits are flags: 0xD2 gives "output mode
            // 2 +time tag +heartbeat +binary".
            return "output mode " + std::to_string(at(1) & 0x0F) +
                   ((at(1) & 0x10) ? " +time tag" : "") + ((at(1) & 0x40) ? " +heartbeat" : "") +
                   ((at(1) & 0x80) ? " +binary" : "");
        case 0x51:
            return at(1) == 1 ? "analogue channel U-signal" : "analogue channel U-ref";
        case 0x37:
            return "analogue value";
        case 0x38:
            return "read offset";
        case 0x39:
            return "set offset " + std::to_string(at(3)) + " mV, flags " + hexBytes({at(2)});
        case 0x58:
            // The value comes low byte first: bytes 0x10, 0x01 give 0x0110 = 272.
            return "set PWM " + std::to_string(at(2) | at(3) << 8);
        case 0x5A:
            if (at(1) == 0x05) return "read line settings";
            if (at(2) == 0x01) return "set line speed " + std::to_string(at(3));
            if (at(2) == 0x02) return "set line polarity " + std::to_string(at(3));
            if (at(2) == 0xFE) return "bootloader mark";
            return "line command " + hexBytes(b);
        case 0x54:
            return at(1) == 0 ? "tuner code: built-in" : "tuner code " + hexBytes(b);
        case 0xFF:
            return "reset";
        default:
            return "unknown command " + hexBytes(b);
    }
}

// Records the command first, so it shows up in received() even when it gets no answer. Settings
// are written back into config_, which makes it the live state of the decoder: a later query
// returns what an earlier command set.
void SimulatedDecoder::kestrelCommand(std::string_view raw, const std::vector<uint8_t>& b) {
    record(raw, describe(b));
    if (bootloader_ || b.empty()) return;  // a decoder in its bootloader answers nothing
    const auto at = [&](size_t i) -> uint8_t { return i < b.size() ? b[i] : 0; };
    switch (b[0]) {
        case 0x00:
            reply({0x00, 0x00, static_cast<uint8_t>(config_.version), 0x04});
            break;
        case 0x43:
            // Takes effect at the next stream() call, since all output decisions read mode_ anew.
            mode_ = at(1);
            reply({0x43, at(1)});
            break;
        case 0x51:
            analogueChannel_ = at(1);
            reply({0x51, at(1), 0x00});
            break;
        case 0x37: {
            // The channel is the one picked by the last 0x51 command; anything but 1 selects uref.
            // The value goes out low byte first, so 0x0123 is sent as 23-01.
            const uint16_t v = analogueChannel_ == 1 ? config_.usignalRaw : config_.urefRaw;
            reply({0x37, 0x03, static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)});
            break;
        }
        case 0x38:
            reply(
                {0x38, 0x00, static_cast<uint8_t>(config_.offsetEnabled ? 1 : 0), config_.offset});
            break;
        case 0x39:
            // The new offset also shows in the heartbeat, which adds it to the uref value.
            config_.offset = at(3);
            config_.offsetEnabled = (at(2) & 0x01) != 0;
            reply({0x39, 0x02, at(2), at(3)});
            break;
        case 0x58:
            reply({0x58, 0x02, at(2), at(3)});
            break;
        case 0x5A:
            if (at(1) == 0x05) {
                reply({0x5A, 0x05, 0x01, 0x03, config_.lineSpeed, config_.linePolarity});
                break;
            }
            if (at(2) == 0x01) config_.lineSpeed = at(3);
            if (at(2) == 0x02) config_.linePolarity = at(3);
            // The mark alone changes nothing visible; it decides what the next reset does.
            if (at(2) == 0xFE) bootloaderMarked_ = true;
            reply({0x5A, at(1), at(2), at(3)});
            break;
        case 0x54:
            reply({config_.i2cStatus});
            break;
        case 0xFF:
            // A reset restarts the decoder silent; after the mark it stays in its bootloader.
            mode_ = 0;
            // Mode 0 stops the stream, and with bootloader_ set kestrelCommand() goes on recording
            // commands but returns before acting on them. A reset is not answered.
            bootloader_ = bootloaderMarked_;
            break;
        default:
            break;
    }
}

// Every byte is a complete command here, so no input buffer is needed.
void SimulatedDecoder::handleRxControl(char c) {
    switch (c) {
        case '?':
            record("?", "identify");
            if (writeOut(config_.rxControlBanner))
                answerBytesSent_ += static_cast<int64_t>(config_.rxControlBanner.size());
            break;
        case '3':
            record("3", "start output");
            rxStreaming_ = true;
            break;
        case 0x13:
            record(std::string_view("\x13", 1), "stop output");
            rxStreaming_ = false;
            break;
        default:
            record(std::string_view(&c, 1), "ignored");
            break;
    }
}

// Commands take effect at once and are not answered. Partial input stays in beastInput_ until the
// third byte.
void SimulatedDecoder::handleBeastByte(char c) {
    // Switch commands are 0x1A, "1", letter; anything else is skipped.
    if (beastInput_.empty() && c != 0x1A) return;
    beastInput_.push_back(c);
    if (beastInput_.size() == 2 && c != '1') {
        beastInput_.clear();
        // If the unexpected second byte is itself 0x1A it may open the real command, so 1A 1A 31
        // 43 is still understood as switch 'C'.
        if (c == 0x1A) beastInput_.push_back(c);
        return;
    }
    if (beastInput_.size() < 3) return;
    const char letter = beastInput_[2];
    std::string meaning;
    switch (letter) {
        case 'C':
        case 'c':
            beastBinary_ = letter == 'C';
            meaning = beastBinary_ ? "binary form" : "text form";
            break;
        case 'D':
        case 'd':
            beastOnlyDf11And17_ = letter == 'D';
            meaning = "only DF11/17 " + std::string(letter == 'D' ? "on" : "off");
            break;
        case 'E':
        case 'e':
            beastTag_ = letter == 'E';
            meaning = "time tag " + std::string(beastTag_ ? "on" : "off");
            break;
        case 'F':
        case 'f':
            // Recorded only: no state changes, and the frames sent stay the same.
            meaning = "CRC check " + std::string(letter == 'F' ? "off" : "on");
            break;
        case 'G':
        case 'g':
            beastNoDf045_ = letter == 'G';
            meaning = "DF0/4/5 " + std::string(beastNoDf045_ ? "suppressed" : "on");
            break;
        default:
            meaning = "switch " + std::string(1, letter);
            break;
    }
    record(beastInput_, meaning);
    beastInput_.clear();
}

// Sends the bytes in the same form as a command, "#HH-HH-<CR>".
void SimulatedDecoder::reply(std::initializer_list<uint8_t> bytes) {
    std::string text = "#";
    for (uint8_t b : bytes) {
        appendHex(text, b, 2);
        text.push_back('-');
    }
    text.push_back('\r');
    // An answer is never dropped: wait for room while the program reads.
    std::string_view rest = text;
    // A partial write moves on to the remainder. The loop is limited to 200 writes, with a 1 ms
    // pause after each that sent nothing, so a program that has stopped reading cannot hold up the
    // decoder for good.
    for (int tries = 0; !rest.empty() && tries < 200 && master_ >= 0; ++tries) {
        const ssize_t n = ::write(master_, rest.data(), rest.size());
        if (n > 0) {
            rest.remove_prefix(static_cast<size_t>(n));
            answerBytesSent_ += n;
        } else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Makes a single attempt on the non-blocking handle and is true only if all bytes were taken, so a
// full terminal costs the frame instead of stalling the stream.
bool SimulatedDecoder::writeOut(std::string_view bytes) {
    if (master_ < 0) return false;
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    return n == static_cast<ssize_t>(bytes.size());
}

// --- streaming --------------------------------------------------------------------------

bool SimulatedDecoder::streaming() const {
    using Kind = SimulatedDecoderConfig::Kind;
    switch (config_.kind) {
        case Kind::Kestrel:
        case Kind::GNS5890:
            // Modes 0 and 1 are silent; the flag bits above the low four do not start output by
            // themselves.
            return !bootloader_ && (mode_.load() & 0x0F) >= 2;
        case Kind::RxControl:
            return rxStreaming_;
        case Kind::Beast:
            return true;
        case Kind::Silent:
            return false;
    }
    return false;
}

bool SimulatedDecoder::binaryForm() const {
    if (config_.kind == SimulatedDecoderConfig::Kind::Beast) return beastBinary_;
    if (config_.kind == SimulatedDecoderConfig::Kind::RxControl) return false;
    return (mode_.load() & 0x80) != 0;
}

bool SimulatedDecoder::timeTagged() const {
    if (config_.kind == SimulatedDecoderConfig::Kind::Beast) return beastTag_;
    if (config_.kind == SimulatedDecoderConfig::Kind::RxControl) return false;
    return (mode_.load() & 0x10) != 0;
}

uint64_t SimulatedDecoder::tagTicks() const {
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_).count();
    // Nanoseconds times 12 over 1000 gives 12 ticks per microsecond, so one second is 12,000,000
    // ticks.
    return static_cast<uint64_t>(ns) * 12 / 1000;  // 12 MHz
}

// Applies the filter the program has selected, looking only at the downlink format in the top five
// bits: a first byte of 0x8D is 17.
bool SimulatedDecoder::wants(const uint8_t* bytes) const {
    const int df = bytes[0] >> 3;
    if (config_.kind == SimulatedDecoderConfig::Kind::Beast) {
        if (beastOnlyDf11And17_ && df != 11 && df != 17) return false;
        if (beastNoDf045_ && (df == 0 || df == 4 || df == 5)) return false;
        return true;
    }
    const int mode = mode_.load() & 0x0F;
    if (mode == 3 || mode == 4) return df == 17;
    return true;
}

// Builds the frame in the reused out_ buffer in the form selected at this moment. The outcome
// feeds the sent and lost counts that the next heartbeat reports.
void SimulatedDecoder::sendFrame(const SimFrame& f) {
    out_.clear();
    // The tag is kept to 48 bits, which fills the 6 bytes of the binary form and the 12 hex digits
    // of the text form.
    const uint64_t tag = tagTicks() & 0xFFFFFFFFFFFFull;
    if (binaryForm()) {
        // 0x1A, "2" short / "3" long, 6 tag bytes, signal level, frame bytes; a 0x1A among
        // them is sent twice.
        out_.push_back(0x1A);
        out_.push_back(f.length == 7 ? '2' : '3');
        const auto put = [&](uint8_t b) {
            out_.push_back(static_cast<char>(b));
            if (b == 0x1A) out_.push_back(0x1A);
        };
        for (int i = 5; i >= 0; --i) put(static_cast<uint8_t>(tag >> (8 * i)));
        // The made-up level runs through 0x40..0x7F with the frame count, so it varies from frame
        // to frame.
        put(static_cast<uint8_t>(0x40 + (framesSent_.load() & 0x3F)));
        for (int i = 0; i < f.length; ++i) put(f.bytes[i]);
    } else {
        if (timeTagged()) {
            out_.push_back('@');
            appendHex(out_, tag, 12);
        } else {
            out_.push_back('*');
        }
        for (int i = 0; i < f.length; ++i) appendHex(out_, f.bytes[i], 2);
        out_ += ";\r\n";
    }
    if (writeOut(out_)) {
        ++framesSent_;
        ++sentSinceHeartbeat_;
    } else {
        ++lostSinceHeartbeat_;
    }
}

void SimulatedDecoder::sendHeartbeat() {
    // DF23 status frame: byte 0 DF 23, bytes 1-2 uref, 3-4 usignal, 5-6 header errors, 7-8
    // data errors (low byte first), 9 status (0), 10-11 sent, 12-13 lost frames.
    SimFrame f;
    f.length = 14;
    // Values too large for 16 bits are held at 0xFFFF instead of wrapping; 700 = 0x02BC is stored
    // as BC 02.
    const auto put16 = [&](int at, int64_t v) {
        const uint16_t x = static_cast<uint16_t>(v > 0xFFFF ? 0xFFFF : v);
        f.bytes[at] = static_cast<uint8_t>(x & 0xFF);
        f.bytes[at + 1] = static_cast<uint8_t>(x >> 8);
    };
    f.bytes[0] = 23 << 3;
    put16(1, 0x300 + config_.offset);
    put16(3, config_.usignalRaw + 600);
    // The error counts are invented: they move within 40..56 here and 3..7 below as frames are
    // sent.
    put16(5, 40 + (framesSent_.load() % 17));
    put16(7, 3 + (framesSent_.load() % 5));
    put16(10, sentSinceHeartbeat_);
    put16(12, lostSinceHeartbeat_);
    // Cleared after being stored and before sending, so the heartbeat frame itself is counted in
    // the following interval.
    sentSinceHeartbeat_ = lostSinceHeartbeat_ = 0;
    // Goes straight to sendFrame() without asking wants(), which would reject DF 23 in modes 3 and
    // 4.
    sendFrame(f);
}

// Sends everything that has fallen due since the last call. nextFrame_ survives pauses, while
// streamStart_ is the moment at which frame time 0 would have been sent.
void SimulatedDecoder::stream() {
    if (master_ < 0) return;
    const auto now = Clock::now();
    if (!streaming()) {
        streamingWasOn_ = false;
        return;
    }
    // Noise replaces frames and heartbeats: up to 64 blocks of 512 bytes per call, 32 KiB, ending
    // early once the terminal is full.
    if (config_.noise) {
        char junk[512];
        for (int round = 0; round < 64; ++round) {
            for (char& c : junk) {
                noiseState_ = noiseState_ * 1103515245u + 12345u;
                // Takes bits 16 to 23 because the low bits of such a linear congruential generator
                // repeat after short periods.
                c = static_cast<char>(noiseState_ >> 16);
            }
            if (!writeOut(std::string_view(junk, sizeof junk))) break;
        }
        return;
    }
    const bool recorded = !config_.recording.empty();
    const GeneratedTraffic generated(config_.framesPerSecond);
    // The added second separates the last frame of one pass from the first of the next. A
    // recording running from 10 s to 19 s lasts 10 s per pass, so its first frame returns at 10 s
    // after the last was due at 9 s. First and last entries are taken as the time limits, so the
    // recording must be in time order.
    const double duration =
        recorded ? config_.recording.back().seconds - config_.recording.front().seconds + 1.0 : 0;
    // Gives frame k of an endless sequence: k % n picks the recorded frame and k / n the number of
    // completed passes, which shifts its time.
    const auto frameAt = [&](int64_t k) {
        if (!recorded) return generated.frame(k);
        const int64_t n = static_cast<int64_t>(config_.recording.size());
        SimFrame f = config_.recording[static_cast<size_t>(k % n)];
        f.seconds =
            (f.seconds - config_.recording.front().seconds) + static_cast<double>(k / n) * duration;
        return f;
    };
    const double speed = config_.speed > 0 ? config_.speed : 1.0;
    if (!streamingWasOn_) {
        // Streaming (re)starts: carry on with the next frame from now.
        streamingWasOn_ = true;
        // Back-dates the start so the next frame is due right now. With that frame at 30 s and
        // speed 2, the start lies 15 s in the past; without this, frames would burst out or stall
        // after a pause.
        const double due = frameAt(nextFrame_).seconds / speed;
        streamStart_ =
            now - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(due));
        nextHeartbeat_ = now;
    }
    const double elapsed = std::chrono::duration<double>(now - streamStart_).count();
    // The limit of 2000 frames returns control to poll() so commands are still read, which matters
    // with flood, where the due time is ignored.
    for (int sent = 0; sent < 2000; ++sent) {
        const SimFrame f = frameAt(nextFrame_);
        if (!config_.flood && f.seconds / speed > elapsed) break;
        // Advances for filtered frames too, so a filter thins the traffic without delaying the
        // rest.
        ++nextFrame_;
        if (wants(f.bytes)) sendFrame(f);
    }
    const bool kestrel = config_.kind == SimulatedDecoderConfig::Kind::Kestrel ||
                         config_.kind == SimulatedDecoderConfig::Kind::GNS5890;
    if (kestrel && (mode_.load() & 0x40) && now >= nextHeartbeat_) {
        sendHeartbeat();
        // The next one is timed from now, not from the missed due time, so a late call sends one
        // heartbeat rather than a series to catch up.
        nextHeartbeat_ = now + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(config_.heartbeatSeconds));
    }
}

}  // namespace aerotrace
