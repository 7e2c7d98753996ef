/*
 * Turns the command line of the decoding tool into a DecodeOptions and then carries those settings
 * over to a Station. Parsing touches no station, so the caller can report a bad argument or print
 * the help before it builds one. Applying comes next and has to run before the first frame is
 * decoded, as it loads the data files and sets the receiver location. Both steps stop at the first
 * failure and leave its text in error; what was set or loaded before that point stays.
 */
#include "app/decode/DecodeOptions.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "map/AirportIndexFile.h"
#include "station/Station.h"

namespace aerotrace {

const char* const kDecodeUsage =
    "usage: aerotrace-decode [--binary] [--home DIR] [--log FILE] [--receiver LAT,LON]\n"
    "                        [--air180] [--surface45] [--airports FILE] [FILE|-]\n"
    "  --binary     the input is the binary frame form (0x1A escapes), not text lines\n"
    "  --home DIR   program folder whose extra/ files are loaded (default: the\n"
    "               executable's folder)\n"
    "  --log FILE   write the main-log frame lines to FILE\n"
    "  --receiver LAT,LON  the receiver location in degrees, north and east positive;\n"
    "               single position messages are decoded near it\n"
    "  --air180     all airborne targets are within 180 NM of the receiver\n"
    "  --surface45  all surface targets are within 45 NM of the receiver\n"
    "  --airports FILE  airport file (GlobalAirportDatabase form) whose airports resolve\n"
    "               the quadrant of surface positions\n"
    "  FILE|-       the recording; - or nothing reads standard input\n";

bool parseDecodeOptions(int argc, char** argv, DecodeOptions& options, std::string& error) {
    bool inputSeen = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again as an option. The value is not inspected: one that starts with "-" is taken as it
        // stands.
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
            // File names are appended straight to the folder, so "/data" has to become "/data/".
            if (!options.home.ends_with('/')) options.home += '/';
        } else if (arg == "--log") {
            if (!value(options.logFile)) return false;
        } else if (arg == "--receiver") {
            std::string text;
            if (!value(text)) return false;
            // Catches whatever follows the second number. "51.0,6.5" converts two items and
            // passes, "51.0,6.5x" converts three and "51.0" only one, so both are refused.
            char tail = 0;
            if (std::sscanf(text.c_str(), "%lf,%lf%c", &options.receiverLatitude,
                            &options.receiverLongitude, &tail) != 2 ||
                std::fabs(options.receiverLatitude) > 90 ||
                std::fabs(options.receiverLongitude) > 180) {
                error = "--receiver takes LAT,LON in degrees, for example 51.0,6.5";
                return false;
            }
            options.haveReceiver = true;
        } else if (arg == "--air180") {
            options.air180 = true;
        } else if (arg == "--surface45") {
            options.surface45 = true;
        } else if (arg == "--airports") {
            if (!value(options.airports)) return false;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short for this branch and falls through to become the input name
            // that stands for standard input.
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
    station.options.allAirTargetsWithin180NM = options.air180;
    station.options.allSurfaceTargetsWithin45NM = options.surface45;
    if (options.haveReceiver) {
        // The options hold degrees as typed; the view takes radians, so 180 degrees is passed as
        // pi.
        constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
        station.view.NewReceiverPosition(options.receiverLatitude * kRadiansPerDegree,
                                         options.receiverLongitude * kRadiansPerDegree);
    }
    // The airports of the program folder resolve surface positions unless a file is given.
    if (options.airports.empty()) station.mapFiles.LoadPorts("extra/GlobalAirportDatabase_dos.txt");
    // A negative result is the failure; zero or more lets the start go on.
    if (!options.airports.empty() && LoadAirportIndex(station, options.airports) < 0) {
        error = "can not read " + options.airports;
        return false;
    }
    // An empty name means no log was asked for, so only a requested log can fail here.
    if (!options.logFile.empty() && !station.logs.StartLogFile(options.logFile)) {
        error = "can not create " + options.logFile;
        return false;
    }
    return true;
}

}  // namespace aerotrace
