#pragma once
// The one step that acts on a decoded frame: from what the decoders put into the frame's
// context it adds the track point, sends the frame's lines to both servers, shows the
// decoded line, hands the frame to the filter window and has the map redrawn. Decoders send
// nothing themselves.
#include <string>
#include <string_view>

#include "decode/FrameContext.h"

namespace aerotrace {

class DecodedDataServerOutlet;
class Logs;
class MapView;
class MessageList;
class PlaneTable;
class RawDataServerOutlet;
class Tracks;
struct Outlets;
struct SelectionState;
struct StationCounters;
struct StationOptions;

// What the apply step writes to and reads from.
struct FrameApplyParts {
    PlaneTable& planes;
    Tracks& tracks;
    MapView& view;
    MessageList& memo2;  // "decoded data"
    const Logs& logs;    // the main log wants every decoded line
    StationOptions& options;
    const SelectionState& selection;
    const StationCounters& counters;
    const Outlets& outlets;  // the filter window
};

class FrameApply {
  public:
    explicit FrameApply(const FrameApplyParts& parts);

    // Where the lines of each frame go: the station's servers, or stand-ins.
    RawDataServerOutlet* rawServer = nullptr;
    DecodedDataServerOutlet* decodedServer = nullptr;

    // Every frame taken from the ring, before it is decoded, to the RAW-data server.
    void forwardRaw(const FrameContext& ctx);
    // What the decoders found in the frame, acted on.
    void apply(const FrameContext& ctx);

    // Whether a decoded line has a reader: the decoded-data list or the main log.
    bool decodedLineWanted() const;
    // One line to the decoded-data list, when it is shown.
    void ShowDecodedLine(std::string_view text);
    // Repaints the map after a position, at most every 14 cycles.
    void Airplot();
    // While held, a repaint Airplot asks for is only noted: the main cycle holds it over its
    // decoding so that the cycle's server lines leave before the map is drawn, and then
    // releases it, which draws the noted repaint once.
    void holdRedraw() { redrawHeld_ = true; }
    void releaseRedraw();
    // A click on the decoded-data list switches the listing of decoded lines on or off.
    void Memo2Click();

  private:
    FrameApplyParts parts_;
    std::string rawText_;  // the frame for the RAW-data server
    bool redrawHeld_ = false;
    bool redrawNoted_ = false;
};

}  // namespace aerotrace
