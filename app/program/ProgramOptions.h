#pragma once
// The command line of the program: the station's start switches ("/A", "/E", "/L", "/M",
// "/R", "/S", "/T", "/U") and the options of this build (headless running, a program folder
// of its own, a remote station, replaying a recording).
#include <string>
#include <string_view>
#include <vector>

#include "feeds/SerialOptions.h"

namespace aerotrace {

struct ProgramOptions {
    // The start switches, in the order given; only the letter after "/" counts.
    std::vector<char> switches;

    bool headless = false;
    std::string home;  // the program folder; empty: the folder of the executable

    std::string connectHost;  // start the RAW-data client to this station
    int connectPort = 7777;
    bool binaryFeed = false;  // the station sends the binary form

    // The ports of the two servers for this run; -1 keeps the ones of the settings.
    int serverPort = -1;
    int rawServerPort = -1;

    std::string replayFile;
    double speed = 1.0;  // times the recorded pace; 0 = as fast as the cycles run
    bool loop = false;   // start the recording again after its end
    bool exitAtEnd = false;
    bool printDecoded = false;  // the decoded lines to standard output

    SerialLinkOptions serial;  // --serial, --baud, --decoder

    bool help = false;
    std::string error;  // set when the command line cannot be used
};

// Reads the arguments after the program name.
ProgramOptions parseProgramOptions(const std::vector<std::string>& args);

// HOST, HOST:PORT, [IPv6] or [IPv6]:PORT. False when the port is no number in 1..65535.
bool splitHostPort(const std::string& text, std::string& host, int& port);

// The options as --help prints them, for the program of that name.
std::string usageText(std::string_view program);

}  // namespace aerotrace
