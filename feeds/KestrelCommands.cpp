/*
 * Turns the Kestrel menu actions into command bytes, sends them through the decoder link and takes
 * settings back from its reply buffer. Most commands do nothing while the port is closed. Commands
 * that change the line, the output or the tuner sit between DecoderPause and DecoderRestart. The
 * flags offsetReading and lineReading stop the setters while settings are being taken over from
 * the decoder.
 */
#include "feeds/KestrelCommands.h"

#include "feeds/DecoderLink.h"
#include "feeds/I2cCodeText.h"
#include "station/Station.h"

namespace aerotrace {

// Callers that need the answer read link_.kestrelReply right after this returns, before another
// command is sent.
void KestrelCommands::exchange(std::initializer_list<uint8_t> bytes) {
    link_.command(bytes);
}

// --- comparator offset ------------------------------------------------------------------

void KestrelCommands::setAgcOffset(int v) {
    if (!link_.portOpen() || offsetReading) return;
    // The offset is one byte and 255 means "the offset in force": keep a computed value in
    // 0..254, so regulation at the top of the range neither wraps nor resends.
    if (v < 0) v = 0;
    // Exactly 255 must pass through here, as the next line replaces it with the offset in force.
    if (v > 255) v = 254;
    if (v == 255) v = currentUrefOffset;
    uint8_t flags = 0x01;  // bit 0 control on, bit 2 near targets, bit 4 automatic
    if (link_.settings.nearTargets) flags |= 0x04;
    if (link_.options().autoRegulation) flags |= 0x10;
    // Offset 0 switches the control off, and this clears the near-targets and automatic bits too.
    // With both set and a nonzero offset, the flags are 0x15.
    if (v == 0) flags = 0;
    exchange({0x39, 0x02, flags, static_cast<uint8_t>(v)});
    currentUrefOffset = static_cast<uint8_t>(v);
}

// kOffsetOff is 0, so choosing it sends cleared flags.
void KestrelCommands::offsetItemClick(int millivolts) {
    link_.settings.offsetItem = millivolts;
    setAgcOffset(millivolts);
}

void KestrelCommands::closetargets1Click() {
    link_.settings.nearTargets = !link_.settings.nearTargets;
    // Sends the unchanged offset again so that the decoder gets the new near-targets bit.
    setAgcOffset(255);
}

void KestrelCommands::automatic1Click() {
    bool& on = link_.options().autoRegulation;
    on = !on;
    // Nothing is sent now: the regulation steps of the main cycle send agcBase +- 5.
    if (on) link_.station().cycle.startRegulation(currentUrefOffset);
}

// Maps any offset to the nearest menu item. 46 gives 50 / 10 * 10 = 50, 55 gives 59 / 10 * 10 =
// 50, and 56 gives 60. The outer ranges are handled first because the items there are not 10
// apart: 196..210 gives 200 and 211 upwards gives 250.
int KestrelCommands::offsetItemFor(int v) {
    if (v < 30) return kOffsetNone;
    if (v <= 45) return 40;
    if (v >= 211) return 250;
    if (v >= 196) return 200;
    // 46..55 -> 50, ..., 186..195 -> 190
    return (v + 4) / 10 * 10;
}

void KestrelCommands::readAgcOffset() {
    if (!link_.portOpen()) return;
    exchange({0x38});
    // The reply holds the control state in byte 2 and the offset in byte 3.
    const uint8_t enabled = link_.kestrelReply[2];
    currentUrefOffset = link_.kestrelReply[3];
    // While this is set, setAgcOffset returns at once, so a value just read is not sent back.
    offsetReading = true;
    link_.settings.offsetItem = offsetItemFor(currentUrefOffset);
    // A disabled control overrides the item found from the offset, which may still be nonzero.
    if (enabled == 0) link_.settings.offsetItem = kOffsetOff;
    offsetReading = false;
    link_.logLine("Decoder: AGC-Offset = " + std::to_string(currentUrefOffset) + " mV");
    if (enabled == 0) {
        link_.logLine("Decoder: AGC-DISABLED !");
        link_.info("Decoder: AGC-DISABLED !");
    }
}

// --- line settings ----------------------------------------------------------------------

void KestrelCommands::readRS232mode() {
    if (!link_.portOpen()) return;
    exchange({0x5A, 0x05, 0x01, 0x03});
    int speed = link_.kestrelReply[4];
    // An unknown speed code counts as 0, the 115 kbit item.
    if (speed > 2) speed = 0;
    const int polarity = link_.kestrelReply[5];
    // Holds off DecoderSetRS232Speed and DecoderSetRS232Pol while their items change.
    lineReading = true;
    link_.settings.lineSpeedItem = 0;
    if (speed == 1) {
        link_.settings.lineSpeedItem = 1;
        link_.logLine("Decoder: RS232-bitrate = 1 MBit");
    } else if (speed == 2) {
        link_.settings.lineSpeedItem = 2;
        link_.logLine("Decoder: RS232-bitrate = 19.2 KBit");
    }
    link_.settings.linePolarityItem = 0;
    if (polarity == 1) {
        link_.settings.linePolarityItem = 1;
        link_.logLine("Decoder: RS232-polarity : no drivers");
    }
    lineReading = false;
}

void KestrelCommands::DecoderSetRS232Speed(int s) {
    if (lineReading || !link_.portOpen()) return;
    link_.DecoderPause();
    exchange({0x5A, 0x02, 0x01, static_cast<uint8_t>(s)});
    // Reading back makes the checked item follow what the decoder reports rather than the value
    // asked for. The pause must come before both exchanges and the restart after them.
    readRS232mode();
    link_.DecoderRestart();
}

void KestrelCommands::DecoderSetRS232Pol(int p) {
    if (lineReading || !link_.portOpen()) return;
    link_.DecoderPause();
    // The third byte selects the setting: 0x02 for polarity, 0x01 for speed.
    exchange({0x5A, 0x02, 0x02, static_cast<uint8_t>(p)});
    readRS232mode();
    link_.DecoderRestart();
}

// --- output flags -----------------------------------------------------------------------

void KestrelCommands::usetimetag1Click() {
    // The switch is flipped before the pause and restart, and no command for it is sent here. With
    // the port closed, only the setting and the menu change.
    bool& on = link_.settings.timeTagOn;
    on = !on;
    link_.menus.timeTagImage = on ? 34 : 35;
    link_.menus.timeTagCaption = on ? "disable time tag" : "enable time tag";
    if (link_.portOpen()) {
        link_.DecoderPause();
        link_.DecoderRestart();
    }
}

void KestrelCommands::enableheartbeat1Click() {
    bool& on = link_.settings.heartbeatOn;
    on = !on;
    link_.menus.heartbeatImage = on ? 58 : 59;
    // The caption names what the next click will do, not the present state.
    link_.menus.heartbeatCaption = on ? "disable heart beat" : "enable heart beat";
    if (link_.portOpen()) {
        link_.DecoderPause();
        link_.DecoderRestart();
    }
}

void KestrelCommands::binarydataformat1Click() {
    bool& on = link_.options().kestrelBinary;
    on = !on;
    if (link_.portOpen()) {
        link_.DecoderPause();
        link_.DecoderRestart();
    }
}

void KestrelCommands::N12MHz1Click() {
    // Changes only how the program counts tags; nothing is sent to the decoder.
    link_.options().tagClockHz = 12'000'000;
}

void KestrelCommands::N20MHz1Click() {
    link_.options().tagClockHz = 20'000'000;
}

// --- PWM, reset, bootloader -------------------------------------------------------------

void KestrelCommands::decoderSetPwm(int value) {
    if (!link_.portOpen()) return;
    // 16-bit value, low byte first.
    exchange({0x58, 0x02, static_cast<uint8_t>(value & 0xFF),
              static_cast<uint8_t>((value >> 8) & 0xFF)});
}

// Opens the port if needed and leaves it closed afterwards, even if it was open before the call.
void KestrelCommands::decoderReset() {
    if (!link_.portOpen()) link_.openPort();
    exchange({0xFF});
    link_.station().intake.zeroTime = 0;
    link_.info("");
    link_.info(" ");
    link_.info("finished");
    if (link_.portOpen()) link_.closePort();
}

void KestrelCommands::activateBootloader1Click() {
    if (!link_.portOpen()) return;
    const bool ok = link_.station().outlets.messageBox->confirm(
        "WARNING   ---   WARNING",
        "This will activate the Bootloader and disable the "
        "decoder-function !\rTo use the decoder again, you will have to "
        "flash new firmware ! \r\rAre you really shure ?");
    // Nothing has been sent up to this point, so declining leaves the decoder running as it was.
    if (!ok) return;
    link_.menus.waitCursor = true;
    link_.DecoderPause();
    exchange({0x5A, 0x02, 0xFE, 0xFF});
    // The same byte that decoderReset sends. It must follow the bootloader command, and the
    // three-second wait comes before the port is closed. There is no DecoderRestart, since the
    // decoder function is now off.
    exchange({0xFF});
    link_.port().waitMs(3000);
    link_.menus.waitCursor = false;
    link_.closePort();
}

// --- tuner code -------------------------------------------------------------------------

void KestrelCommands::i2c2tuner() {
    if (!link_.portOpen() || link_.settings.i2c == I2cChoice::DoNotUse) return;
    link_.DecoderPause();
    const I2cCode& code = link_.settings.i2cCode;
    const int n = code.count();
    int len = 2;
    link_.kestrelCmd[0] = 0x54;
    link_.kestrelCmd[1] = 0x00;  // 0: the decoder's built-in code
    // The count goes in byte 1 and the code follows from byte 2, so a five-byte code makes a
    // command of 7 bytes.
    if (link_.settings.i2c == I2cChoice::Individual && n >= 1 && n <= 14) {
        link_.kestrelCmd[1] = static_cast<uint8_t>(n);
        for (int i = 1; i <= n; ++i) link_.kestrelCmd[1 + i] = code.bytes[static_cast<size_t>(i)];
        len = n + 2;
    }
    link_.Sende_Empfange(len);
    // Replies 0 to 3 are the failures; other values bring no message. The restart below runs in
    // either case.
    switch (link_.kestrelReply[0]) {
        case 0:
            link_.info("I2C: failed to claim bus");
            break;
        case 1:
            link_.info("I2C: bus-error");
            break;
        case 2:
            link_.info("I2C: ACK-error");
            break;
        case 3:
            link_.info("I2C: ACK- & bus-error");
            break;
        default:
            break;
    }
    link_.DecoderRestart();
}

void KestrelCommands::donotuse1Click() {
    // Sends nothing; it makes later calls of i2c2tuner return early.
    link_.settings.i2c = I2cChoice::DoNotUse;
}

void KestrelCommands::C2308C8E001Click() {
    link_.settings.i2c = I2cChoice::BuiltIn;
    i2c2tuner();
}

void KestrelCommands::other1Click() {
    // The choice must be set before the call, because i2c2tuner reads it to decide which code to
    // send.
    link_.settings.i2c = I2cChoice::Individual;
    i2c2tuner();
}

// Stores the code without sending it; false means that the stored code is unchanged.
bool KestrelCommands::i2cButtonClick(std::string_view text) {
    return parseI2cCode(text, link_.settings.i2cCode);
}

void KestrelCommands::i2cSendButtonClick(std::string_view text) {
    i2cButtonClick(text);
    other1Click();
}

}  // namespace aerotrace
