// The small tables of the link: offset readback items, analogue readings, the tuner code
// text, the port dialog's lists.
#include <gtest/gtest.h>

#include "feeds/ComSetup.h"
#include "feeds/DecoderLink.h"
#include "feeds/I2cCodeText.h"

namespace aerotrace::test {
namespace {

// Checks the link's small conversions by value, without a port or a decoder. Offsets and analogue
// readings go through static functions, tuner codes are parsed from text and printed back, and the
// port dialog turns names and rates into list positions and back again. The cases sit mostly on
// range edges: readback 45 still belongs to item 40, while 46 already gives 50.
TEST(DecoderTables, OffsetReadbackItem) {
    const std::pair<int, int> cases[] = {
        {0, kOffsetNone}, {20, kOffsetNone}, {29, kOffsetNone}, {30, 40},   {45, 40},
        {46, 50},         {55, 50},          {56, 60},          {105, 100}, {106, 110},
        {195, 190},       {196, 200},        {210, 200},        {211, 250}, {255, 250},
    };
    for (auto [v, item] : cases) EXPECT_EQ(KestrelCommands::offsetItemFor(v), item) << v;
}

TEST(DecoderTables, AnalogueMillivolts) {
    // The result is raw * 5000 / 1024, rounded to the nearest millivolt: 205 gives 1000.98, so
    // 1001. Raw values above 1023 give 0.
    const std::pair<int, int> cases[] = {{0, 0},     {512, 2500},       {1023, 4995}, {1024, 0},
                                         {65535, 0}, {1, 5} /* 4.88 */, {150, 732},   {205, 1001}};
    for (auto [raw, mv] : cases) EXPECT_EQ(DecoderLink::analogueMillivolts(raw), mv) << raw;
}

TEST(DecoderTables, TunerCodeText) {
    I2cCode code;
    ASSERT_TRUE(parseI2cCode("C2 30 8c 8e 00", code));
    EXPECT_EQ(code.count(), 5);
    EXPECT_EQ(i2cCodeText(code), "-C2-30-8C-8E-00");

    // Separators are anything but hex digits; at most 15 numbers are read.
    ASSERT_TRUE(parseI2cCode("x1,2;;3 4 5 6 7 8 9 a b c d e f 10 11", code));
    EXPECT_EQ(code.count(), 15);
    // Numbers are stored from index 1, so the fifteenth, f, is in bytes[15]; the 10 and 11 after
    // it are dropped.
    EXPECT_EQ(code.bytes[15], 0x0F);

    // A number above a byte is refused and the stored code stays.
    ASSERT_TRUE(parseI2cCode("C2-30", code));
    EXPECT_FALSE(parseI2cCode("C2 130 8C", code));
    // Without separators the whole run of digits is one number, far above a byte.
    EXPECT_FALSE(parseI2cCode("123456789ABCDEF0123456789", code));
    EXPECT_EQ(i2cCodeText(code), "-C2-30");

    // Empty text is accepted and clears the stored code, unlike a refused one.
    ASSERT_TRUE(parseI2cCode("", code));
    EXPECT_EQ(code.count(), 0);
    EXPECT_EQ(i2cCodeText(code), "");
}

TEST(DecoderTables, PortDialogLists) {
    TComSetup dialog;
    SerialPortSettings current;
    current.name = "ttyUSB1";
    current.baudRate = 921600;
    dialog.updateLists({"ttyS0", "ttyUSB1"}, current);
    EXPECT_EQ(dialog.portIndex, 1);
    EXPECT_EQ(dialog.baudrateComboBox, (std::vector<std::string>{"3000000", "1000000", "921600",
                                                                 "230400", "115200", "19200"}));
    EXPECT_EQ(dialog.baudIndex, 2);

    // Neither this name nor this rate is in the lists, so both positions become -1, meaning no
    // selection.
    current.name = "COM4";
    current.baudRate = 57600;
    dialog.updateLists({"ttyS0"}, current);
    EXPECT_EQ(dialog.portIndex, -1);
    EXPECT_EQ(dialog.baudIndex, -1);

    dialog.portIndex = 0;
    dialog.baudIndex = 0;
    dialog.ok(current);
    EXPECT_EQ(current.name, "ttyS0");
    EXPECT_EQ(current.baudRate, 3000000);
}

}  // namespace
}  // namespace aerotrace::test
