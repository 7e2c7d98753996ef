#pragma once
// Running the built tools and reading what the simulator writes: recordings, truth files,
// raw frames.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "decode/FrameCrc.h"

namespace aerotrace::simtest {

inline const QString kSim = QStringLiteral(AEROTRACE_BINARY_DIR "/aerotrace-sim");
inline const QString kDecode = QStringLiteral(AEROTRACE_BINARY_DIR "/aerotrace-decode");
inline const QString kDecoderSim = QStringLiteral(AEROTRACE_BINARY_DIR "/aerotrace-decoder-sim");

struct ToolResult {
    int exitCode = -1;
    bool finished = false;
    std::string out, err;
};

inline ToolResult RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    ToolResult r;
    if (!p.waitForStarted() || !p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.finished = p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of a text file, split at LF; each keeps a CR that stood before its LF.
inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

inline int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower case is not what the simulator writes
}

using Bytes = std::vector<uint8_t>;

// Upper-case hexadecimal of 7 or 14 bytes; false for anything else.
inline bool BytesFromHex(const std::string& hex, Bytes& out) {
    if (hex.size() != 14 && hex.size() != 28) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(uint8_t(hi * 16 + lo));
    }
    return true;
}

inline int DownlinkFormat(const Bytes& b) {
    return b[0] >> 3;
}

// The length a frame of this downlink format must have.
inline std::size_t LengthOfFormat(int df) {
    return df >= 16 ? 14 : 7;
}

// Parity XOR the last 24 bits: 0 for an extended squitter, the interrogator code for DF11,
// the address for the replies that overlay it.
inline uint32_t ParityOverlay(const Bytes& b) {
    const std::size_t at = b.size() - 3;
    const uint32_t field = uint32_t(b[at]) << 16 | uint32_t(b[at + 1]) << 8 | b[at + 2];
    return FrameCrc(b.data(), at) ^ field;
}

inline uint32_t AnnouncedAddress(const Bytes& b) {
    return uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

// The address a frame belongs to: announced in DF11 and DF17, else from its parity.
inline uint32_t FrameAddress(const Bytes& b) {
    const int df = DownlinkFormat(b);
    return df == 11 || df == 17 ? AnnouncedAddress(b) : ParityOverlay(b);
}

struct RecordedFrame {
    double time = 0;
    Bytes bytes;
};

// Reads a recording; every line must be "<seconds with 6 decimals> *HEX;" + CR LF. On the
// first line that is not, error names it.
inline std::vector<RecordedFrame> ReadRecording(const std::string& path, std::string& error) {
    std::vector<RecordedFrame> frames;
    const std::string text = ReadFile(path);
    if (!text.empty() && text.back() != '\n') error = "the last line has no line end";
    std::size_t number = 0;
    for (const std::string& line : SplitLines(text)) {
        ++number;
        const std::size_t blank = line.find(' ');
        const std::size_t point = line.find('.');
        RecordedFrame f;
        bool ok = blank != std::string::npos && point != std::string::npos && blank == point + 7 &&
                  line.size() > blank + 4 && line[blank + 1] == '*' &&
                  line.compare(line.size() - 2, 2, ";\r") == 0;
        if (ok) {
            f.time = std::stod(line.substr(0, blank));
            ok = BytesFromHex(line.substr(blank + 2, line.size() - blank - 4), f.bytes);
        }
        if (!ok) {
            if (error.empty()) error = "line " + std::to_string(number) + ": " + line;
            continue;
        }
        frames.push_back(std::move(f));
    }
    return frames;
}

struct TruthRow {
    double time = 0, lat = 0, lon = 0, altitude = 0, speed = 0, track = 0;
    std::string ident, squawk;
    bool onGround = false;
};

// The truth file's rows by address.
inline std::map<uint32_t, std::vector<TruthRow>> ReadTruth(const std::string& path) {
    std::map<uint32_t, std::vector<TruthRow>> rows;
    const std::vector<std::string> lines = SplitLines(ReadFile(path));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::stringstream s(lines[i]);
        std::vector<std::string> f;
        for (std::string field; std::getline(s, field, ',');) f.push_back(field);
        if (f.size() != 10) continue;
        if (!f.back().empty() && f.back().back() == '\r') f.back().pop_back();
        TruthRow r;
        r.time = std::stod(f[0]);
        r.lat = std::stod(f[2]);
        r.lon = std::stod(f[3]);
        r.altitude = std::stod(f[4]);
        r.speed = std::stod(f[5]);
        r.track = std::stod(f[6]);
        r.ident = f[7];
        r.squawk = f[8];
        r.onGround = f[9] == "1";
        rows[uint32_t(std::stoul(f[1], nullptr, 16))].push_back(r);
    }
    return rows;
}

// The aircraft's true state at time t, interpolated between the rows around it; false when
// t lies outside the aircraft's rows.
inline bool TruthAt(const std::vector<TruthRow>& rows, double t, TruthRow& out) {
    const auto after = std::upper_bound(
        rows.begin(), rows.end(), t, [](double time, const TruthRow& r) { return time < r.time; });
    if (after == rows.begin() || after == rows.end()) return false;
    const TruthRow& a = *(after - 1);
    const TruthRow& b = *after;
    if (b.time - a.time > 1.5) return false;  // a gap: the address was out of the air
    const double w = (t - a.time) / (b.time - a.time);
    out = a;
    out.lat = a.lat + w * (b.lat - a.lat);
    out.lon = a.lon + w * (b.lon - a.lon);
    out.altitude = a.altitude + w * (b.altitude - a.altitude);
    out.speed = a.speed + w * (b.speed - a.speed);
    double turn = b.track - a.track;  // the short way round
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    out.track = a.track + w * turn;
    return true;
}

}  // namespace aerotrace::simtest
