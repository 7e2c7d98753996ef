#pragma once
// The command-line options of the decoder link, for runs without a settings file:
// --serial PORT, --baud N, --decoder kestrel|gns5890|rxcontrol|beast. "/A" then connects at
// start as "connect at Start" does.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "feeds/DecoderSettings.h"

namespace aerotrace {

class DecoderLink;

struct SerialLinkOptions {
    std::string port;  // empty: the port of the settings
    int baudRate = 0;  // 0: the rate of the settings
    std::optional<DecoderChoice> decoder;
};

// Takes args[i] when it is one of the link's options (i then stands on its value) and
// returns true; sets error for a missing or bad value.
bool parseSerialOption(const std::vector<std::string>& args, std::size_t& i,
                       SerialLinkOptions& options, std::string& error);

// The options into the link's settings, as the port dialog and the decoder menu would set them.
void applySerialOptions(const SerialLinkOptions& options, DecoderLink& link);

}  // namespace aerotrace
