/*
 * Reads the command line into SimOptions and holds the usage text. One pass over the arguments
 * matches each option, takes its value from the next argument and checks it before storing it.
 * Only then are the options checked against each other, so their order does not matter. The first
 * error ends the parsing with a message and leaves what was stored before it in place; a repeated
 * option keeps its last value.
 */
#include "app/sim/SimOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace aerotrace::sim {

// The defaults named here are plain text. The 600 seconds, for one, are set at the end of
// parseSimOptions, so a change must be made in both places.
const char* const kSimUsage =
    "usage: aerotrace-sim (--out FILE [--duration S] [--start UNIXSECONDS] |\n"
    "                      --serve PORT [--binary] [--duration S] [--out FILE])\n"
    "                     [--truth FILE] [--aircraft N] [--receiver LAT,LON] [--range NM]\n"
    "                     [--seed N] [--rate FRAMES_PER_S]\n"
    "Simulated Mode-S and ADS-B traffic around a receiver.\n"
    "  --out FILE        write a recording in the replay form: one frame a line,\n"
    "                    \"<unix seconds> *HEX;\" (with --serve: every frame served)\n"
    "  --duration S      seconds of traffic (recording: default 600; server: until\n"
    "                    stopped)\n"
    "  --start T         Unix time of the recording's start (default: now)\n"
    "  --serve PORT      serve the traffic live as a RAW-data station on PORT, every\n"
    "                    interface (0: any free port; the port is printed)\n"
    "  --binary          serve the binary form (0x1A escapes, 12 MHz time tags)\n"
    "  --truth FILE      write every aircraft's true state once a second (CSV)\n"
    "  --aircraft N      number of aircraft (default 50)\n"
    "  --receiver LAT,LON  receiver position in degrees (default 51.0,6.0)\n"
    "  --range NM        radius of the traffic around the receiver (default 150)\n"
    "  --seed N          seed of the traffic (default 1): the same seed and start give\n"
    "                    the same frames\n"
    "  --rate F          scale every transmission rate so that the traffic sends F\n"
    "                    frames per second in all\n";

namespace {

bool ToNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // The library sets errno on a range error but does not clear it on success, so an old value
    // would spoil the check below.
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    // The whole text must be used up, which refuses "10s". The errno test refuses "1e999", and
    // isfinite refuses "inf" and "nan", so callers need only compare ranges. A refused text may
    // still have changed out.
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool ToWhole(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    // Both limits are allowed. A number too large for long long comes back clamped, and errno
    // gives it away. Base 10 makes "010" ten and stops "0x10" at the x, which refuses it.
    return errno == 0 && end && *end == '\0' && out >= lo && out <= hi;
}

}  // namespace

bool parseSimOptions(int argc, char** argv, SimOptions& options, std::string& error) {
    bool outGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        auto takeValue = [&]() {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // Moving i on makes the loop skip the value. It is taken as it stands, even with a
            // leading dash: "--receiver -33.9,151.2" works, and "--out --binary" names a file
            // "--binary".
            value = argv[++i];
            return true;
        };
        // Returns false so that a caller can report and leave in one statement. It quotes value,
        // so takeValue must have run first.
        auto bad = [&](const char* what) {
            error = arg + " needs " + what + ", not \"" + value + "\"";
            return false;
        };
        double number = 0;
        long long whole = 0;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--binary") {
            options.binary = true;
        } else if (arg == "--out" || arg == "--truth") {
            if (!takeValue()) return false;
            if (value.empty()) return bad("a file name");
            (arg == "--out" ? options.out : options.truth) = value;
            // The old value is kept in the test because this branch also serves --truth, which
            // must not reset it.
            outGiven = outGiven || arg == "--out";
        } else if (arg == "--duration") {
            if (!takeValue()) return false;
            if (!ToNumber(value, number) || number <= 0 || number > 1e7)
                return bad("a number of seconds above 0");
            options.duration = number;
        } else if (arg == "--start") {
            if (!takeValue()) return false;
            if (!ToNumber(value, number) || number < 0 || number > 1e11) return bad("Unix seconds");
            options.start = number;
            options.haveStart = true;
        } else if (arg == "--serve") {
            if (!takeValue()) return false;
            if (!ToWhole(value, 0, 65535, whole)) return bad("a port 0..65535");
            options.servePort = int(whole);
        } else if (arg == "--aircraft") {
            if (!takeValue()) return false;
            if (!ToWhole(value, 1, 100000, whole)) return bad("a number 1..100000");
            options.traffic.aircraft = int(whole);
        } else if (arg == "--receiver") {
            if (!takeValue()) return false;
            // Splits at the first comma: "51.0,6.0" gives 51 and 6, while "51,0,6" leaves "0,6"
            // for the longitude and is refused. Nothing is stored until both halves are good.
            const std::size_t comma = value.find(',');
            double lat = 0, lon = 0;
            if (comma == std::string::npos || !ToNumber(value.substr(0, comma), lat) ||
                !ToNumber(value.substr(comma + 1), lon) || std::fabs(lat) > 85 ||
                std::fabs(lon) > 180)
                return bad("LAT,LON in degrees (latitude within 85)");
            options.traffic.receiverLat = lat;
            options.traffic.receiverLon = lon;
        } else if (arg == "--range") {
            if (!takeValue()) return false;
            if (!ToNumber(value, number) || number < 1 || number > 500)
                return bad("nautical miles 1..500");
            options.traffic.rangeNm = number;
        } else if (arg == "--seed") {
            if (!takeValue()) return false;
            // The limit fits a signed long long, so the cast to uint64_t below keeps the value.
            if (!ToWhole(value, 0, (1ll << 62), whole)) return bad("a whole number");
            options.traffic.seed = uint64_t(whole);
        } else if (arg == "--rate") {
            if (!takeValue()) return false;
            if (!ToNumber(value, number) || number <= 0 || number > 1e6)
                return bad("frames per second above 0");
            options.traffic.rate = number;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Help comes before the checks between options, so it works alone. A bad option anywhere on
    // the line still fails, as the loop has run to its end.
    if (options.help) return true;
    // A truth file alone is not enough: there must be a recording or a server.
    if (options.servePort < 0 && !outGiven) {
        error = "give --out FILE or --serve PORT";
        return false;
    }
    if (options.binary && options.servePort < 0) {
        error = "--binary goes with --serve";
        return false;
    }
    if (options.haveStart && options.servePort >= 0) {
        error = "--start is for recordings; a server sends the traffic of now";
        return false;
    }
    // Zero can only mean "not given" here, since --duration refuses it. A server keeps the zero
    // and runs until stopped.
    if (options.servePort < 0 && options.duration == 0) options.duration = 600;
    return true;
}

}  // namespace aerotrace::sim
