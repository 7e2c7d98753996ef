#pragma once
// The two receive buffers, cutting their bytes into frames (text and binary forms), decoder
// time tags, and pushing frames into the ring.
#include <string>
#include <string_view>

#include "intake/FrameRing.h"
#include "station/DayTime.h"

namespace aerotrace {

class Station;

// The receive buffer of one input channel.
struct TrxString {
    std::string text;     // bytes not yet cut into frames
    DayTime prevTime = 0; // lower reference of the time-tag check; 0 = not set
    DayTime rxTime = 0;   // arrival of the newest data
    void clear() {
        text.clear();
        prevTime = rxTime = 0;
    }
};

class Intake {
public:
    explicit Intake(Station& station);

    // Cuts at most one frame from the front of rx.
    void Buffer2Frames(TrxString& rx, bool fromNetwork);
    void BinBuffer2Frames(TrxString& rx, bool fromNetwork);

    void getnextframe(const RawFrame& frame);

    TrxString serialRx;
    TrxString netRx;
    std::string netIn;  // what the RAW-data client's socket delivered since the last cycle
    DayTime zeroTime = 0;
    int zeroTimeCorrections = 0;

private:
    Station& station_;
};

}  // namespace aerotrace
