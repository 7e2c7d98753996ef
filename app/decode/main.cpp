// aerotrace-decode: runs the station's intake and frame decoder over a recording and prints
// every decoded line as the decoded-data list shows it.
//
//   aerotrace-decode [--binary] [--home DIR] [--log FILE] [FILE|-]
#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/decode/DecodeOptions.h"
#include "intake/Replay.h"
#include "station/Station.h"

using namespace aerotrace;

namespace {

// Decodes after every cut that filled the ring, so a burst never overflows it.
void feed(Station& station, std::string_view chunk) {
    while (station.intake.serialChunkArrived(chunk) == CutResult::RingFull) {
        station.decoder.Decode();
        chunk = {};
    }
    station.decoder.Decode();
}

void finish(Station& station) {
    while (station.intake.flushSerial() == CutResult::RingFull) station.decoder.Decode();
    station.decoder.Decode();
}

void decodeText(Station& station, std::FILE* in) {
    // A line of the replay form: optional Unix seconds and a blank, then the chunk.
    std::string line;
    for (int c;;) {
        line.clear();
        while ((c = std::fgetc(in)) != EOF && c != '\n') {
            // A line this long is no recording; its bytes still go through the cutter.
            if (line.size() >= ReplayFileReader::kMaxLineBytes) {
                station.clock.useWallClock();
                feed(station, line);
                line.clear();
            }
            line.push_back(char(c));
        }
        if (line.empty() && c == EOF) break;
        const ReplayLine split = splitReplayLine(line);
        if (split.hasTime)
            station.clock.set(dayTimeFromUnixSeconds(split.unixSeconds));
        else
            station.clock.useWallClock();
        std::string chunk(split.chunk);
        chunk += "\r\n";
        feed(station, chunk);
        if (c == EOF) break;
    }
}

void decodeBinary(Station& station, std::FILE* in) {
    // A binary recording carries only the decoder's tick counts. The clock starts now and
    // then follows the frames' tag times, so a recording decodes as fast as it reads and its
    // frames keep their spacing, instead of every tag seeming to run ahead of its arrival.
    station.clock.set(station.clock.now());
    char buffer[96];  // a few frames, so the clock moves on between them
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
        feed(station, std::string_view(buffer, n));
        const DayTime newest = station.decoder.context().frame.time;
        if (newest > station.clock.now()) station.clock.set(newest);
    }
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

    std::FILE* in = stdin;
    if (options.input != "-") {
        in = std::fopen(options.input.c_str(), "rb");
        if (!in) {
            std::fprintf(stderr, "aerotrace-decode: can not read %s: %s\n", options.input.c_str(),
                         std::strerror(errno));
            return 2;
        }
    }

    const std::string home = options.home.empty()
                                 ? folderWithSlash(QCoreApplication::applicationFilePath().toStdString())
                                 : options.home;
    auto station = std::make_unique<Station>(kDecodeSlots, home);
    station->memo1.setKeepLines(false);
    station->memo2.setKeepLines(false);
    station->memo1.setListener([](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    });
    station->memo2.setListener([](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    });
    if (!applyDecodeOptions(*station, options, error)) {
        std::fprintf(stderr, "aerotrace-decode: %s\n", error.c_str());
        return 2;
    }

    if (options.binary) {
        station->options.decoderType = DecoderType::Beast;
        station->options.beastBinaryFormat = true;
        decodeBinary(*station, in);
    } else {
        decodeText(*station, in);
    }
    finish(*station);
    const bool readFailed = std::ferror(in);
    if (in != stdin) std::fclose(in);
    station->logs.StopLog();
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
