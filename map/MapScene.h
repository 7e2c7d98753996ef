#pragma once
// The map scene: draws the station's map into an off-screen picture. A static layer (background
// pictures, geography, rings, range figures, airports, receiver) is rebuilt only when the view,
// an option or the data changed and is otherwise copied from its cache; the aircraft with
// their tracks, symbols and labels and the selected aircraft's texts go on top at every
// redraw. Also handles the click on the map that selects an aircraft.
#include <QImage>
#include <functional>
#include <vector>

#include "station/Outlets.h"

namespace aerotrace {

class Station;
class ScenePainter;
struct PlaneRecord;

class MapScene : public MapOutlet {
  public:
    explicit MapScene(Station& station);

    // Draws the scene (called by MapView::repaintPPI). rebuildStatic: the view or an option
    // changed since the static layer was drawn.
    void zeichne(bool rebuildStatic) override;
    void viewTextsChanged() override;

    // The finished picture of the last drawing, the size of the view's surface.
    const QImage& picture() const { return picture_; }
    // How often the static layer, and the track layer on it, have been drawn anew.
    int staticRebuilds() const { return staticRebuilds_; }
    int trackRebuilds() const { return trackRebuilds_; }
    // The next drawing draws every track anew (they are otherwise drawn point by point as
    // they grow).
    void invalidateTracks() { tracksValid_ = false; }

    // Called after each drawing and after each change of the view's texts.
    std::function<void()> drawn;
    std::function<void()> textsChanged;

    // A mouse button went down on the map at pixel (x, y): selects the nearest aircraft within
    // 20 pixels, or starts a drag. True when an aircraft was selected.
    bool Image1MouseDown(int x, int y);
    // The button went up: the drag ends; a background picture that was moved is dropped.
    void Image1MouseUp();

    // Where the aircraft of a slot is drawn and hit: its last track point, or its predicted
    // point while that is shown. nullptr when the slot has no visible position.
    const struct MapPoint* symbolPoint(const PlaneRecord& plane) const;

  private:
    void drawStatic(ScenePainter& p);
    void drawBackground(ScenePainter& p, const QImage& image, const struct BackgroundAnchor& a);
    void drawGridAndRim(ScenePainter& p);
    void drawRangeRings(ScenePainter& p);
    void drawRadarSites(ScenePainter& p);
    void drawOutlines(ScenePainter& p);
    void drawStateNames(ScenePainter& p);
    void drawTowns(ScenePainter& p);
    void drawCrosshairAndCentre(ScenePainter& p);
    void drawRangeStatistics(ScenePainter& p);
    void drawAirports(ScenePainter& p);
    void drawReceiver(ScenePainter& p);

    // No slot is used: nothing goes on top of the static layer.
    bool noAircraft() const;
    // Whether a slot's track is on the track layer: used, not hidden, with a track.
    bool trackShown(const PlaneRecord& plane) const;
    // Brings the track layer up to date: draws what the tracks gained since the last drawing,
    // or, when a track vanished or the view changed, all of them on a fresh copy of the
    // static layer.
    void updateTracks();
    void drawTrack(ScenePainter& p, const PlaneRecord& plane, int from);
    void drawAircraftLayer(ScenePainter& p);
    void drawAircraft(ScenePainter& p, int slot, PlaneRecord& plane);
    void drawLabels(ScenePainter& p, int slot, const PlaneRecord& plane, int x, int y, int offset);
    void drawTextOverlay(ScenePainter& p);

    Station& station_;
    QImage picture_;
    QImage staticCache_;
    bool cacheValid_ = false;
    int staticRebuilds_ = 0;
    bool bareDrawn_ = false;  // the picture is the static layer alone, with no aircraft on it

    // The static layer with every shown track on it.
    QImage trackCache_;
    bool tracksValid_ = false;
    bool tracksByAltitude_ = true;
    int trackRebuilds_ = 0;
    struct DrawnTrack {
        uint32_t address = 0;
        double firstSeen = 0;
        int32_t last = -1;                           // the newest point drawn; -1 = none
        double lastLatitude = 0, lastLongitude = 0;  // where it was: a thinned track moved it
    };
    std::vector<DrawnTrack> drawnTracks_;  // per slot
};

}  // namespace aerotrace
