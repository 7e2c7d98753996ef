#include "app/decode/DecodeOptions.h"

#include <cstring>

#include "station/Station.h"

namespace aerotrace {

const char* const kDecodeUsage =
    "usage: aerotrace-decode [--binary] [--home DIR] [--log FILE] [FILE|-]\n"
    "  --binary     the input is the binary frame form (0x1A escapes), not text lines\n"
    "  --home DIR   program folder whose extra/ files are loaded (default: the\n"
    "               executable's folder)\n"
    "  --log FILE   write the main-log frame lines to FILE\n"
    "  FILE|-       the recording; - or nothing reads standard input\n";

bool parseDecodeOptions(int argc, char** argv, DecodeOptions& options, std::string& error) {
    bool inputSeen = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (arg == "--binary") {
            options.binary = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--home") {
            if (!value(options.home)) return false;
            if (!options.home.ends_with('/')) options.home += '/';
        } else if (arg == "--log") {
            if (!value(options.logFile)) return false;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (inputSeen) {
            error = "only one input file can be given";
            return false;
        } else {
            options.input = arg;
            inputSeen = true;
        }
    }
    return true;
}

bool applyDecodeOptions(Station& station, const DecodeOptions& options, std::string& error) {
    station.airframes.LoadJets(false);
    station.airframes.LoadJets(true);
    station.airframes.Loadicao24();
    if (!options.logFile.empty() && !station.logs.StartLogFile(options.logFile)) {
        error = "can not create " + options.logFile;
        return false;
    }
    return true;
}

}  // namespace aerotrace
