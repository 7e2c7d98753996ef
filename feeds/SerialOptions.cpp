/*
 * Collects the decoder link's options one at a time into a SerialLinkOptions, then copies just the
 * ones given over the link's settings. A true result means the option was recognised, even when
 * error is set.
 */
#include "feeds/SerialOptions.h"

#include <charconv>

#include "feeds/DecoderLink.h"

namespace aerotrace {

bool parseSerialOption(const std::vector<std::string>& args, std::size_t& i,
                       SerialLinkOptions& options, std::string& error) {
    const std::string& a = args[i];
    if (a != "--serial" && a != "--baud" && a != "--decoder") return false;
    if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return true;
    }
    const std::string& v = args[++i];
    if (a == "--serial") {
        options.port = v;
    } else if (a == "--baud") {
        int rate = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), rate);
        // The end check refuses trailing text: "9600x" converts to 9600 but stops at the x. A
        // refused value leaves baudRate as it was.
        if (ec != std::errc() || end != v.data() + v.size() || rate < 1 || rate > 3'000'000)
            error = "--baud: not a speed of 1 to 3000000 bit/s: " + v;
        else
            options.baudRate = rate;
    } else if (v == "kestrel") {
        options.decoder = DecoderChoice::Kestrel;
    } else if (v == "gns5890") {
        options.decoder = DecoderChoice::GNS5890;
    } else if (v == "rxcontrol") {
        options.decoder = DecoderChoice::RxControl;
    } else if (v == "beast") {
        options.decoder = DecoderChoice::Beast;
    } else {
        error = "--decoder: not kestrel, gns5890, rxcontrol or beast: " + v;
    }
    return true;
}

void applySerialOptions(const SerialLinkOptions& options, DecoderLink& link) {
    // An empty value after --serial passes the parser but counts as not given here, so the link's
    // port name stays.
    if (!options.port.empty()) link.settings.port.name = options.port;
    if (options.baudRate > 0) link.settings.port.baudRate = options.baudRate;
    if (options.decoder) link.chooseDecoder(*options.decoder);
}

}  // namespace aerotrace
