#include "intake/Replay.h"

#include <charconv>
#include <cstring>

#include "station/Station.h"

namespace aerotrace {

ReplayLine splitReplayLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    ReplayLine out;
    out.chunk = line;

    // The time: digits, optionally a point and more digits, then exactly one blank.
    std::size_t i = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    const std::size_t integerDigits = i;
    if (i < line.size() && line[i] == '.') {
        ++i;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    }
    if (integerDigits == 0 || i >= line.size() || line[i] != ' ') return out;

    double seconds = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + i, seconds);
    if (error != std::errc() || end != line.data() + i) return out;
    out.hasTime = true;
    out.unixSeconds = seconds;
    out.chunk = line.substr(i + 1);
    return out;
}

ReplayFileReader::ReplayFileReader() = default;

ReplayFileReader::~ReplayFileReader() {
    close();
}

bool ReplayFileReader::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    buffer_.assign(kMaxLineBytes + 2, '\0');
    return true;
}

void ReplayFileReader::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void ReplayFileReader::rewind() {
    if (file_) std::rewind(file_);
}

bool ReplayFileReader::next(ReplayLine& line) {
    if (!file_) return false;
    char* buf = buffer_.data();
    const int size = int(buffer_.size());
    while (std::fgets(buf, size, file_)) {
        std::size_t length = std::strlen(buf);
        if (length > 0 && buf[length - 1] != '\n' && !std::feof(file_)) {
            // Longer than any line of a recording: skip the rest of it.
            int c;
            while ((c = std::fgetc(file_)) != EOF && c != '\n') {
            }
            ++skipped_;
            continue;
        }
        line = splitReplayLine(std::string_view(buf, length));
        if (line.chunk.empty()) continue;
        return true;
    }
    return false;
}

Replay::Replay(Station& station) : station_(station) {}

bool Replay::open(const std::string& path, double speed, bool loop) {
    if (!reader_.open(path)) {
        station_.memo1.add("### can not open replay file " + path);
        return false;
    }
    speed_ = speed > 0 ? speed : 0;
    loop_ = loop;
    opened_ = true;
    finished_ = ended_ = false;
    havePosition_ = haveFirst_ = clockSet_ = false;
    shift_ = 0;
    passes_ = 0;
    linesThisPass_ = linesFed_ = 0;
    readPending();
    return true;
}

DayTime Replay::firstTime() const {
    return haveFirst_ ? localTime(firstUnix_) : 0;
}

DayTime Replay::localTime(double unixSeconds) const {
    // The offset of local time from UTC, re-read once a minute of the recording: cheaper
    // than a time-zone lookup for every line.
    if (unixSeconds - offsetReadAt_ > 60.0 || unixSeconds < offsetReadAt_) {
        offsetDays_ =
            dayTimeFromUnixSeconds(unixSeconds) - (25569.0 + unixSeconds / kSecondsPerDay);
        offsetReadAt_ = unixSeconds;
    }
    return 25569.0 + unixSeconds / kSecondsPerDay + offsetDays_;
}

void Replay::setClock(double unixSeconds) {
    Clock& clock = station_.clock;
    const DayTime t = localTime(unixSeconds);
    // The first line sets the clock; from then on it only moves forward, also over a line
    // out of order.
    if (!clockSet_ || t > clock.now()) clock.set(t);
    clockSet_ = true;
}

bool Replay::readPending() {
    havePending_ = reader_.next(pending_);
    if (!havePending_ && loop_ && linesThisPass_ > 0) {
        // The next pass starts a moment after the last line, so the clock never runs back.
        ++passes_;
        shift_ += (lastUnix_ - firstUnix_) + kLoopGapSeconds;
        linesThisPass_ = 0;
        reader_.rewind();
        havePending_ = reader_.next(pending_);
    }
    if (!havePending_) return false;
    ++linesThisPass_;
    if (pending_.hasTime && passes_ == 0) {
        if (!haveFirst_) {
            haveFirst_ = true;
            firstUnix_ = lastUnix_ = pending_.unixSeconds;
        }
        if (pending_.unixSeconds < firstUnix_) firstUnix_ = pending_.unixSeconds;
        if (pending_.unixSeconds > lastUnix_) lastUnix_ = pending_.unixSeconds;
    }
    return true;
}

bool Replay::Workoff() {
    Intake& intake = station_.intake;
    const double step = MainCycle::kIntervalMs / 1000.0 * (speed_ > 0 ? speed_ : 1.0);

    if (ended_) {
        // After the recording the station's time goes on at the replay's pace.
        if (havePosition_) {
            position_ += step;
            setClock(position_);
        }
        if (!finished_) {
            finished_ = intake.flushSerial() == CutResult::AllCut;
            return !finished_;
        }
        intake.serialChunkArrived({});
        return false;
    }

    if (havePending_ && pending_.hasTime) {
        const double due = pending_.unixSeconds + shift_;
        if (!havePosition_) {
            position_ = due;
            havePosition_ = true;
        } else {
            position_ += step;
            // At full speed a silent stretch of the recording costs no cycles.
            if (speed_ == 0 && due > position_) position_ = due;
        }
    } else if (havePosition_) {
        position_ += step;
    }

    std::size_t bytes = 0;
    bool fed = false;
    while (havePending_ && bytes < kMaxBytesPerCycle) {
        if (pending_.hasTime) {
            if (pending_.unixSeconds + shift_ > position_) break;
            setClock(pending_.unixSeconds + shift_);
        }
        feed_.assign(pending_.chunk);
        feed_ += "\r\n";
        bytes += feed_.size();
        fed = true;
        ++linesFed_;
        const bool ringFull = intake.serialChunkArrived(feed_) == CutResult::RingFull;
        readPending();
        if (ringFull) return true;
    }
    if (!fed) {
        if (havePosition_) setClock(position_);
        intake.serialChunkArrived({});
    }

    if (!havePending_) {
        // The last line is in: cut the frames still waiting behind it, since no decoder
        // sends more to push them out.
        ended_ = true;
        reader_.close();
        if (speed_ == 0) station_.cycle.setTimer1Interval(MainCycle::kIntervalMs);
        finished_ = intake.flushSerial() == CutResult::AllCut;
        return !finished_;
    }
    return false;
}

}  // namespace aerotrace
