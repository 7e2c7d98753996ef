// aerotrace-decode: runs the station's intake and frame decoder over a recording and prints
// every decoded line as the decoded-data list shows it.
//
//   aerotrace-decode [--binary] [--home DIR] [--log FILE] [FILE|-]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/decode/DecodeOptions.h"
#include "intake/Replay.h"
#include "station/LineOutput.h"
#include "station/Station.h"

using namespace aerotrace;

namespace {

// Decodes whenever the ring fills, so a burst never overflows it.
void cutWhileFull(Station& station, CutResult result) {
    while (result == CutResult::RingFull) {
        station.decoder.Decode();
        result = station.intake.serialChunkArrived({});
    }
}

void cut(Station& station, std::string_view chunk) {
    cutWhileFull(station, station.intake.serialChunkArrived(chunk));
}

void feed(Station& station, std::string_view chunk) {
    cut(station, chunk);
    station.decoder.Decode();
}

bool readFailed = false;

void finish(Station& station) {
    while (station.intake.flushSerial() == CutResult::RingFull) station.decoder.Decode();
    station.decoder.Decode();
}

// Reads the replay form in blocks: optional Unix seconds and a blank, then the chunk. A line
// with a time sets the clock to it; one without takes the time its block was read. The
// frames are decoded as the station's cycle decodes a replay: all those of one cycle's
// stretch of the recording together, at the time of the last of them.
void decodeText(Station& station, ReplayFileReader& reader) {
    constexpr DayTime kCycle = MainCycle::kIntervalMs / 1000.0 * kOneSecond;
    int64_t wallBlock = -1;
    DayTime cycleStart = 0;
    bool badTimeReported = false;
    for (ReplayLine line; reader.next(line);) {
        DayTime t;
        if (line.hasTime) {
            t = dayTimeFromUnixSeconds(line.unixSeconds);
        } else if (reader.blocksRead() != wallBlock) {
            wallBlock = reader.blocksRead();
            station.clock.useWallClock();
            t = station.clock.now();
        } else {
            t = station.clock.now();
        }
        if (!(t >= cycleStart && t - cycleStart < kCycle)) {
            station.decoder.Decode();
            cycleStart = t;
        }
        station.clock.set(t);
        if (line.timeOutOfRange && !badTimeReported) {
            badTimeReported = true;
            station.memo1.add("### replay: a time out of range is taken as no time");
        }
        cutWhileFull(station, station.intake.serialLineArrived(line.chunk));
    }
    station.decoder.Decode();
}

void decodeBinary(Station& station, int fd) {
    // A binary recording carries only the decoder's tick counts. The clock starts now and
    // then follows the frames' tag times, so a recording decodes as fast as it reads and its
    // frames keep their spacing, instead of every tag seeming to run ahead of its arrival.
    station.clock.set(station.clock.now());
    std::vector<char> block(ReplayFileReader::kBlockBytes);
    constexpr std::size_t kPiece = 96;  // a few frames, so the clock moves on between them
    for (;;) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got < 0) readFailed = true;
            return;
        }
        for (std::size_t at = 0; at < std::size_t(got); at += kPiece) {
            feed(station,
                 std::string_view(block.data() + at, std::min(kPiece, std::size_t(got) - at)));
            const DayTime newest = station.decoder.context().frame.time;
            if (newest > station.clock.now()) station.clock.set(newest);
        }
    }
}

// A recording read from a file is decoded in one go: its lines leave in large writes. From
// a pipe or a terminal the frames come as a peer sends them, and the lines leave as the
// standard buffering of the output lets them.
std::size_t outputBlockFor(int fd) {
    struct stat input {};
    return ::fstat(fd, &input) == 0 && S_ISREG(input.st_mode) ? 1 << 20 : 0;
}

// One line to a stream that only this thread writes.
void writeLine(std::FILE* out, std::string_view line) {
    fwrite_unlocked(line.data(), 1, line.size(), out);
    putc_unlocked('\n', out);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DecodeOptions options;
    std::string error;
    if (!parseDecodeOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "aerotrace-decode: %s\n%s", error.c_str(), kDecodeUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kDecodeUsage, stdout);
        return 0;
    }

    ReplayFileReader reader;
    reader.passLongLines(true);  // their bytes still go through the cutter
    int fd = STDIN_FILENO;
    if (options.input != "-") {
        fd = ::open(options.input.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            std::fprintf(stderr, "aerotrace-decode: can not read %s: %s\n", options.input.c_str(),
                         std::strerror(errno));
            return 2;
        }
    }

    LineOutput decodedLines(stdout, outputBlockFor(fd));

    const std::string home =
        options.home.empty()
            ? folderWithSlash(QCoreApplication::applicationFilePath().toStdString())
            : options.home;
    auto station = std::make_unique<Station>(kDecodeSlots, home);
    station->memo1.setKeepLines(false);
    station->memo2.setKeepLines(false);
    station->memo1.setListener([](std::string_view line) { writeLine(stderr, line); });
    station->memo2.setListener(
        [&decodedLines](std::string_view line) { decodedLines.write(line); });
    if (!applyDecodeOptions(*station, options, error)) {
        std::fprintf(stderr, "aerotrace-decode: %s\n", error.c_str());
        return 2;
    }

    if (options.binary) {
        station->options.decoderType = DecoderType::Beast;
        station->options.beastBinaryFormat = true;
        decodeBinary(*station, fd);
    } else {
        reader.openDescriptor(fd);
        decodeText(*station, reader);
        readFailed = readFailed || reader.readFailed();
    }
    finish(*station);
    if (fd != STDIN_FILENO) ::close(fd);
    station->logs.StopLog();
    decodedLines.handOn();
    std::fflush(stdout);
    if (station->logs.mainFailed()) {
        // Memo1 has said why; the log holds only what reached the disk.
        std::fprintf(stderr, "aerotrace-decode: the log %s is incomplete\n",
                     options.logFile.c_str());
        return 1;
    }
    if (readFailed) {
        std::fprintf(stderr, "aerotrace-decode: can not read %s\n", options.input.c_str());
        return 2;
    }
    return 0;
}
