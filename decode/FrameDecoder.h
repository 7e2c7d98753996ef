#pragma once
// Empties the frame ring: parity, the aircraft of each frame, its fields, the decoded line;
// the apply step then acts on what each frame brought.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "decode/FrameApply.h"
#include "decode/FrameContext.h"
#include "decode/Interrogators.h"
#include "decode/TableWarmup.h"
#include "intake/FrameRing.h"

namespace aerotrace {

class AircraftDatabase;
class CprDecoder;
class HeartbeatRing;
class Logs;
class PlaneTable;
struct Outlets;
struct StationCounters;
struct StationOptions;
struct StatusTexts;

// What the frame decoder reads and writes.
struct FrameDecoderParts {
    FrameRing& ring;
    PlaneTable& planes;
    const AircraftDatabase& airframes;  // the country of an address
    Logs& logs;
    const StationOptions& options;
    StationCounters& counters;
    StatusTexts& status;  // the decoder status texts of a status frame
    CprDecoder& cpr;
    HeartbeatRing& heartbeat;  // the samples of the status frames
    const Outlets& outlets;    // the decoder status window and the interrogator timeline
    FrameApply& apply;
};

class FrameDecoder {
  public:
    static constexpr uint32_t kInterrogatorCountLimit = 1'000'000'000;
    static constexpr int kHighestInterrogator = 80;

    explicit FrameDecoder(const FrameDecoderParts& parts);

    // Decodes every frame waiting in the ring, oldest first. A decoder status frame that
    // asks for it ends the run early; the frames behind it wait for the next run.
    void Decode();

    // The apply step's: one line to the decoded-data list, when it is shown; the map's
    // repaint after a position; the click on the decoded-data list.
    void ShowDecodedLine(std::string_view text) { parts_.apply.ShowDecodedLine(text); }
    void Airplot() { parts_.apply.Airplot(); }
    void Memo2Click() { parts_.apply.Memo2Click(); }

    // The checks that find a frame's aircraft. Both give the slot, or -1 when the frame is
    // dropped. For the formats whose address is overlaid on the parity (DF0 4 5 16 20 21 24):
    int CheckAddressParity(FrameContext& ctx);
    // For the formats that announce their address (DF11 17 18 19):
    int CheckAnnouncedAddress(FrameContext& ctx);
    // Counts a DF11 interrogator code; true from its fourth sighting on. ctx.slot is the
    // replying aircraft's slot (-1 while unknown).
    bool AcceptInterrogator(int code, const FrameContext& ctx);

    // How often each DF11 interrogator code 0..80 has been seen.
    InterrogatorCounts interrogatorCounts{};
    // The most frequent codes as the statistics duty last ranked them (the captions of the
    // map's interrogator filter).
    TopInterrogators topInterrogators = kFirstTopInterrogators;
    void makeIffMasks() { topInterrogators = RankInterrogators(interrogatorCounts); }

    // The working record of the frame decoded last (or being decoded).
    const FrameContext& context() const { return ctx_; }

  private:
    // Starts the context and the main-log line of the frame just taken from the ring.
    void beginFrame();
    // Runs the format's check and decoders; false when the run of Decode must end now.
    bool dispatch();
    bool decodeStatusFrame();
    // The apply step, then the end of the main-log line.
    void endFrame();
    // The parity failure of an announced address, in the main log.
    void logParityFailure();
    // Writes the part of the line from `from` on to the main log.
    void logLineFrom(std::size_t from);
    void closeLogLine();
    void appendAddressPart(int interrogator);

    FrameDecoderParts parts_;
    FrameContext ctx_;
    std::string logText_;  // one piece of the main-log line
    TableWarmup warmup_;
    bool logLineOpen_ = false;
};

}  // namespace aerotrace
