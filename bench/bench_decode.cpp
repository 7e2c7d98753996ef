// Cutting plus decoding over a realistic mix of long and short frames, on one core.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "decode/FrameCrc.h"
#include "tests/support/DecoderParts.h"

using namespace aerotrace;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes fromHex(const char* hex) {
    Bytes out;
    for (const char* p = hex; p[0] && p[1]; p += 2)
        out.push_back(uint8_t(std::stoi(std::string(p, 2), nullptr, 16)));
    return out;
}

// Puts the parity into the last three bytes: the plain parity for an announced address,
// parity XOR address for the formats that overlay the address on it.
Bytes withParity(Bytes frame, uint32_t overlay) {
    const std::size_t n = frame.size();
    const uint32_t parity = FrameCrc(frame.data(), n - 3) ^ overlay;
    frame[n - 3] = uint8_t(parity >> 16);
    frame[n - 2] = uint8_t(parity >> 8);
    frame[n - 1] = uint8_t(parity);
    return frame;
}

std::string textForm(const Bytes& frame) {
    std::string s = "*";
    char digits[3];
    for (uint8_t b : frame) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        s += digits;
    }
    return s + ";\r\n";
}

// A minute of traffic from a handful of aircraft: about 40 % extended squitters
// (identification, position pairs, velocity), 15 % all-call replies, 45 % surveillance and
// Comm-B replies of the same aircraft.
std::string trafficMix(int frames) {
    const std::vector<Bytes> squitters = {
        fromHex("8D4840D6202CC371C32CE0576098"),  // identification
        fromHex("8D40621D58C382D690C8AC2863A7"),  // airborne position, even
        fromHex("8D40621D58C386435CC412692AD6"),  // airborne position, odd
        fromHex("8D485020994409940838175B284F"),  // velocity over ground
        fromHex("8DA05F219B06B6AF189400CBC33F"),  // airspeed and heading
    };
    const uint32_t addresses[] = {0x4840D6, 0x40621D, 0x485020, 0xA05F21};
    std::vector<Bytes> replies;
    for (uint32_t a : addresses) {
        replies.push_back(
            withParity({0x5D, uint8_t(a >> 16), uint8_t(a >> 8), uint8_t(a), 0, 0, 0}, 0));
        replies.push_back(withParity(fromHex("20001838000000"), a));  // DF4, 38000 ft
        replies.push_back(withParity(fromHex("28001A2B000000"), a));  // DF5, squawk
        replies.push_back(withParity(fromHex("A0001838200000000000000000"
                                             "00"),
                                     a));                                           // DF20
        replies.push_back(withParity(fromHex("A8001A2B30000000000000000000"), a));  // DF21
    }
    std::mt19937 random(1090);
    std::string text;
    for (int i = 0; i < frames; ++i) {
        const int pick = int(random() % 100);
        if (pick < 40)
            text += textForm(squitters[random() % squitters.size()]);
        else if (pick < 55)
            text += textForm(replies[(random() % 4) * 5]);
        else
            text += textForm(replies[(random() % 4) * 5 + 1 + random() % 4]);
    }
    return text;
}

struct Bench {
    QTemporaryDir dir;
    // The decoding parts alone: no servers, no serial link.
    std::unique_ptr<testsupport::DecoderParts> parts;
    explicit Bench(int capacity) {
        parts =
            std::make_unique<testsupport::DecoderParts>(capacity, dir.path().toStdString() + "/");
        parts->clock.set(makeDayTime(2026, 12, 21, 12));
        parts->memo1.setKeepLines(false);
        parts->memo2.setKeepLines(false);
    }
    void feed(std::string_view chunk) {
        Intake& intake = parts->intake;
        while (intake.serialChunkArrived(chunk) == CutResult::RingFull) {
            parts->decoder.Decode();
            chunk = {};
        }
        parts->decoder.Decode();
    }
};

constexpr int kFrames = 20000;

// The intake as the main cycle feeds it: about 8 kB per cycle.
void BM_CutAndDecode(benchmark::State& state) {
    const std::string text = trafficMix(kFrames);
    Bench bench(16384);
    bench.parts->options.decodedListVisible = state.range(0) != 0;
    bench.feed(text);  // the aircraft are known from here on
    for (auto _ : state) {
        for (std::size_t at = 0; at < text.size(); at += 8192)
            bench.feed(std::string_view(text).substr(at, 8192));
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CutAndDecode)->Arg(0)->Arg(1)->ArgName("decoded_list")->Unit(benchmark::kMillisecond);

}  // namespace
