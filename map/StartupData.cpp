/*
 * Runs the start-up loaders in a fixed order; only the GPX load is guarded, so an exception from
 * another loader reaches the caller and skips the loads after it.
 */
#include "map/StartupData.h"

#include <exception>

#include "station/Station.h"

namespace aerotrace {

void loadDataFiles(Station& station) {
    station.mapFiles.Checkcontinents();
    station.mapFiles.loadAtStart();
    station.airframes.LoadJets(false);
    station.airframes.LoadJets(true);
    station.mapFiles.LoadIFF();
    station.airframes.Loadicao24();
    try {
        station.gpx.LoadGpx();
    } catch (const std::exception&) {
        station.maps.GpxPoints.clear();  // start-up goes on without the overlay
    }
}

void loadDataFilesAfterSettings(Station& station) {
    station.mapFiles.LoadTowns();
}

}  // namespace aerotrace
