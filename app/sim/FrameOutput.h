#pragma once
// The forms in which the simulator hands frames on: the replay recording, the text and the
// binary raw-frame forms of a RAW-data station, and the truth file.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/sim/Aircraft.h"
#include "sim/FrameBuilder.h"

namespace aerotrace::sim {

// "*" + the frame in upper-case hexadecimal + ";" + CR LF.
void AppendTextFrame(std::string& out, const frames::Frame& frame);
// 0x1A, '2' (short) or '3' (long), the 48-bit tick count (most significant byte first), the
// signal level, the frame bytes; every 0x1A after the leading one is sent twice.
void AppendBinaryFrame(std::string& out, const frames::Frame& frame, uint64_t ticks,
                       uint8_t signal);
// A recording line: Unix seconds with 6 decimals, a blank, the text form.
void AppendRecordingLine(std::string& out, double unixTime, const frames::Frame& frame);

// A recording file, written in blocks.
class RecordingFile {
  public:
    ~RecordingFile();
    bool open(const std::string& path);
    void add(double unixTime, const frames::Frame& frame);
    bool close();  // false when a write failed

  private:
    void flush();

    std::FILE* file_ = nullptr;
    bool failed_ = false;
    std::string pending_;
};

// The true state of every aircraft once a second, as CSV with CR LF:
// time,address,lat,lon,altitude_ft,speed_kt,track_deg,ident,squawk,on_ground
class TruthFile {
  public:
    ~TruthFile();
    bool open(const std::string& path);
    void write(double unixTime, const std::vector<Aircraft>& aircraft);
    bool close();  // false when a write failed

  private:
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    std::string line_;
};

}  // namespace aerotrace::sim
