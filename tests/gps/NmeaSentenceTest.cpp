// Reading NMEA sentences into the fix: each type's fields, the coordinate and number forms,
// what is ignored, and fields that do not convert.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "gps/NmeaSentence.h"

namespace aerotrace {
namespace {

// A sentence with its checksum.
std::string nmea(std::string_view body) {
    // The checksum is the exclusive or of the characters between $ and *. The cast keeps a
    // character above 127 from being sign-extended, so the sum stays within one byte.
    unsigned sum = 0;
    for (const char c : body) sum ^= static_cast<unsigned char>(c);
    // Room for the *, two hexadecimal digits and the closing null; a sum of one byte never needs a
    // third digit.
    char tail[4];
    std::snprintf(tail, sizeof tail, "*%02X", sum);
    return "$" + std::string(body) + tail;
}

// Made when first used: the date functions are ready only once the program runs.
DayTime today() {
    // The same day as the 040127 in the RMC sentence below, so a date read from it can be compared
    // with today().
    return makeDayTime(2027, 1, 4);
}

TEST(NmeaSentence, EachTypeFillsItsFields) {
    // One fix takes the sentences in turn, so their order matters: a later one overwrites what an
    // earlier one set, as GSA does with the hdop from GGA.
    GpsFix fix;
    ASSERT_TRUE(
        readNmeaSentence(nmea("GPRMC,081836.00,A,5107.5000,N,00636.1200,W,12.5,41.2,040127,,,A"),
                         fix, today() + 0.7));
    // The last two digits before the point belong to the minutes: 5107.5000 is 51 degrees and 7.5
    // minutes, or 51.125. W and S turn the sign, so the longitude is -6.602.
    EXPECT_DOUBLE_EQ(fix.latitude, 51 + 7.5 / 60);
    EXPECT_DOUBLE_EQ(fix.longitude, -(6 + 36.12 / 60));
    EXPECT_DOUBLE_EQ(fix.speed, 12.5);
    EXPECT_DOUBLE_EQ(fix.course, 41.2);
    EXPECT_TRUE(fix.valid);
    // The clock passed in was today() + 0.7, but that extra part must not show: the result is the
    // start of the day plus 29916 seconds.
    EXPECT_DOUBLE_EQ(fix.fixTime, today() + (8 * 3600 + 18 * 60 + 36) * kOneSecond);
    EXPECT_DOUBLE_EQ(fix.fixDate, today());

    ASSERT_TRUE(readNmeaSentence(
        nmea("GPGGA,123519,4807.038,S,01131.000,E,2,08,0.9,545.4,M,46.9,M,,"), fix, today()));
    EXPECT_DOUBLE_EQ(fix.latitude, -(48 + 7.038 / 60));
    EXPECT_DOUBLE_EQ(fix.longitude, 11 + 31.0 / 60);
    EXPECT_EQ(fix.fixQuality, 2);
    EXPECT_EQ(fix.satellitesInUse, 8);
    EXPECT_DOUBLE_EQ(fix.hdop, 0.9);
    EXPECT_DOUBLE_EQ(fix.altitude, 545.4);
    EXPECT_DOUBLE_EQ(fix.geoidSeparation, 46.9);
    EXPECT_DOUBLE_EQ(fix.fixTime, today() + (12 * 3600 + 35 * 60 + 19) * kOneSecond);

    ASSERT_TRUE(readNmeaSentence(nmea("GPGLL,4916.45,N,12311.12,W,225444,V,"), fix, today()));
    EXPECT_DOUBLE_EQ(fix.latitude, 49 + 16.45 / 60);
    EXPECT_DOUBLE_EQ(fix.longitude, -(123 + 11.12 / 60));
    // The RMC sentence had set the flag, so this shows that status V clears it.
    EXPECT_FALSE(fix.valid);

    // Twelve satellite fields, empty ones included, stand between the fix mode and the three DOP
    // values.
    ASSERT_TRUE(
        readNmeaSentence(nmea("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"), fix, today()));
    EXPECT_EQ(fix.fixMode, 3);
    EXPECT_DOUBLE_EQ(fix.pdop, 2.5);
    EXPECT_DOUBLE_EQ(fix.hdop, 1.3);
    EXPECT_DOUBLE_EQ(fix.vdop, 2.1);

    // Emptied first so that entry 4, just past the four satellites of message 1, can be seen to
    // stay untouched.
    fix.markSatellitesEmpty();
    ASSERT_TRUE(readNmeaSentence(
        nmea("GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,,14,22,228,45"), fix, today()));
    EXPECT_EQ(fix.messageCount, 2);
    EXPECT_EQ(fix.messageNumber, 1);
    EXPECT_EQ(fix.satellitesInView, 8);
    const GpsSatellite& third = fix.satellites[2];
    EXPECT_EQ(third.number, 12);
    EXPECT_EQ(third.elevation, 7);
    EXPECT_EQ(third.azimuth, 344);
    EXPECT_EQ(third.snr, -1);  // not tracked
    EXPECT_EQ(fix.satellites[3].snr, 45);
    EXPECT_EQ(fix.satellites[4].number, -1);
}

// Fields that do not convert leave the fix as it was.
TEST(NmeaSentence, FieldFormsAndTheirFaults) {
    const std::string sentinel = "GPGGA,";
    // The limits themselves pass (9000.0 S gives -90), anything beyond them does not. Longitude
    // degrees are the first three digits, not what is left of the minutes: 0060.30 is 6 degrees
    // and 0.30 minutes, where counting back from the point would give 60 minutes. An altitude of
    // 0.0 is not stored. Two fields do change on bad text: hdop becomes 0 and the message count
    // -1. 310227 fails because February has no 31st.
    const struct {
        const char* body;
        // Gives a double whatever the field's own type, so numbers, counts and the valid flag fit
        // one table.
        std::function<double(const GpsFix&)> field;
        double expected;  // the fix starts with every field at 99
    } cases[] = {
        {"GPGLL,5107.5,N,,,,", [](const GpsFix& f) { return f.latitude; }, 51 + 7.5 / 60},
        {"GPGLL,5107,N,,,,", [](const GpsFix& f) { return f.latitude; }, 99},  // no "."
        {"GPGLL,5107.,N,,,,", [](const GpsFix& f) { return f.latitude; }, 99},
        {"GPGLL,51x7.5,N,,,,", [](const GpsFix& f) { return f.latitude; }, 99},
        {"GPGLL,5107.5,E,,,,", [](const GpsFix& f) { return f.latitude; }, 99},
        {"GPGLL,,N,,,,", [](const GpsFix& f) { return f.latitude; }, 99},
        {"GPGLL,9000.0,S,,,,", [](const GpsFix& f) { return f.latitude; }, -90},
        {"GPGLL,9507.5,N,,,,", [](const GpsFix& f) { return f.latitude; }, 99},  // past the pole
        {"GPGLL,5160.0,N,,,,", [](const GpsFix& f) { return f.latitude; }, 99},  // 60 minutes
        {"GPGLL,,,18000.0,W,,", [](const GpsFix& f) { return f.longitude; }, -180},
        {"GPGLL,,,18000.1,E,,", [](const GpsFix& f) { return f.longitude; }, 99},
        {"GPGLL,,,00600.30,W,,", [](const GpsFix& f) { return f.longitude; }, -6.005},
        {"GPGLL,,,0060.30,W,,", [](const GpsFix& f) { return f.longitude; }, -(6 + 0.3 / 60)},
        {"GPGGA,,,,,,,,,-0.5,M,,", [](const GpsFix& f) { return f.altitude; }, -0.5},
        {"GPGGA,,,,,,,,,0.0,M,,", [](const GpsFix& f) { return f.altitude; }, 99},
        {"GPGGA,,,,,,,,,545.4,F,,", [](const GpsFix& f) { return f.altitude; }, 99},
        {"GPGGA,,,,,,,,,,,-12,M", [](const GpsFix& f) { return f.geoidSeparation; }, -12},
        {"GPGGA,,,,,,x,,", [](const GpsFix& f) { return f.fixQuality; }, 99},
        {"GPGGA,,,,,,,7,", [](const GpsFix& f) { return f.satellitesInUse; }, 7},
        {"GPGGA,,,,,,,,1.,", [](const GpsFix& f) { return f.hdop; }, 1},
        {"GPGGA,,,,,,,,abc,", [](const GpsFix& f) { return f.hdop; }, 0},
        {"GPRMC,,,,,,,-3.25,,", [](const GpsFix& f) { return f.speed; }, -3.25},
        {"GPRMC,1235,,,,,,,,", [](const GpsFix& f) { return f.fixTime; }, 99},
        {"GPRMC,246000,,,,,,,,", [](const GpsFix& f) { return f.fixTime; }, 99},
        {"GPRMC,,,,,,,,,310227", [](const GpsFix& f) { return f.fixDate; }, 99},
        {"GPRMC,,,,,,,,,2901", [](const GpsFix& f) { return f.fixDate; }, 99},
        {"GPRMC,,X,,,,,,,", [](const GpsFix& f) { return f.valid ? 1 : 0; }, 1},
        {"GPGSA,A,x,,,,,,,,,,,,,,", [](const GpsFix& f) { return f.fixMode; }, 99},
        // A receiver that sends fewer than 12 satellites: its DOPs are still found.
        {"GPGSA,A,3,04,05,1.8,1.0,1.5", [](const GpsFix& f) { return f.pdop; }, 1.8},
        {"GPGSA,A,3,04,05,1.8,1.0,1.5", [](const GpsFix& f) { return f.vdop; }, 1.5},
        {"GPGSV,x,,", [](const GpsFix& f) { return f.messageCount; }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        GpsFix fix;
        // No row expects 99 from a converted field, so a 99 afterwards means the field was left
        // alone. pdop and vdop are not preset: a row that expects them unchanged needs them added
        // here.
        fix.latitude = fix.longitude = fix.altitude = fix.geoidSeparation = 99;
        fix.speed = fix.course = fix.hdop = fix.fixTime = fix.fixDate = 99;
        fix.fixQuality = fix.satellitesInUse = fix.fixMode = fix.messageCount = 99;
        // Starts as true so that the row with status X can show that an unknown letter does not
        // clear it.
        fix.valid = true;
        // True even where the field is bad: the result tells that the sentence type was read, not
        // that its fields converted.
        EXPECT_TRUE(readNmeaSentence(nmea(c.body), fix, today()));
        EXPECT_DOUBLE_EQ(c.field(fix), c.expected);
    }
}

TEST(NmeaSentence, OnlyTheGpTalkerAndTheKnownTypesAreRead) {
    // Two other talkers with an otherwise good RMC, a GP type that is not read, and a type cut
    // short, which must not pass for RMC.
    for (const char* body : {"GNRMC,081836.00,A,5107.5000,N,00636.1200,E,0.3,41.2,040127,,,A",
                             "GLRMC,081836.00,A,5107.5000,N,00636.1200,E,0.3,41.2,040127,,,A",
                             "GPZDA,081836.00,04,01,2027,00,00", "GPRM"}) {
        SCOPED_TRACE(body);
        GpsFix fix;
        EXPECT_FALSE(readNmeaSentence(nmea(body), fix, today()));
        // The first two bodies carry status A and a latitude of 51.125, so false and 0 show that
        // nothing was stored before the sentence was refused.
        EXPECT_FALSE(fix.valid);
        EXPECT_EQ(fix.latitude, 0);
    }
}

// A sentence without a checksum ends at its last character: it is part of the last field.
TEST(NmeaSentence, TheLastFieldOfAnUncheckedSentenceIsWhole) {
    GpsFix fix;
    // Written out because nmea() would add a checksum. If the reader cut off a checksum's length
    // regardless, the status A would be lost and the flag would stay false.
    ASSERT_TRUE(readNmeaSentence("$GPGLL,4916.45,N,12311.12,W,225444,A", fix, today()));
    EXPECT_TRUE(fix.valid);
}

TEST(NmeaSentence, SatelliteGroupsGoToTheirTableEntries) {
    GpsFix fix;
    fix.markSatellitesEmpty();
    // Message 4: only its first satellite has an entry (12).
    ASSERT_TRUE(readNmeaSentence(nmea("GPGSV,4,4,14,31,10,090,20,32,20,180,30"), fix, today()));
    // A message's first entry is (number - 1) * 4, here 12. The loop goes over the whole table to
    // show that satellite 32 landed nowhere, not even over another entry.
    for (int i = 0; i < GpsFix::kSatelliteEntries; ++i)
        EXPECT_EQ(fix.satellites[i].number, i == 12 ? 31 : -1) << i;
    EXPECT_EQ(fix.satellites[12].snr, 20);

    // The last message with one satellite: the other entries of its four become empty, and
    // the checksum is read as no satellite.
    fix.satellites[9].number = 5;
    // Message 3 covers entries 8 to 11. Satellite 22 goes to 8, and the 5 planted in entry 9 has
    // to give way to -1.
    ASSERT_TRUE(readNmeaSentence("$GPGSV,3,3,09,22,45,123,40*45", fix, today()));
    EXPECT_EQ(fix.satellites[8].number, 22);
    EXPECT_EQ(fix.satellites[9].number, -1);
    // This entry was empty before the sentence too; entry 9 is the one that proves the clearing.
    EXPECT_EQ(fix.satellites[11].number, -1);

    // No message number, or one far out: nothing is stored.
    for (const char* body : {"GPGSV,3,,09,22,45,123,40", "GPGSV,3,2147483647,09,22,45,123,40",
                             "GPGSV,3,-2147483648,09,22,45,123,40", "GPGSV,3,0,09,22,45,123,40"}) {
        SCOPED_TRACE(body);
        // By the same formula the number 0 gives entry -4, and the two extreme numbers overflow an
        // int, so the number has to be checked before it is used to calculate an entry.
        GpsFix other;
        other.markSatellitesEmpty();
        // The type is known, so the result is still true although no satellite is stored.
        EXPECT_TRUE(readNmeaSentence(nmea(body), other, today()));
        for (const GpsSatellite& s : other.satellites) EXPECT_EQ(s.number, -1);
    }
}

}  // namespace
}  // namespace aerotrace
