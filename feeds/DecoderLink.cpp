/*
 * Runs the serial line to the decoder: it opens and closes the port, detects the decoder behind
 * it, switches its output mode and passes received bytes to the station's intake. connect() opens
 * the port and calls GetDecoderType, whose detect methods store the kind in the station options;
 * RadioGroup1Click and KillCommunication later branch on that stored kind. Kestrel commands share
 * the buffers kestrelCmd and kestrelReply, so a reply must be used before the next command
 * overwrites it. The cycle timer is shared with the RAW-data client, so stopping the decoder
 * leaves it running while that client is active.
 */
#include "feeds/DecoderLink.h"

#include <cmath>

#include "decode/TextAppend.h"
#include "station/Station.h"

namespace aerotrace {

namespace {

// A character that is no hexadecimal digit counts as 0, so a damaged reply yields a wrong byte and
// no error.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

}  // namespace

DecoderLink::DecoderLink(Station& station) : station_(station) {
    setPort(makeSystemSerialPort());
    // Workoff resizes this buffer for every read; with the capacity reserved once, those resizes
    // need no new allocation.
    readChunk_.reserve(SerialPort::kReceiveBufferBytes);
}

DecoderLink::~DecoderLink() = default;

StationOptions& DecoderLink::options() {
    return station_.options;
}

void DecoderLink::info(std::string_view line) {
    station_.memo1.add(line);
}

void DecoderLink::logLine(std::string_view line) {
    station_.logs.writeLnLog(line);
}

// --- the port ---------------------------------------------------------------------------

bool DecoderLink::portOpen() const {
    return port_ && port_->isOpen();
}

// The port must not be null, as its callbacks are set without a check. They capture this, so the
// link has to stay at its address as long as the port can call them.
void DecoderLink::setPort(std::unique_ptr<SerialPort> port) {
    if (port_) port_->close();
    port_ = std::move(port);
    port_->onLost = [this](std::string_view name) { portLost(name); };
    port_->onReadable = [this] { station_.cycle.inputArrived(); };
}

bool DecoderLink::openPort() {
    // Works on a copy, so the flow control derived from the decoder choice is not written back
    // into the settings.
    SerialPortSettings s = settings.port;
    s.flow = selectedDecoder() == 3 ? FlowControl::RtsCtsHandshake : FlowControl::None;
    return port_->open(s);
}

void DecoderLink::closePort() {
    // The buffers are cleared before the port closes, and once more after.
    port_->clearBuffers();
    port_->close();
}

bool DecoderLink::Workoff() {
    // What waits, and what the system moves up behind it while this reads, up to the
    // receive buffer. No check first: a line that failed fails the read, and the port's own
    // line check finds a device that went away quietly.
    readChunk_.resize(static_cast<size_t>(SerialPort::kReceiveBufferBytes));
    const int64_t got = port_->read(readChunk_.data(), SerialPort::kReceiveBufferBytes);
    // Cut back to the bytes really read, so the intake does not see the filler of the resize. This
    // relies on read() returning 0, not a negative count, on failure.
    readChunk_.resize(static_cast<size_t>(got));
    return station_.intake.serialChunkArrived(readChunk_) == CutResult::RingFull;
}

bool DecoderLink::wakeOnArrival(bool on) {
    return port_->notifyReadable(on);
}

bool DecoderLink::cycleTimerEnabled() const {
    return station_.cycle.timer1Enabled();
}

void DecoderLink::setCycleTimer(bool on) {
    station_.cycle.enableTimer1(on);
}

bool DecoderLink::rawClientActive() const {
    return station_.rawClient.active();
}

// --- connecting -------------------------------------------------------------------------

void DecoderLink::connect() {
    if (recordingPlays_) {
        info("## a recording plays: the decoder port stays closed");
        return;
    }
    if (portOpen()) {
        if (options().decoderType == DecoderType::Kestrel) setOutputMode(0);
        closePort();
        port_->waitMs(1000);
    }
    if (!portOpen() && !openPort()) {
        station_.outlets.messageBox->warning(
            "Can not open the selected COM-port\rPlease check your COM-port-selection");
    }
    GetDecoderType();
    // The port state is asked again here because GetDecoderType closes the port when no decoder
    // answers; the selection then stays free for another try.
    portSelectionLocked(portOpen());
}

void DecoderLink::setRecordingPlays(bool plays) {
    recordingPlays_ = plays;
    menus.connectEnabled = !plays && !portOpen();
}

void DecoderLink::portSelectionLocked(bool locked) {
    menus.portSelectEnabled = !locked;
    menus.portSelectIndeterminate = locked;
    menus.connectEnabled = !locked;
}

void DecoderLink::disconnect() {
    if (!portOpen()) return;
    // Must come before KillCommunication, since a mode can only be sent while the port is open.
    setOutputMode(0);
    KillCommunication();
    resetDecoderControls();
    station_.intake.netRx.clear();
}

// Shared by disconnect and portLost, so it must not talk to the decoder: in the second case the
// port is already closed.
void DecoderLink::resetDecoderControls() {
    portSelectionLocked(false);
    menus.rxControlButtons = false;
    menus.progressBar = false;
    menus.kestrelMenu = false;
    menus.beastMenu = false;
    station_.intake.serialRx.clear();
}

void DecoderLink::KillCommunication() {
    if (portOpen()) {
        // The decoder is told to stop as its kind allows; nothing here may stop the program.
        if (options().decoderType == DecoderType::Kestrel) {
            // A plain 0 clears the flag bits too, whereas setOutputMode(0) still sends those that
            // modeByte adds.
            command({0x43, 0x00});
            setCycleTimer(false);
            kestrel.decoderReset();
            port_->waitMs(250);
        } else if (options().decoderType == DecoderType::RxControl) {
            port_->write(std::string_view("\x13", 1));
            setCycleTimer(false);
            port_->waitMs(250);
        }
        closePort();
        port_->clearBuffers();
    }
    // The RAW-data client's frames go through the same cycle: it keeps running for them.
    setCycleTimer(rawClientActive());
}

void DecoderLink::portLost(std::string_view portName) {
    std::string line = "### COM-port lost: ";
    line.append(portName);
    info(line);
    logLine(line);
    // The port is closed already: reset what a disconnect resets, without talking to it.
    outputMode_ = 0;
    setCycleTimer(rawClientActive());
    resetDecoderControls();
}

// --- detection --------------------------------------------------------------------------

int DecoderLink::selectedDecoder() const {
    switch (settings.choice) {
        case DecoderChoice::Kestrel:
        case DecoderChoice::GNS5890:
            return 1;
        case DecoderChoice::RxControl:
            return 2;
        case DecoderChoice::Beast:
            return 3;
    }
    return 1;
}

void DecoderLink::chooseDecoder(DecoderChoice choice) {
    settings.choice = choice;
    if (choice == DecoderChoice::Beast) kestrel.N12MHz1Click();
}

// The type is set to None first, so a detect method reports failure simply by returning without
// calling DecoderDependend. The Beast branch leaves early because its detection cannot fail.
void DecoderLink::GetDecoderType() {
    if (!portOpen()) return;
    options().decoderType = DecoderType::None;
    port_->clearBuffers();
    switch (selectedDecoder()) {
        case 2:
            detectRxControl();
            break;
        case 1:
            detectKestrel();
            break;
        case 3:
            detectBeast();
            return;
    }
    if (options().decoderType != DecoderType::None) return;
    info("### No Decoder detected !");
    closePort();
}

void DecoderLink::detectRxControl() {
    port_->write("?");
    answer_.resize(kAnswerChars);
    const int64_t n =
        port_->readWithTimeout(answer_.data(), kAnswerChars, SerialPort::kReadTimeoutMs);
    answer_.resize(static_cast<size_t>(n));
    // More than five characters are required, so a bare "=ADSB" with nothing behind it is not
    // accepted.
    if (answer_.size() <= 5 || !answer_.starts_with("=ADSB")) return;
    info("Decoder: rxcontrol");
    info(answer_);
    DecoderDependend(DecoderType::RxControl);
    port_->write("3");
    logLine("Decoder: " + answer_ + " detected and activated");
}

void DecoderLink::detectKestrel() {
    port_->clearBuffers();
    command({0x00});
    if (kestrelReply[3] != 4) return;
    // Copied now because the commands further down overwrite kestrelReply.
    const int v = kestrelReply[2];
    const bool gns = settings.choice == DecoderChoice::GNS5890;
    const std::string version = "Decoder: Kestrel Version: " + std::to_string(v);
    info(version);
    logLine(version + " detected and activated");
    // Has to precede RadioGroup1Click, which sends the mode only when the stored type is Kestrel.
    DecoderDependend(DecoderType::Kestrel);
    kestrel.N12MHz1Click();
    Label3Click();
    Label6Click();
    // The version steps add up: version 10 gets everything up to the automatic offset but not the
    // I2C menu.
    if (v >= 3) kestrel.readAgcOffset();
    if (v >= 7 && !gns) {
        menus.rs232Menus = true;
        kestrel.readRS232mode();
    }
    if (v >= 9) {
        menus.enableHeartbeat = true;
        menus.decoderStatus = true;
        menus.nearTargets = true;
    }
    if (v >= 10) {
        menus.binaryDataFormat = true;
        menus.automaticOffset = true;
    }
    if (v >= 11) {
        menus.i2cMenu = true;
        if (settings.i2c != I2cChoice::DoNotUse) kestrel.i2c2tuner();
    }
    if (v >= 12 && !options().kestrelBinary) kestrel.binarydataformat1Click();
    menus.kestrelMenuCaption = gns ? "GNS5890" : "Kestrel";
    menus.activateBootloader = !gns;
    // The mode is sent even when mode 2 was selected already (after a reset or a lost port
    // the decoder has forgotten it).
    outputMode_ = 2;
    RadioGroup1Click();
}

void DecoderLink::detectBeast() {
    // A Beast is not asked: it is assumed to be there.
    info("### maybe a BEAST !");
    logLine("Decoder: Beast");
    DecoderDependend(DecoderType::Beast);
    kestrel.N12MHz1Click();
    beast.setUpAfterDetection();
    outputMode_ = 2;
    // For a Beast this sends no mode; it only starts the cycle timer, because mode 2 is above 1.
    RadioGroup1Click();
}

void DecoderLink::DecoderDependend(DecoderType kind) {
    options().decoderType = kind;
    menus.kestrelMenu = kind == DecoderType::Kestrel;
    menus.analogueLabels = kind == DecoderType::Kestrel;
    menus.modeRadioGroup = kind == DecoderType::Kestrel;
    menus.rxControlButtons = kind == DecoderType::RxControl;
    menus.beastMenu = kind == DecoderType::Beast;
}

// --- the Kestrel exchange ---------------------------------------------------------------

void DecoderLink::Sende_Empfange(int n) {
    if (n > kMaxCommandBytes) n = kMaxCommandBytes;
    if (n > 0) {
        port_->clearBuffers();
        port_->waitMs(100);
        // Drops what arrived during the pause, so that the answer starts at the first character
        // read.
        port_->clearBuffers();
        // "#" + "HH-" per byte + CR: at most 62 characters.
        char text[63];
        int len = 0;
        text[len++] = '#';
        for (int i = 0; i < n; ++i) {
            text[len++] = kHexDigits[kestrelCmd[i] >> 4];
            text[len++] = kHexDigits[kestrelCmd[i] & 0x0F];
            text[len++] = '-';
        }
        text[len++] = '\r';
        port_->write(std::string_view(text, static_cast<size_t>(len)));
    }
    // Keeps bytes of the previous reply from passing for new ones when the answer is short or
    // missing.
    for (int i = 0; i < kClearedReplyBytes; ++i) kestrelReply[i] = 0;
    char chars[kAnswerChars];
    const int64_t c = port_->readWithTimeout(chars, kAnswerChars, SerialPort::kReadTimeoutMs);
    // Byte i is the digit pair at positions 3i+2, 3i+3 (from 1); the others are not looked at.
    for (int64_t i = 0; i < c / 3; ++i)
        kestrelReply[i] =
            static_cast<uint8_t>(16 * hexValue(chars[3 * i + 1]) + hexValue(chars[3 * i + 2]));
}

// Bytes beyond kMaxCommandBytes are dropped without notice.
void DecoderLink::command(std::initializer_list<uint8_t> bytes) {
    int n = 0;
    for (uint8_t b : bytes) {
        if (n == kMaxCommandBytes) break;
        kestrelCmd[n++] = b;
    }
    Sende_Empfange(n);
}

// The low four bits hold the mode, the high ones the flags: mode 2 with time tag and binary format
// gives 0x02 + 0x10 + 0x80 = 0x92.
uint8_t DecoderLink::modeByte() const {
    uint8_t m = static_cast<uint8_t>(outputMode_ & 0x0F);
    if (settings.timeTagOn) m |= 0x10;
    if (settings.heartbeatOn) m |= 0x40;
    if (station_.options.kestrelBinary) m |= 0x80;
    return m;
}

void DecoderLink::DecoderPause() {
    command({0x43, 0x00});
}

void DecoderLink::DecoderRestart() {
    command({0x43, modeByte()});
}

// --- output mode ------------------------------------------------------------------------

void DecoderLink::setOutputMode(int mode) {
    // Selecting the current mode again sends nothing; detection therefore sets outputMode_ itself
    // and calls RadioGroup1Click.
    if (mode < 0 || mode > 4 || mode == outputMode_) return;
    outputMode_ = mode;
    RadioGroup1Click();
}

void DecoderLink::RadioGroup1Click() {
    // Mode 1 neither sends a command nor changes the cycle timer.
    if (outputMode_ == 1 || !portOpen()) return;
    if (options().decoderType == DecoderType::Kestrel) {
        DecoderRestart();
        // This byte comes from the reply to DecoderRestart, so no other command may run in
        // between.
        info("Mode: " + std::to_string(kestrelReply[1]));
    }
    setCycleTimer(outputMode_ > 1 || rawClientActive());
}

// --- analogue readings ------------------------------------------------------------------

int DecoderLink::analogueMillivolts(int raw) {
    if (raw < 0 || raw > 1023) return 0;
    return static_cast<int>(std::nearbyint(raw * 5000.0 / 1024.0));
}

// Makes four exchanges with the decoder, each with its 100 ms pause, so the caller is held for at
// least 0.4 seconds.
void DecoderLink::analogueReading(uint8_t channel, std::string_view name, std::string& label) {
    if (!portOpen()) return;
    DecoderPause();
    command({0x51, channel, 0x00});
    command({0x37, 0x03});
    // Low byte first: 0x00 in byte 2 and 0x02 in byte 3 make 512. It must be computed before
    // DecoderRestart, whose reply replaces these bytes.
    const int raw = kestrelReply[3] * 256 + kestrelReply[2];
    DecoderRestart();
    const std::string value = std::to_string(analogueMillivolts(raw));
    label = std::string(name) + " = " + value + "mV";
    logLine("Decoder: " + std::string(name) + " = " + value + " mV");
}

void DecoderLink::Label3Click() {
    analogueReading(0x01, "U-signal", station_.status.label3);
}

void DecoderLink::Label6Click() {
    analogueReading(0x00, "U-ref", station_.status.label6);
}

}  // namespace aerotrace
