#include "intake/Replay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "station/Station.h"

namespace aerotrace {

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                   1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};

// Up to 15 digits before and 17 after the point are summed as integers while the number is
// scanned, which gives the nearest double or one next to it without the cost of a general
// conversion; longer numbers take the library's (their sums wrap and go unused).
constexpr std::size_t kSummedWholeDigits = 15;
constexpr std::size_t kSummedFractionDigits = 17;

// Sums the digits from p on as one decimal number (wrapping past 19 digits); the first
// character that is no digit, or end.
const char* sumDigits(const char* p, const char* end, uint64_t& sum) {
    for (; p != end; ++p) {
        const unsigned digit = unsigned(static_cast<unsigned char>(*p)) - '0';
        if (digit > 9) break;
        sum = sum * 10 + digit;
    }
    return p;
}

}  // namespace

ReplayLine splitReplayLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    ReplayLine out;
    out.chunk = line;

    // The time: digits, optionally a point and more digits, then exactly one blank.
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    uint64_t whole = 0, fraction = 0;
    const char* p = sumDigits(begin, end, whole);
    const std::size_t integerDigits = std::size_t(p - begin);
    std::size_t fractionDigits = 0;
    if (p != end && *p == '.') {
        const char* const fractionBegin = p + 1;
        p = sumDigits(fractionBegin, end, fraction);
        fractionDigits = std::size_t(p - fractionBegin);
    }
    const std::size_t i = std::size_t(p - begin);
    if (integerDigits == 0 || p == end || *p != ' ') return out;

    out.chunk = line.substr(i + 1);
    double seconds = 0;
    bool parsed = true;
    if (integerDigits <= kSummedWholeDigits && fractionDigits <= kSummedFractionDigits) {
        seconds = double(whole) + double(fraction) / kPowersOfTen[fractionDigits];
    } else {
        const auto [end, error] = std::from_chars(line.data(), line.data() + i, seconds);
        // False when it is too large for a double.
        parsed = error == std::errc() && end == line.data() + i;
    }
    if (!parsed || !(seconds <= kLatestUnixSeconds)) {
        // A number too large for a time is no time: the frame after it still counts.
        out.timeOutOfRange = true;
        return out;
    }
    out.hasTime = true;
    out.unixSeconds = seconds;
    return out;
}

ReplayFileReader::ReplayFileReader() = default;

ReplayFileReader::~ReplayFileReader() {
    close();
}

bool ReplayFileReader::open(const std::string& path) {
    close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    openDescriptor(fd);
    ownsFd_ = true;
    return true;
}

void ReplayFileReader::openDescriptor(int fd) {
    close();
    fd_ = fd;
    ownsFd_ = false;
    if (buffer_.size() < kBlockBytes + kMaxLineBytes)
        buffer_.assign(kBlockBytes + kMaxLineBytes, '\0');
    begin_ = end_ = 0;
    atEof_ = failed_ = inLongLine_ = false;
}

void ReplayFileReader::close() {
    if (fd_ >= 0 && ownsFd_) ::close(fd_);
    fd_ = -1;
    ownsFd_ = false;
}

void ReplayFileReader::rewind() {
    if (fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return;
    begin_ = end_ = 0;
    atEof_ = inLongLine_ = false;
}

bool ReplayFileReader::fill() {
    // Keep the unread rest at the front, then read one block behind it.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const std::size_t room = buffer_.size() - end_;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.data() + end_, std::min(room, kBlockBytes));
        if (got > 0) {
            end_ += std::size_t(got);
            ++blocks_;
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failed_ = true;
        atEof_ = true;
        return false;
    }
}

bool ReplayFileReader::next(ReplayLine& line) {
    if (fd_ < 0) return false;
    for (;;) {
        char* const data = buffer_.data();
        const std::size_t waiting = end_ - begin_;
        // A line of kMaxLineBytes and its CR LF is the longest that is read whole.
        const char* nl = static_cast<const char*>(
            std::memchr(data + begin_, '\n', std::min(waiting, kMaxLineBytes + 2)));
        std::string_view text;
        if (nl) {
            const std::size_t length = std::size_t(nl - (data + begin_)) + 1;
            text = std::string_view(data + begin_, length);
            begin_ += length;
            if (inLongLine_) {
                // The end of a long line: passed on as a piece, or gone with the rest of it.
                inLongLine_ = false;
                if (!passLongLines_) continue;
                line = ReplayLine{};
                line.chunk = text.substr(0, text.size() - 1);
                while (!line.chunk.empty() && line.chunk.back() == '\r')
                    line.chunk.remove_suffix(1);
                if (line.chunk.empty()) continue;
                return true;
            }
        } else if (waiting >= kMaxLineBytes + 2) {
            // Longer than any line of a recording.
            if (!inLongLine_) ++skipped_;
            inLongLine_ = true;
            if (passLongLines_) {
                line = ReplayLine{};
                line.chunk = std::string_view(data + begin_, kMaxLineBytes);
                begin_ += kMaxLineBytes;
                return true;
            }
            begin_ += kMaxLineBytes + 2;  // none of these is a line end
            continue;
        } else if (!atEof_ && fill()) {
            continue;
        } else if (waiting > 0) {
            // The last line has no line end.
            text = std::string_view(data + begin_, waiting);
            begin_ = end_;
            if (inLongLine_) {
                inLongLine_ = false;
                if (!passLongLines_) continue;
                line = ReplayLine{};
                line.chunk = text;
                return true;
            }
        } else {
            return false;
        }
        line = splitReplayLine(text);
        if (line.timeOutOfRange) ++outOfRange_;
        if (line.chunk.empty()) continue;
        return true;
    }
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
    badTimeReported_ = false;
    skippedReported_ = 0;
    readPending();
    return true;
}

DayTime Replay::firstTime() const {
    return haveFirst_ ? dayTimeFromUnixSeconds(firstUnix_) : 0;
}

void Replay::reportSkippedLines() {
    const int64_t skipped = reader_.skippedLines();
    if (skipped == skippedReported_) return;
    station_.memo1.add("### replay: " + std::to_string(skipped - skippedReported_) +
                       " lines longer than " + std::to_string(ReplayFileReader::kMaxLineBytes) +
                       " bytes skipped");
    skippedReported_ = skipped;
}

void Replay::setClock(double unixSeconds) {
    Clock& clock = station_.clock;
    const DayTime t = dayTimeFromUnixSeconds(unixSeconds);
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
        reportSkippedLines();
        reader_.rewind();
        havePending_ = reader_.next(pending_);
    }
    if (!havePending_) return false;
    if (pending_.timeOutOfRange && !badTimeReported_) {
        badTimeReported_ = true;
        station_.memo1.add("### replay: a time out of range is taken as no time");
    }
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
        bytes += pending_.chunk.size() + 2;  // with the line end the decoder sent
        fed = true;
        ++linesFed_;
        const bool ringFull = intake.serialLineArrived(pending_.chunk) == CutResult::RingFull;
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
        reportSkippedLines();
        reader_.close();
        if (speed_ == 0) station_.cycle.setTimer1Interval(MainCycle::kIntervalMs);
        finished_ = intake.flushSerial() == CutResult::AllCut;
        return !finished_;
    }
    return false;
}

}  // namespace aerotrace
