/*
 * Carries a decoded frame's results out to the servers, the tracks, the filter, the decoded list
 * and the radar picture. The decoders only leave flags and text in the frame context; apply reads
 * them and acts in a fixed order, with the track point before the redraw. Redraws are rationed by
 * paintTick and can be held, in which case releaseRedraw makes up for them with at most one.
 */
#include "decode/FrameApply.h"

#include <utility>

#include "decode/TextAppend.h"
#include "map/MapView.h"
#include "persist/Logs.h"
#include "station/MessageList.h"
#include "station/Options.h"
#include "station/Outlets.h"
#include "tracking/PlaneTable.h"
#include "tracking/Tracks.h"

namespace aerotrace {
namespace {

// Airplot repaints once paintTick is past this.
constexpr int kAirplotPaintLimit = 13;

}  // namespace

// A long frame needs 32 characters (the star, 28 hex digits and 3 for the ending), so the reused
// buffer need not grow.
FrameApply::FrameApply(const FrameApplyParts& parts) : parts_(parts) {
    rawText_.reserve(40);
}

void FrameApply::forwardRaw(const FrameContext& ctx) {
    // The option first: it is at hand, the server is not.
    if (ctx.frame.fromNetwork && parts_.options.localRawOnly) return;
    RawDataServerOutlet& server = *rawServer;
    if (!server.active()) return;
    rawText_.clear();
    rawText_ += '*';
    AppendHexBytes(rawText_, ctx.frame.data, ctx.longFrame() ? 14 : 7);
    rawText_ += ";\n\r";  // line feed before carriage return, as the peers expect
    server.RAWServerSend2All(rawText_);
}

void FrameApply::apply(const FrameContext& ctx) {
    const int slot = ctx.slot;
    PlaneTable& planes = parts_.planes;
    // Bypasses the listing and selection tests below, so it appears even while the listing is
    // switched off.
    if (ctx.pairRefusal == PairRefusal::LatitudeZones) ShowDecodedLine("### CPR-decoding-error");
    if (ctx.identChanged) decodedServer->ServerSendId(slot);
    if (ctx.positionAccepted && planes.validSlot(slot)) {
        const PlaneRecord& p = planes[slot];
        parts_.tracks.AppendTrackPoint(slot, p.latitude, p.longitude, p.altitude, ctx.frame.time);
    }
    if (ctx.positionMessage) Airplot();
    if (ctx.serverType != 0) decodedServer->ServerSendMSG(slot, ctx.serverType);

    const StationOptions& options = parts_.options;
    FilterOutlet& filter = *parts_.outlets.filter;
    if (options.filterEnabled && planes.validSlot(slot) &&
        planes[slot].address == filter.filterAddress())
        filter.frameIntake(slot, ctx.line);

    // With selectionHold at 0 every aircraft's line passes; from 1 on, only that of the picked
    // slot.
    const SelectionState& selection = parts_.selection;
    if (!ctx.line.empty() && !options.displayMaximised && options.decodedListing &&
        (selection.selectionHold < 1 || selection.pickedSlot == slot))
        ShowDecodedLine(ctx.line);
}

// A new reader of the line needs its condition here too, or it may find the text empty.
bool FrameApply::decodedLineWanted() const {
    const StationOptions& options = parts_.options;
    return parts_.logs.mainOn() ||
           (parts_.memo2.read() && options.decodedListVisible && options.decodedListing &&
            !options.displayMaximised) ||
           (options.filterEnabled && parts_.outlets.filter->wantsDecodedLine());
}

void FrameApply::ShowDecodedLine(std::string_view text) {
    if (parts_.options.decodedListVisible) parts_.memo2.add(text);
}

// At paintTick 13 nothing happens; at 14 the picture is redrawn or, while held, the need is noted.
void FrameApply::Airplot() {
    // The redraw sets paintTick back to 0.
    if (parts_.counters.paintTick <= kAirplotPaintLimit) return;
    if (redrawHeld_)
        redrawNoted_ = true;
    else
        parts_.view.repaintPPI(false, false);
}

// The exchange comes first in the test so that the note is cleared even when the tick is too low.
void FrameApply::releaseRedraw() {
    redrawHeld_ = false;
    // A redraw since the note (none comes from decoding) has shown the positions already.
    if (std::exchange(redrawNoted_, false) && parts_.counters.paintTick > kAirplotPaintLimit)
        parts_.view.repaintPPI(false, false);
}

void FrameApply::Memo2Click() {
    StationOptions& options = parts_.options;
    options.decodedListing = !options.decodedListing;
    if (options.decodedListing) {
        parts_.memo2.add("++data listing enabled");
    } else {
        parts_.memo2.add("--data listing disabled");
        parts_.memo2.add("--click again to see decoded data");
    }
}

}  // namespace aerotrace
