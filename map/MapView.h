#pragma once
// The view state (centre, zoom, drawing surface), the receiver location, the projection pass
// over every displayed point list, and the view's commands: zoom, panning, go-to, the mouse
// read-outs and the one redraw entry, repaintPPI. The window forwards its events here and shows
// the texts this object keeps; the scene draws through the map outlet.
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "map/CoordinateText.h"
#include "map/PointList.h"
#include "map/Projection.h"
#include "map/ViewOptions.h"
#include "station/MapPoint.h"

namespace aerotrace {

class Logs;
class PlaneTable;
class Tracks;
struct Outlets;
struct SelectionState;
struct StationCounters;
struct StationOptions;

// What the view reads and writes besides its own state.
struct MapViewParts {
    StationOptions& options;    // the maximised map, the decoded list, the ground radar
    StationCounters& counters;  // a redraw restarts the paint count
    SelectionState& selection;  // a jump of the view ends the hold of the picked aircraft
    const Outlets& outlets;     // the map's drawing and texts, the message box
    Logs& logs;                 // a redraw that fails
    PlaneTable& planes;         // the tracks to project
    Tracks& tracks;             // predictions and the range statistics
};

// The view a background picture was made for, and how far it has been panned since.
struct BackgroundAnchor {
    double centerLat = 0;  // radians
    double centerLon = 0;  // radians
    double zoomScale = 0;  // 0 = no picture made yet
    int32_t x = 0;         // pixel offset, 0 when the picture is made
    int32_t y = 0;
    bool valid = false;
};

// Point lists that other parts of the map register with the projection pass, in pass order.
// Each is projected only while its view item is checked.
enum class ProjectionLayer : int {
    States = 4,  // the detailed or the world outline (see useDetailedOutline)
    StateNames = 6,
    Towns = 7,
    Airports = 8,  // airports, runway ends, ILS points
    AtsRoutes = 9,
    GroundRadar = 10,
    Gpx = 11,
};

// What the window shows of the view: status-bar panels, labels, enabled commands.
struct MapViewTexts {
    std::string statusPanel[3];  // 0 "Center: ...", 1 "Range: ...", 2 "Koord: ..."
    std::string label2;          // "E-W: ... NM", hint "East-West span of display"
    std::string label4;          // "ZOOM ..."
    // "Background Picture" under "load Maps" and the tool button "generate background
    // picture": enabled only above zoom scale 20; the button shows image 12, else 13.
    bool backgroundCommandEnabled = true;
    int backgroundButtonImage = 12;
};

// The map area of a main window of a size: the part of the window's geometry that the view
// needs without a window (the settings file sizes the map before the window exists, and a run
// without a window draws at this size). The window places its other parts around it.
struct MapArea {
    static constexpr int kMinWindowWidth = 1280;
    static constexpr int kMinWindowHeight = 800;
    static constexpr int kWidthBesideMap = 647;  // the side panel and the margins
    static constexpr int kWidthBesideMaximisedMap = 24;
    static constexpr int kHeightBesideMap = 137;  // the bars and the row below the map
    int windowWidth = kMinWindowWidth;            // kept at least the minimum
    int windowHeight = kMinWindowHeight;
    int width = kMinWindowWidth - kWidthBesideMap;  // the map image and the drawing surfaces
    int height = kMinWindowHeight - kHeightBesideMap;
};

class MapView {
  public:
    static constexpr int kMinZoomLevel = 16;
    static constexpr int kMaxZoomLevel = 110;
    static constexpr std::size_t kGridCapacity = 200001;

    explicit MapView(const MapViewParts& parts);

    // --- View state -------------------------------------------------------------------
    double CenterLat = 0.8901179185171081;      // 51 degrees
    double CenterLon = 0.10471975511965978;     // 6 degrees
    double sinCenterLat = 0, cosCenterLat = 1;  // cached from CenterLat
    double ZoomScale = 100.0;                   // s: 60 s pixels per radian at the centre
    int ResolutionFactor = 1;                   // k: drawing-bitmap width / map-image width
    int surfaceWidth = 633;                     // the drawing surface (and map image), pixels
    int surfaceHeight = 663;
    double gridWest = -std::numbers::pi, gridEast = std::numbers::pi;
    double gridSouth = -std::numbers::pi / 2, gridNorth = std::numbers::pi / 2;
    bool dragActive = false;
    int lastX = 0, lastY = 0;  // drag anchor
    ViewOptions options;
    BackgroundAnchor tileAnchor;  // the tile background picture
    BackgroundAnchor srtmAnchor;  // the SRTM background picture
    MapViewTexts texts;
    MapArea mapArea;  // for the window size last given

    MapPoint ReceiverPosition;  // the receiver location, radians
    // Reloads the town file for the town-size choice (set by whoever owns the map lists).
    std::function<void()> reloadTowns;
    PointList GridPoints{kGridCapacity};

    // Sets the centre (radians) and the cached sine and cosine of its latitude.
    void setCenter(double latitude, double longitude);
    void cacheCenterLat();

    // --- Projection -------------------------------------------------------------------
    Projection projection() const;
    // Projects one point for the current view, refreshing the cached centre first.
    void movepunkt(MapPoint& p);
    // The projection pass over every displayed list.
    void move();
    // Adds a list to the projection pass (at start-up, once per list).
    void addProjectionLayer(ProjectionLayer layer, std::function<void(const Projection&)> project);
    // Whether the "States" layer projects and draws the detailed outline (else the world one).
    bool useDetailedOutline(bool detailedOutlineEmpty) const;
    // Rebuilds GridPoints for the grid limits and the zoom scale.
    void MakeLatLong();
    // Inverse projection of a pixel of the map image.
    MapPoint xy2koord(double px, double py) const;

    // --- Texts in the chosen formats ----------------------------------------------------
    std::string koordtostr(double radians) const;
    std::string koordtostr_Grad(double degrees) const;
    std::string rad2instr(double radians) const;

    // --- Redraw -------------------------------------------------------------------------
    // The one redraw entry: reproject reprojects every list and rebuilds the static layer,
    // redrawStatic rebuilds the static layer only.
    void repaintPPI(bool reproject, bool redrawStatic);
    bool staticLayerDirty() const { return staticDirty_; }

    // --- Zoom -----------------------------------------------------------------------------
    int ZoomLevel() const { return zoomLevel_; }
    // Clamps to 16..110; a change runs TrackBar1Change.
    void setZoomLevel(int level);
    void TrackBar1Change();
    void ToolButton5Click();  // "zoom in"
    void ToolButton6Click();  // "zoom out"

    // --- Moving the world -------------------------------------------------------------------
    void ToolButton1Click();  // "move world down"
    void ToolButton2Click();  // "move world up"
    void ToolButton3Click();  // "move world to the left"
    void ToolButton4Click();  // "move world to the right"

    // --- Mouse --------------------------------------------------------------------------------
    // A button went down on the map away from any aircraft / the button went up.
    void startDrag(int x, int y);
    void endDrag() { dragActive = false; }
    void Image1MouseMove(int x, int y, bool leftHeld, bool rightHeld);

    // --- Go to ----------------------------------------------------------------------------------
    void N001Click();                   // "goto 0/0"
    void gotoPrague1Click();            // "goto Prague"
    void gotoReceiverlocation1Click();  // "goto Receiver location" (also ToolButton26)
    void setReceiverLocation1Click();   // "set Receiver Location" (also ToolButton25)
    // Centres the view on (longitude, latitude) in degrees unless it is already there.
    void gotoOrt(double longitudeDeg, double latitudeDeg);
    // Sets the receiver location (radians) and resets the range statistics.
    void NewReceiverPosition(double latitude, double longitude);

    // --- Window geometry ------------------------------------------------------------------------
    // The main window took a size: the map area and the drawing surfaces follow it.
    void FormResize(int windowWidth, int windowHeight);
    // The map image took a new size (a widget in a layout): the drawing surfaces follow it.
    void setSurfaceSize(int width, int height);
    void Image1DblClick();  // toggles the maximised map (also ToolButton12)
    static MapArea mapAreaFor(int windowWidth, int windowHeight, bool maximised);

    // --- Menu items of the view
    // -------------------------------------------------------------------
    void N03601Click();                           // "0 ... 360"
    void N03591Click();                           // "-180 ... +180"
    void rangeDisplayClick(RangeDisplay choice);  // the "Maximum Range" radio items
    void showMinimumonly1Click();                 // "show Minimum "
    void showpredictedposition1Click();           // "show predicted position"

  private:
    struct RegisteredLayer {
        ProjectionLayer layer;
        std::function<void(const Projection&)> project;
    };
    bool layerShown(ProjectionLayer layer) const;
    void projectTracks(const Projection& projection);
    void jumpTo(double latitude, double longitude);
    void panBackgrounds(double dxPixels, double dyPixels);
    void updateEastWestSpan();

    MapViewParts parts_;
    int zoomLevel_ = 56;
    bool staticDirty_ = true;
    std::vector<RegisteredLayer> layers_;

    // Every projected track point asks for the centre's sine and cosine and a projection;
    // they are worked out again only when what they are made from changed.
    double sinCosLatitude_ = std::numeric_limits<double>::quiet_NaN();
    struct ProjectionInputs {
        double sinCenterLat, cosCenterLat, centerLon, zoomScale;
        int resolutionFactor;
        bool operator==(const ProjectionInputs&) const = default;
    };
    mutable ProjectionInputs projectionInputs_{std::numeric_limits<double>::quiet_NaN(), 0, 0, 0,
                                               0};
    mutable Projection projection_;
};

}  // namespace aerotrace
