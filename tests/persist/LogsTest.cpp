#include "persist/Logs.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "station/Station.h"

using namespace aerotrace;
namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LogsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Station station{256, dir.path().toStdString() + "/"};

    void SetUp() override { station.clock.set(makeDayTime(2026, 12, 21, 9, 5, 30)); }

    std::vector<std::string> logFolder() const {
        std::vector<std::string> names;
        if (fs::exists(station.programFolder + "log"))
            for (const auto& e : fs::directory_iterator(station.programFolder + "log"))
                names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(LogsTest, MainLogHasTheStampedNameAndTwoHeaderLines) {
    station.options.mainLogEnabled = true;
    station.logs.StartLog();
    station.logs.StartErrorLog();  // not enabled: no file
    station.logs.writeLog("*8D; 09:05:30 (000) DF17:");
    station.logs.writeLnLog("4840D6");
    station.logs.StopLog();
    station.logs.StopErrorLog();

    EXPECT_EQ(logFolder(), std::vector<std::string>{"logfile-261221-0905.txt"});
    EXPECT_EQ(readFile(station.logs.mainPath()),
              "Aerotrace-LogFile    21.12.2026\r\nAEROTRACE 2.6\r\n"
              "*8D; 09:05:30 (000) DF17:4840D6\r\n");
}

TEST_F(LogsTest, PendingLineIsWrittenWhenTheLogEnds) {
    station.options.mainLogEnabled = true;
    station.logs.StartLog();
    station.logs.writeLog("never ended");
    station.logs.StopLog();
    EXPECT_TRUE(readFile(station.logs.mainPath()).ends_with("\r\nnever ended\r\n"));
}

TEST_F(LogsTest, LogWithNothingBeyondItsHeaderIsDeleted) {
    station.options.errorLogEnabled = true;
    station.options.serialLogEnabled = true;
    station.logs.StartErrorLog();
    station.logs.StartUsbLog();
    station.logs.serialChunk(std::string("*8D\r\n\x1a\x00;", 8));
    station.logs.StopErrorLog();
    station.logs.StopUsbLog();

    EXPECT_EQ(logFolder(), std::vector<std::string>{"UsbLog-261221-0905.txt"});
    EXPECT_EQ(readFile(station.logs.serialPath()),
              std::string("Aerotrace-USB-LogFile    21.12.2026\r\nAEROTRACE 2.6\r\n"
                          ">>*8D\r\n\x1a\x00;<<\r\n",
                          66));
}

TEST_F(LogsTest, ErrorLinesCarryTheTime) {
    station.options.errorLogEnabled = true;
    station.logs.StartErrorLog();
    station.logs.Elog("Workoff");
    station.logs.StopErrorLog();
    EXPECT_TRUE(readFile(station.logs.errorPath()).ends_with("\r\n09:05:30 : Workoff\r\n"));
}

TEST_F(LogsTest, DisabledLogsIgnoreEveryCall) {
    station.logs.StartLog();
    station.logs.writeLog("x");
    station.logs.writeLnLog("y");
    station.logs.Elog("z");
    station.logs.serialChunk("w");
    station.logs.StopLog();
    EXPECT_FALSE(station.logs.mainOn());
    EXPECT_TRUE(logFolder().empty());
}

TEST_F(LogsTest, RunInTheSameMinuteOverwritesTheEarlierLog) {
    station.options.mainLogEnabled = true;
    station.logs.StartLog();
    station.logs.writeLnLog("first run");
    station.logs.StopLog();
    station.logs.StartLog();
    station.logs.writeLnLog("second run");
    station.logs.StopLog();
    const std::string text = readFile(station.logs.mainPath());
    EXPECT_EQ(text.find("first run"), std::string::npos);
    EXPECT_NE(text.find("second run"), std::string::npos);
}

}  // namespace
