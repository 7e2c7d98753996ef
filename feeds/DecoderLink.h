#pragma once
// The serial decoder link: opening and closing the decoder port, finding out which decoder
// answers (Kestrel, GNS5890, rxControl, Beast), the controls that belong to each kind, the
// Kestrel command exchange, the Kestrel output mode and the two analogue readings.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "feeds/BeastCommands.h"
#include "feeds/DecoderMenus.h"
#include "feeds/DecoderSettings.h"
#include "feeds/HeartbeatRing.h"
#include "feeds/KestrelCommands.h"
#include "feeds/SerialPort.h"
#include "station/Options.h"
#include "station/Outlets.h"

namespace aerotrace {

class Station;

// The link is the main cycle's serial source and its decoder link.
class DecoderLink final : public SerialSourceOutlet, public DecoderLinkOutlet {
  public:
    // Command bytes in one exchange; the hexadecimal text of 20 bytes fills the 63-character
    // send buffer.
    static constexpr int kMaxCommandBytes = 20;
    // At most 50 answer characters are read, three per byte.
    static constexpr int kAnswerChars = 50;
    static constexpr int kReplyBytes = kAnswerChars / 3 + 1;
    // Only the first 11 reply bytes are cleared before each answer is read.
    static constexpr int kClearedReplyBytes = 11;

    explicit DecoderLink(Station& station);
    ~DecoderLink();
    DecoderLink(const DecoderLink&) = delete;
    DecoderLink& operator=(const DecoderLink&) = delete;

    // --- the port -------------------------------------------------------------------------
    bool portOpen() const override;
    SerialPort& port() { return *port_; }
    // The serial intake step: what waits on the port goes to the intake.
    bool Workoff() override;
    // While the cycle rests, bytes on the port wake it.
    bool wakeOnArrival(bool on) override;
    // Replaces the system port (the main window keeps the default).
    void setPort(std::unique_ptr<SerialPort> port);
    // Opens the port with the current settings and the flow control of the chosen decoder.
    bool openPort();
    void closePort();

    // --- connecting and detection ---------------------------------------------------------
    void connect() override;
    // A recording plays into the serial intake in the decoder's place: the port stays
    // closed, since the decoder's bytes and its detection would mix with the recording.
    void setRecordingPlays(bool plays);
    void disconnect();
    void KillCommunication() override;
    void GetDecoderType();
    void DecoderDependend(DecoderType kind);

    // --- the Kestrel exchange -------------------------------------------------------------
    // Sends the first n bytes of kestrelCmd as "#" + "HH-"... + CR (nothing when n is 0) and
    // decodes the answer into kestrelReply.
    void Sende_Empfange(int n);
    // One exchange of the given bytes.
    void command(std::initializer_list<uint8_t> bytes);
    void DecoderPause();
    void DecoderRestart();
    // Bits 0..3 output mode, bit 4 time tag, bit 5 always 0, bit 6 heartbeat, bit 7 binary.
    uint8_t modeByte() const;

    uint8_t kestrelCmd[kMaxCommandBytes] = {};
    uint8_t kestrelReply[kReplyBytes] = {};

    // --- the output mode `RadioGroup1` ------------------------------------------------------
    int outputMode() const { return outputMode_; }
    int decoderMode() const override { return outputMode_; }
    // Selects a mode 0..4; a change runs RadioGroup1Click as a click would.
    void setOutputMode(int mode);
    void RadioGroup1Click();

    // --- analogue readings ----------------------------------------------------------------
    void Label3Click();  // "U-signal"
    void Label6Click();  // "U-ref"
    // Millivolts of a 10-bit reading; 0 when the reading is out of range.
    static int analogueMillivolts(int raw);

    // --- menus and buttons ----------------------------------------------------------------
    void chooseDecoder(DecoderChoice choice);  // `Kestrel2`, `GNS58901`, `rxControl1`, `Beast1`
    int selectedDecoder() const;               // 1 Kestrel or GNS5890, 2 rxControl, 3 Beast
    void ConnectatStart1Click() { settings.connectAtStart = !settings.connectAtStart; }
    void ButtonStartClick() { setCycleTimer(true); }
    void ButtonStopClick() { setCycleTimer(false); }

    // --- what the main cycle asks ---------------------------------------------------------
    void setAgcOffset(int mV) override { kestrel.setAgcOffset(mV); }
    int currentUrefOffset() const override { return kestrel.currentUrefOffset; }
    // `Timer1` of the main cycle.
    bool cycleTimerEnabled() const;
    void setCycleTimer(bool on);

    DecoderSettings settings;
    DecoderMenus menus;
    KestrelCommands kestrel{*this};
    BeastCommands beast{*this};
    HeartbeatRing heartbeat;  // the decoder status reports, the station's heartbeat outlet

    // For the commands: the station, its info list and main log.
    Station& station() { return station_; }
    StationOptions& options();
    void info(std::string_view line);     // a line to `Memo1`
    void logLine(std::string_view line);  // a line to the main log
    bool rawClientActive() const;

  private:
    void detectRxControl();
    void detectKestrel();
    void detectBeast();
    void analogueReading(uint8_t channel, std::string_view name, std::string& label);
    void portSelectionLocked(bool locked);
    // After the port is gone: the port choice free again, the decoder menus hidden, the
    // serial buffer empty.
    void resetDecoderControls();
    void portLost(std::string_view portName);

    Station& station_;
    std::unique_ptr<SerialPort> port_;
    int outputMode_ = 0;
    bool recordingPlays_ = false;
    std::string answer_;     // the characters of the last answer, reused
    std::string readChunk_;  // what the intake step read, reused
};

}  // namespace aerotrace
