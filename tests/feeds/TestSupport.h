#pragma once
// Shared pieces of the decoder-link tests: a Qt application for the whole run, a bare
// pseudo-terminal whose far end the test reads and writes itself, a simulated decoder on its
// own thread, and a station in a temporary folder.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sim/SimulatedDecoder.h"
#include "station/Outlets.h"
#include "station/Station.h"
#include "tests/support/RecordingMessageBox.h"

namespace aerotrace::test {

// The far end of a pseudo-terminal; the link opens portPath().
class RawPty {
  public:
    RawPty();
    ~RawPty();
    const std::string& portPath() const { return path_; }
    // What the link has written: waits (up to seconds) until at least `count` bytes are
    // there, then takes them and whatever follows them closely. The terminal passes bytes on
    // from a kernel worker, late on a loaded machine.
    std::string takeWritten(std::size_t count);
    // Success when what the link wrote, taken as above, is `expected` exactly.
    ::testing::AssertionResult wrote(std::string_view expected);
    // Bytes the link will find waiting.
    void send(std::string_view bytes);
    // The cable pulled.
    void hangUp();

  private:
    int master_ = -1;
    int keep_ = -1;
    std::string path_;
};

// A simulated decoder polled on a thread of its own while the test drives the link.
class SimThread {
  public:
    // ahead: the thread runs ahead of busy ones where the system allows it, for a program in
    // another process that gives the decoder its read time-out to answer and cannot be
    // made to wait for it as the station in this process is (see LinkStation).
    explicit SimThread(SimulatedDecoderConfig config, bool ahead = false);
    ~SimThread();
    SimulatedDecoder& decoder() { return decoder_; }
    const std::string& portPath() const { return decoder_.portPath(); }
    // The commands received, each as sent.
    std::vector<std::string> received() const { return decoder_.received(); }
    // The commands received once there are at least `count` of them and the last is `last`
    // (or after seconds of waiting): for commands the link sends without reading an answer,
    // which may still be on their way.
    std::vector<std::string> receivedThrough(std::string_view last, std::size_t count) const;
    // Stops the thread and closes the terminal as a pulled cable would.
    void hangUp();

  private:
    SimulatedDecoder decoder_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

using testsupport::RecordingMessageBox;

// A station in a temporary folder whose link talks to the given terminal; with a simulated
// decoder, to the simulator's terminal through a port that lets it answer every command
// before the link reads (a decoder answers well within the read time-out; a test thread on a
// loaded machine may not be scheduled that soon).
struct LinkStation {
    explicit LinkStation(const std::string& portPath);
    explicit LinkStation(SimThread& sim);
    ~LinkStation();
    DecoderLink& link() { return station->decoderLink; }
    bool memoHas(std::string_view line) const { return station->memo1.contains(line); }

    QTemporaryDir folder;
    RecordingMessageBox box;
    std::unique_ptr<Station> station;
};

}  // namespace aerotrace::test
