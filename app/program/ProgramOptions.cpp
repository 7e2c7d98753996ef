#include "ProgramOptions.h"

#include <charconv>
#include <cmath>

namespace aerotrace {
namespace {

// Accepts only a whole number that fills the text: "80a" stops early, an empty text or one too
// large for an int gives an error code, and "0" and "65536" miss the range. port is written only
// on success, so a default in it survives a bad value.
bool parsePort(std::string_view text, int& port) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535)
        return false;
    port = value;
    return true;
}

// from_chars also reads "inf" and "nan", hence the isfinite test. Zero is allowed and means at
// once. The point is the decimal sign whatever the locale.
bool parseSpeed(const std::string& text, double& speed) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0)
        return false;
    speed = value;
    return true;
}

}  // namespace

std::string usageText(std::string_view program) {
    return "usage: " + std::string(program) +
           " [options] [/A] [/E] [/L] [/M] [/R] [/S] [/T] [/U]\n"
           "  /A  connect to the decoder at start     /E  write the error log\n"
           "  /L  write the main log                  /M  no notice before the first map tile\n"
           "  /R  start the RAW-data server           /S  start the decoded-data server\n"
           "  /T  show the time-tag gauge             /U  write the serial-input log\n"
           "  --headless            run without a window\n"
           "  --home DIR            the program folder (data, logs, settings)\n"
           "  --connect HOST[:PORT] take frames from a station's RAW-data server (port 7777)\n"
           "  --binary-feed         that station sends the binary form\n"
           "  --server-port N       the decoded-data server's port for this run (/S starts it)\n"
           "  --raw-server-port N   the RAW-data server's port for this run (/R starts it)\n"
           "  --replay FILE         feed a recording into the serial intake\n"
           "  --speed X             at X times the recorded pace (default 1; 0 = at once)\n"
           "  --loop                start the recording again at its end\n"
           "  --exit-at-end         stop once the recording has been decoded and sent\n"
           "  --print-decoded       the decoded lines to standard output\n"
           "  --serial PORT         the decoder's serial port (a name or a path); /A connects\n"
           "  --baud N              its speed in bit/s, up to 3000000 (default 115200)\n"
           "  --decoder KIND        kestrel, gns5890, rxcontrol or beast (default kestrel)\n";
}

// Splits the forms "station", "station:7000", "::1", "[::1]" and "[::1]:7000". When the text names
// no port, port keeps the value the caller put there. host may already be changed when the result
// is false.
bool splitHostPort(const std::string& text, std::string& host, int& port) {
    std::string_view rest = text;
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos) return false;
        // The text starts after the opening bracket, so its length is close - 1: in "[::1]" the
        // closing bracket is at 4 and three characters are taken.
        host = std::string(rest.substr(1, close - 1));
        rest.remove_prefix(close + 1);
        if (rest.empty()) return !host.empty();
        // After the bracket only a colon and a port may follow, so "[::1]7000" is refused.
        if (!rest.starts_with(':')) return false;
        return !host.empty() && parsePort(rest.substr(1), port);
    }
    const std::size_t colon = rest.find(':');
    // More than one colon: a bare IPv6 address without a port.
    if (colon == std::string_view::npos || rest.find(':', colon + 1) != std::string_view::npos) {
        host = text;
        return !host.empty();
    }
    host = std::string(rest.substr(0, colon));
    // Exactly one colon is left at this point. "station:" fails because the port text is empty,
    // and ":7000" because the host is.
    return !host.empty() && parsePort(rest.substr(colon + 1), port);
}

ProgramOptions parseProgramOptions(const std::vector<std::string>& args) {
    ProgramOptions o;
    // Stopping at the first error keeps its message from being overwritten by a later one.
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& a = args[i];
        // The value of an option that takes one; a path that starts with "/" is no switch.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                o.error = a + " needs a value";
                return false;
            }
            // Moving i past the value keeps the loop from reading it as an argument of its own.
            out = args[++i];
            return true;
        };
        std::string text;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--home") {
            // The result can be ignored: a missing value has set the error, which ends the loop.
            value(o.home);
        } else if (a == "--connect") {
            if (value(text) && !splitHostPort(text, o.connectHost, o.connectPort))
                o.error = "--connect: not a host or host:port: " + text;
        } else if (a == "--server-port") {
            if (value(text) && !parsePort(text, o.serverPort))
                o.error = "--server-port: not a port in 1..65535: " + text;
        } else if (a == "--raw-server-port") {
            if (value(text) && !parsePort(text, o.rawServerPort))
                o.error = "--raw-server-port: not a port in 1..65535: " + text;
        } else if (a == "--binary-feed") {
            o.binaryFeed = true;
        } else if (a == "--replay") {
            value(o.replayFile);
        } else if (a == "--speed") {
            if (value(text) && !parseSpeed(text, o.speed))
                o.error = "--speed: not a speed of 0 or more: " + text;
        } else if (a == "--loop") {
            o.loop = true;
        } else if (a == "--exit-at-end") {
            o.exitAtEnd = true;
        } else if (a == "--print-decoded") {
            o.printDecoded = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (parseSerialOption(args, i, o.serial, o.error)) {
            // --serial, --baud, --decoder: the decoder link
        } else if (a.starts_with("--")) {
            // This test has to follow the serial options, since they start with "--" too and would
            // be reported as unknown.
            o.error = "unknown option " + a;
        } else if (a.size() >= 2 && a[0] == '/') {
            // Only the letter after "/" counts and it must be an upper-case one; unknown
            // letters and a lone "/" do nothing.
            if (a[1] >= 'A' && a[1] <= 'Z') o.switches.push_back(a[1]);
        }
    }
    // Checked after the loop because the options may come in any order: "--exit-at-end --replay
    // FILE" is as good as the reverse.
    if (o.error.empty() && o.exitAtEnd && o.replayFile.empty())
        o.error = "--exit-at-end needs --replay";
    // A looped recording starts again at its end, so there would be no end to exit at.
    if (o.error.empty() && o.exitAtEnd && o.loop)
        o.error = "--exit-at-end and --loop exclude each other";
    return o;
}

}  // namespace aerotrace
