// Cutting the GPS receiver's bytes into sentences: line ends, checksums, pieces that arrive
// apart, and input that never forms a sentence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gps/NmeaBuffer.h"

namespace aerotrace {
namespace {

const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";

// Drains the buffer until takeSentence() returns false. A bad sentence has to be passed over
// within one call: if it gave false, the loop would stop there and miss the good sentence behind
// it.
std::vector<std::string> takeAll(NmeaBuffer& buffer) {
    std::vector<std::string> out;
    std::string s;
    while (buffer.takeSentence(s)) out.push_back(s);
    return out;
}

TEST(NmeaBuffer, CutsSentencesAndPassesOverBadOnes) {
    // Neither constant has a line end, so the cases add their own. Of the two damaged GGA
    // sentences, the first has a G, which is no hexadecimal digit; in the second 08 became 09,
    // which flips one bit and makes the sum 46 where the sentence says 47.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> sentences;
    } cases[] = {
        {"CR LF, CR and LF end a sentence",
         kRmc + "\r\n" + kGga + "\r" + kRmc + "\n",
         {kRmc, kGga, kRmc}},
        {"bytes before the $ are dropped", "\x01\xFFnoise" + kGga + "\r\n", {kGga}},
        {"lower-case checksum digits that match",
         "$GPGLL,4916.45,N,12311.12,W,225444,A,*1d\r\n",
         {"$GPGLL,4916.45,N,12311.12,W,225444,A,*1d"}},
        {"a wrong checksum is dropped, the next one taken",
         "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B\r\n" + kGga + "\r\n",
         {kGga}},
        {"a damaged character fails the checksum",
         "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*G7\r\n"
         "$GPGGA,123519,4807.038,N,01131.000,E,1,09,0.9,545.4,M,46.9,M,,*47\r\n",
         {}},
        {"without a * third from the end it is taken unchecked",
         "$GPGLL,4916.45,N,12311.12,W,225444,A\r\n",
         {"$GPGLL,4916.45,N,12311.12,W,225444,A"}},
        {"shorter than 7 characters", "$GP*0\r\n$GPXX\r\n" + kGga + "\r\n", {kGga}},
        {"an unfinished sentence stays", kGga + "\r\n" + kRmc.substr(0, 20), {kGga}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new buffer for each case, so that bytes one case leaves pending cannot join the next.
        NmeaBuffer buffer;
        buffer.append(c.bytes);
        EXPECT_EQ(takeAll(buffer), c.sentences);
    }
}

TEST(NmeaBuffer, ASentenceInPiecesIsTakenOnceWhole) {
    NmeaBuffer buffer;
    std::vector<std::string> got;
    const std::string stream = kRmc + "\r\n" + kGga + "\r\n";
    // With its CR LF the RMC sentence is 70 characters and ends exactly with the tenth piece. The
    // GGA sentence is 67 and ends in a piece of 4, where substr() stops at the end by itself.
    // Taking after each piece shows that a sentence comes neither early nor twice.
    for (std::size_t i = 0; i < stream.size(); i += 7) {
        buffer.append(std::string_view(stream).substr(i, 7));
        for (const std::string& s : takeAll(buffer)) got.push_back(s);
    }
    EXPECT_EQ(got, (std::vector<std::string>{kRmc, kGga}));
    EXPECT_TRUE(buffer.pending().empty());
}

// A port that sends no "$" or no line end must not make the buffer grow; a sentence after
// the junk is still found.
TEST(NmeaBuffer, JunkAndEndlessLinesStayBounded) {
    const struct {
        const char* name;
        std::string chunk;
    } junk[] = {
        {"no $ at all", std::string(4000, 'x') + "\r\n"},
        {"a $ and no line end", "$GPGSV" + std::string(4000, '1')},
        {"many $ and no line end",
         [] {
             // Twelve characters a round: the loop stops after 334 rounds, at 4008.
             std::string s;
             while (s.size() < 4000) s += "$GPGGA,1,2,3";
             return s;
         }()},
    };
    for (const auto& j : junk) {
        SCOPED_TRACE(j.name);
        NmeaBuffer buffer;
        // About 800,000 characters go through in each case, far more than a buffer that merely
        // grows slowly could hide.
        for (int i = 0; i < 200; ++i) {
            buffer.append(j.chunk);
            EXPECT_TRUE(takeAll(buffer).empty());
            ASSERT_LE(buffer.pending().size(), NmeaBuffer::kMaxPendingChars);
        }
        // The line end closes what was kept (a piece of junk at most) before the sentence.
        buffer.append("\r\n" + kRmc + "\r\n");
        const std::vector<std::string> after = takeAll(buffer);
        // back() below needs at least one element, so the test stops here if there is none.
        ASSERT_FALSE(after.empty());
        // A piece without a * third from its end is taken unchecked, so kept junk such as
        // "$GPGSV111..." can come out as a sentence of its own.
        EXPECT_LE(after.size(), 2u);
        EXPECT_EQ(after.back(), kRmc);
    }
}

}  // namespace
}  // namespace aerotrace
