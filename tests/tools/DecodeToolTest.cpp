// The aerotrace-decode tool as a user runs it: a recording in, decoded lines out.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const QString kTool = QStringLiteral(AEROTRACE_BINARY_DIR "/aerotrace-decode");
const std::string kTraffic = AEROTRACE_TRAFFIC_DIR;

struct ToolRun {
    int exitCode = -1;
    std::vector<std::string> lines;  // standard output
    std::string errors;              // standard error
};

// workingFolder: where the tool runs (names of data files are tried there first).
ToolRun decode(const QStringList& arguments, const QByteArray& input = {},
               const QString& workingFolder = {}) {
    QProcess process;
    if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
    process.start(kTool, arguments);
    EXPECT_TRUE(process.waitForStarted());
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    ToolRun run;
    run.exitCode = process.exitCode();
    std::istringstream out(process.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(out, line);) run.lines.push_back(line);
    run.errors = process.readAllStandardError().toStdString();
    return run;
}

void writeFile(const QString& path, const std::string& text) {
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

class DecodeTool : public ::testing::Test {
  protected:
    QTemporaryDir home;
    QString homeArg() const { return home.path(); }
};

TEST_F(DecodeTool, DecodesTimedAndUntimedLinesUpToTheLastFrame) {
    // The last frame is followed by nothing: it must still be decoded at the end of input.
    const ToolRun run = decode({"--home", homeArg(), "-"},
                               "1446332400.125 *8D4840D6202CC371C32CE0576098;\r\n"
                               "*5D4840D6C1A2B3;\n");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 1u);  // the DF11 fails its parity
    EXPECT_EQ(run.lines[0], "4840D6 Extended-squitt. Netherlands  Id:KLM1023   CA:L2-air  ");
}

TEST_F(DecodeTool, MissingFileExitsWithTwoAndOneLine) {
    const ToolRun run = decode({"--home", homeArg(), home.filePath("absent.rec")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_NE(run.errors.find("absent.rec"), std::string::npos);
}

TEST_F(DecodeTool, WrongOptionExitsWithTwo) {
    EXPECT_EQ(decode({"--receiver", "north"}).exitCode, 2);
    EXPECT_EQ(decode({"--frobnicate"}).exitCode, 2);
}

TEST_F(DecodeTool, MissingDataFilesAreReportedOnceAndDecodingGoesOn) {
    const ToolRun run =
        decode({"--home", homeArg(), QString::fromStdString(kTraffic + "/short_flights.rec")}, {},
               homeArg());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_GT(run.lines.size(), 400u);
    const std::string missing =
        "###load error: " + homeArg().toStdString() + "/extra/icao24plus.txt";
    const std::size_t first = run.errors.find(missing);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(run.errors.find(missing, first + 1), std::string::npos);
}

TEST_F(DecodeTool, BinaryCaptureWithDoubledEscapesDecodes) {
    const ToolRun run = decode(
        {"--binary", "--home", homeArg(), QString::fromStdString(kTraffic + "/sample_beast.bin")});
    EXPECT_EQ(run.exitCode, 0);
    // Every line is a decoded frame: six address digits, a blank, a type name.
    ASSERT_GT(run.lines.size(), 150u);
    for (const std::string& line : run.lines) {
        ASSERT_GE(line.size(), 24u) << line;
        EXPECT_EQ(line.find_first_not_of("0123456789ABCDEF"), 6u) << line;
    }
}

TEST_F(DecodeTool, ReceiverOptionGivesPositionsNearTheTruth) {
    // A public airborne position pair: the odd message lies at 52.2658 N 3.9389 E, the even
    // one at 52.2572 N 3.9194 E. With the receiver given and every airborne target within
    // 180 NM, the odd message alone is decoded locally; the even one completes the pair.
    const ToolRun run = decode({"--home", homeArg(), "--receiver", "52.0,4.0", "--air180", "-"},
                               "1446332400.0 *8D40621D58C386435CC412692AD6;\n"
                               "1446332401.0 *8D40621D58C382D690C8AC2863A7;\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    const double truth[2][2] = {{52.2658, 3.9389}, {52.2572, 3.9194}};
    for (int i = 0; i < 2; ++i) {
        const std::string& line = run.lines[i];
        const std::size_t b = line.find("B:"), l = line.find("L:");
        ASSERT_NE(b, std::string::npos) << line;
        ASSERT_NE(l, std::string::npos) << line;
        EXPECT_NEAR(std::stod(line.substr(b + 2)), truth[i][0], 0.0002) << line;
        EXPECT_NEAR(std::stod(line.substr(l + 2)), truth[i][1], 0.0002) << line;
    }
}

TEST_F(DecodeTool, PairIsJudgedByTheTimesOfItsOwnLines) {
    // The pair above without a receiver: only a pair within 10 s gives a position, whenever
    // the line after it comes.
    struct Case {
        const char* name;
        const char* oddAt;
        const char* nextAt;
        bool position;
    };
    const Case cases[] = {{"2sApartThenAMinuteQuiet", "1446332402.0", "1446332462.0", true},
                          {"11sApartThenBusy", "1446332411.0", "1446332412.0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = std::string("1446332400.0 *8D40621D58C382D690C8AC2863A7;\n") +
                                  c.oddAt + " *8D40621D58C386435CC412692AD6;\n" + c.nextAt +
                                  " *8D4840D6202CC371C32CE0576098;\n";
        const ToolRun run = decode({"--home", homeArg(), "-"}, QByteArray::fromStdString(input));
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_EQ(run.lines.size(), 3u);
        EXPECT_EQ(run.lines[1].find("B:") != std::string::npos, c.position) << run.lines[1];
    }
}

TEST_F(DecodeTool, TimesBeyondTheCalendarAreNoTimeAndSaidOnce) {
    const ToolRun run = decode({"--home", homeArg(), "-"},
                               "1e21 *8D4840D6202CC371C32CE0576098;\n"
                               "1000000000000000000000 *8D4840D6202CC371C32CE0576098;\n"
                               "10000000000000000 *8D4840D6202CC371C32CE0576098;\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines.size(), 3u);  // "1e21" is no time: all of that line is its chunk
    const std::string said = "### replay: a time out of range is taken as no time";
    const std::size_t first = run.errors.find(said);
    ASSERT_NE(first, std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find(said, first + 1), std::string::npos);
}

TEST_F(DecodeTool, LogOptionWritesOneMainLogLinePerFrame) {
    const QString log = home.filePath("frames.log");
    const ToolRun run = decode({"--home", homeArg(), "--log", log, "-"},
                               "1446332400.5 *8D4840D6202CC371C32CE0576098;\n"
                               "1446332401.5 *8D4840D6202CC371C32CE0576098;\n");
    ASSERT_EQ(run.exitCode, 0);
    std::ifstream in(log.toStdString(), std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.rfind("*8D4840D6202CC371C32CE0576098; ", 0), 0u) << first;
    EXPECT_NE(first.find(" DF17:"), std::string::npos) << first;
    EXPECT_TRUE(first.ends_with("\r")) << "lines end with CR LF";
}

TEST_F(DecodeTool, AirportFileIsReadAndCounted) {
    writeFile(home.filePath("airports.txt"),
              "EDDL:DUS:DUSSELDORF:DUSSELDORF:GERMANY:051:017:021:N:006:046:005:E:00147\r\n"
              "XXXX:N/A:NOWHERE:NONE:NONE:000:000:000:N:000:000:000:E:00000\r\n");
    const ToolRun run =
        decode({"--home", homeArg(), "--airports", home.filePath("airports.txt"), "-"}, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find("1 Airports loaded"), std::string::npos) << run.errors;
    EXPECT_EQ(decode({"--airports", home.filePath("none.txt"), "-"}).exitCode, 2);
}

TEST_F(DecodeTool, AirportsOfTheProgramFolderAreLoadedWithoutTheOption) {
    QDir(home.path()).mkpath(QStringLiteral("extra"));
    writeFile(home.filePath("extra/GlobalAirportDatabase_dos.txt"),
              "EDDL:DUS:DUSSELDORF:DUSSELDORF:GERMANY:051:017:021:N:006:046:005:E:00147\r\n"
              "EDDK:CGN:KOLN:KOLN:GERMANY:050:052:000:N:007:008:000:E:00302\r\n");
    const ToolRun run = decode({"--home", homeArg(), "-"}, "", home.filePath("extra"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find("2 Airports loaded"), std::string::npos) << run.errors;
}

// A file that is no airport file and has no line end in half a gigabyte (a sparse file, so
// nothing is written): reading it must not take memory in step with its size.
TEST_F(DecodeTool, AirportFileWithoutLineEndsIsReadInBoundedMemory) {
    const QString huge = home.filePath("huge.txt");
    writeFile(huge, "");
    std::filesystem::resize_file(huge.toStdString(), std::uintmax_t(1) << 29);
    const ToolRun run = decode({"--home", homeArg(), "--airports", huge, "-"}, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find("0 Airports loaded"), std::string::npos) << run.errors;
    rusage children{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(children.ru_maxrss, 256L * 1024) << "kB at the peak";
}

TEST_F(DecodeTool, LogThatCannotBeWrittenFailsTheRun) {
    if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    std::string frames;
    for (int i = 0; i < 3000; ++i) frames += "*8D4840D6202CC371C32CE0576098;\n";
    const ToolRun run =
        decode({"--home", homeArg(), "--log", "/dev/full", "-"}, QByteArray::fromStdString(frames));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.lines.size(), 3000u);  // the decoding itself went on
    const std::string failure = "### can not write log file /dev/full - No space left on device";
    const std::size_t at = run.errors.find(failure);
    ASSERT_NE(at, std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find(failure, at + 1), std::string::npos) << "said once";
}

}  // namespace
