/*
 * Carries received bytes from the serial port to the map centre. In a timed cycle they join gpsRx,
 * complete sentences are cut out and read into fix, and the map moves if fix ends up valid. An
 * unfinished sentence stays in gpsRx until a later cycle brings its end. A port that fails to open
 * switches the whole input off through use1Click.
 */
#include "gps/GpsReceiver.h"

#include <cmath>

#include "gps/NmeaSentence.h"
#include "map/MapView.h"
#include "station/Clock.h"
#include "station/Outlets.h"

namespace aerotrace {

GpsReceiver::GpsReceiver(const GpsReceiverParts& parts) : parts_(parts) {
    timer3_.setInterval(kTimer3IntervalMs);
    QObject::connect(&timer3_, &QTimer::timeout, [this] { WorkoffGPS(); });
    setPort(makeSystemSerialPort());
    chunk_.reserve(SerialPort::kReceiveBufferBytes);
    fix.markSatellitesEmpty();
}

GpsReceiver::~GpsReceiver() = default;

void GpsReceiver::setPort(std::unique_ptr<SerialPort> port) {
    if (port_) port_->close();
    port_ = std::move(port);
}

void GpsReceiver::use1Click() {
    inUse_ = !inUse_;
    if (inUse_)
        timer3_.start();
    else
        timer3_.stop();
    if (!inUse_ && portOpen()) port_->close();
    gpsRx.clear();
    fix.valid = false;
    fix.fixTime = 0;
    fix.fixDate = 0;
    fix.markSatellitesEmpty();
}

bool GpsReceiver::openPort() {
    SerialPortSettings s;
    s.name = settings.name;
    s.baudRate = settings.baudRate();
    s.flow = FlowControl::None;
    if (!port_->open(s)) return false;
    port_->clearBuffers();
    return true;
}

void GpsReceiver::WorkoffGPS() {
    if (!portOpen() && !openPort()) {
        // Off before the box shows: while it waits for the user, Timer3 must not try again.
        if (inUse_) use1Click();
        parts_.outlets.messageBox->exclamation(
            "OOPS", "Can not open the selected GPS-COM-port\rPlease check your COM-port-selection");
        return;
    }
    // What waits, up to the receive buffer; the rest comes in the next cycle.
    chunk_.resize(static_cast<std::size_t>(SerialPort::kReceiveBufferBytes));
    const int64_t got = port_->read(chunk_.data(), SerialPort::kReceiveBufferBytes);
    // A negative result counts as no bytes; cast unclamped, it would become a huge size.
    chunk_.resize(static_cast<std::size_t>(std::max<int64_t>(got, 0)));
    gpsRx.append(chunk_);
    // Cleared before reading, so the map moves only on a status "A" from this cycle; if several
    // sentences carry a status, the last one decides.
    fix.valid = false;

    const DayTime today = std::floor(parts_.clock.now());
    while (gpsRx.takeSentence(sentence_)) readNmeaSentence(sentence_, fix, today);

    if (fix.valid) parts_.view.gotoOrt(fix.longitude, fix.latitude);
}

}  // namespace aerotrace
