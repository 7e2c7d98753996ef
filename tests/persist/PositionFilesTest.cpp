// Position files: the record layouts against literal bytes, saving and restoring a whole map
// situation, and refusing a damaged set.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "persist/PositionFiles.h"
#include "station/Station.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingMessageBox.h"

using namespace aerotrace;
namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Iterating as unsigned char matters: a byte from 0x80 up held as a negative char would widen to
// FFFFFFxx, and the three-character buffer would keep only its leading FF. The third character
// holds snprintf's terminator.
std::string hex(std::string_view bytes) {
    std::string out;
    char two[3];
    for (const unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02X", c);
        out += two;
    }
    return out;
}

using testsupport::RecordingMessageBox;

TEST(PositionRecordLayout, FieldsStandAtTheirOffsets) {
    PositionRecord r;
    r.latitude = 1.0;    // 3FF0000000000000
    r.longitude = -2.0;  // C000000000000000
    r.zoomScale = 0.5;   // 3FE0000000000000
    r.zoomLevel = 56;
    r.x = -3;
    // Four different bytes, so a change of byte order shows: the low byte comes first in the file,
    // giving 04030201 below.
    r.y = 0x01020304;
    r.valid = true;
    r.width = 1280;
    r.height = 800;
    r.top = 7;
    r.left = -8;
    // The adjacent literals join into one string of 128 digits, the 64 bytes of a record. Integers
    // are little-endian 32-bit values: 1280 is 0x0500 and reads 00050000, -3 reads FDFFFFFF.
    // Moving a field breaks this comparison even if encoder and decoder still agree with each
    // other.
    EXPECT_EQ(hex(encodePositionRecord(r)),
              "00000000"          // 0 picture reference
              "00000000"          // 4 reserved
              "000000000000F03F"  // 8 latitude
              "00000000000000C0"  // 16 longitude
              "000000000000E03F"  // 24 zoom scale
              "38000000"          // 32 zoom position
              "FDFFFFFF"          // 36 picture x
              "04030201"          // 40 picture y
              "01000000"          // 44 valid, 3 reserved
              "00050000"          // 48 width
              "20030000"          // 52 height
              "07000000"          // 56 top
              "F8FFFFFF");        // 60 left
    // Decoding the encoder's output checks the way back, with a negative value to show that the
    // sign survives.
    PositionRecord back;
    ASSERT_TRUE(decodePositionRecord(encodePositionRecord(r), back));
    EXPECT_EQ(back.left, -8);
    EXPECT_EQ(back.y, 0x01020304);
}

// Starts from one acceptable record and patches a single field per case. The last line decodes the
// unpatched bytes, which ties the refusals to the patches and not to the starting record.
TEST(PositionRecordLayout, RecordsThatNoRunCouldWriteAreRefused) {
    PositionRecord good;
    good.zoomLevel = 56;
    good.width = 1280;
    good.height = 800;
    const std::string bytes = encodePositionRecord(good);
    struct Damage {
        const char* what;
        std::size_t offset;
        std::string bytes;
    };
    const double nan = std::nan("");
    std::string nanBytes(8, '\0');
    // Copies the double in the machine's own byte order, which matches the record's layout on a
    // little-endian machine.
    std::memcpy(nanBytes.data(), &nan, 8);
    // The strings carry explicit lengths because a plain literal would end at its first zero byte.
    // Read little-endian, the second latitude is 4.0, past the pole at about 1.57 radians, and 2C
    // 01 is 0x012C, or 300. The single byte at offset 44 changes the valid flag and leaves the
    // three reserved bytes alone.
    for (const Damage& d :
         {Damage{"latitude not a number", 8, nanBytes},
          Damage{"latitude beyond the pole", 8, std::string("\0\0\0\0\0\0\x10\x40", 8)},
          Damage{"zoom position 300", 32, std::string("\x2C\x01\0\0", 4)},
          Damage{"valid byte 2", 44, std::string("\x02", 1)},
          Damage{"negative width", 48, std::string("\xFF\xFF\xFF\xFF", 4)}}) {
        std::string damaged = bytes;
        // Replaces as many bytes as it inserts, so the record stays 64 bytes long and its length
        // can't be the cause of the refusal.
        damaged.replace(d.offset, d.bytes.size(), d.bytes);
        PositionRecord r;
        EXPECT_FALSE(decodePositionRecord(damaged, r)) << d.what;
    }
    PositionRecord r;
    EXPECT_FALSE(decodePositionRecord(bytes.substr(0, 63), r)) << "short record";
    EXPECT_TRUE(decodePositionRecord(bytes, r));
}

TEST(RangeRecordLayout, FieldsStandAtTheirOffsets) {
    static RangeTable table;
    // The offset 6 * 64 and the index back[6] further down both rely on this call returning 6.
    RangeEntry& e = table[RangeStats::entryIndex(1, 2)];  // record 6
    e.range = 2.0;
    e.point.longitude = 0.5;
    e.point.latitude = 1.0;
    e.point.cosLat = 0.5;
    e.point.sinLat = -2.0 / 4;
    e.point.x = 1;
    e.point.y = -1;
    e.point.visible = true;
    // The first payload value is what altitude() returns after decoding. 35000 is 0x88B8, stored
    // as B8880000.
    e.point.payload[0] = 35000;
    e.point.payload[1] = 2;
    e.point.payload[2] = 3;
    const std::string bytes = encodeRangeTable(table);
    // 288 records of 64 bytes make 18432 bytes, with no room for a header or trailer.
    ASSERT_EQ(bytes.size(), 288u * 64);
    EXPECT_EQ(hex(bytes.substr(6 * 64, 64)),
              "0000000000000040"  // 0 range
              "000000000000E03F"  // 8 longitude
              "000000000000F03F"  // 16 latitude
              "000000000000E03F"  // 24 cosine
              "000000000000E0BF"  // 32 sine
              "01000000"          // 40 x
              "FFFFFFFF"          // 44 y
              "01000000"          // 48 visible, 3 reserved
              "B8880000"          // 52 altitude
              "02000000"          // 56
              "03000000");        // 60
    // The neighbouring record was never filled, so a nonzero byte here would mean that record 6
    // had spilled backwards or landed at the wrong offset.
    EXPECT_EQ(bytes.substr(5 * 64, 64), std::string(64, '\0'));

    static RangeTable back;
    ASSERT_TRUE(decodeRangeTable(bytes, back));
    EXPECT_EQ(back[6].point.altitude(), 35000);
    // Dropping 64 bytes leaves whole records but one too few, so the decoder has to check the
    // count and not just divisibility by the record size.
    EXPECT_FALSE(decodeRangeTable(bytes.substr(64), back)) << "287 records";
}

// Gives each test a station on its own temporary folder, with message boxes recorded for the
// checks instead of shown.
class PositionFilesTest : public ::testing::Test {
  protected:
    PositionFilesTest() {
        // The save folder has to exist before a set is written; a save into a missing folder
        // fails, as SetThatCannotBeCreatedIsReportedAndStops shows.
        fs::create_directories(station.programFolder + "save");
        station.outlets.messageBox = &boxes;
    }

    // A map situation away from every default: another centre and zoom, a moved window, both
    // pictures made for their views, range entries recorded.
    void setSituation() {
        MapView& view = station.view;
        view.setCenter(0.9, 0.2);
        view.setZoomLevel(80);
        // The order is top, left, width, height; the restore test reads back left 40 and height
        // 950.
        station.windows.main = {30, 40, 1500, 950};
        station.backgrounds.tile =
            QImage(view.surfaceWidth, view.surfaceHeight, QImage::Format_RGB32);
        station.backgrounds.tile.fill(QColor(0, 0, 255));
        station.backgrounds.srtm =
            QImage(view.surfaceWidth, view.surfaceHeight, QImage::Format_RGB32);
        station.backgrounds.srtm.fill(QColor(0, 200, 0));
        // Takes ZoomScale from the view, so the centre and zoom level must be set first. The
        // relief anchor below differs on purpose in centre and scale: if the two records were
        // swapped on saving or loading, the restored values would tell.
        view.tileAnchor = {0.9, 0.2, view.ZoomScale, 5, -6, true};
        view.srtmAnchor = {0.8, 0.1, 42.0, 0, 0, true};
        station.tracks.range.maximum[17].range = 321.5;
        station.tracks.range.maximum[17].point.setAltitude(36000);
        station.tracks.range.minimum[3].range = 12.25;
    }

    // Members are built in this order: station takes its path from dir, so dir must come first.
    // Destruction runs backwards, which removes the folder only after the station is gone.
    QTemporaryDir dir;
    Station station{256, dir.path().toStdString() + "/"};
    RecordingMessageBox boxes;
};

TEST_F(PositionFilesTest, SavedSetRestoresTheWholeSituation) {
    setSituation();
    ASSERT_TRUE(station.positions.saveposition(PositionFiles::Default));
    for (const char* name :
         {"default.pos", "default.jpg", "default_srtm.jpg", "default.rri", "default.rrj"})
        EXPECT_TRUE(fs::exists(station.programFolder + "save/" + name)) << name;
    // Two 64-byte records: the tile picture's first, then the relief picture's.
    EXPECT_EQ(fs::file_size(station.programFolder + "save/default.pos"), 128u);

    // A second station on the same folder starts from defaults, so the values found in it below
    // must have come from the files.
    Station next{256, station.programFolder};
    next.outlets.messageBox = &boxes;
    ASSERT_TRUE(next.positions.loadposition(PositionFiles::Default));
    EXPECT_DOUBLE_EQ(next.view.CenterLat, 0.9);
    EXPECT_DOUBLE_EQ(next.view.CenterLon, 0.2);
    EXPECT_EQ(next.view.ZoomLevel(), 80);
    EXPECT_EQ(next.windows.main.left, 40);
    EXPECT_EQ(next.windows.main.height, 950);
    // The receiver moves to the position's centre.
    EXPECT_DOUBLE_EQ(next.view.ReceiverPosition.latitude, 0.9);
    EXPECT_EQ(next.view.tileAnchor.x, 5);
    EXPECT_TRUE(next.view.tileAnchor.valid);
    EXPECT_DOUBLE_EQ(next.view.srtmAnchor.zoomScale, 42.0);
    // The pictures come back through JPEG: near their colours.
    const QColor tile = next.backgrounds.tile.pixelColor(10, 10);
    const QColor srtm = next.backgrounds.srtm.pixelColor(10, 10);
    EXPECT_GT(tile.blue(), 240);
    EXPECT_LT(tile.red(), 16);
    EXPECT_GT(srtm.green(), 180);
    EXPECT_LT(srtm.blue(), 16);
    EXPECT_DOUBLE_EQ(next.tracks.range.maximum[17].range, 321.5);
    EXPECT_EQ(next.tracks.range.maximum[17].point.altitude(), 36000);
    EXPECT_DOUBLE_EQ(next.tracks.range.minimum[3].range, 12.25);
    EXPECT_TRUE(boxes.warnings.empty());
}

// Without setSituation there is no valid tile anchor to save. The record then carries the view's
// own centre and scale, with the valid flag off.
TEST_F(PositionFilesTest, ViewWithoutAValidPictureIsSavedAsItIs) {
    station.view.setCenter(0.7, -0.1);
    ASSERT_TRUE(station.positions.saveposition(PositionFiles::Last));
    const std::string pos = readFile(station.programFolder + "save/lastpos.pos");
    PositionRecord r;
    ASSERT_TRUE(decodePositionRecord(pos, r));
    EXPECT_DOUBLE_EQ(r.latitude, 0.7);
    EXPECT_DOUBLE_EQ(r.zoomScale, station.view.ZoomScale);
    EXPECT_FALSE(r.valid);
}

TEST_F(PositionFilesTest, SingleRecordLeavesTheReliefPictureAsItWas) {
    setSituation();
    ASSERT_TRUE(station.positions.saveposition(PositionFiles::Default));
    const std::string path = station.programFolder + "save/default.pos";
    // Keeps the first record only, which makes a file of 64 bytes instead of 128. Such a file
    // still loads.
    writeFile(path, readFile(path).substr(0, 64));

    const QImage relief = station.backgrounds.srtm;
    // Any value other than the saved 42.0 will do: if the load touched the relief anchor, 7 would
    // not survive.
    station.view.srtmAnchor.zoomScale = 7;
    ASSERT_TRUE(station.positions.loadposition(PositionFiles::Default));
    EXPECT_EQ(station.view.srtmAnchor.zoomScale, 7);
    EXPECT_EQ(station.backgrounds.srtm, relief);
}

TEST_F(PositionFilesTest, DamagedSetIsRefusedWholeAndNothingChanges) {
    setSituation();
    ASSERT_TRUE(station.positions.saveposition(PositionFiles::Last));
    const std::string path = station.programFolder + "save/lastpos.pos";
    const std::string good = readFile(path);

    Station next{256, station.programFolder};
    next.outlets.messageBox = &boxes;
    // Three kinds of damage: a second record cut off after 36 bytes (100 - 64), an empty file, and
    // a file of full length whose bytes 32 to 39 are FF, which turns the first record's zoom
    // position into -1.
    for (const std::string& damaged :
         {good.substr(0, 100), std::string(),
          good.substr(0, 32) + std::string(8, '\xFF') + good.substr(40)}) {
        writeFile(path, damaged);
        EXPECT_FALSE(next.positions.loadposition(PositionFiles::Last));
        // These are the start values of a fresh station; 0.8901179185171081 is 51 degrees in
        // radians. The same station goes through the three files, so anything a refused load left
        // behind would also show in later rounds.
        EXPECT_DOUBLE_EQ(next.view.CenterLat, 0.8901179185171081);
        EXPECT_EQ(next.view.ZoomLevel(), 56);
        EXPECT_EQ(next.windows.main.width, WindowPlaces::kDesignWidth);
        EXPECT_EQ(next.tracks.range.maximum[17].range, 0);
        EXPECT_TRUE(next.backgrounds.tile.isNull());
    }
    // One warning for each refused file; the successful save before the loop added none to the
    // shared recorder.
    EXPECT_EQ(boxes.warnings.size(), 3u);
    EXPECT_EQ(boxes.warnings.front(), "can not open " + path);
    EXPECT_TRUE(next.memo1.contains("###load error: " + path));
}

TEST_F(PositionFilesTest, DamagedRangeFileLeavesItsTableAlone) {
    setSituation();
    ASSERT_TRUE(station.positions.saveposition(PositionFiles::Default));
    const std::string rri = station.programFolder + "save/default.rri";
    // 1000 bytes hold 15 whole records and 40 bytes of a sixteenth, far short of the 18432 a table
    // needs.
    writeFile(rri, readFile(rri).substr(0, 1000));

    Station next{256, station.programFolder};
    // A bad range file does not fail the load: the position is taken over and the call returns
    // true.
    ASSERT_TRUE(next.positions.loadposition(PositionFiles::Default));
    EXPECT_DOUBLE_EQ(next.view.CenterLat, 0.9);  // the view itself is sound
    EXPECT_EQ(next.tracks.range.maximum[17].range, 0);
    // Neither table takes anything in, although only the .rri was cut: the saved 12.25 does not
    // arrive either. The trouble is noted in memo1.
    EXPECT_EQ(next.tracks.range.minimum[3].range, kRangeMinimumStart);
    EXPECT_TRUE(next.memo1.contains("###load error: " + rri));
}

TEST_F(PositionFilesTest, MissingSetsAreReportedExceptTheDefault) {
    // The missing default set goes first, while boxes and memo are empty. The exact lists compared
    // at the end would also reveal a late report from this call.
    EXPECT_FALSE(station.positions.loadposition(PositionFiles::Default));
    EXPECT_TRUE(boxes.warnings.empty());
    EXPECT_TRUE(station.memo1.lines().empty());

    const std::string last = station.programFolder + "save/lastpos.pos";
    EXPECT_FALSE(station.positions.loadposition(PositionFiles::Last));
    EXPECT_EQ(boxes.warnings, std::vector<std::string>{"can not open " + last});
    EXPECT_EQ(station.memo1.lines(), std::vector<std::string>{"###load error: " + last});
}

TEST_F(PositionFilesTest, SetThatCannotBeCreatedIsReportedAndStops) {
    const std::string path = station.programFolder + "nofolder/x.pos";
    EXPECT_FALSE(station.positions.savePositionAs(path));
    // Exactly one warning: after the .pos fails, no further file of the set is tried and reported.
    // The missing folder isn't created to make room for it either.
    EXPECT_EQ(boxes.warnings, std::vector<std::string>{"can not create " + path});
    EXPECT_TRUE(station.memo1.contains("###save error: " + path));
    EXPECT_FALSE(fs::exists(station.programFolder + "nofolder"));
}

TEST(StartPositionChoice, CheckingOneItemUnchecksTheOther) {
    QTemporaryDir dir;
    Station station{256, dir.path().toStdString() + "/"};
    PositionFiles& p = station.positions;
    EXPECT_TRUE(p.startAtDefault);
    p.checkStartPosition(true, true);
    EXPECT_TRUE(p.startAtLast);
    EXPECT_FALSE(p.startAtDefault);
    // The two calls differ in the second argument only. With true, startAtLast goes on and
    // startAtDefault goes off; with false, startAtLast goes off and startAtDefault stays off, so
    // having neither set is a legal state.
    p.checkStartPosition(true, false);
    EXPECT_FALSE(p.startAtLast);
    EXPECT_FALSE(p.startAtDefault);
}

}  // namespace
