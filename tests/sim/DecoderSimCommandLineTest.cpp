// The simulated decoder's command line: asked for, the usage goes to standard output and the
// program ends well; a wrong command line says what is wrong and ends with 2.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "SimTestSupport.h"

using namespace aerotrace::simtest;

namespace {

TEST(DecoderSimCommandLine, HelpIsAnAnswerAndBadOptionsSayWhatIsWrong) {
    for (const char* ask : {"--help", "-h"}) {
        const ToolResult help = RunTool(kDecoderSim, {QString::fromLatin1(ask)});
        ASSERT_TRUE(help.finished) << ask;
        EXPECT_EQ(help.exitCode, 0) << ask;
        for (const char* option : {"--kestrel", "--gns5890", "--rxcontrol", "--beast", "--replay",
                                   "--speed", "--rate", "--link"})
            EXPECT_NE(help.out.find(option), std::string::npos) << ask << " " << option;
    }

    QTemporaryDir dir;
    const struct {
        QStringList args;
        const char* says;
    } bad[] = {
        {{}, "no decoder kind given"},
        {{"--beast", "--frobnicate"}, "unknown option --frobnicate"},
        {{"--kestrel", "twelve"}, "--kestrel needs a number"},
        {{"--beast", "--replay"}, "--replay needs a path"},
        {{"--beast", "--replay", dir.path() + "/none.rec"}, "cannot read"},
    };
    for (const auto& b : bad) {
        const ToolResult r = RunTool(kDecoderSim, b.args);
        EXPECT_EQ(r.exitCode, 2) << b.args.join(' ').toStdString();
        EXPECT_NE(r.err.find(std::string("aerotrace-decoder-sim: ") + b.says), std::string::npos)
            << b.args.join(' ').toStdString() << ": " << r.err;
    }
}

}  // namespace
