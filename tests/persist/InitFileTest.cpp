// The settings file: its syntax, every key's rule, the fall-backs and the atomic save.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "persist/InitFile.h"
#include "station/Station.h"
#include "tests/support/FileBytes.h"

using namespace aerotrace;
namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

std::string withoutCr(std::string text) {
    std::erase(text, '\r');
    return text;
}

// A setting line as the program writes it: the key padded to 30 characters, "= ", the value.
std::string line(const std::string& key, const std::string& value) {
    return key + std::string(30 - key.size(), ' ') + "= " + value;
}

const std::string kFixtures = AEROTRACE_SOURCE_DIR "/tests/persist/data/";

class InitFileTest : public ::testing::Test {
  protected:
    InitFileTest() { station.clock.set(makeDayTime(2026, 12, 21, 9, 5, 30)); }

    // A fresh station of the same folder, as in the next run.
    std::unique_ptr<Station> nextRun() {
        auto next = std::make_unique<Station>(256, station.programFolder);
        next->clock.set(station.clock.now());
        return next;
    }
    bool written(const std::string& key) {
        const std::string text = station.initFile.text();
        return text.find("\r\n" + key + " ") != std::string::npos;
    }

    QTemporaryDir dir;
    Station station{256, dir.path().toStdString() + "/"};
};

TEST_F(InitFileTest, DefaultFileStartsWithTheHeaderAndPadsEveryKey) {
    const std::string text = station.initFile.text();
    EXPECT_TRUE(
        text.starts_with("#Aerotrace-InitFile    21.12.2026\r\n"
                         "#software-generated, do not edit !\r\n"
                         "FormLeft                      = 0\r\n"
                         "FormTop                       = 0\r\n"
                         "FormWidth                     = 1280\r\n"))
        << text.substr(0, 200);
    EXPECT_TRUE(text.ends_with("\r\n#end of ini-file\r\n"));
    // One value of every form, as it stands in the file.
    for (const std::string& expected :
         {line("ViewAircraft", "1"), line("ColorGrid", "$00C0C0C0"), line("ColorBack", "$00FFFFFF"),
          line("ComPort", "\"COM4\""), line("CustomBaudRate", "115200"), line("BaudRate2", "6"),
          line("ServerPort", "30003"), line("LocalRawOnly", "1"), line("TransAlt6000ft", "1"),
          line("AircraftDrop5min", "1"),
          // 50 km, the default ring set, travels under the crossed key.
          line("Rr50NM", "1"), line("DefaultPosition", "1"), line("LastPosition", "0"),
          // A region whose map files are missing is written as loaded.
          line("MapsEuWest", "1")}) {
        EXPECT_NE(text.find("\r\n" + expected + "\r\n"), std::string::npos) << expected;
    }
    // Off when-on keys, unchosen options, an empty watch list and no I2C code: no lines.
    for (const char* key : {"TagActive", "AutoConnect", "ServerActive", "Rr50km", "I2C_Data0",
                            "Watchlist1ident", "AircraftHide20s", "I2C_fix"})
        EXPECT_FALSE(written(key)) << key;
}

TEST_F(InitFileTest, FileOfEverySettingReadsBackByteForByte) {
    // The fixture sets every kind of key away from its default.
    const std::string file = readFile(kFixtures + "initfile-user.txt");
    ASSERT_FALSE(file.empty());
    station.initFile.applyText(file);
    station.windows.maximized = station.windows.startMaximized;  // as start-up does
    EXPECT_TRUE(station.memo1.lines().empty()) << station.memo1.lines().front();
    EXPECT_EQ(station.initFile.text(), file);

    // Read in the next run with LF line ends and no end on the last line: the same settings.
    auto next = nextRun();
    std::string lf = withoutCr(file);
    lf.pop_back();
    next->initFile.applyText(lf);
    next->windows.maximized = next->windows.startMaximized;
    EXPECT_EQ(next->initFile.text(), file);
}

TEST_F(InitFileTest, SavedFileIsReadByTheNextRun) {
    station.network.serverPort = 30004;
    station.view.options.rangeRingSet = RangeRingSet::NauticalMiles50;
    station.view.options.colours.grid = 0x123456;
    station.watchList.entries[2] = {"DLH400", 0x3C6586, true};
    ASSERT_TRUE(station.initFile.SaveInit());
    const std::string saved = readFile(dir.path().toStdString() + "/initfile.txt");
    EXPECT_NE(saved.find(line("Rr50km", "1")), std::string::npos);
    EXPECT_NE(saved.find(line("Watchlist3ident", "\"DLH400\"") + "\r\n" +
                         line("Watchlist3AA", "$003C6586") + "\r\n" + line("Watchlist3activ", "1")),
              std::string::npos);

    auto next = nextRun();
    next->initFile.LoadInit();
    EXPECT_EQ(next->network.serverPort, 30004);
    EXPECT_EQ(next->view.options.rangeRingSet, RangeRingSet::NauticalMiles50);
    EXPECT_EQ(next->view.options.colours.grid, 0x123456u);
    EXPECT_EQ(next->watchList.entries[2].ident, "DLH400");
    EXPECT_EQ(next->initFile.text(), saved);
}

TEST_F(InitFileTest, WatchEntriesKeepTheirPaddedIdentButNotWhatTheChecksLearn) {
    WatchEntry& edited = station.watchList.entries[15];
    edited = {"DLH4A   ", 0x4840D6, true};
    edited.present = true;
    edited.slot = 3;
    edited.info = true;
    ASSERT_TRUE(station.initFile.SaveInit());
    EXPECT_NE(readFile(dir.path().toStdString() + "/initfile.txt")
                  .find(line("Watchlist16ident", "\"DLH4A   \"")),
              std::string::npos);

    auto next = nextRun();
    next->initFile.LoadInit();
    const WatchEntry& read = next->watchList.entries[15];
    EXPECT_EQ(read.ident, "DLH4A   ");
    EXPECT_EQ(read.address, 0x4840D6u);
    EXPECT_TRUE(read.active);
    EXPECT_FALSE(read.present);
    EXPECT_EQ(read.slot, 0);
    EXPECT_FALSE(read.info);
}

TEST_F(InitFileTest, MissingFileKeepsEveryDefault) {
    const std::string defaults = station.initFile.text();
    station.initFile.LoadInit();
    EXPECT_EQ(station.memo1.lines(), std::vector<std::string>{"## no init file"});
    EXPECT_EQ(station.initFile.text(), defaults);
}

TEST_F(InitFileTest, DecodedListHiddenInTheLastRunStaysHidden) {
    // It shows by default; its line is written only while it shows.
    EXPECT_TRUE(station.options.decodedListVisible);
    station.options.decodedListVisible = false;
    ASSERT_TRUE(station.initFile.SaveInit());
    auto next = nextRun();
    next->initFile.LoadInit();
    EXPECT_FALSE(next->options.decodedListVisible);
}

struct LineCase {
    const char* name;
    std::string line;
    int32_t serverPort;  // after reading the line; 30003 = not applied
};

class LineSyntaxTest : public InitFileTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineSyntaxTest, LineIsAppliedOnlyWhenItHoldsOneSetting) {
    station.initFile.applyText(GetParam().line + "\r\n");
    EXPECT_EQ(station.network.serverPort, GetParam().serverPort);
}

const LineCase kLineCases[] = {
    {"Padded", line("ServerPort", "30100"), 30100},
    {"UnpaddedIsTooShort", "ServerPort=30100", 30003},
    {"PaddedTo33Characters", "ServerPort=30100" + std::string(17, ' '), 30100},
    {"ThirtyTwoCharactersAreTooShort", "ServerPort=30100" + std::string(16, ' '), 30003},
    {"TabsAndBlanksAnywhere", "\tServer Port\t\t\t\t\t\t\t\t\t\t=\t30 100\t\t\t\t\t\t\t", 30100},
    {"LeadingBlank", " " + line("ServerPort", "30100"), 30003},
    {"Comment", "#" + line("ServerPort", "30100"), 30003},
    {"KeyInAnotherCase", line("serverport", "30100"), 30003},
    {"TwoEqualSigns", line("ServerPort", "30100=") + "     ", 30003},
    {"UnknownKey", line("ServerPorts", "30100"), 30003},
    {"LaterLineWins", line("ServerPort", "30100") + "\r\n" + line("ServerPort", "30200"), 30200},
};

INSTANTIATE_TEST_SUITE_P(Lines, LineSyntaxTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InitFileTest, ValueFormsConvertAsWritten) {
    station.initFile.applyText(line("ViewGrid", "true") + "\n" + line("ViewTowns", "01") + "\n" +
                               line("ViewStates", "") + "  \n" + line("ViewRangeCircles", "1") +
                               "\n" + line("ComPort", "COM4") + "\n" +
                               line("ClientHost", "\"my  station\"") + "\n" +
                               line("ColorTowns", "$FF") + "\n" + line("ColorATS", "255") + "\n" +
                               line("ColorGPX", "$ffffff") + "\n" + line("FormLeft", "-12") + "\n");
    EXPECT_FALSE(station.view.options.grid);
    EXPECT_FALSE(station.view.options.towns);
    EXPECT_FALSE(station.view.options.states);
    EXPECT_TRUE(station.view.options.rangeRings);
    EXPECT_EQ(station.decoderLink.settings.port.name, "OM");   // no quotes: two characters lost
    EXPECT_EQ(station.network.clientHost, "my  station");      // blanks inside quotes stay
    EXPECT_EQ(station.view.options.colours.towns, 0x0000FFu);  // red
    EXPECT_EQ(station.view.options.colours.atsRoutes, 0x0000FFu);
    EXPECT_EQ(station.view.options.colours.gpxOverlay, 0xFFFFFFu);
    EXPECT_EQ(station.windows.main.left, -12);
    EXPECT_TRUE(station.memo1.lines().empty());
}

TEST_F(InitFileTest, BadNumbersAreReportedAndFallBack) {
    station.windows.main = {100, 200, 1000, 700};
    station.network.rawServerPort = 7001;
    station.decoderLink.settings.port.baudRate = 921600;
    station.gps.settings.speedIndex = 9;
    station.initFile.applyText(
        line("FormLeft", "12a") + "\n" +           // the window's own value, copied to the table
        line("TableFormTop", "x") + "\n" +         // the main window's top
        line("FilterFormWidth", "99999") + "\n" +  // out of range: the main window's width
        line("CustomBaudRate", "fast") + "\n" +    // 115200
        line("BaudRate2", "16") + "\n" +           // 0
        line("RAWServerPort", "70000") + "\n" +    // the port in force
        line("ColorGrid", "$1000000") + "\n" +     // not a colour: unchanged
        line("I2C_Data3", "$100") + "\n" +         // not a byte: unchanged
        line("I2C_Data0", "17") + "\n" +           // more code bytes than there are
        line("Watchlist1AA", "$ABCDEFG") + "\n");  // unchanged
    EXPECT_EQ(
        station.memo1.lines(),
        (std::vector<std::string>{
            "##error init file:FormLeft=12a", "##error init file:TableFormTop=x",
            "##error init file:FilterFormWidth=99999", "##error init file:CustomBaudRate=fast",
            "##error init file:BaudRate2=16", "##error init file:RAWServerPort=70000",
            "##error init file:ColorGrid=$1000000", "##error init file:I2C_Data3=$100",
            "##error init file:I2C_Data0=17", "##error init file:Watchlist1AA=$ABCDEFG"}));
    EXPECT_EQ(station.windows.main.left, 200);
    EXPECT_EQ(station.windows.table.left, 200);
    EXPECT_EQ(station.windows.table.top, 100);
    EXPECT_EQ(station.windows.filter.width, 1000);
    EXPECT_EQ(station.decoderLink.settings.port.baudRate, 115200);
    EXPECT_EQ(station.gps.settings.speedIndex, 0);
    EXPECT_EQ(station.network.rawServerPort, 7001);
    EXPECT_EQ(station.view.options.colours.grid, 0xC0C0C0u);
    EXPECT_EQ(station.decoderLink.settings.i2cCode.bytes[3], 0);
    EXPECT_EQ(station.decoderLink.settings.i2cCode.count(), 0);
    EXPECT_EQ(station.watchList.entries[0].address, 0u);
}

TEST_F(InitFileTest, ToggleKeysFlipOncePerLine) {
    station.initFile.applyText(line("TagActive", "1") + "\n" + line("TagActive", "1") + "\n" +
                               line("HeartBeatActive", "1") + "\n" + line("TagActiveBeast", "0") +
                               "\n");
    EXPECT_FALSE(station.decoderLink.settings.timeTagOn);
    EXPECT_TRUE(station.decoderLink.settings.heartbeatOn);
    EXPECT_FALSE(station.decoderLink.settings.beastTimeTag);
    EXPECT_EQ(station.decoderLink.menus.heartbeatCaption, "disable heart beat");
}

TEST_F(InitFileTest, ChoiceKeysChooseTheirOption) {
    station.initFile.applyText(line("TransAlt5000ft", "0") + "\n" +  // sets the altitude anyway
                               line("Town_3M", "1") + "\n" + line("SymbolCircle", "0") + "\n" +
                               line("DecoderBeast", "1") + "\n" + line("AircraftDrop1hour", "1") +
                               "\n" + line("Coordinates2", "1") + "\n" + line("Heading180", "1") +
                               "\n" + line("Tag20MHz", "1") + "\n");
    EXPECT_EQ(station.view.options.transitionAltitude, 5000);
    EXPECT_EQ(station.view.options.townSize, TownSize::Above3M);
    EXPECT_EQ(station.view.options.symbol, SymbolMode::Aircraft);
    EXPECT_EQ(station.decoderLink.settings.choice, DecoderChoice::Beast);
    EXPECT_EQ(station.options.dropSeconds, 3600);
    EXPECT_EQ(station.view.options.coordinateFormat, CoordinateFormat::MinutesSeconds);
    EXPECT_TRUE(station.view.options.HeadingRange);
    EXPECT_EQ(station.options.tagClockHz, 20'000'000);
    EXPECT_TRUE(written("DecoderBeast"));
    EXPECT_FALSE(written("DecoderKestrel"));
}

TEST_F(InitFileTest, WatchAndCodeEntriesAreWrittenOnlyWhereTheyHoldSomething) {
    station.initFile.applyText(line("Watchlist2ident", "\"ABCDEFGHIJ\"") + "\n" +
                               line("Watchlist5AA", "$00ABCDEF") + "\n" +
                               line("Watchlist5activ", "1") + "\n" + line("I2C_Data0", "$02") +
                               "\n" + line("I2C_Data1", "$C2") + "\n" + line("I2C_Data2", "$30") +
                               "\n" + line("I2C_Data3", "$8C") + "\n");
    EXPECT_EQ(station.watchList.entries[1].ident, "ABCDEFGH");
    // The code's count byte decides how many bytes are written; byte 3 is beyond it.
    const std::string expected =
        line("I2C_off", "1") + "\r\n" + line("I2C_Data0", "$02") + "\r\n" +
        line("I2C_Data1", "$C2") + "\r\n" + line("I2C_Data2", "$30") + "\r\n" +
        line("Watchlist2ident", "\"ABCDEFGH\"") + "\r\n" + line("Watchlist2AA", "$00000000") +
        "\r\n" + line("Watchlist2activ", "0") + "\r\n" + line("Watchlist5ident", "\"\"") + "\r\n" +
        line("Watchlist5AA", "$00ABCDEF") + "\r\n" + line("Watchlist5activ", "1") + "\r\n" +
        line("HtmlPath", "\"\"") + "\r\n";
    EXPECT_NE(station.initFile.text().find(expected), std::string::npos) << station.initFile.text();
}

TEST_F(InitFileTest, RegionLinesLoadOnlyRegionsWhoseFilesAreThere) {
    station.maps.regions[1].enabled = true;  // "Europe UK" has its files
    station.maps.regions[2].enabled = true;
    station.initFile.applyText(line("MapsEuUK", "1") + "\n" + line("MapsEuWest", "1") + "\n");
    EXPECT_TRUE(station.maps.regions[1].checked);  // loaded: the entry is disabled
    EXPECT_FALSE(station.maps.regions[0].checked);
    EXPECT_FALSE(station.maps.regions[2].checked);
    EXPECT_TRUE(written("MapsEuUK"));
    EXPECT_FALSE(written("MapsEuNorth"));
}

// A save that fails part-way (here the file-size limit stops the write) leaves the old file.
TEST_F(InitFileTest, FailedSaveLeavesTheOldFileIntact) {
    const std::string path = station.initFile.path();
    writeFile(path, "the old settings\r\n");
    station.initFile.kept.htmlPath = std::string(20000, 'x');  // more than the limit below

    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old), 0);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool ok = station.initFile.SaveInit();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &old, nullptr);

    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(path), "the old settings\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path().toStdString()), {}), 1)
        << "the temporary file is removed";
    EXPECT_TRUE(station.memo1.lines().empty());

    EXPECT_TRUE(station.initFile.SaveInit());
    EXPECT_TRUE(readFile(path).starts_with("#Aerotrace-InitFile"));
}

TEST_F(InitFileTest, FolderThatCannotBeWrittenMakesNoFileAndNoMessage) {
    Station elsewhere{256, dir.path().toStdString() + "/missing/folder/"};
    EXPECT_FALSE(elsewhere.initFile.SaveInit());
    EXPECT_TRUE(elsewhere.memo1.lines().empty());
}

}  // namespace

namespace {

// A damaged settings file with a line of a megabyte: its lines are read in bounded memory,
// the long one cut and passed over, and the settings after it still count.
TEST_F(InitFileTest, OverlongLineIsPassedOverAndTheNextOnesRead) {
    writeFile(station.initFile.path(),
              std::string(1 << 20, 'x') + "\r\n" + line("ClientHost", "\"feed.example\"") + "\r\n");
    station.initFile.LoadInit();
    EXPECT_EQ(station.network.clientHost, "feed.example");
}

}  // namespace
