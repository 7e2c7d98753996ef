/*
 * Drives the log writers through one bundle of decoder parts and compares what they leave on disk
 * and in the memo. A log normally takes one path: its option is set, it is started, lines go in,
 * it is stopped, and only then is its file read, because text may still be pending before the
 * stop. A fixed clock and a fresh temporary folder make file names, header dates and line times
 * predictable. A second fixture links the expected file names to a device without room, so that
 * failures surface during writing or at the close.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "persist/Logs.h"
#include "tests/support/DecoderParts.h"
#include "tests/support/FileBytes.h"

using namespace aerotrace;
namespace fs = std::filesystem;

namespace {

using testsupport::readFile;

class LogsTest : public ::testing::Test {
  protected:
    // Declared before parts, because parts takes its folder from dir.path() while it is being
    // constructed.
    QTemporaryDir dir;
    testsupport::DecoderParts parts{256, dir.path().toStdString() + "/"};

    // The expected stamps derive from this time: 261221-0905 in file names, 21.12.2026 in headers
    // and 09:05:30 before error lines.
    void SetUp() override { parts.clock.set(makeDayTime(2026, 12, 21, 9, 5, 30)); }

    // Gives the bare file names in the log folder, or an empty list if the folder does not exist.
    // The order is whatever the directory iterator yields, so exact comparison suits only zero or
    // one file.
    std::vector<std::string> logFolder() const {
        std::vector<std::string> names;
        if (fs::exists(parts.programFolder + "log"))
            for (const auto& e : fs::directory_iterator(parts.programFolder + "log"))
                names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(LogsTest, MainLogHasTheStampedNameAndTwoHeaderLines) {
    parts.options.mainLogEnabled = true;
    parts.logs.StartLog();
    parts.logs.StartErrorLog();  // not enabled: no file
    // writeLog leaves the line open and writeLnLog completes it, so the two calls give one line
    // with one CRLF.
    parts.logs.writeLog("*8D; 09:05:30 (000) DF17:");
    parts.logs.writeLnLog("4840D6");
    parts.logs.StopLog();
    parts.logs.StopErrorLog();

    EXPECT_EQ(logFolder(), std::vector<std::string>{"logfile-261221-0905.txt"});
    EXPECT_EQ(readFile(parts.logs.mainPath()),
              "Aerotrace-LogFile    21.12.2026\r\nAEROTRACE 2.6\r\n"
              "*8D; 09:05:30 (000) DF17:4840D6\r\n");
}

TEST_F(LogsTest, PendingLineIsWrittenWhenTheLogEnds) {
    parts.options.mainLogEnabled = true;
    parts.logs.StartLog();
    parts.logs.writeLog("never ended");
    parts.logs.StopLog();
    EXPECT_TRUE(readFile(parts.logs.mainPath()).ends_with("\r\nnever ended\r\n"));
}

TEST_F(LogsTest, LogWithNothingBeyondItsHeaderIsDeleted) {
    parts.options.errorLogEnabled = true;
    parts.options.serialLogEnabled = true;
    parts.logs.StartErrorLog();
    parts.logs.StartUsbLog();
    // The explicit length 8 keeps the zero byte, at which a plain literal would end. The serial
    // log must pass the chunk on raw, wrapped in >> and <<, while the error log gets no line and
    // loses its file.
    parts.logs.serialChunk(std::string("*8D\r\n\x1a\x00;", 8));
    parts.logs.StopErrorLog();
    parts.logs.StopUsbLog();

    EXPECT_EQ(logFolder(), std::vector<std::string>{"UsbLog-261221-0905.txt"});
    // The 66 bytes are 37 for the first header line, 15 for the second, and 14 for the chunk with
    // its marks and CRLF.
    EXPECT_EQ(readFile(parts.logs.serialPath()),
              std::string("Aerotrace-USB-LogFile    21.12.2026\r\nAEROTRACE 2.6\r\n"
                          ">>*8D\r\n\x1a\x00;<<\r\n",
                          66));
}

TEST_F(LogsTest, ErrorLinesCarryTheTime) {
    parts.options.errorLogEnabled = true;
    parts.logs.StartErrorLog();
    parts.logs.Elog("Workoff");
    parts.logs.StopErrorLog();
    EXPECT_TRUE(readFile(parts.logs.errorPath()).ends_with("\r\n09:05:30 : Workoff\r\n"));
}

TEST_F(LogsTest, DisabledLogsIgnoreEveryCall) {
    parts.logs.StartLog();
    parts.logs.writeLog("x");
    parts.logs.writeLnLog("y");
    parts.logs.Elog("z");
    parts.logs.serialChunk("w");
    parts.logs.StopLog();
    EXPECT_FALSE(parts.logs.mainOn());
    EXPECT_TRUE(logFolder().empty());
}

TEST_F(LogsTest, RunInTheSameMinuteOverwritesTheEarlierLog) {
    parts.options.mainLogEnabled = true;
    parts.logs.StartLog();
    parts.logs.writeLnLog("first run");
    parts.logs.StopLog();
    // The clock has not moved, so the second start arrives at the same file name and must replace
    // the content, not append to it.
    parts.logs.StartLog();
    parts.logs.writeLnLog("second run");
    parts.logs.StopLog();
    const std::string text = readFile(parts.logs.mainPath());
    EXPECT_EQ(text.find("first run"), std::string::npos);
    EXPECT_NE(text.find("second run"), std::string::npos);
}

}  // namespace

// A full disk: /dev/full takes the file open and fails every write that reaches it.
class FullDiskLogsTest : public LogsTest {
  protected:
    // The base set-up supplies the clock whose stamp the link names repeat. GTEST_SKIP leaves this
    // function and keeps the test body from running. The log folder must exist before a link can
    // be placed in it, which is earlier than any log is started.
    void SetUp() override {
        LogsTest::SetUp();
        if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
        fs::create_directories(parts.programFolder + "log");
    }
    // The log of this name goes to the full device.
    void onFullDisk(const std::string& name) {
        fs::create_symlink("/dev/full", parts.programFolder + "log/" + name);
    }
    int memoLinesWith(std::string_view text) const {
        int n = 0;
        for (const auto& line : parts.memo1.lines()) n += line.find(text) != line.npos;
        return n;
    }
};

TEST_F(FullDiskLogsTest, MainLogThatCannotBeWrittenIsSaidOnceAndClosed) {
    onFullDisk("logfile-261221-0905.txt");
    parts.options.mainLogEnabled = true;
    parts.options.errorLogEnabled = true;
    parts.logs.StartLog();
    parts.logs.StartErrorLog();
    const std::string frame(60, 'F');
    // Each line is 62 bytes with its CRLF, so the loop offers 1,240,000 bytes. The failure appears
    // once buffered text reaches the device, and the log must be off even before StopLog.
    for (int i = 0; i < 20000; ++i) parts.logs.writeLnLog(frame);  // far past the buffer
    EXPECT_FALSE(parts.logs.mainOn());
    parts.logs.StopLog();
    parts.logs.StopErrorLog();

    EXPECT_TRUE(parts.logs.mainFailed());
    const std::string failure =
        "can not write log file " + parts.logs.mainPath() + " - " + std::strerror(ENOSPC);
    // Neither the remaining writes nor StopLog may repeat the message.
    EXPECT_EQ(memoLinesWith(failure), 1);
    EXPECT_EQ(parts.memo1.lines().back(), "### " + failure);
    // The error log, on a disk with room, tells of it in its own words.
    EXPECT_EQ(
        readFile(parts.logs.errorPath()),
        "Aerotrace-Error-LogFile    21.12.2026\r\nAEROTRACE 2.6\r\n09:05:30 : " + failure + "\r\n");
}

// So little is written here that it stays buffered, and the device's refusal comes up only when
// the stop flushes it.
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
             // StartLogFile takes a full path and works although mainLogEnabled is not set in this
             // test. A failed ASSERT_TRUE leaves just the lambda, not the test.
             ASSERT_TRUE(logs.StartLogFile(parts.programFolder + "log/tool.log"));
             logs.writeLnLog("*8D4840D6202CC371C32CE0576098; 09:05:30 (000) DF17:");
             logs.StopLog();
         }},
    };
    parts.options.errorLogEnabled = parts.options.serialLogEnabled = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onFullDisk(c.file);
        // The memo keeps the messages of earlier cases, so each case is judged by a growth of
        // exactly one.
        const int before = memoLinesWith("### can not write log file ");
        c.run(parts.logs);
        EXPECT_TRUE(parts.logs.anyFailed());
        EXPECT_EQ(memoLinesWith("### can not write log file "), before + 1);
        EXPECT_EQ(memoLinesWith(std::string(c.file) + " - " + std::strerror(ENOSPC)), 1);
    }
}
