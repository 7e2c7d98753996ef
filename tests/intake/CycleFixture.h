#pragma once
// A station in a temporary program folder with the clock set, and the few outlets the cycle
// needs to see from outside: a decoder port that is open or not, a decoder link that records
// the offsets it is sent, a RAW-data client.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "station/Station.h"

namespace aerotrace::test {

// The decoder port: open or closed, with an optional action per intake step.
class PortStub : public SerialSourceOutlet {
  public:
    bool open = false;
    int workoffCalls = 0;
    std::function<void()> onWorkoff;
    bool portOpen() const override { return open; }
    bool Workoff() override {
        ++workoffCalls;
        if (onWorkoff) onWorkoff();
        return false;
    }
};

class DecoderLinkStub : public DecoderLinkOutlet {
  public:
    std::vector<int> sentOffsets;
    int mode = 0;
    int offset = 0;
    void setAgcOffset(int mV) override { sentOffsets.push_back(mV); }
    int decoderMode() const override { return mode; }
    int currentUrefOffset() const override { return offset; }
};

class RawClientStub : public RawClientOutlet {
  public:
    bool isActive = false;
    bool defaultHost = false;
    int startStops = 0;
    bool active() const override { return isActive; }
    bool atDefaultHost() const override { return defaultHost; }
    void RawClientStartStop() override {
        ++startStops;
        isActive = !isActive;
    }
    // Whether it wakes a resting cycle, and what it was asked.
    bool wakes = false;
    std::vector<bool> wakeRequests;
    bool wakeOnArrival(bool on) override {
        wakeRequests.push_back(on);
        return wakes;
    }
};

class CycleFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        station = std::make_unique<Station>(256, home.path().toStdString() + "/");
        station->clock.set(makeDayTime(2025, 7, 29, 12, 0, 0));
        station->cycle.serialSource = &port;
        station->cycle.decoderLink = &link;
        station->cycle.rawClient = &client;
        station->cycle.reset();
    }

    void runCycles(int n) {
        for (int i = 0; i < n; ++i) station->cycle.Timer1Timer();
    }

    QTemporaryDir home;
    PortStub port;
    DecoderLinkStub link;
    RawClientStub client;
    std::unique_ptr<Station> station;
};

}  // namespace aerotrace::test
