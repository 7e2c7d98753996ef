/*
 * Turns the Beast settings into switch commands on the decoder port. A click flips its stored
 * setting and calls the matching sender, which reads that setting back, picks the upper-case
 * letter for on or the lower-case one for off, and writes a log line. After detection the same
 * senders run in a row, so the stored settings reach a newly connected device.
 */
#include "feeds/BeastCommands.h"

#include "feeds/DecoderLink.h"
#include "station/Station.h"

namespace aerotrace {

// Does nothing while the port is closed. The text "Hij" goes out as three separate writes of 3
// bytes.
void BeastCommands::BeastControl(std::string_view letters) {
    if (letters.empty() || !link_.portOpen()) return;
    link_.port().clearBuffers();
    for (char c : letters) {
        const char bytes[3] = {0x1A, '1', c};  // escape, "1", the switch letter
        const int64_t written = link_.port().write(std::string_view(bytes, 3));
        // A short or failed write is reported with the count returned, and the remaining letters
        // are still sent.
        if (written != 3) link_.info("##Beast comm. failure:" + std::to_string(written));
    }
}

void BeastCommands::sendSwitch(bool checked, char on, char off, std::string_view logOn,
                               std::string_view logOff) {
    const char letter = checked ? on : off;
    BeastControl(std::string_view(&letter, 1));
    link_.logLine(checked ? logOn : logOff);
}

void BeastCommands::BeastControlC() {
    sendSwitch(link_.options().beastBinaryFormat, 'C', 'c', "Decoder: Beast: binary data format",
               "Decoder: Beast: normal data format");
}

void BeastCommands::BeastControlD() {
    sendSwitch(link_.settings.beastOnlyDf11And17, 'D', 'd', "Decoder: Beast: only DF11,17 on",
               "Decoder: Beast: only DF11,17 off");
}

void BeastCommands::BeastControlE() {
    const bool on = link_.settings.beastTimeTag;
    link_.menus.beastTimeTagImage = on ? 34 : 35;
    // The caption names what the next click will do, so it is the opposite of the current state.
    link_.menus.beastTimeTagCaption = on ? "disable time tag" : "enable time tag";
    sendSwitch(on, 'E', 'e', "Decoder: Beast: disable time tag", "Decoder: Beast: enable time tag");
}

void BeastCommands::BeastControlF() {
    sendSwitch(link_.settings.beastNoCrcCheck, 'F', 'f', "Decoder: Beast: CRC check off",
               "Decoder: Beast: CRC check on");
}

void BeastCommands::BeastControlG() {
    sendSwitch(link_.settings.beastSuppressDf045, 'G', 'g', "Decoder: Beast: DF0,4,5 off",
               "Decoder: Beast: DF0,4,5 on");
}

void BeastCommands::binaryformat1Click() {
    // The flip comes first because the sender reads the setting. With the port closed the new
    // value is kept and goes out when setUpAfterDetection next runs.
    link_.options().beastBinaryFormat = !link_.options().beastBinaryFormat;
    BeastControlC();
}

void BeastCommands::onlyDF11171Click() {
    link_.settings.beastOnlyDf11And17 = !link_.settings.beastOnlyDf11And17;
    BeastControlD();
}

void BeastCommands::enabletimetag1Click() {
    link_.settings.beastTimeTag = !link_.settings.beastTimeTag;
    BeastControlE();
}

void BeastCommands::noCRCcheck1Click() {
    link_.settings.beastNoCrcCheck = !link_.settings.beastNoCrcCheck;
    BeastControlF();
}

void BeastCommands::suppressDF0451Click() {
    link_.settings.beastSuppressDf045 = !link_.settings.beastSuppressDf045;
    BeastControlG();
}

void BeastCommands::setUpAfterDetection() {
    BeastControl("Hij");
    BeastControlC();
    BeastControlD();
    BeastControlE();
    BeastControlF();
    BeastControlG();
    link_.port().clearBuffers();
    // Called directly, so the time tag letter goes out a second time without another log line.
    BeastControl(link_.settings.beastTimeTag ? "E" : "e");
}

}  // namespace aerotrace
