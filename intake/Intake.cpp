#include "intake/Intake.h"

#include "persist/Logs.h"
#include "station/Clock.h"
#include "station/MessageList.h"
#include "station/Options.h"

namespace aerotrace {

Intake::Intake(const IntakeParts& parts) : parts_(parts) {
    listingLine_.reserve(32);
}

bool Intake::serialBinary() const {
    const StationOptions& o = parts_.options;
    return (o.decoderType == DecoderType::Beast && o.beastBinaryFormat) ||
           (o.decoderType == DecoderType::Kestrel && o.kestrelBinary);
}

void Intake::stampArrival(TrxString& rx) {
    rx.rxTime = parts_.clock.now();
    if (rx.prevTime == 0) rx.prevTime = rx.rxTime;
}

CutResult Intake::serialChunkArrived(std::string_view chunk) {
    // The serial buffer's prevTime is set once after each clearing and then kept.
    stampArrival(serialRx);
    if (chunk.empty()) return cutSerial();
    serialRx.rxTime = parts_.clock.now();
    parts_.logs.serialChunk(chunk);
    return appendAndCut(serialRx, chunk, serialBinary(), false);
}

CutResult Intake::appendAndCut(TrxString& rx, std::string_view chunk, bool binary,
                               bool fromNetwork) {
    // Text that holds no marker can start no frame: cutting the chunk alone gives what
    // cutting it behind that text would, without copying it into the buffer first.
    if (binary || rx.text.find_first_of("*@") != std::string::npos) {
        rx.text.append(chunk);
        return cutLoop(rx, binary, fromNetwork, false);
    }
    std::size_t used = 0;
    const CutResult result = cutView(chunk, rx, binary, fromNetwork, false, used);
    rx.text.assign(chunk.substr(used));
    bound(rx.text, rx, fromNetwork ? "network" : "serial");
    return result;
}

void Intake::netChunkArrived(std::string_view chunk) {
    netIn.append(chunk);
    bound(netIn, netRx, "network");
}

CutResult Intake::WorkoffNet() {
    stampArrival(netRx);
    if (!netIn.empty()) {
        netRx.text.append(netIn);
        netRx.rxTime = parts_.clock.now();
        netIn.clear();  // keeps its capacity for the next cycle
    }
    const CutResult result = cutNet();
    // For the network buffer prevTime is the arrival time of the previous cycle.
    netRx.prevTime = netRx.rxTime;
    return result;
}

CutResult Intake::cutSerial() {
    return cutFrames(serialRx, serialBinary(), false);
}
CutResult Intake::cutNet() {
    return cutFrames(netRx, parts_.options.netBinary, true);
}
CutResult Intake::flushSerial() {
    return flushFrames(serialRx, serialBinary(), false);
}
CutResult Intake::flushNet() {
    return flushFrames(netRx, parts_.options.netBinary, true);
}

CutResult Intake::cutFrames(TrxString& rx, bool binary, bool fromNetwork) {
    return cutLoop(rx, binary, fromNetwork, false);
}

CutResult Intake::flushFrames(TrxString& rx, bool binary, bool fromNetwork) {
    const CutResult result = cutLoop(rx, binary, fromNetwork, true);
    if (result == CutResult::AllCut) rx.text.clear();
    return result;
}

CutResult Intake::cutLoop(TrxString& rx, bool binary, bool fromNetwork, bool atEnd) {
    std::size_t used = 0;
    const CutResult result = cutView(rx.text, rx, binary, fromNetwork, atEnd, used);
    rx.text.erase(0, used);
    bound(rx.text, rx, fromNetwork ? "network" : "serial");
    return result;
}

CutResult Intake::cutView(std::string_view all, TrxString& rx, bool binary, bool fromNetwork,
                          bool atEnd, std::size_t& used) {
    // Every frame is cut as soon as its last byte is in; a frame still arriving stops the
    // loop and waits for the next chunk.
    std::size_t start = 0;
    CutResult result = CutResult::AllCut;
    while (start < all.size()) {
        // A full ring stops the cutting, so a burst waits in the buffer instead of pushing
        // out frames that the decoder has not yet seen.
        if (ringFull()) {
            result = CutResult::RingFull;
            break;
        }
        const std::string_view rest = all.substr(start);
        const std::size_t step = binary ? cutBinaryFrame(rest, rx, fromNetwork, atEnd)
                                        : cutTextFrame(rest, rx, fromNetwork, atEnd);
        if (step == 0) break;
        start += step;
    }
    used = start;
    return result;
}

bool Intake::Buffer2Frames(TrxString& rx, bool fromNetwork) {
    const std::size_t used = cutTextFrame(rx.text, rx, fromNetwork, false);
    rx.text.erase(0, used);
    return used > 0;
}

bool Intake::BinBuffer2Frames(TrxString& rx, bool fromNetwork) {
    const std::size_t used = cutBinaryFrame(rx.text, rx, fromNetwork, false);
    rx.text.erase(0, used);
    return used > 0;
}

bool Intake::ringFull() const {
    return parts_.ring.waiting() == FrameRing::kSize - 1;
}

void Intake::bound(std::string& text, TrxString& rx, const char* what) {
    if (text.size() > kBufferLimit) {
        const std::size_t excess = text.size() - kBufferLimit;
        text.erase(0, excess);
        rx.droppedBytes += int64_t(excess);
        rx.unreportedDrop += int64_t(excess);
    }
    if (rx.unreportedDrop == 0) return;
    const DayTime now = parts_.clock.now();
    std::string line = std::string("### ") + what + " input overflow, ";
    if (!rx.dropReported) {
        line += std::to_string(rx.unreportedDrop) + " bytes dropped";
    } else if (now - rx.dropReportTime >= kDropReportSeconds / 86400.0 || now < rx.dropReportTime) {
        line += std::to_string(rx.unreportedDrop) + " more bytes dropped (" +
                std::to_string(rx.droppedBytes) + " in all)";
    } else {
        return;
    }
    rx.dropReported = true;
    rx.unreportedDrop = 0;
    rx.dropReportTime = now;
    parts_.memo1.add(line);
}

void Intake::getnextframe(const RawFrame& frame) {
    FrameRing& ring = parts_.ring;
    ring.ringWrite = (ring.ringWrite + 1) % FrameRing::kSize;
    if (ring.ringWrite == ring.ringRead) {
        // The decoder fell behind by a whole ring: give up the oldest waiting frame only,
        // so the ring stays full and in order.
        parts_.memo1.add("### RAW-data buffer overflow");
        ring.ringRead = (ring.ringRead + 1) % FrameRing::kSize;
    }
    ring.frames[ring.ringWrite] = frame;

    StationCounters& counters = parts_.counters;
    ++counters.frameCount;
    if (!frame.fromNetwork) {
        ++counters.localFrameCount;
        if (parts_.options.autoRegulation) ++counters.agcFrameCount;
    }

    if (parts_.options.rawListing && !parts_.options.displayMaximised) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        listingLine_.assign(1, '*');
        for (uint8_t byte : frame.data) {
            listingLine_.push_back(kHex[byte >> 4]);
            listingLine_.push_back(kHex[byte & 0x0F]);
        }
        listingLine_.push_back(';');
        parts_.memo1.add(listingLine_);
    }
}

}  // namespace aerotrace
