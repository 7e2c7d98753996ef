#pragma once
// The command line of aerotrace-sim.
#include <string>

#include "app/sim/TrafficModel.h"

namespace aerotrace::sim {

extern const char* const kSimUsage;

struct SimOptions {
    SimConfig traffic;
    std::string out;      // recording in the replay form
    std::string truth;    // CSV of the true states
    double duration = 0;  // seconds; 0 = not given
    bool haveStart = false;
    double start = 0;     // Unix seconds of the first frame (recordings only)
    int servePort = -1;   // -1: no server; 0: any free port
    bool binary = false;  // serve the binary form
    bool help = false;
};

// False with a message on an unknown option, a missing or bad value, or options that do
// not go together.
bool parseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);

}  // namespace aerotrace::sim
