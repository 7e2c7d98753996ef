/*
 * Turns frames into the bytes the simulator hands on and writes its two output files. The append
 * functions add to the caller's string, so many frames can gather in one buffer; the recording
 * file collects its lines that way and writes them in blocks, while the truth file goes row by row
 * through stdio. Both files ignore data while not open, remember a failed write and report it from
 * close.
 */
#include "app/sim/FrameOutput.h"

#include <cmath>

namespace aerotrace::sim {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr char kEscape = 0x1A;
constexpr std::size_t kFlushBytes = 65536;

void AppendHex(std::string& out, const frames::Frame& frame) {
    for (int i = 0; i < frame.length; ++i) {
        out += kHex[frame.data[i] >> 4];
        out += kHex[frame.data[i] & 15];
    }
}

void AppendEscaped(std::string& out, uint8_t byte) {
    out += char(byte);
    // The doubling tells data from the start of a frame: ticks of 0x1A00 go out as 00 00 00 00 1A
    // 1A 00, one byte longer than the plain value.
    if (byte == uint8_t(kEscape)) out += kEscape;
}

}  // namespace

void AppendTextFrame(std::string& out, const frames::Frame& frame) {
    out += '*';
    AppendHex(out, frame);
    out += ";\r\n";
}

void AppendBinaryFrame(std::string& out, const frames::Frame& frame, uint64_t ticks,
                       uint8_t signal) {
    out += kEscape;
    out += frame.length == 14 ? '3' : '2';
    for (int shift = 40; shift >= 0; shift -= 8) AppendEscaped(out, uint8_t(ticks >> shift));
    AppendEscaped(out, signal);
    for (int i = 0; i < frame.length; ++i) AppendEscaped(out, frame.data[i]);
}

void AppendRecordingLine(std::string& out, double unixTime, const frames::Frame& frame) {
    char time[32];
    std::snprintf(time, sizeof time, "%.6f ", unixTime);
    out += time;
    AppendTextFrame(out, frame);
}

RecordingFile::~RecordingFile() {
    close();
}

bool RecordingFile::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wb");
    // The spare 128 bytes hold the line that crosses the limit, about 50 characters for a 14-byte
    // frame, so the buffer need not grow.
    pending_.reserve(kFlushBytes + 128);
    return file_ != nullptr;
}

void RecordingFile::add(double unixTime, const frames::Frame& frame) {
    if (!file_) return;
    AppendRecordingLine(pending_, unixTime, frame);
    if (pending_.size() >= kFlushBytes) flush();
}

void RecordingFile::flush() {
    if (!pending_.empty() &&
        std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size())
        failed_ = true;
    // Cleared after a failed write too, so the buffer stays bounded; failed_ keeps the news for
    // close.
    pending_.clear();
}

bool RecordingFile::close() {
    if (!file_) return !failed_;
    flush();
    // Closing writes out what stdio still buffers, so a full disk may show only here.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

TruthFile::~TruthFile() {
    close();
}

bool TruthFile::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    static const char kHeader[] =
        "time,address,lat,lon,altitude_ft,speed_kt,track_deg,ident,squawk,on_ground\r\n";
    failed_ = std::fputs(kHeader, file_) < 0;
    return true;
}

void TruthFile::write(double unixTime, const std::vector<Aircraft>& aircraft) {
    if (!file_) return;
    char row[160];
    for (const Aircraft& a : aircraft) {
        const AircraftState s = a.stateAt(unixTime);
        const int n = std::snprintf(
            row, sizeof row, "%.6f,%06X,%.7f,%.7f,%.0f,%.1f,%.1f,%s,%04o,%d\r\n", unixTime,
            unsigned(a.id.address), s.latitude, s.longitude, s.altitude, s.speedKt, s.trackDeg,
            a.id.ident.c_str(), unsigned(a.id.modeA), a.onGround() ? 1 : 0);
        if (n > 0 && std::fwrite(row, 1, std::size_t(n), file_) != std::size_t(n)) failed_ = true;
    }
}

bool TruthFile::close() {
    if (!file_) return !failed_;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace aerotrace::sim
