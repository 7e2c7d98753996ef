/*
 * Registers one callback per map layer with the view; when a layer is run, its callback passes the
 * points of its list to the Projection, to be worked on in place. The callbacks hold references,
 * not copies, so they see what the loaders stored last, and the lists and the view must outlive
 * them.
 */
#include "map/MapProjection.h"

#include "map/MapLists.h"
#include "map/MapView.h"

namespace aerotrace {

void registerMapProjection(MapView& view, MapLists& lists) {
    // Just one of the two outlines is projected. MapScene::drawOutlines chooses with the same
    // call, and the two must stay alike, or it would draw points not projected for this view.
    view.addProjectionLayer(ProjectionLayer::States, [&view, &lists](const Projection& p) {
        // Far out the world outline serves; close in, the loaded regions' detail.
        PointList& outline = view.useDetailedOutline(lists.DetailedOutline.empty())
                                 ? lists.DetailedOutline
                                 : lists.WorldOutline;
        p.project(outline.points());
    });
    view.addProjectionLayer(ProjectionLayer::StateNames, [&lists](const Projection& p) {
        for (TLandKoordinaten& label : lists.StateLabels) p.movepunkt(label.point);
    });
    view.addProjectionLayer(ProjectionLayer::Towns, [&lists](const Projection& p) {
        for (TownRecord& town : lists.towns) p.movepunkt(town.point);
    });
    view.addProjectionLayer(ProjectionLayer::Airports, [&lists](const Projection& p) {
        AirportList& airports = lists.airports;
        for (std::size_t i = 0; i < airports.size(); ++i) {
            AirportRecord& airport = airports[i];
            p.movepunkt(airport.position);
            for (RunwaySlot& runway : airport.runways) {
                if (runway.free()) continue;
                p.movepunkt(runway.endA);
                p.movepunkt(runway.endB);
            }
            // Saves looking at ten slots per airport, 60000 for a full list. A loader that fills
            // slots without raising ilsCount would leave them unprojected.
            if (lists.ilsCount == 0) continue;
            for (IlsSlot& ils : airports.ils(i))
                if (!ils.free()) p.project(ils.points);
        }
    });
    view.addProjectionLayer(ProjectionLayer::AtsRoutes,
                            [&lists](const Projection& p) { p.project(lists.AtsPoints.points()); });
    view.addProjectionLayer(ProjectionLayer::GroundRadar, [&lists](const Projection& p) {
        for (RadarSite& site : lists.radarSites) p.movepunkt(site.position);
    });
    view.addProjectionLayer(ProjectionLayer::Gpx,
                            [&lists](const Projection& p) { p.project(lists.GpxPoints.points()); });
}

}  // namespace aerotrace
