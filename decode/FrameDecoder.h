#pragma once
// Empties the frame ring: parity, the aircraft of each frame, its fields, the decoded line.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "decode/FrameContext.h"
#include "intake/FrameRing.h"
#include "station/Outlets.h"

namespace aerotrace {

class Station;

class FrameDecoder {
  public:
    static constexpr uint32_t kInterrogatorCountLimit = 1'000'000'000;
    static constexpr int kHighestInterrogator = 80;

    explicit FrameDecoder(Station& station);

    // Decodes every frame waiting in the ring, oldest first. A decoder status frame that
    // asks for it ends the run early; the frames behind it wait for the next run.
    void Decode();

    // One line to the decoded-data list, when it is shown.
    void ShowDecodedLine(std::string_view text);
    // Repaints the map after a position, at most every 14 cycles.
    void Airplot();
    // A click on the decoded-data list switches the listing of decoded lines on or off.
    void Memo2Click();

    // The checks that find a frame's aircraft. Both give the slot, or -1 when the frame is
    // dropped. For the formats whose address is overlaid on the parity (DF0 4 5 16 20 21 24):
    int CheckAddressParity(FrameContext& ctx);
    // For the formats that announce their address (DF11 17 18 19):
    int CheckAnnouncedAddress(FrameContext& ctx);
    // Counts a DF11 interrogator code; true from its fourth sighting on. ctx.slot is the
    // replying aircraft's slot (-1 while unknown).
    bool AcceptInterrogator(int code, const FrameContext& ctx);

    // How often each DF11 interrogator code 0..80 has been seen.
    std::array<uint32_t, 81> interrogatorCounts{};

    // The working record of the frame decoded last (or being decoded).
    const FrameContext& context() const { return ctx_; }

    // Where the lines of each frame go: the station's servers, or stand-ins.
    RawDataServerOutlet* rawServer = nullptr;
    DecodedDataServerOutlet* decodedServer = nullptr;

  private:
    // Frames whose table entries are loaded together before they are decoded: a cycle's at
    // 10,000 frames a second, and few enough that what is loaded stays cached until used.
    static constexpr int kWarmBatch = 256;
    // Loads the table entries of the frame just taken and of the frames behind it, up to a
    // batch; returns how many frames that covered.
    int warmTables();

    // Starts the context and the main-log line of the frame just taken from the ring.
    void beginFrame();
    void forwardRaw();
    // Runs the format's check and decoders; false when the run of Decode must end now.
    bool dispatch();
    bool decodeStatusFrame();
    void endFrame();
    // Whether the decoded line has a reader: the decoded-data list or the main log.
    bool decodedLineWanted() const;
    // The parity failure of an announced address, in the main log.
    void logParityFailure();
    // Writes the part of the line from `from` on to the main log.
    void logLineFrom(std::size_t from);
    void closeLogLine();
    void appendAddressPart(int interrogator);

    Station& station_;
    FrameContext ctx_;
    std::string rawText_;  // the frame for the RAW-data server
    std::string logText_;  // one piece of the main-log line
    std::array<uint32_t, kWarmBatch> warmAddresses_{};
    std::array<uint32_t, kWarmBatch> warmPositioned_{};  // those of position frames
    bool logLineOpen_ = false;
};

}  // namespace aerotrace
