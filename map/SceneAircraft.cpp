// The scene's aircraft layer: tracks, predicted positions, symbols, markers and labels.
#include <cmath>
#include <cstdio>
#include <string>

#include "map/AircraftIcons.h"
#include "map/MapScene.h"
#include "map/ScenePainter.h"
#include "station/Station.h"

namespace aerotrace {

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

// llrint follows the current rounding mode, which by default takes exact halves to the even
// number: 122.5 becomes 122 and 123.5 becomes 124.
int64_t rounded(double v) {
    return std::llrint(v);
}

// "SI-" and the code minus 16 above 15, else "II-" and the code.
std::string interrogatorText(int code) {
    return code > 15 ? "SI-" + std::to_string(code - 16) : "II-" + std::to_string(code);
}

// Level flight gives a space rather than nothing, so the sign keeps its column and the text after
// it does not shift.
char verticalSign(int32_t rate) {
    return rate < 0 ? '-' : rate > 0 ? '+' : ' ';
}

// The label's flight level; an altitude not yet heard (0 in the air) reads "F??".
std::string flightLevel(const PlaneRecord& plane) {
    if (plane.altitude == 0) return "F??";
    // Hundreds of feet, rounded and not padded: 12,250 ft reads "F122" and 900 ft reads "F9".
    return "F" + std::to_string(rounded(plane.altitude / 100.0));
}

// The mask limits the value to 24 bits, so it takes exactly six digits and fits the buffer with
// its terminator. 0x3C1 gives "0003C1".
std::string hex6(uint32_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", address & 0xFFFFFF);
    return text;
}

}  // namespace

// Picks the point where an aircraft stands on the map, or null if it has none to show. Drawing and
// mouse picking both ask here, so a click is measured against the place where the symbol is drawn.
// The result points into the record itself; drawAircraft relies on that to tell a predicted
// position from a heard one.
const MapPoint* MapScene::symbolPoint(const PlaneRecord& plane) const {
    if (!plane.used || plane.trackLast < 0 || !plane.track) return nullptr;
    // trackLast is the index of the newest point; the clamp keeps it within the kTrackPoints
    // entries.
    const MapPoint& last = plane.track[std::min(plane.trackLast, kTrackPoints - 1)];
    if (!last.visible) return nullptr;
    // The prediction replaces the last track point only in the air, and only when it carries a
    // time; a payload time of 0 counts as no prediction.
    if (station_.view.options.showPredictedPosition && plane.airborne && plane.predicted.visible &&
        plane.predicted.payloadTime() != 0)
        return &plane.predicted;
    return &last;
}

void MapScene::drawAircraftLayer(ScenePainter& p) {
    PlaneTable& planes = station_.planes;
    const int highest = std::min(planes.maxSlot(), planes.capacity() - 1);
    // Slots are painted in ascending order, so where symbols overlap the higher slot lies on top.
    // Image1MouseDown walks the other way to match this.
    for (int slot = 0; slot <= highest; ++slot) {
        PlaneRecord& plane = planes[slot];
        if (!plane.used) continue;
        if (plane.stale && station_.options.hideAfter20s) continue;
        drawAircraft(p, slot, plane);
    }
}

// Draws one aircraft from its symbol outwards: dotted lead to the prediction, symbol, interrogator
// ring, stale cross, selection ring, labels and pick cross. The record is not const because
// drawing the interrogator mark uses it up.
void MapScene::drawAircraft(ScenePainter& p, int slot, PlaneRecord& plane) {
    const ViewOptions& o = station_.view.options;
    p.setPen(plane.colour);
    p.setTextColour(o.randomLabelColour ? plane.colour : o.colours.aircraftLabel);
    if (plane.trackLast < 0 || !plane.track) return;
    // trackLast is an index, so the span holds one point more than its value.
    const std::span<const MapPoint> track(
        plane.track, std::size_t(std::min(plane.trackLast, kTrackPoints - 1)) + 1);
    // The track is on the track layer; the symbol and labels take the colour its line ends in.
    if (o.colourByAltitude) {
        // The search runs from the newest point backwards, because the newest may be a break
        // marker, which has no altitude to show. If no point qualifies, the aircraft's own colour
        // stays.
        for (auto point = track.rbegin(); point != track.rend(); ++point)
            if (point->visible && !point->isBreak()) {
                p.setPen(altitudeColour(point->altitude()));
                break;
            }
    }

    const MapPoint* position = symbolPoint(plane);
    if (!position) return;
    // This compares addresses, not coordinates: it holds only if symbolPoint returned the
    // predicted member of this very record.
    if (position == &plane.predicted) {
        const uint32_t colour = p.penColour();
        p.setPen(colour, Qt::DotLine);
        p.line(p.at(track.back()), p.at(plane.predicted));
        // setPen without a style also goes back to a solid line, so the rings and crosses below
        // are not dotted.
        p.setPen(colour);
    }
    const QPoint c = p.at(*position);
    const int x = c.x(), y = c.y();

    // Extra shift to the right for all label text; it stays 0 unless an aircraft picture is drawn,
    // whose set brings its own value.
    int offset = 0;
    switch (o.symbol) {
        case SymbolMode::Circle:
            p.filledCircle(c, 3, o.colours.background);
            break;
        case SymbolMode::Rectangle:
            p.painter().setBrush(bgrColour(o.colours.background));
            p.painter().drawRect(QRect(QPoint(x - 3, y - 3), QPoint(x + 3, y + 3)));
            p.painter().setBrush(Qt::NoBrush);
            break;
        case SymbolMode::Aircraft:
            // A picture needs a direction, so an unknown heading falls back to the circle. A class
            // without a picture set draws no symbol, but its marks and labels still follow.
            if (plane.heading == kUnknownHeading) {
                p.filledCircle(c, 3, o.colours.background);
            } else if (const AircraftIconSet* set = aircraftIconSet(plane.symbolClass)) {
                // drawImage places the top-left corner, so the set's corner distance is taken off
                // to bring the picture over the position.
                p.painter().drawImage(QPoint(x - set->corner, y - set->corner),
                                      set->pictures[std::size_t(aircraftIconIndex(plane.heading))]);
                offset = set->labelOffset;
            }
            break;
    }

    // A negative interrogator means nothing to mark, and a negative filter lets every code pass. A
    // code that the filter holds back is not used up here.
    if (plane.interrogator >= 0 &&
        (o.interrogatorFilter < 0 || o.interrogatorFilter == plane.interrogator)) {
        p.circle(c, 5);
        const int k = p.k();
        int ty = y - 6 * k;
        // The text goes one row below the label. Label rows lie 12 * k apart starting at y - 6 *
        // k, so with k = 1 two lines sit at -6 and +6 and the next free row is +18; three lines
        // give +30 and four give +42. These values must move together with the rows in drawLabels.
        switch (o.label) {
            case LabelFormat::None:
                ty = y - 6 * k;
                break;
            case LabelFormat::TwoLines:
                ty = y + 18 * k;
                break;
            case LabelFormat::ThreeLines:
                ty = y + 30 * k;
                break;
            case LabelFormat::FourLines:
                ty = y + 42 * k;
                break;
        }
        p.text(x + 3 + offset, ty, "INT=" + interrogatorText(plane.interrogator));
        // Each reply is marked once.
        plane.interrogator = -1;
    }

    // Stale aircraft get here only while hideAfter20s is off; otherwise drawAircraftLayer has
    // already passed over them.
    if (plane.stale) {
        p.line({x - 5, y - 5}, {x + 5, y + 5});
        p.line({x - 5, y + 5}, {x + 5, y - 5});
    }
    if (station_.selection.mapSelected == slot) p.circle(c, 15);

    // At a ZoomScale of 10 or less the labels are left out, while symbols and marks remain.
    if (o.label != LabelFormat::None && station_.view.ZoomScale > 10)
        drawLabels(p, slot, plane, x, y, offset);

    // The cross of the picked slot is separate from the ring of mapSelected, and both can show on
    // the same aircraft. Colours are 0x00BBGGRR, so 0x0000FF is red.
    if (station_.selection.selectionHold > 0 && station_.selection.pickedSlot == slot) {
        const uint32_t colour = p.penColour();
        p.setPen(0x0000FF);
        p.line({x - 15, y}, {x + 15, y});
        p.line({x, y - 15}, {x, y + 15});
        p.setPen(colour);
    }
}

// Writes the label rows to the right of the symbol. The two-line format is a compact layout of its
// own and returns early; the other formats share three rows, and the four-line format may add a
// squawk row.
void MapScene::drawLabels(ScenePainter& p, int slot, const PlaneRecord& plane, int x, int y,
                          int offset) {
    const ViewOptions& o = station_.view.options;
    const int k = p.k();
    const bool known = plane.airframe.found;
    std::string line;

    if (o.label == LabelFormat::TwoLines) {
        const int tx = x + 3 + offset;
        line = std::to_string(slot);
        if (known) {
            line += "  ";
            line += plane.airframe.registration.view();
            line += "  ";
            line += plane.airframe.type.view();
        }
        p.text(tx, y - 6 * k, line);
        line = plane.airborne ? flightLevel(plane) : "ground";
        line += verticalSign(plane.verticalRate);
        if (plane.speed != 0) line += "  " + std::to_string(rounded(plane.speed));
        p.text(tx, y + 6 * k, line);
        return;
    }

    const int tx = x + 5 + offset;
    line = std::to_string(slot) + "  ";
    line += plane.ident.view();
    p.text(tx, y - 6 * k, line);
    if (known) {
        line = plane.airframe.registration.str() + "  " + plane.airframe.type.str();
    } else {
        // Without an airframe entry the address in angle brackets takes the place of registration
        // and type.
        line = "<" + hex6(plane.address) + ">";
    }
    p.text(tx, y + 6 * k, line);

    if (!plane.airborne)
        line = "ground";
    else if (plane.altitude > o.transitionAltitude || plane.altitude == 0)
        line = flightLevel(plane);
    else
        line = std::to_string(plane.altitude);
    line += verticalSign(plane.verticalRate);
    p.text(tx, y + 18 * k, line);

    line.clear();
    if (plane.speed != 0) line = std::to_string(rounded(plane.speed));
    if (plane.heading != kUnknownHeading) line += "  H" + station_.view.rad2instr(plane.heading);
    // Speed and heading form a second column on the altitude row. If both are unknown the line is
    // empty and text() draws nothing.
    p.text(x + 41 + offset, y + 18 * k, line);

    // A squawk of 0 counts as not heard, so the fourth row can be missing even in the four-line
    // format.
    if (o.label == LabelFormat::FourLines && plane.squawk != 0)
        p.text(tx, y + 30 * k, "Sqk: " + plane.squawkText.str());
}

// --- Text overlay ----------------------------------------------------------------------------

void MapScene::drawTextOverlay(ScenePainter& p) {
    const int slot = station_.selection.mapSelected;
    PlaneTable& planes = station_.planes;
    // The selected slot may be -1 or may have been given up since the click, so it is checked
    // again at each drawing.
    if (slot < 0 || slot >= planes.capacity() || !planes[slot].used) return;
    const PlaneRecord& plane = planes[slot];
    const MapView& view = station_.view;
    const ViewOptions& o = view.options;
    const int k = p.k();
    // The first row starts at 13 * k and put() steps by 16 * k: with k = 1 the rows lie at 13, 29,
    // 45 and so on.
    int row = p.fontSize() + 5 * k;
    p.setTextColour(o.colours.textOverlay);
    // Writes one caption and value pair and moves down a row. Fields that are not known skip the
    // call, so they leave no gap.
    auto put = [&](std::string_view caption, const std::string& value) {
        if (o.overlayOpaque) {
            p.textOpaque(5 * k, row, caption, o.colours.background);
            p.textOpaque(50 * k, row, value, o.colours.background);
        } else {
            p.text(5 * k, row, caption);
            p.text(50 * k, row, value);
        }
        row += 2 * p.fontSize();
    };
    const bool known = plane.airframe.found;
    put("Nr.", std::to_string(slot));
    put("ICAO24", hex6(plane.address));
    if (known) put("Regist.", plane.airframe.registration.str());
    if (!plane.ident.empty()) put("Ident.", plane.ident.str());
    put("Nation", std::string(station_.airframes.countryText(plane.address)));
    put("Alt.", std::to_string(plane.altitude) + " ft");
    // The empty caption makes this a continuation of the altitude row. to_string already writes a
    // minus, so only the plus is added.
    if (plane.verticalRate != 0)
        put("",
            (plane.verticalRate > 0 ? "+" : "") + std::to_string(plane.verticalRate) + " ft/min");
    // Only both coordinates at 0 mean no position; a place on the equator or on the zero meridian
    // alone is still shown.
    if (plane.latitude != 0 || plane.longitude != 0) {
        put("Lat.", view.koordtostr_Grad(plane.latitude));
        put("Long.", view.koordtostr_Grad(plane.longitude));
    }
    if (plane.speed != 0) put("Speed", std::to_string(rounded(plane.speed)) + " kts");
    // The degree sign is a single Latin-1 byte, because the painter reads its text as Latin-1; a
    // UTF-8 sign would come out as two characters.
    if (plane.heading != kUnknownHeading) put("Head.", view.rad2instr(plane.heading) + "\xB0");
    if (known) {
        put("Type", plane.airframe.type.str());
        put("", plane.airframe.subType.str());
    }
    if (plane.squawk != 0) put("Squawk.", plane.squawkText.str());
}

// --- Selection -------------------------------------------------------------------------------

bool MapScene::Image1MouseDown(int x, int y) {
    // Cleared first, so a click that hits no aircraft removes the selection.
    station_.selection.mapSelected = -1;
    PlaneTable& planes = station_.planes;
    // Map points count from the surface centre while the mouse counts from its top-left corner;
    // half the surface size converts between them.
    const int w2 = station_.view.surfaceWidth / 2, h2 = station_.view.surfaceHeight / 2;
    // Reach of a click in pixels, measured as horizontal plus vertical distance. The test is
    // strict: 12 across and 7 down make 19 and hit, 12 and 8 make 20 and miss.
    int best = 20;
    for (int slot = std::min(planes.maxSlot(), planes.capacity() - 1); slot >= 0; --slot) {
        const PlaneRecord& plane = planes[slot];
        const MapPoint* point = symbolPoint(plane);
        if (!point) continue;
        const int distance = std::abs(x - (w2 + point->x)) + std::abs(y - (h2 + point->y));
        // With equal distances the slot met first wins. The walk goes downwards, so that is the
        // higher slot, which is drawn on top.
        if (distance >= best) continue;
        best = distance;
        station_.selection.mapSelected = slot;
        // Runs for every candidate nearer than the one before, so the last report belongs to the
        // aircraft finally selected. An exception is only logged; the selection is already set and
        // stays.
        try {
            if (plane.airframe.found)
                station_.airframes.reportselect(plane.address, plane.airframe.registration.view(),
                                                plane.airframe.type.view(),
                                                plane.airframe.subType.view());
            else
                station_.airframes.reportselect(
                    plane.address, "#" + std::string(station_.airframes.countryText(plane.address)),
                    "", "");
        } catch (const std::exception&) {
            station_.logs.Elog("reportselect");
        }
    }
    const bool selected = station_.selection.mapSelected >= 0;
    // A press on empty map begins a drag, one on an aircraft does not.
    if (!selected) station_.view.startDrag(x, y);
    // The text overlay follows the selection at once.
    station_.view.repaintPPI(false, false);
    return selected;
}

void MapScene::Image1MouseUp() {
    MapView& view = station_.view;
    view.endDrag();
    // The members are references, so the loop below changes the station's own images, anchors and
    // option flags, although it copies each Picture.
    struct Picture {
        QImage& image;
        BackgroundAnchor& anchor;
        bool& shown;
    };
    for (Picture picture :
         {Picture{station_.backgrounds.tile, view.tileAnchor, view.options.osmBackground},
          Picture{station_.backgrounds.srtm, view.srtmAnchor, view.options.srtmBackground}}) {
        // An anchor at 0/0 has not been moved, so its picture still fits and is kept.
        if (picture.anchor.x == 0 && picture.anchor.y == 0) continue;
        // A moved picture no longer fits the view once the drag ends.
        picture.image.fill(bgrColour(view.options.colours.background));
        picture.anchor.valid = false;
        // This clears the view option itself, so the background stays off until something sets
        // that option again.
        picture.shown = false;
        view.repaintPPI(false, true);
    }
}

}  // namespace aerotrace
