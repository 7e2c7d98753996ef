// The SBS reader the peer tests read both programs' lines with: it must take the lines of
// both as they stand and refuse what a consumer could not use, or agreeing with it proves
// nothing.
#include <gtest/gtest.h>

#include "SbsReader.h"

using namespace aerotrace::interop;

namespace {

// The first ten fields of an MSG line, up to the time logged. A case appends twelve commas with
// values between them to reach the 22 fields MSG needs.
const char kHead[] = "MSG,3,1,1,40621D,1,2026/12/21,10:24:03.014,2026/12/21,10:24:03.014";

// One line and the outcome expected of it.
struct ReadCase {
    // Becomes the test's name, so it must be unique in the table and made of letters and digits.
    const char* name;
    std::string line;
    // Compared as a whole, so a change to the wording or field number in SbsReader.cpp must be
    // made here too.
    const char* error;  // nullptr: read
};

class SbsReaderCase : public ::testing::TestWithParam<ReadCase> {};

// A line meant to be read shows the reader's reason if it is refused; a line meant to be refused
// must also be refused for the expected reason, not merely fail somewhere.
TEST_P(SbsReaderCase, ReadsOrRefusesWithTheField) {
    std::string error;
    const auto message = readSbsLine(GetParam().line, &error);
    if (GetParam().error) {
        EXPECT_FALSE(message.has_value());
        EXPECT_EQ(error, GetParam().error);
    } else {
        EXPECT_TRUE(message.has_value()) << error;
    }
}

// Lines to be read come first, then one broken form per case, with the rest of the line valid so
// that no earlier check answers instead. The counts matter: FieldMissing adds eleven commas to the
// ten fields of kHead, which gives 21 fields and the text "field 21". UnknownType skips the five
// characters "MSG,3" of kHead and puts "MSG,9" in their place.
INSTANTIATE_TEST_SUITE_P(
    Table, SbsReaderCase,
    ::testing::Values(
        ReadCase{"PeerPosition", std::string(kHead) + ",,38000,,,52.26578,3.93891,,,,,,0", nullptr},
        ReadCase{"PeerIdentityReply",
                 "MSG,6,1,1,3C011A,1,2026/12/21,10:30:40.564,2026/12/21,10:30:40.564,,,,,,,,"
                 "4532,0,0,0,",
                 nullptr},
        ReadCase{"OurAllCall",
                 "MSG,8,0,3,ABC123,3,2026/12/21,09:05:30.000,2026/12/21,09:05:30.001,,,,,,,,,"
                 "0,0,0,0",
                 nullptr},
        ReadCase{"OurVelocityWithNegativeTrack",
                 "MSG,4,0,2,06A289,2,2026/12/21,10:30:40.576,2026/12/21,10:30:40.576,,,394,-90,"
                 ",,-1344,,0,0,0,0",
                 nullptr},
        ReadCase{"OurNewAircraft",
                 "AIR,0,0,3,ABC123,3,2026/12/21,09:05:30.000,2026/12/21,09:05:30.000", nullptr},
        ReadCase{"OurIdentification",
                 "ID,0,0,4,4B4C54,4,2026/12/21,10:30:40.576,2026/12/21,10:30:40.576,SWR461  ",
                 nullptr},
        ReadCase{"CarriageReturnsAround", "\r" + std::string(kHead) + ",,,,,,,,,,,,\r", nullptr},
        ReadCase{"Greeting", "Server: Welcome to the adsb-server", "field 1: not a record tag"},
        ReadCase{"FieldMissing", std::string(kHead) + ",,38000,,,52.26578,3.93891,,,,,",
                 "field 21: wrong number of fields"},
        ReadCase{"UnknownType", "MSG,9" + std::string(kHead + 5) + ",,,,,,,,,,,,",
                 "field 2: transmission type not 1..8"},
        ReadCase{"ShortAddress",
                 "MSG,3,1,1,40621,1,2026/12/21,10:24:03.014,2026/12/21,"
                 "10:24:03.014,,,,,,,,,,,,",
                 "field 5: not a 24-bit address in 6 hex digits"},
        ReadCase{"DateWithDashes",
                 "MSG,3,1,1,40621D,1,2026-12-21,10:24:03.014,2026/12/21,"
                 "10:24:03.014,,,,,,,,,,,,",
                 "field 7: not a date yyyy/mm/dd"},
        ReadCase{"TimeWithoutMilliseconds",
                 "MSG,3,1,1,40621D,1,2026/12/21,10:24:03,2026/12/21,"
                 "10:24:03.014,,,,,,,,,,,,",
                 "field 8: not a time hh:mm:ss.zzz"},
        ReadCase{"AltitudeWithDecimals", std::string(kHead) + ",,38000.5,,,,,,,,,,",
                 "field 12: altitude not a whole number"},
        ReadCase{"LatitudeAlone", std::string(kHead) + ",,38000,,,52.26578,,,,,,,",
                 "field 15: latitude without longitude"},
        ReadCase{"LatitudeOutOfRange", std::string(kHead) + ",,38000,,,92.5,3.9,,,,,,",
                 "field 15: latitude not a number of degrees"},
        ReadCase{"SquawkWithAnEight", std::string(kHead) + ",,,,,,,,7800,,,,",
                 "field 18: squawk not four octal digits"},
        ReadCase{"FlagNotANumber", std::string(kHead) + ",,,,,,,,,,,,yes",
                 "field 22: flag not 0, 1 or -1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The table only shows that a line is taken; this checks that values land in the right members.
TEST(SbsReader, TakesTheFieldsOfAPosition) {
    // After kHead come an empty callsign, the altitude in field 12, two empty fields, the position
    // in fields 15 and 16, five empty fields, and 0 in field 22.
    const auto m = readSbsLine(std::string(kHead) + ",,38000,,,52.26578,-3.93891,,,,,,0");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->address, 0x40621Du);
    EXPECT_EQ(m->type, 3);
    // Compares the optional itself, so an unset altitude fails as well as a wrong one.
    EXPECT_EQ(m->altitude, 38000);
    EXPECT_DOUBLE_EQ(*m->latitude, 52.26578);
    EXPECT_DOUBLE_EQ(*m->longitude, -3.93891);
    // An empty field must stay unset and not turn into a speed of 0.
    EXPECT_FALSE(m->groundSpeed.has_value());
    // The flag must be set and false; an unset one would not equal false.
    EXPECT_EQ(m->onGround, false);
    // Date and time are two fields in the line, joined by one blank.
    EXPECT_EQ(m->generated, "2026/12/21 10:24:03.014");
}

}  // namespace
