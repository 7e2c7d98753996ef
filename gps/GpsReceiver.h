#pragma once
// The GPS receiver on the program's second serial port: "use GPS" switches its input on and
// off; while on, Timer3 reads the port every 500 ms, cuts and reads the NMEA sentences into
// the fix, and moves the map centre to a fix the receiver calls valid. The receiver location
// of the station stays where it is.
#include <QTimer>
#include <memory>
#include <string>

#include "feeds/SerialPort.h"
#include "gps/GpsFix.h"
#include "gps/GpsSettings.h"
#include "gps/NmeaBuffer.h"

namespace aerotrace {

class Clock;
class MapView;
struct Outlets;

struct GpsReceiverParts {
    const Clock& clock;      // the date a sentence's time of day belongs to
    MapView& view;           // gotoOrt
    const Outlets& outlets;  // the message box
};

class GpsReceiver {
  public:
    static constexpr int kTimer3IntervalMs = 500;

    explicit GpsReceiver(const GpsReceiverParts& parts);
    ~GpsReceiver();
    GpsReceiver(const GpsReceiver&) = delete;
    GpsReceiver& operator=(const GpsReceiver&) = delete;

    // `use1` "use GPS": flips the check; Timer3 runs exactly while it is checked. Switching
    // off closes the port; either way the pending bytes, the valid flag, fix time and date
    // and the satellite table are cleared.
    void use1Click();
    bool inUse() const { return inUse_; }
    bool timer3Active() const { return timer3_.isActive(); }

    // One GPS cycle (Timer3): opens the port when it is not open, reads what waits, reads
    // every complete sentence and, after a valid fix, centres the map on it.
    void WorkoffGPS();

    bool portOpen() const { return port_ && port_->isOpen(); }
    // Replaces the system port (tests use one on a pseudo-terminal).
    void setPort(std::unique_ptr<SerialPort> port);

    // The port's name or speed were changed: an open port closes, and the next cycle opens
    // it with the new settings.
    void portSettingsChanged() {
        if (portOpen()) port_->close();
    }

    // At start-up: no satellite known.
    void reset() { fix.markSatellitesEmpty(); }

    GpsPortSettings settings;
    GpsFix fix;
    NmeaBuffer gpsRx;

  private:
    bool openPort();

    GpsReceiverParts parts_;
    std::unique_ptr<SerialPort> port_;
    QTimer timer3_;
    bool inUse_ = false;
    std::string chunk_;     // one read, reused
    std::string sentence_;  // the sentence being read, reused
};

}  // namespace aerotrace
