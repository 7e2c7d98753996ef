#pragma once
// Reading one NMEA 0183 sentence into the fix: only the talker "GP" and the types GGA, RMC,
// GLL, GSA and GSV, in NMEA's field order. A field that does not convert leaves its part of
// the fix as it was (GSV numbers become -1, decimals 0).
#include <string_view>

#include "gps/GpsFix.h"
#include "station/DayTime.h"

namespace aerotrace {

// sentence: from its "$" to before its line end, checksum included (as NmeaBuffer hands it
// out). today: the local date the sentence's time of day is added to. True when it was a
// sentence of the talker and types read here.
bool readNmeaSentence(std::string_view sentence, GpsFix& fix, DayTime today);

}  // namespace aerotrace
