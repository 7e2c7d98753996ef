// aerotrace-decoder-sim: a decoder on a pseudo-terminal. It answers the command exchanges of
// a Kestrel, GNS5890, rxControl or Beast, streams frames (from a recording or generated) in
// the form it is switched to, and prints every command it receives.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/SimulatedDecoder.h"

using aerotrace::SimulatedDecoder;
using aerotrace::SimulatedDecoderConfig;

namespace {

// Shared between the signal handler and the decoder's run, which gets it by reference. It is
// atomic because the handler can interrupt the program at any point.
std::atomic<bool> stopRequested{false};

// Only sets the flag, since little else is allowed inside a signal handler. The clean-up is left
// to main after run returns.
void onSignal(int) {
    stopRequested = true;
}

void usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: aerotrace-decoder-sim (--kestrel VERSION | --gns5890 VERSION |\n"
                 "           --rxcontrol | --beast | --silent)\n"
                 "       [--replay FILE [--speed X]] [--rate FRAMES_PER_S] [--flood] [--noise]\n"
                 "       [--mode BYTE] [--offset MV] [--i2c-status N] [--link PATH]\n"
                 "Prints the terminal to open (\"port: /dev/pts/N\"), then one line per "
                 "command received.\n");
}

// Accepts the text only when strtod consumed all of it: "12" passes, "12x" stops at the x, and an
// empty text leaves end at its start. out is written even when the result is false.
bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    SimulatedDecoderConfig config;
    bool kindGiven = false;
    std::string replayPath, linkPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        double value = 0;
        const auto takeNumber = [&]() {
            if (!hasValue || !number(argv[i + 1], value)) {
                std::fprintf(stderr, "aerotrace-decoder-sim: %s needs a number\n", arg.c_str());
                std::exit(2);
            }
            ++i;
        };
        if (arg == "--help" || arg == "-h") {
            // Asked for, the usage is the answer, not a fault.
            usage(stdout);
            return 0;
        }
        if (arg == "--kestrel" || arg == "--gns5890") {
            takeNumber();
            config.kind = arg == "--kestrel" ? SimulatedDecoderConfig::Kind::Kestrel
                                             : SimulatedDecoderConfig::Kind::GNS5890;
            config.version = static_cast<int>(value);
            kindGiven = true;
        } else if (arg == "--rxcontrol") {
            config.kind = SimulatedDecoderConfig::Kind::RxControl;
            kindGiven = true;
        } else if (arg == "--beast") {
            config.kind = SimulatedDecoderConfig::Kind::Beast;
            kindGiven = true;
        } else if (arg == "--silent") {
            config.kind = SimulatedDecoderConfig::Kind::Silent;
            kindGiven = true;
        } else if (arg == "--replay" || arg == "--link") {
            if (!hasValue) {
                std::fprintf(stderr, "aerotrace-decoder-sim: %s needs a path\n", arg.c_str());
                return 2;
            }
            (arg == "--replay" ? replayPath : linkPath) = argv[++i];
        } else if (arg == "--speed") {
            takeNumber();
            config.speed = value;
        } else if (arg == "--rate") {
            takeNumber();
            config.framesPerSecond = value;
        } else if (arg == "--mode") {
            takeNumber();
            config.initialMode = static_cast<uint8_t>(value);
        } else if (arg == "--offset") {
            takeNumber();
            config.offset = static_cast<uint8_t>(value);
        } else if (arg == "--i2c-status") {
            takeNumber();
            config.i2cStatus = static_cast<uint8_t>(value);
        } else if (arg == "--flood") {
            config.flood = true;
        } else if (arg == "--noise") {
            config.noise = true;
        } else {
            std::fprintf(stderr, "aerotrace-decoder-sim: unknown option %s\n", arg.c_str());
            usage(stderr);
            return 2;
        }
    }
    if (!kindGiven) {
        std::fprintf(stderr, "aerotrace-decoder-sim: no decoder kind given\n");
        usage(stderr);
        return 2;
    }
    if (!replayPath.empty() && !aerotrace::loadRecording(replayPath, config.recording)) {
        std::fprintf(stderr, "aerotrace-decoder-sim: cannot read %s\n", replayPath.c_str());
        return 2;
    }
    if (!replayPath.empty() && config.recording.empty()) {
        std::fprintf(stderr, "aerotrace-decoder-sim: no frames in %s\n", replayPath.c_str());
        return 2;
    }

    SimulatedDecoder decoder(std::move(config));
    if (!decoder.open()) {
        std::fprintf(stderr, "aerotrace-decoder-sim: %s\n", decoder.error().c_str());
        return 1;
    }
    if (!linkPath.empty()) {
        ::unlink(linkPath.c_str());
        if (::symlink(decoder.portPath().c_str(), linkPath.c_str()) != 0) {
            std::fprintf(stderr, "aerotrace-decoder-sim: cannot link %s: %s\n", linkPath.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    decoder.onCommand = [](std::string_view line) {
        std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(stdout);
    };
    std::printf("port: %s\n", decoder.portPath().c_str());
    std::fflush(stdout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGPIPE, SIG_IGN);
    decoder.run(stopRequested);
    if (!linkPath.empty()) ::unlink(linkPath.c_str());
    std::fprintf(stderr, "aerotrace-decoder-sim: %lld frames sent\n",
                 static_cast<long long>(decoder.framesSent()));
    return 0;
}
