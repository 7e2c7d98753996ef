#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "persist/Logs.h"
#include "station/Station.h"
#include "tests/support/FileBytes.h"

using namespace aerotrace;
namespace fs = std::filesystem;

namespace {

using testsupport::readFile;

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

// A full disk: /dev/full takes the file open and fails every write that reaches it.
class FullDiskLogsTest : public LogsTest {
  protected:
    void SetUp() override {
        LogsTest::SetUp();
        if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
        fs::create_directories(station.programFolder + "log");
    }
    // The log of this name goes to the full device.
    void onFullDisk(const std::string& name) {
        fs::create_symlink("/dev/full", station.programFolder + "log/" + name);
    }
    int memoLinesWith(std::string_view text) const {
        int n = 0;
        for (const auto& line : station.memo1.lines()) n += line.find(text) != line.npos;
        return n;
    }
};

TEST_F(FullDiskLogsTest, MainLogThatCannotBeWrittenIsSaidOnceAndClosed) {
    onFullDisk("logfile-261221-0905.txt");
    station.options.mainLogEnabled = true;
    station.options.errorLogEnabled = true;
    station.logs.StartLog();
    station.logs.StartErrorLog();
    const std::string frame(60, 'F');
    for (int i = 0; i < 20000; ++i) station.logs.writeLnLog(frame);  // far past the buffer
    EXPECT_FALSE(station.logs.mainOn());
    station.logs.StopLog();
    station.logs.StopErrorLog();

    EXPECT_TRUE(station.logs.mainFailed());
    const std::string failure =
        "can not write log file " + station.logs.mainPath() + " - " + std::strerror(ENOSPC);
    EXPECT_EQ(memoLinesWith(failure), 1);
    EXPECT_EQ(station.memo1.lines().back(), "### " + failure);
    // The error log, on a disk with room, tells of it in its own words.
    EXPECT_EQ(
        readFile(station.logs.errorPath()),
        "Aerotrace-Error-LogFile    21.12.2026\r\nAEROTRACE 2.6\r\n09:05:30 : " + failure + "\r\n");
}

TEST_F(FullDiskLogsTest, FailureThatShowsOnlyAtTheCloseIsSaidToo) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(Logs&)> run;
    };
    const Case cases[] = {
        {"error log", "errorlog-261221-0905.txt",
         [](Logs& logs) {
             logs.StartErrorLog();
             logs.Elog("Decode");
             logs.StopErrorLog();
         }},
        {"serial log", "UsbLog-261221-0905.txt",
         [](Logs& logs) {
             logs.StartUsbLog();
             logs.serialChunk("*8D4840D6202CC371C32CE0576098;");
             logs.StopUsbLog();
         }},
        {"a tool's log", "tool.log",
         [this](Logs& logs) {
             ASSERT_TRUE(logs.StartLogFile(station.programFolder + "log/tool.log"));
             logs.writeLnLog("*8D4840D6202CC371C32CE0576098; 09:05:30 (000) DF17:");
             logs.StopLog();
         }},
    };
    station.options.errorLogEnabled = station.options.serialLogEnabled = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onFullDisk(c.file);
        const int before = memoLinesWith("### can not write log file ");
        c.run(station.logs);
        EXPECT_TRUE(station.logs.anyFailed());
        EXPECT_EQ(memoLinesWith("### can not write log file "), before + 1);
        EXPECT_EQ(memoLinesWith(std::string(c.file) + " - " + std::strerror(ENOSPC)), 1);
    }
}
