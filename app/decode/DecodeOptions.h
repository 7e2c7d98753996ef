#pragma once
// The command line of aerotrace-decode.
#include <string>

namespace aerotrace {

class Station;

// The tool decodes with the big build's table, so no recording runs out of slots.
constexpr int kDecodeSlots = 16384;

extern const char* const kDecodeUsage;

struct DecodeOptions {
    bool binary = false;
    bool help = false;
    std::string home;     // program folder with a trailing "/"; empty = the executable's
    std::string logFile;  // main-log frame lines
    std::string input = "-";
    bool haveReceiver = false;
    double receiverLatitude = 0, receiverLongitude = 0;  // degrees, north and east positive
    bool air180 = false;                                 // all airborne targets are within 180 NM
    bool surface45 = false;                              // all surface targets are within 45 NM
    std::string airports;  // airport file for the airport position index
};

// False with a message on an unknown option or a missing value.
bool parseDecodeOptions(int argc, char** argv, DecodeOptions& options, std::string& error);
// Loads the data files of the program folder and opens the log. False with a message when
// the log file can not be created.
bool applyDecodeOptions(Station& station, const DecodeOptions& options, std::string& error);

}  // namespace aerotrace
