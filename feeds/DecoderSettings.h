#pragma once
// The decoder link's choices: what the menus check and the settings file keeps. The tag clock,
// the two binary-form switches and automatic regulation live in StationOptions, which the
// intake and the main cycle read as well.
#include <array>
#include <cstdint>

#include "feeds/SerialPort.h"

namespace aerotrace {

// The "decoder" menu: `Kestrel2`, `GNS58901`, `rxControl1`, `Beast1`.
enum class DecoderChoice { Kestrel, GNS5890, RxControl, Beast };

// The "I2C" menu: `donotuse1`, `C2308C8E001`, `other1`.
enum class I2cChoice { DoNotUse, BuiltIn, Individual };

// The tuner code sent over the decoder's I2C bus: byte 0 = count n, bytes 1..n = the code.
struct I2cCode {
    static constexpr int kMaxBytes = 15;  // what the code window accepts
    std::array<uint8_t, 17> bytes{};
    int count() const { return bytes[0]; }
};

// The "Uref-offset" item checked: its millivolts (40..200, 250), kOffsetOff or kOffsetNone.
inline constexpr int kOffsetOff = 0;
inline constexpr int kOffsetNone = -1;

struct DecoderSettings {
    SerialPortSettings port;  // "ComPort", "CustomBaudRate"
    DecoderChoice choice = DecoderChoice::Kestrel;
    bool connectAtStart = false;  // `ConnectatStart1` "connect at Start", "AutoConnect"

    // Kestrel output flags sent in the mode byte ("TagActive", "HeartBeatActive").
    bool timeTagOn = false;    // `usetimetag1` "enable MLAT"
    bool heartbeatOn = false;  // `enableheartbeat1` "enable heart beat"

    // Kestrel comparator offset.
    int offsetItem = 100;      // "100 mV" is checked at start
    bool nearTargets = false;  // `closetargets1` "near targets"

    // Kestrel line settings as last read back: 0 "115 kbit", 1 "1 Mbit", 2 "19.2kbit";
    // 0 "with driver", 1 "without driver".
    int lineSpeedItem = 0;
    int linePolarityItem = 0;

    I2cChoice i2c = I2cChoice::DoNotUse;  // "I2C_off", "I2C_fix", "I2C_flex"
    I2cCode i2cCode;                      // "I2C_Data0".."I2C_Data16"

    // Beast switches (the binary form is StationOptions::beastBinaryFormat).
    bool beastOnlyDf11And17 = false;  // `onlyDF11171`, "BeastDF11u17"
    bool beastTimeTag = false;        // `enabletimetag1`, "BeastMLAT"
    bool beastNoCrcCheck = false;     // `noCRCcheck1`, "BeastNoCRC"
    bool beastSuppressDf045 = false;  // `suppressDF0451`, "BeastNoDF045"
};

}  // namespace aerotrace
