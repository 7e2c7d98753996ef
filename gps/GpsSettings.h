#pragma once
// The GPS receiver's serial port as the settings file keeps it ("ComPort2", "BaudRate2"):
// a name and an index into the port's speed list. 8 data bits, no parity, one stop bit, no
// flow control.
#include <array>
#include <cstdint>
#include <string>

namespace aerotrace {

struct GpsPortSettings {
    // Index: bit/s. Entry 0 is the port's own custom speed, the NMEA 0183 rate.
    static constexpr std::array<int, 16> kSpeeds = {4800,  110,    300,    600,   1200,  2400,
                                                    4800,  9600,   14400,  19200, 38400, 56000,
                                                    57600, 115200, 128000, 256000};
    static constexpr int32_t kCustomSpeed = 0;

    std::string name = "COM1";
    int32_t speedIndex = 6;  // 4800 bit/s

    // The speed in bit/s of an index; an index outside the list is the custom speed.
    static int speedOf(int32_t index) {
        if (index < 0 || index >= static_cast<int32_t>(kSpeeds.size())) index = kCustomSpeed;
        return kSpeeds[static_cast<std::size_t>(index)];
    }
    int baudRate() const { return speedOf(speedIndex); }
};

}  // namespace aerotrace
